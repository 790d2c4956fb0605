#pragma once
// Fills and drives the tool pop-up of an element type row: the composite choices (all
// types, model elements, drawing elements), the tools of the environment state in the
// environment's layout, and, in the standard listing, a non-standard current tool and a
// more-tools entry that switches to all tools. Keeps the committed and the tracked tool,
// draws the tracked tool in the list cell and lists the tool's sub-elements.
#include "UI/CriteriaList/IElementTypePopUpFiller.hpp"

namespace CriteriaSetEditor {

class ICriteriaSetEditorEnvironment;

// Whether tools of the element type may be offered in the state (outside sub-element edit
// modes). Selection tools never are.
bool IsElemTypeUsableIn (const MirelElem::ElemType& elemType, MirelEF::CriteriaEnvironmentState state);

class ElementTypePopUpFiller : public OrvanUserInterface::IElementTypePopUpFiller {
public:
    // Item data of the pop-up entries that are no tools (tools carry their index).
    static constexpr Tavi::Int64 AllTypesData = -1;
    static constexpr Tavi::Int64 DrawingElementsData = -2;
    static constexpr Tavi::Int64 ModelElementsData = -3;
    static constexpr Tavi::Int64 MoreToolsData = -4;

    explicit ElementTypePopUpFiller (const ICriteriaSetEditorEnvironment& environment);

    void SelectTool (DG::PopupMenu& popup, const MirelElem::ToolType& tool, MirelEF::CriteriaEnvironmentState state,
                     const Tavi::Guid& subElemEditMode) override;
    void UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev, bool enabled, const Tavi::Guid& selectedSubElem,
                           const Tavi::Array<SubElemInfo>& subElemInfos) const override;
    Tavi::Optional<MirelElem::ToolType> TrackNewToolFromPopupEvent (const DG::PopupControl& popup, MirelEF::CriteriaEnvironmentState state,
                                                                    const Tavi::Guid& subElemEditMode) const override;
    ElemTypeCompositeChanged HandleToolPopupClickEvent (DG::PopupMenu& popup, bool reopen, MirelEF::CriteriaEnvironmentType environmentType,
                                                        MirelEF::CriteriaEnvironmentState state, const Tavi::Guid& subElemEditMode,
                                                        Tavi::Array<SubElemInfo>& subElemInfos) override;
    const MirelElem::ToolType& GetCurrentlySelectedTool () const override { return currentTool; }
    void InitializeToolPopup (DG::PopupMenu& popup, Tavi::Int16 listItemHeight, MirelEF::CriteriaEnvironmentType environmentType,
                              MirelEF::CriteriaEnvironmentState state, const Tavi::Guid& subElemEditMode) const override;
    void Fill (DG::PopupControl& popup, const Tavi::Guid& subElemEditMode, MirelEF::CriteriaEnvironmentType environmentType,
               ListStandardToolsOnly listing, MirelEF::CriteriaEnvironmentState state) const override;

    Tavi::UniString GetPreviewText (const Tavi::Guid& selectedSubElem, const Tavi::Array<SubElemInfo>& subElemInfos) const;
    void FillSubElems (Tavi::Array<SubElemInfo>& subElemInfos) const;

    void SetCurrentlySelectedTool (const MirelElem::ToolType& tool) { currentTool = tool; }
    void SetTrackedTool (const MirelElem::ToolType& tool) { trackedTool = tool; }
    const MirelElem::ToolType& GetTrackedTool () const { return trackedTool; }
    void TrackSelectedTool () { trackedTool = currentTool; }
    // The item data of the pop-up's current entry. The tracked tool is left as it is, so the
    // preview shows the sub-element chosen for the current tool.
    int TrackZoneShapeToolExtraPopup (const DG::PopupControl& popup);

    // The pop-up position of the current tool; 0 when it is not listed.
    Tavi::Int16 FindInToolPopup (const DG::PopupControl& popup, MirelEF::CriteriaEnvironmentState state,
                                 const Tavi::Guid& subElemEditMode) const;

    const ICriteriaSetEditorEnvironment& GetEnvironment () const { return *environment; }

private:
    bool AppendPopupItemInElemGroup (DG::PopupControl& popup, const MirelElem::Tool& tool, const Tavi::Array<MirelElem::Tool>& tools,
                                     const Tavi::HashSet<MirelElem::ElemType>& standardTypes, const Tavi::Guid& subElemEditMode,
                                     ListStandardToolsOnly listing, MirelEF::CriteriaEnvironmentState state) const;
    Tavi::Int64 GetToolData (const MirelElem::ToolType& tool, const Tavi::Array<MirelElem::Tool>& tools) const;
    void SelectCurrentElem (DG::PopupMenu& popup, MirelEF::CriteriaEnvironmentState state, const Tavi::Guid& subElemEditMode) const;
    void UnSelectCurrentItem (DG::PopupMenu& popup, MirelEF::CriteriaEnvironmentState state, const Tavi::Guid& subElemEditMode) const;
    void ReselectCurrentElem (DG::PopupMenu& popup, MirelEF::CriteriaEnvironmentState state, const Tavi::Guid& subElemEditMode) const;
    Tavi::Array<MirelElem::Tool> GetTools (MirelEF::CriteriaEnvironmentState state, const Tavi::Guid& subElemEditMode) const;

    const ICriteriaSetEditorEnvironment* environment;
    MirelElem::ToolType                  currentTool;
    MirelElem::ToolType                  trackedTool;
};

}  // namespace CriteriaSetEditor
