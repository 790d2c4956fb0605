// IFC attributes and criteria over a mocked host IFC layer: what they ask the host, what
// they make of the answers, and their binary and XML forms in every version.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CommonAttributes.hpp"
#include "IFCTestSupport.hpp"
#include "base/ClassRegistry.hpp"
#include "base/MemoryChannel.hpp"
#include "base/XMLChannel.hpp"
#include "engine/AttributeGuids.hpp"
#include "engine/IOServices.hpp"
#include "model/ElemClasses.hpp"
#include "toolkit/Units.hpp"

using namespace Tavi;
using namespace FindAndSelect;
using ::testing::_;
using ::testing::DoAll;
using ::testing::Return;
using ::testing::SetArgReferee;
using ::testing::StrictMock;

namespace {

// Fills a property condition whose name, property set, IFC type and value type are fixed, which is
// why the mocks below expect "FireRating", "Pset_WallCommon" and IfcWall. The operator comes in as
// a plain number, so a test can name it by its numeric value. Each call gives a new, equal
// condition, and the pick-up test compares against that to show nothing changed.
IFCPropertyCondition MakePropertyCondition (IFCPropertyCondition::ContentType content, Int32 type, const UniString& value)
{
    IFCPropertyCondition c;
    c.SetContentType (content);
    // The cast accepts numbers without an enumerator of their own. The same goes for the content
    // type, where one test passes 2 to get a condition that is neither attribute nor property.
    c.SetType (IFCPropertyCondition::Type (type));
    c.SetValue (value);
    c.SetPropertyName ("FireRating");
    c.SetPropertySetName ("Pset_WallCommon");
    c.SetIFCType (IfcWall);
    c.SetValueType (IFCPropertyCondition::Text);
    return c;
}

// Each test gets its own mock, environment and wall. Attributes are built from the environment and
// reach the host through the callback it holds, so the order of the members matters: the callback
// is constructed before the environment that takes its address, and destroyed after it.
class IFCAttributes : public ::testing::Test {
protected:
    // The constructor body runs once the members exist, so the expectation can be set here. It has
    // to be set because a strict mock fails on a call nobody expected, and WillRepeatedly leaves
    // the number of calls open, zero included.
    IFCAttributes () : wallElem (new EDB::GeneralElem (Id::Generate (), MirelElem::Wall::GetClassInfo ().GetBaseElemType ()))
    {
        // A real host's IFC layer; the dummy has tests of its own.
        EXPECT_CALL (callback, IsDummyInterface ()).WillRepeatedly (Return (false));
    }
    // The registry is one instance shared by the whole process, so attributes registered by one
    // test would otherwise be found by the next. The body of a destructor runs before the members
    // go, so the environment still exists while the registry is emptied.
    ~IFCAttributes () override { MirelEF::AttributeRegistry::GetInstance ().Clear (); }

    const EDB::GeneralElem& Wall () const { return *wallElem; }
    // Refers to the same element as Wall (). Matching takes the element itself, pick-up takes a
    // part reference.
    EDB::ElemPartRef WallPart () const { return EDB::ElemPartRef (wallElem); }

    // Strict, so a host call without an expectation fails the test. The checks that expect false
    // and set no expectation rely on this: they prove that the host was not asked, not merely that
    // the answer was false.
    StrictMock<IFCTest::MockIFCCallback> callback;
    IFCTest::IFCOnlyEnvironment environment { &callback };
    MirelEF::EvaluationSettings settings;
    ConstRef<EDB::GeneralElem> wallElem;
};

}  // namespace

TEST_F (IFCAttributes, PropertyMatchingAsksForAttributeOrPropertyWithTheConvertedOperator)
{
    const IFCPropertyAttribute attribute (environment);
    // Operator 6 of the condition must reach the host as IsEqualValue. The attribute question
    // carries value, name and IFC type but no property set, though the condition has one.
    EXPECT_CALL (callback, ElementHasIFCAttributeWithValue (_, UniString ("EI 60"), UniString ("FireRating"), IfcWall,
                                                            PropertyAttributeForIES::IsEqualValue))
        .WillOnce (Return (true));
    EXPECT_TRUE (attribute.Matches (Wall (), MakePropertyCondition (IFCPropertyCondition::IFCAttribute, 6, "EI 60"), settings,
                                    nullptr));

    // Operator 14 becomes DoesNotContain, and the property question has the set name as an extra
    // argument after the property name.
    EXPECT_CALL (callback, ElementHasIFCPropertyWithValue (_, UniString ("EI"), UniString ("FireRating"),
                                                           UniString ("Pset_WallCommon"), IfcWall,
                                                           PropertyAttributeForIES::DoesNotContain))
        .WillOnce (Return (false));
    // The host's false stays false although the operator is a negative one. The negation travels
    // inside the operator, so negating the answer here as well would apply it twice.
    EXPECT_FALSE (attribute.Matches (Wall (), MakePropertyCondition (IFCPropertyCondition::IFCProperty, 14, "EI"), settings,
                                     nullptr));

    // Neither kind, or a condition of another class: no question is asked.
    EXPECT_FALSE (attribute.Matches (Wall (), MakePropertyCondition (IFCPropertyCondition::ContentType (2), 1, "x"), settings,
                                     nullptr));
    EXPECT_FALSE (attribute.Matches (Wall (), IFCClassificationCondition (), settings, nullptr));
    // With no callback in the environment even a well-formed property condition gives false. The
    // attribute was built earlier, so it has to look the callback up at the time of matching.
    // Nothing restores the pointer, as the next test gets a new environment.
    environment.SetIFCCallback (nullptr);
    EXPECT_FALSE (attribute.Matches (Wall (), MakePropertyCondition (IFCPropertyCondition::IFCProperty, 1, "x"), settings,
                                     nullptr));
}

TEST_F (IFCAttributes, ClassificationMatchingPassesTheReference)
{
    const IFCClassificationAttribute attribute (environment);
    IFCClassificationCondition condition;
    condition.SetType (IFCClassificationCondition::DoesNotContain);
    ClassificationReferenceForIES reference;
    reference.ClassificationName = "Uniclass";
    reference.Identification = "Ss_25";
    condition.SetClassification (reference);
    // The mock compares the whole reference by equality, so the fields left at their defaults must
    // arrive unchanged too. As with properties, the negative operator goes to the host and its
    // true comes back as true.
    EXPECT_CALL (callback, ElementHasIFCClassification (_, reference, PropertyAttributeForIES::DoesNotContain))
        .WillOnce (Return (true));
    EXPECT_TRUE (attribute.Matches (Wall (), condition, settings, nullptr));
}

