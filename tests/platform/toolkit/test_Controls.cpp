/*
 * Drives toolkit controls both from code and through a simulated user, and checks which events
 * observers receive and what state the controls keep. The driver stands for the user: it acts on a
 * control, the control updates its value and notifies its attached observers, and the tests then
 * read the observer's count or log. Observers are locals declared after the controls, so they are
 * destroyed first and each test detaches them before it ends. Pop-up entries are numbered from 1,
 * separators included, and 0 means that nothing is chosen.
 */
#include <gtest/gtest.h>

#include "toolkit/Buttons.hpp"
#include "toolkit/Edits.hpp"
#include "toolkit/FontPopUp.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/PopUp.hpp"
#include "toolkit/Testing/Driver.hpp"
#include "toolkit/UserControl.hpp"

using namespace DG;

namespace {

// One observer for many control types: every kind of change adds to the same count, so a test can
// attach it widely and see any stray event.
struct Counter : IntEditObserver, PosIntEditObserver, RealEditObserver, TextEditBaseObserver, CheckItemObserver, PopUpObserver,
                 RadioItemObserver, FontPopUpObserver {
    Int32 changes = 0;
    void IntEditChanged (const IntEditChangeEvent&) override { ++changes; }
    void PosIntEditChanged (const PosIntEditChangeEvent&) override { ++changes; }
    void RealEditChanged (const RealEditChangeEvent&) override { ++changes; }
    void TextEditChanged (const TextEditChangeEvent&) override { ++changes; }
    void CheckItemChanged (const CheckItemChangeEvent&) override { ++changes; }
    void PopUpChanged (const PopUpChangeEvent&) override { ++changes; }
    void RadioItemChanged (const RadioItemChangeEvent&) override { ++changes; }
    void FontPopUpChanged (const FontPopUpChangeEvent&) override { ++changes; }
};

struct TrackLog : UserControlObserver {
    Tavi::Array<Tavi::UniString> log;
    void UserControlTrackEntered (const UserControlTrackEvent& e) override { log.push_back (Tavi::UniString::Printf ("enter %d", e.GetTrackedValue ())); }
    void UserControlTracked (const UserControlTrackEvent& e) override
    {
        // The control is asked for its value during the event, which shows that it already reports
        // the entry under the pointer while tracking goes on.
        auto* popup = e.GetSource<PopupControl> ();
        log.push_back (Tavi::UniString::Printf ("track %d value %d", e.GetTrackedValue (), popup->GetValue ()));
    }
    void UserControlTrackExited (const UserControlTrackEvent&) override { log.push_back ("exit"); }
    void UserControlChanged (const UserControlChangeEvent& e) override
    {
        // The event carries the old value and the control holds the new one, so the value must be
        // set before observers are told.
        log.push_back (Tavi::UniString::Printf ("changed %d->%d", e.GetPreviousValue (), e.GetSource<UserControl> ()->GetValue ()));
    }
};

}  // namespace

