/*
 * Checks that PreparedExpression gives the same answers as direct evaluation of the criteria it
 * was built from. A fixture supplies a project, layers and eight deliberately awkward elements,
 * and a list of makers supplies single criteria, which are combined into fixed pairs and
 * pseudo-random trees. In the large comparison the tree's own Evaluate sets the expected answer,
 * and the prepared form must repeat it one element at a time, with a reused run state, over ranges
 * on one or four threads, and over column caches kept from expression to expression. The smaller
 * tests instead state their answers by hand and count steps, so they also show that rows were
 * merged or dropped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "EngineTestSupport.hpp"
#include "engine/AttributeGuids.hpp"
#include "engine/ColumnCache.hpp"
#include "engine/ElemTypeCriteria.hpp"
#include "engine/EngineAttributes.hpp"
#include "engine/PreparedExpression.hpp"
#include "engine/PropertyCondition.hpp"
#include "engine/SimpleConditions.hpp"
#include "model/AttributeSet.hpp"
#include "model/Attributes.hpp"
#include "model/BuiltInProperties.hpp"
#include "model/BuiltInPropertyIds.hpp"

using namespace MirelEF;
using Property::PropertyDefinition;
using Tavi::NewOwner;
using Tavi::Owner;

namespace {

// The GUID is generated anew on each call, so two definitions with the same name are still
// different properties. Values and conditions must therefore go through the pointer kept in the
// fixture, not through a second call with the same arguments.
Property::ConstSharedPtr<PropertyDefinition> Custom (const char* name, Property::CollectionType collection, Property::ValueType type)
{
    return std::make_shared<PropertyDefinition> (Tavi::Guid::Generate (), name, Property::CustomDefinition, collection, type,
                                                 Property::MeasureDefault);
}

// An evaluator that gets the whole owner and reads the geometry from it. The wall alone has a
// width (0.3), so the other elements give an empty view and serve the HasNoValue row on this
// property.
Property::ValueView WidthOf (const Property::IPropertyOwner& owner)
{
    const Tavi::Optional<double> width = owner.GetElem ()->GetGeometry (EDB::GeometryKind::Width);
    return width ? Property::ValueView::Real (*width) : Property::ValueView ();
}

// Unlike WidthOf, it sees just an attribute index and the attribute set, so its answer depends on
// nothing else of the element. Without a set, or without a layer under the index, it gives an
// empty view rather than an empty text, which leaves room for a stored value.
Property::ValueView LayerNameOf (Tavi::AttributeIndex index, const ADB::AttributeSet* attributes)
{
    const ADB::Layer* layer = attributes != nullptr ? attributes->Get<ADB::Layer> (index) : nullptr;
    return layer != nullptr ? Property::ValueView::Text (layer->GetName ()) : Property::ValueView ();
}

// A project with stored, defaulted, computed and list properties, a property computed from
// the layer, layers, and elements that have some of the values and lack others (texts in
// several scripts and one that is no UTF-8).
struct Fixture {
    Property::PropertyDefinitionSet project;
    ADB::AttributeSet attributes;
    Property::ConstSharedPtr<PropertyDefinition> layerName = Custom ("Layer Name", Property::SingleValueCollectionType, Property::StringValueType);
    Property::ConstSharedPtr<PropertyDefinition> fire = Custom ("Fire", Property::SingleValueCollectionType, Property::StringValueType);
    Property::ConstSharedPtr<PropertyDefinition> bearing = Custom ("Bearing", Property::SingleValueCollectionType, Property::BoolValueType);
    Property::ConstSharedPtr<PropertyDefinition> tags = Custom ("Tags", Property::ListCollectionType, Property::StringValueType);
    Property::ConstSharedPtr<PropertyDefinition> rank = Custom ("Rank", Property::SingleValueCollectionType, Property::RealValueType);
    Property::ConstSharedPtr<PropertyDefinition> width = Custom ("Width", Property::SingleValueCollectionType, Property::RealValueType);
    Property::ConstSharedPtr<PropertyDefinition> absent = Custom ("Absent", Property::SingleValueCollectionType, Property::StringValueType);
    std::vector<EDB::GeneralElem> elems;

    // The order of the elements is part of the contract with the tests, which use positions and
    // answer lists: 0 wall, 1 column, 2 beam, 3 room, 4 slab, 5 door, 6 odd wall, 7 far column. A
    // new element belongs at the end, and the hand-written answers must be looked at again.
    Fixture ()
    {
        // The members point to const definitions, so a changed property is made as a copy that
        // takes the member's place. This must come before AddDefinition and before the SetValue
        // calls, so that the project, the elements and the rows all use the final definition.
        auto ranked = std::make_shared<PropertyDefinition> (*rank);
        // The default 5.0 and the wall's stored 7.0 lie on opposite sides of the row rank < 6.0,
        // so mixing up default and stored value changes the answer.
        ranked->SetDefaultValue (Tavi::NumValue (5.0));
        rank = ranked;
        auto computed = std::make_shared<PropertyDefinition> (*width);
        computed->SetViewEvaluator (&WidthOf);
        width = computed;
        auto fromLayer = std::make_shared<PropertyDefinition> (*layerName);
        // The evaluator is registered together with the element field it takes its index from,
        // here the layer, so the index can be fetched without running code on the element.
        fromLayer->SetAttributeEvaluator (Property::ElemFieldSource { Property::ElemFieldSource::Layer }, &LayerNameOf);
        layerName = fromLayer;
        // The property called absent is left out of this list on purpose: rows on it must meet a
        // project that does not know their property.
        for (const auto& definition : { fire, bearing, tags, rank, width, layerName })
            project.AddDefinition (definition);
        // The indices follow from the order of these calls, and the elements below refer to them
        // by number: the room uses 1, the wall 2 and the column 3. Swapping the lines would change
        // which layer name each of them gets.
        attributes.AddAttribute (NewOwner<ADB::Layer> ("S-Structure"));        // 1
        attributes.AddAttribute (NewOwner<ADB::Layer> ("Straße-Struktur"));    // 2
        attributes.AddAttribute (NewOwner<ADB::Layer> ("X-Hidden"));           // 3

        EDB::GeneralElem wall = EngineTest::MakeElem (MirelElem::Wall::GetClassInfo ());
        wall.SetGeometry (EDB::GeometryKind::Height, 3.0);
        wall.SetGeometry (EDB::GeometryKind::Width, 0.3);
        wall.SetGeometry (EDB::GeometryKind::Area, 12.0);
        wall.SetText (EDB::TextKind::Name, "W-001");
        wall.SetFloorIndex (1);
        wall.SetLayer (Tavi::AttributeIndex (2));
        wall.SetPen (EDB::PenKind::Line, 7);
        wall.SetAttributeRef (EDB::AttributeRefKind::BuildingMaterial, Tavi::AttributeIndex (3));
        wall.SetValue (fire->GetGuid (), Tavi::StringValue ("REI 90"));
        wall.SetValue (bearing->GetGuid (), Tavi::BoolValue (true));
        wall.SetValue (tags->GetGuid (), Tavi::StringListValue ({ "core", "exterior" }));
        wall.SetValue (rank->GetGuid (), Tavi::NumValue (7.0));
        wall.SetValue (LineCategoryGuid, Tavi::IntValue (2));
        // Holds both an ß and a capital SS, so a search with folded case and an exact one can part
        // on the same text.
        wall.SetText (EDB::TextKind::Content, "Große STRASSE 12");
        elems.push_back (std::move (wall));

        EDB::GeneralElem column = EngineTest::MakeElem (MirelElem::Column::GetClassInfo ());
        // Just under the bound 2.5 of the height rows, while the last element has 2.5 exactly and
        // so tests the bound itself.
        column.SetGeometry (EDB::GeometryKind::Height, 2.4);
        column.SetText (EDB::TextKind::Name, "C-9");
        column.SetPen (EDB::PenKind::Line, 1);
        column.SetValue (bearing->GetGuid (), Tavi::BoolValue (false));
        column.SetValue (fire->GetGuid (), Tavi::StringValue (""));
        column.SetLayer (Tavi::AttributeIndex (3));
        column.SetText (EDB::TextKind::Content, "core \xff\xfe CD");   // not UTF-8
        elems.push_back (std::move (column));

        // Nothing set at all.
        elems.push_back (EngineTest::MakeElem (MirelElem::Beam::GetClassInfo ()));

        EDB::GeneralElem room = EngineTest::MakeElem (MirelElem::Room::GetClassInfo ());
        room.SetText (EDB::TextKind::Name, "Room");
        room.SetPen (EDB::PenKind::ZoneStamp, 5);
        room.SetFloorIndex (3);
        // NaN is neither less than, equal to nor greater than any number. A prepared comparison
        // that turns "less or equal" into "not greater" would answer differently here from one
        // that compares directly.
        room.SetGeometry (EDB::GeometryKind::Height, std::nan (""));
        // Infinity minus infinity is NaN, so a tolerance check by difference alone cannot find two
        // infinities equal. The area rows with infinite bounds meet this value and the slab's
        // negative one.
        room.SetGeometry (EDB::GeometryKind::Area, INFINITY);
        room.SetLayer (Tavi::AttributeIndex (1));
        room.SetText (EDB::TextKind::Content, "Core East");
        elems.push_back (std::move (room));

        EDB::GeneralElem slab = EngineTest::MakeElem (MirelElem::Slab::GetClassInfo (), 2);
        // Differs from 3.8 by 1e-7, well inside the tolerance of 1e-5, so it counts as equal to
        // 3.8 and passes a row "at most 3.8".
        slab.SetGeometry (EDB::GeometryKind::Height, 3.8000001);
        slab.SetGeometry (EDB::GeometryKind::Area, -INFINITY);
        slab.SetText (EDB::TextKind::Name, "W-");
        slab.SetAttributeRef (EDB::AttributeRefKind::BuildingMaterial, Tavi::AttributeIndex (1));
        slab.SetValue (tags->GetGuid (), Tavi::StringListValue ({ "interior" }));
        // A layer the project lacks: the stored value counts then.
        slab.SetLayer (Tavi::AttributeIndex (40));
        slab.SetValue (layerName->GetGuid (), Tavi::StringValue ("Stored Structure"));
        // The first letter is a single title-case character whose lower-case form is the one in
        // the folded search for "ǆungla". Folding by ASCII letters alone would miss it.
        slab.SetText (EDB::TextKind::Content, "ǅUNGLA straße");
        elems.push_back (std::move (slab));

        // A height exactly the tolerance away from 0 and from 2e-5.
        EDB::GeneralElem door = EngineTest::MakeElem (MirelElem::Door::GetClassInfo ());
        door.SetGeometry (EDB::GeometryKind::Height, 1e-5);
        door.SetLayer (Tavi::AttributeIndex (70000));   // past any table
        door.SetText (EDB::TextKind::Content, "");
        elems.push_back (std::move (door));

        // Stored values of the wrong kind or undefined, stories far from the rows' values.
        EDB::GeneralElem odd = EngineTest::MakeElem (MirelElem::Wall::GetClassInfo ());
        odd.SetFloorIndex (-2);
        odd.SetValue (bearing->GetGuid (), Tavi::BoolValue ());
        odd.SetValue (fire->GetGuid (), Tavi::StringValue ());
        odd.SetPen (EDB::PenKind::Line, 255);
        odd.SetPen (EDB::PenKind::ZoneStamp, 5);   // a pen its class does not have
        odd.SetText (EDB::TextKind::Name, "W-REI 90");
        elems.push_back (std::move (odd));
        EDB::GeneralElem far = EngineTest::MakeElem (MirelElem::Column::GetClassInfo ());
        far.SetFloorIndex (9000);
        far.SetValue (bearing->GetGuid (), Tavi::StringValue ("yes"));
        far.SetValue (fire->GetGuid (), Tavi::BoolValue (true));
        // An integer in a property of real type, and equal to the bound of rank < 6.0, so both the
        // conversion and the strict comparison are put to use.
        far.SetValue (rank->GetGuid (), Tavi::IntValue (6));
        far.SetGeometry (EDB::GeometryKind::Height, 2.5);
        elems.push_back (std::move (far));
    }
};

using LeafMaker = std::function<Owner<ICriterion> ()>;

// One of every kind of criterion and condition the prepared form knows, and some it runs
// through their own evaluation.
std::vector<LeafMaker> MakeLeaves (const Fixture& f)
{
    using namespace Property;
    const auto builtIn = [] (const Tavi::Guid& id) { return FindBuiltInPropertyDefinition (id); };
    // The definition is captured as a shared pointer and dereferenced when the maker runs, which
    // keeps it alive as long as the maker. The value is a template parameter, so it is stored with
    // its own type until the condition is built.
    const auto prop = [] (Property::ConstSharedPtr<PropertyDefinition> definition, CriteriaOperatorEnum op, auto value) -> LeafMaker {
        return [=] { return Owner<ICriterion> (NewOwner<PropertyCriterion> (PropertyCondition (*definition, op, value))); };
    };
    // The class info is captured by reference, so the object passed in must outlive the maker.
    const auto type = [] (const MirelElem::ClassInfo& cls, Int32 op) -> LeafMaker {
        return [&cls, op] { return Owner<ICriterion> (NewOwner<ElemTypeCriterion> (CritToolType (cls.GetBaseElemType ()), op)); };
    };
    const auto intAttribute = [] (const Tavi::Guid& guid, Int32 value, Int32 operation) -> LeafMaker {
        return [=] { return Owner<ICriterion> (NewOwner<IntCriterion> (IntCondition (value, operation), guid)); };
    };
    // Captures the bare character pointer, not a copy of the text, so the callers must pass string
    // literals or other text that outlives the maker. The operation is a plain number so that one
    // outside the known range can be passed as well.
    const auto text = [] (const char* value, Int32 operation, bool folded) -> LeafMaker {
        return [=] {
            if (folded)
                return Owner<ICriterion> (NewOwner<StringCriterion> (StringSimpleCaseInsensitiveCondition (value, operation), TextContentGuid));
            return Owner<ICriterion> (NewOwner<StringCriterion> (StringSimpleCondition (value, operation), TextContentGuid));
        };
    };
    const auto height = builtIn (GeometryHeightPropertyId);
    const auto area = builtIn (GeometryAreaPropertyId);
    const auto story = builtIn (PositioningHomeStoryPropertyId);
    const auto name = builtIn (IdAndCategoriesNamePropertyId);
    const auto material = builtIn (SurfacesBuildingMaterialPropertyId);
    const auto layer = builtIn (IdAndCategoriesLayerPropertyId);
    const auto index = [] (Int32 i) { return Tavi::AttributeIndexValue (Tavi::AttributeIndex (i)); };
    using Tavi::NumValue;
    using Tavi::StringValue;
    // The order matters: the large test joins each row with the one after it, and rows on the same
    // property stand side by side so that many of these pairs read one value twice. The random
    // trees pick by position, so an added or moved row also changes the trees.
    return {
        type (MirelElem::Wall::GetClassInfo (), ElemTypeCriterion::Is),
        type (MirelElem::Column::GetClassInfo (), ElemTypeCriterion::IsNot),
        type (MirelElem::Slab::GetClassInfo (), ElemTypeCriterion::Is),
        type (MirelElem::Beam::GetClassInfo (), 3),   // an operator that matches nothing
        type (MirelElem::Room::GetClassInfo (), ElemTypeCriterion::IsNot),
        type (MirelElem::Wall::GetClassInfo (), ElemTypeCriterion::IsNot),
        [] {   // one variation only
            const MirelElem::ElemType slab2 (MirelElem::Slab::GetClassInfo ().GetClassGuid (), 2);
            return Owner<ICriterion> (NewOwner<ElemTypeCriterion> (CritToolType (slab2)));
        },
        [] {
            // The fixture's slab is made with 2 and no element with 3, so this row and the one
            // before it should part on that slab.
            const MirelElem::ElemType slab3 (MirelElem::Slab::GetClassInfo ().GetClassGuid (), 3);
            return Owner<ICriterion> (NewOwner<ElemTypeCriterion> (CritToolType (slab3)));
        },
        [] { return Owner<ICriterion> (NewOwner<ElemTypeCriterion> (CritToolType ())); },   // every type
        prop (height, Greater, NumValue (2.5)),
        prop (height, LessOrEqual, NumValue (3.8)),
        prop (height, NotEqual, NumValue (3.0)),
        prop (height, Equal, NumValue (3.8)),
        prop (height, Greater, NumValue (2.99999)),   // 3.0 lies just past the tolerance
        prop (height, LessOrEqual, NumValue (2.99999)),
        prop (height, Equal, NumValue (3.00001)),
        prop (height, Greater, NumValue (0.0)),
        prop (height, Less, NumValue (2e-5)),
        prop (height, Less, NumValue (3.00001)),
        prop (height, GreaterOrEqual, NumValue (std::nan (""))),
        prop (area, Less, NumValue (INFINITY)),
        prop (area, GreaterOrEqual, NumValue (INFINITY)),
        prop (area, NotEqual, NumValue (-INFINITY)),
        prop (area, Greater, NumValue (10.0)),
        prop (height, HasValue, NumValue ()),
        prop (height, HasNoValue, NumValue ()),
        prop (height, Contains, StringValue ("3")),   // a text operator on a number
        prop (story, Equal, Tavi::IntValue (1)),
        prop (story, GreaterOrEqual, Tavi::IntValue (1)),
        prop (story, Equal, Tavi::IntValue (3)),
        prop (story, NotEqual, Tavi::IntValue (-2)),
        prop (story, Less, NumValue (1.5)),   // between two stories
        prop (story, Less, Tavi::IntValue (5000)),   // too far from the others for one table
        prop (story, GreaterOrEqual, NumValue (std::nan (""))),
        prop (story, Less, NumValue (INFINITY)),
        prop (name, BeginsWith, StringValue ("W-")),
        prop (name, Contains, StringValue ("-")),
        prop (name, DoesNotContain, StringValue ("W")),
        prop (name, EndsWith, StringValue ("9")),
        prop (name, Equal, StringValue ("Room")),
        prop (name, Less, StringValue ("D")),
        prop (name, HasNoValue, StringValue ()),
        prop (name, Equal, NumValue (3.0)),   // a number against a text
        prop (material, Equal, index (3)),
        prop (material, GreaterOrEqual, index (2)),
        prop (material, HasNoValue, index (0)),
        prop (layer, Equal, index (2)),
        prop (f.fire, Equal, StringValue ("REI 90")),
        prop (f.fire, NotEqual, StringValue ("REI 90")),
        prop (f.fire, DoesNotContain, StringValue ("REI")),
        prop (f.fire, HasValue, StringValue ()),
        prop (f.fire, BeginsWith, StringValue ("REI")),
        prop (f.fire, EndsWith, StringValue ("90")),
        prop (f.fire, Equal, StringValue ("REI 120")),
        prop (f.fire, Contains, StringValue ("I 9")),
        prop (name, Equal, StringValue (std::string (70, 'W'))),   // longer than texts compared in line
        prop (name, EndsWith, StringValue ("90")),
        prop (name, NotEqual, StringValue ("C-9")),
        prop (name, EndsWith, StringValue ("-REI 90")),
        prop (name, Equal, StringValue ("W-REI 90")),   // eight bytes, a whole word
        prop (f.bearing, Equal, Tavi::BoolValue (true)),
        prop (f.rank, Less, NumValue (6.0)),   // the default where nothing is stored
        prop (f.width, GreaterOrEqual, NumValue (0.3)),
        prop (f.width, HasNoValue, NumValue ()),
        prop (f.tags, Contains, StringValue ("core")),
        prop (f.tags, DoesNotContain, StringValue ("interior")),
        prop (f.absent, NotEqual, StringValue ("x")),   // not in the project
        [] { return Owner<ICriterion> (NewOwner<PropertyCriterion> ()); },
        intAttribute (LinePenGuid, 7, IntCondition::NotEqual),
        intAttribute (LinePenGuid, 1, IntCondition::Equal),
        intAttribute (LinePenGuid, 7, IntCondition::Less),
        intAttribute (LinePenGuid, 7, IntCondition::GreaterOrEqual),
        intAttribute (LinePenGuid, 1, IntCondition::Greater),
        intAttribute (LinePenGuid, 255, IntCondition::LessOrEqual),
        intAttribute (LinePenGuid, 1, 9),   // an operation that matches nothing
        intAttribute (ZonePenStampGuid, 5, IntCondition::Equal),
        intAttribute (ZonePenStampGuid, 5, IntCondition::NotEqual),
        intAttribute (LineCategoryGuid, 2, IntCondition::GreaterOrEqual),
        [] { return Owner<ICriterion> (NewOwner<IntCriterion> ()); },
        [] { return Owner<ICriterion> (NewOwner<StringCriterion> (StringSimpleCondition ("W", StringSimpleCondition::Contains), TextContentGuid)); },
        prop (f.layerName, Contains, StringValue ("Stru")),
        prop (f.layerName, Equal, StringValue ("X-Hidden")),
        prop (f.layerName, DoesNotContain, StringValue ("Hidden")),
        prop (f.layerName, HasValue, StringValue ()),
        prop (f.layerName, HasNoValue, StringValue ()),
        prop (f.layerName, Greater, StringValue ("S")),
        prop (f.fire, Equal, NumValue (90.0)),   // a number against a stored text
        prop (f.bearing, NotEqual, Tavi::BoolValue (false)),
        // Content text, exact and with the case folded, every operation and one that is none.
        text ("STRASSE", 1, true), text ("straße", 1, true), text ("große", 2, true), text ("12", 3, true), text ("core east", 4, true),
        text ("CORE EAST", 5, true), text ("ǆungla", 6, true), text ("cd", 1, true), text ("\xff", 1, true), text ("", 1, true),
        text ("Straße", 7, true), text ("core", 2, false), text ("STRASSE", 1, false), text ("", 4, false), text ("East", 3, false),
        text ("CD", 6, false),
        [] { return Owner<ICriterion> (NewOwner<StringCriterion> ()); },
        [] { return Owner<ICriterion> (EngineTest::Leaf ("T", true)); },
        [] { return Owner<ICriterion> (EngineTest::Leaf ("F", false)); },
    };
}

// Deterministic trees of mixed composites over the leaves, empty composites included.
class TreeMaker {
public:
    TreeMaker (const std::vector<LeafMaker>& leaves, Tavi::UInt32 seed) : leaves (leaves), state (seed) {}

    // Draws the operator first, then the number of rows (0 to 4), then each row, so a change in
    // the order of draws changes all later trees. A row becomes a nested composite with a chance
    // of one in three while depth lasts; Make (3) thus nests at most four composites. At depth 0
    // the draw for nesting is skipped and only leaves are added.
    Owner<CompositeCriterion> Make (int depth)
    {
        auto composite = NewOwner<CompositeCriterion> (Next (2) == 0 ? CompositeCriterion::Or : CompositeCriterion::And);
        const Tavi::UInt32 count = Next (5);
        for (Tavi::UInt32 i = 0; i < count; ++i) {
            if (depth > 0 && Next (3) == 0)
                composite->AddCriterion (Make (depth - 1));
            else
                composite->AddCriterion (leaves[Next (Tavi::UInt32 (leaves.size ()))] ());
        }
        return composite;
    }

private:
    // A linear congruential generator in unsigned arithmetic, where wrapping at 32 bits is well
    // defined. The bound must not be 0, so the list of leaves must not be empty.
    Tavi::UInt32 Next (Tavi::UInt32 bound)
    {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat quickly; the lowest one merely alternates, which
        // would make Next (2) predictable, so the low eight are dropped. With seed 7 the first
        // state is 1025555898, shifted 4006077, which is odd, so the first tree is an And.
        return (state >> 8) % bound;
    }

    const std::vector<LeafMaker>& leaves;
    Tavi::UInt32 state;
};

}  // namespace

// Runs each expression through every way of evaluation and compares with the criteria tree. The
// asserts end the test at the first difference, since later expressions work on the same column
// caches and would only add noise.
TEST (PreparedExpression, AnswersAsTheCriteriaTreeDoes)
{
    InitializeAttributeRegistry ();
    const Fixture f;
    // The settings get the addresses of the fixture's project and attributes, so the fixture must
    // live as long as they are used.
    const EvaluationSettings settings (CriteriaEnvironmentType0, nullptr, PropertyEvaluationEnvironment { &f.project, &f.attributes });
    const std::vector<LeafMaker> leaves = MakeLeaves (f);

    std::vector<CriterionExpression> expressions;
    for (const LeafMaker& leaf : leaves) {
        auto root = NewOwner<CompositeCriterion> (CompositeCriterion::And);
        root->AddCriterion (leaf ());
        expressions.emplace_back (std::move (root));
    }
    // Each leaf, and each with the next one joined by or, before a criterion run by itself:
    // cheap ones are answered in the batch's first pass, the criterion by the tests after it.
    for (std::size_t i = 0; i < leaves.size (); ++i) {
        auto root = NewOwner<CompositeCriterion> (CompositeCriterion::And);
        // The added leaf is true, so the And has the answer of the leaf under test and any
        // difference comes from splitting the work between the first pass and the later tests.
        root->AddCriterion (leaves[i] ());
        root->AddCriterion (EngineTest::Leaf ("T", true));
        expressions.emplace_back (std::move (root));
        auto pair = NewOwner<CompositeCriterion> (CompositeCriterion::Or);
        pair->AddCriterion (leaves[i] ());
        // The remainder joins the last leaf with the first, so no leaf lacks a partner.
        pair->AddCriterion (leaves[(i + 1) % leaves.size ()] ());
        auto paired = NewOwner<CompositeCriterion> (CompositeCriterion::And);
        paired->AddCriterion (std::move (pair));
        paired->AddCriterion (EngineTest::Leaf ("T", true));
        expressions.emplace_back (std::move (paired));
    }
    TreeMaker trees (leaves, 7u);
    for (int i = 0; i < 400; ++i)
        expressions.emplace_back (trees.Make (3));
    expressions.emplace_back ();   // no root

    // Many copies of the elements, so that a range spreads over several threads.
    std::vector<const EDB::GeneralElem*> many;
    // 64 copies of 8 elements make 512 entries, that is 32 chunks of 16 for the four threads. The
    // entries are pointers to the same eight elements, so they also test the overload that takes
    // pointers.
    for (int copy = 0; copy < 64; ++copy)
        for (const EDB::GeneralElem& elem : f.elems)
            many.push_back (&elem);
    EvaluationRangeOptions onThreads;
    onThreads.threadCount = 4;
    onThreads.chunkSize = 16;
    // More than one batch of the range and a part of another, also for the part over columns
    // below: batches are 1024 elements over elements and 4096 over columns.
    // Each round also repeats one element, so that the copies do not repeat every batch: a
    // batch that read the entries of another would show.
    std::vector<EDB::GeneralElem> copies;
    std::vector<std::size_t> copyOf;   // the element each copy is of
    // A round adds 9 elements, so the loop stops at 1056 rounds and 9504 copies: nine full batches
    // of 1024 and 288 more, or two of 4096 and 1312 more. Without the extra element the pattern
    // would have length 8, which divides both batch sizes, and all batches would start alike.
    for (std::size_t round = 0; copies.size () < 9500; ++round)
        for (std::size_t i = 0; i <= f.elems.size (); ++i) {
            const std::size_t of = i < f.elems.size () ? i : round % f.elems.size ();
            copies.push_back (f.elems[of]);
            copyOf.push_back (of);
        }
    EvaluationRangeOptions oneThread;
    oneThread.threadCount = 1;
    // Columns kept over all expressions: each adds what it reads to those of the ones before
    // (at once over many on threads; over parts of the copies on a second reach, so that the
    // first expression's first pass reads no column).
    ColumnCache manyColumns (ColumnCache::FillWhen::FirstUse);
    ColumnCache copyColumns;

    int matches = 0;
    int answers = 0;
    for (std::size_t e = 0; e < expressions.size (); ++e) {
        const PreparedExpression prepared (expressions[e], settings);
        // One run state serves all elements of this expression, so anything left over from one
        // element would show in the answer for the next. It is made anew for each prepared
        // expression.
        PreparedExpression::RunState state = prepared.MakeRunState ();
        std::vector<bool> expected;
        for (std::size_t i = 0; i < f.elems.size (); ++i) {
            const ElemDataGetter getter (f.elems[i]);
            // The tree's own evaluation is the reference. The test does not say what the answer
            // should be, only that the prepared form must agree, also in odd cases such as
            // undefined values or unknown operations.
            expected.push_back (expressions[e].Evaluate (getter, settings));
            ASSERT_EQ (prepared.Evaluate (f.elems[i]), expected[i]) << "expression " << e << ", element " << i;
            ASSERT_EQ (prepared.Evaluate (getter), expected[i]) << "expression " << e << ", element " << i;
            ASSERT_EQ (prepared.Evaluate (f.elems[i], state), expected[i]) << "expression " << e << ", element " << i;
            matches += expected[i] ? 1 : 0;
            ++answers;
        }
        // Filled with 9, which is neither answer, so an entry the range evaluation fails to write
        // is noticed.
        std::vector<Tavi::UInt8> inRange (many.size (), 9);
        const EvaluationRangeResult result = prepared.EvaluateRange (many.data (), many.size (), inRange.data (), onThreads);
        ASSERT_FALSE (result.cancelled);
        std::size_t expectedCount = 0;
        for (std::size_t i = 0; i < many.size (); ++i) {
            // The pointers repeat in whole rounds of eight, so entry 19 belongs to element 3, the
            // room.
            ASSERT_EQ (inRange[i], expected[i % f.elems.size ()] ? 1 : 0) << "expression " << e << ", element " << i << " of the range";
            expectedCount += inRange[i];
        }
        ASSERT_EQ (result.matchCount, expectedCount) << "expression " << e;
        // One thread, the copies side by side.
        std::vector<Tavi::UInt8> inBatches (copies.size (), 9);
        // Takes the elements themselves, lying side by side, instead of pointers to them.
        const EvaluationRangeResult batched = prepared.EvaluateRange (copies.data (), copies.size (), inBatches.data (), oneThread);
        std::size_t copyMatches = 0;
        for (std::size_t i = 0; i < copies.size (); ++i) {
            // The remainder does not work here because of the repeated element: copy 9 is element
            // 0 of the second round, while 9 % 8 would give 1. Hence the list copyOf.
            ASSERT_EQ (inBatches[i], expected[copyOf[i]] ? 1 : 0) << "expression " << e << ", copy " << i;
            copyMatches += inBatches[i];
        }
        ASSERT_EQ (batched.matchCount, copyMatches) << "expression " << e;
        // Over columns: filled by this expression or kept from the ones before, on threads
        // and on one, over a part of the elements that starts and ends inside blocks.
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<Tavi::UInt8> byColumns (many.size (), 9);
            ASSERT_EQ (prepared.EvaluateRange (many.data (), many.size (), byColumns.data (), manyColumns, onThreads).matchCount, expectedCount)
                << "expression " << e;
            for (std::size_t i = 0; i < many.size (); ++i)
                ASSERT_EQ (byColumns[i], inRange[i]) << "expression " << e << ", element " << i << " over columns";
            std::vector<Tavi::UInt8> part (copies.size (), 9);
            // The passes start at copies 1000 and 1007 and stop before 9499, giving 8499 and 8492
            // answers. The shifted start puts the same copies at other places within the answers.
            const std::size_t from = 1000 + std::size_t (pass) * 7;
            const std::size_t to = copies.size () - 5;
            copyColumns.SetElements (copies.data (), copies.size ());
            // This overload takes its elements from the cache, which is why SetElements comes
            // first. Answers are written from the start of the output, so part[0] belongs to copy
            // number from.
            prepared.EvaluateRange (copyColumns, from, to, part.data (), oneThread);
            for (std::size_t i = from; i < to; ++i)
                ASSERT_EQ (part[i - from], inBatches[i]) << "expression " << e << ", copy " << i << " over columns";
            // The first entry after the answers must still hold the fill value, which shows that a
            // last, incomplete block does not write beyond its part.
            ASSERT_EQ (part[to - from], 9) << "expression " << e << ": past the part";
        }
    }
    // The table must exercise both answers broadly for the agreement to mean something.
    EXPECT_GT (matches, answers / 5);
    EXPECT_LT (matches, answers * 4 / 5);
}

// States answers and step counts by hand, so a mistake shared by the tree and the prepared form
// would still show, as would rows that should have been settled during preparation but are tested
// on each element.
TEST (PreparedExpression, KnownLeavesGiveTheirAnswersAndFixedOnesNoTest)
{
    InitializeAttributeRegistry ();
    const Fixture f;
    const EvaluationSettings settings (CriteriaEnvironmentType0, nullptr, PropertyEvaluationEnvironment { &f.project });
    const auto height = Property::FindBuiltInPropertyDefinition (Property::GeometryHeightPropertyId);
    const EDB::GeneralElem& wall = f.elems[0];
    const EDB::GeneralElem& column = f.elems[1];

    // height > 2.5 and (pen != 7 or fire = "REI 90"), in which the property the project lacks
    // and the empty criterion are left out as fixed answers.
    auto root = NewOwner<CompositeCriterion> (CompositeCriterion::And);
    root->AddCriterion (NewOwner<PropertyCriterion> (PropertyCondition (*height, Greater, Tavi::NumValue (2.5))));
    auto any = NewOwner<CompositeCriterion> (CompositeCriterion::Or);
    any->AddCriterion (NewOwner<IntCriterion> (IntCondition (7, IntCondition::NotEqual), LinePenGuid));
    any->AddCriterion (NewOwner<PropertyCriterion> (PropertyCondition (*f.fire, Equal, Tavi::StringValue ("REI 90"))));
    any->AddCriterion (NewOwner<PropertyCriterion> (PropertyCondition (*f.absent, NotEqual, Tavi::StringValue ("x"))));
    any->AddCriterion (NewOwner<PropertyCriterion> ());
    root->AddCriterion (std::move (any));
    const CriterionExpression expression (std::move (root));
    const PreparedExpression prepared (expression, settings);
    // The three steps are height, pen and fire. In an Or group only a row that is false can be
    // left out without changing the result, so the count also shows that the two fixed rows are
    // taken as false.
    EXPECT_EQ (prepared.GetStepCount (), 3u);
    // Height 3.0 passes, pen 7 fails the row "not 7", and the fire text makes the Or group true.
    // The wall thus needs the last real row of the group.
    EXPECT_TRUE (prepared.Evaluate (wall));
    EXPECT_FALSE (prepared.Evaluate (column));   // 2.4 m

    // Element type rows of one composite are tested together.
    auto types = NewOwner<CompositeCriterion> (CompositeCriterion::Or);
    for (const MirelElem::ClassInfo* cls : { &MirelElem::Wall::GetClassInfo (), &MirelElem::Column::GetClassInfo (), &MirelElem::Beam::GetClassInfo () })
        types->AddCriterion (NewOwner<ElemTypeCriterion> (CritToolType (cls->GetBaseElemType ())));
    const PreparedExpression typeTest (*types, settings);
    // Three rows but one step: the classes are looked up as a set, so more type rows do not add
    // more tests.
    EXPECT_EQ (typeTest.GetStepCount (), 1u);
    EXPECT_TRUE (typeTest.Evaluate (column));
    EXPECT_FALSE (typeTest.Evaluate (f.elems[3]));   // the room

    // A settings object without the project: its properties are not found.
    const EvaluationSettings bare;
    // The wall's pen is 7, so its Or group rests on fire alone. When that property cannot be found
    // the group is false, and so is the whole And.
    EXPECT_FALSE (PreparedExpression (expression, bare).Evaluate (wall));
    // An expression without a root matches nothing.
    EXPECT_FALSE (PreparedExpression (CriterionExpression (), settings).Evaluate (wall));
}

namespace {

// Takes ownership of the rows and adds them in the order given; a null row, such as the default
// third one, is skipped.
Owner<CompositeCriterion> Group (CompositeCriterion::OperatorType type, Owner<ICriterion> a, Owner<ICriterion> b, Owner<ICriterion> c = nullptr)
{
    auto group = NewOwner<CompositeCriterion> (type);
    // Loops over addresses because the elements of an initializer list are const and could not be
    // moved into the group.
    for (Owner<ICriterion>* row : { &a, &b, &c })
        if (*row != nullptr)
            group->AddCriterion (std::move (*row));
    return group;
}

}  // namespace

// Rows in one composite that read the same value must fold into a single step, for integers, reals
// and texts, both under Or and under And, without changing the answers.
TEST (PreparedExpression, RowsReadingOneValueBecomeOneTest)
{
    InitializeAttributeRegistry ();
    const Fixture f;
    const EvaluationSettings settings (CriteriaEnvironmentType0, nullptr, PropertyEvaluationEnvironment { &f.project, &f.attributes });
    const auto story = Property::FindBuiltInPropertyDefinition (Property::PositioningHomeStoryPropertyId);
    const auto height = Property::FindBuiltInPropertyDefinition (Property::GeometryHeightPropertyId);
    const auto row = [] (const Property::PropertyDefinition& definition, CriteriaOperatorEnum op, const Tavi::DynamicValue& value) {
        return Owner<ICriterion> (NewOwner<PropertyCriterion> (PropertyCondition (definition, op, value)));
    };
    // Checks the step count, then compares the single and the range evaluation with the given
    // answers, one per fixture element in order. The list of answers sets how many elements are
    // compared and must not be longer than the fixture's list.
    const auto one = [&] (const ICriterion& criterion, std::size_t steps, std::vector<bool> answers) {
        const PreparedExpression prepared (criterion, settings);
        EXPECT_EQ (prepared.GetStepCount (), steps);
        std::vector<Tavi::UInt8> inRange (f.elems.size ());
        prepared.EvaluateRange (f.elems.data (), f.elems.size (), inRange.data ());
        for (std::size_t i = 0; i < answers.size (); ++i) {
            EXPECT_EQ (prepared.Evaluate (f.elems[i]), answers[i]) << "element " << i;
            EXPECT_EQ (inRange[i], answers[i] ? 1 : 0) << "element " << i;
        }
    };
    // Stories 1 to 3 (an integer table), a height band, two stored texts.
    const auto stories = Group (CompositeCriterion::Or, row (*story, Equal, Tavi::IntValue (1)), row (*story, Equal, Tavi::IntValue (2)),
                                row (*story, Equal, Tavi::IntValue (3)));
    // The wall is on story 1 and the room on 3. The stories -2 and 9000 lie outside the table's
    // values and must come out false, as must the elements without a story.
    one (*stories, 1, { true, false, false, true, false, false, false, false });
    const auto band = Group (CompositeCriterion::And, row (*height, Greater, Tavi::NumValue (2.5)), row (*height, LessOrEqual, Tavi::NumValue (3.8)));
    // The wall's 3.0 lies inside the band. The far column's 2.5 is not greater than 2.5, the
    // room's NaN fails, and elements without a height do not match.
    one (*band, 1, { true, false, false, false, true, false, false, false });   // 3.8000001 is within the tolerance
    const auto ratings = Group (CompositeCriterion::Or, row (*f.fire, Equal, Tavi::StringValue ("REI 90")),
                                row (*f.fire, Equal, Tavi::StringValue ("REI 120")));
    // Besides plain other texts, the single test meets a stored boolean and an undefined text in
    // this property, and both must be false.
    one (*ratings, 1, { true, false, false, false, false, false, false, false });
}

// Covers the fallback of the type set for classes that its quick lookup cannot tell apart. Type
// rows need no project, so default settings are enough.
TEST (PreparedExpression, ClassesThatShareTheirFirstWordAreTold)
{
    // Element types whose class GUIDs begin alike cannot part by a hash of the first word;
    // the set then looks them up one by one.
    const auto guid = [] (Tavi::UInt8 last) { return Tavi::Guid (0x12345678u, 0x9ABC, 0xDEF0, { 1, 2, 3, 4, 5, 6, 7, last }); };
    const EvaluationSettings settings;
    auto types = NewOwner<CompositeCriterion> (CompositeCriterion::Or);
    for (const Tavi::UInt8 last : { Tavi::UInt8 (1), Tavi::UInt8 (2) })
        types->AddCriterion (NewOwner<ElemTypeCriterion> (CritToolType (MirelElem::ElemType (guid (last)))));
    std::vector<EDB::GeneralElem> elems;
    for (const Tavi::UInt8 last : { Tavi::UInt8 (1), Tavi::UInt8 (2), Tavi::UInt8 (3) })
        elems.emplace_back (Tavi::Id::Generate (), MirelElem::ElemType (guid (last)));
    elems.emplace_back (Tavi::Id::Generate (), MirelElem::Wall::GetClassInfo ().GetBaseElemType ());
    const PreparedExpression prepared (*types, settings);
    std::vector<Tavi::UInt8> inRange (elems.size ());
    prepared.EvaluateRange (elems.data (), elems.size (), inRange.data ());
    // The third element shares everything but the last byte with the two classes asked for and
    // must still be refused. The wall, whose class is unrelated, must be refused as well.
    const std::vector<Tavi::UInt8> expected { 1, 1, 0, 0 };
    EXPECT_EQ (inRange, expected);
    for (std::size_t i = 0; i < elems.size (); ++i)
        EXPECT_EQ (prepared.Evaluate (elems[i]), expected[i] != 0) << "element " << i;
}
