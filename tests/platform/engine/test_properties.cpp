/*
 * Checks property conditions step by step: first bare comparisons of a condition with a value,
 * then criteria evaluated on elements, then whole expression trees. Two anonymous namespaces hold
 * builders for values, conditions, definitions and small trees, which the tests use to keep their
 * case tables short. Most tables are walked by a loop that streams the row's data into the failure
 * message, since one EXPECT line serves all rows. The tests share no mutable fixture, but within a
 * test the order of steps can matter, for instance where a definition is removed between two
 * evaluations or one condition is read over repeatedly.
 */
#include <functional>

#include <gtest/gtest.h>

#include "EngineTestSupport.hpp"
#include "base/XMLChannel.hpp"
#include "base/MemoryChannel.hpp"
#include "engine/BuiltInPropertyRegistry.hpp"
#include "engine/ElemTypeCriteria.hpp"
#include "engine/PropertyConditionUtils.hpp"
#include "model/BuiltInProperties.hpp"
#include "model/BuiltInPropertyIds.hpp"
#include "model/PropertyQuery.hpp"

using namespace MirelEF;
using Property::PropertyDefinition;
using Tavi::DynamicValue;
using Tavi::NewOwner;
using Tavi::Owner;
using Tavi::UniString;

namespace {

// These builders return the base type, so values of different kinds fit the same table column. Str
// ("") still yields a StringValue object; a missing value is written as nullptr or as a
// default-built StringValue.
Owner<DynamicValue> Str (const char* s) { return NewOwner<Tavi::StringValue> (s); }
Owner<DynamicValue> Num (double v) { return NewOwner<Tavi::NumValue> (v); }
Owner<DynamicValue> Int (Tavi::Int64 v) { return NewOwner<Tavi::IntValue> (v); }
Owner<DynamicValue> Index (Int32 v) { return NewOwner<Tavi::AttributeIndexValue> (Tavi::AttributeIndex (v)); }
Owner<DynamicValue> List (std::vector<UniString> v) { return NewOwner<Tavi::StringListValue> (std::move (v)); }

// Builds a condition with no property behind it, enough for Meets and IsNegatedOperationType,
// which the callers use without any element or project. The value is passed by reference from a
// temporary, which lives until the end of the calling expression.
PropertyCondition Condition (CriteriaOperatorEnum op, const DynamicValue& value)
{
    PropertyCondition condition;
    condition.SetOperator (op);
    condition.SetValue (value);
    return condition;
}

// Each call generates a new Guid, so two definitions with the same name are still different
// properties. Keep the returned pointer when the Guid is needed again, for example to set a value
// on an element.
Property::ConstSharedPtr<PropertyDefinition> CustomDefinition (const char* name, Property::CollectionType collection,
                                                               Property::ValueType type)
{
    return std::make_shared<PropertyDefinition> (Tavi::Guid::Generate (), name, Property::CustomDefinition, collection, type,
                                                 Property::MeasureDefault);
}

}  // namespace