TEST_F (IFCAttributes, AssignmentAndTypeProductTypeOneKeepsTheHostsAnswerOthersNegateIt)
{
    const IFCAssignmentAttribute assignmentAttribute (environment);
    const IFCTypeProductAttribute typeProductAttribute (environment);
    // Only type 1 returns the host's answer as it is. Types 0 and 5 are in the table next to 2 to
    // show that the other numbers negate: with type 5 a host answer of true gives false, and with
    // type 0 false gives true.
    struct Case {
        Int32 type;
        bool hostSays;
        bool expected;
    };
    for (const Case& c : { Case { 1, true, true }, Case { 1, false, false }, Case { 2, true, false }, Case { 2, false, true },
                           Case { 0, false, true }, Case { 5, true, false } }) {
        IFCAssignmentCondition assignment;
        assignment.SetType (IFCAssignmentCondition::Type (c.type));
        assignment.SetIFCAssignment ({ 7, "Fire zone" });
        // Set anew in each round. WillOnce demands exactly one call, so an attribute that did not
        // ask, or asked twice, would fail even where the result came out right.
        EXPECT_CALL (callback, IsIFCAssignmentCriteriaValidForElement (_, IFCAssignmentForIES { 7, "Fire zone" }))
            .WillOnce (Return (c.hostSays));
        EXPECT_EQ (assignmentAttribute.Matches (Wall (), assignment, settings, nullptr), c.expected) << c.type;

        // The same type number and host answer go through the type product attribute, so both
        // classes are held to one rule.
        IFCTypeProductCondition typeProduct;
        typeProduct.SetType (IFCTypeProductCondition::Type (c.type));
        typeProduct.SetIFCTypeProduct ({ 2, IfcWallType, "Exterior" });
        EXPECT_CALL (callback, IsIFCTypeProductCriteriaValidForElement (_, IFCTypeProductForIES { 2, IfcWallType, "Exterior" }))
            .WillOnce (Return (c.hostSays));
        EXPECT_EQ (typeProductAttribute.Matches (Wall (), typeProduct, settings, nullptr), c.expected) << c.type;
    }
    // Each attribute gets the other's condition. The expectations of the loop are used up by now,
    // so a question to the host would fail the test as well.
    EXPECT_FALSE (assignmentAttribute.Matches (Wall (), IFCTypeProductCondition (), settings, nullptr));
    EXPECT_FALSE (typeProductAttribute.Matches (Wall (), IFCAssignmentCondition (), settings, nullptr));
}

TEST_F (IFCAttributes, IFCTypeMatchesSubtypesAndNeverWhenTheTypeIsUnknown)
{
    const IFCTypeAttribute attribute (environment);
    // The host returns the type through its second argument, which is index 1 for SetArgReferee,
    // and the status as the return value. Both have to be set for the attribute to see a type.
    EXPECT_CALL (callback, GetIFCType (_, _)).WillRepeatedly (DoAll (SetArgReferee<1> (IfcWallStandardCase), Return (NoError)));
    // The wall counts as IfcWall through the subtype question, not by equal numbers. The second
    // argument of IntCondition is the operator: 0 asks for a match and 1 negates it. So IfcWall
    // gives true and then false, and IfcSlab, where the host says no, gives false and then true.
    EXPECT_CALL (callback, IsIFCTypeSubtypeOf (IfcWallStandardCase, IfcWall)).WillRepeatedly (Return (true));
    EXPECT_CALL (callback, IsIFCTypeSubtypeOf (IfcWallStandardCase, IfcSlab)).WillRepeatedly (Return (false));
    EXPECT_TRUE (attribute.Matches (Wall (), MirelEF::IntCondition (IfcWall, 0), settings, nullptr));
    EXPECT_FALSE (attribute.Matches (Wall (), MirelEF::IntCondition (IfcWall, 1), settings, nullptr));
    EXPECT_FALSE (attribute.Matches (Wall (), MirelEF::IntCondition (IfcSlab, 0), settings, nullptr));
    EXPECT_TRUE (attribute.Matches (Wall (), MirelEF::IntCondition (IfcSlab, 1), settings, nullptr));

    ::testing::Mock::VerifyAndClearExpectations (&callback);
    // From here the host cannot tell the type. There is no expectation for the subtype question
    // any more, so asking it after the error would fail the test.
    EXPECT_CALL (callback, GetIFCType (_, _)).WillRepeatedly (Return (Error));
    // Clearing the mock also removed the expectation set by the fixture's constructor, so it has
    // to be set again.
    EXPECT_CALL (callback, IsDummyInterface ()).WillRepeatedly (Return (false));
    // Operator 1 matters most here: if the failure were treated as "not a subtype" and then
    // negated, an element of unknown type would match.
    for (Int32 op : { 0, 1 })
        EXPECT_FALSE (attribute.Matches (Wall (), MirelEF::IntCondition (IfcWall, op), settings, nullptr)) << op;
}

