// IFC conditions: text tests, operator mappings, and their binary and XML forms in every
// version that stored criteria sets may contain.
#include <stdexcept>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IFCConditions.hpp"
#include "base/ClassRegistry.hpp"
#include "base/Exceptions.hpp"
#include "base/MemoryChannel.hpp"
#include "base/XMLChannel.hpp"

using namespace Tavi;
using namespace FindAndSelect;

namespace {

// Takes the type as a plain number so that tests can also build conditions with values outside the
// enumeration, such as 0 or 15, which stored data may contain. Fields other than type and value
// keep their defaults.
IFCPropertyCondition PropertyCondition (Int32 type, const UniString& value)
{
    IFCPropertyCondition c;
    c.SetType (IFCPropertyCondition::Type (type));
    c.SetValue (value);
    return c;
}

// The text fields are all filled and all different, so a reader that swaps or drops one fails the
// comparison. The order is that of the struct, not of the stored form: here the edition date comes
// before the source name, in binary and XML after it. The final flag is false because it does not
// survive storing.
ClassificationReferenceForIES SampleReference ()
{
    return { "Uniclass 2015", "https://uniclass.example/Ss_25_10", "Ss_25_10", "Framed wall systems", "NBS", "v1.4",
             "2015-06-01", "Uniclass", "Systems table", "https://nbs.example", false };
}

// A failed write is reported here but does not stop the test; the caller then gets whatever bytes
// were written up to that point.
template <typename T>
std::vector<UInt8> ToBinary (const T& object)
{
    MemoryOChannel oc;
    EXPECT_EQ (object.Write (oc), NoError);
    return oc.GetData ();
}

template <typename T>
std::string ToXML (const T& object)
{
    XMLOChannel oc;
    EXPECT_EQ (object.WriteXML (oc), NoError);
    return oc.ToString ();
}

// The result of ReadXML is returned and not checked, since several tests expect a failure. Text
// that cannot even be opened is reported separately, so a typing error in a test's XML is not
// taken for a reading error of the class.
template <typename T>
GSErrCode FromXML (const std::string& text, T& object)
{
    XMLIChannel ic;
    EXPECT_EQ (ic.OpenText (text), NoError) << text;
    return object.ReadXML (ic);
}

std::string XMLVersion (int major, int minor)
{
    return "<ClassVersion Major=\"" + std::to_string (major) + "\" Minor=\"" + std::to_string (minor) + "\"/>";
}

}  // namespace