TEST (PropertyCondition, MeetsComparesByValueKind)
{
    struct Case {
        CriteriaOperatorEnum op;
        // The right-hand side of the comparison, held by the condition. It must not be null,
        // because the loop dereferences it even for HasValue and HasNoValue.
        Owner<DynamicValue> value;
        // The left-hand side, read as "elem op value": Greater with value 2.5 and elem 2.6 asks
        // whether 2.6 > 2.5. A null pointer stands for an element that gives no value at all.
        Owner<DynamicValue> elem;
        bool expected;
    };
    // For lists, Contains with a list operand needs all of its texts: "fire" is in { acoustic,
    // fire } but "smoke" is not, so that row is false. Equal on lists ignores order. For HasValue
    // an empty text counts as no value, while the number 0.0 counts as one.
    Case cases[] = {
        { Contains, Str ("Struct"), Str ("S-Structure-Cores"), true },
        { Contains, Str ("struct"), Str ("S-Structure-Cores"), false },   // texts compare exactly
        { DoesNotContain, Str ("Hidden"), Str ("X-Hidden"), false },
        { BeginsWith, Str ("W-"), Str ("W-01234"), true },
        { EndsWith, Str ("90"), Str ("REI 90"), true },
        { Equal, Str ("REI 90"), Str ("REI 90"), true },
        { NotEqual, Str ("REI 90"), Str ("REI 120"), true },
        { Greater, Num (2.5), Num (2.6), true },
        { Greater, Num (2.5), Num (2.5000001), false },   // equal within the tolerance
        { LessOrEqual, Num (3.8), Num (3.8), true },
        { GreaterOrEqual, Int (300), Int (299), false },
        { Less, Num (40.0), Int (39), true },              // integers and reals compare as numbers
        { GreaterOrEqual, Index (2), Index (2), true },
        { Equal, NewOwner<Tavi::BoolValue> (true), NewOwner<Tavi::BoolValue> (true), true },
        { NotEqual, NewOwner<Tavi::BoolValue> (true), NewOwner<Tavi::BoolValue> (false), true },
        { Contains, Str ("fire"), List ({ "acoustic", "fire" }), true },
        { Contains, List ({ "fire", "smoke" }), List ({ "acoustic", "fire" }), false },
        { Equal, List ({ "fire", "acoustic" }), List ({ "acoustic", "fire" }), true },
        { DoesNotContain, Str ("smoke"), List ({ "acoustic", "fire" }), true },
        // no value on the element
        { Equal, Str ("x"), NewOwner<Tavi::StringValue> (), false },
        { NotEqual, Str ("x"), NewOwner<Tavi::StringValue> (), true },
        { DoesNotContain, Str ("x"), nullptr, true },
        { HasValue, Str (""), Str (""), false },
        { HasValue, Str (""), Num (0.0), true },
        { HasNoValue, Str (""), nullptr, true },
        { HasNoValue, Str (""), List ({}), true },
        { CriteriaOperator16, Str ("x"), Str ("x"), false },   // operators without a test here
    };
    for (const Case& c : cases)
        EXPECT_EQ (Condition (c.op, *c.value).Meets (c.elem.get ()), c.expected)
            << "op " << c.op << " value " << c.value->ToDisplayText () << " elem " << (c.elem ? c.elem->ToDisplayText ().ToUtf8 () : "none");
    // HasNoValue counts as negated although its name has no "not equal" counterpart; Contains is
    // the plain case to compare it with.
    EXPECT_TRUE (Condition (HasNoValue, *Str ("")).IsNegatedOperationType ());
    EXPECT_FALSE (Condition (Contains, *Str ("")).IsNegatedOperationType ());
}