TEST_F (IFCAttributes, PropertyPickUpTakesTheValueAsContainsTest)
{
    const IFCPropertyAttribute attribute (environment);
    struct Case {
        IFCPropertyValue value;
        UniString expected;
    };
    // Whatever kind of value the host returns, the condition stores text. Whole numbers become
    // their decimal form, reals go through the number formatting of the application, and strings
    // and logical values keep their text.
    const Case cases[] = {
        { IFCPropertyValue (Int32 (12)), "12" },
        { IFCPropertyValue (Int32 (-3)), "-3" },
        { IFCPropertyValue (2.5), DG::NumberToText (2.5, DG::RealKind) },
        { IFCPropertyValue (UniString ("EI 60")), "EI 60" },
        { IFCPropertyValue ("True", PropertyAttributeForIES::Logical), "True" },
    };
    for (const Case& c : cases) {
        // Starts with the value "old", so a pick-up that reports success without storing the value
        // is noticed.
        IFCPropertyCondition condition = MakePropertyCondition (IFCPropertyCondition::IFCProperty, 9, "old");
        // The property set comes before the property name here, while
        // ElementHasIFCPropertyWithValue takes them the other way round. Both are strings, so the
        // compiler would not notice a swap, but these matchers do. The value comes back in the
        // fifth argument, index 4.
        EXPECT_CALL (callback, GetIFCPropertyValue (_, UniString ("Pset_WallCommon"), UniString ("FireRating"), IfcWall, _))
            .WillOnce (DoAll (SetArgReferee<4> (c.value), Return (NoError)));
        EXPECT_TRUE (attribute.SetupCondition (WallPart (), condition, settings));
        // The operator becomes Contains along with the new value, while the property name below
        // stays as the condition had it.
        EXPECT_EQ (condition.GetType (), IFCPropertyCondition::Contains);
        EXPECT_EQ (condition.GetValue (), c.expected);
        EXPECT_EQ (condition.GetPropertyName (), "FireRating");
    }
    // The table takes its expected text for 2.5 from the same formatting function, so a change of
    // the settings would go unnoticed there. This literal pins the text down.
    EXPECT_EQ (DG::NumberToText (2.5, DG::RealKind), "2.50");   // the number settings in force

    // An attribute without a value leaves the condition as it is.
    IFCPropertyCondition condition = MakePropertyCondition (IFCPropertyCondition::IFCAttribute, 9, "old");
    // The mock overwrites the output with an empty string and also reports an error. That output
    // must not reach the condition, which the comparison of the whole object checks.
    EXPECT_CALL (callback, GetIFCAttributeValue (_, UniString ("FireRating"), IfcWall, _))
        .WillOnce (DoAll (SetArgReferee<3> (UniString ()), Return (Error)));
    EXPECT_FALSE (attribute.SetupCondition (WallPart (), condition, settings));
    EXPECT_EQ (condition, MakePropertyCondition (IFCPropertyCondition::IFCAttribute, 9, "old"));

    // The same condition is used again after the failed attempt and takes the value now. An
    // attribute value arrives as a string, not as an IFCPropertyValue.
    EXPECT_CALL (callback, GetIFCAttributeValue (_, UniString ("FireRating"), IfcWall, _))
        .WillOnce (DoAll (SetArgReferee<3> (UniString ("Outer wall")), Return (NoError)));
    EXPECT_TRUE (attribute.SetupCondition (WallPart (), condition, settings));
    EXPECT_EQ (condition.GetValue (), "Outer wall");

    // An empty part reference gives false before the host is asked, since the expectations above
    // have no calls left.
    EXPECT_FALSE (attribute.SetupCondition (EDB::ElemPartRef (), condition, settings));   // nothing picked
}

TEST_F (IFCAttributes, ClassificationAndTypeProductPickUp)
{
    const IFCClassificationAttribute classificationAttribute (environment);
    IFCClassificationCondition classification;
    ClassificationReferenceForIES current;
    current.ClassificationName = "Uniclass";
    classification.SetClassification (current);
    ClassificationReferenceForIES found = current;
    found.Identification = "Ss_25_10";
    // The lookup goes by the classification name the condition already holds. The reference found
    // has the same name, "Uniclass", so the second lookup asks the same question and gets the
    // empty Optional.
    EXPECT_CALL (callback, GetIFCClassificationOf (_, UniString ("Uniclass")))
        .WillOnce (Return (Optional<ClassificationReferenceForIES> (found)))
        .WillOnce (Return (Optional<ClassificationReferenceForIES> ()));
    EXPECT_TRUE (classificationAttribute.SetupCondition (WallPart (), classification, settings));
    EXPECT_EQ (classification.GetClassification (), found);
    // Without an answer the condition keeps the reference of the first pick-up, so a failed
    // pick-up loses nothing.
    EXPECT_FALSE (classificationAttribute.SetupCondition (WallPart (), classification, settings));
    EXPECT_EQ (classification.GetClassification (), found);

    const IFCTypeProductAttribute typeProductAttribute (environment);
    IFCTypeProductCondition typeProduct;
    typeProduct.SetType (IFCTypeProductCondition::HasNotTypeProduct);
    // The host gives the type and the name through arguments 1 and 2. The first field of the
    // expected value, 2, is not among the host's answers.
    EXPECT_CALL (callback, GetIFCTypeProductTypeAndName (_, _, _))
        .WillOnce (DoAll (SetArgReferee<1> (IfcWallType), SetArgReferee<2> (UniString ("Exterior")), Return (NoError)))
        .WillOnce (Return (Error));
    EXPECT_TRUE (typeProductAttribute.SetupCondition (WallPart (), typeProduct, settings));
    EXPECT_EQ (typeProduct.GetIFCTypeProduct (), (IFCTypeProductForIES { 2, IfcWallType, "Exterior" }));
    // A successful pick-up replaces the product but keeps the negative operator that was set
    // before.
    EXPECT_EQ (typeProduct.GetType (), IFCTypeProductCondition::HasNotTypeProduct);
    EXPECT_FALSE (typeProductAttribute.SetupCondition (WallPart (), typeProduct, settings));
    // A failed one is not without effect here: it puts the operator back to HasTypeProduct. This
    // differs from property pick-up, which leaves its condition untouched on failure.
    EXPECT_EQ (typeProduct.GetType (), IFCTypeProductCondition::HasTypeProduct);

    IFCAssignmentCondition assignment;
    // An assignment cannot be picked up from an element. The result is false and, the mock being
    // strict, the host is not asked.
    EXPECT_FALSE (IFCAssignmentAttribute (environment).SetupCondition (WallPart (), assignment, settings));
}

