// The criteria list over the sample host's environment and a small project: what the user
// builds in the list finds the elements it describes.
#include <gtest/gtest.h>

#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "engine/CriterionExpression.hpp"
#include "model/ElemClasses.hpp"
#include "support/ElemTypeChoice.hpp"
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
    const Tavi::Int16 wallEntry = TestSupport::ToolItemOf (environment, list, MirelElem::Wall::GetClassInfo ());
    ASSERT_NE (wallEntry, 0);
    driver.ChoosePopupItem (*list.GetOnTabItems ().popupMenu, wallEntry);
    EXPECT_EQ (list.GetListItem ().GetTabItemText (1, ValueColumn1), MirelElem::Wall::GetClassInfo ().GetName ());

    const Tavi::Owner<MirelEF::CriterionExpression> expression = list.CreateCriterionExpression ();
    ASSERT_NE (expression, nullptr);
    EXPECT_EQ (TestSupport::CountMatches (environment, *expression->GetCriterion ()), 2);    // the two walls of the small project
}