TEST (PropertyCriterion, EvaluatesBuiltInAndProjectPropertiesOnElements)
{
    // Evaluation looks custom properties up in this set, so both definitions must be added before
    // the criteria run. It is also declared before the settings that point to it and so outlives
    // them.
    Property::PropertyDefinitionSet project;
    const auto fire = CustomDefinition ("Fire Rating", Property::SingleValueCollectionType, Property::StringValueType);
    const auto tags = CustomDefinition ("Tags", Property::ListCollectionType, Property::StringValueType);
    ASSERT_TRUE (project.AddDefinition (fire));
    ASSERT_TRUE (project.AddDefinition (tags));
    const auto height = Property::FindBuiltInPropertyDefinition (Property::GeometryHeightPropertyId);

    EDB::GeneralElem wall = EngineTest::MakeElem (MirelElem::Wall::GetClassInfo ());
    wall.SetGeometry (EDB::GeometryKind::Height, 3.0);
    // Element values are keyed by the definition's Guid, not by its name, so the value stays on
    // the wall even when the definition later leaves the project.
    wall.SetValue (fire->GetGuid (), Tavi::StringValue ("REI 90"));
    wall.SetValue (tags->GetGuid (), Tavi::StringListValue ({ "core", "exterior" }));
    // Same class as the wall but with no values set, so different answers for the two come from
    // the values alone.
    const EDB::GeneralElem bare = EngineTest::MakeElem (MirelElem::Wall::GetClassInfo ());

    // The environment holds a pointer to the set, not a copy, and the set must stay alive as long
    // as the settings are used.
    const EvaluationSettings settings (CriteriaEnvironmentType0, nullptr, PropertyEvaluationEnvironment { &project });
    const auto matches = [&] (const PropertyCriterion& criterion, const EDB::GeneralElem& elem) {
        return criterion.Evaluate (ElemDataGetter (elem), settings, nullptr);
    };

    EXPECT_TRUE (matches (PropertyCriterion (PropertyCondition (*height, Greater, Tavi::NumValue (2.5))), wall));
    // The wall is exactly 3.0 high, so this is the boundary: 3.0 > 3.0 is false, while the line
    // before passes with 3.0 > 2.5.
    EXPECT_FALSE (matches (PropertyCriterion (PropertyCondition (*height, Greater, Tavi::NumValue (3.0))), wall));
    EXPECT_TRUE (matches (PropertyCriterion (PropertyCondition (*fire, Equal, Tavi::StringValue ("REI 90"))), wall));
    // A missing value fails Equal but satisfies HasNoValue, so the bare wall answers the next
    // check with true.
    EXPECT_FALSE (matches (PropertyCriterion (PropertyCondition (*fire, Equal, Tavi::StringValue ("REI 90"))), bare));
    EXPECT_TRUE (matches (PropertyCriterion (PropertyCondition (*fire, HasNoValue, Tavi::StringValue ())), bare));
    EXPECT_TRUE (matches (PropertyCriterion (PropertyCondition (*tags, Contains, Tavi::StringValue ("core"))), wall));
    EXPECT_FALSE (matches (PropertyCriterion (PropertyCondition (*tags, Contains, Tavi::StringValue ("interior"))), wall));

    // A property the project does not have never matches, not even negated.
    const auto other = CustomDefinition ("Other", Property::SingleValueCollectionType, Property::StringValueType);
    // For a merely missing value, Meets answers NotEqual with true, as the first test shows. The
    // false here therefore comes from the definition being absent from the set.
    EXPECT_FALSE (matches (PropertyCriterion (PropertyCondition (*other, NotEqual, Tavi::StringValue ("x"))), wall));

    // A definition found for one run is not kept for the next.
    const PropertyCriterion fireCriterion (PropertyCondition (*fire, Equal, Tavi::StringValue ("REI 90")));
    // The first run must succeed, otherwise the false after the removal would prove nothing.
    EXPECT_TRUE (fireCriterion.Evaluate (ElemDataGetter (wall), settings, nullptr));
    // Only the definition goes: the wall keeps its "REI 90", and the local pointer keeps the
    // definition object alive. A criterion that remembered the definition from the first run would
    // still match below.
    ASSERT_TRUE (project.RemoveDefinition (fire->GetGuid ()));
    // New settings over the same, now smaller set stand for the next run; the criterion object is
    // deliberately the same one.
    const EvaluationSettings later (CriteriaEnvironmentType0, nullptr, PropertyEvaluationEnvironment { &project });
    EXPECT_FALSE (fireCriterion.Evaluate (ElemDataGetter (wall), later, nullptr));
}

