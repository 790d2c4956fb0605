// The sample host's IFC layer over IFC data stored with a project's elements, and IFC
// criteria evaluated through it.
#include <gtest/gtest.h>

#include "CommonAttributes.hpp"
#include "DummyIFCCriteriaCallbackSet.hpp"
#include "IFCTestSupport.hpp"
#include "engine/AttributeGuids.hpp"
#include "samplehost/SampleBuilding.hpp"
#include "samplehost/SampleEnvironment.hpp"
#include "samplehost/SampleIFCCallback.hpp"
#include "support/ProjectBuilder.hpp"
#include "model/ElemClasses.hpp"
#include "toolkit/Testing/Driver.hpp"

using namespace Tavi;
using namespace FindAndSelect;
using SampleHost::IFCChoiceDialog;
using SampleHost::SampleIFCCallback;

namespace {

// The value is handed over as text whatever its type. The record's type decides how the callback
// reads it back: "12" marked Integer comes out as the Int32 12, "0.24" marked Real as a double.
PRJ::IFCPropertyRecord Property (const char* set, const char* name, PRJ::IFCPropertyRecord::ValueType type, const char* value)
{
    PRJ::IFCPropertyRecord p;
    p.propertySetName = set;
    p.name = name;
    p.valueType = type;
    p.value = value;
    return p;
}

// Three strings in a row are easy to swap: the system comes first, then the code within it, then
// the readable name. The callback's matching in these tests rests on the first two.
PRJ::IFCClassificationRecord Classification (const char* system, const char* identification, const char* name)
{
    PRJ::IFCClassificationRecord c;
    c.classificationName = system;
    c.identification = identification;
    c.referenceName = name;
    return c;
}

// A small building: two walls (one a standard case), a column, a door, a zone and a text.
class SampleIFC : public ::testing::Test {
protected:
    // Elements are added in the order that All () returns them, and each handle is taken while the
    // builder is still at work. The callback is made last because it needs the finished project.
    SampleIFC ()
    {
        TestSupport::ProjectBuilder b;
        b.Floor (0, "Ground Floor");
        auto plan = b.FloorPlan ();
        using R = PRJ::IFCPropertyRecord;

        // The outer wall has a bit of everything: its own entity type, attributes, one property of
        // each value type used here, a classification, two assignments and a type product. Most
        // positive cases in the tests rely on it.
        PRJ::ElemIFCData outer;
        outer.entityType = IfcWallStandardCase;
        outer.attributes = { { "Name", "Outer wall" }, { "Tag", "W-01" } };
        outer.properties = { Property ("Pset_WallCommon", "FireRating", R::Text, "EI 60"),
                             Property ("Pset_WallCommon", "IsExternal", R::Logical, "true"),
                             Property ("Pset_WallCommon", "ThermalTransmittance", R::Real, "0.24"),
                             Property ("Qto_WallBaseQuantities", "Layers", R::Integer, "12") };
        outer.classifications = { Classification ("Uniclass 2015", "Ss_25_10_30", "Masonry wall systems") };
        // The number is the kind of assignment as stored, which is not the number a criterion uses
        // to ask for it by name. In the assignment test the stored 1 is asked for by name as 7, 3
        // as 9, 4 as 10 and 8 as 16.
        outer.assignments = { { 1, "Envelope" }, { 3, "Fire zone A" } };
        outer.typeProduct = PRJ::IFCTypeProductRecord { IfcWallType, 0, "Exterior masonry" };
        outerWall = b.Elem (*plan, MirelElem::Wall::GetClassInfo (), 0).IFC (outer).GetElem ();

        PRJ::ElemIFCData inner;   // no entity type of its own: the class default
        inner.properties = { Property ("Pset_WallCommon", "FireRating", R::Text, "EI 30"),
                             Property ("Qto_WallBaseQuantities", "Layers", R::Integer, "3") };
        // Two systems on one element, so that tests can tell whether a code is looked up in the
        // system asked for or in whichever reference matches.
        inner.classifications = { Classification ("Uniclass 2015", "Ss_25_10_50", "Partition systems"),
                                  Classification ("OmniClass", "21-02 10 10", "Interior walls") };
        inner.assignments = { { 3, "Fire zone A" } };
        inner.typeProduct = PRJ::IFCTypeProductRecord { IfcWallType, 0, "Partition" };
        innerWall = b.Elem (*plan, MirelElem::Wall::GetClassInfo (), 0).IFC (inner).GetElem ();

        column = b.Elem (*plan, MirelElem::Column::GetClassInfo (), 0).GetElem ();   // no IFC data at all
        PRJ::ElemIFCData doorData;
        doorData.properties = { Property ("Pset_DoorCommon", "FireRating", R::Text, "EI 30") };
        doorData.assignments = { { 8, "Lighting circuit 2" } };
        door = b.Elem (*plan, MirelElem::Door::GetClassInfo (), 0).IFC (doorData).GetElem ();
        // The zone stores IfcSpace as its entity, yet GetIFCType is expected to answer Error for
        // it. Its assignment still counts, so the two kinds of question do not depend on each
        // other.
        PRJ::ElemIFCData zoneData;
        zoneData.entityType = IfcSpace;
        zoneData.assignments = { { 4, "Apartment 1" } };
        zone = b.Elem (*plan, MirelElem::Room::GetClassInfo (), 0).IFC (zoneData).GetElem ();
        text = b.Elem (*plan, MirelElem::Text::GetClassInfo (), 0).GetElem ();
        project = b.Build ();
        callback = NewOwner<SampleIFCCallback> (*project);
    }