TEST_F (IFCAttributes, IFCTypePickUpAssertsWhenTheRegistrationDisagrees)
{
    // The assertions under test compare the host's answer with the registry, so the attribute must
    // really be registered. Walls get an implementation of their own, rooms do not, which gives
    // one element type on each side of the check.
    MirelEF::AttributeRegistry& registry = MirelEF::AttributeRegistry::GetInstance ();
    registry.RegisterCommonAttribute (MirelEF::IFCTypeGuid, IFCTypeAttribute (environment), MirelEF::AttributeAvailability (1));
    registry.RegisterElemTypeSpecificImplementationToCommonAttribute (
        MirelEF::IFCTypeGuid, MirelElem::Wall::GetClassInfo ().GetBaseElemType (), IFCTypeAttribute (environment));
    const MirelEF::IntAttribute* attribute = registry.SearchAttributeAs<MirelEF::IntAttribute> (MirelEF::IFCTypeGuid);
    ASSERT_NE (attribute, nullptr);

    // An element of the type that was not registered above.
    ConstRef<EDB::GeneralElem> zone (new EDB::GeneralElem (Id::Generate (), MirelElem::Room::GetClassInfo ().GetBaseElemType ()));
    struct Case {
        EDB::ElemPartRef part;
        GSErrCode status;
        IFCType hostType;
        bool expected;
        const char* assertion;   // null: none
    };
    // The result follows the host, the assertion only reports a contradiction. A registered wall
    // with a host error asserts, and so does an unregistered room for which the host succeeds. A
    // wall of undefined type gives false without an assertion, because the host call itself
    // succeeded.
    const Case cases[] = {
        { WallPart (), NoError, IfcWallStandardCase, true, nullptr },
        { WallPart (), NoError, IFCUndefinedType, false, nullptr },
        { WallPart (), Error, IfcWall, false, "!IsElemTypeRegistered (elemType)" },
        { EDB::ElemPartRef (zone), Error, IfcSpace, false, nullptr },
        { EDB::ElemPartRef (zone), NoError, IfcSpace, true, "IsElemTypeRegistered (elemType)" },
    };
    for (const Case& c : cases) {
        // Created anew for each case, so that the count below covers this case alone.
        CapturingAssertionReporter reports;
        // No case has IfcRoof as host type, so the value shows clearly whether the pick-up wrote
        // to the condition or left it.
        MirelEF::IntCondition condition (IfcRoof, 0);
        EXPECT_CALL (callback, GetIFCType (_, _)).WillOnce (DoAll (SetArgReferee<1> (c.hostType), Return (c.status)));
        EXPECT_EQ (attribute->SetupCondition (c.part, condition, settings), c.expected);
        EXPECT_EQ (condition.GetValue (), c.expected ? Int32 (c.hostType) : Int32 (IfcRoof));
        if (c.assertion == nullptr) {
            EXPECT_EQ (reports.GetCount (), 0u);
        } else {
            // ASSERT rather than EXPECT, because the lines after it index the first report.
            ASSERT_EQ (reports.GetCount (), 1u);
            // The text is the asserted expression as written in the source, so rewording that
            // expression or renaming the function changes what is reported and has to be followed
            // here.
            EXPECT_EQ (reports.GetReports ()[0].text, c.assertion);
            EXPECT_EQ (reports.GetReports ()[0].sourceFile, "CommonAttributes");
            EXPECT_EQ (reports.GetReports ()[0].function, "FindAndSelect::IFCTypeAttribute::SetupCondition");
        }
    }
}

// ---------------------------------------------------------------------------------------
// Criteria

TEST_F (IFCAttributes, CriteriaEvaluateThroughTheRegisteredAttributeOnly)
{
    MirelEF::AttributeRegistry& registry = MirelEF::AttributeRegistry::GetInstance ();
    const Guid assignmentGuid = MirelEF::IFCAssignmentGuid;
    IFCAssignmentCondition condition;
    condition.SetType (IFCAssignmentCondition::HasNotAssignment);
    // The criterion holds only the GUID of its attribute. The attribute is looked up at each
    // evaluation, which is why registering it later changes the result of this same constant
    // object.
    const IFCAssignmentCriterion criterion (condition, assignmentGuid);
    const MirelEF::ElemDataGetter data (Wall ());

    // Nothing registered, then an attribute of another class under the GUID: no match, no question.
    EXPECT_FALSE (criterion.Evaluate (data, settings, nullptr));
    // The class found under the GUID is a wrong one for an assignment condition, so the criterion
    // must come out false and not pass a mismatched condition to the host.
    registry.RegisterCommonAttribute (assignmentGuid, IFCTypeProductAttribute (environment), MirelEF::AttributeAvailability (1));
    EXPECT_FALSE (criterion.Evaluate (data, settings, nullptr));

    // Registering again under the same GUID has to replace the earlier entry. Otherwise the type
    // product attribute would still be found and the next evaluation could not be true.
    registry.RegisterCommonAttribute (assignmentGuid, IFCAssignmentAttribute (environment), MirelEF::AttributeAvailability (1));
    // Two different answers in a row. The condition is HasNotAssignment, so false becomes true and
    // then true becomes false. A cached result would repeat the first one and leave the second
    // answer unused.
    EXPECT_CALL (callback, IsIFCAssignmentCriteriaValidForElement (_, _)).WillOnce (Return (false)).WillOnce (Return (true));
    EXPECT_TRUE (criterion.Evaluate (data, settings, nullptr));    // type 2 and not valid
    EXPECT_FALSE (criterion.Evaluate (data, settings, nullptr));   // asked again: nothing is cached

    registry.RegisterCommonAttribute (MirelEF::IFCPropertyGuid, IFCPropertyAttribute (environment),
                                      MirelEF::AttributeAvailability (1));
    // The property criterion is given no GUID and supplies its own. Operator 12 becomes HasValue,
    // where the condition's value is left empty.
    const IFCPropertyCriterion property (MakePropertyCondition (IFCPropertyCondition::IFCProperty, 12, ""));
    EXPECT_EQ (property.GetAttributeGuid (), MirelEF::IFCPropertyGuid);
    EXPECT_CALL (callback, ElementHasIFCPropertyWithValue (_, _, _, _, IfcWall, PropertyAttributeForIES::HasValue))
        .WillOnce (Return (true));
    EXPECT_TRUE (property.Evaluate (data, settings, nullptr));
    EXPECT_FALSE (IFCPropertyCriterion ().Evaluate (data, settings, nullptr));   // no condition
}

