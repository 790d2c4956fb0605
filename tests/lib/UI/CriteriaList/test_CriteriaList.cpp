// The criteria list on a panel, driven as a user drives it.
#include <gtest/gtest.h>

#include "AttributeUIRegistry.hpp"
#include "MirelElemFilterUIMain.hpp"
#include "TestEnvironment.hpp"
#include "TestRows.hpp"
#include "UI/CriteriaList/CompositeCriteriaItem.hpp"
#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/CriteriaList/ElemTypeCriteriaListItem.hpp"
#include "UI/CriteriaList/IFCPropertyCriteriaListItem.hpp"
#include "UI/CriteriaList/ListSelectCriteriaListItem.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "engine/AttributeRegistry.hpp"
#include "engine/CriterionExpression.hpp"
#include "engine/ElemTypeCriteria.hpp"
#include "engine/EngineAttributes.hpp"
#include "model/Attributes.hpp"
#include "model/ElemClasses.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/Testing/Driver.hpp"

using namespace CriteriaSetEditor;
using namespace CriteriaListTests;
using MirelElem::ElemType;

namespace {

// Runs a criteria list on a registered panel and checks the visible lines, the group of composites
// behind them, the expression built from that group and the calls made to observers. The panel
// resource and one wall attribute are registered once for the suite; each test calls Create, which
// builds the list, attaches the observer and then fills in the first element type row. Tests
// change the list through a driver that selects lines and picks pop-up entries, or through the
// list's own methods. One set of on-tab controls serves the selected line, so a line has to be
// selected before its controls are read or used. Later tests compare a list with a reference list,
// line by line.
constexpr DG::ResModule PanelModule = 9100;
constexpr Tavi::Int32 PanelId = 1;
constexpr Tavi::Int16 ListBoxItem = 5;

// Registered below for walls alone, so choosing walls enables rows of this attribute and choosing
// slabs disables them.
const Tavi::Guid WallAttribute ("{D4000000-0000-0000-0000-000000000001}");
const MirelEF::UIGroupId TestGroup = MirelEF::NonPropertyBasedGroupId (Tavi::Guid ("{D4000000-0000-0000-0000-0000000000A0}"));

// Expected texts come from the same string resources that the list reads, so the checks do not
// depend on the wording or language of the strings.
std::string Res (int list, int index) { return MirelElemFilterUI::GetResourceString (list, index).ToUtf8 (); }
const Tavi::Guid& WallClass () { return MirelElem::Wall::GetClassInfo ().GetClassGuid (); }

// Counts calls instead of checking them on the spot. Tests that need exact numbers take the
// counter before an action and compare the difference, because filling the list in Create can
// already have raised it.
struct RecordingObserver : CriteriaListObserver {
    int contentChanges = 0;
    int groupChanges = 0;
    // Keeps the whole history in order; back () is the latest state of the remove button and needs
    // at least one earlier call.
    std::vector<bool> removeStates;
    void ActGroupChanged (GroupCriteriaListItem&) override { ++groupChanges; }
    void ListContentChanged () override { ++contentChanges; }
    void RemoveButtonStatusChanged (bool enable) override { removeStates.push_back (enable); }
};

class CriteriaListTest : public ::testing::Test {
protected:
    // Both registries are singletons that outlive a single test, so the registrations are made
    // once here and not in a per-test set-up.
    static void SetUpTestSuite ()
    {
        DG::PanelResource resource;
        resource.title = "Criteria";
        resource.width = 600;
        resource.height = 400;
        // The list has to take over this rectangle; the geometry test compares against the same
        // four numbers.
        resource.items.push_back (DG::ItemTemplate { ListBoxItem, "ListBox", DG::Rect (10, 10, 590, 390), "" });
        DG::RegisterPanelResource (PanelModule, PanelId, resource);

        // The engine side says which element classes have the attribute, the UI side below
        // supplies the row that shows it. Both use the same guid, which is how a row is matched to
        // its attribute.
        MirelEF::AttributeRegistry::GetInstance ().RegisterCommonAttribute (
            WallAttribute, MirelEF::StoredIntAttribute (Tavi::Guid ("{D4000000-0000-0000-0000-0000000000B0}"), { WallClass () }),
            MirelEF::AttributeAvailability (1));
        // The registered row is a prototype with the values 1 and 2 shown as "One" and "Two". A
        // test that wants a row of its own clones it and leaves this one in the registry.
        MirelEF::AttributeUIRegistry::GetInstance ().RegisterAttributeUI (
            WallAttribute,
            Tavi::NewOwner<ListSelectCriteriaListItem> ("Wall Thing", ListSelectCriteriaListItem::SubType (0),
                                                        Tavi::Array<Tavi::UniString> { "One", "Two" }, Tavi::Array<unsigned> { 1, 2 }),
            TestGroup);
    }

    void Create (MirelEF::CriteriaEnvironmentType type = MirelEF::CriteriaEnvironmentType1)
    {
        // The order matters: the observer is attached before InitListBox, so it also hears what
        // happens while the first row is put in. A test that calls Create again must first detach
        // the observer and drop the old list.
        list = Tavi::NewOwner<CriteriaList> (panel, ListBoxItem, environment, type);
        list->Attach (observer);
        list->InitListBox ();
    }
    void TearDown () override
    {
        // Some tests destroy the list themselves and leave the pointer null. Otherwise the
        // observer is detached here, while both objects still exist.
        if (list != nullptr)
            list->Detach (observer);
    }

    DG::SingleSelListBox& Lines () { return list->GetListItem (); }
    std::string Cell (short line, short column) { return Lines ().GetTabItemText (line, column).ToUtf8 (); }
    OnTabItems& Controls () { return list->GetOnTabItems (); }

