#pragma once
// The row of the IFC entity type: the element's type is (or is not) the chosen type or one
// of its subtypes. The pop-up lists the types the model uses first, then the others.
#include "ICriteriaIFCCallbackInterface.hpp"
#include "UI/CriteriaList/SingleCriteriaItem.hpp"

namespace CriteriaSetEditor {

class ICriteriaSetEditorEnvironment;

class IFCTypeCriteriaListItem : public SingleCriteriaItem {
public:
    IFCTypeCriteriaListItem (const ICriteriaSetEditorEnvironment& environment, const Tavi::UniString& name);
    ~IFCTypeCriteriaListItem () override;

    IFCType GetIFCType () const { return ifcType; }
    // The chosen entry of the type pop-up (1-based).
    Tavi::Int32 GetSelectedPosition () const { return selectedPosition; }

    void InitializeOnTabItems (DG::SingleSelListBox& listBox) override;
    void UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev) override;
    void OnTabUserControlTrackEntered (const DG::UserControlTrackEvent& ev) override;
    void PopupControlChanged (const DG::UserControlChangeEvent& ev) override;

private:
    Tavi::Optional<Tavi::UniString> GetPreviewColumn1Text () const override;
    Tavi::Optional<Tavi::UniString> GetPreviewColumn2Text () const override { return Tavi::UniString (); }

public:
    bool Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings) override;
    void Setup (const MirelEF::IAttributedCriterion& criterion) override;
    IFCTypeCriteriaListItem* Clone () const override;
    MirelEF::ICriterion* CreateCriterion () const override;

private:
    IFCTypeCriteriaListItem (const IFCTypeCriteriaListItem&) = default;
    ICriteriaIFCCallbackInterface* GetIFCCallback () const;

    IFCType ifcType = IFCUndefinedType;
    Tavi::Int32 selectedPosition = 1;
    const ICriteriaSetEditorEnvironment* environment;
};

}  // namespace CriteriaSetEditor