TEST (PropertyCondition, WhatIsReadIntoAnExistingConditionIsWhatItEvaluates)
{
    // Read over a condition that held another value, operator and kind: a number test that
    // would keep its old cached number, a text test, and back.
    const auto height = Property::FindBuiltInPropertyDefinition (Property::GeometryHeightPropertyId);
    const auto fire = CustomDefinition ("Fire Rating", Property::SingleValueCollectionType, Property::StringValueType);
    // The order matters, because each entry is read over the one before it. Going from 3.5 to 1.0
    // reveals a number left behind: 3.0 <= 1.0 is false, but with the old 3.5 it would be true.
    // Then the kind changes to text and back to number.
    const PropertyCondition written[] = {
        PropertyCondition (*height, Greater, Tavi::NumValue (3.5)),
        PropertyCondition (*height, LessOrEqual, Tavi::NumValue (1.0)),
        PropertyCondition (*fire, Equal, Tavi::StringValue ("REI 90")),
        PropertyCondition (*height, Equal, Tavi::NumValue (3.0)),
    };
    const Tavi::NumValue three (3.0);
    const Tavi::StringValue rating ("REI 90");
    // Both arrays run parallel to the written conditions. For the number 3.0 the answers are 3.0 >
    // 3.5 false, 3.0 <= 1.0 false, a text test false, and 3.0 == 3.0 true. The text "REI 90" meets
    // only the text test.
    const bool meetsThree[] = { false, false, false, true };
    const bool meetsRating[] = { false, false, true, false };
    // The targets are declared outside the loop so that no read starts from a fresh object. They
    // begin with Less 10.0, which 3.0 meets, so a first read that changed nothing would answer
    // true where false is expected.
    PropertyCondition fromBinary (*height, Less, Tavi::NumValue (10.0));
    PropertyCondition fromXML (*height, Less, Tavi::NumValue (10.0));
    for (std::size_t i = 0; i < std::size (written); ++i) {
        Tavi::MemoryOChannel oc;
        // ASSERT ends the test when a write or read fails, so the checks below never judge a
        // condition that was not read completely.
        ASSERT_EQ (written[i].Write (oc), Tavi::NoError);
        Tavi::MemoryIChannel ic (oc.GetData ());
        ASSERT_EQ (fromBinary.Read (ic), Tavi::NoError);
        Tavi::XMLOChannel xml;
        ASSERT_EQ (written[i].WriteXML (xml), Tavi::NoError);
        Tavi::XMLIChannel in;
        ASSERT_EQ (in.OpenText (xml.ToString ()), Tavi::NoError);
        ASSERT_EQ (fromXML.ReadXML (in), Tavi::NoError);
        for (const PropertyCondition* read : { &fromBinary, &fromXML }) {
            EXPECT_EQ (read->Meets (&three), meetsThree[i]) << i;
            EXPECT_EQ (read->Meets (&rating), meetsRating[i]) << i;
            // Compares with the source as well as the table. If only the table checks fail, the
            // source and its copies agree and the cause is not in reading or writing.
            EXPECT_EQ (read->Meets (&three), written[i].Meets (&three)) << i;
        }
    }
}

