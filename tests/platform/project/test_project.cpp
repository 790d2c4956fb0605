// The project object: element sets, elements, hotlinks, element origin, modification.
#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "model/ElemClasses.hpp"
#include "project/HotlinkTextContext.hpp"
#include "project/ProjectEvaluationSettings.hpp"
#include "project/Project.hpp"

using Tavi::Guid;
using Tavi::Id;
using Tavi::NewRef;

namespace {

// The wall comes from the general heap, not from a project's storage, and belongs to no project
// yet. The floor is not checked here; that happens when a project is asked to add the wall.
Tavi::Ref<EDB::GeneralElem> MakeWall (Tavi::Int16 floor)
{
    auto wall = NewRef<EDB::GeneralElem> (Id::Generate (), MirelElem::Wall::GetClassInfo ().GetBaseElemType ());
    wall->SetFloorIndex (floor);
    return wall;
}

// Gives each test a project with floors -1 to 2 and one floor plan. Tests depend on that range:
// floors 3 and -2 serve as missing ones.
class ProjectTest : public ::testing::Test {
protected:
    void SetUp () override
    {
        // A fatal failure in SetUp keeps the test body from running, so tests can take the floors
        // and the plan for granted.
        for (Tavi::Int16 i = -1; i <= 2; ++i)
            ASSERT_TRUE (project.GetFloorStructure ().AddFloor ({ i, Tavi::UniString::Printf ("Floor %d", i) }));
        // Made before any set that a test adds, which makes it the project's first floor plan and
        // gives it the lowest creation stamp.
        plan = project.AddElemSet (PRJ::ElemSetKind::FloorPlan, "Plan");
        ASSERT_NE (plan, nullptr);
    }

    PRJ::Project       project;
    // Declared after the project, so this reference is released before the project is torn down.
    Tavi::Ref<PRJ::ElemSet> plan;
};

}  // namespace

TEST_F (ProjectTest, ElementSetsCarryIncreasingStampsAndKinds)
{
    auto detail = project.AddElemSet (PRJ::ElemSetKind::Detail, "D1");
    auto worksheet = project.AddElemSet (PRJ::ElemSetKind::Worksheet, "W1");
    auto section = project.AddElemSet (PRJ::ElemSetKind::Section, "S1");
    auto secondPlan = project.AddElemSet (PRJ::ElemSetKind::FloorPlan, "Plan 2");
    EXPECT_LT (plan->GetCreationStamp (), detail->GetCreationStamp ());
    EXPECT_LT (detail->GetCreationStamp (), worksheet->GetCreationStamp ());
    EXPECT_TRUE (detail->IsDetailKind ());
    EXPECT_TRUE (worksheet->IsDetailKind ());
    EXPECT_FALSE (section->IsDetailKind ());
    EXPECT_EQ (project.GetFloorPlanElemSet ().Get (), plan.Get ());   // the first floor plan
    // The GUID is already taken by a set in this project. The new name does not help, and the
    // refusal is a null result.
    EXPECT_EQ (project.AddElemSet (PRJ::ElemSetKind::Detail, "again", detail->GetGuid ()), nullptr);
    EXPECT_NE (secondPlan, nullptr);
    // Name and kind must convert both ways without loss. The check after the loop shows that the
    // enumerator's own spelling is not such a name, and that an unknown name gives an empty
    // optional.
    for (PRJ::ElemSetKind kind : { PRJ::ElemSetKind::FloorPlan, PRJ::ElemSetKind::Layout, PRJ::ElemSetKind::Worksheet })
        EXPECT_EQ (PRJ::ElemSetKindFromName (PRJ::ElemSetKindName (kind)), kind);
    EXPECT_FALSE (PRJ::ElemSetKindFromName ("FloorPlan").has_value ());
}

