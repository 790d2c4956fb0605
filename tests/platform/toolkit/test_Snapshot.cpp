/*
 * Takes snapshots of a panel and of a modal dialog and checks the resulting tree of nodes, for the
 * panel first through lookups and then as text and JSON. Owner-drawn content reaches the snapshot
 * by way of an observer that answers cell updates with drawing commands, which are recorded per
 * cell. In the dialog case the snapshot reflects a setting that is absent until a default button
 * is chosen.
 */
#include <gtest/gtest.h>

#include "toolkit/Buttons.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/Snapshot.hpp"
#include "toolkit/StaticItems.hpp"

using namespace DG;

namespace {

struct Drawer : ListBoxObserver {
    void ListBoxTabFieldUpdate (const ListBoxTabItemUpdateEvent& e) override
    {
        DrawContext context (e);
        context.DrawIcon (Rect (2, 2, 18, 18), Icon (1, 24007), DrawIconFlags::Disabled);
    }
};

}  // namespace

TEST (Snapshot, ShowsItemsLinesAndRecordedDrawingAsAlignedTextAndJson)
{
    Panel panel ("Find \"walls\"", 200, 100);
    LeftText label (panel, Rect (0, 0, 50, 10));
    label.SetText ("Criteria");
    SingleSelListBox list (panel, Rect (0, 10, 200, 90));
    Drawer drawer;
    list.Attach (drawer);
    list.SetTabFieldCount (2);
    list.SetTabFieldProperties (1, 0, 100);
    list.SetTabFieldProperties (2, 100, 120);
    list.SetTabFieldOwnerDrawFlag (2, true);
    list.AppendItem ();
    list.SetTabItemText (1, 1, "Element Type");
    list.AppendItem ();
    list.SetTabItemText (2, 1, "Layer");
    list.SelectItem (2);
    Button remove (panel, Rect (0, 90, 20, 100));
    remove.Disable ();

    const SnapshotNode snapshot = TakeSnapshot (panel);
    const SnapshotNode* listNode = snapshot.Find ("SingleSelListBox");
    ASSERT_NE (listNode, nullptr);
    EXPECT_EQ (listNode->Get ("selected"), Tavi::UniString ("2"));
    ASSERT_EQ (listNode->table.size (), 3u);
    EXPECT_EQ (listNode->table[1][2], "Element Type");
    EXPECT_EQ (listNode->table[2][1], "selected");
    const SnapshotNode* cell = snapshot.Find ("Cell", 202);
    ASSERT_NE (cell, nullptr) << "line 2, tab 2 was drawn";
    EXPECT_EQ (cell->Get ("drawing"), Tavi::UniString ("icon(2,2,18,18) 24007 disabled"));
    EXPECT_EQ (snapshot.Find ("Button")->Get ("enabled"), Tavi::UniString ("false"));

    const Tavi::UniString text = ToText (snapshot);
    // Table columns are aligned: both rows pad the first cell column to "Element Type".
    EXPECT_NE (text.FindFirst ("| 1    |          | Element Type |   |"), Tavi::UniString::MaxIndex) << text;
    EXPECT_NE (text.FindFirst ("| 2    | selected | Layer        |   |"), Tavi::UniString::MaxIndex) << text;
    EXPECT_NE (text.FindFirst ("    text : Criteria"), Tavi::UniString::MaxIndex) << text;

    const Tavi::UniString json = ToJson (snapshot);
    EXPECT_TRUE (json.BeginsWith ("{\"type\":\"Panel\""));
    EXPECT_NE (json.FindFirst ("\"title\":\"Find \\\"walls\\\"\""), Tavi::UniString::MaxIndex) << "quotes are escaped";
    EXPECT_NE (json.FindFirst ("[\"2\",\"selected\",\"Layer\",\"\"]"), Tavi::UniString::MaxIndex) << json;
    // The drawer is declared after the list and so is destroyed before it; detaching here keeps
    // the list from holding a dead observer.
    list.Detach (drawer);
}

// A modal dialog names the button Enter presses; a button of another panel cannot be it.
TEST (Snapshot, AModalDialogNamesItsDefaultButton)
{
    ModalDialog dialog ("Store", 200, 100);
    Button cancel (dialog, Rect (0, 80, 40, 100));
    Button store (dialog, Rect (50, 80, 90, 100));
    // Without a default button the entry is missing altogether rather than empty.
    EXPECT_FALSE (TakeSnapshot (dialog).Get ("defaultButton").has_value ());
    dialog.SetDefaultButton (store);
    EXPECT_EQ (dialog.GetDefaultButtonId (), store.GetId ());
    // A missing entry turns into a readable mismatch here instead of an exception.
    EXPECT_EQ (TakeSnapshot (dialog).Get ("defaultButton").value_or ("<none>"), Tavi::UniString::Printf ("%d", Int32 (store.GetId ())));

    Panel other ("Other", 100, 100);
    Button foreign (other, Rect (0, 0, 10, 10));
    EXPECT_THROW (dialog.SetDefaultButton (foreign), Tavi::IllegalArgumentException);
    // The refused call leaves the earlier choice in place.
    EXPECT_EQ (dialog.GetDefaultButtonId (), store.GetId ());
}
