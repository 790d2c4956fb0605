/*
 * Tests how criteria rows become an engine criterion tree, and how the group derives selected
 * tools and enabled attributes from its element type rows. Rows go into composites, composites
 * enrol in their group on construction, and the group joins the criteria of its composites.
 * CompositeTest uses letter rows and compares printed trees, as well as order and ownership.
 * GroupSelectionTest uses real element type rows with attributes registered once in the shared
 * registries. There the group has to be told about new rows before its selection is read, which
 * Build takes care of.
 */
#include <gtest/gtest.h>

#include "AttributeUIRegistry.hpp"
#include "TestEnvironment.hpp"
#include "TestRows.hpp"
#include "UI/CriteriaList/CompositeCriteriaItem.hpp"
#include "UI/CriteriaList/ElemTypeCriteriaListItem.hpp"
#include "UI/CriteriaList/GroupCriteriaListItem.hpp"
#include "UI/CriteriaList/ListSelectCriteriaListItem.hpp"
#include "base/Assertions.hpp"
#include "engine/AttributeGuids.hpp"
#include "engine/AttributeRegistry.hpp"
#include "engine/Criterion.hpp"
#include "engine/EngineAttributes.hpp"
#include "model/ElemClasses.hpp"

using namespace CriteriaSetEditor;
using namespace CriteriaListTests;
using MirelElem::ElemType;
using Op = SingleCriteriaItem::LogicalOperator;

namespace {

constexpr Op Or = SingleCriteriaItem::Or;
constexpr Op And = SingleCriteriaItem::And;

// The group is declared last because it is given references to the environment and the list; it is
// therefore destroyed before them.
class CompositeTest : public ::testing::Test {
protected:
    TestEnvironment environment;
    FakeList list;
    GroupCriteriaListItem group { environment, list };

    // The composite enrols itself in the group, which deletes it in ClearCriteria, so callers get
    // a reference and must not delete it while it is held. ops needs an entry for each letter, as
    // the index is not checked.
    CompositeCriteriaItem& NewComposite (const std::string& letters, const std::vector<Op>& ops)
    {
        auto* composite = new CompositeCriteriaItem (group);
        for (std::size_t i = 0; i < letters.size (); ++i)
            composite->AddItem (new LetterRow (letters[i], ops[i]));
        return *composite;
    }
};

}  // namespace

TEST_F (CompositeTest, RowsBecomeATreeByOperatorPrecedence)
{
    // And binds tighter than or, and a row's operator joins it to the next row. For "ABCD" with
    // And, Or, And, Or, A pairs with B, the Or after B splits, and C pairs with D, giving
    // "or(and(A,B),and(C,D))". A lone row has nothing to join, yet its operator still picks the
    // root: A with And gives "and(A)".
    struct Case {
        std::string letters;
        std::vector<Op> ops;    // the logical operator of each row; the last one is never used
        std::string expected;
    };
    const Case cases[] = {
        { "A", { Or }, "or(A)" },
        { "A", { And }, "and(A)" },
        { "AB", { Or, And }, "or(A,B)" },
        { "ABC", { Or, Or, And }, "or(A,B,C)" },
        { "ABC", { And, And, Or }, "and(A,B,C)" },
        { "ABC", { Or, And, Or }, "or(A,and(B,C))" },
        { "ABC", { And, Or, And }, "or(and(A,B),C)" },
        { "ABCD", { And, Or, And, Or }, "or(and(A,B),and(C,D))" },
        { "ABCD", { Or, And, Or, And }, "or(A,and(B,C),D)" },
        { "ABCDE", { Or, And, And, Or, Or }, "or(A,and(B,C,D),E)" },
        { "ABCDE", { And, Or, And, Or, And }, "or(and(A,B),and(C,D),E)" },
        { "ABCDE", { And, And, Or, And, Or }, "or(and(A,B,C),and(D,E))" },
    };
    for (const Case& c : cases) {
        CompositeCriteriaItem& composite = NewComposite (c.letters, c.ops);
        // CreateCriterion returns a raw pointer that the caller must free, hence the owner.
        // Earlier composites stay in the group, but each one is asked directly, so they do not
        // affect the result.
        const Tavi::Owner<MirelEF::ICriterion> criterion (composite.CreateCriterion ());
        EXPECT_EQ (Print (criterion.get ()), c.expected) << c.letters;
    }
}