    Tavi::Int16 EntryWithData (const DG::PopupControl& popup, Tavi::Int64 data)
    {
        // Entries count from 1, which frees 0 to mean that nothing matched. Separators take up an
        // index too, so they are stepped over, not left out of the count.
        for (Tavi::Int16 i = 1; i <= popup.GetItemCount (); ++i)
            if (!popup.IsSeparator (i) && popup.GetItemData (i) == data)
                return i;
        return 0;
    }
    Tavi::Int64 ToolIndex (const Tavi::Guid& classGuid)
    {
        Tavi::Array<MirelElem::Tool> tools;
        // The tool pop-up stores a tool's position in this array as the entry's data. The array
        // depends on the environment state and the sub-element mode, so both are taken from the
        // list itself; other values could shift the positions.
        environment.GetToolsOfState (tools, list->GetCriteriaEnvironmentState (), list->GetSubElemEditMode ());
        return Tavi::Int64 (tools.FindFirst (environment.ToolOf (classGuid)));
    }
    // Chooses a tool in the tool pop-up of the element type row on the line.
    void ChooseTool (short line, const Tavi::Guid& classGuid)
    {
        // Selecting the line is what brings the shared pop-up to it. The next check confirms that
        // the pop-up sits in this line's column before it is used.
        driver.SelectListBoxLine (Lines (), line);
        ASSERT_EQ (Lines ().GetOnTabItem (ElemTypePopupColumn), Controls ().popupMenu.get ());
        const Tavi::Int16 entry = EntryWithData (*Controls ().popupMenu, ToolIndex (classGuid));
        // A failed ASSERT leaves this helper only, and the calling test goes on; a wrong cell
        // later in a test may therefore have its cause here.
        ASSERT_NE (entry, 0);
        driver.ChoosePopupItem (*Controls ().popupMenu, entry);
    }
    std::string Expression () const
    {
        // The printed form nests rows in composites in the group:
        // "and(or(ElemTypeCriterion),or(B,C))" is one composite with the element type row and a
        // second one with B and C. A list that yields no expression prints as "null".
        const Tavi::Owner<MirelEF::CriterionExpression> expression = list->CreateCriterionExpression ();
        return expression == nullptr ? "null" : Print (expression->GetCriterion ());
    }

    // Members are destroyed from the bottom up, so the list goes first, while the observer, panel
    // and environment that it was given still exist. Keep the list last when adding members.
    TestEnvironment environment;
    DG::Panel panel { PanelModule, PanelId };
    DG::Testing::Driver driver;
    RecordingObserver observer;
    Tavi::Owner<CriteriaList> list;
};

}  // namespace

TEST_F (CriteriaListTest, StartsWithOneElementTypeRowAndTakesATool)
{
    Create ();
    // Building the list registers it with the environment, exactly once.
    EXPECT_EQ (environment.registeredLists, 1);
    ASSERT_EQ (Lines ().GetItemCount (), 1);
    EXPECT_EQ (Cell (1, NameColumn), Res (2301, 154));
    EXPECT_EQ (Cell (1, OperatorColumn), Res (2311, 4));
    EXPECT_EQ (Cell (1, ValueColumn1), Res (30501, 3));
    // The and/or text joins a row to the next one in its composite; a row on its own has nothing
    // to join and shows an empty cell.
    EXPECT_EQ (Cell (1, LogicalOperatorColumn), "");
    EXPECT_EQ (Expression (), "and(or(ElemTypeCriterion))");

    auto* row = dynamic_cast<ElemTypeCriteriaListItem*> (list->GetRowOfLine (1));
    ASSERT_NE (row, nullptr);
    // Sets a sub-element directly, without the pop-up, so that there is something for the tool
    // choice to clear.
    row->SelectSubElemGuid (Tavi::Guid ("{D4000000-0000-0000-0000-0000000000C0}"));
    ChooseTool (1, WallClass ());
    EXPECT_TRUE (row->GetSelectedSubElemGuid ().IsNull ());    // a new tool clears the sub-element
    EXPECT_EQ (Cell (1, ValueColumn1), MirelElem::Wall::GetClassInfo ().GetName ());
    EXPECT_EQ (list->GetGroup ().GetSelectedToolsSet ().GetSize (), 1u);
    EXPECT_TRUE (list->GetGroup ().GetSelectedToolsSet ().Contains (ElemType (WallClass ())));
    // Follows from the chosen tool: the attribute was registered for the wall class, and walls are
    // now the one selected tool.
    EXPECT_TRUE (list->GetGroup ().IsItemEnabled (WallAttribute));
    EXPECT_GT (observer.groupChanges, 0);
    // The preview cell draws the tool's name beside its icon.
    const DG::DrawingRecord& drawing = Lines ().GetTabItemDrawing (1, ValueColumn1);
    EXPECT_EQ (drawing.GetTexts (), Tavi::Array<Tavi::UniString> { MirelElem::Wall::GetClassInfo ().GetName () });
    // Exactly one icon command, so a preview that drew both an old and a new icon would fail.
    EXPECT_EQ (drawing.GetCommands (DG::DrawCommand::Kind::Icon).size (), 1u);
}

TEST_F (CriteriaListTest, RegistryRowsJoinTheirCompositeAndAndOrSwitches)
{
    Create ();
    ChooseTool (1, WallClass ());
    // The attribute is not in the list yet, so a row is made from the registry and selected. The
    // value cell starts with "One", the first entry of the registered row.
    list->ActivateOrAddCriteriaItem (WallAttribute);
    ASSERT_EQ (Lines ().GetItemCount (), 2);
    EXPECT_EQ (Lines ().GetSelectedItem (), 2);
    EXPECT_EQ (Cell (2, NameColumn), "Wall Thing");
    EXPECT_EQ (Cell (2, ValueColumn1), "One");
    // Taken after the first row went in, so the second activation has to leave the counter as it
    // is.
    const int changes = observer.contentChanges;
    list->ActivateOrAddCriteriaItem (WallAttribute);          // already there: no new row
    EXPECT_EQ (Lines ().GetItemCount (), 2);
    EXPECT_EQ (observer.contentChanges, changes);

    // A second row of the same attribute joins the first one's composite.
    list->AddNewCriterion (MirelEF::AttributeUIRegistry::GetInstance ().SearchUI (WallAttribute)->Clone ());
    // AddNewCriterion adds a row even if the attribute is present, unlike
    // ActivateOrAddCriteriaItem. The group still has two composites, the element type one and the
    // shared one, although there are three lines.
    ASSERT_EQ (Lines ().GetItemCount (), 3);
    EXPECT_EQ (list->GetGroupCriteriaCount (), 2u);
    // A composite shows its name on its first row only; following rows leave the cell empty.
    EXPECT_EQ (Cell (3, NameColumn), "");
    EXPECT_EQ (Cell (2, LogicalOperatorColumn), Res (2319, 2));
    EXPECT_EQ (Cell (3, LogicalOperatorColumn), "");

    driver.SelectListBoxLine (Lines (), 2);
    ASSERT_EQ (Lines ().GetOnTabItem (LogicalOperatorColumn), Controls ().andOrPopup.get ());
    // Entry 1 is "and" and entry 2 is "or", in the same order as the strings of resource list
    // 2319.
    EXPECT_EQ (Controls ().andOrPopup->GetSelectedItem (), 2);     // or
    driver.ChoosePopupItem (*Controls ().andOrPopup, 1);
    EXPECT_EQ (Cell (2, LogicalOperatorColumn), Res (2319, 1));
    // The choice has to reach the row as well as the cell, because the expression is built from
    // the rows.
    EXPECT_EQ (list->GetRowOfLine (2)->GetLogicalOperator (), SingleCriteriaItem::And);

    // The last row of a composite has no and/or pop-up.
    driver.SelectListBoxLine (Lines (), 3);
    EXPECT_EQ (Lines ().GetOnTabItem (LogicalOperatorColumn), nullptr);
    EXPECT_FALSE (Controls ().andOrPopup->IsVisible ());
    EXPECT_GT (observer.contentChanges, changes);
}

