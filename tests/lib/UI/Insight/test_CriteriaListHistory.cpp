// Undo and redo of the edits made through the driver.
#include "InsightFixture.hpp"

#include "AttributeUIRegistry.hpp"
#include "UI/CriteriaList/CompositeCriteriaItem.hpp"
#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/SingleCriteriaItem.hpp"
#include "UI/Insight/CriteriaListHistory.hpp"
#include "UI/Insight/CriteriaListInsight.hpp"
#include "UI/Insight/LiveMatchCounter.hpp"
#include "engine/AttributedCriterion.hpp"
#include "model/ElemClasses.hpp"
#include "toolkit/Edits.hpp"
#include "toolkit/EventLoop.hpp"
#include "toolkit/ListBox.hpp"

using namespace CriteriaSetEditor;

namespace InsightTests {

namespace {

// A text content row whose value is typed into the list's text edit.
class TypedRow : public SingleCriteriaItem {
public:
    TypedRow () : SingleCriteriaItem ("Text", GetDefaultOperatorTextGetter ())
    {
        SetReferredAttributeGuid (MirelEF::TextContentGuid);
        AddOperator (MirelEF::Equal);
    }
    TypedRow* Clone () const override { return new TypedRow (*this); }
    // The text edit is shared by the rows of the list and may still hold another row's text, so it
    // gets this row's value before it is placed in the value column and shown.
    void InitializeOnTabItems (DG::SingleSelListBox& listBox) override
    {
        SingleCriteriaItem::InitializeOnTabItems (listBox);
        DG::TextEdit& edit = *GetOnTabItems ()->textEdit;
        edit.SetText (value);
        listBox.SetOnTabItem (ValueColumn1, edit);
        edit.Show ();
    }
    void TextEditChanged (const DG::TextEditChangeEvent& ev) override
    {
        // The value is stored before the redraw, because the line's text comes from
        // GetPreviewColumn1Text, which returns it. In the other order the line would show the text
        // from before the change.
        value = ev.GetSource<DG::TextEdit> ()->GetText ();
        DrawListItem (*GetListBox (), GetListBox ()->GetSelectedItem ());
    }
    MirelEF::ICriterion* CreateCriterion () const override
    {
        return new MirelEF::StringCriterion (MirelEF::StringSimpleCondition (value, MirelEF::StringSimpleCondition::Equal), MirelEF::TextContentGuid);
    }

private:
    Tavi::Optional<Tavi::UniString> GetPreviewColumn1Text () const override { return value; }
    Tavi::Optional<Tavi::UniString> GetPreviewColumn2Text () const override { return {}; }
    Tavi::UniString value;
};

class CriteriaListHistoryTest : public InsightTest {
protected:
    // What a step must give back: the expression and the lines (the selection apart).
    std::string Content () const
    {
        // Blanks the mark of the selected line with two spaces, so that moving the selection alone
        // does not count as a change. The expression is put in front because it can differ where
        // the lines look alike.
        std::string rows = Rows ();
        for (std::size_t at = rows.find ("> "); at != std::string::npos; at = rows.find ("> ", at))
            rows.replace (at, 2, "  ");
        return Expression () + "\n" + rows;
    }
    short Selected () { return Lines ().GetSelectedItem (); }
};

}  // namespace

// Makes 50 edits that take effect, keeps the content after each, then walks back and forward
// through them by key. contents[n] is the list after edit n and contents[0] the start;
// selectedBefore[n] is the line selected just before edit n, so its entry 0 is only a filler.
TEST_F (CriteriaListHistoryTest, FiftyMixedEditsUndoneToTheStartAndRedoneToTheEndGiveEveryStepBack)
{
    Create ();
    CriteriaListHistory history (List ());
    driver.Idle ();

    const Tavi::Guid types[] = { MirelElem::Wall::GetClassInfo ().GetClassGuid (), MirelElem::Slab::GetClassInfo ().GetClassGuid (),
                                 MirelElem::Door::GetClassInfo ().GetClassGuid (), MirelElem::Column::GetClassInfo ().GetClassGuid () };
    std::vector<std::string> contents { Content () };
    std::vector<short> selectedBefore { 0 };
    // A fixed seed makes the session the same in each run, so a failure can be repeated. The seed
    // wraps at 32 bits and its upper half gives the number: 18 becomes 2683417571, whose upper
    // half is 40945, and 40945 % 7 is 2, so the first edit adds a pen row.
    Tavi::UInt32 seed = 18;
    const auto next = [&seed] (Tavi::UInt32 range) {
        seed = seed * 1103515245u + 12345u;
        return Tavi::UInt32 ((seed >> 16) % range);
    };
    int attempts = 0;
    // Edits without effect use up an attempt but add no content, so the second bound ends the loop
    // if too few take effect; the assertion on 51 contents then reports it.
    while (contents.size () <= 50 && ++attempts < 1000) {
        const short lines = Lines ().GetItemCount ();
        const Tavi::UInt32 kind = next (7);
        // The line the edit is made on is selected first, as a user does.
        const short line = kind <= 1 ? short (1) : short (1 + next (Tavi::UInt32 (lines)));
        driver.SelectListBoxLine (Lines (), line);
        // Read after the line is selected and before the edit: this is the selection that undoing
        // the edit has to bring back.
        const short before = Selected ();
        const SingleCriteriaItem* row = List ().GetRowOfLine (line);
        const bool penLine = row != nullptr && row->GetReferredAttributeGuid () == PenRow;
        switch (kind) {
            case 0: ChooseTool (1, types[next (4)]); break;
            case 1: ChooseOperator (1, Tavi::Int16 (1 + next (2))); break;
            case 2: lines < 6 ? AddAnotherRow (PenRow) : RemoveRow (line); break;
            case 3: if (penLine) ChooseValue (line, Tavi::Int16 (1 + next (3))); break;
            case 4: if (penLine && !row->IsLastInComposite ()) FlipAndOr (line); break;
            case 5: if (line > 1) RemoveRow (line); break;
            case 6: AddRow (next (2) == 0 ? CategoryRow : PenRow); break;
        }
        if (Content () == contents.back ())
            continue;    // nothing changed: no step
        contents.push_back (Content ());
        selectedBefore.push_back (before);
    }
    ASSERT_EQ (contents.size (), 51u);
    ASSERT_EQ (history.GetUndoCount (), 50u);
    const short selectedAtEnd = Selected ();

    for (Tavi::USize step = 50; step > 0; --step) {
        ASSERT_TRUE (driver.PressHotKey (panel, 'Z', DG::Key::Command)) << step;
        ASSERT_EQ (Content (), contents[step - 1]) << "undoing edit " << step;
        ASSERT_EQ (Selected (), selectedBefore[step]) << "undoing edit " << step;
    }
    EXPECT_FALSE (history.CanUndo ());
    EXPECT_TRUE (driver.PressHotKey (panel, 'Z', DG::Key::Command)) << "nothing to undo is still the list's key";
    EXPECT_EQ (Content (), contents[0]);
    for (Tavi::USize step = 1; step <= 50; ++step) {
        // Ctrl+Y and Ctrl+Shift+Z both redo.
        ASSERT_TRUE (driver.PressHotKey (panel, step % 2 == 0 ? 'Y' : 'Z',
                                         step % 2 == 0 ? DG::Key::Command : DG::Key::Modifier (DG::Key::Command | DG::Key::Shift)));
        ASSERT_EQ (Content (), contents[step]) << "redoing edit " << step;
        // Redo is expected to select the line that was selected before the next edit, which may
        // not be the line of the edit just redone. After edit 50 there is no next one, so the
        // selection kept at the end is used.
        ASSERT_EQ (Selected (), step < 50 ? selectedBefore[step + 1] : selectedAtEnd) << "redoing edit " << step;
    }
    EXPECT_FALSE (history.CanRedo ());
    EXPECT_EQ (history.GetUndoCount (), 50u);

    // An edit after undoing drops what could have been redone.
    history.Undo ();
    // Two undos leave 48 steps to undo and 2 to redo; the two choices after them bring the count
    // back to 50 and empty the redo side.
    history.Undo ();
    ChooseTool (1, types[0]);
    ChooseTool (1, types[1]);
    EXPECT_FALSE (history.CanRedo ());
    EXPECT_EQ (history.GetUndoCount (), 50u);
}

TEST_F (CriteriaListHistoryTest, APieceByPieceValueAndAWholeLoadAreOneStepEach)
{
    Create ();
    CriteriaListHistory history (List ());
    driver.Idle ();
    const std::string start = Content ();
    DG::EventLoop::Get ().Dispatch ([&] { List ().AddNewCriterion (new TypedRow ()); });
    const std::string added = Content ();
    ASSERT_EQ (history.GetUndoCount (), 1u);

    DG::TextEdit& edit = *Controls ().textEdit;
    ASSERT_EQ (Lines ().GetOnTabItem (ValueColumn1), &edit) << Rows ();
    driver.TypeText (edit, "Li");
    driver.TypeText (edit, "Lift ");
    driver.TypeText (edit, "Lift A");
    EXPECT_EQ (history.GetUndoCount (), 2u) << "the typed pieces are one step";
    const std::string typed = Content ();
    ChooseTool (1, MirelElem::Slab::GetClassInfo ().GetClassGuid ());
    driver.SelectListBoxLine (Lines (), 2);
    driver.TypeText (*Controls ().textEdit, "Lift B");
    EXPECT_EQ (history.GetUndoCount (), 4u) << "typing after another edit is a step of its own";

    // Loading a whole set (many rows replaced in one event) is one step.
    DG::EventLoop::Get ().Dispatch ([&] {
        List ().ClearListItems ();
        List ().InitListBox ();
        for (int i = 0; i < 3; ++i)
            List ().AddNewCriterion (MirelEF::AttributeUIRegistry::GetInstance ().SearchUI (PenRow)->Clone ());
    });
    EXPECT_EQ (history.GetUndoCount (), 5u);
    EXPECT_EQ (Lines ().GetItemCount (), 4);
    // Takes back step 5, the load, leaving the element type row and the typed row. The next two
    // undos take back Lift B and the tool, the one after them the first typing, and the last one
    // the added row.
    history.Undo ();
    EXPECT_EQ (Lines ().GetItemCount (), 2);
    history.Undo ();
    history.Undo ();
    EXPECT_EQ (Content (), typed);
    history.Undo ();
    EXPECT_EQ (Content (), added);
    EXPECT_EQ (Controls ().textEdit->GetText (), "") << "the restored row lends its value to the edit";
    history.Undo ();
    EXPECT_EQ (Content (), start);

    // The host clears the history where a new session starts.
    history.Redo ();
    // Clear forgets the steps but leaves the list as it is: the row just redone stays.
    history.Clear ();
    EXPECT_FALSE (history.CanUndo ());
    EXPECT_FALSE (history.CanRedo ());
    EXPECT_EQ (Content (), added);
}

TEST_F (CriteriaListHistoryTest, TheHistoryKeepsTheNewestStepsUpToItsLimit)
{
    Create ();
    CriteriaListHistory history (List (), 3);
    driver.Idle ();
    std::vector<std::string> contents { Content () };
    const Tavi::Guid types[] = { MirelElem::Wall::GetClassInfo ().GetClassGuid (), MirelElem::Slab::GetClassInfo ().GetClassGuid () };
    for (int i = 0; i < 5; ++i) {
        ChooseTool (1, types[i % 2]);
        contents.push_back (Content ());
    }
    EXPECT_EQ (history.GetUndoCount (), 3u);
    // Undo returns false once no step is left. With a limit of 3, edits 3, 4 and 5 are kept, so
    // the loop goes from contents[5] back to contents[2].
    while (history.Undo ()) {}
    EXPECT_EQ (Content (), contents[2]) << "the two oldest steps were dropped";
    EXPECT_EQ (CriteriaListHistory::DefaultLimit, 200u);
}

TEST_F (CriteriaListHistoryTest, TheKeysBelongToTheListOnlyWhileTheFocusIsInIt)
{
    Create ();
    // This edit shares the panel but is no part of the list, so the key goes to the same panel
    // both times and only the focus decides whether the list takes it.
    DG::TextEdit other (panel, DG::Rect (10, 495, 200, 515));
    CriteriaListHistory history (List ());
    driver.Idle ();
    ChooseTool (1, MirelElem::Wall::GetClassInfo ().GetClassGuid ());
    driver.SetFocus (other);
    EXPECT_FALSE (driver.PressHotKey (panel, 'Z', DG::Key::Command));
    EXPECT_TRUE (history.CanUndo ());
    driver.SetFocus (Lines ());
    EXPECT_TRUE (driver.PressHotKey (panel, 'Z', DG::Key::Command));
    EXPECT_FALSE (history.CanUndo ());
}

}  // namespace InsightTests

