/*
 * Fills the tool pop-up of an element type row, translates its entries to and from tool types, and
 * draws the preview of the chosen tool. Each tool entry carries its index in the list GetTools
 * returns, while composite choices carry negative data. An entry can therefore be decoded only
 * with the same state and sub-element edit mode it was filled with. The usual path is
 * InitializeToolPopup, then HandleToolPopupClickEvent for each choice, which updates the current
 * and tracked tools, the sub-element list and the check mark. The preview reads the tracked tool.
 */
#include "UI/CriteriaList/ElementTypePopUpFiller.hpp"

#include "AttributeUIRegistry.hpp"
#include "CriteriaSetEditorEnvironment.hpp"
#include "MirelElemFilterUIMain.hpp"
#include "UI/CriteriaList/ElementTypePopupListItem.hpp"
#include "UI/CriteriaList/SingleCriteriaItem.hpp"
#include "engine/ElemClassification.hpp"
#include "model/ToolRegistry.hpp"
#include "toolkit/DrawContext.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/PopupItems.hpp"
#include "toolkit/UserControl.hpp"

namespace OrvanUserInterface {
IElementTypePopUpFiller::~IElementTypePopUpFiller () = default;
}

namespace CriteriaSetEditor {

using MirelElem::ElemType;
using MirelElem::Tool;
using MirelElem::ToolType;

namespace {

constexpr Tavi::Int32 PopupTexts = 30501;

DG::Icon ToolIcon (const MirelElem::ToolInfo& info)
{
    return DG::Icon (DG::NoResModule, info.iconId);
}

Tavi::UniString Text (Tavi::Int32 index)
{
    return MirelElemFilterUI::GetResourceString (PopupTexts, index);
}

}  // namespace

// Decides by the class GUID alone whether an element type may be offered in a state. State 8, for
// example, accepts beams and their sub-elements, while state 3 accepts only curtain wall
// sub-elements. A state without a case accepts nothing.
bool IsElemTypeUsableIn (const ElemType& elemType, MirelEF::CriteriaEnvironmentState state)
{
    const Tavi::Guid& cls = elemType.GetClassGuid ();
    // Tested before the switch because states such as 0 reject only sub-elements and would not
    // filter out a selection tool themselves.
    if (MirelEF::IsSelectionTool (cls))
        return false;
    switch (state) {
        case 0: case 1: case 2: case 7: case 10: case 11:
            return !MirelEF::IsSubElem (cls);
        case 3:  return MirelEF::IsCurtainWallSubElem (cls);
        case 4:  return MirelEF::IsStairSubElem (cls);
        case 5:  return MirelEF::IsRailingSubElemUsedInCriteria (cls);
        case 6:  return MirelEF::IsAny3DTool (cls) || MirelEF::IsRoomTool (cls);
        case 8:  return MirelEF::IsBeamSubElem (cls) || MirelEF::IsBeam (cls);
        case 9:  return MirelEF::IsColumnSubElem (cls) || MirelEF::IsColumn (cls);
        case 12: return MirelEF::IsAny3DTool (cls);
        case 13: return MirelEF::IsFloorPlanDisplayOverridableTool (cls);
        case 14: return MirelEF::IsSubElem (cls);
    }
    return false;
}

// Both tools start as the composite of all element types, so a new filler has a valid choice
// before the user picks one.
ElementTypePopUpFiller::ElementTypePopUpFiller (const ICriteriaSetEditorEnvironment& environment)
    : environment (&environment),
      currentTool (ToolType::Composite (MirelElem::AllElemTypes)),
      trackedTool (ToolType::Composite (MirelElem::AllElemTypes))
{
}

// The order of this list matters: Fill stores positions in it as item data, and
// TrackNewToolFromPopupEvent fetches the list again to resolve them.
Tavi::Array<Tool> ElementTypePopUpFiller::GetTools (MirelEF::CriteriaEnvironmentState state, const Tavi::Guid& subElemEditMode) const
{
    Tavi::Array<Tool> tools;
    environment->GetToolsOfState (tools, state, subElemEditMode);
    return tools;
}

// Rebuilds the pop-up from nothing, so earlier check marks are lost and the caller has to set them
// again. The listing decides whether only standard tools appear, followed by a more-tools entry,
// or all tools of the state.
void ElementTypePopUpFiller::Fill (DG::PopupControl& popup, const Tavi::Guid& subElemEditMode,
                                   MirelEF::CriteriaEnvironmentType environmentType, ListStandardToolsOnly listing,
                                   MirelEF::CriteriaEnvironmentState state) const
{
    popup.DeleteAllItems ();
    const bool floorPlanOverride = environmentType == MirelEF::FloorPlanDisplayOverrideEnvironment;

    // The floor plan override gets no composite choices, and further down no more-tools entry
    // either.
    if (!floorPlanOverride) {
        popup.AppendItem (Text (3), DG::Icon (), AllTypesData);
        // While sub-elements of one element are edited, the split into model and drawing elements
        // is left out and only the entry for all types remains.
        if (subElemEditMode.IsNull ()) {
            popup.AppendItem (Text (5), DG::Icon (), ModelElementsData);
            if (environmentType != MirelEF::CollisionDetectionEnvironment && environmentType != MirelEF::CriteriaEnvironmentType7)
                popup.AppendItem (Text (4), DG::Icon (), DrawingElementsData);
        }
        popup.AppendSeparator ();
    }

    const Tavi::Array<Tool> tools = GetTools (state, subElemEditMode);
    Tavi::Array<ElementTypePopupListItem> layout;
    environment->GetElementTypePopupLayout (layout, state, subElemEditMode);
    Tavi::HashSet<ElemType> standardTypes;
    environment->GetStandardElemTypes (standardTypes);

    // Separators never start the list, never double up, and non-standard ones belong to
    // the all-tools listing only.
    Tavi::USize appendedSinceSeparator = 0;
    for (const ElementTypePopupListItem& item : layout) {
        if (!item.IsSeperator ()) {
            // Only entries really appended are counted. If each tool between two separators is
            // filtered out, the count is still 0 at the second one, which is then dropped.
            if (AppendPopupItemInElemGroup (popup, item.GetTool (), tools, standardTypes, subElemEditMode, listing, state))
                ++appendedSinceSeparator;
            continue;
        }
        if (appendedSinceSeparator > 0 && (item.IsStandardSeperator () || listing == AllTools))
            popup.AppendSeparator ();
        appendedSinceSeparator = 0;
    }

    // The more-tools entry makes sense only in the short listing. In sub-element edit mode the
    // standard filter is not applied, so the listing already holds what the longer one would.
    if (floorPlanOverride || listing != StandardToolsOnly || !subElemEditMode.IsNull ())
        return;

    const MirelElem::IToolRegistry& registry = environment->GetToolRegistry ();
    // A current tool outside the standard set is missing from the short listing. It is added here
    // so that SelectCurrentElem can find and check it after the user picked it from the longer
    // list.
    if (currentTool.GetCompositeKind () == MirelElem::SingleToolType && !standardTypes.Contains (currentTool.GetElemType ())) {
        const Tool tool = registry.GetTool (currentTool);
        const Tavi::USize index = tools.FindFirst (tool);
        MirelElem::ToolInfo info;
        // The same conditions as for other entries: the tool must be in the state's list, have an
        // info and be usable in the state.
        if (index != tools.MaxUSize && environment->GetToolInfo (tool, info) && IsElemTypeUsableIn (currentTool.GetElemType (), state))
            popup.AppendItem (info.name, ToolIcon (info), Tavi::Int64 (index));
    }
    popup.AppendItem (Text (9), DG::Icon (), MoreToolsData);
}

// Appends one tool and returns whether it did; Fill relies on the result to place separators.
bool ElementTypePopUpFiller::AppendPopupItemInElemGroup (DG::PopupControl& popup, const Tool& tool, const Tavi::Array<Tool>& tools,
                                                         const Tavi::HashSet<ElemType>& standardTypes, const Tavi::Guid& subElemEditMode,
                                                         ListStandardToolsOnly listing, MirelEF::CriteriaEnvironmentState state) const
{
    // The layout only sets the order of display. The data is the index in tools, so a layout entry
    // that the state does not offer is skipped.
    const Tavi::USize index = tools.FindFirst (tool);
    if (index == tools.MaxUSize)
        return false;
    MirelElem::ToolInfo info;
    if (!environment->GetToolInfo (tool, info))
        return false;
    // The state and standard filters apply only outside sub-element edit mode; within it, presence
    // in tools and an available info are enough.
    if (subElemEditMode.IsNull ()) {
        const MirelElem::IToolRegistry& registry = environment->GetToolRegistry ();
        MirelElem::ToolRegistryLock lock (registry);
        const ElemType elemType = registry.GetElemType (tool);
        if (!IsElemTypeUsableIn (elemType, state))
            return false;
        if (listing == StandardToolsOnly && (tool.IsZero () || !elemType.IsValid () || !standardTypes.Contains (elemType)))
            return false;
    }
    popup.AppendItem (info.name, ToolIcon (info), Tavi::Int64 (index));
    return true;
}

// The reverse of the decoding in TrackNewToolFromPopupEvent. A composite gives its negated kind
// and a single tool its index: with tools A, B and C, B gives 1. A tool missing from the list gets
// a negative fallback instead of an index.
Tavi::Int64 ElementTypePopUpFiller::GetToolData (const ToolType& tool, const Tavi::Array<Tool>& tools) const
{
    if (tool.IsComposite ())
        return -Tavi::Int64 (tool.GetCompositeKind ());
    const Tavi::USize index = tools.FindFirst (environment->GetToolRegistry ().GetTool (tool));
    return index == tools.MaxUSize ? Tavi::Int64 (MoreToolsData - 1) : Tavi::Int64 (index);
}

// Returns the 1-based position of the entry for the current tool, or 0 when the pop-up does not
// list it. The pop-up must have been filled for the same state and edit mode, or the indices would
// refer to other tools.
Tavi::Int16 ElementTypePopUpFiller::FindInToolPopup (const DG::PopupControl& popup, MirelEF::CriteriaEnvironmentState state,
                                                     const Tavi::Guid& subElemEditMode) const
{
    const Tavi::Int64 data = GetToolData (currentTool, GetTools (state, subElemEditMode));
    for (Tavi::Int16 i = 1; i <= popup.GetItemCount (); ++i)
        if (!popup.IsSeparator (i) && popup.GetItemData (i) == data)
            return i;
    return 0;
}

void ElementTypePopUpFiller::SelectCurrentElem (DG::PopupMenu& popup, MirelEF::CriteriaEnvironmentState state,
                                                const Tavi::Guid& subElemEditMode) const
{
    const Tavi::Int16 position = FindInToolPopup (popup, state, subElemEditMode);
    if (position != 0)
        popup.CheckItem (position);
}

// Finds the entry through currentTool, so it has to run before currentTool is replaced; afterwards
// the old check mark could no longer be located.
void ElementTypePopUpFiller::UnSelectCurrentItem (DG::PopupMenu& popup, MirelEF::CriteriaEnvironmentState state,
                                                  const Tavi::Guid& subElemEditMode) const
{
    const Tavi::Int16 position = FindInToolPopup (popup, state, subElemEditMode);
    if (position != 0)
        popup.UncheckItem (position);
}

void ElementTypePopUpFiller::ReselectCurrentElem (DG::PopupMenu& popup, MirelEF::CriteriaEnvironmentState state,
                                                  const Tavi::Guid& subElemEditMode) const
{
    // NOTE: after more-tools the current tool is always listed, so no test for position 0.
    const Tavi::Int16 position = FindInToolPopup (popup, state, subElemEditMode);
    if (position > 0)
        popup.CheckItem (position);
}

void ElementTypePopUpFiller::InitializeToolPopup (DG::PopupMenu& popup, Tavi::Int16 listItemHeight,
                                                  MirelEF::CriteriaEnvironmentType environmentType,
                                                  MirelEF::CriteriaEnvironmentState state, const Tavi::Guid& subElemEditMode) const
{
    // The button is a square 4 smaller than the row height: a row of 24 gets a 20 by 20 button.
    popup.SetSize (listItemHeight - 4, listItemHeight - 4);
    popup.SetButtonType (3);
    popup.SetPopupItemHeight (20);
    {
        // The braces end the lock before the check marks are set. AppendPopupItemInElemGroup takes
        // the lock again inside Fill, so it has to allow nesting.
        MirelElem::ToolRegistryLock lock (environment->GetToolRegistry ());
        Fill (popup, subElemEditMode, environmentType, StandardToolsOnly, state);
    }
    UnSelectCurrentItem (popup, state, subElemEditMode);
    SelectCurrentElem (popup, state, subElemEditMode);
}

// Turns the selected entry into a tool type without changing the filler. The result is empty for
// no selection, a separator, or an index beyond the current tool list.
Tavi::Optional<ToolType> ElementTypePopUpFiller::TrackNewToolFromPopupEvent (const DG::PopupControl& popup,
                                                                             MirelEF::CriteriaEnvironmentState state,
                                                                             const Tavi::Guid& subElemEditMode) const
{
    const Tavi::Int32 entry = popup.GetValue ();
    if (entry < 1 || entry > popup.GetItemCount () || popup.IsSeparator (Tavi::Int16 (entry)))
        return {};
    const Tavi::Int64 data = popup.GetItemData (Tavi::Int16 (entry));
    // Negative data is a negated composite kind. The more-tools entry also takes this path and
    // comes back as a composite, which HandleToolPopupClickEvent has to intercept before storing
    // it.
    if (data < 0)
        return ToolType::Composite (MirelElem::CompositeElemTypes (-data));
    const Tavi::Array<Tool> tools = GetTools (state, subElemEditMode);
    // Data is not negative here, so the unsigned cast keeps its value. The bound covers a tool
    // list that is shorter than it was when the pop-up was filled.
    if (Tavi::USize (data) < tools.size ())
        return environment->GetToolRegistry ().CreateToolType (tools[Tavi::USize (data)]);
    return {};
}

// Reports a change only when a real choice was made. In the other cases the current tool and
// subElemInfos stay untouched. Picking the tool that is already current also counts as a change.
OrvanUserInterface::IElementTypePopUpFiller::ElemTypeCompositeChanged ElementTypePopUpFiller::HandleToolPopupClickEvent (
    DG::PopupMenu& popup, bool reopen, MirelEF::CriteriaEnvironmentType environmentType, MirelEF::CriteriaEnvironmentState state,
    const Tavi::Guid& subElemEditMode, Tavi::Array<SubElemInfo>& subElemInfos)
{
    const Tavi::Optional<ToolType> tool = TrackNewToolFromPopupEvent (popup, state, subElemEditMode);
    if (!tool.has_value ())
        return ElemTypeNotChanged;
    // More-tools is a command and not a choice: it swaps in the full listing, restores the check
    // mark that Fill wiped, and with reopen shows the menu again so the user can go on picking.
    if (tool->GetCompositeKind () == MirelElem::MoreToolsEntry) {
        Fill (popup, subElemEditMode, environmentType, AllTools, state);
        ReselectCurrentElem (popup, state, subElemEditMode);
        if (reopen)
            popup.ShowAndTrack ();
        return ElemTypeNotChanged;
    }
    UnSelectCurrentItem (popup, state, subElemEditMode);
    // Assigned before the calls below because Fill, FillSubElems and SelectCurrentElem all read
    // currentTool.
    currentTool = *tool;
    trackedTool = *tool;
    // Returns the pop-up to the short listing, even if the choice came from the full one. The
    // check mark is set after this, since Fill deletes the items.
    Fill (popup, subElemEditMode, environmentType, StandardToolsOnly, state);
    FillSubElems (subElemInfos);
    SelectCurrentElem (popup, state, subElemEditMode);
    return ElemTypeChanged;
}

// Sets the tool from code and moves the check mark. It does not refill the pop-up, so a tool that
// is not listed becomes current without a check mark, and the sub-element list is not updated
// either.
void ElementTypePopUpFiller::SelectTool (DG::PopupMenu& popup, const ToolType& tool, MirelEF::CriteriaEnvironmentState state,
                                         const Tavi::Guid& subElemEditMode)
{
    UnSelectCurrentItem (popup, state, subElemEditMode);
    currentTool = tool;
    trackedTool = tool;
    SelectCurrentElem (popup, state, subElemEditMode);
}

// Builds the choices of the second pop-up: the tool itself, a "-" entry, then one entry for each
// sub-group of its element type. Two matching sub-groups give four entries. The array stays empty
// when the type is invalid, has no tool or has no sub-groups.
void ElementTypePopUpFiller::FillSubElems (Tavi::Array<SubElemInfo>& subElemInfos) const
{
    subElemInfos.Clear ();
    const ElemType& elemType = currentTool.GetElemType ();
    if (!elemType.IsValid ())
        return;
    const Tool tool = environment->GetToolRegistry ().GetTool (elemType);
    if (tool.IsZero ())
        return;
    for (const MirelEF::AttributeUIRegistry::SubGroupInfo& subGroup : MirelEF::AttributeUIRegistry::GetInstance ().EnumerateSubGroups ()) {
        if (subGroup.elemType != elemType)
            continue;
        // The two leading entries are added only at the first match, so a tool without sub-groups
        // leaves the array empty, which UpdatePreviewTab takes as having no sub-elements.
        if (subElemInfos.IsEmpty ()) {
            MirelElem::ToolInfo info;
            if (environment->GetToolInfo (tool, info))
                subElemInfos.Push (SubElemInfo { Tavi::NullGuid, info.name, ToolIcon (info) });
            else
                subElemInfos.Push (SubElemInfo { Tavi::NullGuid, Tavi::UniString (), DG::Icon () });
            subElemInfos.Push (SubElemInfo { Tavi::NullGuid, "-", DG::Icon () });
        }
        subElemInfos.Push (SubElemInfo { subGroup.id, subGroup.name, subGroup.icon });
    }
}

int ElementTypePopUpFiller::TrackZoneShapeToolExtraPopup (const DG::PopupControl& popup)
{
    // NOTE: the tracked tool stays the current (free shape) tool, so that the preview shows
    // the chosen sub-element's name and icon; resetting it to an invalid tool here left the
    // row blank while its criterion was the chosen sub-element.
    const Tavi::Int32 entry = popup.GetValue ();
    // With nothing selected the result is -1; otherwise it is the data stored with the entry.
    if (entry < 1 || entry > popup.GetItemCount ())
        return -1;
    return int (popup.GetItemData (Tavi::Int16 (entry)));
}

// Picks the text in order of precedence: the composite's name, a fixed text when the tool has no
// info, the selected sub-element's name, and last the tool's name. The tool's name is also used
// when the selected GUID matches no entry.
Tavi::UniString ElementTypePopUpFiller::GetPreviewText (const Tavi::Guid& selectedSubElem, const Tavi::Array<SubElemInfo>& subElemInfos) const
{
    if (trackedTool.IsComposite ()) {
        switch (trackedTool.GetCompositeKind ()) {
            case MirelElem::AllElemTypes:     return Text (3);
            case MirelElem::DrawingElemTypes: return Text (4);
            case MirelElem::ModelElemTypes:   return Text (5);
            default:                          return {};
        }
    }
    MirelElem::ToolInfo info;
    if (!environment->GetToolInfo (environment->GetToolRegistry ().GetTool (trackedTool), info))
        return Text (8);
    // The tool and "-" entries both carry the null GUID, so a null selection skips the search and
    // shows the tool's name.
    if (!selectedSubElem.IsNull ())
        for (const SubElemInfo& subElem : subElemInfos)
            if (subElem.guid == selectedSubElem)
                return subElem.name;
    return info.name;
}

void ElementTypePopUpFiller::UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev, bool enabled, const Tavi::Guid& selectedSubElem,
                                               const Tavi::Array<SubElemInfo>& subElemInfos) const
{
    DG::DrawContext context (ev);
    const Tavi::Int32 width = ev.GetWidth ();
    const Tavi::Int32 height = ev.GetHeight ();
    auto* listBox = ev.GetSource<DG::ListBox> ();
    const DG::FontStyle style = GetPreviewTextStyle (ev);
    const Tavi::UniString text = GetPreviewText (selectedSubElem, subElemInfos);
    context.DrawPlainText (DG::Rect (26, 2, width - 2, height - 2), text, style);
    // The description gets the same text as the drawing. The source of the event may not be a list
    // box, hence the null test.
    if (listBox != nullptr)
        listBox->SetTabItemDescription (ev.GetListItem (), ev.GetTabFieldIndex (), text);

    // Composite choices have no tool to take an icon from, so only their text is drawn.
    if (trackedTool.IsComposite ())
        return;
    const Tavi::Int32 flags = enabled ? DG::DrawIconFlags::Normal : DG::DrawIconFlags::Disabled;
    // The icon spans x = 2 to 22 and the text begins at 26, so the two do not overlap.
    const DG::Rect iconRect (2, 2, 22, height - 2);
    MirelElem::ToolRegistryLock lock (environment->GetToolRegistry ());
    // Without a chosen sub-element the row shows the icon of the tool itself.
    if (subElemInfos.IsEmpty () || selectedSubElem.IsNull ()) {
        MirelElem::ToolInfo info;
        if (environment->GetToolInfo (environment->GetToolRegistry ().GetTool (trackedTool), info))
            context.DrawIcon (iconRect, ToolIcon (info), flags);
        return;
    }
    for (const SubElemInfo& subElem : subElemInfos) {
        if (subElem.guid == selectedSubElem) {
            context.DrawIcon (iconRect, subElem.icon, flags);
            return;
        }
    }
}

}  // namespace CriteriaSetEditor
