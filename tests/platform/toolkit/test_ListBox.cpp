/*
 * Drives a single-selection list box through direct calls and simulated clicks and compares what
 * comes back. The fixture observes its own list: notifications become text lines in a log, and
 * cell updates become recorded drawings. Cell updates are counted after the driver has processed
 * the pending events, so the drawing tests run that step before they read a count. The last test
 * does without the fixture and binds a list to an item of a registered panel resource.
 */
#include <gtest/gtest.h>

#include "base/Guid.hpp"
#include "toolkit/Buttons.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/Testing/Driver.hpp"

using namespace DG;

namespace {

// A list of 7 tab fields, 20 wide each, with owner-drawn fields 3 and 4.
struct ListFixture : ::testing::Test, ListBoxObserver {
    Panel panel { "Criteria", 400, 300 };
    SingleSelListBox list { panel, Rect (10, 20, 170, 220), ListBox::VScroll, 20 };
    Testing::Driver driver;
    Tavi::Array<Tavi::UniString> events;

    ListFixture ()
    {
        list.SetItemHeight (20);
        list.SetTabFieldCount (7);
        for (Int16 tab = 1; tab <= 7; ++tab)
            list.SetTabFieldProperties (tab, (tab - 1) * 20, tab * 20);
        list.SetTabFieldOwnerDrawFlag (3, true);
        list.SetTabFieldOwnerDrawFlag (4, true);
        list.Attach (*this);
    }
    // The body runs while the list is still alive, so the observer is taken off before any member
    // is destroyed.
    ~ListFixture () override { list.Detach (*this); }

    void ListBoxSelectionChanged (const ListBoxSelectionEvent& e) override
    {
        // The event supplies the old line and the list the new one, so this text is right only if
        // the list has already changed its selection when it notifies.
        events.push_back (Tavi::UniString::Printf ("selection %d->%d", Int32 (e.GetPreviousSelection ()), Int32 (list.GetSelectedItem ())));
    }
    void ListBoxClicked (const ListBoxClickEvent& e) override
    {
        events.push_back (Tavi::UniString::Printf ("click %d tab %d x %d", Int32 (e.GetListItem ()), Int32 (e.GetTabFieldIndex ()), e.GetPositionX ()));
    }
    void ListBoxDoubleClicked (const ListBoxDoubleClickEvent& e) override
    {
        events.push_back (Tavi::UniString::Printf ("double %d", Int32 (e.GetListItem ())));
    }
    void ListBoxTabFieldUpdate (const ListBoxTabItemUpdateEvent& e) override
    {
        DrawContext context (e);
        // Combines the text of column 1 with the tab being drawn, as in "row2@3" and "row2@4", so
        // a change to column 1 shows up in both owner-drawn cells of the line.
        context.DrawPlainText (Rect (2, 2, e.GetWidth () - 2, e.GetHeight () - 2),
                               list.GetTabItemText (e.GetListItem (), 1) + Tavi::UniString::Printf ("@%d", Int32 (e.GetTabFieldIndex ())));
    }

    // Expects an empty list: i is the line index as well as the number in the text, so on a filled
    // list the texts and values would go to the first lines instead of the appended ones.
    void Fill (Int16 count)
    {
        for (Int16 i = 1; i <= count; ++i) {
            list.AppendItem ();
            list.SetTabItemText (i, 1, Tavi::UniString::Printf ("row%d", Int32 (i)));
            list.SetItemValue (i, UInt64 (i * 10));
        }
    }
};

}  // namespace

TEST_F (ListFixture, LinesKeepTheirCellsValuesAndIndicesWhenLinesAreInsertedAndDeleted)
{
    Fill (3);
    const Tavi::Guid id = Tavi::Guid::Generate ();
    list.SetItemObjectData (2, id);
    list.SelectItem (2);
    list.InsertItem (1);
    EXPECT_EQ (list.GetItemObjectData (3).Get<Tavi::Guid> (), id);
    EXPECT_TRUE (list.GetItemObjectData (1).IsEmpty ());
    EXPECT_EQ (list.GetItemCount (), 4);
    EXPECT_EQ (list.GetSelectedItem (), 3) << "the selected line moved down with its row";
    EXPECT_EQ (list.GetTabItemText (3, 1), "row2");
    EXPECT_EQ (list.GetItemValue (3), 20u);
    // The bottom line is "row3" at index 4; once it is gone, "row2" at index 3 is the last.
    list.DeleteItem (ListBox::BottomItem);
    EXPECT_EQ (list.GetTabItemText (list.GetItemCount (), 1), "row2");
    list.DeleteItem (3);
    EXPECT_EQ (list.GetSelectedItem (), 0) << "deleting the selected line leaves no selection";
    list.DeleteItem (ListBox::AllItems);
    EXPECT_EQ (list.GetItemCount (), 0);
    EXPECT_THROW (list.SetTabItemText (1, 1, "x"), Tavi::IllegalArgumentException);
    EXPECT_THROW (list.GetTabFieldWidth (8), Tavi::IllegalArgumentException);
}