namespace InsightTests {

TEST_F (CriteriaListHistoryTest, AFactoryGivesEveryNewListItsHistoryAndCounts)
{
    // Has to exist before Create, since it equips lists as they are made; Find then returns what
    // was attached to this one.
    CriteriaListInsightFactory factory;
    Create ();
    CriteriaListInsight* insight = CriteriaListInsight::Find (List ());
    ASSERT_NE (insight, nullptr);
    ASSERT_NE (insight->GetCounter (), nullptr);
    driver.Idle ();
    const std::string start = Content ();
    ChooseTool (1, MirelElem::Slab::GetClassInfo ().GetClassGuid ());
    ASSERT_NE (insight->GetCounter ()->GetCounts (), nullptr);
    const Tavi::Owner<MirelEF::CriterionExpression> expression = List ().CreateCriterionExpression ();
    EXPECT_EQ (insight->GetCounter ()->GetCounts ()->total, PlainCount (*expression->GetCriterion ()));
    EXPECT_TRUE (driver.PressHotKey (panel, 'Z', DG::Key::Command));
    EXPECT_EQ (Content (), start);
    // The history and the counter go with the list, before its controls.
    list.reset ();
}

}  // namespace InsightTests

namespace InsightTests {

TEST_F (CriteriaListHistoryTest, APropertyRowIsUndoneAndRedoneLikeAnyOther)
{
    Create ();
    CriteriaListHistory history (List ());
    driver.Idle ();
    const std::string start = Content ();
    Tavi::Guid acoustic;
    for (const auto& d : Project ().GetPropertyDefinitions ().GetDefinitions ())
        if (d->GetName () == "Acoustic Class")
            acoustic = d->GetGuid ();
    ASSERT_FALSE (acoustic.IsNull ());
    ChooseTool (1, MirelElem::Wall::GetClassInfo ().GetClassGuid ());
    DG::EventLoop::Get ().Dispatch ([&] { List ().CreateAndAddNewPropertyCriterion (acoustic); });
    ASSERT_EQ (Lines ().GetItemCount (), 2) << Rows ();
    const std::string withProperty = Content ();
    ChooseTool (1, MirelElem::Slab::GetClassInfo ().GetClassGuid ());
    // The three steps are the wall, the property row and the slab; one undo takes back the slab,
    // and two more the rest.
    ASSERT_EQ (history.GetUndoCount (), 3u);
    history.Undo ();
    EXPECT_EQ (Content (), withProperty);
    history.Undo ();
    history.Undo ();
    EXPECT_EQ (Content (), start);
    history.Redo ();
    history.Redo ();
    EXPECT_EQ (Content (), withProperty);
    // Equal text could also come from a row of another type, so the type of the restored row is
    // checked too.
    EXPECT_TRUE (List ().GetRowOfLine (2)->IsPropertyCriteriaItem ());
}

}  // namespace InsightTests
