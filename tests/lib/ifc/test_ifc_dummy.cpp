// The IFC callback of hosts without IFC support, alone and behind the IFC criteria.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CommonAttributes.hpp"
#include "DummyIFCCriteriaCallbackSet.hpp"
#include "IFCTestSupport.hpp"
#include "engine/AttributeGuids.hpp"
#include "model/ElemClasses.hpp"

using namespace Tavi;
using namespace FindAndSelect;

namespace {

// The text expected in every misuse report. The table test compares it whole with the captured
// text, so a change of wording in the dummy has to be repeated here.
const char* const Misuse = "This is a dummy implementation! This function should not be called!";

// Builds an element from just a generated id and the base element type of the wall class. That is
// enough here, because the dummy has to refuse before any wall data could matter.
EDB::GeneralElem MakeWall ()
{
    return EDB::GeneralElem (Id::Generate (), MirelElem::Wall::GetClassInfo ().GetBaseElemType ());
}

}  // namespace

TEST (DummyIFCCriteriaCallbackSet, SaysItIsADummyWithoutComplaint)
{
    // Created before both dummies, so the zero count at the end covers construction and copying as
    // well as the two queries.
    CapturingAssertionReporter reports;
    const DummyIFCCriteriaCallbackSet dummy;
    const DummyIFCCriteriaCallbackSet copy (dummy);
    EXPECT_TRUE (dummy.IsDummyInterface ());
    EXPECT_TRUE (copy.IsDummyInterface ());
    EXPECT_EQ (reports.GetCount (), 0u);
}

