/*
 * Checks how the element type pop-up is filled from a layout of tools and separators, and how a
 * click in it changes the chosen tool. Fill drops the layout entries that do not suit the
 * environment, the state and the listing, and tags each tool entry with its index in the tools of
 * the state. The click handler uses these tags to find the tool and then fills the pop-up again,
 * so positions have to be looked up anew after each click. The last two tests need no pop-up: they
 * cover the rule for which types a state accepts, and the layout entries themselves.
 */
#include <gtest/gtest.h>

#include "AttributeUIRegistry.hpp"
#include "MirelElemFilterUIMain.hpp"
#include "TestEnvironment.hpp"
#include "UI/CriteriaList/ElementTypePopUpFiller.hpp"
#include "UI/CriteriaList/ElementTypePopupListItem.hpp"
#include "model/ElemClasses.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/PopupItems.hpp"
#include "toolkit/UserControl.hpp"

using namespace CriteriaSetEditor;
using namespace CriteriaListTests;
using MirelElem::ElemType;
using MirelElem::Tool;

namespace {

using Filler = ElementTypePopUpFiller;
constexpr auto State0 = MirelEF::CriteriaEnvironmentState0;

const Tavi::Guid& Class (const MirelElem::ClassInfo& info) { return info.GetClassGuid (); }

// Gives each test a fresh environment, pop-up and filler over the same six tools. Their order in
// toolsOfState fixes the entry data: wall 0, slab 1, column 2, beam 3, garage door 4 and arrow 5.
class PopUpFillerTest : public ::testing::Test {
protected:
    PopUpFillerTest ()
    {
        wall = environment.ToolOf (Class (MirelElem::Wall::GetClassInfo ()));
        slab = environment.ToolOf (Class (MirelElem::Slab::GetClassInfo ()));
        column = environment.ToolOf (Class (MirelElem::Column::GetClassInfo ()));
        beam = environment.ToolOf (Class (MirelElem::Beam::GetClassInfo ()));
        // The garage door is a variation of the door class, so it is looked up with class and
        // variation together and not by class alone as the others are.
        garageDoor = environment.GetRegistry ().GetTool (ElemType (Class (MirelElem::Door::GetClassInfo ()), MirelElem::DoorGarageVariation));
        arrow = environment.ToolOf (Class (MirelElem::ArrowSelection::GetClassInfo ()));
        environment.toolsOfState = Tavi::Array<Tool> { wall, slab, column, beam, garageDoor, arrow };
        Tavi::HashSet<ElemType> standard;
        // The garage door is left out, which makes it the one non-standard tool here. The arrow is
        // included, so when it is missing from a listing that is not for being non-standard.
        for (const Tool& tool : { wall, slab, column, beam, arrow })
            standard.Add (environment.GetRegistry ().GetElemType (tool));
        environment.standardTypes = standard;
    }

    // One word per entry: the tool's name, "---" for a separator, or the text of a
    // composite or tail entry.
    std::vector<std::string> Entries () const
    {
        std::vector<std::string> result;
        // Pop-up positions count from 1, so the last valid one equals the item count.
        for (Tavi::Int16 i = 1; i <= popup.GetItemCount (); ++i)
            result.push_back (popup.IsSeparator (i) ? "---" : popup.GetItemText (i).ToUtf8 ());
        return result;
    }
    // Reads the tool information without testing for it, so use this just for tools that have not
    // been put into toolsWithoutInfo.
    std::string Name (const Tool& tool) const { return environment.GetToolRegistry ().GetToolInfo (tool)->name.ToUtf8 (); }
    // In the tests below, index 3 is the entry for all types, 4 drawing elements, 5 model
    // elements, 8 the text of a tool without information, and 9 the "more tools" entry.
    static std::string Text (int index) { return MirelElemFilterUI::GetResourceString (30501, index).ToUtf8 (); }