    // Tests compare whole arrays, so this order is part of the expected results. An element added
    // to the fixture belongs here too, and the expected arrays then need another look.
    Array<Ref<EDB::GeneralElem>> All () const { return { outerWall, innerWall, column, door, zone, text }; }

    // Declared before the callback, so it is destroyed after it: members go in reverse order, and
    // the callback was built on this project.
    Owner<PRJ::Project> project;
    Owner<SampleIFCCallback> callback;
    Ref<EDB::GeneralElem> outerWall, innerWall, column, door, zone, text;
};

}  // namespace

// The outer wall's type comes from its stored data. The inner wall and the door have data without
// an entity type and the column has no data, so all three fall back to the default of their class.
TEST_F (SampleIFC, EntityTypesComeFromTheElementOrItsClass)
{
    struct Case {
        Ref<EDB::GeneralElem> elem;
        GSErrCode status;
        IFCType type;
    };
    for (const Case& c : { Case { outerWall, NoError, IfcWallStandardCase }, Case { innerWall, NoError, IfcWall },
                           Case { column, NoError, IfcColumn }, Case { door, NoError, IfcDoor },
                           Case { zone, Error, IfcRoof }, Case { text, Error, IfcRoof } }) {
        // IfcRoof occurs nowhere in the building, so it serves as a marker. It is set again on
        // each pass, and finding it afterwards proves that a call answering Error left the output
        // alone.
        IFCType type = IfcRoof;
        EXPECT_EQ (callback->GetIFCType (*c.elem, type), c.status);
        EXPECT_EQ (type, c.type);
    }
    EXPECT_FALSE (callback->IsDummyInterface ());
    // The candidate comes first and the ancestor second; the next check swaps a related pair to
    // show that the relation runs one way.
    EXPECT_TRUE (callback->IsIFCTypeSubtypeOf (IfcWallStandardCase, IfcBuildingElement));
    EXPECT_FALSE (callback->IsIFCTypeSubtypeOf (IfcWall, IfcWallStandardCase));

    // Each type in use is listed once, in order of name. The zone's stored IfcSpace is absent, in
    // line with GetIFCType giving no type for the zone, though the list of all types below does
    // contain it.
    EXPECT_EQ (callback->GetUsedIFCTypes (), (Array<IFCType> { IfcColumn, IfcDoor, IfcWall, IfcWallStandardCase }));
    const Array<IFCType> all = callback->GetAllIFCTypes ();
    EXPECT_TRUE (all.Contains (IfcSpace));
    EXPECT_TRUE (all.Contains (IfcBuildingElement));
    EXPECT_FALSE (all.Contains (IfcWallType));   // type objects are no products
    // The order is that of the type names, not of the enum values, so the comparison has to go
    // through IFCTypeToString.
    EXPECT_TRUE (std::is_sorted (all.begin (), all.end (),
                                 [] (IFCType a, IFCType b) { return IFCTypeToString (a) < IFCTypeToString (b); }));

    // Reading the state also resets it. The first read shows that a new callback has nothing
    // pending, the second picks up the notification, and the third finds it used up.
    EXPECT_FALSE (callback->GetChangeState ());
    callback->NotifyIFCDataChanged ();
    EXPECT_TRUE (callback->GetChangeState ());
    EXPECT_FALSE (callback->GetChangeState ());   // reported once
}