TEST_F (CompositeTest, ARowWithoutCriterionOrNoRowsGivesNothing)
{
    auto& empty = *new CompositeCriteriaItem (group);
    // Without rows the result is null, not an empty or; the group treats that null as a failure.
    EXPECT_EQ (empty.CreateCriterion (), nullptr);

    auto& composite = *new CompositeCriteriaItem (group);
    composite.AddItem (new LetterRow ('A', And));
    composite.AddItem (new LetterRow ('B', Or));
    // The last argument makes this row give no criterion. A and B already form a usable pair by
    // then, but one failing row voids the whole composite instead of being skipped.
    composite.AddItem (new LetterRow ('C', Or, Tavi::NullGuid, true));
    EXPECT_EQ (composite.CreateCriterion (), nullptr);    // and the partial tree is not leaked
}

TEST_F (CompositeTest, AddDeleteAndReplaceKeepOrderAndOperators)
{
    auto& composite = *new CompositeCriteriaItem (group);
    auto* a = new LetterRow ('A', Or);
    auto* b = new LetterRow ('B', Or);
    auto* c = new LetterRow ('C', Or);
    composite.AddItem (a);
    composite.AddItem (c);
    // The second argument names the row to insert after, so B lands between A and C.
    composite.AddItem (b, a);                       // after A
    composite.AddItem (nullptr);                    // ignored
    auto* front = new LetterRow ('F', Or);
    // A row on the stack that no composite ever holds; only its address serves, as an unknown
    // anchor.
    LetterRow stranger ('S');
    composite.AddItem (front, &stranger);           // not held: at the front
    EXPECT_EQ (Print (Tavi::Owner<MirelEF::ICriterion> (composite.CreateCriterion ()).get ()), "or(F,A,B,C)");
    EXPECT_EQ (composite.GetPreviousItem (b), a);
    EXPECT_EQ (composite.GetPreviousItem (front), nullptr);
    EXPECT_EQ (b->GetCompositeItem (), &composite);

    // Deleting the last of the rows leaves the new last row joined by and.
    composite.DeleteItem (c);
    delete c;
    EXPECT_EQ (composite.GetLastItem (), b);
    EXPECT_EQ (b->GetLogicalOperator (), And);

    // Three rows are left, F, A and B, so the valid indexes are 0 to 2.
    composite.DeleteItem (17u);                     // out of range: ignored
    // X takes A's position between F and B, so the order of the other rows does not change.
    composite.ReplaceItem (a, new LetterRow ('X', Or));
    EXPECT_EQ (Print (Tavi::Owner<MirelEF::ICriterion> (composite.CreateCriterion ()).get ()), "or(F,X,B)");
}

TEST_F (CompositeTest, GroupCriterionLeavesOutStatus2AndFailsOnAnEmptyComposite)
{
    // A group without composites gives an empty and, not null, which sets it apart from a failing
    // group.
    EXPECT_EQ (Print (Tavi::Owner<MirelEF::ICriterion> (group.CreateCriterion ()).get ()), "and()");

    // Composites are joined by and. BC is dropped because of its status, while D, disabled in the
    // UI but kept when storing, still takes part.
    NewComposite ("A", { Or });
    NewComposite ("BC", { And, Or }).SetStatus (DisabledOnUIDropWhenStoring);
    NewComposite ("D", { Or }).SetStatus (DisabledOnUIKeepWhenStoring);
    EXPECT_EQ (Print (Tavi::Owner<MirelEF::ICriterion> (group.CreateCriterion ()).get ()), "and(or(A),or(D))");

    // One empty composite makes the whole group fail, even beside valid ones. Detaching it is
    // enough to recover, and the test must then delete it because the group no longer holds it.
    auto& empty = *new CompositeCriteriaItem (group);
    EXPECT_EQ (group.CreateCriterion (), nullptr);
    group.DeleteItem (&empty);
    delete &empty;
    EXPECT_NE (Tavi::Owner<MirelEF::ICriterion> (group.CreateCriterion ()), nullptr);
}