TEST (PropertyConditionUtils, AcceptedOperatorsByPropertyTypes)
{
    using V = std::vector<CriteriaOperatorEnum>;
    struct Case {
        Property::CollectionType collection;
        Property::ValueType valueType;
        // The measure can narrow or widen the set: an integer measured as a story may be ordered,
        // one measured as a layer only takes Equal and NotEqual, and an IFC identifier gains the
        // two has-value operators.
        Property::MeasureType measure;
        // Turns an enumeration from one choice into several, which replaces Equal and NotEqual by
        // Contains and DoesNotContain.
        bool multi;
        // A custom property may lack a value, so HasValue and HasNoValue are added at the end.
        // With an undefined collection type the set stays empty even then.
        bool custom;
        // Order is part of the expectation, since vectors are compared element by element. The
        // first entry matters most, because the factory's default condition starts with the first
        // accepted operator.
        V expected;
    } cases[] = {
        { Property::SingleValueCollectionType, Property::BoolValueType, Property::MeasureDefault, false, false, V { Equal, NotEqual } },
        { Property::SingleValueCollectionType, Property::RealValueType, Property::MeasureLength, false, false,
          V { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual } },
        { Property::SingleValueCollectionType, Property::IntegerValueType, Property::MeasureHomeStory, false, false,
          V { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual } },
        { Property::SingleValueCollectionType, Property::IntegerValueType, Property::MeasureLayer, false, false, V { Equal, NotEqual } },
        { Property::SingleValueCollectionType, Property::StringValueType, Property::MeasureDefault, false, false,
          V { Contains, DoesNotContain, BeginsWith, EndsWith, Equal, NotEqual } },
        { Property::SingleValueCollectionType, Property::StringValueType, Property::MeasureIFCIdentifier, false, false,
          V { Contains, DoesNotContain, BeginsWith, EndsWith, Equal, NotEqual, HasValue, HasNoValue } },
        { Property::EnumerationCollectionType, Property::StringValueType, Property::MeasureDefault, false, false, V { Equal, NotEqual } },
        { Property::EnumerationCollectionType, Property::StringValueType, Property::MeasureDefault, true, false, V { Contains, DoesNotContain } },
        { Property::ListCollectionType, Property::StringValueType, Property::MeasureDefault, false, true,
          V { Contains, DoesNotContain, HasValue, HasNoValue } },
        { Property::SingleValueCollectionType, Property::BoolValueType, Property::MeasureDefault, false, true,
          V { Equal, NotEqual, HasValue, HasNoValue } },
        { Property::UndefinedCollectionType, Property::BoolValueType, Property::MeasureDefault, false, true, V {} },
    };
    for (const Case& c : cases) {
        const auto accepted = PropertyConditionUtils::GetAcceptedOperators (c.collection, c.valueType, c.measure, c.multi, c.custom);
        EXPECT_EQ (V (accepted.begin (), accepted.end ()), c.expected)
            << "collection " << c.collection << " value " << c.valueType << " measure " << c.measure << " custom " << c.custom;
    }
    // Walks the operators by their numeric values, so one numbered outside this range is not
    // covered. Apart from the two has-value operators, each must report that it needs a value,
    // including those with no named meaning here.
    for (Int32 op = Equal; op <= CriteriaOperator21; ++op)
        EXPECT_EQ (IsCriteriaOperatorNeedsValueForEvaluation (CriteriaOperatorEnum (op)), op != HasValue && op != HasNoValue) << op;
}

TEST (PropertyConditionFactory, ConditionsFitTheProperty)
{
    const auto visible = Property::FindBuiltInPropertyDefinition (Property::ModelViewIsLayerVisiblePropertyId);
    const auto height = Property::FindBuiltInPropertyDefinition (Property::GeometryHeightPropertyId);
    const Property::PropertyQuery query;

    const Owner<PropertyCondition> isVisible = PropertyConditionFactory::Create (*visible, Equal, Tavi::BoolValue (true));
    ASSERT_NE (isVisible, nullptr);
    EXPECT_EQ (isVisible->GetPropertyGuid (), visible->GetGuid ());
    EXPECT_TRUE (isVisible->IsWellDefined (query));
    // The layer visibility property is a bool, so a text operand does not fit. The factory answers
    // with null instead of a condition, and callers have to test the result.
    EXPECT_EQ (PropertyConditionFactory::Create (*visible, Equal, Tavi::StringValue ("yes")), nullptr);

    // The first accepted operator; a value of another type is replaced by an undefined one.
    const Owner<PropertyCondition> byDefault = PropertyConditionFactory::CreateDefaultWithPropertyValue (*height, Str ("tall"));
    ASSERT_NE (byDefault, nullptr);
    EXPECT_EQ (byDefault->GetOperator (), Equal);
    // The text "tall" is dropped, but the kind follows the property: the value is a real number
    // that is not yet set, ready to be filled in later.
    EXPECT_EQ (byDefault->GetValue ().GetKind (), DynamicValue::Kind::Real);
    EXPECT_TRUE (byDefault->GetValue ().IsUndefined ());
    // The same six comparison operators that a real length property gets in the table of accepted
    // operators.
    EXPECT_EQ (PropertyConditionUtils::GetAcceptedOperators (*byDefault, false).GetSize (), 6u);

    // Pick-up: only values the property takes.
    EXPECT_FALSE (byDefault->TakeValue (Tavi::StringValue ("3 m"), query));
    EXPECT_TRUE (byDefault->TakeValue (Tavi::NumValue (3.0), query));
    // The value was undefined until now and the text was refused, so 3.0 can only come from the
    // TakeValue call before.
    EXPECT_DOUBLE_EQ (Tavi::NumValue::Get (byDefault->GetValue ()), 3.0);

    // A property the query does not know is neither available nor well defined.
    PropertyCondition unknown (*CustomDefinition ("Gone", Property::SingleValueCollectionType, Property::StringValueType), Equal,
                               Tavi::StringValue ("x"));
    EXPECT_FALSE (unknown.IsPropertyAvailable (query));
    EXPECT_FALSE (unknown.IsWellDefined (query));
    // "y" is of the right type for this text property, so the refusal comes from the query not
    // knowing the property, not from the value.
    EXPECT_FALSE (unknown.CanTakeValue (Tavi::StringValue ("y"), query));
}