TEST (IFCCriteria, ConstructionUsabilityAndVersions)
{
    const IFCPropertyCriterion property (MakePropertyCondition (IFCPropertyCondition::IFCProperty, 4, "x"));
    // The extra parentheses are needed: without them the compiler would read the line as the
    // declaration of a function and not as an object.
    const IFCClassificationCriterion classification ((IFCClassificationCondition ()));
    const IFCAssignmentCriterion assignment (IFCAssignmentCondition (), MirelEF::IFCAssignmentGuid);
    const IFCTypeProductCriterion typeProduct (IFCTypeProductCondition (), MirelEF::IFCTypeProductGuid);
    EXPECT_EQ (classification.GetAttributeGuid (), MirelEF::IFCClassificationGuid);
    EXPECT_EQ (assignment.GetAttributeGuid (), MirelEF::IFCAssignmentGuid);
    EXPECT_EQ (typeProduct.GetAttributeGuid (), MirelEF::IFCTypeProductGuid);
    // The condition is held through its base class, so the cast checks that its class survived and
    // the comparison below that its fields did.
    ASSERT_NE (dynamic_cast<const IFCPropertyCondition*> (property.GetCondition ()), nullptr);
    EXPECT_EQ (*dynamic_cast<const IFCPropertyCondition*> (property.GetCondition ()),
               MakePropertyCondition (IFCPropertyCondition::IFCProperty, 4, "x"));
    EXPECT_EQ (IFCPropertyCriterion ().GetCondition (), nullptr);

    // Holds a reference, so that criteria of four classes fit in one table. The objects above must
    // live as long as the loop does.
    struct Case {
        const MirelEF::ICriterion& criterion;
        UInt32 firstCompatibleVersion;
    };
    // Each criterion is checked on both sides of its limit: the property criterion must refuse
    // version 15 and accept 16, the assignment criterion must refuse 16 and accept 17.
    for (const Case& c : { Case { property, 16 }, Case { classification, 16 }, Case { assignment, 17 }, Case { typeProduct, 17 } }) {
        EXPECT_FALSE (c.criterion.IsCompatibleWithVersion (c.firstCompatibleVersion - 1)) << c.criterion.GetClassInfo ().GetName ();
        EXPECT_TRUE (c.criterion.IsCompatibleWithVersion (c.firstCompatibleVersion)) << c.criterion.GetClassInfo ().GetName ();
        // Of the environment types 0 to 8 only number 3 is refused, and equally by each of the
        // four criteria.
        for (Int32 type = 0; type <= 8; ++type)
            EXPECT_EQ (c.criterion.IsUsableIn (MirelEF::CriteriaEnvironmentType (type)), type != 3) << type;
    }

    Owner<MirelEF::ICriterion> copy (property.Clone ());
    ASSERT_NE (dynamic_cast<IFCPropertyCriterion*> (copy.get ()), nullptr);
    // Compares addresses, not contents. If the clone shared the condition, changing or destroying
    // one criterion would affect the other.
    EXPECT_NE (static_cast<IFCPropertyCriterion&> (*copy).GetCondition (), property.GetCondition ());   // a copy of its own
}

namespace {

// The four criteria with conditions that use every field.
std::vector<Owner<MirelEF::IAttributedCriterion>> SampleCriteria ()
{
    std::vector<Owner<MirelEF::IAttributedCriterion>> list;
    // The non-ASCII letters and the less-than sign have to survive encoding and escaping in the
    // XML form.
    IFCPropertyCondition property = MakePropertyCondition (IFCPropertyCondition::IFCAttribute, 11, "Größe < 3");
    // Replaces the Text set by the helper, so a reader that falls back to Text would be noticed.
    property.SetValueType (IFCPropertyCondition::Number);
    list.emplace_back (new IFCPropertyCriterion (property));
    IFCClassificationCondition classification;
    classification.SetType (IFCClassificationCondition::Contains);
    // The fields have different texts, so two that change places between writing and reading would
    // show up in the comparison.
    classification.SetClassification ({ "Uniclass", "L", "Ss_25", "Walls", "NBS", "1.4", "2015-06-01", "Uniclass 2015", "Desc",
                                        "http://nbs", false });
    list.emplace_back (new IFCClassificationCriterion (classification));
    IFCAssignmentCondition assignment;
    assignment.SetType (IFCAssignmentCondition::HasNotAssignment);
    assignment.SetIFCAssignment ({ 9, "Fire zone 2" });
    // A GUID other than the usual assignment one, so the round trip proves that the stored GUID is
    // read back and not replaced by a default.
    list.emplace_back (new IFCAssignmentCriterion (assignment, Guid ("{0F3E8A1C-5B2D-4E6F-8A9B-1C2D3E4F5A6B}")));
    IFCTypeProductCondition typeProduct;
    typeProduct.SetIFCTypeProduct ({ 2, IfcDoorType, "Single swing" });
    list.emplace_back (new IFCTypeProductCriterion (typeProduct, MirelEF::IFCTypeProductGuid));
    return list;
}

// Condition equality through their classes.
bool SameCondition (const MirelEF::ICondition* a, const MirelEF::ICondition* b)
{
    // Two missing conditions count as different, so a round trip that loses the condition cannot
    // pass. The classes are compared first, because conditions of different classes could write
    // the same bytes.
    if (a == nullptr || b == nullptr || a->GetClassInfo ().GetGuid () != b->GetClassInfo ().GetGuid ())
        return false;
    // Compares through the binary form, as the base class is all that is known here. The result
    // therefore covers exactly the fields that Write stores.
    MemoryOChannel oa, ob;
    a->Write (oa);
    b->Write (ob);
    return oa.GetData () == ob.GetData ();
}

}  // namespace

