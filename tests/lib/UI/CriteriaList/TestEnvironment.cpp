/*
 * Stands in for the surroundings of a criteria list in tests. Answers come from a default tool
 * registry unless a test has set a replacement for the layout, the standard types or the tools of
 * a state. Calls the list makes back are counted, and quick refreshes are either posted to the
 * event loop or held until the test runs them, which lets a test decide when they happen.
 */
#include "TestEnvironment.hpp"

#include "UI/CriteriaList/CriteriaList.hpp"
#include "project/HotlinkTextContext.hpp"
#include "toolkit/EventLoop.hpp"

namespace CriteriaListTests {

using CriteriaSetEditor::ElementTypePopupListItem;

// attributeAccess is given the address of this object's own attributeSet, so what a test puts into
// the set is what the access works on.
TestEnvironment::TestEnvironment ()
    : registry (MirelElem::ToolRegistry::CreateDefault ()), attributeAccess (&attributeSet)
{
}

TestEnvironment::~TestEnvironment () = default;

Tavi::Owner<PRJ::HotlinkTextContext> TestEnvironment::CreateHotlinkTextContext () const
{
    return nullptr;
}

Tavi::Array<ElementTypePopupListItem>& TestEnvironment::GetElementTypePopupLayout (Tavi::Array<ElementTypePopupListItem>& result,
                                                                                   MirelEF::CriteriaEnvironmentState state,
                                                                                   const Tavi::Guid& subElemEditMode) const
{
    // A layout set by the test replaces the result whole, and neither state nor sub-element mode
    // is looked at.
    if (layout.has_value ())
        return result = *layout;
    // The registry's tools, a standard separator between pop-up groups.
    result.Clear ();
    Tavi::Array<MirelElem::Tool> tools;
    GetToolsOfState (tools, state, subElemEditMode);
    // Stays empty until a tool with info is seen, so no separator comes first. Tools of groups 1,
    // 1, 2 give tool, tool, separator, tool. A tool without info is still listed but leaves the
    // group as it was.
    Tavi::Optional<Tavi::Int32> group;
    for (const MirelElem::Tool& tool : tools) {
        const Tavi::Optional<MirelElem::ToolInfo> info = registry->GetToolInfo (tool);
        if (info.has_value () && group.has_value () && *group != info->popupGroup)
            result.Push (ElementTypePopupListItem::CreateStandardSeperatorItem ());
        if (info.has_value ())
            group = info->popupGroup;
        result.Push (ElementTypePopupListItem::CreateElementTypeItem (tool));
    }
    return result;
}

Tavi::HashSet<MirelElem::ElemType>& TestEnvironment::GetStandardElemTypes (Tavi::HashSet<MirelElem::ElemType>& elemTypes) const
{
    return elemTypes = standardTypes.has_value () ? *standardTypes : registry->GetStandardElemTypes ();
}

// Tools named in toolsWithoutInfo are reported as unknown even if the registry has them. On false,
// info is left unchanged.
bool TestEnvironment::GetToolInfo (const MirelElem::Tool& tool, MirelElem::ToolInfo& info) const
{
    if (toolsWithoutInfo.Contains (tool))
        return false;
    const Tavi::Optional<MirelElem::ToolInfo> found = registry->GetToolInfo (tool);
    if (!found.has_value ())
        return false;
    info = *found;
    return true;
}

const Property::ViewSetting& TestEnvironment::GetViewSetting () const
{
    // NOTE: no test of the criteria list opens a value selector; the view setting is the
    // property system's and is never read here.
    alignas (16) static const unsigned char storage[64] {};
    return *reinterpret_cast<const Property::ViewSetting*> (storage);
}

void TestEnvironment::RequestQuickRefreshFromEventLoop (CriteriaSetEditor::CriteriaList& criteriaList) const
{
    ++quickRefreshRequests;
    // A posted refresh may run after the list is destroyed, so it carries the list's lifetime
    // token and does nothing once that has expired.
    if (postQuickRefreshes)
        DG::EventLoop::Get ().Post ([&criteriaList, alive = criteriaList.GetLifetimeToken ()] {
            if (!alive.expired ())
                criteriaList.QuickRefreshAllItems ();
        });
    else
        pendingQuickRefreshes.Push (&criteriaList);
}

void TestEnvironment::RunPendingQuickRefreshes ()
{
    // The pending lists are swapped out before the loop because a refresh may request another one;
    // that lands in the emptied member, not in the array being walked, and waits for the next
    // call.
    Tavi::Array<CriteriaSetEditor::CriteriaList*> lists;
    lists.swap (pendingQuickRefreshes);
    for (CriteriaSetEditor::CriteriaList* list : lists)
        list->QuickRefreshAllItems ();
}

void TestEnvironment::RegisterCriteriaList (CriteriaSetEditor::CriteriaList&) const
{
    ++registeredLists;
}

// An array set by the test wins for each state and mode, even an empty one, which means no tools.
// The pop-up layout above is built from this result, so the setting shapes it too.
void TestEnvironment::GetToolsOfState (Tavi::Array<MirelElem::Tool>& tools, MirelEF::CriteriaEnvironmentState state,
                                       const Tavi::Guid& subElemEditMode) const
{
    tools = toolsOfState.has_value () ? *toolsOfState : registry->GetToolsOfState (state, subElemEditMode);
}

MirelElem::Tool TestEnvironment::ToolOf (const Tavi::Guid& classGuid) const
{
    return registry->GetTool (MirelElem::ElemType (classGuid, 0));
}

}  // namespace CriteriaListTests
