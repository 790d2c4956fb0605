#pragma once
// The common part of the link rows (hotlinked modules, X-refs): "is" / "is not" an entry of a
// list gathered from the project, chosen in a pop-up whose item 1 is the "any" entry. The
// rows give the list and its texts; the pop-up, tracking and preview live here.
#include "UI/CriteriaList/SingleCriteriaItem.hpp"

namespace CriteriaSetEditor {

class ICriteriaSetEditorEnvironment;

class LinkCriteriaListItem : public SingleCriteriaItem {
public:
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
    Tavi::UInt32 GetSelected () const { return selectedIndex; }
    void SetSelected (Tavi::UInt32 index);
    Tavi::UInt32 GetTrackedIndex () const { return trackedIndex; }
    // Rebuilds the entry list from the project (entry 0 is the "any" entry).
    virtual void InitializeArray () const = 0;

protected:
    // anyTextIndex: the resource string (2312) of the "any" entry.
    LinkCriteriaListItem (const ICriteriaSetEditorEnvironment& environment, const Tavi::UniString& name, Tavi::Int32 anyTextIndex);
    LinkCriteriaListItem (const LinkCriteriaListItem& source);
    ~LinkCriteriaListItem () override;

    virtual Tavi::USize     GetEntryCount () const = 0;
    virtual Tavi::UniString GetEntryText (Tavi::USize index) const = 0;

    const ICriteriaSetEditorEnvironment& GetEnvironment () const { return environment; }

    // Fills the condition from the row's attribute on the element part; false without the
    // attribute or when it cannot tell.
    bool SetupConditionFromElem (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings,
                                 MirelEF::IRefCondition& condition) const;
    // The condition of a stored criterion; null when the criterion is not a reference criterion.
    static const MirelEF::IRefCondition* RefConditionOf (const MirelEF::IAttributedCriterion& criterion);
    // Selects the entry, and "is not" when negated.
    void SelectEntry (Tavi::UInt32 entry, bool negated);
    // The row's criterion over the condition, its type set from the operator.
    MirelEF::ICriterion* CreateRefCriterion (MirelEF::IRefCondition& condition) const;

private:
    Tavi::UniString GetAnyText () const;
    Tavi::UniString GetPreviewText () const;

    Tavi::UInt32                         selectedIndex = 0;
    Tavi::UInt32                         trackedIndex = 0;
    Tavi::Int32                          anyTextIndex;
    const ICriteriaSetEditorEnvironment& environment;
};

}  // namespace CriteriaSetEditor