TEST (IFCCriteria, EveryCriterionRoundTripsThroughBinaryAndXML)
{
    const MirelEF::PlainXMLIOServices services;
    // The returned vector is a temporary, but the loop keeps it alive until it ends, so the
    // references to its elements stay valid.
    for (const Owner<MirelEF::IAttributedCriterion>& criterion : SampleCriteria ()) {
        const std::string name = criterion->GetClassInfo ().GetName ();

        MemoryOChannel oc;
        ASSERT_EQ (MirelEF::WriteCriterion (oc, *criterion), NoError) << name;
        MemoryIChannel ic (oc.GetData ());
        Owner<MirelEF::ICriterion> fromBinary;
        // The reader is not told which class to expect. It creates the object from what the stream
        // says, so the class GUID is checked below along with the contents.
        ASSERT_EQ (MirelEF::ReadCriterion (ic, fromBinary), NoError) << name;
        // The attribute GUID and the condition are reached through IAttributedCriterion, while the
        // reader hands out the more general ICriterion.
        const auto* binary = dynamic_cast<const MirelEF::IAttributedCriterion*> (fromBinary.get ());
        ASSERT_NE (binary, nullptr);
        EXPECT_EQ (binary->GetClassInfo ().GetGuid (), criterion->GetClassInfo ().GetGuid ());
        EXPECT_EQ (binary->GetAttributeGuid (), criterion->GetAttributeGuid ()) << name;
        EXPECT_TRUE (SameCondition (binary->GetCondition (), criterion->GetCondition ())) << name;

        // The same checks again for the XML form. It goes through text, so the reader sees just
        // what a stored document would hold.
        XMLOChannel xo;
        ASSERT_EQ (MirelEF::WriteCriterionXML (xo, *criterion, services), NoError) << name;
        XMLIChannel xi;
        ASSERT_EQ (xi.OpenText (xo.ToString ()), NoError);
        Owner<MirelEF::ICriterion> fromXML;
        ASSERT_EQ (MirelEF::ReadCriterionXML (xi, services, fromXML), NoError) << xo.ToString ();
        const auto* xml = dynamic_cast<const MirelEF::IAttributedCriterion*> (fromXML.get ());
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->GetClassInfo ().GetGuid (), criterion->GetClassInfo ().GetGuid ());
        EXPECT_EQ (xml->GetAttributeGuid (), criterion->GetAttributeGuid ()) << name;
        EXPECT_TRUE (SameCondition (xml->GetCondition (), criterion->GetCondition ())) << xo.ToString ();
    }
}

TEST (IFCCriteria, CurrentXMLLayout)
{
    const MirelEF::PlainXMLIOServices services;
    // Reads the written text back child by child in document order. A change to the names, the
    // order or the version of the layout fails here, even if writer and reader were changed
    // together and the round trip still passed.
    const IFCAssignmentCriterion criterion (IFCAssignmentCondition (), MirelEF::IFCAssignmentGuid);
    XMLOChannel xo;
    ASSERT_EQ (criterion.WriteXML (xo, services), NoError);
    XMLIChannel xi;
    ASSERT_EQ (xi.OpenText (xo.ToString ()), NoError);
    XMLITag tag (xi, "IFCAssignmentCriterion");
    ASSERT_EQ (tag.GetStatus (), NoError);
    ClassVersion version;
    EXPECT_EQ (xi.ReadVersion (version), NoError);
    EXPECT_EQ (version, ClassVersion (2, 0));
    {
        // The base class part is an element of its own with its own version. The block ends the
        // tag, so that ClassGuid is then read from the criterion's element and not from inside
        // this part.
        XMLITag part (xi, "AttributeCriterion");
        ASSERT_EQ (part.GetStatus (), NoError);
        EXPECT_EQ (xi.ReadVersion (version), NoError);
        EXPECT_EQ (version.major, 1);
        Guid guid;
        EXPECT_EQ (xi.Read ("AttributeGuid", guid), NoError);
        EXPECT_EQ (guid, MirelEF::IFCAssignmentGuid);
    }
    // The class GUID stands before the condition's element, so a reader knows which class to
    // create before it reads the contents.
    Guid classGuid;
    EXPECT_EQ (xi.Read ("ClassGuid", classGuid), NoError);
    EXPECT_EQ (classGuid, IFCAssignmentCondition::classInfo.GetGuid ());
    EXPECT_EQ (xi.GetNextElementName (), "IFCAssignmentCondition");
}

namespace {

// Builds the version element that the handwritten documents put first in a criterion or condition.
// Version (2, 1) gives major 2 and minor 1, and the minor number is 0 if left out.
std::string Version (int major, int minor = 0)
{
    return "<ClassVersion Major=\"" + std::to_string (major) + "\" Minor=\"" + std::to_string (minor) + "\"/>";
}

// Writes a condition in the current layout, to be placed inside a handwritten criterion of an
// older version. Old criteria can thus be tested around conditions that are up to date.
std::string ConditionXML (const MirelEF::ICondition& condition)
{
    XMLOChannel oc;
    MirelEF::WriteConditionXML (oc, condition);
    return oc.ToString ();
}

// Differs from the GUIDs the criteria use by default, so a test can tell whether a reader kept the
// stored GUID or put its own in place. Property and classification criteria replace it, assignment
// and type product criteria keep it.
const char* const StoredGuid = "{11111111-2222-3333-4444-555555555555}";

}  // namespace

TEST (IFCCriteria, OldXMLPropertyCriteriaMoveTheirFieldsIntoTheCondition)
{
    const MirelEF::PlainXMLIOServices services;
    IFCPropertyCondition stored;
    stored.SetType (IFCPropertyCondition::BeginsWith);
    stored.SetValue ("EI");
    struct Case {
        int major;
        std::string kindChild;
        Int32 expectedContentType;
    };
    // Version 1 stores the kind as a boolean and version 2 as a number. True and 1 both have to
    // end up as content type 1, false and 0 as content type 0.
    for (const Case& c : { Case { 1, "<IsProperty>true</IsProperty>", 1 }, Case { 1, "<IsProperty>false</IsProperty>", 0 },
                           Case { 2, "<ContentType>1</ContentType>", 1 }, Case { 2, "<ContentType>0</ContentType>", 0 } }) {
        // A condition of version 2 holds type and value only.
        const std::string condition = "<ClassGuid>{BA103A86-9B3A-409F-91FC-2E09221A45E2}</ClassGuid><IFCPropertyCondition>" +
                                      Version (2, 1) + "<Type>2</Type><Value>EI</Value></IFCPropertyCondition>";
        // In these versions the name, set, IFC type and value type are children of the criterion
        // and come before the condition.
        const std::string xml = "<IFCPropertyCriterion>" + Version (c.major) + "<AttributeGuid>" + StoredGuid +
                                "</AttributeGuid>" + c.kindChild +
                                "<PropertyName>FireRating</PropertyName><PropertySetName>Pset_WallCommon</PropertySetName>"
                                "<IFCType>" +
                                std::to_string (IfcWall) + "</IFCType><ValueType>2</ValueType>" + condition +
                                "</IFCPropertyCriterion>";
        XMLIChannel ic;
        ASSERT_EQ (ic.OpenText (xml), NoError);
        IFCPropertyCriterion criterion;
        ASSERT_EQ (criterion.ReadXML (ic, services), NoError) << xml;
        // The stored GUID is read but does not survive: the property criterion ends up with its
        // standard one.
        EXPECT_EQ (criterion.GetAttributeGuid (), MirelEF::IFCPropertyGuid);
        const auto* read = dynamic_cast<const IFCPropertyCondition*> (criterion.GetCondition ());
        ASSERT_NE (read, nullptr);
        EXPECT_EQ (read->GetContentType (), c.expectedContentType) << xml;
        // The condition's own XML has none of these fields, so the values can only have come from
        // the criterion's children.
        EXPECT_EQ (read->GetPropertyName (), "FireRating");
        EXPECT_EQ (read->GetPropertySetName (), "Pset_WallCommon");
        EXPECT_EQ (read->GetIFCType (), IfcWall);
        EXPECT_EQ (read->GetValueType (), IFCPropertyCondition::Number);
        // Operator and value come from the condition itself, where type 2 means BeginsWith. Moving
        // the other fields in must not overwrite them.
        EXPECT_EQ (read->GetType (), IFCPropertyCondition::BeginsWith);
        EXPECT_EQ (read->GetValue (), "EI");
    }
}

