#pragma once
// The row that tests whether an element is (operator 0) or is not (operator 1) of a chosen
// element type. The user picks a tool, or a composite choice, from the tool pop-up; tools
// with sub-elements get a second pop-up for the sub-element.
#include "UI/CriteriaList/ElementTypePopUpFiller.hpp"
#include "UI/CriteriaList/SingleCriteriaItem.hpp"

namespace CriteriaSetEditor {

class ICriteriaSetEditorEnvironment;

class ElemTypeCriteriaListItem : public SingleCriteriaItem {
public:
    using SubElemInfo = OrvanUserInterface::IElementTypePopUpFiller::SubElemInfo;

    // A prototype: no referred attribute, operators 0 and 1.
    explicit ElemTypeCriteriaListItem (const ICriteriaSetEditorEnvironment& environment);
    // A row of a list: refers to the element type attribute and starts from the first tool of
    // the state where the state offers sub-elements or a restricted tool set.
    ElemTypeCriteriaListItem (const ICriteriaSetEditorEnvironment& environment, MirelEF::CriteriaEnvironmentState state,
                              const Tavi::Guid& subElemEditMode);
    ElemTypeCriteriaListItem (const ElemTypeCriteriaListItem& source);
    ~ElemTypeCriteriaListItem () override;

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
    ElemTypeCriteriaListItem* Clone () const override;
    MirelEF::ICriterion* CreateCriterion () const override;

    void SetCurrentlySelectedTool (const MirelElem::ToolType& tool);
    const MirelElem::ToolType& GetCurrentlySelectedTool () const { return filler.GetCurrentlySelectedTool (); }
    const Tavi::Guid& GetSelectedSubElemGuid () const { return selectedSubElem; }
    void SelectSubElemGuid (const Tavi::Guid& guid) { selectedSubElem = guid; }
    const Tavi::Array<SubElemInfo>& GetSubElemInfos () const { return subElemInfos; }
    const ElementTypePopUpFiller& GetFiller () const { return filler; }

    static Tavi::UniString GetElemTypeCriteriaListItemName ();

private:
    bool HasFreeShapeTool () const;
    void FillSubElemPopup (DG::PopupControl& popup) const;

    ElementTypePopUpFiller               filler;
    Tavi::Array<SubElemInfo>             subElemInfos;
    Tavi::Guid                           selectedSubElem;
    const ICriteriaSetEditorEnvironment* environment;
};

}  // namespace CriteriaSetEditor