// Each case pairs one call with a check that its answer is empty, and the loop then checks the
// report that the call left behind. Calls that return Error must also leave their output arguments
// as they were, so those arguments start with recognisable values.
TEST (DummyIFCCriteriaCallbackSet, EveryOtherCallIsReportedOnceAndAnswersNothing)
{
    const DummyIFCCriteriaCallbackSet dummy;
    const EDB::GeneralElem wall = MakeWall ();
    struct Case {
        // Serves as the label on failure and as the tail of the expected function name, so it must
        // be spelled exactly like the method.
        const char* operation;
        std::function<bool ()> answersNothing;
    };
    // The lambdas only run inside the loop, once that round's reporter exists. The subtype case
    // asks whether IfcWall is a subtype of itself, which the real hierarchy affirms, so a false
    // answer shows that the dummy does not consult it.
    const Case cases[] = {
        { "GetIFCType",
          [&] {
              // Starts as a real type other than a wall's, so that both a reset and a genuine
              // answer would show.
              IFCType type = IfcBeam;
              return dummy.GetIFCType (wall, type) == Error && type == IfcBeam;
          } },
        { "IsIFCTypeSubtypeOf", [&] { return !dummy.IsIFCTypeSubtypeOf (IfcWall, IfcWall); } },
        { "GetUsedIFCTypes", [&] { return dummy.GetUsedIFCTypes ().IsEmpty (); } },
        { "GetAllIFCTypes", [&] { return dummy.GetAllIFCTypes ().IsEmpty (); } },
        { "GetChangeState", [&] { return !dummy.GetChangeState (); } },
        { "GetIFCTypeProductTypeAndName",
          [&] {
              IFCType type = IfcDoorType;
              UniString name ("kept");
              return dummy.GetIFCTypeProductTypeAndName (wall, type, name) == Error && type == IfcDoorType && name == "kept";
          } },
        { "IsIFCTypeProductCriteriaValidForElement",
          [&] { return !dummy.IsIFCTypeProductCriteriaValidForElement (wall, IFCTypeProductForIES ()); } },
        { "GetIFCTypeProductFromDialog", [&] { return dummy.GetIFCTypeProductFromDialog () == IFCTypeProductForIES (); } },
        { "IsIFCAssignmentCriteriaValidForElement",
          [&] { return !dummy.IsIFCAssignmentCriteriaValidForElement (wall, IFCAssignmentForIES ()); } },
        { "GetIFCAssignmentFromDialog", [&] { return dummy.GetIFCAssignmentFromDialog () == IFCAssignmentForIES (); } },
        { "ElementHasIFCClassification",
          [&] {
              return !dummy.ElementHasIFCClassification (wall, ClassificationReferenceForIES (), PropertyAttributeForIES::IsEqual);
          } },
        { "GetIFCClassificationOf", [&] { return !dummy.GetIFCClassificationOf (wall, "Uniclass").has_value (); } },
        { "GetIFCClassificationFromDialog",
          [&] {
              ClassificationReferenceForIES current;
              // Marks the input, so that handing the current reference back would differ from the
              // default record expected.
              current.Location = "kept";
              return dummy.GetIFCClassificationFromDialog (current) == ClassificationReferenceForIES ();
          } },
        { "ElementHasIFCPropertyWithValue",
          [&] { return !dummy.ElementHasIFCPropertyWithValue (wall, "", "", "", IfcWall, PropertyAttributeForIES::HasNoValue); } },
        { "ElementHasIFCAttributeWithValue",
          [&] { return !dummy.ElementHasIFCAttributeWithValue (wall, "", "Name", IfcWall, PropertyAttributeForIES::HasNoValue); } },
        { "GetIFCPropertyValue",
          [&] {
              IFCPropertyValue value (Int32 (7));
              // Is is tested before Get, so a value whose kind had changed fails the check without
              // being read as the wrong type.
              return dummy.GetIFCPropertyValue (wall, "Pset", "P", IfcWall, value) == Error && value.Is<Int32> () &&
                     value.Get<Int32> () == 7;
          } },
        { "GetIFCAttributeValue",
          [&] {
              UniString value ("kept");
              return dummy.GetIFCAttributeValue (wall, "Name", IfcWall, value) == Error && value == "kept";
          } },
        { "GetIFCPropertiesAndClassificationsFromDialog",
          [&] {
              Array<PropertyAttributeForIES> properties (1);
              // The sizes differ, 1 and 2, so clearing, appending to or swapping the arrays would
              // be noticed.
              Array<ClassificationReferenceForIES> classifications (2);
              return dummy.GetIFCPropertiesAndClassificationsFromDialog (properties, classifications) == Error &&
                     properties.GetSize () == 1 && classifications.GetSize () == 2;
          } },
    };
    for (const Case& c : cases) {
        // A new reporter for each case starts the count at zero, so a report from one call cannot
        // be credited to the next.
        CapturingAssertionReporter reports;
        EXPECT_TRUE (c.answersNothing ()) << c.operation;
        // Must be an ASSERT, since the next line reads element 0. With no report it leaves the
        // test before that access.
        ASSERT_EQ (reports.GetCount (), 1u) << c.operation;
        const AssertionReport& report = reports.GetReports ()[0];
        EXPECT_EQ (report.text, Misuse);
        EXPECT_EQ (report.sourceFile, "DummyIFCCriteriaCallbackSet");
        // The std::string is needed for the joining, as two character pointers cannot be added.
        EXPECT_EQ (report.function, std::string ("DummyIFCCriteriaCallbackSet::") + c.operation);
        // Only asks for a positive line, so the dummy's code can move without breaking the test.
        EXPECT_GT (report.line, 0);
    }
}