TEST_F (CompositeTest, ACompositeOfAnotherGroupIsRefused)
{
    FakeList otherList;
    GroupCriteriaListItem other (environment, otherList);
    auto* foreign = new CompositeCriteriaItem (other);
    // Has to exist before the call under test so that it captures the failed assertion.
    Tavi::CapturingAssertionReporter reporter;
    group.AddItem (*foreign);
    ASSERT_EQ (reporter.GetCount (), 1u);
    EXPECT_EQ (reporter.GetReports ()[0].text, "this == &newItem.GetGroup ()");
    // The refusal must change neither side: the group stays empty, and the composite remains where
    // its constructor put it.
    EXPECT_EQ (group.GetItemsCount (), 0u);
    EXPECT_EQ (other.GetItemsCount (), 1u);
}

TEST_F (CompositeTest, GroupKeepsEachCompositeOnceInOrder)
{
    auto* a = new CompositeCriteriaItem (group);
    auto* b = new CompositeCriteriaItem (group);
    auto* c = new CompositeCriteriaItem (group);
    // Copies the current pointers on each call, so every comparison sees the group as it is at
    // that moment.
    const auto items = [this] { return std::vector<CompositeCriteriaItem*> (group.EnumerateItems ().begin (), group.EnumerateItems ().end ()); };

    // The constructor has already enrolled b, so this would be a second entry; the order stays a,
    // b, c.
    group.AddItem (*b);                                  // already held: refused
    EXPECT_EQ (items (), (std::vector<CompositeCriteriaItem*> { a, b, c }));

    // Detaches b without deleting it, which is what allows it to be added again below.
    group.DeleteItem (b);
    group.DeleteItem (b);                                // not held any more: ignored
    EXPECT_EQ (items (), (std::vector<CompositeCriteriaItem*> { a, c }));
    group.AddItem (*b);                                  // taken back at the end
    group.AddItem (*b);
    EXPECT_EQ (items (), (std::vector<CompositeCriteriaItem*> { a, c, b }));

    // Both composites are only detached: a goes back in, while b stays outside and has to be
    // deleted by the test.
    group.DeleteItems ({ a, b });
    EXPECT_EQ (items (), (std::vector<CompositeCriteriaItem*> { c }));
    group.AddItem (*a);
    EXPECT_EQ (items (), (std::vector<CompositeCriteriaItem*> { c, a }));
    delete b;

    group.ClearCriteria ();                              // deletes a and c
    // The group must still be usable after clearing and must hold nothing but the new composite.
    auto* d = new CompositeCriteriaItem (group);
    EXPECT_EQ (items (), (std::vector<CompositeCriteriaItem*> { d }));
}

TEST_F (CompositeTest, ClearCriteriaDeletesEveryRow)
{
    // The counter rises only in the copy constructor but falls in every destructor, so its
    // absolute value says little and the difference from a starting value is compared. For the
    // same reason the rows added here are made with Clone.
    const int before = LetterRow::liveCount;
    auto& composite = *new CompositeCriteriaItem (group);
    LetterRow prototype ('A');
    composite.AddItem (prototype.Clone ());
    composite.AddItem (prototype.Clone ());
    EXPECT_EQ (LetterRow::liveCount, before + 2);
    group.ClearCriteria ();
    EXPECT_EQ (LetterRow::liveCount, before);
    EXPECT_EQ (group.GetItemsCount (), 0u);
}

// ---- selected tools, sub-elements and enabled criteria ------------------------------------