TEST_F (SampleIFC, PropertiesAndAttributesCompareNumbersAsNumbersAndTextsWithoutCase)
{
    using O = PropertyAttributeForIES;
    // The last two fields are the answers expected for the outer and the inner wall, so one row
    // checks the same question on both.
    struct Case {
        const char* set;
        const char* name;
        IFCType entity;
        const char* value;
        O::OperatorType op;
        bool outer, inner;
    };
    // The inner wall has no IsExternal or ThermalTransmittance, so of the rows on those two it
    // passes just HasNoValue. Numbers are compared by value: "12.0" equals the stored 12, and 0.24
    // is at most 0.3. The IfcWall filter lets the outer wall through as a subtype, while
    // IfcWallStandardCase shuts out the inner wall even though its "EI 30" contains "EI".
    const Case cases[] = {
        { "Pset_WallCommon", "FireRating", IfcWall, "ei 60", O::IsEqualValue, true, false },
        { "PSET_WALLCOMMON", "firerating", IfcWall, "EI", O::BeginsWith, true, true },
        { "Pset_WallCommon", "FireRating", IfcWall, "60", O::DoesNotContain, false, true },
        { "Pset_WallCommon", "FireRating", IfcWallStandardCase, "EI", O::Contains, true, false },   // entity filter
        { "Qto_WallBaseQuantities", "Layers", IFCUndefinedType, "12.0", O::IsEqualValue, true, false },
        { "Qto_WallBaseQuantities", "Layers", IFCUndefinedType, "4", O::IsLess, false, true },   // 3 < 4, not "12" < "4"
        { "Qto_WallBaseQuantities", "Layers", IFCUndefinedType, "4", O::IsGreaterOrEqual, true, false },
        { "Pset_WallCommon", "ThermalTransmittance", IfcWall, "0.3", O::IsLessOrEqual, true, false },
        { "Pset_WallCommon", "IsExternal", IfcWall, "True", O::IsEqualValue, true, false },
        { "Pset_WallCommon", "IsExternal", IfcWall, "", O::HasValue, true, false },
        { "Pset_WallCommon", "IsExternal", IfcWall, "", O::HasNoValue, false, true },
        { "Pset_WallCommon", "IsExternal", IfcWall, "True", O::IsNotEqualValue, false, false },   // no value: no test
    };
    for (const Case& c : cases) {
        EXPECT_EQ (callback->ElementHasIFCPropertyWithValue (*outerWall, c.value, c.name, c.set, c.entity, c.op), c.outer)
            << c.name << " " << c.value << " op " << c.op;
        EXPECT_EQ (callback->ElementHasIFCPropertyWithValue (*innerWall, c.value, c.name, c.set, c.entity, c.op), c.inner)
            << c.name << " " << c.value << " op " << c.op;
    }
    EXPECT_TRUE (callback->ElementHasIFCAttributeWithValue (*outerWall, "outer", "Name", IfcWall, O::BeginsWith));
    EXPECT_FALSE (callback->ElementHasIFCAttributeWithValue (*innerWall, "outer", "Name", IfcWall, O::BeginsWith));
    // HasNoValue still needs the entity filter to pass. The inner wall is an IfcWall without a
    // Name, so it matches; the text lacks a Name as well but fails the filter.
    EXPECT_TRUE (callback->ElementHasIFCAttributeWithValue (*innerWall, "", "Name", IfcWall, O::HasNoValue));
    EXPECT_FALSE (callback->ElementHasIFCAttributeWithValue (*text, "", "Name", IfcWall, O::HasNoValue));   // not a wall

    // One value object is reused for all the reads below, so each successful call has to replace
    // both the type and the content left by the one before.
    IFCPropertyValue value;
    ASSERT_EQ (callback->GetIFCPropertyValue (*outerWall, "Qto_WallBaseQuantities", "Layers", IFCUndefinedType, value), NoError);
    EXPECT_EQ (value.GetValueType (), O::Integer);
    EXPECT_EQ (value.Get<Int32> (), 12);
    ASSERT_EQ (callback->GetIFCPropertyValue (*outerWall, "Pset_WallCommon", "ThermalTransmittance", IfcWall, value), NoError);
    EXPECT_EQ (value.GetValueType (), O::Real);
    EXPECT_DOUBLE_EQ (value.Get<double> (), 0.24);
    ASSERT_EQ (callback->GetIFCPropertyValue (*outerWall, "Pset_WallCommon", "IsExternal", IfcWall, value), NoError);
    EXPECT_EQ (value.GetValueType (), O::Logical);
    // An element without IFC data gives Error here, not an empty value with NoError.
    EXPECT_EQ (callback->GetIFCPropertyValue (*column, "Pset_WallCommon", "FireRating", IFCUndefinedType, value), Error);
    // The text set beforehand shows that a failed read does not touch the output, so a caller can
    // keep a default in it.
    UniString attribute ("kept");
    EXPECT_EQ (callback->GetIFCAttributeValue (*innerWall, "Name", IfcWall, attribute), Error);
    EXPECT_EQ (attribute, "kept");
    // Names are found without regard to case: "tag" reaches the stored "Tag". Asking for IfcWall
    // is enough, as the wall's own type is a subtype of it.
    EXPECT_EQ (callback->GetIFCAttributeValue (*outerWall, "tag", IfcWall, attribute), NoError);
    EXPECT_EQ (attribute, "W-01");
}

TEST_F (SampleIFC, AssignmentTypesAskForKindsAndNames)
{
    struct Case {
        Int32 type;
        const char* name;
        bool outer, inner, door, zone;
    };
    // Type 0 asks for any assignment at all. Types 1, 3 and 14 ask for a kind and carry no name;
    // 7, 9, 10 and 16 ask for a kind and a name, compared without case. "Fire zone B" shows that
    // the right kind with another name fails, and 13 and 17 match nothing in this building.
    const Case cases[] = {
        { 0, "", true, true, true, true },
        { 1, "", true, false, false, false },             // any group
        { 3, "", true, true, false, false },              // any zone
        { 9, "fire zone a", true, true, false, false },   // the zone named
        { 9, "Fire zone B", false, false, false, false },
        { 7, "Envelope", true, false, false, false },     // the group named
        { 10, "Apartment 1", false, false, false, true },
        { 14, "", false, false, true, false },            // any circuit
        { 16, "Lighting circuit 2", false, false, true, false },
        { 13, "", false, false, false, false },
        { 17, "", false, false, false, false },
    };
    for (const Case& c : cases) {
        const IFCAssignmentForIES a { c.type, c.name };
        EXPECT_EQ (callback->IsIFCAssignmentCriteriaValidForElement (*outerWall, a), c.outer) << c.type << " " << c.name;
        EXPECT_EQ (callback->IsIFCAssignmentCriteriaValidForElement (*innerWall, a), c.inner) << c.type << " " << c.name;
        EXPECT_EQ (callback->IsIFCAssignmentCriteriaValidForElement (*door, a), c.door) << c.type << " " << c.name;
        EXPECT_EQ (callback->IsIFCAssignmentCriteriaValidForElement (*zone, a), c.zone) << c.type << " " << c.name;
        // The column has no IFC data, so it fails each question, including type 0, which the other
        // four elements asked here pass.
        EXPECT_FALSE (callback->IsIFCAssignmentCriteriaValidForElement (*column, a));
    }
}