TEST_F (ListFixture, InsertingALineKeepsTheSelectedLineSelectedWhereverItGoes)
{
    constexpr Int16 count = 5;
    // Selection 0 means none. With 6 selections and 6 insert positions, from 1 to one past the
    // last line, 36 cases are run.
    for (Int16 selectedLine = 0; selectedLine <= count; ++selectedLine)
        for (Int16 at = 1; at <= count + 1; ++at) {
            list.DeleteItem (ListBox::AllItems);
            for (Int16 i = 1; i <= count; ++i) {
                list.AppendItem ();
                list.SetTabItemText (i, 1, Tavi::UniString::Printf ("line %d", Int32 (i)));
            }
            if (selectedLine > 0)
                list.SelectItem (selectedLine);
            list.InsertItem (at);
            ASSERT_EQ (list.GetItemCount (), count + 1);
            EXPECT_EQ (list.GetTabItemText (at, 1), "") << at;
            // The selection follows its line: one down when the new line went in at or above it.
            const Int16 expected = selectedLine == 0 ? 0 : Int16 (selectedLine + (at <= selectedLine ? 1 : 0));
            EXPECT_EQ (list.GetSelectedItem (), expected) << "selected " << selectedLine << ", inserted at " << at;
            if (expected > 0) {
                EXPECT_EQ (list.GetTabItemText (expected, 1), Tavi::UniString::Printf ("line %d", Int32 (selectedLine)));
            }
        }
}

TEST_F (ListFixture, SelectingALineScrollsJustEnoughToShowIt)
{
    const Int16 visible = list.GetVisibleLineCount ();
    ASSERT_GT (visible, 2);
    const Int16 count = Int16 (visible * 3);
    for (Int16 i = 1; i <= count; ++i)
        list.AppendItem ();
    // From the top, every line: those in the window leave it, those below bring it down to
    // end with them; then back up, each line above the window becomes its first.
    for (Int16 line = 1; line <= count; ++line) {
        list.DeselectItem (ListBox::AllItems);
        list.SetScrollPosition (1);
        list.SelectItem (line);
        EXPECT_EQ (list.GetScrollPosition (), line <= visible ? 1 : line - visible + 1) << line;
    }
    for (Int16 line = count; line >= 1; --line) {
        list.DeselectItem (ListBox::AllItems);
        list.SetScrollPosition (Int16 (count - visible + 1));
        list.SelectItem (line);
        EXPECT_EQ (list.GetScrollPosition (), line >= count - visible + 1 ? count - visible + 1 : line) << line;
    }
}

TEST_F (ListFixture, RowZeroEnablesAndDisablesEveryLineAndColoursFallBackToTheListColours)
{
    Fill (3);
    list.DisableItem (ListBox::AllItems);
    for (Int16 i = 1; i <= 3; ++i)
        EXPECT_FALSE (list.IsItemEnabled (i));
    list.EnableItem (2);
    EXPECT_TRUE (list.IsItemEnabled (2));
    EXPECT_FALSE (list.IsItemEnabled (3));
    list.EnableItem (ListBox::AllItems);
    EXPECT_TRUE (list.IsItemEnabled (3));

    EXPECT_FALSE (list.HasItemColor (1));
    EXPECT_EQ (list.GetItemColor (1), list.GetTextColor ());
    EXPECT_EQ (list.GetItemBackgroundColor (1), list.GetBackgroundColor ());
    list.SetItemColor (1, Color (1, 2, 3));
    EXPECT_EQ (list.GetItemColor (1), Color (1, 2, 3));
}

TEST_F (ListFixture, OnTabItemsMoveWithTheSelectedLineAndLeaveWhenRemoved)
{
    Fill (5);
    Button button (panel, Rect (0, 0, 16, 16));
    list.SetOnTabItem (5, button);
    EXPECT_EQ (button.GetRect ().GetTop (), -100) << "out of sight while no line is selected";

    list.SelectItem (2);
    // Line 2 starts below the header (20) and line 1 (20); the 16 high item is centred.
    EXPECT_EQ (button.GetRect (), Rect::FromSize (10 + 80 + 2, 20 + 20 + 20 + 2, 16, 16));
    list.SelectItem (4);
    EXPECT_EQ (button.GetRect ().GetTop (), 20 + 20 + 3 * 20 + 2);
    // Growing the item keeps it centred in the line.
    button.SetHeight (18);
    EXPECT_EQ (button.GetRect ().GetTop (), 20 + 20 + 3 * 20 + 1);
    // Moving the list moves its on-tab items.
    list.Move (5, 0);
    EXPECT_EQ (button.GetRect ().GetLeft (), 15 + 80 + 2);

    list.RemoveOnTabItem (5);
    EXPECT_EQ (list.GetOnTabItem (5), nullptr);
    // The position is taken after the removal, so the check holds wherever the removal left the
    // button.
    const Rect placed = button.GetRect ();
    list.SelectItem (1);
    EXPECT_EQ (button.GetRect (), placed) << "a removed item no longer follows the selection";

    // An item moves to another column; a destroyed item leaves its column.
    list.SetOnTabItem (3, button);
    list.SetOnTabItem (4, button);
    EXPECT_EQ (list.GetOnTabItem (3), nullptr);
    EXPECT_EQ (list.GetOnTabItem (4), &button);
    {
        // The button dies at the end of this block while still assigned to column 6; the list must
        // forget it then, or it would keep a pointer to a destroyed object.
        Button temporary (panel, Rect (0, 0, 10, 10));
        list.SetOnTabItem (6, temporary);
    }
    EXPECT_EQ (list.GetOnTabItem (6), nullptr);
}

