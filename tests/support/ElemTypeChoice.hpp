#pragma once
// Finding a class's tool in the element type pop-up of a criteria list (filled when the
// element type row is selected).
#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "support/TestEnvironment.hpp"
#include "toolkit/UserControl.hpp"

namespace TestSupport {

// The pop-up item that shows the tool of the class; 0 when the pop-up offers none.
inline Tavi::Int16 ToolItemOf (TestEnvironment& environment, CriteriaSetEditor::CriteriaList& list, const MirelElem::ClassInfo& info)
{
    DG::PopupMenu& tools = *list.GetOnTabItems ().popupMenu;
    Tavi::Array<MirelElem::Tool> offered;
    environment.Get ().GetToolsOfState (offered, list.GetCriteriaEnvironmentState (), list.GetSubElemEditMode ());
    const MirelElem::Tool tool = environment.Get ().GetToolRegistry ().GetTool (MirelElem::ElemType (info.GetClassGuid ()));
    for (Tavi::Int16 i = 1; i <= tools.GetItemCount (); ++i)
        if (!tools.IsSeparator (i) && tools.GetItemData (i) == Tavi::Int64 (offered.FindFirst (tool)))
            return i;
    return 0;
}

}  // namespace TestSupport