TEST_F (SampleIFC, TypeProductsAndClassifications)
{
    IFCType type = IFCUndefinedType;
    UniString name;
    // Both outputs are filled from the element's type product record: the type it names and the
    // product's own name.
    ASSERT_EQ (callback->GetIFCTypeProductTypeAndName (*innerWall, type, name), NoError);
    EXPECT_EQ (type, IfcWallType);
    EXPECT_EQ (name, "Partition");
    // The door does have IFC data but no type product in it, which is an Error as well.
    EXPECT_EQ (callback->GetIFCTypeProductTypeAndName (*door, type, name), Error);
    struct Case {
        IFCTypeProductForIES typeProduct;
        bool outer, inner, door;
    };
    // The leading number picks how much is compared: 0 accepts any type product, 1 compares the
    // type, 2 the type and the name. A supertype is enough for 1, so IfcBuildingElementType
    // matches both walls. With 2, "Partition" under IfcSlabType fails because the name alone does
    // not decide. The door has no type product and fails even 0.
    for (const Case& c : { Case { { 0, 0, "" }, true, true, false }, Case { { 1, IfcWallType, "" }, true, true, false },
                           Case { { 1, IfcBuildingElementType, "" }, true, true, false },
                           Case { { 1, IfcDoorType, "" }, false, false, false },
                           Case { { 2, IfcWallType, "partition" }, false, true, false },
                           Case { { 2, IfcSlabType, "Partition" }, false, false, false } }) {
        EXPECT_EQ (callback->IsIFCTypeProductCriteriaValidForElement (*outerWall, c.typeProduct), c.outer);
        EXPECT_EQ (callback->IsIFCTypeProductCriteriaValidForElement (*innerWall, c.typeProduct), c.inner);
        EXPECT_EQ (callback->IsIFCTypeProductCriteriaValidForElement (*door, c.typeProduct), c.door);
    }

    using O = PropertyAttributeForIES;
    // The reference name is left empty although the stored record has one, and IsEqual still
    // matches: the system and the code decide.
    ClassificationReferenceForIES masonry;
    masonry.ClassificationName = "Uniclass 2015";
    masonry.Identification = "Ss_25_10_30";
    EXPECT_TRUE (callback->ElementHasIFCClassification (*outerWall, masonry, O::IsEqual));
    EXPECT_FALSE (callback->ElementHasIFCClassification (*innerWall, masonry, O::IsEqual));
    // The inner wall does have a Uniclass 2015 reference, but its code ends in 50 where the one
    // asked for ends in 30, so IsNotEqual holds.
    EXPECT_TRUE (callback->ElementHasIFCClassification (*innerWall, masonry, O::IsNotEqual));
    ClassificationReferenceForIES wallSystems = masonry;
    // A leading part of the code, in another case, finds the whole group: "ss_25_10" is contained
    // in "Ss_25_10_50".
    wallSystems.Identification = "ss_25_10";
    EXPECT_TRUE (callback->ElementHasIFCClassification (*innerWall, wallSystems, O::Contains));
    EXPECT_FALSE (callback->ElementHasIFCClassification (*column, wallSystems, O::Contains));
    // An element without any classification passes the negated test. This differs from properties,
    // where IsNotEqualValue fails when there is no value to compare.
    EXPECT_TRUE (callback->ElementHasIFCClassification (*column, wallSystems, O::DoesNotContain));
    wallSystems.ClassificationName = "OmniClass";   // another system: its codes do not count
    EXPECT_FALSE (callback->ElementHasIFCClassification (*innerWall, wallSystems, O::Contains));

    // The system is looked up without regard to case, and a system the element does not use gives
    // an empty optional, not an empty reference.
    const Optional<ClassificationReferenceForIES> omni = callback->GetIFCClassificationOf (*innerWall, "omniclass");
    ASSERT_TRUE (omni.has_value ());
    EXPECT_EQ (omni->Identification, "21-02 10 10");
    EXPECT_FALSE (callback->GetIFCClassificationOf (*outerWall, "OmniClass").has_value ());
}