TEST_F (CriteriaListTest, IFCPropertyRowsJoinTheCompositeOfTheSameProperty)
{
    Create ();
    // The row is made with new and never deleted here; AddNewCriterion takes it over.
    const auto ifcRow = [] (const char* name) {
        auto* row = new IFCPropertyCriteriaListItem ();
        row->SetName (name);
        return row;
    };
    list->AddNewCriterion (ifcRow ("FireRating"));
    list->AddNewCriterion (ifcRow ("LoadBearing"));
    list->AddNewCriterion (ifcRow ("FireRating"));
    EXPECT_EQ (list->GetGroupCriteriaCount (), 3u);
    // Index 0 is the composite of the element type row, so index 1 is FireRating with its two
    // rows.
    EXPECT_EQ (list->GetGroup ().EnumerateItems ()[1]->GetItemsCount (), 2u);
    EXPECT_EQ (Cell (3, NameColumn), "");
    EXPECT_EQ (Cell (4, NameColumn), "LoadBearing");
}

TEST_F (CriteriaListTest, OperatorPopupPutsASeparatorBeforeTheExtendedOperators)
{
    Create ();
    // A letter row starts with two basic operators. With 16 and 17 added, and the repeated 16
    // ignored, the pop-up holds 2 + 1 separator + 2 = 5 entries.
    auto* row = new LetterRow ('A');
    row->AddOperator (MirelEF::CriteriaOperator16);
    row->AddOperator (MirelEF::CriteriaOperator17);
    row->AddOperator (MirelEF::CriteriaOperator16);          // already there
    list->AddNewCriterion (row);
    const short line = list->SearchItem (*row);
    ASSERT_EQ (line, 2);

    // No line is selected through the driver here: adding a row selects it, and that already
    // placed the pop-up.
    DG::TextPopup& popup = *Controls ().operatorPopup;
    ASSERT_EQ (Lines ().GetOnTabItem (OperatorColumn), &popup);
    ASSERT_EQ (popup.GetItemCount (), 5);
    EXPECT_TRUE (popup.IsSeparator (3));
    EXPECT_EQ (popup.GetItemText (2).ToUtf8 (), Res (2311, 5));
    EXPECT_EQ (popup.GetItemText (4).ToUtf8 (), Res (2328, 1));
    EXPECT_EQ (popup.GetSelectedItem (), 1);

    // The separator counts as entry 3, so the first extended operator is entry 4 and the second is
    // entry 5. Code that turns an entry into an operator has to allow for that gap.
    driver.ChoosePopupItem (popup, 4);
    EXPECT_EQ (row->GetSelectedOperator (), MirelEF::CriteriaOperator16);
    // Extended operators take their texts from resource list 2328, where operator 16 is string 1;
    // the basic ones come from list 2311.
    EXPECT_EQ (Cell (line, OperatorColumn), Res (2328, 1));
    driver.ChoosePopupItem (popup, 5);
    EXPECT_EQ (row->GetSelectedOperator (), MirelEF::CriteriaOperator17);
    EXPECT_EQ (popup.GetSelectedItem (), 5);

    // A row with one operator shows it as text only.
    auto* single = new LetterRow ('B');
    // Taking away NotEqual leaves the row with one operator, so there is nothing to choose and no
    // control is placed.
    single->RemoveOperator (MirelEF::NotEqual);
    list->AddNewCriterion (single);
    EXPECT_EQ (Lines ().GetOnTabItem (OperatorColumn), nullptr);
    EXPECT_EQ (Cell (list->SearchItem (*single), OperatorColumn), Res (2311, 4));
    auto* extended = new LetterRow ('C');
    extended->ClearOperators ();
    extended->AddOperator (MirelEF::CriteriaOperator18);
    // Clearing the operators also takes away the one that was selected, so the remaining one is
    // selected explicitly before the row is shown.
    extended->SelectOperator (MirelEF::CriteriaOperator18, false);
    list->AddNewCriterion (extended);
    EXPECT_EQ (Lines ().GetOnTabItem (OperatorColumn), nullptr);
    EXPECT_EQ (Cell (list->SearchItem (*extended), OperatorColumn), Res (2328, 3));
}