namespace {

// The attributes differ in how they are registered: for walls only, for any type, with
// availability 0, for every sub-group, for the face sub-group, and as an implementation belonging
// to the wall type. Each one thereby isolates a single rule for enabling criteria.
const Tavi::Guid WallOnlyAttribute ("{A1000000-0000-0000-0000-000000000001}");
const Tavi::Guid AnyTypeAttribute ("{A1000000-0000-0000-0000-000000000002}");
const Tavi::Guid NoOverrideAttribute ("{A1000000-0000-0000-0000-000000000003}");
const Tavi::Guid AnySubElemAttribute ("{A1000000-0000-0000-0000-000000000004}");
const Tavi::Guid FaceAttribute ("{A1000000-0000-0000-0000-000000000005}");
const Tavi::Guid WallSpecificAttribute ("{A1000000-0000-0000-0000-000000000006}");
const Tavi::Guid FaceSubGroup ("{A1000000-0000-0000-0000-0000000000F1}");
const Tavi::Guid EdgeSubGroup ("{A1000000-0000-0000-0000-0000000000F2}");

const Tavi::Guid& WallClass () { return MirelElem::Wall::GetClassInfo ().GetClassGuid (); }
const Tavi::Guid& SlabClass () { return MirelElem::Slab::GetClassInfo ().GetClassGuid (); }
const Tavi::Guid& FreeShapeClass () { return MirelElem::FreeShape::GetClassInfo ().GetClassGuid (); }

// The single choice "x" is filler; these tests ask only whether an attribute is offered, not what
// its row contains.
Tavi::Owner<SingleCriteriaItem> Prototype (const char* name)
{
    return Tavi::NewOwner<ListSelectCriteriaListItem> (name, ListSelectCriteriaListItem::SubType (0), Tavi::Array<Tavi::UniString> { "x" },
                                                       Tavi::Array<unsigned> { 1 });
}

class GroupSelectionTest : public ::testing::Test {
protected:
    // Runs once for the suite because both registries are shared instances that outlive a single
    // test; registering per test would repeat the same GUIDs.
    static void SetUpTestSuite ()
    {
        MirelEF::AttributeRegistry& registry = MirelEF::AttributeRegistry::GetInstance ();
        MirelEF::AttributeUIRegistry& ui = MirelEF::AttributeUIRegistry::GetInstance ();
        const MirelEF::UIGroupId groupId = MirelEF::NonPropertyBasedGroupId (Tavi::Guid ("{A1000000-0000-0000-0000-0000000000A0}"));
        const Tavi::Guid value ("{A1000000-0000-0000-0000-0000000000B0}");
        registry.RegisterCommonAttribute (WallOnlyAttribute, MirelEF::StoredIntAttribute (value, { WallClass () }), MirelEF::AttributeAvailability (1));
        registry.RegisterCommonAttribute (AnyTypeAttribute, MirelEF::StoredIntAttribute (value), MirelEF::AttributeAvailability (1));
        // Availability 0 is the only difference from the attribute above, so a different answer in
        // the override test can be traced to it.
        registry.RegisterCommonAttribute (NoOverrideAttribute, MirelEF::StoredIntAttribute (value), MirelEF::AttributeAvailability (0));
        // A null sub-group GUID means every sub-group, so this attribute is offered whichever one
        // is selected.
        registry.RegisterSubGroupAttribute (Tavi::NullGuid, AnySubElemAttribute, MirelEF::StoredIntAttribute (value), MirelEF::AttributeAvailability (1));
        registry.RegisterSubGroupAttribute (FaceSubGroup, FaceAttribute, MirelEF::StoredIntAttribute (value), MirelEF::AttributeAvailability (1));
        registry.RegisterElemTypeSpecificImplementationToCommonAttribute (WallSpecificAttribute, ElemType (WallClass ()),
                                                                          MirelEF::StoredIntAttribute (value));
        for (const Tavi::Guid& guid : { WallOnlyAttribute, AnyTypeAttribute, NoOverrideAttribute, AnySubElemAttribute, FaceAttribute,
                                        WallSpecificAttribute })
            ui.RegisterAttributeUI (guid, Prototype ("test"), groupId);
        ui.RegisterSubGroupType (FaceSubGroup, ElemType (FreeShapeClass ()), "Face", DG::Icon ());
        ui.RegisterSubGroupType (EdgeSubGroup, ElemType (FreeShapeClass ()), "Edge", DG::Icon ());
    }