TEST_F (SampleIFC, DialogsAreAnsweredThroughTheToolkit)
{
    // Answers are queued before the call that opens the dialog, since that call does not return
    // until the dialog has been answered.
    DG::Testing::Driver driver;

    // Type products: any, the specific types, then the named ones.
    const Array<IFCTypeProductForIES> typeProducts = callback->GetTypeProductChoices ();
    // Two walls share IfcWallType, yet the type is offered once. The specific names follow, each
    // with the type it belongs to.
    EXPECT_EQ (typeProducts, (Array<IFCTypeProductForIES> { { 0, 0, "" }, { 1, IfcWallType, "" },
                                                            { 2, IfcWallType, "Exterior masonry" },
                                                            { 2, IfcWallType, "Partition" } }));
    driver.AnswerNextDialog<IFCChoiceDialog> ([&] (IFCChoiceDialog& dialog) {
        EXPECT_EQ (dialog.GetList ().GetTabItemText (4, IFCChoiceDialog::TextTab), "IfcWallType - Partition");
        driver.SelectListBoxLine (dialog.GetList (), 4);
        driver.PressButton (dialog.GetOKButton ());
    });
    EXPECT_EQ (callback->GetIFCTypeProductFromDialog (), (IFCTypeProductForIES { 2, IfcWallType, "Partition" }));
    driver.CancelNextDialog ();
    // Cancel gives a default-constructed value, not the last choice made. The classification
    // dialog below behaves differently and returns what was passed in.
    EXPECT_EQ (callback->GetIFCTypeProductFromDialog (), IFCTypeProductForIES ());

    // Assignments: any, any of each kind present, then the named ones.
    const Array<IFCAssignmentForIES> assignments = callback->GetAssignmentChoices ();
    // This has to stop the test if it fails, because the next line reads the first entry.
    ASSERT_GE (assignments.GetSize (), 6u);
    EXPECT_EQ (assignments[0], (IFCAssignmentForIES { 0, "" }));
    EXPECT_TRUE (assignments.Contains (IFCAssignmentForIES { 3, "" }));
    EXPECT_TRUE (assignments.Contains (IFCAssignmentForIES { 9, "Fire zone A" }));
    EXPECT_TRUE (assignments.Contains (IFCAssignmentForIES { 16, "Lighting circuit 2" }));
    // The position is looked up, not written as a number, so the test does not depend on how many
    // choices come before it. Adding 1 turns it into a list line.
    const USize fireZone = assignments.FindFirst (IFCAssignmentForIES { 9, "Fire zone A" });
    driver.AnswerNextDialog<IFCChoiceDialog> ([&] (IFCChoiceDialog& dialog) {
        EXPECT_EQ (dialog.GetList ().GetTabItemText (Int16 (fireZone + 1), IFCChoiceDialog::TextTab), "Zone - Fire zone A");
        // A double click both chooses the line and closes the dialog, so no OK follows.
        driver.DoubleClickListBoxCell (dialog.GetList (), Int16 (fireZone + 1), IFCChoiceDialog::TextTab);
    });
    EXPECT_EQ (callback->GetIFCAssignmentFromDialog (), (IFCAssignmentForIES { 9, "Fire zone A" }));

    // Classifications: the current one is selected; Cancel keeps it.
    ClassificationReferenceForIES current;
    // These two fields pick out the inner wall's second classification. The dialog must find it
    // from them and show its full text, reference name included.
    current.ClassificationName = "OmniClass";
    current.Identification = "21-02 10 10";
    driver.AnswerNextDialog<IFCChoiceDialog> ([&] (IFCChoiceDialog& dialog) {
        EXPECT_EQ (dialog.GetList ().GetTabItemText (dialog.GetList ().GetSelectedItem (), IFCChoiceDialog::TextTab),
                   "OmniClass: 21-02 10 10 Interior walls");
        driver.PressButton (dialog.GetCancelButton ());
    });
    EXPECT_EQ (callback->GetIFCClassificationFromDialog (current), current);
    driver.AnswerNextDialog<IFCChoiceDialog> ([&] (IFCChoiceDialog& dialog) {
        // The last line is taken whatever the length of the list. OmniClass comes first as the
        // current system, so the last line has to be a Uniclass 2015 reference; which one is left
        // open.
        driver.SelectListBoxLine (dialog.GetList (), dialog.GetList ().GetItemCount ());
        driver.PressButton (dialog.GetOKButton ());
    });
    const ClassificationReferenceForIES picked = callback->GetIFCClassificationFromDialog (current);
    EXPECT_EQ (picked.ClassificationName, "Uniclass 2015");   // other systems follow the current one
    EXPECT_FALSE (picked.Identification.IsEmpty ());
    // A leftover answer would mean that one of the calls above never opened its dialog.
    driver.ExpectNoPendingAnswers ();
}

