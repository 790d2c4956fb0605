// The criteria list over the sample host's environment and a small project: what the user
// builds in the list finds the elements it describes.
#include <gtest/gtest.h>

#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "engine/CriterionExpression.hpp"
#include "engine/Evaluation.hpp"
#include "model/ElemClasses.hpp"
#include "project/ProjectEvaluationSettings.hpp"
#include "support/ListBoxPanel.hpp"
#include "support/TestEnvironment.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/Testing/Driver.hpp"

using namespace CriteriaSetEditor;

TEST (CriteriaListOnTheSampleHost, ChoosingWallsFindsTheWalls)
{
    const DG::ResModule module = TestSupport::RegisterListBoxPanel (9300, "Find and Select", 600);

    TestSupport::TestEnvironment environment;
    DG::Panel panel (module, 1);
    DG::Testing::Driver driver;
    CriteriaList list (panel, 5, environment, MirelEF::CriteriaEnvironmentType1);
    list.InitListBox ();
    ASSERT_EQ (environment.Get ().GetRegisteredLists ().size (), 1u);

    driver.SelectListBoxLine (list.GetListItem (), 1);
    DG::PopupMenu& tools = *list.GetOnTabItems ().popupMenu;
    Tavi::Array<MirelElem::Tool> offered;
    environment.Get ().GetToolsOfState (offered, list.GetCriteriaEnvironmentState (), list.GetSubElemEditMode ());
    const MirelElem::Tool wallTool =
        environment.Get ().GetToolRegistry ().GetTool (MirelElem::ElemType (MirelElem::Wall::GetClassInfo ().GetClassGuid ()));
    Tavi::Int16 wallEntry = 0;
    for (Tavi::Int16 i = 1; i <= tools.GetItemCount (); ++i)
        if (!tools.IsSeparator (i) && tools.GetItemData (i) == Tavi::Int64 (offered.FindFirst (wallTool)))
            wallEntry = i;
    ASSERT_NE (wallEntry, 0);
    driver.ChoosePopupItem (tools, wallEntry);
    EXPECT_EQ (list.GetListItem ().GetTabItemText (1, ValueColumn1), MirelElem::Wall::GetClassInfo ().GetName ());

    const Tavi::Owner<MirelEF::CriterionExpression> expression = list.CreateCriterionExpression ();
    ASSERT_NE (expression, nullptr);
    const PRJ::ProjectEvaluationSettings settings (environment.GetProject (), MirelEF::CriteriaEnvironmentType1,
                                                   &environment.Get ().GetToolRegistry ());
    int matches = 0;
    environment.GetProject ().EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
        if (expression->GetCriterion ()->Evaluate (MirelEF::ElemDataGetter (*elem), settings, nullptr))
            ++matches;
    });
    EXPECT_EQ (matches, 2);    // the two walls of the small project
}
