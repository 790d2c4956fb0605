// The story selection dialog: the stories highest first with their display numbers, the
// current story chosen when it opens, and no acceptance without a chosen story.
#include <gtest/gtest.h>

#include "model/Selection.hpp"
#include "toolkit/Testing/Driver.hpp"
#include "toolkit/usercontrols/SelectStoryDialog.hpp"

using OrvanUserInterface::SelectStoryDialog;

TEST (SelectStoryDialog, ListsStoriesHighestFirstAndAnswersTheChosenOne)
{
    EDB::FloorStructure floors;
    floors.SetDisplayOffset (1);
    for (const EDB::Floor& floor : { EDB::Floor { -1, "Basement" }, EDB::Floor { 0, "" }, EDB::Floor { 1, "Roof" } })
        ASSERT_TRUE (floors.AddFloor (floor));
    const EDB::Selection selection;
    const auto names = [] (Tavi::Int16 index, Tavi::UniString& name) {
        if (index != 0)
            return true;
        name = "Story 1";   // what the host shows for a story without a name
        return false;
    };

    DG::Testing::Driver driver;
    SelectStoryDialog dialog (0, &floors, selection, 0, names);
    ASSERT_EQ (dialog.GetStoryList ().GetItemCount (), 3);
    EXPECT_EQ (dialog.GetStoryList ().GetTabItemText (1, 1), Tavi::UniString ("2. Roof"));
    EXPECT_EQ (dialog.GetStoryList ().GetTabItemText (2, 1), Tavi::UniString ("1. Story 1"));
    EXPECT_EQ (dialog.GetStoryList ().GetTabItemText (3, 1), Tavi::UniString ("0. Basement"));
    EXPECT_EQ (dialog.GetSelectedStoryIdx (), 0);
    EXPECT_EQ (dialog.FindStoryLine (-1), 3);
    EXPECT_EQ (dialog.FindStoryLine (5), 0);

    driver.AnswerNextDialog<SelectStoryDialog> ([&] (SelectStoryDialog& d) {
        driver.SelectListBoxLine (d.GetStoryList (), 3);
        driver.PressButton (d.GetOKButton ());
    });
    EXPECT_TRUE (dialog.Invoke ());
    EXPECT_EQ (dialog.GetSelectedStoryIdx (), -1);

    // A story the structure lacks is not chosen; OK then does not close the dialog.
    SelectStoryDialog none (0, &floors, selection, 7, names);
    EXPECT_EQ (none.GetSelectedStoryIdx (), EDB::InvalidFloorNumber);
    driver.AnswerNextDialog<SelectStoryDialog> ([&] (SelectStoryDialog& d) {
        driver.PressButton (d.GetOKButton ());
        EXPECT_TRUE (d.IsOpen ());
        driver.PressButton (d.GetCancelButton ());
    });
    EXPECT_FALSE (none.Invoke ());

    // Without a floor structure the list is empty.
    SelectStoryDialog empty (0, nullptr, selection, 0, names);
    EXPECT_EQ (empty.GetStoryList ().GetItemCount (), 0);
}
