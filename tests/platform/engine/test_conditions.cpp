/*
 * Checks the conditions that compare one element value with a stored one: reals, strings with and
 * without case folding, integers, GUIDs, and references to modules, drawings and opening anchors.
 * Each condition is built from a value and an operation or relation number, then asked through
 * Meets. The numbering differs between kinds, equal being 1 for reals but 4 for strings, so the
 * tables pin the numbers down for each. Setup is the second way in: it takes over the value of an
 * element.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/RefConditions.hpp"
#include "engine/SimpleConditions.hpp"

using namespace MirelEF;
using Tavi::UniString;

TEST (RealSimpleCondition, OperationTypesFollowTheEngineNumbering)
{
    // 1 equal, 2 less, 3 greater, 4 not equal, 5 less or equal, 6 greater or equal
    struct Case {
        // Each row is tested against the stored value 2.0. Types 5 and 6 include the boundary
        // itself, 2 and 3 do not, and the unknown type 9 meets nothing even though the values are
        // equal.
        Int32 type;
        double elem;
        bool expected;
    } cases[] = {
        { 1, 2.0, true },  { 1, 2.1, false }, { 2, 1.9, true },  { 2, 2.0, false }, { 3, 2.1, true },
        { 3, 2.0, false }, { 4, 2.1, true },  { 4, 2.0, false }, { 5, 2.0, true },  { 5, 2.1, false },
        { 6, 2.0, true },  { 6, 1.9, false }, { 1, 2.000001, true },   // within the tolerance
        { 9, 2.0, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ (RealSimpleCondition (2.0, c.type).Meets (c.elem), c.expected) << "type " << c.type << " elem " << c.elem;
    EXPECT_TRUE (RealSimpleCondition (0.0, 4).IsNegatedOperationType ());
    EXPECT_FALSE (RealSimpleCondition (0.0, 1).IsNegatedOperationType ());
    // In plain C++ a NaN compares unequal to 2.0, so a bare != would answer true here. The
    // condition has to reject NaN even for type 4.
    EXPECT_FALSE (RealSimpleCondition (2.0, 4).Meets (std::nan ("")));
}

TEST (StringSimpleCondition, OperationTypesFollowTheEngineNumbering)
{
    // 1 contains, 2 begins with, 3 ends with, 4 equal, 5 not equal, 6 does not contain
    struct Case {
        // The stored text is "Wall" and elem is the text searched. "W-Wall" contains it but does
        // not begin with it, so type 2 fails, while "Walls" fails type 6 because it does contain
        // it.
        Int32 type;
        const char* elem;
        bool expected;
    } cases[] = {
        { 1, "W-Wall-01", true }, { 1, "Slab", false },    { 2, "Wall-01", true },   { 2, "W-Wall", false },
        { 3, "Ext-Wall", true },  { 3, "Wall-Ext", false }, { 4, "Wall", true },     { 4, "wall", false },
        { 5, "wall", true },      { 5, "Wall", false },     { 6, "Slab", true },     { 6, "Walls", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ (StringSimpleCondition ("Wall", c.type).Meets (c.elem), c.expected) << "type " << c.type << " " << c.elem;
    EXPECT_TRUE (StringSimpleCondition ("x", 5).IsNegatedOperationType ());
    EXPECT_TRUE (StringSimpleCondition ("x", 6).IsNegatedOperationType ());
    EXPECT_FALSE (StringSimpleCondition ("x", 1).IsNegatedOperationType ());
}

TEST (StringSimpleCondition, AffixesAtBothEndsOfTheirLength)
{
    // Value as long as the text, one longer, one shorter, empty; both condition forms.
    struct Case {
        // An empty value begins and ends every text in the table, the empty one included. A value
        // longer than the text must simply fail: for "xWall" in "Wall" the start position would be
        // 4 - 5, which wraps around in unsigned arithmetic.
        Int32 type;
        const char* value;
        const char* elem;
        bool expected;
    } cases[] = {
        { 2, "Wall", "Wall", true },  { 2, "Walls", "Wall", false }, { 2, "Wal", "Wall", true },  { 2, "", "Wall", true },
        { 2, "all", "Wall", false },  { 2, "a", "", false },         { 2, "", "", true },
        { 3, "Wall", "Wall", true },  { 3, "xWall", "Wall", false }, { 3, "all", "Wall", true },  { 3, "", "Wall", true },
        { 3, "Wal", "Wall", false },  { 3, "a", "", false },         { 3, "", "", true },
        { 1, "Wall", "Wall", true },  { 1, "Walls", "Wall", false }, { 6, "Wall", "Wall", false }, { 6, "Walls", "Wall", true },
    };
    for (const Case& c : cases) {
        EXPECT_EQ (StringSimpleCondition (c.value, c.type).Meets (c.elem), c.expected) << c.type << " " << c.value << " / " << c.elem;
        // No row's answer depends on letter case, so the folding form must agree with the exact
        // one.
        EXPECT_EQ (StringSimpleCaseInsensitiveCondition (c.value, c.type).Meets (c.elem), c.expected)
            << c.type << " " << c.value << " / " << c.elem;
        // Case folded: the same answers when only the letter case differs.
        EXPECT_EQ (StringSimpleCaseInsensitiveCondition (UniString (c.value).ToUpperCase (), c.type).Meets (c.elem), c.expected)
            << c.type << " " << c.value << " / " << c.elem;
    }
}

TEST (StringSimpleCaseInsensitiveCondition, FoldsCaseOfNonAsciiText)
{
    // Folding can change the length of a text: "straße" has six letters and "STRASSE" seven, yet
    // they count as equal. Comparing letter by letter after a simple case change would miss this.
    struct Case {
        const char* value;
        Int32 type;
        const char* elem;
        bool expected;
    } cases[] = {
        { "straße", 4, "STRASSE", true },
        { "ÉTAGE", 4, "étage", true },
        { "étage", 1, "Premier ÉTAGE nord", true },
        { "ÖL", 2, "öltank", true },
        { "étage", 5, "ETAGE", true },        // accents still count
        { "étage", 6, "REZ-DE-CHAUSSÉE", true },
    };
    for (const Case& c : cases)
        EXPECT_EQ (StringSimpleCaseInsensitiveCondition (c.value, c.type).Meets (c.elem), c.expected) << c.value << " / " << c.elem;
    // The exact form does not fold.
    EXPECT_FALSE (StringSimpleCondition ("straße", 4).Meets ("STRASSE"));
}

TEST (SimpleConditions, SetupTakesTheElementValueWithTheEqualityTest)
{
    // Starts with "x" and does not contain, so both parts have to be replaced. Had operation 6
    // survived Setup, "Core" would fail against itself.
    StringSimpleCondition text ("x", 6);
    text.Setup ("Core");
    EXPECT_EQ (text.GetOperationType (), StringSimpleCondition::Equal);
    EXPECT_TRUE (text.Meets ("Core"));

    RealSimpleCondition real (0.0, 3);
    real.Setup (0.25);
    EXPECT_EQ (real.GetOperationType (), RealSimpleCondition::Equal);

    // While the condition is not equal to 7, pen 8 meets it. After Setup it meets 8 only because
    // the operation has become equal as well.
    IntCondition pen (7, IntCondition::NotEqual);
    EXPECT_TRUE (pen.IsNegatedOperationType ());
    EXPECT_TRUE (pen.Meets (8));
    pen.Setup (8);
    EXPECT_TRUE (pen.Meets (8));

    // Negation on GUIDs: a second generated GUID differs from the first and so meets the
    // condition, while the stored GUID itself does not.
    const Tavi::Guid guid = Tavi::Guid::Generate ();
    EXPECT_TRUE (GuidCondition (guid, GuidCondition::NotEqual).Meets (Tavi::Guid::Generate ()));
    EXPECT_FALSE (GuidCondition (guid, GuidCondition::NotEqual).Meets (guid));
}

TEST (RefConditions, RelationsAndTypes)
{
    const HotlinkedModuleInfo none;
    // The 2 is compared with the second argument of the condition, so 2 matches and 3 does not,
    // even with the same file name. A last argument of 1 turns the answer round, which makes the
    // mismatch on 3 a hit.
    const HotlinkedModuleInfo moduleA { true, 2, "Core.mod" };
    // relation 0 nothing, 1 any, 2 the named module (file names without regard to case)
    EXPECT_TRUE (HotlinkedModuleCondition (NoReference, 0, "").Meets (none));
    EXPECT_FALSE (HotlinkedModuleCondition (NoReference, 0, "").Meets (moduleA));
    EXPECT_TRUE (HotlinkedModuleCondition (AnyReference, 0, "").Meets (moduleA));
    EXPECT_TRUE (HotlinkedModuleCondition (SpecificReference, 2, "CORE.MOD").Meets (moduleA));
    EXPECT_FALSE (HotlinkedModuleCondition (SpecificReference, 3, "Core.mod").Meets (moduleA));
    EXPECT_TRUE (HotlinkedModuleCondition (SpecificReference, 3, "Core.mod", 1).Meets (moduleA));

    // Setup from an empty reference picks the relation that asks for no reference, not a specific
    // one with an empty name.
    HotlinkedModuleCondition picked;
    picked.Setup (none);
    EXPECT_EQ (picked.GetRelation (), NoReference);

    const Tavi::Guid xref = Tavi::Guid::Generate ();
    EXPECT_TRUE (XRefCondition (SpecificReference, xref).Meets (XRefInfo { xref }));
    EXPECT_FALSE (XRefCondition (AnyReference, {}).Meets (XRefInfo {}));
    EXPECT_TRUE (XRefCondition (AnyReference, {}, 1).Meets (XRefInfo {}));

    // The story counts only for the story anchors 2 and 5.
    EXPECT_TRUE (OpeningAnchorCondition (1, 4).Meets (OpeningAnchorInfo { 1, 0 }));
    EXPECT_FALSE (OpeningAnchorCondition (2, 4).Meets (OpeningAnchorInfo { 2, 0 }));
    EXPECT_TRUE (OpeningAnchorCondition (5, 4).Meets (OpeningAnchorInfo { 5, 4 }));
    // The anchors 5 and 3 differ, so the plain answer is false and the final 1 inverts it.
    EXPECT_TRUE (OpeningAnchorCondition (5, 4, 1).Meets (OpeningAnchorInfo { 3, 4 }));
}