TEST_F (ListFixture, ClicksSelectTheLineOnceAndReportColumnAndPosition)
{
    Fill (3);
    // Tab 3 starts at 40, so offset 5 becomes x 45; x 75 on the next line falls in tab 4, which
    // covers 60 to 80. The second click hits the line already selected and so adds no selection
    // entry.
    driver.ClickListBoxCell (list, 2, 3, 5);
    driver.ClickListBoxAt (list, 2, 75);
    driver.DoubleClickListBoxAt (list, 3, 0);
    const Tavi::Array<Tavi::UniString> expected { "selection 0->2", "click 2 tab 3 x 45", "click 2 tab 4 x 75",
                                                  "selection 2->3", "click 3 tab 1 x 0",  "double 3" };
    EXPECT_EQ (events, expected);

    list.DisableItem (1);
    EXPECT_THROW (driver.ClickListBoxCell (list, 1, 1), Testing::DriverException);
    EXPECT_THROW (driver.ClickListBoxCell (list, 9, 1), Testing::DriverException);
    list.Disable ();
    EXPECT_THROW (driver.ClickListBoxCell (list, 2, 1), Testing::DriverException);
}

TEST_F (ListFixture, OwnerDrawnCellsAreDrawnOncePerChangeAndRecordWhatWasDrawn)
{
    Fill (3);
    driver.ProcessEvents ();
    EXPECT_EQ (list.GetCellUpdateCount (), 6) << "two owner-drawn cells in each of three lines";
    EXPECT_EQ (list.GetTabItemDrawing (2, 3).GetTexts (), Tavi::Array<Tavi::UniString> { "row2@3" });
    EXPECT_TRUE (list.GetTabItemDrawing (2, 1).IsEmpty ()) << "not owner-drawn";

    list.SetTabItemText (2, 1, "changed");
    list.SetTabItemText (2, 1, "changed");
    driver.ProcessEvents ();
    EXPECT_EQ (list.GetCellUpdateCount (), 8) << "only the changed line is drawn again";
    EXPECT_EQ (list.GetTabItemDrawing (2, 4).commands.at (0).ToString (), "text(2,2,18,18 style=0) \"changed@4\"");

    // A tooltip is not drawn.
    list.SetTabItemDescription (1, 3, "tip");
    driver.ProcessEvents ();
    EXPECT_EQ (list.GetCellUpdateCount (), 8);
}

TEST_F (ListFixture, DrawingSuspensionsNestAndTheLastEnableDrawsOnce)
{
    Fill (2);
    driver.ProcessEvents ();
    const Int32 before = list.GetCellUpdateCount ();
    list.DisableDraw ();
    list.DisableDraw ();
    list.SetTabItemText (1, 1, "a");
    list.Redraw ();
    // Two calls of DisableDraw need two of EnableDraw; this first one only lowers the nesting.
    list.EnableDraw ();
    EXPECT_FALSE (list.IsDrawingEnabled ());
    driver.ProcessEvents ();
    EXPECT_EQ (list.GetCellUpdateCount (), before) << "still suspended once";
    list.EnableDraw ();
    EXPECT_TRUE (list.IsDrawingEnabled ());
    list.Redraw ();
    driver.ProcessEvents ();
    // Two lines with two owner-drawn cells each make 4, although a text change and two redraws
    // were requested.
    EXPECT_EQ (list.GetCellUpdateCount (), before + 4) << "one redraw of both lines, not one per suspended request";
}

TEST (ListBoxLayout, AListBoxTakenFromAPanelResourceKeepsItsRectangleAndHeights)
{
    PanelResource resource;
    resource.title = "Criteria";
    resource.width = 400;
    resource.height = 300;
    resource.items.push_back ({ 5, "ListBox", Rect (5, 30, 395, 250), "", 22, 20 });
    // The registration is not tied to a local object, so the last statement takes module 77 out
    // again.
    RegisterPanelResource (77, 5205, resource);
    Panel page (77, 5205);
    // Constructing with an id binds to the item laid out by the resource instead of creating a new
    // one, which is why a second attempt on id 5 throws.
    SingleSelListBox fromLayout (page, 5);
    EXPECT_EQ (fromLayout.GetRect (), Rect (5, 30, 395, 250));
    EXPECT_EQ (fromLayout.GetItemHeight (), 22);
    EXPECT_EQ (fromLayout.GetHeaderHeight (), 20);
    EXPECT_EQ (page.GetItem (5), &fromLayout);
    EXPECT_EQ (page.GetNextFreeItemId (), 6);
    EXPECT_THROW (SingleSelListBox (page, 5), Tavi::LogicErrorException) << "an item is taken once";
    UnregisterPanelResources (77);
}