TEST (IFCCriteria, OldXMLClassificationAssignmentAndTypeProductCriteria)
{
    const MirelEF::PlainXMLIOServices services;
    IFCClassificationCondition classification;
    // The name "stale" inside the condition competes with "OmniClass" in the criterion. The
    // criterion's name has to win, while the other fields, such as the identification "I", stay as
    // the condition stored them.
    classification.SetClassification ({ "stale", "L", "I", "R", "S", "E", "D", "N", "SD", "SL", false });
    const std::string classificationXML = "<IFCClassificationCriterion>" + Version (1) + "<AttributeGuid>" + StoredGuid +
                                          "</AttributeGuid><ClassificationName>OmniClass</ClassificationName>" +
                                          ConditionXML (classification) + "</IFCClassificationCriterion>";
    XMLIChannel ic;
    ASSERT_EQ (ic.OpenText (classificationXML), NoError);
    IFCClassificationCriterion classificationCriterion;
    ASSERT_EQ (classificationCriterion.ReadXML (ic, services), NoError);
    EXPECT_EQ (classificationCriterion.GetAttributeGuid (), MirelEF::IFCClassificationGuid);
    const auto* readClassification = dynamic_cast<const IFCClassificationCondition*> (classificationCriterion.GetCondition ());
    ASSERT_NE (readClassification, nullptr);
    EXPECT_EQ (readClassification->GetClassification ().ClassificationName, "OmniClass");
    EXPECT_EQ (readClassification->GetClassification ().Identification, "I");

    // Version 1 of assignment and type product criteria keeps the GUID it stored.
    IFCAssignmentCondition assignment;
    assignment.SetIFCAssignment ({ 3, "Level 1" });
    XMLIChannel ai;
    ASSERT_EQ (ai.OpenText ("<IFCAssignmentCriterion>" + Version (1) + "<AttributeGuid>" + StoredGuid + "</AttributeGuid>" +
                            ConditionXML (assignment) + "</IFCAssignmentCriterion>"),
               NoError);
    IFCAssignmentCriterion assignmentCriterion;
    ASSERT_EQ (assignmentCriterion.ReadXML (ai, services), NoError);
    EXPECT_EQ (assignmentCriterion.GetAttributeGuid (), Guid (StoredGuid));
    EXPECT_TRUE (SameCondition (assignmentCriterion.GetCondition (), &assignment));

    IFCTypeProductCondition typeProduct;
    typeProduct.SetIFCTypeProduct ({ 1, IfcSlabType, "" });
    XMLIChannel ti;
    ASSERT_EQ (ti.OpenText ("<IFCTypeProductCriterion>" + Version (1) + "<AttributeGuid>" + StoredGuid + "</AttributeGuid>" +
                            ConditionXML (typeProduct) + "</IFCTypeProductCriterion>"),
               NoError);
    IFCTypeProductCriterion typeProductCriterion;
    ASSERT_EQ (typeProductCriterion.ReadXML (ti, services), NoError);
    EXPECT_EQ (typeProductCriterion.GetAttributeGuid (), Guid (StoredGuid));
    EXPECT_TRUE (SameCondition (typeProductCriterion.GetCondition (), &typeProduct));
}

TEST (IFCCriteria, XMLFailures)
{
    const MirelEF::PlainXMLIOServices services;
    // Opens a new channel for each document, so a failed read leaves no position behind for the
    // next. The text itself must open without error, which makes the returned status that of the
    // criterion. ASSERT cannot be used here, as it needs a function without a return value.
    const auto read = [&] (MirelEF::ICriterion& criterion, const std::string& xml) {
        XMLIChannel ic;
        EXPECT_EQ (ic.OpenText (xml), NoError) << xml;
        return criterion.ReadXML (ic, services);
    };
    // Kept aside for comparison, while its copy below goes through the three failing reads.
    const IFCAssignmentCriterion original (IFCAssignmentCondition (), MirelEF::IFCAssignmentGuid);
    IFCAssignmentCriterion criterion (original);

    // A condition class nobody registered.
    EXPECT_EQ (read (criterion, "<IFCAssignmentCriterion>" + Version (1) + "<AttributeGuid>" + StoredGuid +
                                    "</AttributeGuid><ClassGuid>{99999999-2222-3333-4444-555555555555}</ClassGuid>"
                                    "<Unknown/></IFCAssignmentCriterion>"),
               Error);
    // A missing child.
    EXPECT_EQ (read (criterion, "<IFCAssignmentCriterion>" + Version (1) + ConditionXML (IFCAssignmentCondition ()) +
                                    "</IFCAssignmentCriterion>"),
               ErrNotFound);
    // A version this build does not know.
    EXPECT_EQ (read (criterion, "<IFCAssignmentCriterion>" + Version (3) + "</IFCAssignmentCriterion>"), Error);
    // Checked after the three failures together: neither the GUID nor the condition may have been
    // changed by a read that did not succeed, even where the stored GUID had been readable.
    EXPECT_EQ (criterion.GetAttributeGuid (), MirelEF::IFCAssignmentGuid);
    EXPECT_TRUE (SameCondition (criterion.GetCondition (), original.GetCondition ()));

    // Nothing to write without a condition.
    XMLOChannel oc;
    // A criterion made by the default constructor has no condition, and both output forms report
    // that as an error.
    EXPECT_EQ (IFCPropertyCriterion ().WriteXML (oc, services), Error);
    MemoryOChannel bc;
    EXPECT_EQ (IFCTypeProductCriterion ().Write (bc), Error);
}