// Drives the dummy through real criteria. An empty answer from the host could easily pass for "has
// no value" or "is not assigned", so the conditions are mostly negative ones, where such a mix-up
// would produce a match.
TEST (DummyIFCCriteriaCallbackSet, IFCCriteriaNeverMatchAndPickUpNothing)
{
    // Declared before the environment that receives its address, so it is destroyed after it.
    DummyIFCCriteriaCallbackSet dummy;
    const IFCTest::IFCOnlyEnvironment environment (&dummy);
    MirelEF::AttributeRegistry& registry = MirelEF::AttributeRegistry::GetInstance ();
    const MirelEF::AttributeAvailability availability (1);
    // Each attribute is registered under its own guid and built on the environment that leads to
    // the dummy. The assignment, type product and type criteria below are given these same guids.
    registry.RegisterCommonAttribute (MirelEF::IFCPropertyGuid, IFCPropertyAttribute (environment), availability);
    registry.RegisterCommonAttribute (MirelEF::IFCClassificationGuid, IFCClassificationAttribute (environment), availability);
    registry.RegisterCommonAttribute (MirelEF::IFCAssignmentGuid, IFCAssignmentAttribute (environment), availability);
    registry.RegisterCommonAttribute (MirelEF::IFCTypeProductGuid, IFCTypeProductAttribute (environment), availability);
    registry.RegisterCommonAttribute (MirelEF::IFCTypeGuid, IFCTypeAttribute (environment), availability);

    const EDB::GeneralElem wall = MakeWall ();
    const MirelEF::ElemDataGetter data (wall);
    const MirelEF::EvaluationSettings settings;

    IFCPropertyCondition hasNoValue;
    hasNoValue.SetType (IFCPropertyCondition::HasNoValue);
    IFCClassificationCondition notEqual;
    notEqual.SetType (IFCClassificationCondition::IsNotEqual);
    // Type 2 negates the host's answer; the dummy must not turn that into a match.
    IFCAssignmentCondition notAssigned;
    notAssigned.SetType (IFCAssignmentCondition::HasNotAssignment);
    IFCTypeProductCondition notTypeProduct;
    notTypeProduct.SetType (IFCTypeProductCondition::HasNotTypeProduct);

    const IFCPropertyCriterion property (hasNoValue);
    const IFCClassificationCriterion classification (notEqual);
    const IFCAssignmentCriterion assignment (notAssigned, MirelEF::IFCAssignmentGuid);
    const IFCTypeProductCriterion typeProduct (notTypeProduct, MirelEF::IFCTypeProductGuid);
    const MirelEF::IntCriterion notOfType (MirelEF::IntCondition (IfcWall, 1), MirelEF::IFCTypeGuid);
    // Holds a reference because the criteria are of different classes. A member by value could not
    // carry them through the common interface, and the referenced locals outlive the loop.
    struct Case {
        const MirelEF::ICriterion& criterion;
        const char* operation;
    };
    // Pairs each criterion with the one host call it is expected to end in.
    for (const Case& c : { Case { property, "ElementHasIFCPropertyWithValue" },
                           Case { classification, "ElementHasIFCClassification" },
                           Case { assignment, "IsIFCAssignmentCriteriaValidForElement" },
                           Case { typeProduct, "IsIFCTypeProductCriteriaValidForElement" },
                           Case { notOfType, "GetIFCType" } }) {
        CapturingAssertionReporter reports;
        EXPECT_FALSE (c.criterion.Evaluate (data, settings, nullptr)) << c.operation;
        // Exactly one report shows that the false result came after asking the host, not from an
        // early exit, and that the host was not asked twice.
        ASSERT_EQ (reports.GetCount (), 1u) << c.operation;
        EXPECT_EQ (reports.GetReports ()[0].function, std::string ("DummyIFCCriteriaCallbackSet::") + c.operation);
    }
    // Runs before the next reporter is created, so its report does not enter the count checked
    // below.
    EXPECT_FALSE (notOfType.Evaluate (data, settings, nullptr));   // a failed type query matches no operation type

    IFCPropertyCondition pickUp;
    CapturingAssertionReporter reports;
    // Picking up from an element takes the same path to the host. The failure must be returned and
    // the condition must keep its empty value, so that no half-filled condition results. The wall
    // is copied to the heap for the reference that ElemPartRef takes.
    EXPECT_FALSE (IFCPropertyAttribute (environment).SetupCondition (EDB::ElemPartRef (ConstRef<EDB::GeneralElem> (new EDB::GeneralElem (wall))),
                                                                     pickUp, settings));
    EXPECT_EQ (reports.GetCount (), 1u);
    EXPECT_TRUE (pickUp.GetValue ().IsEmpty ());
    // The registry is shared through GetInstance, while the registered attributes were built on
    // this test's local environment, so they are removed before that environment goes away.
    registry.Clear ();
}