TEST_F (SampleIFC, PropertyDialogReturnsTheMarkedPropertiesAndClassificationSystems)
{
    DG::Testing::Driver driver;
    const Array<PropertyAttributeForIES> choices = callback->GetPropertyChoices ();
    // One entry per property; its entity is what every element that has it shares.
    const auto find = [&] (const char* set, const char* name) -> const PropertyAttributeForIES* {
        // The comparison is exact, unlike the callback's own lookups. The result points into
        // choices, which must therefore stay unchanged while it is in use.
        for (const PropertyAttributeForIES& p : choices)
            if (p.PropertySetName == set && p.Name == name)
                return &p;
        return nullptr;
    };
    ASSERT_NE (find ("Pset_WallCommon", "FireRating"), nullptr);
    // The outer wall is an IfcWallStandardCase and the inner one an IfcWall, and both have this
    // property, so the entity is their common ancestor IfcWall.
    EXPECT_EQ (find ("Pset_WallCommon", "FireRating")->EntityType, IfcWall);
    EXPECT_EQ (find ("Pset_WallCommon", "FireRating")->ContentKind, 1);
    EXPECT_EQ (find ("Pset_DoorCommon", "FireRating")->EntityType, IfcDoor);
    EXPECT_EQ (find ("Qto_WallBaseQuantities", "Layers")->ValueType, PropertyAttributeForIES::Integer);
    // Attributes have no property set and content kind 0, while properties have kind 1. Just the
    // outer wall has a Name, so the entity stays as specific as that wall's own type.
    EXPECT_EQ (find ("", "Name")->ContentKind, 0);
    EXPECT_EQ (find ("", "Name")->EntityType, IfcWallStandardCase);

    // Subtracting the start of the array from the pointer gives the index, which the dialog steps
    // and the check of the result both use.
    const USize fireRating = USize (find ("Pset_WallCommon", "FireRating") - choices.data ());
    driver.AnswerNextDialog<IFCChoiceDialog> ([&] (IFCChoiceDialog& dialog) {
        DG::ListBox& list = dialog.GetList ();
        EXPECT_EQ (list.GetItemCount (), Int16 (choices.GetSize () + 2));   // and two classification systems
        driver.SelectListBoxLine (list, Int16 (fireRating + 1));
        driver.PressButton (dialog.GetAddButton ());
        // Classification systems come after the properties, so the last line is one of them; the
        // result below shows it to be Uniclass 2015.
        driver.SelectListBoxLine (list, list.GetItemCount ());
        driver.PressButton (dialog.GetAddButton ());
        driver.SelectListBoxLine (list, 1);
        driver.PressButton (dialog.GetAddButton ());
        driver.PressButton (dialog.GetAddButton ());   // and unmarked again
        EXPECT_TRUE (dialog.IsMarked (Int16 (fireRating + 1)));
        EXPECT_FALSE (dialog.IsMarked (1));
        driver.PressButton (dialog.GetOKButton ());
    });
    Array<PropertyAttributeForIES> properties;
    Array<ClassificationReferenceForIES> classifications;
    ASSERT_EQ (callback->GetIFCPropertiesAndClassificationsFromDialog (properties, classifications), NoError);
    ASSERT_EQ (properties.GetSize (), 1u);
    EXPECT_EQ (properties[0], choices[fireRating]);
    ASSERT_EQ (classifications.GetSize (), 1u);
    EXPECT_EQ (classifications[0].ClassificationName, "Uniclass 2015");
    // Choosing a system as a whole gives a reference without a code, for the caller to complete.
    EXPECT_TRUE (classifications[0].Identification.IsEmpty ());

    driver.CancelNextDialog ();
    EXPECT_EQ (callback->GetIFCPropertiesAndClassificationsFromDialog (properties, classifications), Error);
    // Cancel reports Error and leaves the arrays as the earlier call filled them, so a caller does
    // not lose its old selection.
    EXPECT_EQ (properties.GetSize (), 1u);
}

// ---------------------------------------------------------------------------------------
// Criteria over the sample project

namespace {

// Adds the attribute registry to the building, so that criteria run through their registered
// attributes to the sample callback. The base class is built first, then the members, then the
// constructor body registers the attributes; by then the environment they are given exists.
class SampleIFCCriteria : public SampleIFC {
protected:
    SampleIFCCriteria ()
    {
        MirelEF::AttributeRegistry& registry = MirelEF::AttributeRegistry::GetInstance ();
        const MirelEF::AttributeAvailability availability (1);
        registry.RegisterCommonAttribute (MirelEF::IFCTypeGuid, IFCTypeAttribute (environment), availability);
        registry.RegisterCommonAttribute (MirelEF::IFCAssignmentGuid, IFCAssignmentAttribute (environment), availability);
        registry.RegisterCommonAttribute (MirelEF::IFCTypeProductGuid, IFCTypeProductAttribute (environment), availability);
        registry.RegisterCommonAttribute (MirelEF::IFCClassificationGuid, IFCClassificationAttribute (environment), availability);
        registry.RegisterCommonAttribute (MirelEF::IFCPropertyGuid, IFCPropertyAttribute (environment), availability);
        // Just walls, columns and doors get an element-specific type attribute, the same classes
        // for which the callback reports a type. Rooms and texts are left out on both sides, which
        // the pick-up test relies on when it expects no assertion reports.
        for (const MirelElem::ClassInfo* info : { &MirelElem::Wall::GetClassInfo (), &MirelElem::Column::GetClassInfo (),
                                                  &MirelElem::Door::GetClassInfo () })
            registry.RegisterElemTypeSpecificImplementationToCommonAttribute (MirelEF::IFCTypeGuid, info->GetBaseElemType (),
                                                                              IFCTypeAttribute (environment));
    }
    // The registry is shared by the whole process, so entries left behind would reach the next
    // test. The destructor body runs before the environment and the callback are destroyed, so the
    // attributes go first.
    ~SampleIFCCriteria () override { MirelEF::AttributeRegistry::GetInstance ().Clear (); }

    // The elements the criterion matches, in building order.
    Array<Ref<EDB::GeneralElem>> Matching (const MirelEF::ICriterion& criterion) const
    {
        Array<Ref<EDB::GeneralElem>> result;
        for (const Ref<EDB::GeneralElem>& elem : All ())
            if (criterion.Evaluate (MirelEF::ElemDataGetter (*elem), settings, nullptr))
                result.Push (elem);
        return result;
    }

    // Holds a plain pointer to the callback that the base class owns. The base is built before
    // this member and destroyed after it, so the pointer stays valid for the environment's
    // lifetime.
    IFCTest::IFCOnlyEnvironment environment { callback.get () };
    MirelEF::EvaluationSettings settings;
};

}  // namespace