    // Finds an entry by its data and returns 0 when there is none, which cannot be mistaken for a
    // real position. Separators are skipped so that their data cannot match a tool index.
    Tavi::Int16 PositionOf (Tavi::Int64 data) const
    {
        for (Tavi::Int16 i = 1; i <= popup.GetItemCount (); ++i)
            if (!popup.IsSeparator (i) && popup.GetItemData (i) == data)
                return i;
        return 0;
    }

    // Members are built in the order they are declared, so the environment must stay ahead of the
    // filler and the panel ahead of the pop-up, as each is passed to the later one.
    TestEnvironment environment;
    DG::Panel panel { "Filler", 400, 300 };
    DG::PopupMenu popup { panel, DG::Rect (0, 0, 20, 20) };
    Filler filler { environment };
    Tool wall, slab, column, beam, garageDoor, arrow;
};

}  // namespace

// The full standard listing consists of the composite entries, a separator, the tools of the
// layout and the "more tools" entry. The arrow and the garage door are in the layout but must not
// show up: one is a selection tool, the other is not standard.
TEST_F (PopUpFillerTest, CompositeEntriesToolsAndTailInTheStandardListing)
{
    environment.layout = Tavi::Array<ElementTypePopupListItem> {
        ElementTypePopupListItem::CreateElementTypeItem (wall), ElementTypePopupListItem::CreateElementTypeItem (arrow),
        ElementTypePopupListItem::CreateStandardSeperatorItem (), ElementTypePopupListItem::CreateElementTypeItem (slab),
        ElementTypePopupListItem::CreateElementTypeItem (garageDoor),
    };
    filler.Fill (popup, Tavi::NullGuid, MirelEF::CriteriaEnvironmentType1, Filler::StandardToolsOnly, State0);
    EXPECT_EQ (Entries (), (std::vector<std::string> { Text (3), Text (5), Text (4), "---", Name (wall), "---", Name (slab), Text (9) }));
    EXPECT_EQ (popup.GetItemData (1), Filler::AllTypesData);
    EXPECT_EQ (popup.GetItemData (2), Filler::ModelElementsData);
    EXPECT_EQ (popup.GetItemData (3), Filler::DrawingElementsData);
    EXPECT_EQ (popup.GetItemData (5), 0);    // index of the wall in the tools of the state
    // The slab is the seventh entry, but its data is 1, its index in the tools of the state. Data
    // and position must not be confused.
    EXPECT_EQ (popup.GetItemData (7), 1);
    EXPECT_EQ (popup.GetItemData (8), Filler::MoreToolsData);

    // Collision detection has no drawing elements.
    filler.Fill (popup, Tavi::NullGuid, MirelEF::CollisionDetectionEnvironment, Filler::StandardToolsOnly, State0);
    // PositionOf gives 0 for a missing entry, so this checks that the entry is absent, while the
    // next line checks that the model elements stay.
    EXPECT_EQ (PositionOf (Filler::DrawingElementsData), 0);
    EXPECT_NE (PositionOf (Filler::ModelElementsData), 0);
}

// With this environment the composite entries and the "more tools" entry are both left out. As a
// result the layout's first separator would lead the list, so it is dropped too.
TEST_F (PopUpFillerTest, FloorPlanOverrideListsOnlyTheTools)
{
    environment.layout = Tavi::Array<ElementTypePopupListItem> {
        ElementTypePopupListItem::CreateStandardSeperatorItem (), ElementTypePopupListItem::CreateElementTypeItem (wall),
        ElementTypePopupListItem::CreateElementTypeItem (slab),
    };
    filler.Fill (popup, Tavi::NullGuid, MirelEF::FloorPlanDisplayOverrideEnvironment, Filler::StandardToolsOnly,
                 MirelEF::CriteriaEnvironmentState13);
    EXPECT_EQ (Entries (), (std::vector<std::string> { Name (wall), Name (slab) }));
}