    // A null class GUID leaves the row without a tool, which Composite relies on to set its own.
    // The caller receives a raw pointer and is expected to pass it to Build, whose composite takes
    // the row over.
    ElemTypeCriteriaListItem* Row (const Tavi::Guid& classGuid, Op op = Or, MirelEF::CriteriaOperatorEnum rowOperator = MirelEF::Equal,
                                   const Tavi::Guid& subElem = Tavi::NullGuid)
    {
        auto* row = new ElemTypeCriteriaListItem (environment, list.state, list.subElemEditMode);
        if (!classGuid.IsNull ())
            row->SetCurrentlySelectedTool (environment.GetRegistry ().CreateToolTypeByElemType (ElemType (classGuid)));
        row->SelectSubElemGuid (subElem);
        row->SelectOperator (rowOperator, false);
        row->SetLogicalOperator (op);
        return row;
    }
    // Selects a whole family of types, such as all model elements, in place of the tool of a
    // single class.
    ElemTypeCriteriaListItem* Composite (MirelElem::CompositeElemTypes kind, Op op = Or)
    {
        auto* row = Row (Tavi::NullGuid, op);
        row->SetCurrentlySelectedTool (MirelElem::ToolType::Composite (kind));
        return row;
    }
    void Build (std::initializer_list<SingleCriteriaItem*> rows)
    {
        auto* composite = new CompositeCriteriaItem (group);
        for (SingleCriteriaItem* row : rows)
            composite->AddItem (row);
        // The group does not follow added rows by itself: this call makes it work out the selected
        // tools and enabled criteria again, so it must come after the last AddItem.
        group.ElemTypeCompositeChanged ();
    }
    // The universe against which an "is not" row is complemented, taken for the same state that
    // the rows were built with.
    Tavi::HashSet<ElemType> AllTypes () const
    {
        return environment.GetToolRegistry ().GetElemTypesOfState (list.state, MirelElem::ElemTypeSet::All);
    }

    TestEnvironment environment;
    FakeList list;
    GroupCriteriaListItem group { environment, list };
};

}  // namespace

TEST_F (GroupSelectionTest, OrUnitesAndIntersectsIsNotComplements)
{
    Build ({ Row (WallClass (), Or), Row (SlabClass ()) });
    EXPECT_EQ (group.GetSelectedToolsSet ().GetSize (), 2u);
    EXPECT_TRUE (group.GetSelectedToolsSet ().Contains (ElemType (WallClass ())));
    EXPECT_TRUE (group.GetSelectedToolsSet ().Contains (ElemType (SlabClass ())));

    group.ClearCriteria ();
    // No element is both a wall and a slab, so the intersection is empty.
    Build ({ Row (WallClass (), And), Row (SlabClass ()) });
    EXPECT_TRUE (group.GetSelectedToolsSet ().IsEmpty ());

    group.ClearCriteria ();
    // All types intersected with everything but walls leaves one type fewer than the universe.
    // That set no longer matches a named family, so the composite type is none.
    Build ({ Composite (MirelElem::AllElemTypes, And), Row (WallClass (), Or, MirelEF::NotEqual) });
    const Tavi::HashSet<ElemType> all = AllTypes ();
    EXPECT_EQ (group.GetSelectedToolsSet ().GetSize (), all.GetSize () - 1);
    EXPECT_FALSE (group.GetSelectedToolsSet ().Contains (ElemType (WallClass ())));
    EXPECT_TRUE (group.GetSelectedToolsSet ().Contains (ElemType (SlabClass ())));
    EXPECT_EQ (group.GetCompositeElemType (), GroupCriteriaListItem::NoCompositeType);

    const std::pair<MirelElem::CompositeElemTypes, GroupCriteriaListItem::CompositeElemType> kinds[] = {
        { MirelElem::ModelElemTypes, GroupCriteriaListItem::ModelElements },
        { MirelElem::DrawingElemTypes, GroupCriteriaListItem::DrawingElements },
        { MirelElem::AllElemTypes, GroupCriteriaListItem::AllTypes },
    };
    for (const auto& [kind, expected] : kinds) {
        group.ClearCriteria ();
        Build ({ Composite (kind) });
        EXPECT_EQ (group.GetCompositeElemType (), expected);
    }

    // Rows of a later composite keep combining with what came before.
    group.ClearCriteria ();
    // The And on the wall row reaches across to the next composite: wall and slab gives nothing.
    // If the second composite started afresh, the slab would be selected.
    Build ({ Row (WallClass (), And) });
    Build ({ Row (SlabClass ()) });
    EXPECT_TRUE (group.GetSelectedToolsSet ().IsEmpty ());
}