TEST_F (CriteriaListTest, RemovingRowsFollowsTheRules)
{
    Create ();
    ChooseTool (1, WallClass ());
    EXPECT_EQ (observer.removeStates.back (), false);         // the element type row on line 1
    list->RemoveListItem (nullptr);
    EXPECT_EQ (Lines ().GetItemCount (), 1);
    EXPECT_EQ (Lines ().GetOnTabItem (ElemTypePopupColumn), Controls ().popupMenu.get ());    // still editable

    auto* a = new LetterRow ('A', SingleCriteriaItem::Or, WallAttribute);
    auto* b = new LetterRow ('B', SingleCriteriaItem::Or, WallAttribute);
    auto* c = new LetterRow ('C', SingleCriteriaItem::Or, WallAttribute);
    list->AddNewCriterion (a);
    list->AddNewCriterion (b);
    list->AddNewCriterion (c);
    // The row added last is selected, and a letter row may be removed, so the button is enabled.
    EXPECT_EQ (observer.removeStates.back (), true);
    ASSERT_EQ (Lines ().GetItemCount (), 4);

    // The first row of a composite goes: the next one takes over the name.
    driver.SelectListBoxLine (Lines (), 2);
    list->RemoveListItem (nullptr);
    ASSERT_EQ (Lines ().GetItemCount (), 3);
    EXPECT_EQ (Cell (2, NameColumn), "B");
    EXPECT_EQ (Lines ().GetSelectedItem (), 2);
    EXPECT_EQ (Expression (), "and(or(ElemTypeCriterion),or(B,C))");

    // The last row goes: the previous row loses its and/or text.
    list->RemoveListItem (c);
    ASSERT_EQ (Lines ().GetItemCount (), 2);
    EXPECT_EQ (Cell (2, LogicalOperatorColumn), "");
    EXPECT_EQ (Lines ().GetSelectedItem (), 2);

    // The only row of a composite goes with its composite.
    list->RemoveListItem (b);
    EXPECT_EQ (Lines ().GetItemCount (), 1);
    // Only the element type composite is left; an emptied composite would otherwise still count in
    // the group.
    EXPECT_EQ (list->GetGroupCriteriaCount (), 1u);

    // An element type row alone in a composite of its own stays outside generation rules.
    auto* composite = new CompositeCriteriaItem (list->GetGroup ());
    auto* second = new ElemTypeCriteriaListItem (environment, list->GetCriteriaEnvironmentState (), list->GetSubElemEditMode ());
    composite->AddItem (second);
    list->FullRefreshList (false);
    list->RemoveListItem (second);
    // Both element type rows remain: the request is turned down, not carried out in part.
    EXPECT_EQ (Lines ().GetItemCount (), 2);
    driver.SelectListBoxLine (Lines (), 2);
    EXPECT_EQ (observer.removeStates.back (), false);         // more than one composite
}

TEST_F (CriteriaListTest, AddingARowTellsTheObserversOnceEach)
{
    Create ();
    // An element type row and an ordinary row are both tried, because each must end in a single
    // call per kind, however the row finds its composite.
    for (const bool elemTypeRow : { true, false }) {
        const int groupChanges = observer.groupChanges;
        const int contentChanges = observer.contentChanges;
        // The cast gives both branches of the conditional the same pointer type; without it the
        // two unrelated derived types would not compile.
        SingleCriteriaItem* row = elemTypeRow ? static_cast<SingleCriteriaItem*> (new ElemTypeCriteriaListItem (
                                                    environment, list->GetCriteriaEnvironmentState (), list->GetSubElemEditMode ()))
                                              : new LetterRow ('A');
        list->AddNewCriterion (row);
        EXPECT_EQ (observer.groupChanges - groupChanges, 1) << elemTypeRow;
        EXPECT_EQ (observer.contentChanges - contentChanges, 1) << elemTypeRow;
        // The line is looked up, since the row may join an existing composite and need not land at
        // the end. Wherever it lands, it must be the selected one.
        EXPECT_EQ (Lines ().GetSelectedItem (), list->SearchItem (*row));
    }
}

TEST_F (CriteriaListTest, AChosenFreeShapeSubElementIsShownWithItsNameAndIcon)
{
    const Tavi::Guid freeShape = MirelElem::FreeShape::GetClassInfo ().GetClassGuid ();
    const Tavi::Guid face ("{D4000000-0000-0000-0000-0000000000F5}");
    const DG::Icon faceIcon (DG::ResModule (1), 4242);
    // This goes into the shared registry, so the entry remains for the tests that run afterwards.
    MirelEF::AttributeUIRegistry::GetInstance ().RegisterSubGroupType (face, MirelElem::ElemType (freeShape), "Chosen Face", faceIcon);
    Create ();
    ChooseTool (1, freeShape);
    driver.SelectListBoxLine (Lines (), 1);
    DG::PopupControl& subElems = *Controls ().popupControl;
    ASSERT_EQ (Lines ().GetOnTabItem (ValueColumn2), &subElems);
    // Searched by text, as the registered name is what a user sees. Zero again means not found,
    // since entries start at 1.
    Tavi::Int16 faceEntry = 0;
    for (Tavi::Int16 i = 1; i <= subElems.GetItemCount (); ++i)
        if (!subElems.IsSeparator (i) && subElems.GetItemText (i) == "Chosen Face")
            faceEntry = i;
    ASSERT_NE (faceEntry, 0);
    driver.TrackPopupItems (subElems, { faceEntry }, faceEntry);

    const DG::DrawingRecord& preview = Lines ().GetTabItemDrawing (1, ValueColumn1);
    // With a sub-element chosen, its name takes the place of the tool's name in the preview; the
    // exact comparison would fail if both were drawn.
    EXPECT_EQ (preview.GetTexts (), Tavi::Array<Tavi::UniString> { "Chosen Face" });
    const auto icons = preview.GetCommands (DG::DrawCommand::Kind::Icon);
    ASSERT_EQ (icons.size (), 1u);
    EXPECT_EQ (icons[0].icon, faceIcon);
    // Keep this owner in scope: the references and pointers below point into the expression.
    const Tavi::Owner<MirelEF::CriterionExpression> expression = list->CreateCriterionExpression ();
    ASSERT_NE (expression, nullptr);
    // The first index picks the composite, the second its first row. A cast to a reference throws
    // on the wrong type, while the pointer cast below gives null, which the test checks for.
    const auto& first = dynamic_cast<const MirelEF::CompositeCriterion&> (*expression->GetCriterion ()->GetCriteria ()[0]);
    const auto* subElem = dynamic_cast<const MirelEF::SubElemTypeCriterion*> (first.GetCriteria ()[0].get ());
    ASSERT_NE (subElem, nullptr);
    // The row now contributes a sub-element criterion that carries the chosen guid, in place of
    // the plain element type criterion.
    EXPECT_EQ (subElem->GetCondition ()->GetValue (), face);
}