TEST_F (ProjectTest, AddElemRefusesDuplicatesMissingFloorsAndForeignSets)
{
    auto wall = MakeWall (1);
    EXPECT_EQ (project.AddElem (*plan, wall), Tavi::NoError);
    EXPECT_EQ (project.AddElem (*plan, wall), Tavi::ErrParam);                 // same id
    EXPECT_EQ (project.AddElem (*plan, MakeWall (3)), Tavi::ErrParam);         // no floor 3
    EXPECT_EQ (project.AddElem (*plan, MakeWall (-2)), Tavi::ErrParam);
    EXPECT_EQ (project.AddElem (*plan, nullptr), Tavi::ErrParam);

    // A set of another project is refused even though floor 0 exists in this one, so the set
    // itself is the reason.
    PRJ::Project other;
    auto foreign = other.AddElemSet (PRJ::ElemSetKind::FloorPlan, "Other");
    EXPECT_EQ (project.AddElem (*foreign, MakeWall (0)), Tavi::ErrParam);

    // Six calls were made and one succeeded. A refusal must leave both the project's index and the
    // set's own list untouched, otherwise the two would disagree.
    EXPECT_EQ (project.GetElemCount (), 1u);
    EXPECT_EQ (plan->GetElems ().size (), 1u);   // nothing refused is left in the set
    EXPECT_EQ (project.FindElem (wall->GetId ()).Get (), wall.Get ());
    EXPECT_EQ (project.FindElemSetOfElem (wall->GetId ()).Get (), plan.Get ());
    // An unknown id gives a null reference and no error.
    EXPECT_TRUE (project.FindElem (Id::Generate ()).IsNull ());
}

// Enough elements in two sets for the index to grow several times, with and without room
// reserved first.
TEST_F (ProjectTest, ManyElementsAreFoundInTheirSetsAndKeepTheirOrder)
{
    auto second = project.AddElemSet (PRJ::ElemSetKind::Section, "Section");
    // Only 100 places are reserved, but this set receives 1500 elements, so it has to grow past
    // the reservation. The plan gets no reservation at all.
    project.ReserveElems (*second, 100);
    std::vector<Tavi::Ref<EDB::GeneralElem>> added;
    for (int i = 0; i < 3000; ++i) {
        // Floors 0, 1 and 2 all exist in the fixture, so no add is refused for its floor.
        added.push_back (MakeWall (Tavi::Int16 (i % 3)));
        ASSERT_EQ (project.AddElem (i % 2 == 0 ? *plan : *second, added.back ()), Tavi::NoError);
    }
    EXPECT_EQ (project.GetElemCount (), 3000u);
    for (std::size_t i = 0; i < added.size (); ++i) {
        const Id& id = added[i]->GetId ();
        ASSERT_TRUE (project.ContainsElem (id));
        EXPECT_EQ (project.FindElem (id).Get (), added[i].Get ());
        EXPECT_EQ (project.FindElemSetOfElem (id).Get (), (i % 2 == 0 ? plan : second).Get ());
        // Ids are unique across the whole project: the odd elements sit in the section, yet adding
        // them to the plan is refused too.
        EXPECT_EQ (project.AddElem (*plan, added[i]), Tavi::ErrParam);
    }
    // Lookups of absent ids must end with a miss even when the index is well filled.
    for (int i = 0; i < 1000; ++i)
        EXPECT_FALSE (project.ContainsElem (Id::Generate ()));
    EXPECT_EQ (project.GetElemCount (), 3000u);

    std::vector<const EDB::GeneralElem*> order;
    project.EnumerateElems ([&] (const PRJ::ElemSet&, Tavi::ConstRef<EDB::GeneralElem> e) { order.push_back (e.Get ()); });
    ASSERT_EQ (order.size (), added.size ());
    // Enumeration goes set by set, the plan first, and in order of adding within each. So order[3]
    // is added[6], and order[1503] is added[7].
    for (std::size_t i = 0; i < 1500; ++i) {
        EXPECT_EQ (order[i], added[2 * i].Get ());
        EXPECT_EQ (order[1500 + i], added[2 * i + 1].Get ());
    }
}