TEST_F (PopUpFillerTest, SubElementEditModeListsAllTypesAndUnfilteredTools)
{
    environment.layout = Tavi::Array<ElementTypePopupListItem> {
        ElementTypePopupListItem::CreateElementTypeItem (garageDoor), ElementTypePopupListItem::CreateElementTypeItem (arrow),
    };
    const Tavi::Guid mode = Class (MirelElem::Stair::GetClassInfo ());
    // The mode guid is set, which changes the filtering: the garage door and the arrow are both
    // listed although standard tools alone were asked for. Of the composite entries just "all
    // types" remains, and there is no "more tools" entry.
    filler.Fill (popup, mode, MirelEF::CriteriaEnvironmentType0, Filler::StandardToolsOnly, MirelEF::StairSubElemState);
    EXPECT_EQ (Entries (), (std::vector<std::string> { Text (3), "---", Name (garageDoor), Name (arrow) }));
}

TEST_F (PopUpFillerTest, SeparatorsNeverLeadNeverDoubleAndNonStandardOnesNeedAllTools)
{
    // A tool without information has no name to show, so the column is skipped in both listings
    // below, whatever the layout says.
    environment.toolsWithoutInfo.Add (column);
    environment.layout = Tavi::Array<ElementTypePopupListItem> {
        ElementTypePopupListItem::CreateStandardSeperatorItem (),    ElementTypePopupListItem::CreateElementTypeItem (wall),
        ElementTypePopupListItem::CreateStandardSeperatorItem (),    ElementTypePopupListItem::CreateStandardSeperatorItem (),
        ElementTypePopupListItem::CreateElementTypeItem (slab),      ElementTypePopupListItem::CreateNotStandardSeperatorItem (),
        ElementTypePopupListItem::CreateElementTypeItem (garageDoor), ElementTypePopupListItem::CreateStandardSeperatorItem (),
        ElementTypePopupListItem::CreateElementTypeItem (column),    ElementTypePopupListItem::CreateStandardSeperatorItem (),
        ElementTypePopupListItem::CreateElementTypeItem (beam),
    };
    filler.Fill (popup, Tavi::NullGuid, MirelEF::FloorPlanDisplayOverrideEnvironment, Filler::StandardToolsOnly, State0);
    // The garage door is not standard and the column has no tool information: nothing is
    // listed between the separators after the slab, so none of them is appended.
    EXPECT_EQ (Entries (), (std::vector<std::string> { Name (wall), "---", Name (slab), Name (beam) }));

    // With all tools asked for, the non-standard separator counts and the garage door follows it.
    // The separators on both sides of the skipped column collapse into one, and the double one
    // after the wall does as well.
    filler.Fill (popup, Tavi::NullGuid, MirelEF::FloorPlanDisplayOverrideEnvironment, Filler::AllTools, State0);
    EXPECT_EQ (Entries (), (std::vector<std::string> { Name (wall), "---", Name (slab), "---", Name (garageDoor), "---", Name (beam) }));
}

// A chosen tool that the listing would filter out still has to be visible, otherwise the pop-up
// could not show the current choice.
TEST_F (PopUpFillerTest, ANonStandardCurrentToolIsListedOnceBeforeMoreTools)
{
    // Must come before Fill, which takes the current tool into account when it decides what to
    // append.
    filler.SetCurrentlySelectedTool (environment.GetRegistry ().CreateToolType (garageDoor));
    filler.Fill (popup, Tavi::NullGuid, MirelEF::CriteriaEnvironmentType1, Filler::StandardToolsOnly, State0);
    const std::vector<std::string> entries = Entries ();
    EXPECT_EQ (std::count (entries.begin (), entries.end (), Name (garageDoor)), 1);
    ASSERT_GE (entries.size (), 2u);
    // The "more tools" entry stays last, so the added tool stands directly in front of it.
    EXPECT_EQ (entries[entries.size () - 2], Name (garageDoor));
    EXPECT_EQ (entries.back (), Text (9));
    // The selection tools are never offered.
    EXPECT_EQ (std::count (entries.begin (), entries.end (), Name (arrow)), 0);
}

