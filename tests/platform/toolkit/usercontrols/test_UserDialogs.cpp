/*
 * These tests drive the item selection dialog and two pop-up dialogs through a test driver that
 * stands in for the user, and record what the observed objects report. An answer is handed to the
 * driver before the dialog is invoked, so it works on the open dialog while Invoke is still
 * running. The recorders keep one outer entry per notification, so the checks cover how often a
 * report came as well as what it held. The item dialog reports once, on OK, whereas the pop-ups
 * report while they are still open.
 */
#include <gtest/gtest.h>

#include "toolkit/Testing/Driver.hpp"
#include "toolkit/usercontrols/ItemSelectionDialog.hpp"
#include "toolkit/usercontrols/PopUpDialogs.hpp"

using namespace UD;

namespace {

// Turns the selected indices into names at the moment of the report, so the expectation can be
// written as plain texts in the order of choice.
struct SelectionRecorder : BaseItemSelectionDataObserver {
    Tavi::Array<Tavi::Array<Tavi::UniString>> notifications;
    void SelectedItemsChanged (const ItemSelectionData& data) override
    {
        Tavi::Array<Tavi::UniString> names;
        for (Tavi::USize item : data.GetSelectedItems ())
            names.push_back (data.GetItems ()[item].name);
        notifications.push_back (names);
    }
};

// Serves two observer interfaces at once: choice changes land in checks as item indices, text
// changes in texts as lines.
struct ChoiceRecorder : MultipleChoiceDataObserver, MultiLineEditPopUpDialogObserver {
    Tavi::Array<Tavi::Array<Tavi::USize>> checks;
    Tavi::Array<Tavi::Array<Tavi::UniString>> texts;
    void MultipleChoiceDataChanged (const MultipleChoiceData& data) override { checks.push_back (data.GetCheckedItems ()); }
    void MultiLineEditPopUpDialogChanged (const MultiLineEditPopUpDialog& dialog) override { texts.push_back (dialog.GetLines ()); }
};

}  // namespace

TEST (UserDialogs, TheItemSelectionDialogKeepsGroupsExpandedAndReportsTheChoiceOnceOnOK)
{
    DG::Testing::Driver driver;
    DG::Panel page ("Page", 300, 300);
    DG::Button anchor (page, DG::Rect (0, 0, 10, 10));
    ItemSelectionData data;
    // The returned index is the parent handle: "Dimensions" is nested by passing it as the last
    // argument.
    const Tavi::USize general = data.AddGroup ({ Tavi::Guid::Generate (), 1 }, "General");
    const Tavi::USize dimensions = data.AddGroup ({ Tavi::Guid::Generate (), 1 }, "Dimensions", general);
    // Items are numbered in the order they are added: Layer is 0, Height 1, Width 2. The
    // FindItemLine calls below use these numbers.
    data.AddItem ({ Tavi::Guid::Generate (), 0 }, "Layer", general);
    data.AddItem ({ Tavi::Guid::Generate (), 0 }, "Height", dimensions);
    data.AddItem ({ Tavi::Guid::Generate (), 0 }, "Width", dimensions);
    SelectionRecorder recorder;
    data.Attach (recorder);

    MultiItemSelectionDialog dialog (data, anchor);
    dialog.SetMinClientHeight (400);
    EXPECT_EQ (dialog.GetClientHeight (), 400);
    EXPECT_EQ (dialog.FindItemLine (1), 0) << "items of collapsed groups are not shown";
    // Opens the outer group alone. That gives "Dimensions" a line to double-click, while Height
    // and Width stay hidden until then.
    dialog.ExpandGroup (general);

    driver.AnswerNextDialog<MultiItemSelectionDialog> ([&] (MultiItemSelectionDialog& d) {
        // A double click opens the nested group; then two items are added in this order.
        driver.DoubleClickListBoxCell (d.GetAvailableList (), d.FindGroupLine (dimensions), 1);
        // Height (item 1) is added before Layer (item 0), so the expected report shows the order
        // of choosing, not of the indices.
        driver.SelectListBoxLine (d.GetAvailableList (), d.FindItemLine (1));
        driver.PressButton (d.GetAddButton ());
        EXPECT_FALSE (d.GetAddButton ().IsEnabled ()) << "an item is chosen once";
        driver.SelectListBoxLine (d.GetAvailableList (), d.FindItemLine (0));
        driver.PressButton (d.GetAddButton ());
        EXPECT_EQ (d.GetChosenList ().GetItemCount (), 2);
        EXPECT_TRUE (recorder.notifications.empty ()) << "nothing is reported before OK";
        driver.PressButton (d.GetOKButton ());
    });
    ASSERT_TRUE (dialog.Invoke ());
    // Two items were added, yet there is a single outer entry: the whole choice arrives in one
    // notification.
    EXPECT_EQ (recorder.notifications, (Tavi::Array<Tavi::Array<Tavi::UniString>> { { "Height", "Layer" } }));
    // One group was expanded before opening and the other by the double click inside; both are
    // still listed after the dialog has closed.
    EXPECT_EQ (dialog.GetExpandedGroups (), (Tavi::Array<Tavi::USize> { general, dimensions }));

    // Cancelled: no report.
    driver.AnswerNextDialog<MultiItemSelectionDialog> ([&] (MultiItemSelectionDialog& d) { driver.PressButton (d.GetCancelButton ()); });
    EXPECT_FALSE (dialog.Invoke ());
    EXPECT_EQ (recorder.notifications.size (), 1u);
    // The recorder is declared after the data and so is destroyed first; detaching keeps the data
    // from holding an observer that is gone.
    data.Detach (recorder);
}

