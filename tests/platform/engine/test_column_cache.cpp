/*
 * Checks that evaluating a prepared expression over cached columns gives the same answers as
 * evaluating the expression tree element by element. Every test builds elements with repeating
 * field values, takes the tree's answers as the expected ones and runs the same expression through
 * a ColumnCache that is kept between runs. Between the runs the tests change elements, swap the
 * elements given or switch the expression. Where it matters how often elements were read, the
 * count of filled blocks is compared too. Elements given to a cache have to stay alive while it
 * evaluates them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "EngineTestSupport.hpp"
#include "engine/AttributeGuids.hpp"
#include "engine/ColumnCache.hpp"
#include "engine/ElemTypeCriteria.hpp"
#include "engine/EngineAttributes.hpp"
#include "engine/PreparedExpression.hpp"
#include "engine/PropertyCondition.hpp"
#include "engine/SimpleConditions.hpp"
#include "model/BuiltInProperties.hpp"
#include "model/BuiltInPropertyIds.hpp"
#include "model/ChangeStamp.hpp"

using namespace MirelEF;
using Property::PropertyDefinition;
using Tavi::NewOwner;
using Tavi::Owner;

namespace {

using Matches = std::vector<Tavi::UInt8>;

// Each call generates a new GUID, so values stored on an element have to be set through GetGuid of
// the definition that was returned.
Property::ConstSharedPtr<PropertyDefinition> Custom (const char* name, Property::ValueType type)
{
    return std::make_shared<PropertyDefinition> (Tavi::Guid::Generate (), name, Property::CustomDefinition,
                                                 Property::SingleValueCollectionType, type, Property::MeasureDefault);
}

// Elements whose first one each change below turns from not matching its row to matching
// it (or back).
struct Elements {
    Property::PropertyDefinitionSet project;
    Property::ConstSharedPtr<PropertyDefinition> fire = Custom ("Fire", Property::StringValueType);
    Property::ConstSharedPtr<PropertyDefinition> bearing = Custom ("Bearing", Property::BoolValueType);
    // Keeps the address of project, so an Elements object must not be copied: the copy's settings
    // would still point to the set of the original. The definitions added later in the constructor
    // are seen through the same pointer.
    EvaluationSettings settings { CriteriaEnvironmentType0, nullptr, PropertyEvaluationEnvironment { &project } };

    Elements ()
    {
        project.AddDefinition (fire);
        project.AddDefinition (bearing);
        // Every test creates its own Elements, so this runs several times in one process when the
        // tests run together.
        InitializeAttributeRegistry ();
    }

    // The fields repeat with different periods, so rows on different fields give different
    // answers. Element 0 has floor 0, layer 1, height 2.0, line pen 1, material 1, name N-0,
    // content C0, fire text EI 30 and a false bearing flag; the change cases below rely on these
    // values.
    std::vector<EDB::GeneralElem> Make (int count) const
    {
        std::vector<EDB::GeneralElem> elems;
        for (int i = 0; i < count; ++i) {
            EDB::GeneralElem elem = EngineTest::MakeElem (MirelElem::Wall::GetClassInfo ());
            elem.SetFloorIndex (Tavi::Int16 (i % 3));
            elem.SetLayer (Tavi::AttributeIndex (1 + i % 2));
            elem.SetGeometry (EDB::GeometryKind::Height, 2.0 + i % 4);
            elem.SetPen (EDB::PenKind::Line, 1 + i % 5);
            elem.SetAttributeRef (EDB::AttributeRefKind::BuildingMaterial, Tavi::AttributeIndex (1 + i % 3));
            elem.SetText (EDB::TextKind::Name, "N-" + std::to_string (i % 7));
            elem.SetText (EDB::TextKind::Content, "C" + std::to_string (i % 2));
            elem.SetValue (fire->GetGuid (), Tavi::StringValue (i % 2 == 0 ? "EI 30" : "EI 60"));
            elem.SetValue (bearing->GetGuid (), Tavi::BoolValue (i % 2 == 1));
            elems.push_back (std::move (elem));
        }
        return elems;
    }

    // What the tree says, element by element.
    Matches Tree (const CriterionExpression& expression, const EDB::GeneralElem* const* elems, std::size_t count) const
    {
        // Goes through the tree for one element at a time, without preparation or columns, which
        // makes it the reference for the other path.
        Matches matches;
        for (std::size_t i = 0; i < count; ++i)
            matches.push_back (expression.Evaluate (ElemDataGetter (*elems[i]), settings) ? 1 : 0);
        return matches;
    }
    Matches Tree (const CriterionExpression& expression, const std::vector<EDB::GeneralElem>& elems) const
    {
        // The temporary list of pointers lives until the end of the full expression, so its data
        // stays valid during the call.
        return Tree (expression, Pointers (elems).data (), elems.size ());
    }
    // The pointers hold only as long as the vector does not reallocate. Changing or assigning its
    // elements in place is fine.
    static std::vector<const EDB::GeneralElem*> Pointers (const std::vector<EDB::GeneralElem>& elems)
    {
        std::vector<const EDB::GeneralElem*> pointers;
        for (const EDB::GeneralElem& elem : elems)
            pointers.push_back (&elem);
        return pointers;
    }

    // Elems is either a pointer to an array of elements or a pointer to a list of element
    // pointers; its type selects the form of EvaluateRange, so both ways go through the same
    // helper.
    template <typename Elems>
    Matches WithColumns (const CriterionExpression& expression, Elems elems, std::size_t count, ColumnCache& columns) const
    {
        // Prepared anew for every call, so whatever carries over from one run to the next sits in
        // the columns passed in.
        const PreparedExpression prepared (expression, settings);
        // Filled with 9, which is neither 0 nor 1, so an answer that was not written shows up as a
        // difference from the tree.
        Matches matches (count, 9);
        prepared.EvaluateRange (elems, count, matches.data (), columns);
        return matches;
    }
};

// An And with a single row has the answer of that row, so the tests can vary one condition inside
// a complete expression.
CriterionExpression RowOf (Owner<ICriterion> row)
{
    auto root = NewOwner<CompositeCriterion> (CompositeCriterion::And);
    root->AddCriterion (std::move (row));
    return CriterionExpression (std::move (root));
}

Owner<ICriterion> PropertyRow (const PropertyDefinition& definition, CriteriaOperatorEnum op, const Tavi::DynamicValue& value)
{
    return NewOwner<PropertyCriterion> (PropertyCondition (definition, op, value));
}

// The id has to be that of a built-in property, because the result of the lookup is dereferenced
// at once.
Owner<ICriterion> BuiltInRow (const Tavi::Guid& id, CriteriaOperatorEnum op, const Tavi::DynamicValue& value)
{
    return PropertyRow (*Property::FindBuiltInPropertyDefinition (id), op, value);
}

}  // namespace

// Every way of changing an element, each seen by the next run over kept columns: both over a
// contiguous array and over pointers.
TEST (ColumnCache, ARunAfterAChangeOfAnElementSeesTheChange)
{
    const Elements f;
    const MirelElem::ElemType slab = MirelElem::Slab::GetClassInfo ().GetBaseElemType ();
    // Holds a function that makes the row instead of the row itself, as RowOf takes over the
    // ownership of what it is given.
    struct Case {
        const char* name;
        std::function<Owner<ICriterion> ()> row;
        std::function<void (std::vector<EDB::GeneralElem>&)> change;
    };
    // Every change is made to element 0, and most rows ask for a value that Make gives to no
    // element, such as pen 9 where the pens run from 1 to 5. The two assignment cases take over
    // element 2, whose floor is 2 % 3 = 2, the story asked for. Removing the stored text works the
    // other way round: EI 30 matched before and matches no longer.
    const std::vector<Case> cases {
        { "story", [] { return BuiltInRow (Property::PositioningHomeStoryPropertyId, Equal, Tavi::IntValue (2)); },
          [] (auto& e) { e[0].SetFloorIndex (2); } },
        { "type", [&] { return Owner<ICriterion> (NewOwner<ElemTypeCriterion> (CritToolType (slab))); },
          [&] (auto& e) { e[0].SetElemType (slab); } },
        { "layer", [] { return BuiltInRow (Property::IdAndCategoriesLayerPropertyId, Equal, Tavi::AttributeIndexValue (Tavi::AttributeIndex (5))); },
          [] (auto& e) { e[0].SetLayer (Tavi::AttributeIndex (5)); } },
        { "geometry", [] { return BuiltInRow (Property::GeometryHeightPropertyId, Greater, Tavi::NumValue (6.0)); },
          [] (auto& e) { e[0].SetGeometry (EDB::GeometryKind::Height, 6.5); } },
        { "pen", [] { return Owner<ICriterion> (NewOwner<IntCriterion> (IntCondition (9, IntCondition::Equal), LinePenGuid)); },
          [] (auto& e) { e[0].SetPen (EDB::PenKind::Line, 9); } },
        { "attribute reference",
          [] { return BuiltInRow (Property::SurfacesBuildingMaterialPropertyId, Equal, Tavi::AttributeIndexValue (Tavi::AttributeIndex (8))); },
          [] (auto& e) { e[0].SetAttributeRef (EDB::AttributeRefKind::BuildingMaterial, Tavi::AttributeIndex (8)); } },
        { "text", [] { return BuiltInRow (Property::IdAndCategoriesNamePropertyId, Equal, Tavi::StringValue ("Renamed")); },
          [] (auto& e) { e[0].SetText (EDB::TextKind::Name, "Renamed"); } },
        { "content text",
          [] { return Owner<ICriterion> (NewOwner<StringCriterion> (StringSimpleCondition ("New", StringSimpleCondition::Equal), TextContentGuid)); },
          [] (auto& e) { e[0].SetText (EDB::TextKind::Content, "New"); } },
        { "stored flag", [&] { return PropertyRow (*f.bearing, Equal, Tavi::BoolValue (true)); },
          [&] (auto& e) { e[0].SetValue (f.bearing->GetGuid (), Tavi::BoolValue (true)); } },
        { "stored text", [&] { return PropertyRow (*f.fire, Equal, Tavi::StringValue ("EI 90")); },
          [&] (auto& e) { e[0].SetValue (f.fire->GetGuid (), Tavi::StringValue ("EI 90")); } },
        { "stored value removed", [&] { return PropertyRow (*f.fire, Equal, Tavi::StringValue ("EI 30")); },
          [&] (auto& e) { e[0].RemoveValue (f.fire->GetGuid ()); } },
        { "copy assigned", [] { return BuiltInRow (Property::PositioningHomeStoryPropertyId, Equal, Tavi::IntValue (2)); },
          [] (auto& e) { e[0] = e[2]; } },
        { "move assigned", [] { return BuiltInRow (Property::PositioningHomeStoryPropertyId, Equal, Tavi::IntValue (2)); },
          [] (auto& e) { e[0] = EDB::GeneralElem (e[2]); } },
    };
    for (const Case& c : cases) {
        std::vector<EDB::GeneralElem> elems = f.Make (3000);   // more than one block
        // Taken before the change and used after it. This works because the cases assign to
        // elements in place and do not resize the vector.
        const std::vector<const EDB::GeneralElem*> pointers = Elements::Pointers (elems);
        const CriterionExpression expression = RowOf (c.row ());
        // With FirstUse the first run already fills the columns, so the run after the change finds
        // old ones that it must not use.
        ColumnCache contiguous (ColumnCache::FillWhen::FirstUse);
        ColumnCache byPointers (ColumnCache::FillWhen::FirstUse);
        const Matches before = f.Tree (expression, elems);
        // Besides comparing answers, these two runs fill the caches; without them the later runs
        // would have nothing outdated to notice.
        ASSERT_EQ (f.WithColumns (expression, elems.data (), elems.size (), contiguous), before) << c.name;
        ASSERT_EQ (f.WithColumns (expression, pointers.data (), pointers.size (), byPointers), before) << c.name;
        c.change (elems);
        const Matches after = f.Tree (expression, elems);
        // Guards the test itself: if the answer stayed the same, a run on outdated columns would
        // pass unnoticed.
        ASSERT_NE (after[0], before[0]) << c.name << ": the change must change the answer";
        EXPECT_EQ (f.WithColumns (expression, elems.data (), elems.size (), contiguous), after) << c.name;
        EXPECT_EQ (f.WithColumns (expression, pointers.data (), pointers.size (), byPointers), after) << c.name;
    }
}

TEST (ColumnCache, UnchangedElementsAreReadOnceAndNewFieldsAdded)
{
    const Elements f;
    const std::vector<EDB::GeneralElem> elems = f.Make (2500);   // three blocks
    const CriterionExpression story = RowOf (BuiltInRow (Property::PositioningHomeStoryPropertyId, Equal, Tavi::IntValue (1)));
    const CriterionExpression height = RowOf (BuiltInRow (Property::GeometryHeightPropertyId, Greater, Tavi::NumValue (3.5)));
    ColumnCache columns (ColumnCache::FillWhen::FirstUse);
    EXPECT_EQ (f.WithColumns (story, elems.data (), elems.size (), columns), f.Tree (story, elems));
    EXPECT_EQ (columns.GetColumnCount (), 1u);
    // Counts block fills per column: one column over three blocks gives 3.
    EXPECT_EQ (columns.GetFilledBlockCount (), 3u);
    // The same expression again, then one that reads another field: only that field is read.
    EXPECT_EQ (f.WithColumns (story, elems.data (), elems.size (), columns), f.Tree (story, elems));
    EXPECT_EQ (columns.GetFilledBlockCount (), 3u);
    EXPECT_EQ (f.WithColumns (height, elems.data (), elems.size (), columns), f.Tree (height, elems));
    EXPECT_EQ (columns.GetColumnCount (), 2u);
    // The story column stays as it was, and the height column adds its three blocks: 3 + 3 = 6.
    EXPECT_EQ (columns.GetFilledBlockCount (), 6u);
    // A part fills only the blocks it lies in.
    ColumnCache parts (ColumnCache::FillWhen::FirstUse);
    // The form of EvaluateRange used here takes only a range and a cache, so the elements have to
    // be given to the cache beforehand.
    parts.SetElements (elems.data (), elems.size ());
    const PreparedExpression prepared (story, f.settings);
    Matches part (10, 9);
    prepared.EvaluateRange (parts, 1020, 1030, part.data ());
    // The ten elements from 1020 up to 1030 lie on both sides of a block boundary, so two of the
    // three blocks are filled.
    EXPECT_EQ (parts.GetFilledBlockCount (), 2u);
    const Matches expected = f.Tree (story, elems);
    // The answers start at index 0 of the output and not at the position of the element: part[0]
    // belongs to element 1020.
    EXPECT_EQ (part, Matches (expected.begin () + 1020, expected.begin () + 1030));
}

// A cache that fills on second use: a first range over elements reads them as without
// columns; a range over them again fills and reads columns, also those of another
// expression; a change of the model starts over.
TEST (ColumnCache, FillingOnSecondUse)
{
    const Elements f;
    std::vector<EDB::GeneralElem> elems = f.Make (2500);   // three blocks
    const CriterionExpression story = RowOf (BuiltInRow (Property::PositioningHomeStoryPropertyId, Equal, Tavi::IntValue (1)));
    const CriterionExpression height = RowOf (BuiltInRow (Property::GeometryHeightPropertyId, Greater, Tavi::NumValue (3.5)));
    // The default construction is the mode under test here: no columns on the first pass over a
    // block.
    ColumnCache columns;
    // The expected fill count is the running total of the cache, so a step that fills nothing
    // repeats the number before it.
    const auto run = [&] (const CriterionExpression& expression, std::size_t filled) {
        EXPECT_EQ (f.WithColumns (expression, elems.data (), elems.size (), columns), f.Tree (expression, elems));
        EXPECT_EQ (columns.GetFilledBlockCount (), filled);
    };
    // The first run only notes that the three blocks were reached, the second fills them and the
    // third reads them without filling again.
    run (story, 0);
    run (story, 3);
    run (story, 3);
    run (height, 6);   // the blocks were reached before: columns at once
    // Element 0 starts on floor 0 and moves to floor 1, which turns its answer for the story row
    // from no to yes.
    elems[0].SetFloorIndex (elems[0].GetFloorIndex () == 1 ? 2 : 1);
    // The change makes all blocks count as not yet reached, so this run reads the elements
    // directly and the total stays at 6. The next run fills the story column again, 6 + 3 = 9; the
    // height column is not refilled because nothing asks for it.
    run (story, 6);
    run (story, 9);

    // Parts: columns only where every block of the part was reached before.
    ColumnCache parts;
    parts.SetElements (elems.data (), elems.size ());
    const PreparedExpression prepared (story, f.settings);
    const Matches expected = f.Tree (story, elems);
    const auto part = [&] (std::size_t from, std::size_t to, std::size_t filled) {
        // One place more than the part needs: it has to keep its 9, which shows that nothing is
        // written past the end of the range.
        Matches answers (to - from + 1, 9);
        prepared.EvaluateRange (parts, from, to, answers.data ());
        EXPECT_EQ (Matches (answers.begin (), answers.end () - 1), Matches (expected.begin () + std::ptrdiff_t (from), expected.begin () + std::ptrdiff_t (to)))
            << from << " to " << to;
        EXPECT_EQ (answers.back (), 9) << "past the part";
        EXPECT_EQ (parts.GetFilledBlockCount (), filled) << from << " to " << to;
    };
    // Answered without columns, but it marks the first two blocks as reached.
    part (1020, 1030, 0);
    part (1000, 2100, 0);   // the third block not reached before
    // The first two blocks are known by now and get filled, 2 in all. The range before this one
    // also reached the third block, so the full range below may use columns everywhere and has
    // just that block left to fill: 2 + 1 = 3.
    part (1020, 1030, 2);
    part (0, 2500, 3);
}

// What the stamp cannot tell (no element changed) the elements given do: other elements, more
// or fewer, elsewhere.
TEST (ColumnCache, OtherElementsAreReadAfresh)
{
    const Elements f;
    const CriterionExpression expression = RowOf (BuiltInRow (Property::IdAndCategoriesNamePropertyId, Equal, Tavi::StringValue ("N-3")));
    std::vector<EDB::GeneralElem> first = f.Make (1500);
    std::vector<EDB::GeneralElem> second = f.Make (1501);
    // Dropping the first element shifts the names by one: N-3 stands at index 3 in first but at
    // index 2 in second. Both arrays have 1500 elements.
    second.erase (second.begin ());   // the same length, other answers
    // Makes room for a later push_back that must not move the array. It has to come before any
    // address into first is taken.
    first.reserve (2000);
    ASSERT_NE (f.Tree (expression, first), f.Tree (expression, second));
    // Read once both arrays are complete, so that only evaluations and edits of the pointer list
    // lie between this and the comparison below.
    const Tavi::UInt64 stamp = EDB::GetChangeStamp ();

    // A contiguous array: another one of the same length.
    ColumnCache columns (ColumnCache::FillWhen::FirstUse);
    EXPECT_EQ (f.WithColumns (expression, first.data (), first.size (), columns), f.Tree (expression, first));
    // Same cache, same length and same stamp as in the run before; only the address of the array
    // differs.
    EXPECT_EQ (f.WithColumns (expression, second.data (), second.size (), columns), f.Tree (expression, second));
    // Pointers: the same list refilled with others, then a shorter and a longer one.
    std::vector<const EDB::GeneralElem*> pointers = Elements::Pointers (first);
    EXPECT_EQ (f.WithColumns (expression, pointers.data (), pointers.size (), columns), f.Tree (expression, first));
    pointers = Elements::Pointers (second);
    EXPECT_EQ (f.WithColumns (expression, pointers.data (), pointers.size (), columns), f.Tree (expression, second));
    // Down to 1499 entries, all of which were in the list already.
    pointers.pop_back ();
    EXPECT_EQ (f.WithColumns (expression, pointers.data (), pointers.size (), columns), f.Tree (expression, pointers.data (), pointers.size ()));
    // Back at 1500 entries with a different last one: second[1499] was named N-2, as 1500 % 7 is
    // 2, while first[3] is N-3 and matches.
    pointers.push_back (&first[3]);
    EXPECT_EQ (f.WithColumns (expression, pointers.data (), pointers.size (), columns), f.Tree (expression, pointers.data (), pointers.size ()));
    ASSERT_EQ (EDB::GetChangeStamp (), stamp) << "no element changed: only the elements given told the runs apart";

    // An element added where the array had room, and one removed.
    EXPECT_EQ (f.WithColumns (expression, first.data (), first.size (), columns), f.Tree (expression, first));
    // Remembered to prove that the array stays in place, so that its length alone tells the next
    // runs apart.
    const EDB::GeneralElem* const data = first.data ();
    first.push_back (second[3]);
    ASSERT_EQ (first.data (), data);
    EXPECT_EQ (f.WithColumns (expression, first.data (), first.size (), columns), f.Tree (expression, first));
    first.pop_back ();
    EXPECT_EQ (f.WithColumns (expression, first.data (), first.size (), columns), f.Tree (expression, first));
    // The array moved elsewhere.
    first.shrink_to_fit ();
    // Once the spare room is gone, push_back has to allocate a larger array and move the elements
    // there. The request to shrink is not binding on the library, but the answers have to agree
    // either way.
    first.push_back (second[3]);
    EXPECT_EQ (f.WithColumns (expression, first.data (), first.size (), columns), f.Tree (expression, first));
}

// Stored texts are answered once per distinct text, up to a limit; those past it one by one.
TEST (ColumnCache, ManyDistinctStoredTextsAnswerAsTheTree)
{
    const Elements f;
    std::vector<EDB::GeneralElem> elems = f.Make (3000);
    // Gives 700 distinct texts, EI 0 to EI 699, each on four or five of the 3000 elements.
    for (std::size_t i = 0; i < elems.size (); ++i)
        elems[i].SetValue (f.fire->GetGuid (), Tavi::StringValue ("EI " + std::to_string (i % 700)));
    auto rows = NewOwner<CompositeCriterion> (CompositeCriterion::Or);
    rows->AddCriterion (PropertyRow (*f.fire, BeginsWith, Tavi::StringValue ("EI 1")));
    // This text first appears at element 650, late among the distinct ones. That element is on
    // floor 2 and has a false bearing flag, so its match depends on this row alone.
    rows->AddCriterion (PropertyRow (*f.fire, Equal, Tavi::StringValue ("EI 650")));
    rows->AddCriterion (PropertyRow (*f.bearing, Equal, Tavi::BoolValue (true)));
    auto root = NewOwner<CompositeCriterion> (CompositeCriterion::And);
    root->AddCriterion (std::move (rows));
    // Joined to the Or group by And, so elements on floor 1 drop out whatever their texts say.
    root->AddCriterion (BuiltInRow (Property::PositioningHomeStoryPropertyId, NotEqual, Tavi::IntValue (1)));
    const CriterionExpression expression (std::move (root));
    ColumnCache columns (ColumnCache::FillWhen::FirstUse);
    const Matches expected = f.Tree (expression, elems);
    EXPECT_EQ (f.WithColumns (expression, elems.data (), elems.size (), columns), expected);
    // The run before filled the columns; this one has to give the same answers from the kept ones.
    EXPECT_EQ (f.WithColumns (expression, elems.data (), elems.size (), columns), expected);
    // Makes sure that some elements match, since a comparison of answers that are all 0 would say
    // little.
    EXPECT_NE (std::count (expected.begin (), expected.end (), 1), 0);
}