TEST_F (GroupSelectionTest, SubElementRowsSelectSubElementsAgainstTheirOwnUniverse)
{
    // Although the row names a tool, choosing a sub-element moves the selection to the sub-element
    // list and leaves the tool set empty.
    Build ({ Row (FreeShapeClass (), Or, MirelEF::Equal, FaceSubGroup) });
    EXPECT_TRUE (group.GetSelectedToolsSet ().IsEmpty ());
    EXPECT_EQ (group.GetSelectedSubElems (), Tavi::Array<Tavi::Guid> { FaceSubGroup });

    group.ClearCriteria ();
    Build ({ Row (FreeShapeClass (), Or, MirelEF::NotEqual, FaceSubGroup) });
    // Checked by membership rather than as an exact list, so further registered sub-groups would
    // not break the test.
    const Tavi::Array<Tavi::Guid> others = group.GetSelectedSubElems ();
    EXPECT_TRUE (others.Contains (EdgeSubGroup));
    EXPECT_FALSE (others.Contains (FaceSubGroup));
}

TEST_F (GroupSelectionTest, EnabledCriteriaFollowTheSelection)
{
    Build ({ Row (WallClass ()) });
    EXPECT_TRUE (group.IsItemEnabled (MirelEF::ElemTypeGuid));
    EXPECT_TRUE (group.IsItemEnabled (WallOnlyAttribute));
    EXPECT_TRUE (group.IsItemEnabled (AnyTypeAttribute));
    EXPECT_TRUE (group.IsItemEnabled (NoOverrideAttribute));
    EXPECT_TRUE (group.IsItemEnabled (WallSpecificAttribute));    // one tool: its own attributes too
    EXPECT_FALSE (group.IsItemEnabled (AnySubElemAttribute));

    group.ClearCriteria ();
    Build ({ Row (SlabClass (), Or), Row (WallClass ()) });
    // With several tools selected, an attribute must be usable for all of them; being valid for
    // walls alone is not enough.
    EXPECT_FALSE (group.IsItemEnabled (WallOnlyAttribute));       // not usable for slabs
    EXPECT_TRUE (group.IsItemEnabled (AnyTypeAttribute));
    EXPECT_FALSE (group.IsItemEnabled (WallSpecificAttribute));

    // A tool's own attributes only while it is the one tool selected, whichever tool of
    // several comes first.
    const struct {
        Tavi::Guid first, second;
        bool wallSpecific;
    } tools[] = {
        { WallClass (), SlabClass (), false },
        { SlabClass (), WallClass (), false },
        { WallClass (), WallClass (), true },
        { SlabClass (), SlabClass (), false },
    };
    for (const auto& t : tools) {
        group.ClearCriteria ();
        Build ({ Row (t.first, Or), Row (t.second) });
        EXPECT_EQ (group.IsItemEnabled (WallSpecificAttribute), t.wallSpecific) << t.first.ToString () << " " << t.second.ToString ();
        EXPECT_TRUE (group.IsItemEnabled (AnyTypeAttribute));
    }

    // Sub-elements: the attributes of every sub-group and of the one selected.
    group.ClearCriteria ();
    Build ({ Row (FreeShapeClass (), Or, MirelEF::Equal, FaceSubGroup) });
    EXPECT_TRUE (group.IsItemEnabled (MirelEF::ElemTypeGuid));
    EXPECT_TRUE (group.IsItemEnabled (AnySubElemAttribute));
    EXPECT_TRUE (group.IsItemEnabled (FaceAttribute));
    // Even an attribute without a class restriction is refused here, because tool attributes and
    // sub-element attributes are separate offers.
    EXPECT_FALSE (group.IsItemEnabled (AnyTypeAttribute));

    // Tools and sub-elements at once: only the element type.
    group.ClearCriteria ();
    Build ({ Row (WallClass (), Or), Row (FreeShapeClass (), Or, MirelEF::Equal, FaceSubGroup) });
    EXPECT_EQ (group.GetEnabledCriteria ().GetSize (), 1u);
    EXPECT_TRUE (group.IsItemEnabled (MirelEF::ElemTypeGuid));
}