TEST (UserDialogs, PopUpDialogsReportEveryChangeWhileOpen)
{
    DG::Testing::Driver driver;
    DG::Panel page ("Page", 300, 300);
    DG::Button anchor (page, DG::Rect (0, 0, 10, 10));
    ChoiceRecorder recorder;

    MultipleChoiceData choices;
    choices.AddItem ("Red", 1);
    // Green starts checked, so the clicks below cover both directions, checking Red and unchecking
    // Green.
    choices.AddItem ("Green", 2, true);
    choices.AddItem ("Blue", 3);
    choices.Attach (recorder);
    MultipleChoicePopUpDialog choiceDialog (anchor, choices);
    EXPECT_EQ (choiceDialog.GetAnchorItemId (), anchor.GetId ());
    driver.AnswerNextDialog<MultipleChoicePopUpDialog> ([&] (MultipleChoicePopUpDialog& d) {
        driver.ClickListBoxCell (d.GetList (), 1, 2);
        driver.ClickListBoxCell (d.GetList (), 2, 2);
        // The mark is read from column 1 although the click went to column 2, so a click beside
        // the mark toggles it too.
        EXPECT_EQ (d.GetList ().GetTabItemText (1, 1), "x");
        driver.PressButton (d.GetCloseButton ());
    });
    EXPECT_TRUE (choiceDialog.Invoke ());
    EXPECT_EQ (recorder.checks, (Tavi::Array<Tavi::Array<Tavi::USize>> { { 0, 1 }, { 0 } }));
    choices.Detach (recorder);

    MultiLineEditPopUpDialog editDialog (anchor, 200, 150, "a\nb");
    EXPECT_EQ (editDialog.GetClientWidth (), 200);
    editDialog.Attach (recorder);
    driver.AnswerNextDialog<MultiLineEditPopUpDialog> ([&] (MultiLineEditPopUpDialog& d) {
        // The typed text ends in two line breaks; the expected lines are a, b and c, without empty
        // ones at the end. The single entry also shows that the initial "a\nb" was not reported.
        driver.TypeText (d.GetEdit (), "a\nb\nc\n\n");
        driver.PressButton (d.GetCloseButton ());
    });
    EXPECT_TRUE (editDialog.Invoke ());
    EXPECT_EQ (recorder.texts, (Tavi::Array<Tavi::Array<Tavi::UniString>> { { "a", "b", "c" } }));
    editDialog.Detach (recorder);
}