TEST (PropertyConditionUtils, AllowedTechnologiesByEnvironment)
{
    PropertyDefinition approximate (Tavi::Guid::Generate (), "Net Volume", Property::BuiltInDefinition, Property::SingleValueCollectionType,
                                    Property::RealValueType, Property::MeasureVolume);
    // The flag is set after construction, which is why this definition is not const like the next
    // one.
    approximate.SetApproximatelyCalculated (true);
    const PropertyDefinition dynamic (Tavi::Guid::Generate (), "Reveal", Property::DynamicBuiltInDefinition,
                                      Property::SingleValueCollectionType, Property::RealValueType, Property::MeasureLength);
    // Approximate properties are allowed in types 0, 1 and 7 and refused in the other six. Dynamic
    // built-in ones are refused only in type 3. For type 7, checking is false, so both calls must
    // answer true; for type 3, both must answer false.
    for (Int32 type = 0; type <= 8; ++type) {
        const bool checking = type >= 2 && type != 7;
        EXPECT_EQ (PropertyUsesOnlyAllowedTechnologies (approximate, CriteriaEnvironmentType (type)), !checking) << type;
        EXPECT_EQ (PropertyUsesOnlyAllowedTechnologies (dynamic, CriteriaEnvironmentType (type)), type != 3) << type;
    }
}

namespace {

// A root of an older form, over leaves A to D whose answers are the bits of `answers`.
using OldRootBuilder = std::function<Owner<CompositeCriterion> (unsigned answers)>;

// Picks the leaf's answer from the bit for its letter: A is bit 0, D is bit 3. With answers 5,
// binary 0101, A and C match while B and D do not. The name must start with a capital letter, as
// the shift is its distance from 'A'.
Owner<EngineTest::FixedCriterion> Bit (const char* name, unsigned answers)
{
    return EngineTest::Leaf (name, (answers >> (name[0] - 'A')) & 1u);
}

// Children come as raw pointers because the elements of an initializer list are const and an owner
// cannot be moved out of one. Callers release their owners, and ownership passes to the composite.
Owner<CompositeCriterion> Composite (Int32 type, std::initializer_list<ICriterion*> children)
{
    auto composite = NewOwner<CompositeCriterion> (type);
    for (ICriterion* child : children)
        composite->AddCriterion (child);
    return composite;
}

}  // namespace