// The condition's value and the element's text are both converted to upper case before they are
// compared. The full mapping may change the length, so "Straße" becomes "STRASSE" and equals it.
// Accents are kept: "é" becomes "É", which still differs from "E".
TEST (IFCPropertyCondition, MeetsComparesUpperCasedTexts)
{
    struct Case {
        Int32 type;
        const char* value;
        const char* elemText;
        bool expected;
    };
    // The element's text is the left operand: { 8, "b", "A" } asks whether A comes before B and is
    // true, and { 10, "a", "B" } asks whether B is at most A and is false. Types 12 and 13 look
    // only at whether the text is filled or empty and ignore the value. Types 0 and 15 lie outside
    // the range and match nothing, even with equal texts.
    const Case cases[] = {
        { 1, "conc", "Reinforced CONCRETE", true },   { 1, "steel", "Reinforced concrete", false },
        { 2, "reinf", "REINFORCED concrete", true },  { 2, "concrete", "Reinforced concrete", false },
        { 3, "CRETE", "reinforced concrete", true },  { 3, "reinf", "Reinforced concrete", false },
        { 4, "Wall", "WALL", true },                  { 6, "wall", "WaLL", true },
        { 4, "Wall", "Walls", false },                { 5, "Wall", "WALL", false },
        { 7, "Wall", "Slab", true },                  { 5, "Wall", "Walls", true },
        { 8, "b", "A", true },                        { 8, "A", "b", false },
        { 9, "a", "B", true },                        { 10, "b", "B", true },
        { 10, "a", "B", false },                      { 11, "B", "b", true },
        { 11, "c", "B", false },                      { 12, "anything", "x", true },
        { 12, "", "x", true },                        { 12, "x", "", false },
        { 13, "x", "", true },                        { 13, "", "x", false },
        { 14, "glass", "Concrete", true },            { 14, "CON", "concrete", false },
        { 0, "x", "x", false },                       { 15, "x", "x", false },
        // Upper case of every script, with the full mappings.
        { 4, "Straße", "STRASSE", true },             { 1, "éclair", "Éclairage de secours", true },
        { 2, "ÖL", "ölfarbe", true },                 { 4, "Αθήνα", "ΑΘΉΝΑ", true },
        { 14, "ÉTAGE", "étage 2", false },            { 4, "é", "e", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ (PropertyCondition (c.type, c.value).Meets (c.elemText), c.expected)
            << "type " << c.type << " value '" << c.value << "' text '" << c.elemText << "'";
}

TEST (IFCConditions, OnlyThePropertyConditionTestsTextsItself)
{
    // Starts with type 13 and another value, so that the check sees Setup replace both: the text
    // becomes the value and the type goes back to Contains.
    IFCPropertyCondition property = PropertyCondition (13, "old");
    property.Setup ("Fire rating");
    EXPECT_EQ (property.GetType (), IFCPropertyCondition::Contains);
    EXPECT_EQ (property.GetValue (), "Fire rating");

    IFCClassificationCondition classification;
    classification.SetClassification (SampleReference ());
    IFCAssignmentCondition assignment;
    assignment.SetIFCAssignment ({ 3, "Zone A" });
    IFCTypeProductCondition typeProduct;
    typeProduct.SetIFCTypeProduct ({ 2, IfcWallType, "Exterior" });
    // The texts include the very names stored in the assignment and the type product, and the
    // answer is still false. These classes give a fixed answer whatever the text is, true for the
    // classification and false for the other two.
    for (const char* text : { "", "Zone A", "Exterior" }) {
        EXPECT_TRUE (classification.Meets (text));
        EXPECT_FALSE (assignment.Meets (text));
        EXPECT_FALSE (typeProduct.Meets (text));
    }
    // A plain text says nothing to these three classes, so Setup must leave their stored data
    // alone. The classification also has a Setup that takes a whole reference, and that one does
    // store it, as the end of the test shows.
    classification.Setup (UniString ("ignored"));
    assignment.Setup (UniString ("ignored"));
    typeProduct.Setup (UniString ("ignored"));
    EXPECT_EQ (classification.GetClassification (), SampleReference ());
    EXPECT_EQ (assignment.GetIFCAssignment (), (IFCAssignmentForIES { 3, "Zone A" }));
    EXPECT_EQ (typeProduct.GetIFCTypeProduct (), (IFCTypeProductForIES { 2, IfcWallType, "Exterior" }));

    IFCClassificationCondition fromReference;
    fromReference.Setup (SampleReference ());
    EXPECT_EQ (fromReference.GetClassification (), SampleReference ());
}

TEST (IFCConditions, NegatedOperationTypeIsNotImplemented)
{
    const IFCPropertyCondition property;
    const IFCClassificationCondition classification;
    const IFCAssignmentCondition assignment;
    const IFCTypeProductCondition typeProduct;
    // The loop goes through the common interface, so the call is dispatched to each class as it
    // would be for a caller that knows only IStringCondition.
    for (const MirelEF::IStringCondition* c :
         std::initializer_list<const MirelEF::IStringCondition*> { &property, &classification, &assignment, &typeProduct }) {
        // Written out as try and catch because EXPECT_THROW would check only the type, while the
        // message, source name and code matter here too. Without ADD_FAILURE, a call that returns
        // normally would pass unnoticed.
        try {
            c->IsNegatedOperationType ();
            ADD_FAILURE () << c->GetClassInfo ().GetName () << " did not throw";
        } catch (const std::logic_error& error) {
            // The language's standard logic error, carrying the base library's details.
            const auto* e = dynamic_cast<const LogicErrorException*> (&error);
            // Stops the test before the null pointer would be used, in case a plain
            // std::logic_error arrives without the library's details.
            ASSERT_NE (e, nullptr);
            EXPECT_EQ (e->GetMessage (), "The method or operation is not implemented.");
            EXPECT_EQ (e->GetSourceFile (), "IFCConditions");
            EXPECT_LT (e->GetCode (), 0);
        }
    }
}

TEST (IFCConditions, ConvertOperatorTables)
{
    // The index is the condition type. Types 1 to 3 give the number one higher, 5 gives 1, and 6
    // to 14 give the number one lower. Zero has two meanings: it is the result for type 4 and also
    // the answer for numbers outside the range, here 0, 15 and -3, so a caller cannot tell these
    // apart by the result.
    const Int32 propertyExpected[] = { 0, 2, 3, 4, 0, 1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0 };   // types 0 to 15
    for (Int32 type = 0; type <= 15; ++type)
        EXPECT_EQ (IFCPropertyCondition::ConvertOperator (IFCPropertyCondition::Type (type)), propertyExpected[type]) << type;
    EXPECT_EQ (IFCPropertyCondition::ConvertOperator (IFCPropertyCondition::Type (-3)), 0);

    // The results use the same numbering as the property table although the types are numbered
    // differently. "Not equal" is type 2 here and type 5 there, and both give 1; type 4 here and
    // type 14 there both give 13.
    const Int32 classificationExpected[] = { 0, 0, 1, 2, 13, 0 };   // types 0 to 5
    for (Int32 type = 0; type <= 5; ++type)
        EXPECT_EQ (IFCClassificationCondition::ConvertOperator (IFCClassificationCondition::Type (type)),
                   classificationExpected[type])
            << type;
}

TEST (IFCConditions, ClassesAreRegisteredAndCloneCopies)
{
    struct Case {
        const ClassInfo& info;
        const char* name;
        const char* guid;
        ClassVersion version;
    };
    // Name, GUID and version are part of the stored form. The GUID and the version are written
    // into the binary frame, and the name is the XML element, so changing any of them here means
    // that existing data is no longer recognised or is read with another layout.
    const Case cases[] = {
        { IFCPropertyCondition::classInfo, "IFCPropertyCondition", "{BA103A86-9B3A-409f-91FC-2E09221A45E2}", { 3, 0 } },
        { IFCClassificationCondition::classInfo, "IFCClassificationCondition", "{94c52a09-4458-421b-8a45-6464389e4561}",
          { 2, 3 } },
        { IFCAssignmentCondition::classInfo, "IFCAssignmentCondition", "{dc8e13a7-6b39-458b-a8b8-5931dd17e8f4}", { 1, 0 } },
        { IFCTypeProductCondition::classInfo, "IFCTypeProductCondition", "{4f5bd32e-4975-4022-846a-64062980e0a8}",
          { 1, 0 } },
    };
    RegisterIFCConditionClasses ();   // a second registration changes nothing
    for (const Case& c : cases) {
        EXPECT_EQ (c.info.GetName (), c.name);
        EXPECT_EQ (c.info.GetGuid (), Guid (c.guid));
        EXPECT_EQ (c.info.GetVersion (), c.version) << c.name;
        const ClassInfo* registered = ClassRegistry::GetInstance ().Find (Guid (c.guid));
        ASSERT_NE (registered, nullptr) << c.name;
        EXPECT_EQ (registered->GetName (), c.name);
        // Creation by GUID alone is what a reader needs when it meets a stored condition and does
        // not yet know its class. Asking the new object for its own GUID shows that the entry
        // creates the right class and not just one with the same interface.
        Owner<MirelEF::IStringCondition> created = ClassRegistry::GetInstance ().CreateAs<MirelEF::IStringCondition> (Guid (c.guid));
        ASSERT_NE (created, nullptr) << c.name;
        EXPECT_EQ (created->GetClassInfo ().GetGuid (), Guid (c.guid));
    }

    IFCPropertyCondition original = PropertyCondition (9, "3");
    original.SetPropertyName ("LoadBearing");
    Owner<IFCPropertyCondition> copy (original.Clone ());
    EXPECT_EQ (*copy, original);
    // Equality alone would also hold if both shared their data. Changing the copy and finding "3"
    // still in the original shows that they are independent.
    copy->SetValue ("4");
    EXPECT_EQ (original.GetValue (), "3");
}

// ---------------------------------------------------------------------------------------
// Binary form

TEST (IFCConditionsBinary, CurrentVersionsRoundTrip)
{
    // Each of the seven stored fields gets a value of its own, and reading goes into a fresh
    // object. A field forgotten in Write or Read would then be left at its default and break the
    // comparison.
    IFCPropertyCondition property = PropertyCondition (11, "Ü 60 min");
    property.SetContentType (IFCPropertyCondition::IFCProperty);
    property.SetPropertyName ("FireRating");
    property.SetPropertySetName ("Pset_WallCommon");
    property.SetValueType (IFCPropertyCondition::Number);
    property.SetIFCType (IfcWallStandardCase);
    IFCPropertyCondition propertyRead;
    MemoryIChannel pic (ToBinary (property));
    EXPECT_EQ (propertyRead.Read (pic), NoError);
    EXPECT_EQ (propertyRead, property);

    IFCClassificationCondition classification;
    classification.SetType (IFCClassificationCondition::DoesNotContain);
    classification.SetClassification (SampleReference ());
    IFCClassificationCondition classificationRead;
    MemoryIChannel cic (ToBinary (classification));
    EXPECT_EQ (classificationRead.Read (cic), NoError);
    EXPECT_EQ (classificationRead, classification);

    // The flag of a reference is the host's, never stored.
    ClassificationReferenceForIES flagged = SampleReference ();
    // The flag is set on the written side only, so a true value after reading could come only from
    // the data.
    flagged.HostFlag = true;
    classification.SetClassification (flagged);
    MemoryIChannel fic (ToBinary (classification));
    EXPECT_EQ (classificationRead.Read (fic), NoError);
    EXPECT_FALSE (classificationRead.GetClassification ().HostFlag);

    IFCAssignmentCondition assignment;
    assignment.SetType (IFCAssignmentCondition::HasNotAssignment);
    assignment.SetIFCAssignment ({ 9, "Brandabschnitt 2" });
    IFCAssignmentCondition assignmentRead;
    MemoryIChannel aic (ToBinary (assignment));
    EXPECT_EQ (assignmentRead.Read (aic), NoError);
    EXPECT_EQ (assignmentRead, assignment);

    IFCTypeProductCondition typeProduct;
    typeProduct.SetType (IFCTypeProductCondition::HasNotTypeProduct);
    typeProduct.SetIFCTypeProduct ({ 2, IfcDoorType, "Single swing" });
    IFCTypeProductCondition typeProductRead;
    MemoryIChannel tic (ToBinary (typeProduct));
    EXPECT_EQ (typeProductRead.Read (tic), NoError);
    EXPECT_EQ (typeProductRead, typeProduct);
}

TEST (IFCConditionsBinary, OldPropertyVersionsMapTheirTypes)
{
    struct Case {
        ClassVersion version;
        Int32 storedType;
        Int32 expectedType;
    };
    // The older the version, the fewer high type numbers are taken over. In 2.0 the stored numbers
    // 12, 13 and 14 are read as 4, in 2.1 only 14 is, and 2.2 keeps 14. Number 11 is unchanged in
    // 2.0, which marks the border.
    const Case cases[] = {
        { { 2, 0 }, 12, 4 }, { { 2, 0 }, 13, 4 }, { { 2, 0 }, 14, 4 }, { { 2, 0 }, 11, 11 }, { { 2, 0 }, 1, 1 },
        { { 2, 1 }, 14, 4 }, { { 2, 1 }, 13, 13 }, { { 2, 1 }, 12, 12 }, { { 2, 2 }, 14, 14 },
    };
    for (const Case& c : cases) {
        MemoryOChannel oc;
        {
            // Old layouts have to be put together by hand because Write produces only the current
            // version. The inner block ends the frame's lifetime, and so completes the frame,
            // before the bytes are taken from the channel.
            OFrame frame (oc, IFCPropertyCondition::classInfo.GetGuid (), c.version);
            oc.Write (c.storedType);
            oc.Write (UniString ("Béton"));
        }
        IFCPropertyCondition read;
        // Set before reading, since a read replaces only what the version holds and must not reset
        // the other fields.
        read.SetPropertyName ("kept");
        MemoryIChannel ic (oc.GetData ());
        EXPECT_EQ (read.Read (ic), NoError);
        EXPECT_EQ (read.GetType (), c.expectedType) << int (c.version.major) << "." << int (c.version.minor) << " type " << c.storedType;
        EXPECT_EQ (read.GetValue (), "Béton");
        EXPECT_EQ (read.GetPropertyName (), "kept");   // version 2 does not carry it
    }
}

TEST (IFCConditionsBinary, VersionOnePropertyValueIsEightBitText)
{
    MemoryOChannel oc;
    {
        OFrame frame (oc, IFCPropertyCondition::classInfo.GetGuid (), ClassVersion (1, 0));
        oc.Write (Int32 (4));
        // Version 1 stored the value as a byte string, not as UniString, and the reader has to
        // convert it: byte E9 becomes é. In the literal, a hexadecimal escape continues as long as
        // hexadecimal digits follow, so it ends here only because "t" is not one.
        oc.Write (std::string ("B\xE9ton arm\xE9"));   // Latin-1
    }
    IFCPropertyCondition read;
    MemoryIChannel ic (oc.GetData ());
    EXPECT_EQ (read.Read (ic), NoError);
    EXPECT_EQ (read.GetType (), IFCPropertyCondition::IsEqual);
    EXPECT_EQ (read.GetValue (), "Béton armé");
}

TEST (IFCConditionsBinary, OldClassificationVersionsReadTheirFields)
{
    const ClassificationReferenceForIES ref = SampleReference ();
    struct Case {
        ClassVersion version;
        Int32 storedType;
        Int32 expectedType;
    };
    // Only version 2.0 turns a stored 14 into 4, the type that ConvertOperator maps to 13 just as
    // it does the property condition's type 14. Versions 1.0 and 2.1 pass the 14 through
    // unchanged.
    for (const Case& c : { Case { { 1, 0 }, 14, 14 }, Case { { 2, 0 }, 14, 4 }, Case { { 2, 1 }, 14, 14 },
                           Case { { 2, 2 }, 3, 3 }, Case { { 2, 3 }, 2, 2 } }) {
        MemoryOChannel oc;
        {
            OFrame frame (oc, IFCClassificationCondition::classInfo.GetGuid (), c.version);
            oc.Write (c.storedType);
            // These six texts are common to all the versions and come in the stored order, which
            // is not the order of the struct.
            for (const UniString* s : { &ref.Location, &ref.Identification, &ref.ReferenceName, &ref.Source, &ref.Edition,
                                        &ref.SourceName })
                oc.Write (*s);
            // Later versions only append: major version 2 adds the edition date, 2.2 the
            // classification name and 2.3 the last two texts. This test's conditions have to stay
            // in step with the reader's, since each field is recognised by its position alone.
            if (c.version.major == 2)
                oc.Write (ref.EditionDate);
            if (c.version.major == 2 && c.version.minor >= 2)
                oc.Write (ref.ClassificationName);
            if (c.version.major == 2 && c.version.minor >= 3) {
                oc.Write (ref.SourceDescription);
                oc.Write (ref.SourceLocation);
            }
        }
        IFCClassificationCondition read;
        MemoryIChannel ic (oc.GetData ());
        ASSERT_EQ (read.Read (ic), NoError);
        const std::string label = std::to_string (c.version.major) + "." + std::to_string (c.version.minor);
        EXPECT_EQ (read.GetType (), c.expectedType) << label;
        const ClassificationReferenceForIES& got = read.GetClassification ();
        EXPECT_EQ (got.Location, ref.Location);
        EXPECT_EQ (got.SourceName, ref.SourceName);
        // A field that the version did not have yet must come out empty, not filled with a
        // neighbouring text. For 1.0 the edition date is empty, and for 2.1 the classification
        // name is.
        EXPECT_EQ (got.EditionDate, c.version.major == 2 ? ref.EditionDate : UniString ()) << label;
        EXPECT_EQ (got.ClassificationName, c.version >= ClassVersion (2, 2) ? ref.ClassificationName : UniString ()) << label;
        EXPECT_EQ (got.SourceLocation, c.version >= ClassVersion (2, 3) ? ref.SourceLocation : UniString ()) << label;
        // Shows that the reader took exactly the fields of this version: stopping early would
        // leave bytes behind.
        EXPECT_TRUE (ic.IsAtEnd ()) << label;
    }
}

TEST (IFCConditionsBinary, UnknownVersions)
{
    // The content is a number and a text that need not fit the class's layout. A reader that does
    // not know the version has to step over the frame as a whole, and the 77 written after it
    // shows whether the channel stands at the right place.
    const auto frameOnly = [] (const ClassInfo& info, ClassVersion version) {
        MemoryOChannel oc;
        {
            OFrame frame (oc, info.GetGuid (), version);
            oc.Write (Int32 (2));
            oc.Write (UniString ("payload"));
        }
        oc.Write (Int32 (77));   // what follows the frame stays readable
        return oc.GetData ();
    };

    IFCPropertyCondition property = PropertyCondition (5, "kept");
    MemoryIChannel pic (frameOnly (IFCPropertyCondition::classInfo, { 4, 0 }));
    EXPECT_EQ (property.Read (pic), Error);
    EXPECT_EQ (property.GetValue (), "kept");
    // An unknown version is an error for this object, but the channel must remain usable: the 77
    // behind the frame is read next, so a larger stream can go on with the following object.
    Int32 after = 0;
    EXPECT_EQ (pic.Read (after), NoError);
    EXPECT_EQ (after, 77);

    // A newer classification layout is skipped and reported as read.
    IFCClassificationCondition classification;
    // Filled beforehand because the return code does not tell a skipped layout from one that was
    // read. Only the unchanged reference shows that nothing was taken over.
    classification.SetClassification (SampleReference ());
    MemoryIChannel cic (frameOnly (IFCClassificationCondition::classInfo, { 3, 0 }));
    EXPECT_EQ (classification.Read (cic), NoError);
    EXPECT_EQ (classification.GetClassification (), SampleReference ());
    EXPECT_EQ (cic.Read (after), NoError);
    EXPECT_EQ (after, 77);

    IFCAssignmentCondition assignment;
    MemoryIChannel aic (frameOnly (IFCAssignmentCondition::classInfo, { 2, 0 }));
    EXPECT_EQ (assignment.Read (aic), Error);
    IFCTypeProductCondition typeProduct;
    // Version 0.1 is older than the current 1.0, so unknown versions are refused in both
    // directions and not only when they are newer.
    MemoryIChannel tic (frameOnly (IFCTypeProductCondition::classInfo, { 0, 1 }));
    EXPECT_EQ (typeProduct.Read (tic), Error);
}

TEST (IFCConditionsBinary, TruncatedOrForeignDataChangesNothing)
{
    IFCPropertyCondition property = PropertyCondition (12, "x");
    property.SetPropertyName ("Name");
    std::vector<UInt8> data = ToBinary (property);
    // Cutting three bytes damages the end of the data, while the type and value at the front are
    // still complete. The target must nevertheless keep its type 4 and "kept": fields may be taken
    // over only once the whole object has been read.
    data.resize (data.size () - 3);
    IFCPropertyCondition target = PropertyCondition (4, "kept");
    MemoryIChannel ic (data);
    EXPECT_NE (target.Read (ic), NoError);
    EXPECT_EQ (target, PropertyCondition (4, "kept"));

    IFCAssignmentCondition assignment;
    // The bytes are complete and valid, but their frame carries the GUID of the property
    // condition. The assignment must refuse them by that and stay in its default state.
    MemoryIChannel wrongClass (ToBinary (property));
    EXPECT_NE (assignment.Read (wrongClass), NoError);
    EXPECT_EQ (assignment, IFCAssignmentCondition ());
}

// ---------------------------------------------------------------------------------------
// XML form

TEST (IFCConditionsXML, ElementsHoldTheirChildrenInOrder)
{
    struct Case {
        std::string xml;
        const char* element;
        std::vector<const char*> children;
    };
    IFCPropertyCondition property = PropertyCondition (9, "12.5");
    property.SetIFCType (IfcSlab);
    IFCClassificationCondition classification;
    classification.SetClassification (SampleReference ());
    const Case cases[] = {
        { ToXML (property), "IFCPropertyCondition",
          { "Type", "Value", "ContentType", "PropertyName", "PropertySetName", "IFCType", "ValueType" } },
        { ToXML (classification), "IFCClassificationCondition",
          { "Type", "Location", "Identification", "ReferenceName", "Source", "Edition", "SourceName", "EditionDate",
            "ClassificationName", "SourceDescription", "SourceLocation" } },
        { ToXML (IFCAssignmentCondition ()), "IFCAssignmentCondition", { "Type", "AssignmentType", "AssignmentName" } },
        { ToXML (IFCTypeProductCondition ()), "IFCTypeProductCondition",
          { "Type", "TypeProductType", "TypeProductSpecificType", "TypeProductName" } },
    };
    // The text is walked child by child and not read back through the class, because a writer and
    // a reader that share the same wrong order would still agree with each other.
    for (const Case& c : cases) {
        XMLIChannel ic;
        ASSERT_EQ (ic.OpenText (c.xml), NoError);
        // Enters the condition's element. The object has to live until the children have been
        // read, so it stays in scope for the whole pass of the loop.
        XMLITag tag (ic, c.element);
        ASSERT_EQ (tag.GetStatus (), NoError) << c.xml;
        EXPECT_EQ (ic.GetNextElementName (), "ClassVersion");
        ClassVersion version;
        EXPECT_EQ (ic.ReadVersion (version), NoError);
        std::vector<std::string> names;
        // Asking for the next name does not move the channel; the Read in the body does that, and
        // without it the loop would not end. Numbers are read as text too, since only the names
        // count. An empty name marks the end of the children.
        for (std::string name = ic.GetNextElementName (); !name.empty (); name = ic.GetNextElementName ()) {
            names.push_back (name);
            UniString skipped;
            ic.Read (name, skipped);
        }
        EXPECT_EQ (names, std::vector<std::string> (c.children.begin (), c.children.end ())) << c.xml;
    }
}

TEST (IFCConditionsXML, CurrentVersionsRoundTrip)
{
    // The value holds characters that have a meaning in XML, together with a line break and
    // leading spaces. It comes back equal only if they are escaped on writing and the white space
    // is kept on reading.
    IFCPropertyCondition property = PropertyCondition (14, "<Fire & \"smoke\">\n  zone");
    property.SetContentType (IFCPropertyCondition::IFCAttribute);
    property.SetPropertyName ("ObjectType");
    property.SetValueType (IFCPropertyCondition::Logical);
    property.SetIFCType (IfcDoor);
    IFCPropertyCondition propertyRead;
    EXPECT_EQ (FromXML (ToXML (property), propertyRead), NoError);
    EXPECT_EQ (propertyRead, property);

    IFCClassificationCondition classification;
    classification.SetType (IFCClassificationCondition::Contains);
    classification.SetClassification (SampleReference ());
    IFCClassificationCondition classificationRead;
    EXPECT_EQ (FromXML (ToXML (classification), classificationRead), NoError);
    EXPECT_EQ (classificationRead, classification);

    IFCAssignmentCondition assignment;
    assignment.SetType (IFCAssignmentCondition::HasNotAssignment);
    assignment.SetIFCAssignment ({ 15, "Système électrique" });
    IFCAssignmentCondition assignmentRead;
    EXPECT_EQ (FromXML (ToXML (assignment), assignmentRead), NoError);
    EXPECT_EQ (assignmentRead, assignment);

    IFCTypeProductCondition typeProduct;
    typeProduct.SetIFCTypeProduct ({ 1, IfcWindowType, "" });
    IFCTypeProductCondition typeProductRead;
    // The target starts with other data because the written name is empty. An empty element must
    // overwrite "old"; treating it as absent would leave the old name standing.
    typeProductRead.SetIFCTypeProduct ({ 2, 0, "old" });
    EXPECT_EQ (FromXML (ToXML (typeProduct), typeProductRead), NoError);
    EXPECT_EQ (typeProductRead, typeProduct);
}

TEST (IFCConditionsXML, PropertyVersionThreeNormalisesOutOfRangeValues)
{
    struct Case {
        Int32 type, contentType, valueType;
        Int32 expectedType, expectedContentType, expectedValueType;
    };
    // Values outside the range are replaced and not refused, each field on its own. The type must
    // lie in 1 to 14, the content type in 0 to 1 and the value type in 0 to 2; anything else
    // becomes 1. So (14, 5, 3) is read as (14, 1, 1), and (15, 1, 2) as (1, 1, 2).
    const Case cases[] = {
        { 0, 0, 0, 1, 0, 0 },   { 15, 1, 2, 1, 1, 2 }, { 14, 5, 3, 14, 1, 1 },
        { -2, -1, -1, 1, 1, 1 }, { 12, 1, 1, 12, 1, 1 },
    };
    for (const Case& c : cases) {
        const std::string xml = "<IFCPropertyCondition>" + XMLVersion (3, 0) + "<Type>" + std::to_string (c.type) +
                                "</Type><Value>v</Value><ContentType>" + std::to_string (c.contentType) +
                                "</ContentType><PropertyName>P</PropertyName><PropertySetName>S</PropertySetName>"
                                "<IFCType>" + std::to_string (IfcSlab) + "</IFCType><ValueType>" +
                                std::to_string (c.valueType) + "</ValueType></IFCPropertyCondition>";
        IFCPropertyCondition read;
        ASSERT_EQ (FromXML (xml, read), NoError) << xml;
        EXPECT_EQ (read.GetType (), c.expectedType) << xml;
        EXPECT_EQ (read.GetContentType (), c.expectedContentType) << xml;
        EXPECT_EQ (read.GetValueType (), c.expectedValueType) << xml;
        EXPECT_EQ (read.GetIFCType (), IfcSlab);
        EXPECT_EQ (read.GetPropertySetName (), "S");
    }
}

TEST (IFCConditionsXML, PropertyVersionsOneAndTwoHoldTypeAndValueOnly)
{
    // In XML both old versions have the same two children, unlike the binary form, where version 1
    // stores its value as 8-bit text. The property name is set beforehand to show that the missing
    // children are not an error and reset nothing.
    for (int major : { 1, 2 }) {
        const std::string xml = "<IFCPropertyCondition>" + XMLVersion (major, 0) +
                                "<Type>5</Type><Value>Holz</Value></IFCPropertyCondition>";
        IFCPropertyCondition read;
        read.SetPropertyName ("kept");
        ASSERT_EQ (FromXML (xml, read), NoError) << major;
        EXPECT_EQ (read.GetType (), IFCPropertyCondition::IsNotEqual);
        EXPECT_EQ (read.GetValue (), "Holz");
        EXPECT_EQ (read.GetPropertyName (), "kept");
    }
    // Version 4 is not known. The stored type 5 must not reach the object, which is compared as a
    // whole with its state before the read.
    IFCPropertyCondition read = PropertyCondition (2, "kept");
    EXPECT_EQ (FromXML ("<IFCPropertyCondition>" + XMLVersion (4, 0) + "<Type>5</Type></IFCPropertyCondition>", read), Error);
    EXPECT_EQ (read, PropertyCondition (2, "kept"));
}

TEST (IFCConditionsXML, ClassificationVersionsReadWhatTheyHold)
{
    const std::string first = "<Type>2</Type><Location>L</Location><Identification>I</Identification>"
                              "<ReferenceName>R</ReferenceName><Source>S</Source><Edition>E</Edition>"
                              "<SourceName>N</SourceName>";
    struct Case {
        std::string xml;
        ClassificationReferenceForIES expected;
    };
    // The initialiser follows the struct, so the empty texts stand where version 1 has no child:
    // first the classification name, seventh the edition date, then the last two. Each later
    // expectation is a copy of the one before plus the fields that its version added.
    const ClassificationReferenceForIES v1 { "", "L", "I", "R", "S", "E", "", "N", "", "", false };
    ClassificationReferenceForIES v20 = v1;
    v20.EditionDate = "D";
    ClassificationReferenceForIES v22 = v20;
    v22.ClassificationName = "C";
    ClassificationReferenceForIES v23 = v22;
    v23.SourceDescription = "SD";
    v23.SourceLocation = "SL";
    // Versions 2.0 and 2.1 hold the same children and therefore share one expectation.
    const Case cases[] = {
        { XMLVersion (1, 0) + first, v1 },
        { XMLVersion (2, 0) + first + "<EditionDate>D</EditionDate>", v20 },
        { XMLVersion (2, 1) + first + "<EditionDate>D</EditionDate>", v20 },
        { XMLVersion (2, 2) + first + "<EditionDate>D</EditionDate><ClassificationName>C</ClassificationName>", v22 },
        { XMLVersion (2, 3) + first +
              "<EditionDate>D</EditionDate><ClassificationName>C</ClassificationName>"
              "<SourceDescription>SD</SourceDescription><SourceLocation>SL</SourceLocation>",
          v23 },
    };
    for (const Case& c : cases) {
        IFCClassificationCondition read;
        ASSERT_EQ (FromXML ("<IFCClassificationCondition>" + c.xml + "</IFCClassificationCondition>", read), NoError) << c.xml;
        EXPECT_EQ (read.GetType (), IFCClassificationCondition::IsNotEqual);
        EXPECT_EQ (read.GetClassification (), c.expected) << c.xml;
    }

    IFCClassificationCondition newer;
    newer.SetClassification (SampleReference ());
    // The text holds type 2 and a full set of children, yet the object keeps its reference and its
    // default type IsEqual. A newer major version is passed over and reported as success, as in
    // the binary form.
    EXPECT_EQ (FromXML ("<IFCClassificationCondition>" + XMLVersion (3, 0) + first + "</IFCClassificationCondition>", newer),
               NoError);
    EXPECT_EQ (newer.GetClassification (), SampleReference ());
    EXPECT_EQ (newer.GetType (), IFCClassificationCondition::IsEqual);
}

TEST (IFCConditionsXML, FailuresReportTheFirstFailingChildAndChangeNothing)
{
    // Version 2.3 without its last two children.
    IFCClassificationCondition classification;
    classification.SetClassification (SampleReference ());
    // The nine children up to the classification name are present and readable, and the first gap
    // is the source description. The read must fail with that child's error and discard the nine
    // values it already has.
    const GSErrCode missing = FromXML ("<IFCClassificationCondition>" + XMLVersion (2, 3) +
                                           "<Type>2</Type><Location>L</Location><Identification>I</Identification>"
                                           "<ReferenceName>R</ReferenceName><Source>S</Source><Edition>E</Edition>"
                                           "<SourceName>N</SourceName><EditionDate>D</EditionDate>"
                                           "<ClassificationName>C</ClassificationName></IFCClassificationCondition>",
                                       classification);
    EXPECT_EQ (missing, ErrNotFound);
    EXPECT_EQ (classification.GetClassification (), SampleReference ());

    IFCAssignmentCondition assignment;
    assignment.SetIFCAssignment ({ 1, "kept" });
    // The type before it is valid, but "many" is not a number. The code therefore differs from
    // that of a missing child, and the assignment keeps both its number and its name.
    EXPECT_EQ (FromXML ("<IFCAssignmentCondition>" + XMLVersion (1, 0) +
                            "<Type>1</Type><AssignmentType>many</AssignmentType><AssignmentName>n</AssignmentName>"
                            "</IFCAssignmentCondition>",
                        assignment),
               ErrBadFormat);
    EXPECT_EQ (assignment.GetIFCAssignment (), (IFCAssignmentForIES { 1, "kept" }));
    // The element has no children at all, yet the result is Error and not ErrNotFound: the version
    // is judged before any child is looked for.
    EXPECT_EQ (FromXML ("<IFCAssignmentCondition>" + XMLVersion (2, 0) + "</IFCAssignmentCondition>", assignment), Error);

    IFCTypeProductCondition typeProduct;
    EXPECT_EQ (FromXML ("<IFCTypeProductCondition>" + XMLVersion (2, 0) + "</IFCTypeProductCondition>", typeProduct), Error);
    // Here the outer element itself has another name, so the search for this class's element fails
    // before a version is read.
    EXPECT_EQ (FromXML ("<IFCAssignmentCondition>" + XMLVersion (1, 0) + "</IFCAssignmentCondition>", typeProduct),
               ErrNotFound);   // another class's element
    EXPECT_EQ (typeProduct, IFCTypeProductCondition ());
}
