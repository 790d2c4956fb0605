// The records in which IFC data travels between criteria and the host, and the IFC
// entity hierarchy that IFC type criteria match against.
#include <gtest/gtest.h>

#include "ICriteriaIFCCallbackInterface.hpp"

using namespace Tavi;

// Without a second argument the value type follows the kind of value held, so 2.5 reports Real.
// With one, the given type wins and the held value stays as it was.
TEST (IFCPropertyValue, ReportsTheKindOfItsValueUnlessATypeIsGiven)
{
    EXPECT_EQ (IFCPropertyValue (Int32 (12)).GetValueType (), PropertyAttributeForIES::Integer);
    EXPECT_EQ (IFCPropertyValue (2.5).GetValueType (), PropertyAttributeForIES::Real);
    EXPECT_EQ (IFCPropertyValue (UniString ("Concrete")).GetValueType (), PropertyAttributeForIES::Text);
    // An empty value counts as text, and reading it as text gives an empty string.
    EXPECT_EQ (IFCPropertyValue ().GetValueType (), PropertyAttributeForIES::Text);
    EXPECT_TRUE (IFCPropertyValue ().Get<UniString> ().IsEmpty ());

    // Covers the constructions where the held kind and the stated type differ, which must not
    // raise a report.
    CapturingAssertionReporter reports;
    // The text "True" is labelled Logical but not converted, so it can still be read back as text.
    const IFCPropertyValue logical ("True", PropertyAttributeForIES::Logical);
    EXPECT_EQ (logical.GetValueType (), PropertyAttributeForIES::Logical);
    EXPECT_EQ (logical.Get<UniString> (), "True");
    EXPECT_EQ (IFCPropertyValue ("7", PropertyAttributeForIES::Integer).GetValueType (), PropertyAttributeForIES::Integer);
    EXPECT_EQ (reports.GetCount (), 0u);
}

// Changes one field at a time through member pointers, so a field left out of the comparison is
// named by its failure. A text field added to the record needs an entry in this list too.
TEST (ClassificationReferenceForIES, EveryFieldTakesPartInEquality)
{
    const ClassificationReferenceForIES base { "Uniclass", "http://uniclass/Ss_25", "Ss_25_10", "Wall systems", "NBS",
                                               "2015", "2015-06-01", "Uniclass 2015", "Systems", "http://nbs", false };
    EXPECT_EQ (base, base);
    using Field = UniString ClassificationReferenceForIES::*;
    for (Field f : { &ClassificationReferenceForIES::ClassificationName, &ClassificationReferenceForIES::Location,
                     &ClassificationReferenceForIES::Identification, &ClassificationReferenceForIES::ReferenceName,
                     &ClassificationReferenceForIES::Source, &ClassificationReferenceForIES::Edition,
                     &ClassificationReferenceForIES::EditionDate, &ClassificationReferenceForIES::SourceName,
                     &ClassificationReferenceForIES::SourceDescription, &ClassificationReferenceForIES::SourceLocation }) {
        // A fresh copy each round keeps the difference to a single field.
        ClassificationReferenceForIES other = base;
        // Appending changes any text, even an empty one.
        other.*f += "x";
        EXPECT_NE (base, other) << (other.*f).ToUtf8 ();
        EXPECT_FALSE (base == other);
    }
    ClassificationReferenceForIES flagged = base;
    // Handled apart because the list above can only hold pointers to UniString members.
    flagged.HostFlag = true;
    EXPECT_NE (base, flagged);
}

// Equality and ordering deliberately disagree here: two records with the same name but different
// types are unequal, yet neither is less than the other. A container sorted by this operator would
// treat them as one entry.
TEST (IFCAssignmentAndTypeProduct, EqualOnAllFieldsOrderedByNameOnly)
{
    const IFCAssignmentForIES a { 3, "Fire zone A" };
    const IFCAssignmentForIES b { 1, "Fire zone B" };
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_NE (a, (IFCAssignmentForIES { 4, "Fire zone A" }));
    EXPECT_EQ (a, (IFCAssignmentForIES { 3, "Fire zone A" }));
    EXPECT_TRUE (a < b);   // by name, although its type is greater
    EXPECT_FALSE (b < a);
    EXPECT_FALSE (a < (IFCAssignmentForIES { 9, "Fire zone A" }));

    const IFCTypeProductForIES p { 2, IfcWallType, "Exterior wall" };
    EXPECT_NE (p, (IFCTypeProductForIES { 2, IfcColumnType, "Exterior wall" }));
    EXPECT_NE (p, (IFCTypeProductForIES { 1, IfcWallType, "Exterior wall" }));
    EXPECT_EQ (p, (IFCTypeProductForIES { 2, IfcWallType, "Exterior wall" }));
    // "A" sorts before "Exterior wall" although 9 is greater than 2.
    EXPECT_TRUE ((IFCTypeProductForIES { 9, IfcWallType, "A" }) < p);
    // With equal names, the smaller numbers 0 and 0 do not break the tie.
    EXPECT_FALSE (p < (IFCTypeProductForIES { 0, 0, "Exterior wall" }));
}