// Elements made in the project's storage live while anyone holds one, the project or not.
TEST (ProjectElemStorage, MadeElementsOutliveTheProject)
{
    const MirelElem::ElemType wall = MirelElem::Wall::GetClassInfo ().GetBaseElemType ();
    const Guid rating = Guid::Generate ();
    // Declared outside the block, so these references are still held when the project is destroyed
    // at the closing brace.
    std::vector<Tavi::Ref<EDB::GeneralElem>> kept;
    {
        PRJ::Project project;
        auto plan = project.AddElemSet (PRJ::ElemSetKind::FloorPlan, "Plan");
        for (int i = 0; i < 1000; ++i) {   // many blocks of storage
            // MakeElem only creates the element in the project's storage. It joins a set through
            // the separate AddElem call below.
            auto elem = project.MakeElem (Id::Generate (), wall);
            elem->SetText (EDB::TextKind::Name, Tavi::UniString::Printf ("a name long enough for the heap, number %d", i));
            elem->SetValue (rating, Tavi::IntValue (i));
            // The element is constructed in memory cut from larger blocks, so its alignment
            // depends on how the pieces are cut.
            ASSERT_EQ (reinterpret_cast<std::uintptr_t> (elem.Get ()) % alignof (EDB::GeneralElem), 0u);
            ASSERT_EQ (project.AddElem (*plan, elem), Tavi::NoError);
            // Keeps ten elements, numbers 0, 100 and so on up to 900, spread over the storage so
            // that they do not all sit in one block.
            if (i % 100 == 0)
                kept.push_back (elem);
        }
        EXPECT_EQ (project.FindElem (kept[3]->GetId ()).Get (), kept[3].Get ());
    }
    // The project is gone here. Entry k is element k * 100, so kept[3] must still carry the name
    // and the value of number 300.
    for (std::size_t k = 0; k < kept.size (); ++k) {
        EXPECT_EQ (kept[k]->GetElemType (), wall);
        EXPECT_EQ (*kept[k]->GetText (EDB::TextKind::Name), Tavi::UniString::Printf ("a name long enough for the heap, number %d", int (k * 100)));
        EXPECT_EQ (Tavi::IntValue::Get (*kept[k]->GetValue (rating)), Tavi::Int64 (k * 100));
        // Writing must work as well as reading: a text set now still needs the element to be fully
        // usable.
        kept[k]->SetText (EDB::TextKind::Content, "still there");
    }
}

// The storage counts its holders ahead, a stock at a time: across several stocks, with
// elements dropped while others are made and the last ones dropped on another thread, it
// goes when its last holder does (a count off either way shows in a sanitizer build, as a
// leak or as a use after free).
TEST (ProjectElemStorage, GoesWithItsLastElementOnAnyThread)
{
    const MirelElem::ElemType wall = MirelElem::Wall::GetClassInfo ().GetBaseElemType ();
    std::vector<Tavi::Ref<EDB::GeneralElem>> kept;
    {
        PRJ::Project project;
        auto plan = project.AddElemSet (PRJ::ElemSetKind::FloorPlan, "Plan");
        for (int i = 0; i < 3000; ++i) {
            // Some only in the project, some only kept, some in both, some dropped at once.
            auto elem = project.MakeElem (Id::Generate (), wall);
            elem->SetText (EDB::TextKind::Name, Tavi::UniString::Printf ("element %d", i));
            // The two conditions repeat every six elements: 0 is in the project and kept, 3 only
            // in the project, 2 and 4 only kept, and 1 and 5 end with their iteration.
            if (i % 3 == 0) {
                ASSERT_EQ (project.AddElem (*plan, elem), Tavi::NoError);
            }
            if (i % 2 == 0)
                kept.push_back (elem);
        }
    }
    // The thread is joined in the same statement, so capturing the local vector by reference is
    // valid. Even numbers were kept, so entry k is element 2 * k.
    std::thread ([&kept] {
        for (std::size_t k = 0; k < kept.size (); ++k)
            EXPECT_EQ (*kept[k]->GetText (EDB::TextKind::Name), Tavi::UniString::Printf ("element %d", int (2 * k)));
        // Clearing inside the thread drops the last references here. Left to the vector's
        // destructor, they would be dropped on the main thread.
        kept.clear ();
    }).join ();
}

// A project's teardown ends the elements only it holds at once, and that is a change; an
// element someone else holds lives on and notes its own end later, the usual way.
TEST (ProjectElemStorage, TeardownNotesTheEndsOfWhatOnlyItHolds)
{
    const MirelElem::ElemType wall = MirelElem::Wall::GetClassInfo ().GetBaseElemType ();
    Tavi::Ref<EDB::GeneralElem> kept;
    Tavi::UInt64 before = 0;
    {
        PRJ::Project project;
        auto plan = project.AddElemSet (PRJ::ElemSetKind::FloorPlan, "Plan");
        for (int i = 0; i < 1000; ++i) {
            auto elem = project.MakeElem (Id::Generate (), wall);
            elem->SetValue (Guid::Generate (), Tavi::StringValue ("a value long enough for the heap"));
            ASSERT_EQ (project.AddElem (*plan, elem), Tavi::NoError);
            // One element from the middle gets a second holder, so teardown has to pass over it
            // among those it ends.
            if (i == 700)
                kept = elem;
        }
        // Taken as the last step inside the block, so the only thing between this stamp and the
        // next reading is the release of the plan reference and the project's teardown.
        before = EDB::GetChangeStamp ();
    }
    EXPECT_GT (EDB::GetChangeStamp (), before);
    // The stamp is read again before each step, so that each comparison proves a change from that
    // step alone. Only growth is checked, not by how much.
    before = EDB::GetChangeStamp ();
    kept->SetText (EDB::TextKind::Content, "kept");
    EXPECT_GT (EDB::GetChangeStamp (), before);
    before = EDB::GetChangeStamp ();
    // Drops the last reference, so the element ends here, long after its project.
    kept.Clear ();
    EXPECT_GT (EDB::GetChangeStamp (), before);
}