// Follows one pop-up through three clicks: asking for more tools, picking a non-standard one and
// picking a composite. The return value tells the caller whether the choice itself changed, not
// whether the pop-up was filled again.
TEST_F (PopUpFillerTest, MoreToolsKeepsTheChoiceAndAToolChangesIt)
{
    filler.SetCurrentlySelectedTool (environment.GetRegistry ().CreateToolType (slab));
    // Fills the pop-up, sets its look and checks the current tool. The given 18 results in a width
    // of 14.
    filler.InitializeToolPopup (popup, 18, MirelEF::CriteriaEnvironmentType1, State0, Tavi::NullGuid);
    EXPECT_EQ (popup.GetWidth (), 14);
    EXPECT_EQ (popup.GetButtonType (), 3);
    // Data 1 is the slab's index in the tools of the state.
    EXPECT_TRUE (popup.IsItemChecked (PositionOf (1)));

    Tavi::Array<Filler::SubElemInfo> subElems;
    // Setting the value stands for the user's click: the handler reads the chosen entry from the
    // pop-up.
    popup.SetValue (PositionOf (Filler::MoreToolsData));
    EXPECT_EQ (filler.HandleToolPopupClickEvent (popup, false, MirelEF::CriteriaEnvironmentType1, State0, Tavi::NullGuid, subElems),
               Filler::ElemTypeNotChanged);
    EXPECT_EQ (filler.GetCurrentlySelectedTool ().GetElemType (), environment.GetRegistry ().GetElemType (slab));
    EXPECT_NE (PositionOf (4), 0);                         // the garage door is listed now
    // The list already shows all tools, so the entry that asks for them is gone.
    EXPECT_EQ (PositionOf (Filler::MoreToolsData), 0);
    EXPECT_TRUE (popup.IsItemChecked (PositionOf (1)));

    // The position is looked up again because the handler has refilled the pop-up since the last
    // click.
    popup.SetValue (PositionOf (4));
    EXPECT_EQ (filler.HandleToolPopupClickEvent (popup, false, MirelEF::CriteriaEnvironmentType1, State0, Tavi::NullGuid, subElems),
               Filler::ElemTypeChanged);
    EXPECT_EQ (filler.GetCurrentlySelectedTool ().GetElemType (), environment.GetRegistry ().GetElemType (garageDoor));
    // A click that changes the tool moves the tracked tool along with it.
    EXPECT_EQ (filler.GetTrackedTool (), filler.GetCurrentlySelectedTool ());
    // Back to the standard listing, where the non-standard choice stays visible and checked.
    EXPECT_NE (PositionOf (Filler::MoreToolsData), 0);
    EXPECT_TRUE (popup.IsItemChecked (PositionOf (4)));
    // Just the new choice may be checked, so the mark on the slab has to be gone after the refill.
    EXPECT_FALSE (popup.IsItemChecked (PositionOf (1)));

    popup.SetValue (PositionOf (Filler::ModelElementsData));
    EXPECT_EQ (filler.HandleToolPopupClickEvent (popup, false, MirelEF::CriteriaEnvironmentType1, State0, Tavi::NullGuid, subElems),
               Filler::ElemTypeChanged);
    // The data of a composite entry is no tool index; the handler turns it into a composite tool
    // type of the matching kind.
    EXPECT_EQ (filler.GetCurrentlySelectedTool (), MirelElem::ToolType::Composite (MirelElem::ModelElemTypes));
    EXPECT_EQ (filler.GetPreviewText (Tavi::NullGuid, subElems), Text (5));
}