// Four fields identify a property, and what the host attaches to it does not count. Ordering looks
// at the set name and then the property name.
TEST (PropertyAttributeForIES, IdentifiedByKindSetNameAndEntityOrderedBySetThenName)
{
    PropertyAttributeForIES fireRating;
    fireRating.ContentKind = 1;
    fireRating.EntityType = IfcWall;
    fireRating.Name = "FireRating";
    fireRating.PropertySetName = "Pset_WallCommon";

    PropertyAttributeForIES carried = fireRating;   // differs only in what the host carries
    carried.HostText = "x";
    carried.ValueType = PropertyAttributeForIES::Integer;
    carried.HostValue = 5;
    carried.HostFlag = true;
    carried.HostData[0] = 1;
    EXPECT_EQ (fireRating, carried);

    // The unary plus turns each lambda into a plain function pointer, which gives the braced list
    // the single element type it needs.
    for (auto change : { +[] (PropertyAttributeForIES& p) { p.ContentKind = 0; },
                         +[] (PropertyAttributeForIES& p) { p.EntityType = IfcSlab; },
                         +[] (PropertyAttributeForIES& p) { p.Name = "IsExternal"; },
                         +[] (PropertyAttributeForIES& p) { p.PropertySetName = "Pset_SlabCommon"; } }) {
        PropertyAttributeForIES other = fireRating;
        change (other);
        EXPECT_NE (fireRating, other);
    }

    PropertyAttributeForIES acoustic = fireRating;
    acoustic.Name = "AcousticRating";
    PropertyAttributeForIES otherSet = fireRating;
    otherSet.PropertySetName = "Pset_Acoustic";
    // "Zeta" would sort last by name, so it can only come first because "Pset_Acoustic" precedes
    // "Pset_WallCommon".
    otherSet.Name = "Zeta";
    EXPECT_TRUE (acoustic < fireRating);
    EXPECT_TRUE (otherSet < acoustic);   // the set name decides first
    // Records that are equal must also tie in the ordering.
    EXPECT_FALSE (fireRating < carried);
}

// The relation spans several levels and includes the type itself, but never runs downwards: a
// standard-case wall is a building element, while a wall is not a standard-case wall.
TEST (IFCSchema, SubtypesFollowTheHierarchy)
{
    struct Case {
        IFCType type, base;
        bool expected;
    };
    // IfcSpace is a product but not an element, and IfcWallType belongs under IfcTypeProduct, not
    // IfcProduct. Unknown and undefined types are related to nothing, so the undefined type is not
    // even a subtype of itself.
    const Case cases[] = {
        { IfcWallStandardCase, IfcWall, true },  { IfcWallStandardCase, IfcBuildingElement, true },
        { IfcWall, IfcWall, true },              { IfcWall, IfcWallStandardCase, false },
        { IfcLightFixture, IfcElement, true },   { IfcSpace, IfcElement, false },
        { IfcSpace, IfcProduct, true },          { IfcWallType, IfcProduct, false },
        { IfcWallType, IfcTypeProduct, true },   { IFCType (9999), IfcRoot, false },
        { IfcWall, IFCType (9999), false },      { IFCUndefinedType, IFCUndefinedType, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ (IFCSchema::IsSubtypeOf (c.type, c.base), c.expected) << c.type << " of " << c.base;
}

// Runs over every known type, so a newly added one is checked without touching this test.
TEST (IFCSchema, TextsRoundTripAndUnknownTypesHaveNone)
{
    for (IFCType type : IFCSchema::GetKnownTypes ()) {
        const UniString text = IFCTypeToString (type);
        EXPECT_TRUE (text.BeginsWith ("Ifc")) << type;
        EXPECT_EQ (IFCSchema::FromString (text), type);
        // Parsing ignores case, so "IFCWALL" gives the same type as "IfcWall".
        EXPECT_EQ (IFCSchema::FromString (text.ToUpperCase ()), type);
        // The root is left out as the top of the hierarchy. For every other type the parent must
        // be known too, so a walk upwards does not end at an unknown type.
        if (type != IfcRoot) {
            EXPECT_TRUE (IFCSchema::IsKnownType (IFCSchema::GetSuperType (type))) << text;
        }
    }
    EXPECT_EQ (IFCTypeToString (IfcWallStandardCase), "IfcWallStandardCase");
    // An unknown number gives an empty text, and an unknown name gives the undefined type.
    EXPECT_TRUE (IFCTypeToString (IFCType (9999)).IsEmpty ());
    EXPECT_EQ (IFCSchema::FromString ("IfcNothing"), IFCUndefinedType);
}