// A teardown among elements of several kinds of storage: those of another project's storage
// and of the heap that only it holds, and a set someone else holds with its elements (a
// count off shows in a sanitizer build).
TEST (ProjectElemStorage, TeardownLeavesOtherStorageAndHeldSetsAlone)
{
    const MirelElem::ElemType wall = MirelElem::Wall::GetClassInfo ().GetBaseElemType ();
    Tavi::ConstRef<PRJ::ElemSet> keptSet;
    // Outlives the inner project, so the storage behind the elements it makes is still in use by a
    // living project during the teardown.
    PRJ::Project other;
    {
        PRJ::Project project;
        auto plan = project.AddElemSet (PRJ::ElemSetKind::FloorPlan, "Plan");
        auto section = project.AddElemSet (PRJ::ElemSetKind::Section, "Section");
        for (int i = 0; i < 2000; ++i) {
            auto elem = project.MakeElem (Id::Generate (), wall);
            elem->SetText (EDB::TextKind::Name, Tavi::UniString::Printf ("a name long enough for the heap, number %d", i));
            ASSERT_EQ (project.AddElem (i % 2 == 0 ? *plan : *section, elem), Tavi::NoError);
        }
        // Made by the other project but added only here, so this project's set becomes the sole
        // holder once the temporary reference is gone.
        ASSERT_EQ (project.AddElem (*plan, other.MakeElem (Id::Generate (), wall)), Tavi::NoError);
        // This one comes from the general heap. The plan thus mixes three origins, and teardown
        // must release each in the way that fits it.
        ASSERT_EQ (project.AddElem (*plan, MakeWall (0)), Tavi::NoError);
        ASSERT_EQ (project.AddElem (*section, other.MakeElem (Id::Generate (), wall)), Tavi::NoError);
        // Keeps the section, and through it the section's elements, alive past the project. The
        // plan has no such holder.
        keptSet = section;
    }
    // The section received the 1000 odd-numbered elements and then one from the other project.
    // Index 350 is therefore number 2 * 350 + 1 = 701.
    ASSERT_EQ (keptSet->GetElems ().size (), 1001u);
    EXPECT_EQ (*keptSet->GetElems ()[350]->GetText (EDB::TextKind::Name), "a name long enough for the heap, number 701");
    const Tavi::UInt64 before = EDB::GetChangeStamp ();
    // The last reference to the set goes, and with it the elements that only the set held, which
    // counts as a change.
    keptSet.Clear ();
    EXPECT_GT (EDB::GetChangeStamp (), before);
}

TEST (ElemArena, CutsAlignedPiecesAndTakesLargeOnesWhole)
{
    PRJ::ElemArena arena;
    std::vector<std::byte*> pieces;
    for (const std::size_t size : { 1u, 24u, 1000u, 200000u, 8u, 70000u, 3u }) {
        // Only an alignment of 8 is requested, but the pieces are expected to be aligned for
        // max_align_t whatever their size, even after a piece of 1 or 3 bytes.
        auto* piece = static_cast<std::byte*> (arena.Allocate (size, 8));
        ASSERT_EQ (reinterpret_cast<std::uintptr_t> (piece) % alignof (std::max_align_t), 0u) << size;
        // Each piece is filled with the low byte of its size, and these differ for all seven:
        // 200000 gives 0x40 and 70000 gives 0x70. A piece that ran into another would leave the
        // wrong byte there.
        std::fill (piece, piece + size, std::byte (size & 0xFF));
        pieces.push_back (piece);
    }
    // Written whole, none overwrote another.
    std::size_t i = 0;
    // The sizes must be listed in the same order as above, since pieces are matched to them by
    // position. Checking both ends of a piece catches an overlap from either side.
    for (const std::size_t size : { 1u, 24u, 1000u, 200000u, 8u, 70000u, 3u }) {
        EXPECT_EQ (pieces[i][0], std::byte (size & 0xFF)) << size;
        EXPECT_EQ (pieces[i][size - 1], std::byte (size & 0xFF)) << size;
        ++i;
    }
    // The first three share a block; each piece larger than a block gets one of its own,
    // and what comes after it starts a new one.
    EXPECT_EQ (arena.GetBlockCount (), 5u);
    // An alignment stricter than max_align_t is refused with an exception and not met with a less
    // aligned piece.
    EXPECT_THROW (arena.Allocate (8, 2 * alignof (std::max_align_t)), std::bad_alloc);
}