TEST (IFCCriteria, OldBinaryVersions)
{
    IFCPropertyCondition stored;
    stored.SetType (IFCPropertyCondition::EndsWith);
    stored.SetValue ("60");
    for (int major : { 1, 2 }) {
        MemoryOChannel oc;
        {
            // The frame lasts until the end of the block, so it is closed before the data is
            // taken. The fields have no names in binary, so they must be written in exactly the
            // order and with the types the old layout had.
            OFrame frame (oc, IFCPropertyCriterion::classInfo.GetGuid (), ClassVersion (UInt8 (major), 0));
            oc.Write (Guid (StoredGuid));
            // The kind is a bool in version 1 and an Int32 in version 2. They are written by
            // different overloads, so the literal types matter. False and 0 both have to be read
            // as IFCAttribute.
            if (major == 1)
                oc.Write (false);
            else
                oc.Write (Int32 (0));
            oc.Write (UniString ("Reference"));
            // The set name is stored for attributes too. The reader has to take it from the stream
            // in any case, or the IFC type after it would be read from the wrong position.
            oc.Write (UniString ("ignored for attributes"));
            oc.Write (Int32 (IfcColumn));
            oc.Write (Int32 (IFCPropertyCondition::Logical));
            MirelEF::WriteCondition (oc, stored);
        }
        MemoryIChannel ic (oc.GetData ());
        IFCPropertyCriterion criterion;
        ASSERT_EQ (criterion.Read (ic), NoError) << major;
        EXPECT_EQ (criterion.GetAttributeGuid (), MirelEF::IFCPropertyGuid);
        const auto* read = dynamic_cast<const IFCPropertyCondition*> (criterion.GetCondition ());
        ASSERT_NE (read, nullptr);
        EXPECT_EQ (read->GetContentType (), IFCPropertyCondition::IFCAttribute);
        EXPECT_EQ (read->GetPropertyName (), "Reference");
        EXPECT_EQ (read->GetIFCType (), IfcColumn);
        EXPECT_EQ (read->GetValueType (), IFCPropertyCondition::Logical);
        EXPECT_EQ (read->GetValue (), "60");
    }

    IFCClassificationCondition classification;
    MemoryOChannel co;
    {
        // Version 1 of this criterion stores the classification name before the condition. The
        // condition written here has no name set, so "MasterFormat" can only come from the
        // criterion's own field.
        OFrame frame (co, IFCClassificationCriterion::classInfo.GetGuid (), ClassVersion (1, 0));
        co.Write (Guid (StoredGuid));
        co.Write (UniString ("MasterFormat"));
        MirelEF::WriteCondition (co, classification);
    }
    MemoryIChannel ci (co.GetData ());
    IFCClassificationCriterion classificationCriterion;
    ASSERT_EQ (classificationCriterion.Read (ci), NoError);
    EXPECT_EQ (classificationCriterion.GetAttributeGuid (), MirelEF::IFCClassificationGuid);
    // The reference form of the cast throws if the condition is of another class, so a wrong class
    // fails the test without a separate null check.
    EXPECT_EQ (dynamic_cast<const IFCClassificationCondition&> (*classificationCriterion.GetCondition ())
                   .GetClassification ()
                   .ClassificationName,
               "MasterFormat");

    IFCTypeProductCondition typeProduct;
    typeProduct.SetIFCTypeProduct ({ 0, 0, "" });
    MemoryOChannel to;
    {
        OFrame frame (to, IFCTypeProductCriterion::classInfo.GetGuid (), ClassVersion (1, 0));
        to.Write (Guid (StoredGuid));
        MirelEF::WriteCondition (to, typeProduct);
    }
    MemoryIChannel ti (to.GetData ());
    IFCTypeProductCriterion typeProductCriterion;
    ASSERT_EQ (typeProductCriterion.Read (ti), NoError);
    EXPECT_EQ (typeProductCriterion.GetAttributeGuid (), Guid (StoredGuid));

    // A newer layout reads nothing and reports success; an unknown condition class fails.
    MemoryOChannel newer;
    {
        // Version 3 is past what the reader knows. The XML reader answers this with Error, but the
        // binary one reports success and leaves the criterion without a condition, so a caller
        // cannot rely on the status alone.
        OFrame frame (newer, IFCAssignmentCriterion::classInfo.GetGuid (), ClassVersion (3, 0));
        newer.Write (Int32 (5));
    }
    MemoryIChannel ni (newer.GetData ());
    IFCAssignmentCriterion assignmentCriterion;
    EXPECT_EQ (assignmentCriterion.Read (ni), NoError);
    EXPECT_EQ (assignmentCriterion.GetCondition (), nullptr);

    MemoryOChannel unknown;
    {
        // Version 1 is a known layout, so the failure below comes from the condition and not from
        // the criterion's version.
        OFrame frame (unknown, IFCAssignmentCriterion::classInfo.GetGuid (), ClassVersion (1, 0));
        unknown.Write (Guid (StoredGuid));
        const Guid unknownClass ("{99999999-2222-3333-4444-555555555555}");
        unknown.Write (unknownClass);   // a dynamic object: its class, then its frame
        // Declared after the outer frame and so closed before it, which nests the condition's
        // frame properly inside the criterion's.
        OFrame condition (unknown, unknownClass, ClassVersion (1, 0));
        unknown.Write (Int32 (1));
    }
    MemoryIChannel ui (unknown.GetData ());
    EXPECT_EQ (assignmentCriterion.Read (ui), Error);
}