TEST_F (CriteriaListTest, GenerationRulesRemoveAnElementTypeRowWithItsComposite)
{
    Create (MirelEF::GenerationRulesEnvironment);
    auto* composite = new CompositeCriteriaItem (list->GetGroup ());
    auto* second = new ElemTypeCriteriaListItem (environment, list->GetCriteriaEnvironmentState (), list->GetSubElemEditMode ());
    composite->AddItem (second);
    composite->AddItem (new LetterRow ('A'));
    list->FullRefreshList (false);
    ASSERT_EQ (Lines ().GetItemCount (), 3);

    // In a composite of several rows, selecting the element type row enables the button.
    driver.SelectListBoxLine (Lines (), 2);
    EXPECT_EQ (observer.removeStates.back (), true);
    // Removing the letter row leaves the second element type row alone in its composite. In this
    // environment it can then be removed, and the composite goes with it; under the default type
    // the same request changes nothing.
    list->RemoveListItem (list->GetRowOfLine (3));
    ASSERT_EQ (Lines ().GetItemCount (), 2);
    list->RemoveListItem (second);
    EXPECT_EQ (Lines ().GetItemCount (), 1);
    EXPECT_EQ (list->GetGroupCriteriaCount (), 1u);

    // The element type row on the first line never goes.
    list->RemoveListItem (list->GetRowOfLine (1));
    EXPECT_EQ (Lines ().GetItemCount (), 1);
}

TEST_F (CriteriaListTest, StartingAgainWithARowSelectedDropsTheOldRows)
{
    // The lines still name the old rows while the group is emptied; the refresh that
    // follows must not read them.
    Create ();
    list->AddNewCriterion (new LetterRow ('A'));
    // Makes sure that the selection, and with it the shared controls, belongs to the row that is
    // about to be dropped.
    ASSERT_EQ (Lines ().GetSelectedItem (), 2);
    // Starting again empties the group and puts in a fresh element type row; it does not add to
    // what is there.
    list->InitListBox ();
    ASSERT_EQ (Lines ().GetItemCount (), 1);
    EXPECT_EQ (list->GetGroupCriteriaCount (), 1u);
    EXPECT_EQ (Expression (), "and(or(ElemTypeCriterion))");

    list->AddNewCriterion (new LetterRow ('B'));
    ASSERT_EQ (Lines ().GetSelectedItem (), 2);
    // Changing the sub-element mode restarts the list in the same way, so it meets the same
    // situation by another route.
    list->SetSubElemEditMode (Tavi::Guid ("{D4000000-0000-0000-0000-0000000000C1}"));
    EXPECT_EQ (Lines ().GetItemCount (), 1);
    EXPECT_EQ (list->GetGroupCriteriaCount (), 1u);
}

TEST_F (CriteriaListTest, RealEditsReachTheirOwnHandlerAndTheRowIsRedrawn)
{
    // Places a length edit and a plain real edit; a plain real change may refresh the whole
    // list without a selection.
    struct EditRow : LetterRow {
        EditRow () : LetterRow ('E') {}
        std::vector<std::string> calls;
        bool clearSelection = false;
        void InitializeOnTabItems (DG::SingleSelListBox& listBox) override
        {
            // The base class places the letter row's own controls first; the two edits are then
            // put into the value columns.
            LetterRow::InitializeOnTabItems (listBox);
            // The controls belong to the list and are reached through it, so the row places
            // nothing when it cannot get them.
            if (OnTabItems* items = GetOnTabItems ()) {
                listBox.SetOnTabItem (ValueColumn1, *items->lengthEdit);
                items->lengthEdit->Show ();
                listBox.SetOnTabItem (ValueColumn2, *items->realEdit);
                items->realEdit->Show ();
            }
        }
        void LengthEditChanged (const DG::RealEditChangeEvent&) override { calls.push_back ("length"); }
        void RealEditChanged (const DG::RealEditChangeEvent&) override
        {
            calls.push_back ("real");
            // The row drops the selection from inside its own handler, so the list may not count
            // on a selected line once the handler returns.
            if (clearSelection)
                GetICriteriaList ()->FullRefreshList (true);
        }
    };
    Create ();
    auto* row = new EditRow ();
    list->AddNewCriterion (row);
    ASSERT_EQ (Lines ().GetSelectedItem (), 2);
    // A marker that only a redraw can replace: the edit itself does not touch the name column.
    Lines ().SetTabItemText (2, NameColumn, "stale");
    driver.EnterValue (*Controls ().lengthEdit, 2.5);
    EXPECT_EQ (Cell (2, NameColumn), "E");                    // drawn again
    row->clearSelection = true;
    driver.EnterValue (*Controls ().realEdit, 1.5);
    // One entry for each edit, in order, shows that neither event was also sent to the other
    // handler.
    EXPECT_EQ (row->calls, (std::vector<std::string> { "length", "real" }));
    // Zero means no selected line; both rows are still in the list.
    EXPECT_EQ (Lines ().GetSelectedItem (), 0);
    EXPECT_EQ (Lines ().GetItemCount (), 2);
}

TEST_F (CriteriaListTest, ACompositeOfStatus2IsDrawnDisabledAfterFullAndQuickRefresh)
{
    Create ();
    ChooseTool (1, WallClass ());
    list->ActivateOrAddCriteriaItem (WallAttribute);
    EXPECT_EQ (Lines ().GetItemColor (2), list->GetEnabledRowColor ());

    // Slabs do not have the attribute: its composite is shown disabled and left out.
    ChooseTool (1, MirelElem::Slab::GetClassInfo ().GetClassGuid ());
    EXPECT_EQ (list->GetRowOfLine (2)->GetCompositeItem ()->GetStatus (), DisabledOnUIDropWhenStoring);
    EXPECT_EQ (Lines ().GetItemColor (2), list->GetDisabledRowColor ());
    // The row stays visible to the user while its criterion is left out, so the line count and the
    // expression can differ.
    EXPECT_EQ (Expression (), "and(or(ElemTypeCriterion))");

    // Paints the line by hand in another colour, so the check after the quick refresh cannot pass
    // on the colour left by the full one.
    Lines ().SetItemColor (2, DG::Colors::Black);
    list->QuickRefreshAllItems ();
    EXPECT_EQ (Lines ().GetItemColor (2), list->GetDisabledRowColor ());

    // Disabled rows get no controls.
    driver.SelectListBoxLine (Lines (), 2);
    EXPECT_EQ (Lines ().GetOnTabItem (ElemTypePopupColumn), nullptr);
    EXPECT_EQ (Lines ().GetOnTabItem (OperatorColumn), nullptr);

    // Choosing walls again re-enables it.
    ChooseTool (1, WallClass ());
    EXPECT_EQ (Lines ().GetItemColor (2), list->GetEnabledRowColor ());
}