// The preview follows the tracked tool unless a sub-element is chosen, in which case the
// sub-element's name is shown.
TEST_F (PopUpFillerTest, PreviewTextAndSubElements)
{
    // Before any choice is made, the filler stands on all types.
    EXPECT_EQ (filler.GetPreviewText (Tavi::NullGuid, {}), Text (3));
    filler.SetTrackedTool (environment.GetRegistry ().CreateToolType (wall));
    EXPECT_EQ (filler.GetPreviewText (Tavi::NullGuid, {}), Name (wall));
    environment.toolsWithoutInfo.Add (wall);
    // The tracked tool is still the wall, but without information there is no name, so a fallback
    // text takes its place.
    EXPECT_EQ (filler.GetPreviewText (Tavi::NullGuid, {}), Text (8));

    // A tool with sub-groups lists itself, a separator and its sub-groups in registry order.
    const ElemType mesh (Class (MirelElem::Mesh::GetClassInfo ()));
    const Tavi::Guid ridge ("{C3000000-0000-0000-0000-0000000000F1}");
    const Tavi::Guid valley ("{C3000000-0000-0000-0000-0000000000F2}");
    MirelEF::AttributeUIRegistry::GetInstance ().RegisterSubGroupType (ridge, mesh, "Ridge", DG::Icon (0, 1));
    MirelEF::AttributeUIRegistry::GetInstance ().RegisterSubGroupType (valley, mesh, "Valley", DG::Icon (0, 2));
    filler.SetCurrentlySelectedTool (environment.GetRegistry ().CreateToolTypeByElemType (mesh));
    // Brings the tracked tool up to the selected one, as the wall was tracked until now.
    filler.TrackSelectedTool ();
    Tavi::Array<Filler::SubElemInfo> subElems;
    filler.FillSubElems (subElems);
    // Two sub-groups give four entries: the mesh itself, the separator, Ridge and Valley.
    ASSERT_EQ (subElems.size (), 4u);
    EXPECT_EQ (subElems[0].name, Name (environment.GetRegistry ().GetTool (mesh)));
    // The separator is recognised by its null guid, so a null guid in this list does not name a
    // sub-group.
    EXPECT_TRUE (subElems[1].guid.IsNull ());
    EXPECT_EQ (subElems[1].name, "-");
    EXPECT_EQ (subElems[2].guid, ridge);
    EXPECT_EQ (subElems[3].name, "Valley");
    // The name is found in the given array by guid, so the array must have been filled for the
    // same tool.
    EXPECT_EQ (filler.GetPreviewText (valley, subElems), "Valley");

    filler.SetCurrentlySelectedTool (environment.GetRegistry ().CreateToolType (slab));
    filler.FillSubElems (subElems);
    // The slab has no sub-groups, so not even its own entry is listed. The array still held the
    // four mesh entries, which shows that the filler clears it before use.
    EXPECT_TRUE (subElems.IsEmpty ());
}

// Sets the types that belong to a sub-element state against ordinary ones, in both directions: a
// frame is refused where a wall is accepted, and the other way round.
TEST (ElemTypeUsability, SelectionToolsNeverAndSubElementsOnlyInTheirStates)
{
    const ElemType arrow (Class (MirelElem::ArrowSelection::GetClassInfo ()));
    const ElemType marquee (Class (MirelElem::MarqueeSelection::GetClassInfo ()));
    const ElemType wall (Class (MirelElem::Wall::GetClassInfo ()));
    const ElemType frame (Class (MirelElem::CWFrame::GetClassInfo ()));
    const ElemType tread (Class (MirelElem::StairTread::GetClassInfo ()));
    const ElemType beam (Class (MirelElem::Beam::GetClassInfo ()));
    const ElemType room (Class (MirelElem::Room::GetClassInfo ()));
    // Goes through states 0 to 14 and adds the number to the message, so a failure tells which
    // state let a selection tool in.
    for (int state = 0; state <= 14; ++state) {
        EXPECT_FALSE (IsElemTypeUsableIn (arrow, MirelEF::CriteriaEnvironmentState (state))) << state;
        EXPECT_FALSE (IsElemTypeUsableIn (marquee, MirelEF::CriteriaEnvironmentState (state))) << state;
    }
    EXPECT_TRUE (IsElemTypeUsableIn (wall, MirelEF::CriteriaEnvironmentState0));
    EXPECT_FALSE (IsElemTypeUsableIn (frame, MirelEF::CriteriaEnvironmentState0));
    EXPECT_TRUE (IsElemTypeUsableIn (frame, MirelEF::CurtainWallSubElemState));
    EXPECT_FALSE (IsElemTypeUsableIn (wall, MirelEF::CurtainWallSubElemState));
    EXPECT_TRUE (IsElemTypeUsableIn (tread, MirelEF::StairSubElemState));
    // The beam is an ordinary type, yet it is accepted in its own sub-element state, unlike the
    // wall in the curtain wall state.
    EXPECT_TRUE (IsElemTypeUsableIn (beam, MirelEF::BeamSubElemState));
    // The tread is accepted in two states, its own and this one, while the wall is refused here.
    EXPECT_TRUE (IsElemTypeUsableIn (tread, MirelEF::OtherSubElemState));
    EXPECT_TRUE (IsElemTypeUsableIn (room, MirelEF::CriteriaEnvironmentState6));
    EXPECT_FALSE (IsElemTypeUsableIn (wall, MirelEF::OtherSubElemState));
}