TEST_F (GroupSelectionTest, OverrideRulesAndTheFloorPlanOverrideNarrowTheOffer)
{
    // Set before Build, because the environment type is taken into account when the enabled set is
    // filled.
    list.type = MirelEF::VisualOverrideEnvironment;
    Build ({ Row (WallClass ()) });
    EXPECT_FALSE (group.IsItemEnabled (NoOverrideAttribute));
    EXPECT_TRUE (group.IsItemEnabled (AnyTypeAttribute));

    list.type = MirelEF::FloorPlanDisplayOverrideEnvironment;
    // The enabled set is stored, so changing the type of the list has no effect until it is filled
    // again. The rows are unchanged, so the selection need not be rebuilt.
    group.FillEnabledCriteriaSet ();
    EXPECT_FALSE (group.IsItemEnabled (MirelEF::ElemTypeGuid));
    EXPECT_TRUE (group.IsItemEnabled (AnyTypeAttribute));

    // The add pop-up lists the enabled entries by group, in first-use order.
    const auto groups = group.GetSelectablePopUpDataItems ();
    ASSERT_FALSE (groups.IsEmpty ());
    // Adds up the entries over all groups; a total equal to the enabled set means that grouping
    // changed the number of entries neither up nor down.
    Tavi::USize items = 0;
    for (const auto& g : groups)
        items += g.items.size ();
    EXPECT_EQ (items, group.GetEnabledCriteria ().GetSize ());
}

TEST_F (GroupSelectionTest, OnlyZoneHotlinkAndXrefAreEnabledByCompositeType)
{
    // No rows are built: the answer depends on the two arguments and on the edit mode of the list.
    EXPECT_FALSE (group.IsAttributeEnabledInToolType (MirelEF::XrefGuid, GroupCriteriaListItem::NoCompositeType));
    EXPECT_TRUE (group.IsAttributeEnabledInToolType (MirelEF::XrefGuid, GroupCriteriaListItem::AllTypes));
    EXPECT_TRUE (group.IsAttributeEnabledInToolType (MirelEF::ZoneCalculationGuid, GroupCriteriaListItem::ModelElements));
    EXPECT_FALSE (group.IsAttributeEnabledInToolType (MirelEF::LinePenGuid, GroupCriteriaListItem::AllTypes));
    // A non-null GUID puts the fake list into sub-element edit mode, which turns off even the xref
    // attribute that was enabled for all types above.
    list.subElemEditMode = MirelElem::Stair::GetClassInfo ().GetClassGuid ();
    EXPECT_FALSE (group.IsAttributeEnabledInToolType (MirelEF::XrefGuid, GroupCriteriaListItem::AllTypes));
}