TEST_F (CriteriaListTest, QuickRefreshesAreRequestedOnceAndGuardsNest)
{
    Create ();
    // With posting off, the environment counts requests and holds them until
    // RunPendingQuickRefreshes, so the pending state can be looked at in between.
    environment.postQuickRefreshes = false;
    list->QuickRefreshFromEventLoop ();
    // A request is already waiting, so this one adds nothing and the count stays at 1.
    list->QuickRefreshFromEventLoop ();
    EXPECT_EQ (environment.quickRefreshRequests, 1);
    EXPECT_TRUE (list->IsQuickRefreshPending ());
    environment.RunPendingQuickRefreshes ();
    EXPECT_FALSE (list->IsQuickRefreshPending ());

    // An attribute created in the project asks for one refresh too.
    environment.GetAttributeSet ().AddAttribute (Tavi::NewOwner<ADB::Layer> ("Walls"));
    EXPECT_EQ (environment.quickRefreshRequests, 2);
    environment.RunPendingQuickRefreshes ();

    {
        // The guards count their depth: 2 inside the inner block, 1 after it. Quick refreshes come
        // back only at 0, when the outer guard ends.
        CriteriaListQuickRefreshDisablerGuard outer;
        {
            CriteriaListQuickRefreshDisablerGuard inner;
            EXPECT_EQ (CriteriaListQuickRefreshDisablerGuard::GetCounter (), 2u);
        }
        EXPECT_FALSE (CriteriaList::IsQuickRefreshFromEventLoopEnabled ());
        // A request made under a guard is dropped, not saved for later: the count is still 2.
        list->QuickRefreshFromEventLoop ();
        EXPECT_EQ (environment.quickRefreshRequests, 2);
    }
    EXPECT_TRUE (CriteriaList::IsQuickRefreshFromEventLoopEnabled ());

    // Through the event loop: the request runs after the current event.
    environment.postQuickRefreshes = true;
    list->QuickRefreshFromEventLoop ();
    driver.ProcessEvents ();
    EXPECT_FALSE (list->IsQuickRefreshPending ());
    EXPECT_EQ (environment.quickRefreshRequests, 3);

    // A list destroyed before the event loop gets to its request is left alone.
    list->QuickRefreshFromEventLoop ();
    // The request is already counted as the fourth, but its list is gone when the event loop runs.
    // TearDown then finds a null pointer and has nothing to detach.
    list.reset ();
    driver.ProcessEvents ();
    EXPECT_EQ (environment.quickRefreshRequests, 4);
}

TEST_F (CriteriaListTest, ConstructionGeometryAndLayout)
{
    Create ();
    DG::SingleSelListBox& lines = Lines ();
    const Tavi::Int32 h = lines.GetItemHeight ();
    EXPECT_EQ (lines.GetRect (), DG::Rect (10, 10, 590, 390));
    // The list draws its own list box in the place of the panel's item and hides that item.
    EXPECT_FALSE (panel.GetItem (ListBoxItem)->IsVisible ());
    EXPECT_FALSE (lines.HasSeparatorLines ());
    // Seven tab fields lie under three headers: name, operator and value. The pop-up, information
    // and and/or columns have no header of their own.
    EXPECT_EQ (lines.GetTabFieldCount (), 7);
    EXPECT_EQ (lines.GetHeaderItemCount (), 3);
    EXPECT_EQ (lines.GetHeaderItemMinSize (1), 3 * h);
    EXPECT_EQ (lines.GetHeaderItemMinSize (2), 50);
    EXPECT_EQ (lines.GetHeaderItemMinSize (3), list->GetMinimumValueWidth ());
    EXPECT_EQ (lines.GetHeaderItemText (1).ToUtf8 (), Res (5210, 30));
    EXPECT_EQ (lines.GetTabFieldWidth (ElemTypePopupColumn), h);
    EXPECT_EQ (lines.GetTabFieldWidth (InformationColumn), 28);

    // Disabled rows take the average of the text and background colours.
    const DG::Color text = lines.GetTextColor ();
    const DG::Color back = lines.GetBackgroundColor ();
    // Each channel is averaged separately with integer division, so 0 and 255 give 127. The sum is
    // taken as int and narrowed afterwards, which keeps it from overflowing eight bits.
    EXPECT_EQ (list->GetDisabledRowColor (), DG::Color (Tavi::UInt8 ((text.red + back.red) / 2), Tavi::UInt8 ((text.green + back.green) / 2),
                                                        Tavi::UInt8 ((text.blue + back.blue) / 2)));

    const auto widths = [&lines] {
        std::vector<Tavi::Int32> w;
        for (Tavi::Int16 i = 1; i <= 7; ++i)
            w.push_back (lines.GetTabFieldWidth (i));
        return w;
    };
    const std::vector<Tavi::Int32> before = widths ();
    // A zero asks to keep the present width, so three zeros must change nothing.
    list->LayoutTabs (0, 0, 0);
    EXPECT_EQ (widths (), before);
    EXPECT_EQ (lines.GetHeaderItemSize (1) + lines.GetHeaderItemSize (2) + lines.GetHeaderItemSize (3), lines.GetItemWidth ());

    // Wider name and operator columns than fit: they give way, each down to its minimum.
    list->LayoutTabs (400, 300, 500);
    EXPECT_EQ (lines.GetHeaderItemSize (3), list->GetMinimumValueWidth ());
    // The name column gives way first and the operator column covers the rest. With h = 20 and a
    // minimum value width of 200, 400 + 300 + 200 is 400 too wide for 500; the name gives 340 and
    // ends at 60, the operator gives the other 60 and ends at 240, and 60 + 240 + 200 = 500.
    EXPECT_EQ (lines.GetHeaderItemSize (2), 300 - std::max (0, 400 + 300 + list->GetMinimumValueWidth () - 500 - (400 - 3 * h)));
    EXPECT_EQ (lines.GetTabFieldBeginPosition (OperatorColumn), lines.GetHeaderItemSize (1));
    const Tavi::Int32 split = lines.GetTabFieldWidth (ValueColumn1) + lines.GetTabFieldWidth (ValueColumn2);
    // The second value column gets 40 percent, cut down to a whole number, and the first gets the
    // remainder: 201 splits into 121 and 80.
    EXPECT_EQ (lines.GetTabFieldWidth (ValueColumn2), Tavi::Int32 (split * 0.4));
    EXPECT_EQ (Controls ().lengthEdit->GetWidth (), lines.GetTabFieldWidth (ValueColumn1) - 4);

    // Widths asked below a column's minimum are raised to it, in the headers and the tab
    // fields alike, and the three headers still fill the list.
    const Tavi::Int32 keptName = lines.GetHeaderItemSize (1);
    const Tavi::Int32 keptOperator = lines.GetHeaderItemSize (2);
    // Far below, one below and exactly at the minimum. With h = 20 the pairs are 1 and 1, 59 and
    // 49, 60 and 50, and each must give 60 and 50.
    for (const auto& [name, op] : { std::pair { 1, 1 }, std::pair { 3 * h - 1, 49 }, std::pair { 3 * h, 50 } }) {
        list->LayoutTabs (short (name), short (op), 0);
        EXPECT_EQ (lines.GetHeaderItemSize (1), 3 * h) << name;
        EXPECT_EQ (lines.GetHeaderItemSize (2), 50) << op;
        EXPECT_EQ (lines.GetTabFieldWidth (NameColumn), 3 * h);
        EXPECT_EQ (lines.GetTabFieldBeginPosition (OperatorColumn), 3 * h);
        EXPECT_EQ (lines.GetTabFieldWidth (OperatorColumn), 50);
        EXPECT_EQ (lines.GetHeaderItemSize (1) + lines.GetHeaderItemSize (2) + lines.GetHeaderItemSize (3), lines.GetItemWidth ());
        // The last field has to end where the item ends; raising the first two columns must not
        // push the others past the edge.
        EXPECT_EQ (lines.GetTabFieldEndPosition (InformationColumn), lines.GetItemWidth ());
        // What is kept for later lists is what the list shows.
        list->LayoutTabs (0, 0, 0);
        EXPECT_EQ (lines.GetTabFieldWidth (NameColumn), 3 * h);
    }
    list->LayoutTabs (short (keptName), short (keptOperator), 0);
}

