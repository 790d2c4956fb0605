/*
 * Writes criterion expressions as XML and as binary data, reads them back and checks that nothing
 * is lost or wrongly accepted. One large sample expression feeds most tests, and results are
 * compared through their XML text, also for the binary form. The refusal tests alter or cut the
 * written data, or build criteria with values out of range, and expect an error while the target
 * stays unchanged. Nesting depth and an expression without a root are the limits tested for
 * structure. The last test is separate and covers GUIDs derived from names.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.hpp"
#include "base/MemoryChannel.hpp"
#include "engine/AttributeGuids.hpp"
#include "engine/ElemTypeCriteria.hpp"
#include "engine/IOServices.hpp"
#include "engine/IOUtil.hpp"
#include "engine/PropertyCondition.hpp"
#include "engine/RefConditions.hpp"
#include "model/BuiltInProperties.hpp"
#include "model/BuiltInPropertyIds.hpp"
#include "model/ElemSubGroups.hpp"
#include "support/TextReplace.hpp"

using namespace MirelEF;
using EngineTest::ReadExpressionXML;
using EngineTest::WriteExpressionXML;
using Tavi::NewOwner;
using Tavi::Owner;

namespace {

using TestSupport::Replace;

// One criterion of every kind the engine has, in two composites.
CriterionExpression MakeExpressionOfEveryKind ()
{
    // The round trip test reads these children back by position, so their order matters: 0 window
    // type, 1 empty type, 2 drawing, 3 model, 4 sub-element. New kinds belong at the end, or the
    // indices there have to change too.
    auto types = NewOwner<CompositeCriterion> (CompositeCriterion::Or);
    // Tools as the registry makes them: reading brings the creator ids up to date.
    const MirelElem::IToolRegistry& registry = EngineTest::DefaultToolRegistry ();
    types->AddCriterion (NewOwner<ElemTypeCriterion> (
        CreateCritToolTypeByElemType (registry, MirelElem::ElemType (MirelElem::Window::GetClassInfo ().GetClassGuid (),
                                                                     MirelElem::WindowCornerVariation)),
        ElemTypeCriterion::IsNot));
    // A default criterion has an empty tool, which must come back as empty and not as an error.
    types->AddCriterion (NewOwner<ElemTypeCriterion> ());
    types->AddCriterion (NewOwner<DrawingElementCriterion> (2));
    types->AddCriterion (NewOwner<ModelElementCriterion> (1));
    types->AddCriterion (NewOwner<SubElemTypeCriterion> (GuidCondition (EDB::FreeShapeFaceSubGroupGuid, GuidCondition::NotEqual),
                                                         ElemTypeGuid,
                                                         CreateCritToolTypeByElemType (registry, MirelElem::FreeShape::GetClassInfo ().GetBaseElemType ())));

    // Positions count here as well: integer at 0, reals at 1 and 2, strings at 3 and 4, references
    // from 5 to 7 and properties from 8 to 11.
    auto attributes = NewOwner<CompositeCriterion> (CompositeCriterion::And);
    attributes->AddCriterion (NewOwner<IntCriterion> (IntCondition (107, IntCondition::GreaterOrEqual), LinePenGuid));
    // The value -0.125 is a power of two and exact in binary, so a difference after reading cannot
    // be blamed on rounding.
    attributes->AddCriterion (NewOwner<RealCriterion> (RealSimpleCondition (-0.125, 5), WallRefLineOffsetGuid));
    attributes->AddCriterion (NewOwner<RealCriterion> (RevealAnchorCondition (0.05, 2, 2), RevealDepthGuid));
    // The text holds the characters XML gives a meaning to, both kinds of quote and a line break.
    // It comes back unchanged only if the writer escapes them and the reader undoes it.
    attributes->AddCriterion (NewOwner<StringCriterion> (StringSimpleCondition ("Wall <\"&'> \n two lines", 3), TextContentGuid));
    attributes->AddCriterion (NewOwner<StringCriterion> (StringSimpleCaseInsensitiveCondition ("ÉTAGE", 6), TextContentGuid));
    attributes->AddCriterion (NewOwner<RefCriterion> (HotlinkedModuleCondition (SpecificReference, -2, "Core.mod", 1), HotlinkedModuleGuid));
    attributes->AddCriterion (NewOwner<RefCriterion> (XRefCondition (SpecificReference, Tavi::Guid::Generate ()), XrefGuid));
    attributes->AddCriterion (NewOwner<RefCriterion> (OpeningAnchorCondition (5, -1, 1), OpeningAnchorGuid));

    const auto height = Property::FindBuiltInPropertyDefinition (Property::GeometryHeightPropertyId);
    const auto name = Property::FindBuiltInPropertyDefinition (Property::IdAndCategoriesNamePropertyId);
    const auto keywords = Property::FindBuiltInPropertyDefinition (Property::IdAndCategoriesKeywordsPropertyId);
    attributes->AddCriterion (NewOwner<PropertyCriterion> (PropertyCondition (*height, GreaterOrEqual, Tavi::NumValue (2.75))));
    // This operator needs no value. The empty string value given here has to read back as
    // undefined, which the round trip test checks at position 9.
    attributes->AddCriterion (NewOwner<PropertyCriterion> (PropertyCondition (*name, HasNoValue, Tavi::StringValue ())));
    attributes->AddCriterion (
        NewOwner<PropertyCriterion> (PropertyCondition (*keywords, Contains, Tavi::StringListValue ({ "fire", "acoustic" }))));
    // The height property appears twice, with the number 2.75 above and an attribute index here. A
    // value type inferred from the property alone could not serve both, so it has to be kept with
    // the value.
    attributes->AddCriterion (NewOwner<PropertyCriterion> (PropertyCondition (*height, Equal, Tavi::AttributeIndexValue (Tavi::AttributeIndex (3)))));

    auto root = NewOwner<CompositeCriterion> (CompositeCriterion::And);
    root->AddCriterion (std::move (types));
    root->AddCriterion (std::move (attributes));
    return CriterionExpression (std::move (root));
}

}  // namespace

TEST (ExpressionXML, EveryCriterionKindRoundTrips)
{
    const CriterionExpression original = MakeExpressionOfEveryKind ();
    // Writing, reading and writing again must give the same text. This covers each field that
    // reaches the XML without needing an equality operator on the criteria.
    const std::string written = WriteExpressionXML (original);
    ASSERT_FALSE (written.empty ());

    CriterionExpression read;
    ASSERT_EQ (ReadExpressionXML (written, read), Tavi::NoError);
    EXPECT_EQ (WriteExpressionXML (read), written);

    // A few fields looked at directly, so that a writer and reader that lost them alike
    // would not pass.
    const CompositeCriterion& root = *read.GetCriterion ();
    ASSERT_EQ (root.GetSize (), 2u);
    const auto& types = static_cast<const CompositeCriterion&> (*root.GetCriterion (0));
    // A dynamic_cast to a reference throws when the object is of another kind, so a criterion that
    // came back as the wrong class fails the test at once.
    const auto& window = dynamic_cast<const ElemTypeCriterion&> (*types.GetCriterion (0));
    EXPECT_EQ (window.GetOperator (), ElemTypeCriterion::IsNot);
    EXPECT_EQ (window.GetTool ().GetElemType ().GetVariation (), MirelElem::WindowCornerVariation);
    EXPECT_TRUE (dynamic_cast<const ElemTypeCriterion&> (*types.GetCriterion (1)).GetTool ().IsEmpty ());
    EXPECT_EQ (dynamic_cast<const DrawingElementCriterion&> (*types.GetCriterion (2)).GetOperator (), 2);
    const auto& sub = dynamic_cast<const SubElemTypeCriterion&> (*types.GetCriterion (4));
    EXPECT_EQ (sub.GetCondition ()->GetValue (), EDB::FreeShapeFaceSubGroupGuid);
    EXPECT_EQ (sub.GetCondition ()->GetOperationType (), GuidCondition::NotEqual);

    const auto& attributes = static_cast<const CompositeCriterion&> (*root.GetCriterion (1));
    const auto& pen = dynamic_cast<const IntCriterion&> (*attributes.GetCriterion (0));
    EXPECT_EQ (pen.GetAttributeGuid (), LinePenGuid);
    EXPECT_EQ (pen.GetCondition ()->GetValue (), 107);
    const auto& reveal = dynamic_cast<const RevealAnchorCondition&> (*dynamic_cast<const RealCriterion&> (*attributes.GetCriterion (2)).GetCondition ());
    EXPECT_EQ (reveal.GetRevealAnchorType (), 2);
    EXPECT_DOUBLE_EQ (reveal.GetValue (), 0.05);
    const auto& text = dynamic_cast<const StringSimpleCondition&> (*dynamic_cast<const StringCriterion&> (*attributes.GetCriterion (3)).GetCondition ());
    EXPECT_EQ (text.GetValue (), "Wall <\"&'> \n two lines");
    // The pointer form of the cast gives null on a mismatch. It shows that the folding condition
    // was not read back as the exact one, a difference that value and operation would not reveal.
    EXPECT_NE (dynamic_cast<const StringSimpleCaseInsensitiveCondition*> (
                   dynamic_cast<const StringCriterion&> (*attributes.GetCriterion (4)).GetCondition ()),
               nullptr);
    const auto& anchor = dynamic_cast<const OpeningAnchorCondition&> (*dynamic_cast<const RefCriterion&> (*attributes.GetCriterion (7)).GetCondition ());
    // A negative story has to survive, so the number must be written and read as signed.
    EXPECT_EQ (anchor.GetStory (), -1);
    const auto& keywords = *dynamic_cast<const PropertyCriterion&> (*attributes.GetCriterion (10)).GetCondition ();
    EXPECT_EQ (keywords.GetOperator (), Contains);
    EXPECT_EQ (Tavi::StringListValue::Get (keywords.GetValue ()), (std::vector<Tavi::UniString> { "fire", "acoustic" }));
    EXPECT_TRUE (dynamic_cast<const PropertyCriterion&> (*attributes.GetCriterion (9)).GetCondition ()->GetValue ().IsUndefined ());
}

TEST (ExpressionBinary, EveryCriterionKindRoundTrips)
{
    const CriterionExpression original = MakeExpressionOfEveryKind ();
    Tavi::MemoryOChannel oc;
    ASSERT_EQ (original.Write (oc), Tavi::NoError);

    Tavi::MemoryIChannel ic (oc.GetData ());
    CriterionExpression read;
    ASSERT_EQ (read.Read (ic), Tavi::NoError);
    // Bytes left over would mean that the reader consumed less than the writer produced, which
    // would put whatever follows in a longer stream out of step.
    EXPECT_TRUE (ic.IsAtEnd ());
    // Both sides go through XML, so this also shows that the binary form keeps everything the XML
    // form can express.
    EXPECT_EQ (WriteExpressionXML (read), WriteExpressionXML (original));
}

TEST (ExpressionXML, BadDocumentsAreRefusedAndNothingIsHalfBuilt)
{
    const std::string good = WriteExpressionXML (MakeExpressionOfEveryKind ());
    const std::string intCriterionGuid = IntCriterion::classInfo.GetGuid ().ToString ();
    // This offset goes to Replace for edits whose text, such as a version number, may occur in
    // more than one place. The assertion matters because npos would otherwise be passed on as a
    // position.
    const size_t intCriterion = good.find ("<IntCriterion>");
    ASSERT_NE (intCriterion, std::string::npos);

    // Each row damages the good document in one way and names the error code it must give, so
    // causes stay distinguishable: a newer major version is not reported as bad format, and a
    // missing value is told apart from an invalid one such as operation 17.
    struct Case {
        const char* what;
        std::string text;
        Tavi::GSErrCode expected;
    } cases[] = {
        { "unknown class GUID", Replace (good, intCriterionGuid, "{11111111-2222-3333-4444-555555555555}"), Tavi::Error },
        { "newer major version", Replace (good, "Major=\"1\"", "Major=\"2\"", intCriterion), Tavi::ErrVersion },
        { "missing value", Replace (good, "<Value>107</Value>", "", intCriterion), Tavi::ErrNotFound },
        { "value out of range", Replace (good, "<OperationType>5</OperationType>", "<OperationType>17</OperationType>", intCriterion),
          Tavi::ErrBadFormat },
        { "truncated text", good.substr (0, good.size () / 2), Tavi::ErrBadFormat },
        { "a criterion as the root", Replace (good, CompositeCriterion::classInfo.GetGuid ().ToString (),
                                              ElemTypeCriterion::classInfo.GetGuid ().ToString ()),
          Tavi::ErrNotFound },
    };
    for (const Case& c : cases) {
        // The target holds an expression already; a refused read must leave it as it was.
        CriterionExpression target;
        // The target is deliberately unlike the document, an or with one child against an and with
        // two composites. A partly replaced tree would therefore show in its XML.
        auto before = NewOwner<CompositeCriterion> (CompositeCriterion::Or);
        before->AddCriterion (NewOwner<ModelElementCriterion> (1));
        target.SetCriterion (std::move (before));
        // Taken before the read, since the target has to be compared with its own earlier state.
        const std::string targetBefore = WriteExpressionXML (target);

        EXPECT_EQ (ReadExpressionXML (c.text, target), c.expected) << c.what;
        EXPECT_EQ (WriteExpressionXML (target), targetBefore) << c.what;
    }
}

TEST (ExpressionBinary, TruncatedOrUnknownDataIsRefused)
{
    const CriterionExpression original = MakeExpressionOfEveryKind ();
    Tavi::MemoryOChannel oc;
    ASSERT_EQ (original.Write (oc), Tavi::NoError);
    const std::vector<Tavi::UInt8>& data = oc.GetData ();

    // The lengths cover no data at all, a cut near the start, one in the middle and one that lacks
    // just the final byte. The last needs the reader to check even the end of the final field.
    for (const size_t length : { size_t (0), size_t (10), data.size () / 3, data.size () - 1 }) {
        Tavi::MemoryIChannel ic (data.data (), length);
        CriterionExpression read;
        EXPECT_NE (read.Read (ic), Tavi::NoError) << length;
        // The expression starts without a criterion and must still have none, even when several
        // criteria were read before the data ran out.
        EXPECT_EQ (read.GetCriterion (), nullptr) << length;
    }
}

TEST (ExpressionXML, WhatReadingWouldRefuseIsNotWritten)
{
    const Tavi::Guid freeShapeFace = EDB::FreeShapeFaceSubGroupGuid;
    // Each criterion carries one number outside its range, while the constructors accept it
    // without complaint. The check therefore has to happen on writing, or a document would be
    // produced that cannot be read again.
    struct Case {
        const char* what;
        Owner<ICriterion> criterion;
    } cases[] = {
        { "integer operation 9", NewOwner<IntCriterion> (IntCondition (7, 9), LinePenGuid) },
        { "real operation 0", NewOwner<RealCriterion> (RealSimpleCondition (1.0, 0), WallRefLineOffsetGuid) },
        { "reveal anchor type 3", NewOwner<RealCriterion> (RevealAnchorCondition (0.05, 1, 3), RevealDepthGuid) },
        { "string operation 7", NewOwner<StringCriterion> (StringSimpleCondition ("x", 7), TextContentGuid) },
        { "GUID operation 2", NewOwner<SubElemTypeCriterion> (GuidCondition (freeShapeFace, 2), ElemTypeGuid) },
        { "opening anchor 6", NewOwner<RefCriterion> (OpeningAnchorCondition (6, 0), OpeningAnchorGuid) },
        { "element type operator 0", NewOwner<ElemTypeCriterion> (CritToolType (), 0) },
        { "model element operator 3", NewOwner<ModelElementCriterion> (3) },
        { "sub-element operator 0", [&] {
              // The operator is set after construction because the constructor call used here does
              // not take one. The lambda lets this be done inside the table.
              auto sub = NewOwner<SubElemTypeCriterion> (GuidCondition (freeShapeFace), ElemTypeGuid);
              sub->SetOperator (0);
              return Owner<ICriterion> (std::move (sub));
          }() },
    };
    // The loop variable is not const because the criterion is moved out of the table into the
    // tree.
    for (Case& c : cases) {
        // The bad criterion sits two composites deep, so its error has to travel up through both
        // before the expression can report it. A composite that ignored the result of a child
        // would wrongly end in success.
        auto composite = NewOwner<CompositeCriterion> (CompositeCriterion::Or);
        composite->AddCriterion (std::move (c.criterion));
        auto root = NewOwner<CompositeCriterion> (CompositeCriterion::And);
        root->AddCriterion (std::move (composite));
        const CriterionExpression expression (std::move (root));

        Tavi::XMLOChannel xml;
        EXPECT_NE (expression.WriteXML (xml, PlainXMLIOServices ()), Tavi::NoError) << c.what;
        Tavi::MemoryOChannel binary;
        EXPECT_NE (expression.Write (binary), Tavi::NoError) << c.what;
    }
}

namespace {

// Composites nested this deep, the innermost holding nothing.
CriterionExpression NestedComposites (int depth)
{
    // The innermost composite already counts as one level, so the loop adds depth - 1 more around
    // it. A depth of 3 gives or(and(or())).
    auto inner = NewOwner<CompositeCriterion> (CompositeCriterion::Or);
    for (int level = 1; level < depth; ++level) {
        auto outer = NewOwner<CompositeCriterion> (level % 2 == 0 ? CompositeCriterion::Or : CompositeCriterion::And);
        // The tree grows from the inside out: the current one moves into the new outer composite,
        // which then takes its place. The assignment after the move is what makes inner usable in
        // the next round.
        outer->AddCriterion (std::move (inner));
        inner = std::move (outer);
    }
    return CriterionExpression (std::move (inner));
}

}  // namespace

TEST (ExpressionXML, NestingIsReadUpToTheLimitInBothFormsAndRefusedBeyond)
{
    const int limit = CompositeCriterion::MaxReadDepth;
    // Tests the last depth accepted, the first refused and one well beyond. Since the outermost
    // composite counts as level 1, a tree of exactly the limit is still read.
    for (const int depth : { limit, limit + 1, limit + 10 }) {
        const CriterionExpression written = NestedComposites (depth);
        const bool fits = depth <= limit;
        const std::string xml = WriteExpressionXML (written);
        CriterionExpression fromXML;
        EXPECT_EQ (ReadExpressionXML (xml, fromXML), fits ? Tavi::NoError : Tavi::ErrBadFormat) << depth;
        // A tree too deep leaves no root at all; it is not cut off at the limit.
        EXPECT_EQ (fromXML.GetCriterion () != nullptr, fits) << depth;
        if (fits) {
            EXPECT_EQ (WriteExpressionXML (fromXML), xml);
        }

        Tavi::MemoryOChannel oc;
        // Writing succeeds even above the limit, which applies to reading only. The binary reader
        // thus gets complete data and must refuse it for its depth, not for a missing end.
        ASSERT_EQ (written.Write (oc), Tavi::NoError);
        Tavi::MemoryIChannel ic (oc.GetData ());
        CriterionExpression fromBinary;
        EXPECT_EQ (fromBinary.Read (ic), fits ? Tavi::NoError : Tavi::ErrBadFormat) << depth;
        EXPECT_EQ (fromBinary.GetCriterion () != nullptr, fits) << depth;
        if (fits) {
            EXPECT_EQ (WriteExpressionXML (fromBinary), xml);
        }
    }
}

TEST (ExpressionXML, AnExpressionWithoutRootRoundTrips)
{
    CriterionExpression empty;
    // Starts full on purpose: a null root afterwards proves that reading an empty expression
    // clears the target instead of leaving the old criteria in place.
    CriterionExpression read = MakeExpressionOfEveryKind ();
    ASSERT_EQ (ReadExpressionXML (WriteExpressionXML (empty), read), Tavi::NoError);
    EXPECT_EQ (read.GetCriterion (), nullptr);
}

TEST (GenerateGuid, DependsOnlyOnThePartsAndTellsThemApart)
{
    EXPECT_EQ (GenerateGuid ("Pset_WallCommon"), GenerateGuid ("Pset_WallCommon"));
    EXPECT_NE (GenerateGuid ("Pset_WallCommon"), GenerateGuid ("Pset_WallCommoN"));
    // Both lists join to "abc", so the boundaries between the parts must enter the result as well
    // as their characters.
    EXPECT_NE (GenerateGuid ({ "ab", "c" }), GenerateGuid ({ "a", "bc" }));
    // The two calls differ in their first number alone, which must be enough to change the GUID.
    EXPECT_NE (GenerateGuid (1, "FireRating", "Pset_WallCommon", 3, 2), GenerateGuid (0, "FireRating", "Pset_WallCommon", 3, 2));
    // Even an empty name gives a usable GUID, distinct from the null one.
    EXPECT_FALSE (GenerateGuid ("").IsNull ());
    // The version of a GUID is in the top four bits of its third group. Shifting the 16-bit value
    // right by 12 leaves just those, so 0x5ABC would give 5.
    EXPECT_EQ (GenerateGuid ("x").GetData3 () >> 12, 5);   // a name-based GUID
}