TEST_F (ProjectTest, HotlinksNeedKnownNodesAndGroups)
{
    auto node = NewRef<PRJ::HotlinkNode> (Guid::Generate (), "Core.mod", Tavi::Int16 (1), PRJ::HotlinkNode::FloorModule);
    // Never added to the project, so that a group built on it can be refused further down.
    auto strayNode = NewRef<PRJ::HotlinkNode> (Guid::Generate (), "Stray.mod", Tavi::Int16 (0), PRJ::HotlinkNode::FloorModule);
    ASSERT_TRUE (project.AddHotlinkNode (node));
    EXPECT_FALSE (project.AddHotlinkNode (node));

    // Groups form a tree, and a parent has to be in the project before its child. The same nested
    // group is refused first and accepted once root is there.
    auto root = NewRef<PRJ::HotlinkGroup> (Guid::Generate (), node);
    auto nested = NewRef<PRJ::HotlinkGroup> (Guid::Generate (), node, root);
    EXPECT_FALSE (project.AddHotlinkGroup (nested));                                       // parent not added yet
    ASSERT_TRUE (project.AddHotlinkGroup (root));
    ASSERT_TRUE (project.AddHotlinkGroup (nested));
    EXPECT_FALSE (project.AddHotlinkGroup (NewRef<PRJ::HotlinkGroup> (Guid::Generate (), strayNode)));
    EXPECT_TRUE (root->IsRootGroup ());
    EXPECT_FALSE (nested->IsRootGroup ());

    auto hotlink = NewRef<PRJ::HotlinkElem> (Guid::Generate (), root);
    EXPECT_TRUE (project.AddHotlinkElem (*plan, hotlink));
    // The same hotlink is refused a second time, so the count below stays at one.
    EXPECT_FALSE (project.AddHotlinkElem (*plan, hotlink));
    EXPECT_TRUE (plan->HasConnectedHotlinkElems ());
    EXPECT_EQ (project.GetHotlinkElemCount (), 1u);

    auto wall = MakeWall (1);
    ASSERT_EQ (project.AddElem (*plan, wall), Tavi::NoError);
    // The group is assigned by element id, so the element must already be in the project. A random
    // id is refused, while a null group is accepted and clears the assignment.
    EXPECT_TRUE (project.SetElemHotlinkGroup (wall->GetId (), nested));
    EXPECT_EQ (project.GetElemHotlinkGroup (wall->GetId ()).Get (), nested.Get ());
    EXPECT_FALSE (project.SetElemHotlinkGroup (Id::Generate (), root));
    EXPECT_TRUE (project.SetElemHotlinkGroup (wall->GetId (), nullptr));
    EXPECT_TRUE (project.GetElemHotlinkGroup (wall->GetId ()).IsNull ());
}

TEST_F (ProjectTest, XRefOriginMustNameAnXRefNode)
{
    auto& root = project.GetProjectData ().GetSourceReferenceRoot ();
    const Guid xref = Guid::Generate ();
    const Guid source = Guid::Generate ();
    ASSERT_TRUE (root.AddNode (NewRef<PRJ::SourceNode> (PRJ::SourceNode::Kind::XRef, xref, "/refs/site.dwg")));
    ASSERT_TRUE (root.AddNode (NewRef<PRJ::SourceNode> (PRJ::SourceNode::Kind::HotlinkSource, source, "/mods/Core.mod")));
    auto wall = MakeWall (0);
    ASSERT_EQ (project.AddElem (*plan, wall), Tavi::NoError);
    // This node exists but is a hotlink source, so being known is not enough: the kind must be
    // XRef. The next check covers a GUID that names no node.
    EXPECT_FALSE (project.SetElemXRefSource (wall->GetId (), source));
    EXPECT_FALSE (project.SetElemXRefSource (wall->GetId (), Guid::Generate ()));
    EXPECT_TRUE (project.SetElemXRefSource (wall->GetId (), xref));
    EXPECT_EQ (project.GetElemXRefSource (wall->GetId ()), xref);
}