TEST_F (SampleIFCCriteria, EachCriterionKindEvaluatesOverTheBuilding)
{
    // With 0 as the second argument a subtype is accepted, so the outer wall's IfcWallStandardCase
    // passes a test for IfcWall. The 1 used below asks the opposite question.
    const MirelEF::IntCriterion wallOrSubtype (MirelEF::IntCondition (IfcWall, 0), MirelEF::IFCTypeGuid);
    EXPECT_EQ (Matching (wallOrSubtype), (Array<Ref<EDB::GeneralElem>> { outerWall, innerWall }));
    const MirelEF::IntCriterion notBuildingElement (MirelEF::IntCondition (IfcBuildingElement, 1), MirelEF::IFCTypeGuid);
    EXPECT_TRUE (Matching (notBuildingElement).IsEmpty ());   // zones and texts have no IFC type at all

    // The door's fire rating also ends in "30" but sits in Pset_DoorCommon and on another entity,
    // so the inner wall is the single match.
    IFCPropertyCondition fireRating;
    fireRating.SetContentType (IFCPropertyCondition::IFCProperty);
    fireRating.SetPropertySetName ("Pset_WallCommon");
    fireRating.SetPropertyName ("FireRating");
    fireRating.SetIFCType (IfcWall);
    fireRating.SetType (IFCPropertyCondition::EndsWith);
    fireRating.SetValue ("30");
    EXPECT_EQ (Matching (IFCPropertyCriterion (fireRating)), (Array<Ref<EDB::GeneralElem>> { innerWall }));

    IFCClassificationCondition uniclass;
    uniclass.SetType (IFCClassificationCondition::Contains);
    // The fields are filled by position: the system first, the code third. "Ss_25_10" is part of
    // both walls' codes, which end in _30 and _50.
    uniclass.SetClassification ({ "Uniclass 2015", "", "Ss_25_10", "", "", "", "", "", "", "", false });
    EXPECT_EQ (Matching (IFCClassificationCriterion (uniclass)), (Array<Ref<EDB::GeneralElem>> { outerWall, innerWall }));

    IFCTypeProductCondition partition;
    partition.SetIFCTypeProduct ({ 2, IfcWallType, "Partition" });
    EXPECT_EQ (Matching (IFCTypeProductCriterion (partition, MirelEF::IFCTypeProductGuid)),
               (Array<Ref<EDB::GeneralElem>> { innerWall }));
}

TEST_F (SampleIFCCriteria, NegatedAssignmentMatchesExactlyWhereTheHostSaysNotValid)
{
    // Running over the dialog's own choices covers the "any" entries as well as the named ones,
    // and a new assignment in the fixture is picked up without a change here.
    for (const IFCAssignmentForIES& assignment : callback->GetAssignmentChoices ()) {
        IFCAssignmentCondition condition;
        condition.SetType (IFCAssignmentCondition::HasNotAssignment);
        condition.SetIFCAssignment (assignment);
        const IFCAssignmentCriterion criterion (condition, MirelEF::IFCAssignmentGuid);
        // The expected list comes from asking the callback directly, in the same order that
        // Matching uses, so the two arrays can be compared as they are.
        Array<Ref<EDB::GeneralElem>> notValid;
        for (const Ref<EDB::GeneralElem>& elem : All ())
            if (!callback->IsIFCAssignmentCriteriaValidForElement (*elem, assignment))
                notValid.Push (elem);
        EXPECT_EQ (Matching (criterion), notValid) << SampleIFCCallback::GetAssignmentText (assignment);
        EXPECT_FALSE (notValid.IsEmpty ());   // the text never has an assignment
    }
}

TEST_F (SampleIFCCriteria, PickUpFromTheBuilding)
{
    // The extra parentheses are needed: without them C++ would read the line as the declaration of
    // a function named outer.
    const EDB::ElemPartRef outer ((ConstRef<EDB::GeneralElem> (outerWall)));
    IFCPropertyCondition layers;
    layers.SetContentType (IFCPropertyCondition::IFCProperty);
    layers.SetPropertySetName ("Qto_WallBaseQuantities");
    layers.SetPropertyName ("Layers");
    EXPECT_TRUE (IFCPropertyAttribute (environment).SetupCondition (outer, layers, settings));
    // The picked-up condition is a text test even for an Integer property: the stored 12 arrives
    // as the text "12".
    EXPECT_EQ (layers.GetType (), IFCPropertyCondition::Contains);
    EXPECT_EQ (layers.GetValue (), "12");

    // Fetched from the registry, not constructed on the spot, so that the element-specific
    // implementations registered by the fixture take part.
    const MirelEF::IntAttribute* typeAttribute =
        MirelEF::AttributeRegistry::GetInstance ().SearchAttributeAs<MirelEF::IntAttribute> (MirelEF::IFCTypeGuid);
    ASSERT_NE (typeAttribute, nullptr);
    // Must exist before the SetupCondition calls below, or their reports would go uncounted.
    CapturingAssertionReporter reports;
    MirelEF::IntCondition type;
    EXPECT_TRUE (typeAttribute->SetupCondition (outer, type, settings));
    EXPECT_EQ (type.GetValue (), IfcWallStandardCase);
    // The zone yields no type, so nothing can be picked up. That is an ordinary false, not an
    // assertion, as the count after it confirms.
    EXPECT_FALSE (typeAttribute->SetupCondition (EDB::ElemPartRef (ConstRef<EDB::GeneralElem> (zone)), type, settings));
    EXPECT_EQ (reports.GetCount (), 0u);   // the host agrees with the registrations

    IFCTypeProductCondition typeProduct;
    EXPECT_TRUE (IFCTypeProductAttribute (environment).SetupCondition (outer, typeProduct, settings));
    EXPECT_EQ (typeProduct.GetIFCTypeProduct (), (IFCTypeProductForIES { 2, IfcWallType, "Exterior masonry" }));
}