TEST (ExpressionUtils, OldFormsAreConvertedAndSubElementModesChecked)
{
    // The lambdas below capture nothing; they can use these two names only because they are
    // compile-time constants passed by value.
    constexpr Int32 Or = CompositeCriterion::Or;
    constexpr Int32 And = CompositeCriterion::And;
    const struct {
        // A function instead of a finished tree, because the expressions take ownership and each
        // round needs two separate, equal trees.
        OldRootBuilder build;
        std::string converted;
    } cases[] = {
        // Bare criteria under an or-root, with an empty and (it matches everything).
        { [] (unsigned a) {
              // With answers 0 all leaves fail, yet the empty and still makes the or match.
              // Dropping it would turn that result to false, so the converted form has to keep
              // "and()".
              return Composite (Or, { Bit ("A", a).release (), Bit ("B", a).release (), Composite (And, {}).release (),
                                      Composite (And, { Bit ("C", a).release () }).release (), Bit ("D", a).release () });
          },
          "and(or(A, B, and(), and(C), D))" },
        // Under an and-root, bare runs join by and; an empty and changes nothing there.
        { [] (unsigned a) {
              // Here the empty and is neutral and can go. Answers 7 gives A, B and C, so the root
              // matches; answers 3 gives only A and B, so or(C, D) fails and so does the root.
              return Composite (And, { Bit ("A", a).release (), Bit ("B", a).release (), Composite (And, {}).release (),
                                       Composite (Or, { Bit ("C", a).release (), Bit ("D", a).release () }).release () });
          },
          "and(and(A, B), or(C, D))" },
        // An or of composites keeps meaning or.
        { [] (unsigned a) {
              // The empty or adds no match and disappears. Answers 4, with only C set, matches
              // through and(C); answers 1, with only A set, does not match.
              return Composite (Or, { Composite (And, { Bit ("A", a).release (), Bit ("B", a).release () }).release (),
                                      Composite (Or, {}).release (), Composite (And, { Bit ("C", a).release () }).release () });
          },
          "and(or(and(A, B), and(C)))" },
        // The current form stays as it is.
        { [] (unsigned a) {
              return Composite (And, { Composite (Or, { Bit ("A", a).release (), Bit ("B", a).release () }).release (),
                                       Composite (And, { Bit ("C", a).release (), Bit ("D", a).release () }).release () });
          },
          "and(or(A, B), and(C, D))" },
    };
    const EDB::GeneralElem elem = EngineTest::MakeElem (MirelElem::Wall::GetClassInfo ());
    const ElemDataGetter getter (elem);
    const EvaluationSettings settings;
    for (const auto& c : cases) {
        // Sixteen rounds cover every combination of the four leaves, so equal results mean that
        // old and converted tree agree as logic, not just on a sample.
        for (unsigned answers = 0; answers < 16; ++answers) {
            // The untouched tree is the reference. The conversion rewrites its expression in
            // place, so it works on a second one built from the same answers.
            const CriterionExpression old (c.build (answers));
            CriterionExpression expression (c.build (answers));
            ConvertOneCriterionExpressionOld2New (expression, nullptr, RefreshStructure, CriteriaEnvironmentType0);
            // The shape is checked as well as the result, because different trees can give the
            // same answers.
            ASSERT_EQ (EngineTest::DescribeTree (*expression.GetCriterion ()), c.converted);
            EXPECT_EQ (expression.Evaluate (getter, settings), old.Evaluate (getter, settings)) << c.converted << " " << answers;
        }
    }

    const Tavi::Guid stair = MirelElem::Stair::GetClassInfo ().GetClassGuid ();
    auto treads = NewOwner<CompositeCriterion> (CompositeCriterion::Or);
    // The tree asks for stair treads, which are parts of a stair and not elements of the edited
    // class itself. The type is wrapped in an or inside an and, the current form from the cases
    // above.
    treads->AddCriterion (NewOwner<ElemTypeCriterion> (CritToolType (MirelElem::StairTread::GetClassInfo ().GetBaseElemType ())));
    auto stairRoot = NewOwner<CompositeCriterion> (CompositeCriterion::And);
    stairRoot->AddCriterion (std::move (treads));
    const CriterionExpression stairExpression (std::move (stairRoot));
    // The same expression is accepted only while a stair is edited: the null Guid and the railing
    // class are both refused, so the answer depends on the class that owns the parts.
    EXPECT_TRUE (CheckExpressionElemTypesInSubElemEditMode (stairExpression, stair));
    EXPECT_FALSE (CheckExpressionElemTypesInSubElemEditMode (stairExpression, Tavi::NullGuid));
    EXPECT_FALSE (CheckExpressionElemTypesInSubElemEditMode (stairExpression, MirelElem::Railing::GetClassInfo ().GetClassGuid ()));
}

