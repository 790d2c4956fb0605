/*
 * These tests check what the value list and classification selectors give back after a choice, a
 * cancel or an impossible choice. Choose stands for the user's pick and ends the dialog as
 * accepted when called from a driver answer, so Invoke returns true and the result can be read
 * afterwards. The same dialog object is invoked again to show that a result does not outlive a
 * later cancel.
 */
#include <gtest/gtest.h>

#include "toolkit/Testing/Driver.hpp"
#include "toolkit/usercontrols/ValueSelectorDialogs.hpp"

using namespace UD;

TEST (ValueSelectorDialogs, AValueListStartsAtTheCurrentValueAndGivesTheConfirmedChoice)
{
    DG::Testing::Driver driver;
    Tavi::Array<ValueSelectorEntry> entries;
    entries.push_back ({ "REI 60", Tavi::NewOwner<Tavi::StringValue> ("REI 60") });
    entries.push_back ({ "REI 90", Tavi::NewOwner<Tavi::StringValue> ("REI 90") });
    ValueListSelectorDialog dialog ("Fire Rating", std::move (entries));
    EXPECT_EQ (dialog.GetResult (), nullptr);

    driver.AnswerNextDialog<ValueListSelectorDialog> ([] (ValueListSelectorDialog& d) {
        // List lines count from 1: "REI 90", passed to Invoke below, is the second entry.
        EXPECT_EQ (d.GetList ().GetSelectedItem (), 2);    // the current value
        d.Choose (1);
    });
    ASSERT_TRUE (dialog.Invoke (Tavi::StringValue ("REI 90")));
    ASSERT_NE (dialog.GetResult (), nullptr);
    EXPECT_EQ (Tavi::StringValue::Get (*dialog.GetResult ()), "REI 60");

    driver.CancelNextDialog ();
    EXPECT_FALSE (dialog.Invoke (Tavi::StringValue ("REI 60")));
    // The earlier run left "REI 60" here; cancelling clears it, so a caller cannot mistake an old
    // choice for a new one.
    EXPECT_EQ (dialog.GetResult (), nullptr);
    // With two entries, 3 lies past the end and is refused by an exception.
    EXPECT_THROW (dialog.Choose (3), Tavi::IllegalArgumentException);
}

TEST (ValueSelectorDialogs, TheClassificationSelectorOffersItemsAndNoClassification)
{
    DG::Testing::Driver driver;
    DG::Panel page ("Page", 300, 300);
    DG::Button anchor (page, DG::Rect (0, 0, 10, 10));
    const Tavi::Guid walls = Tavi::Guid::Generate ();
    const Tavi::Guid doors = Tavi::Guid::Generate ();
    const Tavi::Array<ClassificationSelectorEntry> entries { { {}, "Uniclass 2015", 0 }, { walls, "EF_25_10 Walls", 1 },
                                                             { doors, "EF_25_30_25 Doors", 2 } };
    {
        ClassificationItemSelectorPopUp popup (anchor, entries, walls);
        // One more than the three entries passed in, which leaves room for the choice of no
        // classification.
        EXPECT_EQ (popup.GetEntries ().size (), 4u);
        EXPECT_EQ (popup.GetAnchorItemId (), anchor.GetId ());
        driver.AnswerNextDialog<ClassificationItemSelectorPopUp> ([&] (ClassificationItemSelectorPopUp& p) { p.Choose (doors); });
        ASSERT_TRUE (popup.Invoke ());
        EXPECT_EQ (popup.GetSelectedItem (), doors);
    }
    {
        ClassificationItemSelectorPopUp popup (anchor, entries, walls);
        driver.AnswerNextDialog<ClassificationItemSelectorPopUp> ([] (ClassificationItemSelectorPopUp& p) { p.Choose (Tavi::Guid ()); });
        ASSERT_TRUE (popup.Invoke ());
        // An empty Guid is a valid answer here, so acceptance is told by Invoke's return value and
        // not by the Guid.
        EXPECT_EQ (popup.GetSelectedItem (), Tavi::Guid ());
        // A freshly generated Guid matches none of the entries, so choosing it throws.
        EXPECT_THROW (popup.Choose (Tavi::Guid::Generate ()), Tavi::IllegalArgumentException);
    }
}