// ---------------------------------------------------------------------------------------
// The sample building through the sample host's environment

namespace {

// Counts the elements of the building the criterion matches, with the IFC attributes
// registered for the environment as the criteria registry registers them.
int CountMatches (const SampleHost::SampleEnvironment& environment, const PRJ::Project& project, const MirelEF::ICriterion& criterion)
{
    // Registers just the two attributes that the criteria in the test below need. A criterion on
    // another IFC attribute would need its own registration here.
    MirelEF::AttributeRegistry& registry = MirelEF::AttributeRegistry::GetInstance ();
    const MirelEF::AttributeAvailability availability (1);
    registry.RegisterCommonAttribute (MirelEF::IFCTypeGuid, IFCTypeAttribute (environment), availability);
    registry.RegisterCommonAttribute (MirelEF::IFCPropertyGuid, IFCPropertyAttribute (environment), availability);
    const MirelEF::EvaluationSettings settings;
    int count = 0;
    project.EnumerateElems ([&] (const PRJ::ElemSet&, const ConstRef<EDB::GeneralElem>& elem) {
        if (criterion.Evaluate (MirelEF::ElemDataGetter (*elem), settings, nullptr))
            ++count;
    });
    // The function is called for one environment after another, so the entries made for this one
    // must be gone before the next call registers its own.
    registry.Clear ();
    return count;
}

}  // namespace

TEST (SampleBuildingIFC, TheEnvironmentAnswersThroughTheSampleCallbackOrTheFallback)
{
    Ref<PRJ::Project> project (SampleHost::BuildSampleBuilding ());
    // The expected counts are read straight from the stored project data, without the callback, so
    // they check its answers independently.
    int walls = 0;
    int exteriorWalls = 0;
    project->EnumerateElems ([&] (const PRJ::ElemSet&, const ConstRef<EDB::GeneralElem>& elem) {
        if (elem->GetClassGuid () != MirelElem::Wall::GetClassInfo ().GetClassGuid ())
            return;
        ++walls;
        // Elements may have no IFC data, and data may lack the property. Both show up as null and
        // leave the wall out of the exterior count.
        const PRJ::ElemIFCData* data = project->GetElemIFCData (elem->GetId ());
        const PRJ::IFCPropertyRecord* external = data != nullptr ? data->FindProperty ("Pset_WallCommon", "IsExternal") : nullptr;
        if (external != nullptr && external->value == "true")
            ++exteriorWalls;
    });
    // These three keep the later comparisons meaningful. If there were no walls, or if all or none
    // were exterior, a criterion that ignores the property could still give the right number.
    ASSERT_GT (walls, 0);
    ASSERT_GT (exteriorWalls, 0);
    ASSERT_LT (exteriorWalls, walls);

    const MirelEF::IntCriterion isWall (MirelEF::IntCondition (IfcWall, 0), MirelEF::IFCTypeGuid);
    IFCPropertyCondition external;
    external.SetContentType (IFCPropertyCondition::IFCProperty);
    external.SetPropertySetName ("Pset_WallCommon");
    external.SetPropertyName ("IsExternal");
    external.SetIFCType (IfcWall);
    external.SetType (IFCPropertyCondition::IsEqualValue);
    // Stored values are "true" in lower case while the condition says "True"; the match relies on
    // the callback comparing without case.
    external.SetValue ("True");
    const IFCPropertyCriterion isExternal (external);

    const SampleHost::SampleEnvironment environment (project);
    ASSERT_NE (environment.GetIFCCallbackInterface (), nullptr);
    EXPECT_FALSE (environment.GetIFCCallbackInterface ()->IsDummyInterface ());
    EXPECT_EQ (CountMatches (environment, *project, isWall), walls);
    EXPECT_EQ (CountMatches (environment, *project, isExternal), exteriorWalls);

    SampleHost::SampleEnvironmentSettings withoutIFC;
    // Turning IFC support off does not leave the environment without a callback. It hands out a
    // dummy one, so code that asks for the interface still gets a pointer.
    withoutIFC.ifcSupport = false;
    const SampleHost::SampleEnvironment fallback (project, withoutIFC);
    ASSERT_NE (fallback.GetIFCCallbackInterface (), nullptr);
    EXPECT_TRUE (fallback.GetIFCCallbackInterface ()->IsDummyInterface ());
    // Created after the counts on the real callback, so it collects just the reports that the
    // fallback causes.
    CapturingAssertionReporter reports;
    EXPECT_EQ (CountMatches (fallback, *project, isWall), 0);
    // The type question is asked once for each element, wall or not, so the number of reports
    // equals the number of elements in the building and not the number of walls.
    EXPECT_EQ (reports.GetCount (), project->GetElemCount ());   // one report per question asked
}