TEST (Controls, ObserversAreNotifiedOncePerUserChangeAndNeverForCodeOrRepeats)
{
    // Length text is read and written using the current unit preferences. Resetting them keeps
    // settings from earlier tests from altering how "2.5" is read or "2.500 m" is shown.
    UnitPreferences::ResetCurrent ();
    Testing::Driver driver;
    Panel panel ("Panel", 300, 300);
    TextEdit text (panel, Rect (0, 0, 100, 20));
    PosIntEdit pen (panel, Rect (0, 20, 100, 40));
    LengthEdit length (panel, Rect (0, 40, 100, 60));
    PushCheck check (panel, Rect (0, 60, 20, 80));
    PopUp popUp (panel, Rect (0, 80, 100, 100));
    FontPopUp fonts (panel, Rect (0, 100, 100, 120));
    Counter counter;
    text.Attach (counter);
    pen.Attach (counter);
    length.Attach (counter);
    check.Attach (counter);
    popUp.Attach (counter);
    fonts.Attach (counter);

    text.SetText ("code");
    pen.SetValue (5);
    length.SetValue (1.0);
    // This leaves the box checked, so the single toggle in the cases below ends with it unchecked.
    check.Check ();
    // The current value 5 already lies within 1 to 255, so setting the range has nothing to clamp.
    pen.SetRange (1, 255);
    EXPECT_EQ (counter.changes, 0) << "changes from code send no events";

    // The cases run in order and each builds on the value left by the one before. The pen goes
    // from 5 to 300, clamped to 255, which is a change; 999 is clamped to 255 again and is none.
    // Likewise "250 cm" sets 2.5 metres, so "2.5" changes nothing.
    const struct {
        std::function<void ()> act;
        Int32 expectedChanges;
        const char* what;
    } cases[] = {
        { [&] { driver.TypeText (text, "Walls"); }, 1, "new text" },
        { [&] { driver.TypeText (text, "Walls"); }, 0, "same text" },
        { [&] { driver.EnterValue (pen, 300); }, 1, "out of range is clamped and is a change" },
        { [&] { driver.EnterValue (pen, 999); }, 0, "clamped to the same value" },
        { [&] { driver.TypeText (length, "250 cm"); }, 1, "a length with a unit" },
        { [&] { driver.TypeText (length, "2.5"); }, 0, "the same length in metres" },
        { [&] { driver.Toggle (check); }, 1, "toggle" },
        { [&] { driver.ChooseFont (fonts, "verdana"); }, 1, "font by name in any case" },
        { [&] { driver.ChooseFont (fonts, "Verdana"); }, 0, "the same font" },
    };
    for (const auto& c : cases) {
        // Cleared for each case so that the expected number covers that action alone.
        counter.changes = 0;
        c.act ();
        EXPECT_EQ (counter.changes, c.expectedChanges) << c.what;
    }
    EXPECT_EQ (pen.GetValue (), 255u);
    EXPECT_DOUBLE_EQ (length.GetValue (), 2.5);
    EXPECT_EQ (length.GetText (), "2.500 m");
    EXPECT_FALSE (check.IsChecked ());
    EXPECT_EQ (fonts.GetSelectedFontFamily (), "Verdana");
    // Text that is no length and a font that does not exist raise an exception in the driver, so a
    // mistyped test step cannot pass unnoticed.
    EXPECT_THROW (driver.TypeText (length, "two metres"), Testing::DriverException);
    EXPECT_THROW (driver.ChooseFont (fonts, "No Such Font"), Testing::DriverException);

    // The driver refuses what a user could not do: typing into a hidden control or toggling a
    // disabled one.
    text.Hide ();
    EXPECT_THROW (driver.TypeText (text, "x"), Testing::DriverException);
    check.Disable ();
    EXPECT_THROW (driver.Toggle (check), Testing::DriverException);

    text.Detach (counter);
    pen.Detach (counter);
    length.Detach (counter);
    check.Detach (counter);
    popUp.Detach (counter);
    fonts.Detach (counter);
}

TEST (Controls, ATrackedPopupReportsTheEntryUnderThePointerWithoutChangingTheValue)
{
    Testing::Driver driver;
    Panel panel ("Panel", 300, 300);
    TextPopup popup (panel, Rect (0, 0, 16, 16));
    popup.AppendItem ("is");
    popup.AppendItem ("is not");
    popup.AppendSeparator ();
    popup.AppendItem ("contains");
    // The entries are 1 "is", 2 "is not", 3 the separator and 4 "contains", so tracking starts
    // from "is".
    popup.SelectItem (1);
    TrackLog log;
    popup.Attach (log);

    // The pointer passes over entries 2 and 4 and leaves without choosing. The value follows it to
    // 2 and 4 and returns to 1, with no change event.
    driver.TrackPopupItems (popup, { 2, 4 });
    EXPECT_EQ (log.log, (Tavi::Array<Tavi::UniString> { "enter 1", "track 2 value 2", "track 4 value 4", "exit" }));
    EXPECT_EQ (popup.GetValue (), 1) << "leaving without a choice keeps the value";

    log.log.clear ();
    // The last argument is the entry finally chosen. The change is reported before the exit event,
    // and its previous value is 1, the value before tracking, not the 2 passed on the way.
    driver.TrackPopupItems (popup, { 2 }, 4);
    EXPECT_EQ (log.log, (Tavi::Array<Tavi::UniString> { "enter 1", "track 2 value 2", "changed 1->4", "exit" }));
    EXPECT_EQ (popup.GetText (), "contains");
    EXPECT_THROW (driver.ChoosePopupItem (popup, 3), Testing::DriverException) << "a separator cannot be chosen";
    popup.DisableItem (2);
    EXPECT_THROW (driver.ChoosePopupItem (popup, 2), Testing::DriverException);

    // A pop-up the program opens is answered from the pop-up queue; without an answer it
    // closes with no choice.
    log.log.clear ();
    popup.ShowAndTrack ();
    EXPECT_EQ (driver.GetUnansweredPopupCount (), 1);
    EXPECT_TRUE (log.log.empty ());
    // The answer has to be queued before the pop-up opens, because it is taken while ShowAndTrack
    // runs.
    driver.ChooseInNextPopup (1);
    popup.ShowAndTrack ();
    EXPECT_EQ (popup.GetValue (), 1);
    // The opening that got no answer counts as well.
    EXPECT_EQ (popup.GetShowAndTrackCount (), 2);
    popup.Detach (log);
}