// Entries are plain values that can be compared, so no environment is needed and the tool may be
// made from bare numbers.
TEST (ElementTypePopupListItem, FactoriesEqualityAndVisitor)
{
    const Tool wall (1, 0);
    const auto item = ElementTypePopupListItem::CreateElementTypeItem (wall);
    EXPECT_FALSE (item.IsSeperator ());
    EXPECT_TRUE (ElementTypePopupListItem::CreateStandardSeperatorItem ().IsStandardSeperator ());
    EXPECT_TRUE (ElementTypePopupListItem::CreateNotStandardSeperatorItem ().IsSeperator ());
    EXPECT_FALSE (ElementTypePopupListItem::CreateNotStandardSeperatorItem ().IsStandardSeperator ());
    EXPECT_EQ (item, ElementTypePopupListItem::CreateElementTypeItem (Tool (1, 0)));
    // Both numbers of the tool take part in the comparison: 1, 0 and 1, 1 are different entries.
    EXPECT_FALSE (item == ElementTypePopupListItem::CreateElementTypeItem (Tool (1, 1)));
    // Two separators are equal just when they are of the same kind, although neither carries a
    // tool of interest.
    EXPECT_FALSE (ElementTypePopupListItem::CreateStandardSeperatorItem () == ElementTypePopupListItem::CreateNotStandardSeperatorItem ());

    // Adds one mark per visit, so a single string shows which function was called, in what order
    // and with which tool: type id 1 gives "T1".
    struct Recorder : ElementTypePopupListItemVisitor {
        std::string seen;
        void VisitElementTypeItem (const ElementTypePopupListItem& i) override { seen += "T" + std::to_string (i.GetTool ().GetTypeId ()); }
        void VisitStandardSeperator () override { seen += "S"; }
        void VisitNotStandardSeperator () override { seen += "N"; }
    } recorder;
    item.Visit (recorder);
    ElementTypePopupListItem::CreateStandardSeperatorItem ().Visit (recorder);
    ElementTypePopupListItem::CreateNotStandardSeperatorItem ().Visit (recorder);
    EXPECT_EQ (recorder.seen, "T1SN");

    // Deriving from the entry gives access to its constructor, so a separator kind can be set that
    // the three factory functions do not produce.
    struct Corrupt : ElementTypePopupListItem {
        Corrupt () : ElementTypePopupListItem (MirelElem::ZeroTool, SeperatorType (7)) {}
    };
    try {
        Corrupt ().Visit (recorder);
        // Reached just when Visit returns normally. Without it, an unknown kind that was silently
        // ignored would pass the test.
        ADD_FAILURE () << "no exception";
    } catch (const Tavi::Exception& e) {
        EXPECT_STREQ (e.what (), "Unexpected SeparatorType!");
    }
}