TEST_F (ProjectTest, ModificationRequestsAreCountedAndRefusedWhenReadOnly)
{
    EXPECT_EQ (project.RequestModification (), Tavi::NoError);
    project.SetReadOnly (true);
    EXPECT_EQ (project.RequestModification (), Tavi::Error);
    // Only the granted request counts; the one refused in read-only mode leaves the counter at
    // one.
    EXPECT_EQ (project.GetModificationRequestCount (), 1u);
}

TEST_F (ProjectTest, HotlinkNodeTextsNameTheStory)
{
    // The offset changes only the number shown: floor index 1 appears as "2." in front of its
    // name. An index with no floor, such as 7, gives a question mark.
    project.GetFloorStructure ().SetDisplayOffset (1);
    const PRJ::HotlinkTextContext context (project);
    EXPECT_EQ (context.ComposeFloorName (1), Tavi::UniString ("2. Floor 1"));
    EXPECT_EQ (context.ComposeFloorName (7), Tavi::UniString ("?"));

    auto floorModule = NewRef<PRJ::HotlinkNode> (Guid::Generate (), "Core.mod", Tavi::Int16 (1), PRJ::HotlinkNode::FloorModule);
    floorModule->SetReferenceFloorName ("Level 3");
    auto standalone = NewRef<PRJ::HotlinkNode> (Guid::Generate (), "Kiosk.mod", Tavi::Int16 (1), PRJ::HotlinkNode::StandaloneModule);
    const auto note = PRJ::HotlinkCacheRawData::FromText ("cached");
    const auto& none = PRJ::EmptyHotlinkCacheRawData ();
    // For a floor module the text names the story, and the fourth argument decides whether the
    // reference floor is added as "from Level 3".
    EXPECT_EQ (SRM::GetHotlinkNodeUIItemText (floorModule, none, true, true, context), Tavi::UniString ("Core.mod (2. Floor 1, from Level 3)"));
    EXPECT_EQ (SRM::GetHotlinkNodeUIItemText (floorModule, none, true, false, context), Tavi::UniString ("Core.mod (2. Floor 1)"));
    // A standalone module shows no story although its node carries floor 1. The cached note is
    // appended in brackets, and a null node gives an empty text.
    EXPECT_EQ (SRM::GetHotlinkNodeUIItemText (standalone, note, true, true, context), Tavi::UniString ("Kiosk.mod [cached]"));
    EXPECT_EQ (SRM::GetHotlinkNodeUIItemText (nullptr, none, true, true, context), Tavi::UniString ());
}

TEST_F (ProjectTest, PrivateContainerIsPerUserAndTheSharedOneIsNot)
{
    PRJ::ProjectData& data = project.GetProjectData ();
    const auto privateSets = data.GetNamedExpressionContainer (false);
    const auto sharedSets = data.GetNamedExpressionContainer (true);
    ASSERT_NE (privateSets.Get (), sharedSets.Get ());
    // A nonzero per-user value marks the private container; zero marks the shared one.
    EXPECT_NE (privateSets->GetPerUser (), 0u);
    EXPECT_EQ (sharedSets->GetPerUser (), 0u);
    EXPECT_NE (privateSets->GetIdSpace ().GetName (), sharedSets->GetIdSpace ().GetName ());

    // A name is taken per owner in the private container; shared sets belong to nobody.
    const Tavi::Id anna = Tavi::Id::Generate ();
    const Tavi::Id ben = Tavi::Id::Generate ();
    // The third argument is the owner. Without one, as for the shared set below, the expression is
    // looked up under the null id.
    ASSERT_EQ (privateSets->Add (NewRef<FindAndSelect::NamedExpression> ("Walls", nullptr, anna)), Tavi::NoError);
    ASSERT_EQ (sharedSets->Add (NewRef<FindAndSelect::NamedExpression> ("Doors", nullptr)), Tavi::NoError);
    EXPECT_TRUE (privateSets->Contains ("Walls", anna, false));
    EXPECT_FALSE (privateSets->Contains ("Walls", ben, false));
    EXPECT_TRUE (sharedSets->Contains ("Doors", Tavi::NullId, false));
    // The name is taken in the shared container only, so the two do not see each other's names.
    EXPECT_FALSE (privateSets->Contains ("Doors", Tavi::NullId, false));
    // Each set got an id in its own container's space.
    const Tavi::Id wallsId = (*privateSets->begin ())->GetId ();
    EXPECT_FALSE (wallsId.IsNull ());
    EXPECT_TRUE (privateSets->GetIdSpace ().Contains (wallsId));
    EXPECT_FALSE (sharedSets->GetIdSpace ().Contains (wallsId));

    const PRJ::Project& constProject = project;
    // Access through a const project must reach the same container object, not a copy of it.
    EXPECT_EQ (constProject.GetProjectData ().GetNamedExpressionContainer (false).Get (), privateSets.Get ());
}