TEST_F (CriteriaListTest, ObserversAreToldLastAttachedFirstAndMayDetach)
{
    Create ();
    std::vector<int> order;
    struct Ordered : CriteriaListObserver {
        Ordered (std::vector<int>& order, int id, CriteriaList* detachFrom = nullptr) : order (order), id (id), detachFrom (detachFrom) {}
        void ListContentChanged () override
        {
            // Records the id before detaching, so the observer that leaves is still seen once.
            order.push_back (id);
            if (detachFrom != nullptr)
                detachFrom->Detach (*this);
        }
        std::vector<int>& order;
        int id;
        CriteriaList* detachFrom;
    };
    Ordered first (order, 1);
    Ordered second (order, 2, list.get ());
    list->Attach (first);
    list->Attach (second);
    list->ListContentChanged ();
    list->ListContentChanged ();
    // The second observer was attached last and is told first; it detaches during the call, yet
    // the first is still told. On the next call only the first is left, which gives 2, 1, 1.
    EXPECT_EQ (order, (std::vector<int> { 2, 1, 1 }));
    // The observer is a local object, so it has to be detached before the test ends and the list
    // outlives it.
    list->Detach (first);
}

TEST_F (CriteriaListTest, ExternalObserverFactoriesGiveEveryNewListAnObserver)
{
    // Each observer hears ListCreated once, for its own list, when the list is complete.
    struct Observer : CriteriaList::IExternalObserver {
        std::vector<CriteriaList*>& created;
        explicit Observer (std::vector<CriteriaList*>& created) : created (created) {}
        void ListCreated (CriteriaList& list) override { created.push_back (&list); }
    };
    struct Factory : CriteriaList::IExternalObserverFactory {
        int created = 0;
        std::vector<CriteriaList*> listsCreated;
        Tavi::Owner<CriteriaList::IExternalObserver> CreateObserver (CriteriaList&) override
        {
            ++created;
            return Tavi::NewOwner<Observer> (listsCreated);
        }
    } factory;
    // Registered before Create, because the factories are asked for observers while a list is
    // being built.
    CriteriaList::RegisterExternalObserverFactory (factory);
    Create ();
    EXPECT_EQ (factory.created, 1);
    ASSERT_EQ (factory.listsCreated.size (), 1u);
    EXPECT_EQ (factory.listsCreated[0], list.get ());
    // The factory is a local object in a shared registry, so it must be taken out before it goes
    // out of scope. The list made next shows that it is no longer asked.
    CriteriaList::UnregisterExternalObserverFactory (factory);
    DG::Panel otherPanel { PanelModule, PanelId };
    CriteriaList other (otherPanel, ListBoxItem, environment, MirelEF::CriteriaEnvironmentType1);
    EXPECT_EQ (factory.created, 1);
}

