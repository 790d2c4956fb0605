#pragma once
// The row that tests whether an element comes from an X-ref: from any X-ref or from one X-ref
// of the project's source references (each listed once, by the GUID of its reference).
#include "UI/CriteriaList/SingleCriteriaItem.hpp"

namespace CriteriaSetEditor {

class ICriteriaSetEditorEnvironment;

class XrefCriteriaListItem : public SingleCriteriaItem {
public:
    // One entry of the X-ref list; entry 0 is the "any X-ref" entry.
    struct XrefData {
        Tavi::UniString name;
        Tavi::Guid      guid;
    };

    XrefCriteriaListItem (const ICriteriaSetEditorEnvironment& environment, const Tavi::UniString& name);
    XrefCriteriaListItem (const XrefCriteriaListItem& source);
    ~XrefCriteriaListItem () override;

    static Tavi::UInt32 CalculateTrackedIndexFromIndex (Tavi::UInt32 index);

    void InitializeOnTabItems (DG::SingleSelListBox& listBox) override;
    void ItemClicked (const DG::ListBoxClickEvent& ev) override;
    void UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev) override;
    void OnTabUserControlTrackEntered (const DG::UserControlTrackEvent& ev) override;
    void OnTabUserControlTracked (const DG::UserControlTrackEvent& ev) override;
    void PopupControlChanged (const DG::UserControlChangeEvent& ev) override;

private:
    Tavi::Optional<Tavi::UniString> GetPreviewColumn1Text () const override;
    Tavi::Optional<Tavi::UniString> GetPreviewColumn2Text () const override;

public:
    bool Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings) override;
    void Setup (const MirelEF::IAttributedCriterion& criterion) override;
    XrefCriteriaListItem* Clone () const override;
    MirelEF::ICriterion* CreateCriterion () const override;

    Tavi::UInt32 GetSelected () const { return selectedIndex; }
    void SetSelected (Tavi::UInt32 index);
    Tavi::UInt32 GetTrackedIndex () const { return trackedIndex; }
    // Rebuilds the X-ref list from the project.
    void InitializeArray () const;
    const Tavi::Array<XrefData>& GetXrefList () const { return xrefList; }

private:
    Tavi::UniString GetPreviewText () const;
    Tavi::Optional<Tavi::UInt32> FindEntry (const Tavi::Guid& guid) const;

    Tavi::UInt32                         selectedIndex = 0;
    Tavi::UInt32                         trackedIndex = 0;
    mutable Tavi::Array<XrefData>        xrefList;
    const ICriteriaSetEditorEnvironment& environment;
};

}  // namespace CriteriaSetEditor