TEST_F (ProjectTest, ElementsTellTheirModuleAndXRefToTheEngine)
{
    auto outer = NewRef<PRJ::HotlinkNode> (Guid::Generate (), "Core.mod", Tavi::Int16 (1), PRJ::HotlinkNode::FloorModule);
    auto inner = NewRef<PRJ::HotlinkNode> (Guid::Generate (), "Bath.mod", Tavi::Int16 (1), PRJ::HotlinkNode::StandaloneModule);
    ASSERT_TRUE (project.AddHotlinkNode (outer) && project.AddHotlinkNode (inner));
    auto root = NewRef<PRJ::HotlinkGroup> (Guid::Generate (), outer);
    // The nested group refers to Bath.mod but hangs under the group of Core.mod, so an element in
    // it sits two modules deep.
    auto nested = NewRef<PRJ::HotlinkGroup> (Guid::Generate (), inner, root);
    ASSERT_TRUE (project.AddHotlinkGroup (root) && project.AddHotlinkGroup (nested));
    const Guid xrefNode = Guid::Generate ();
    const Guid xrefObject = Guid::Generate ();
    // Two GUIDs are in play: the node has one, and the source reference it owns has another.
    ASSERT_TRUE (project.GetProjectData ().GetSourceReferenceRoot ().AddNode (NewRef<PRJ::SourceNode> (
        PRJ::SourceNode::Kind::XRef, xrefNode, "/refs/site.dwg", Tavi::NewOwner<PRJ::SourceReference> (xrefObject, "/refs/site.dwg"))));

    auto inModule = MakeWall (1);
    auto fromXRef = MakeWall (0);
    auto plain = MakeWall (0);
    // Origins are stored by element id, so all three walls have to be in the project before a
    // group or an XRef is assigned.
    for (const auto& wall : { inModule, fromXRef, plain })
        ASSERT_EQ (project.AddElem (*plan, wall), Tavi::NoError);
    ASSERT_TRUE (project.SetElemHotlinkGroup (inModule->GetId (), nested));
    ASSERT_TRUE (project.SetElemXRefSource (fromXRef->GetId (), xrefNode));

    const PRJ::ProjectEvaluationSettings settings (project, MirelEF::CriteriaEnvironmentType0, nullptr);
    const MirelEF::IElemReferenceInfo* info = settings.GetElemReferenceInfo ();
    ASSERT_NE (info, nullptr);
    // The wall's own group belongs to Bath.mod, so the lookup has to climb to the root group to
    // find Core.mod.
    const MirelEF::HotlinkedModuleInfo module = info->GetHotlinkedModule (*inModule);
    EXPECT_TRUE (module.inModule);
    EXPECT_EQ (module.fileName, Tavi::UniString ("Core.mod"));   // the module placed in the project
    EXPECT_EQ (module.floorNumber, 1);
    EXPECT_FALSE (info->GetHotlinkedModule (*plain).inModule);
    // The origin was assigned with the node's GUID, but the engine is told the GUID of the source
    // reference inside that node. A wall without an origin reports a null GUID.
    EXPECT_EQ (info->GetXRef (*fromXRef).sourceGuid, xrefObject);
    EXPECT_TRUE (info->GetXRef (*plain).sourceGuid.IsNull ());
    // Comparing addresses shows that the settings point at the project's own definitions and hold
    // no copy of them.
    EXPECT_EQ (settings.GetPropertyEvaluationEnvironment ().definitions, &project.GetPropertyDefinitions ());
}