namespace {

const Tavi::Guid Unoffered ("{D4000000-0000-0000-0000-0000000000D1}");   // not in the add pop-up
const Tavi::Guid Other ("{D4000000-0000-0000-0000-0000000000D2}");

// Below the element type row: composites of rows naming Unoffered (U) or Other (O).
void FillComposites (CriteriaList& list, std::initializer_list<const char*> composites)
{
    // Runs on across composites, so each name is unique and tells where its row came from: "UOU",
    // "O", "U" become U0 O1 U2, O3 and U4.
    int serial = 0;
    for (const char* letters : composites) {
        // Built directly on the group, since AddNewCriterion puts rows of one attribute together
        // and would not give mixed composites such as "UOU".
        auto* composite = new CompositeCriteriaItem (list.GetGroup ());
        for (const char* c = letters; *c != '\0'; ++c) {
            auto* row = new ListSelectCriteriaListItem ((*c == 'U' ? "U" : "O") + std::to_string (serial++), ListSelectCriteriaListItem::SubType (1),
                                                        { "Regular", "Drawing" }, { 0, 2 });
            row->SetReferredAttributeGuid (*c == 'U' ? Unoffered : Other);
            row->SetLogicalOperator (SingleCriteriaItem::Or);
            composite->AddItem (row);
        }
    }
    list.FullRefreshList (true);
}

// What a user sees: every line's cells and colour, the selection and the borrowed controls.
std::vector<std::string> Snapshot (const CriteriaList& list)
{
    DG::SingleSelListBox& lines = list.GetListItem ();
    std::vector<std::string> seen;
    for (short line = 1; line <= lines.GetItemCount (); ++line) {
        std::string text;
        for (short column : { NameColumn, OperatorColumn, ValueColumn1, LogicalOperatorColumn })
            text += lines.GetTabItemText (line, column).ToUtf8 () + "|";
        // The colour is reduced to a word so that a mismatch can be read in the test output.
        text += lines.GetItemColor (line) == list.GetEnabledRowColor () ? "enabled" : "other";
        seen.push_back (text);
    }
    seen.push_back ("selected " + std::to_string (lines.GetSelectedItem ()));
    // Only whether a control is present is noted: each list has its own controls, so their
    // pointers would always differ.
    for (short column : { OperatorColumn, ValueColumn1, LogicalOperatorColumn })
        seen.push_back (lines.GetOnTabItem (column) != nullptr ? "control" : "none");
    std::string composites;
    // Row counts of the composites, the element type one first: "UOU", "UU", "OU" give "1 3 2 2 ".
    // This catches an empty composite, which no line would show.
    for (const CompositeCriteriaItem* composite : list.GetGroup ().EnumerateItems ())
        composites += std::to_string (composite->GetItemsCount ()) + " ";
    seen.push_back (composites);
    return seen;
}

}  // namespace

TEST_F (CriteriaListTest, DeactivatingAnAttributeEndsAsRemovingItsRowsOneByOne)
{
    struct Case {
        std::initializer_list<const char*> composites;
        short selectedLine;
    };
    const Case cases[] = {
        { { "UOU", "UU", "OU" }, 0 }, { { "UOU", "UU", "OU" }, 1 }, { { "UOU", "UU", "OU" }, 3 },
        { { "UOU", "UU", "OU" }, 7 }, { { "UOU", "UU", "OU" }, 8 }, { { "U", "O" }, 3 },
        { { "UU" }, 2 },              { { "O" }, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE (std::to_string (c.composites.size ()) + " composites, line " + std::to_string (c.selectedLine));
        Create ();
        DG::Panel otherPanel { PanelModule, PanelId };
        // The reference sits on a panel of its own but shares the environment, so both lists work
        // from the same tools and attributes.
        CriteriaList reference (otherPanel, ListBoxItem, environment, MirelEF::CriteriaEnvironmentType1);
        reference.InitListBox ();
        for (CriteriaList* l : { list.get (), &reference }) {
            FillComposites (*l, c.composites);
            if (c.selectedLine > 0)
                driver.SelectListBoxLine (l->GetListItem (), c.selectedLine);
        }
        // The rows are collected before any is removed, since removal changes the very composites
        // being walked through.
        Tavi::Array<SingleCriteriaItem*> referring;
        for (const CompositeCriteriaItem* composite : reference.GetGroup ().EnumerateItems ())
            for (SingleCriteriaItem* row : composite->EnumerateItems ())
                if (row->GetReferredAttributeGuid () == Unoffered)
                    referring.Push (row);
        for (SingleCriteriaItem* row : referring)
            reference.RemoveListItem (row);

        const int changes = observer.contentChanges;
        list->DeactivateCriteriaItem (Unoffered);
        EXPECT_EQ (Snapshot (*list), Snapshot (reference));
        EXPECT_EQ (Expression (), Print (reference.CreateCriterionExpression ()->GetCriterion ()));
        // Observers hear of a change exactly when some row named the attribute; the set with a
        // single O must stay silent.
        EXPECT_EQ (observer.contentChanges > changes, !referring.IsEmpty ());
        EXPECT_FALSE (list->IsCriteriaItemGuidInList (Unoffered));
        // The observer is used again by the next round's Create, so it leaves this list before the
        // list is destroyed.
        list->Detach (observer);
        list = nullptr;
    }
}

TEST_F (CriteriaListTest, ActivatingAnUnofferedAttributeRedrawsEveryRowNamingIt)
{
    Create ();
    FillComposites (*list, { "UOU", "O", "U" });
    // Disables every composite, including that of the element type row, so the statuses at the end
    // show exactly which ones the activation reached.
    for (CompositeCriteriaItem* composite : list->GetGroup ().EnumerateItems ())
        composite->SetStatus (DisabledOnUIKeepWhenStoring);
    // Marks each line with a colour and a name that a redraw would replace, which tells redrawn
    // lines from untouched ones.
    for (short line = 1; line <= Lines ().GetItemCount (); ++line) {
        Lines ().SetItemColor (line, DG::Colors::Black);
        Lines ().SetTabItemText (line, NameColumn, "stale");
    }
    const short count = Lines ().GetItemCount ();
    list->ActivateOrAddCriteriaItem (Unoffered);

    ASSERT_EQ (Lines ().GetItemCount (), count);                  // nothing added
    std::vector<std::string> names, colours;
    for (short line = 1; line <= count; ++line) {
        names.push_back (Cell (line, NameColumn));
        colours.push_back (Lines ().GetItemColor (line) == list->GetEnabledRowColor () ? "enabled" : "black");
    }
    EXPECT_EQ (names, (std::vector<std::string> { "stale", "U0", "stale", "", "stale", "U4" }));
    EXPECT_EQ (colours, (std::vector<std::string> { "black", "enabled", "black", "enabled", "black", "enabled" }));
    std::vector<CriteriaItemStatus> statuses;
    for (const CompositeCriteriaItem* composite : list->GetGroup ().EnumerateItems ())
        statuses.push_back (composite->GetStatus ());
    // Status belongs to the composite, so "UOU" is enabled as a whole, while the element type
    // composite and the lone "O" keep their old status.
    EXPECT_EQ (statuses, (std::vector<CriteriaItemStatus> { DisabledOnUIKeepWhenStoring, EnabledOnUI, DisabledOnUIKeepWhenStoring, EnabledOnUI }));
}