TEST (Controls, PopupEntriesKeepTextIconDataChecksAndTheChosenEntry)
{
    Panel panel ("Panel", 300, 300);
    PopupMenu menu (panel, Rect (0, 0, 16, 16));
    menu.Prepare ("?", 100);
    EXPECT_EQ (menu.GetText (), "?") << "the placeholder shows while nothing is chosen";
    menu.AppendItem ("All Types", Icon (1, 10), -1);
    menu.AppendSeparator ();
    menu.AppendItem ("Wall", Icon (1, 11), 0);
    menu.CheckItem (3);
    menu.SelectItem (3);
    // Inserting at 1 moves every entry down by one: "First", "All Types", the separator, then
    // "Wall" at 4. The choice, the check mark and the data must move along with their entries.
    menu.InsertItem (1, "First");
    EXPECT_EQ (menu.GetSelectedItem (), 4) << "the chosen entry moves with the insert";
    EXPECT_EQ (menu.GetItemData (PopupControl::BottomItem), 0);
    // Index -1 addresses the last entry: "Wall" is the only one checked, and it is last.
    EXPECT_TRUE (menu.IsItemChecked (-1));
    EXPECT_EQ (menu.GetItemData (2), -1);
    // Deleting the chosen entry clears the choice to 0; no neighbour takes its place.
    menu.DeleteItem (4);
    EXPECT_EQ (menu.GetSelectedItem (), 0);
    // Selecting a missing entry is ignored, whereas reading its text throws.
    menu.SelectItem (9);
    EXPECT_EQ (menu.GetSelectedItem (), 0) << "no such entry";
    EXPECT_THROW (menu.GetItemText (9), Tavi::IllegalArgumentException);
    menu.DeleteAllItems ();
    EXPECT_EQ (menu.GetItemCount (), 0);
}

TEST (Controls, RadioButtonsOfAGroupExcludeEachOther)
{
    Testing::Driver driver;
    Panel panel ("Store", 300, 300);
    // The last argument is the group number: shared and privateSet are in group 1, newSet is alone
    // in group 2.
    RadioButton shared (panel, Rect (0, 0, 10, 10), 1);
    RadioButton privateSet (panel, Rect (0, 10, 10, 20), 1);
    RadioButton newSet (panel, Rect (0, 20, 10, 30), 2);
    newSet.Select ();
    privateSet.Select ();
    Counter counter;
    shared.Attach (counter);
    driver.SelectRadioButton (shared);
    // Selecting the button that is already selected sends no second event, so the count stays at
    // 1.
    driver.SelectRadioButton (shared);
    EXPECT_EQ (counter.changes, 1);
    EXPECT_TRUE (shared.IsSelected ());
    EXPECT_FALSE (privateSet.IsSelected ());
    EXPECT_TRUE (newSet.IsSelected ()) << "another group";
    shared.Detach (counter);
}