TEST (BuiltInPropertyRegistry, OffersPropertiesByElementTypesAndEnvironment)
{
    const BuiltInPropertyRegistry& registry = BuiltInPropertyRegistry::GetInstance ();
    const Tavi::Guid stairHeight = Property::GeometryStairInvalidHeightPropertyId;   // stairs only
    const Tavi::Guid name = Property::IdAndCategoriesNamePropertyId;                 // every element
    const Tavi::Guid area = Property::GeometryAreaPropertyId;                        // approximate
    // Stops the test if the property is not registered, since the refusals expected below would
    // then pass for the wrong reason.
    ASSERT_TRUE (registry.Contains (stairHeight));
    EXPECT_FALSE (registry.Contains (Property::IdAndCategoriesLegacyIDPropertyId));   // obsolete
    EXPECT_FALSE (registry.Contains (Tavi::Guid::Generate ()));

    const auto env0 = CriteriaEnvironmentType0;
    EXPECT_TRUE (registry.IsUsable (name, env0, BuiltInPropertyRegistry::AllElemTypes));
    // For AllElemTypes a property has to fit every type, so one for stairs only is refused.
    // ModelElemTypes accepts it, as stairs are among them, and DrawingElemTypes does not.
    EXPECT_FALSE (registry.IsUsable (stairHeight, env0, BuiltInPropertyRegistry::AllElemTypes));
    EXPECT_TRUE (registry.IsUsable (stairHeight, env0, BuiltInPropertyRegistry::ModelElemTypes));
    EXPECT_FALSE (registry.IsUsable (stairHeight, env0, BuiltInPropertyRegistry::DrawingElemTypes));
    // In a list of classes one fitting type is enough: wall and stair pass because of the stair,
    // the wall alone does not. This overload takes the types before the environment, the other one
    // after it.
    EXPECT_TRUE (registry.IsUsable (stairHeight, { MirelElem::Wall::GetClassInfo ().GetClassGuid (), MirelElem::Stair::GetClassInfo ().GetClassGuid () }, env0));
    EXPECT_FALSE (registry.IsUsable (stairHeight, { MirelElem::Wall::GetClassInfo ().GetClassGuid () }, env0));
    // Approximately calculated properties stay out of the checking environments.
    EXPECT_TRUE (registry.IsUsable (area, { MirelElem::Slab::GetClassInfo ().GetClassGuid () }, env0));
    // Only the environment differs from the call before, so the refusal is not due to the slab.
    EXPECT_FALSE (registry.IsUsable (area, { MirelElem::Slab::GetClassInfo ().GetClassGuid () }, VisualOverrideEnvironment));
}

TEST (PropertyCriterion, UsableWhereTheEnvironmentMayUseTheProperty)
{
    const auto area = Property::FindBuiltInPropertyDefinition (Property::GeometryAreaPropertyId);   // approximate
    const auto name = Property::FindBuiltInPropertyDefinition (Property::IdAndCategoriesNamePropertyId);
    const PropertyCriterion byArea (PropertyCondition (*area, Less, Tavi::NumValue (40.0)));
    const PropertyCriterion byName (PropertyCondition (*name, Contains, Tavi::StringValue ("W-")));
    EXPECT_TRUE (byArea.IsUsableIn (CriteriaEnvironmentType0));
    EXPECT_FALSE (byArea.IsUsableIn (VisualOverrideEnvironment));
    EXPECT_TRUE (byName.IsUsableIn (VisualOverrideEnvironment));

    auto composite = NewOwner<CompositeCriterion> (CompositeCriterion::Or);
    // Copies go into the tree, so the two const criteria stay usable on their own.
    composite->AddCriterion (NewOwner<PropertyCriterion> (byName));
    composite->AddCriterion (NewOwner<PropertyCriterion> (byArea));
    auto root = NewOwner<CompositeCriterion> (CompositeCriterion::And);
    root->AddCriterion (std::move (composite));
    const CriterionExpression expression (std::move (root));
    // One criterion that the environment may not use rules out the whole expression, even under an
    // or where the name test alone could match. Usability is asked of every part, unlike
    // evaluation.
    EXPECT_FALSE (expression.IsUsableIn (VisualOverrideEnvironment));
    EXPECT_TRUE (expression.IsUsableIn (CriteriaEnvironmentType1));
}
