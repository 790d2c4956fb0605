// Importing criteria set files into a project: unique names, new identities, the team
// project's shared sets, the sub-element edit mode, refusals and the reference report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "IFCEntityType.hpp"
#include "ImportCriteriaSetFromXml.hpp"
#include "MirelElemFilterUIMain.hpp"
#include "NamedExpressionXMLIO.hpp"
#include "SetsTestSupport.hpp"
#include "engine/AttributeGuids.hpp"
#include "engine/PropertyConditionUtils.hpp"
#include "engine/SimpleConditions.hpp"
#include "model/BuiltInPropertyIds.hpp"
#include "model/ElemClasses.hpp"
#include "support/TestEnvironment.hpp"

using namespace CriteriaSetEditor;
using FindAndSelect::NamedExpression;
using FindAndSelect::NamedExpressionContainer;

namespace {

// Identity that every file made from a bare name carries. An import must not reuse it, so the
// tests compare the imported id with this one and expect a difference.
const Tavi::Id FileSetId ("{11111111-2222-3333-4444-555555555555}");
// Owner written into those files. The import is expected to replace it with the current user
// rather than keep what the file says.
const Tavi::Id FileUserId ("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");

// Gives each test its own environment and its own temporary directory. The usual path is WriteFile
// or WriteText to put a file on disk, Import to read it into the project, then a look at the
// result and at Container. Nothing carries over between tests, so names and sizes can be stated
// exactly.
class ImportTest : public ::testing::Test {
protected:
    ImportTest ()
    {
        // The process id and the test name make the directory unique, so tests running in parallel
        // processes do not overwrite each other's set.xml.
        directory = std::filesystem::temp_directory_path () /
                    ("mirel-import-" + std::to_string (::getpid ()) + "-" + ::testing::UnitTest::GetInstance ()->current_test_info ()->name ());
        std::filesystem::create_directories (directory);
    }
    // Removes recursively, because a test may have created subdirectories such as folder.xml.
    ~ImportTest () override { std::filesystem::remove_all (directory); }

    // A criteria set file holding the set.
    Tavi::IO::Location WriteFile (const NamedExpression& set, const std::string& fileName = "set.xml")
    {
        Tavi::XMLOChannel oc;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one.
        EXPECT_EQ (NamedExpressionXMLIO::WriteXML (environment, set, oc), 0);
        return WriteText (oc.ToString (), fileName);
    }
    // Takes ownership of the expression. The default argument is evaluated anew on each call, so
    // two files never share one expression tree.
    Tavi::IO::Location WriteFile (const char* name, Tavi::Owner<MirelEF::CriterionExpression> expression = SetsTests::WallsExpression ())
    {
        NamedExpression set (name, std::move (expression), FileUserId);
        // The constructor has no parameter for the id, so the fixed one is put in afterwards;
        // without this step the file would not carry FileSetId.
        set.SetId (FileSetId);
        return WriteFile (set);
    }
    std::string Path (const std::string& fileName) const { return (directory / fileName).string (); }
    Tavi::IO::Location WriteText (const std::string& text, const std::string& fileName = "set.xml")
    {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the location is returned. Binary mode keeps line ends as given. A file of
        // the same name is overwritten.
        std::ofstream (directory / fileName, std::ios::binary) << text;
        return Tavi::IO::Location ((directory / fileName).string ());
    }

    // The null guid stands for an import outside sub-element editing. Passing a class guid makes
    // the import check the set's element types against that edit mode.
    ImportCriteriaSetResult Import (const Tavi::IO::Location& file, const Tavi::Guid& subElemEditMode = Tavi::NullGuid)
    {
        return ImportCriteriaSetFromXml (file, environment, subElemEditMode, Tavi::GenericAny ());
    }
    // Reaches into the live project: true gives the shared sets, false the others. Changes made
    // through the reference are what the next import sees.
    NamedExpressionContainer& Container (bool shared) { return *environment.GetProject ().GetProjectData ().GetNamedExpressionContainer (shared); }
    Tavi::Id CurrentUser () const
    {
        Tavi::Id user;
        return environment.Get ().GetCurrentUserId (user);
    }

    TestSupport::TestEnvironment environment;
    std::filesystem::path directory;
};

}  // namespace

TEST_F (ImportTest, ImportingTheSameFileThreeTimesNumbersTheNamesAndGivesNewIdentities)
{
    // Written once and read three times, so each import meets the same name and the same id, and
    // any difference in the results comes from the import itself.
    const Tavi::IO::Location file = WriteFile ("Walls");
    std::string names;
    // Add answers true only for an id not yet held, which proves that the three new ids also
    // differ from each other and not just from the file's id.
    Tavi::HashSet<Tavi::Id> ids;
    for (int i = 0; i < 3; ++i) {
        const ImportCriteriaSetResult result = Import (file);
        ASSERT_TRUE (result.IsOk ()) << result.errorText;
        EXPECT_EQ (result.errorCode, 0);
        // Joining the names lets one comparison check both the suffixes and their order. The first
        // import keeps "Walls", the second finds it taken and becomes "Walls (1)", the third
        // becomes "Walls (2)".
        names += result.namedExpression->GetName ().ToUtf8 () + ";";
        EXPECT_NE (result.namedExpression->GetId (), FileSetId);
        EXPECT_TRUE (ids.Add (result.namedExpression->GetId ()));
        EXPECT_TRUE (Container (false).Contains (result.namedExpression->GetId ()));
        // The importing user owns the set, so it is listed among the user's sets.
        EXPECT_EQ (result.namedExpression->GetUserId (), CurrentUser ());
        EXPECT_TRUE (result.namedExpression->IsClientCreated ());
        EXPECT_TRUE (result.missingReferences.IsEmpty ());
    }
    EXPECT_EQ (names, "Walls;Walls (1);Walls (2);");
    EXPECT_EQ (Container (false).GetSize (), 3u);
}

TEST_F (ImportTest, NamesTakenByTheUserTheSharedSetsInATeamProjectDefaultSetsOrTheCustomEntryGetASuffix)
{
    // The current user gets "Walls" here and "Walls (1)" to "Walls (9)" in the loop, so the first
    // free number is 10. This also covers the step from one digit to two.
    Container (false).Add (Tavi::NewRef<NamedExpression> ("Walls", SetsTests::WallsExpression (), CurrentUser ()));
    for (int n = 1; n <= 9; ++n)
        Container (false).Add (Tavi::NewRef<NamedExpression> (Tavi::UniString::Printf ("Walls (%d)", n), SetsTests::WallsExpression (), CurrentUser ()));
    // Another user's set and a shared set of the same name.
    Container (false).Add (Tavi::NewRef<NamedExpression> ("Doors", SetsTests::WallsExpression (), Tavi::Id::Generate ()));
    // Has no owner and sits in the shared container. Its name only blocks an import while the
    // project is in team mode, as the two "Shared" rows show.
    Container (true).Add (Tavi::NewRef<NamedExpression> ("Shared", SetsTests::WallsExpression (), Tavi::NullId));

    // Taken names are compared without regard to case: "walls" clashes with "Walls" but keeps its
    // own spelling, giving "walls (10)". "Doors" belongs to another user and does not clash. The
    // last two rows use resource texts that count as taken although no set added above bears them.
    const struct {
        bool        plexa;
        std::string fileName;
        std::string imported;
    } cases[] = {
        { false, "Walls", "Walls (10)" },
        { false, "walls", "walls (10)" },
        { false, "Doors", "Doors" },
        { false, "Shared", "Shared" },
        { true, "Shared", "Shared (1)" },
        { false, MirelElemFilterUI::GetResourceString (5210, 24).ToUtf8 (), MirelElemFilterUI::GetResourceString (5210, 24).ToUtf8 () + " (1)" },
        { false, MirelElemFilterUI::GetResourceString (5210, 1).ToUtf8 (), MirelElemFilterUI::GetResourceString (5210, 1).ToUtf8 () + " (1)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE (c.fileName + (c.plexa ? " in a team project" : ""));
        // Set for every row, because all rows share one project and the team mode of one row would
        // otherwise reach the next.
        environment.GetProject ().GetProjectData ().GetTeamProjectState ().SetPlexaMode (c.plexa);
        const ImportCriteriaSetResult result = Import (WriteFile (c.fileName.c_str ()));
        ASSERT_TRUE (result.IsOk ()) << result.errorText;
        EXPECT_EQ (result.namedExpression->GetName ().ToUtf8 (), c.imported);
        // Restores the starting state for the next row. If "Walls (10)" stayed, the following
        // "walls" would have to become "walls (11)".
        Container (false).Delete (result.namedExpression->GetId ());
    }
}

TEST_F (ImportTest, RefusedFilesAddNothing)
{
    // A directory with a file's extension, so the refusal must come from reading it and not from
    // its name.
    std::filesystem::create_directories (directory / "folder.xml");
    NamedExpression withoutRoot ("No criteria", Tavi::NewOwner<MirelEF::CriterionExpression> ());
    // Each row gives an input, the edit mode, the exact code and the start of the message. The
    // files are written while the table is built, so those that must exist together need different
    // names.
    const struct {
        const char*        what;
        Tavi::IO::Location file;
        Tavi::Guid         subElemEditMode;
        Tavi::Int32        code;
        std::string        problem;
    } cases[] = {
        { "relative path", Tavi::IO::Location ("set.xml"), Tavi::NullGuid, -7003, "not a legal file location" },
        { "missing file", Tavi::IO::Location (Path ("missing.xml")), Tavi::NullGuid, Tavi::ErrNotFound, Path ("missing.xml: No such file or directory") },
        { "a directory", Tavi::IO::Location (Path ("folder.xml")), Tavi::NullGuid, Tavi::ErrIO, Path ("folder.xml: Is a directory") },
        { "malformed", WriteText ("<NamedExpression><Name>", "bad.xml"), Tavi::NullGuid, Tavi::ErrBadFormat, Path ("bad.xml: offset") },
        { "empty file", WriteText ("", "empty.xml"), Tavi::NullGuid, Tavi::ErrBadFormat, Path ("empty.xml: offset") },
        { "another document", WriteText ("<Palette/>", "other.xml"), Tavi::NullGuid, Tavi::ErrNotFound, "no criteria set was found" },
        { "newer version", WriteText ("<NamedExpression><ClassVersion Major=\"2\" Minor=\"0\"/></NamedExpression>", "v2.xml"), Tavi::NullGuid,
          -7003, "the criteria set was written in a newer format (version 2)" },
        { "walls in stair editing", WriteFile ("Walls"), MirelElem::Stair::GetClassInfo ().GetClassGuid (), -7003,
          "the criteria set uses element types that cannot be chosen while editing these sub-elements" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE (c.what);
        // Taken anew for each row, so a change is blamed on the row that caused it.
        const std::string before = SetsTests::DescribeContainers (environment.GetProject ());
        const ImportCriteriaSetResult result = Import (c.file, c.subElemEditMode);
        EXPECT_FALSE (result.IsOk ());
        EXPECT_EQ (result.errorCode, c.code);
        // Only the beginning is compared, because some messages go on with details such as the
        // offset of a parse error. When the message is shorter than expected, substr returns what
        // there is and the comparison fails normally.
        EXPECT_EQ (result.errorText.substr (0, c.problem.size ()), c.problem) << result.errorText;
        EXPECT_EQ (SetsTests::DescribeContainers (environment.GetProject ()), before);
    }
}

// A set written in another project names a layer, a story and a property this project does
// not have; the import says so row by row and still imports the set.
TEST_F (ImportTest, ReportsWhatASetFromAnotherProjectRefersToThatThisProjectLacks)
{
    const Property::PropertyQuery builtIn;
    // The root joins rows with And, and each row below is an Or group of one condition. The row
    // numbers in the report follow the order in which groups are added here.
    auto root = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::And);
    // Adds one row for a property. With renamedTo, the condition is built from a built-in
    // definition and then pointed at another guid, because a property unknown to the project has
    // no definition to build from.
    const auto addRow = [&] (const Tavi::Guid& property, const Tavi::DynamicValue& value, const Tavi::Guid& renamedTo = Tavi::NullGuid) {
        auto condition = MirelEF::PropertyConditionFactory::Create (*builtIn.GetDefinition (property), MirelEF::Equal, value);
        // On failure this leaves only the lambda, not the test. The row is then missing, and the
        // later row numbers in the report shift down by one.
        ASSERT_NE (condition, nullptr);
        if (!renamedTo.IsNull ())
            condition->SetPropertyGuid (renamedTo);
        auto any = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::Or);
        any->AddCriterion (Tavi::NewOwner<MirelEF::PropertyCriterion> (*condition));
        root->AddCriterion (std::move (any));
    };
    addRow (Property::IdAndCategoriesLayerPropertyId, Tavi::AttributeIndexValue (Tavi::AttributeIndex (2)));   // "Walls": exists
    addRow (Property::IdAndCategoriesLayerPropertyId, Tavi::AttributeIndexValue (Tavi::AttributeIndex (7)));
    addRow (Property::PositioningHomeStoryPropertyId, Tavi::IntValue (9));
    // Replaces the guid of the built-in name property in row 4. The expected report repeats it
    // through ToString, so both sides use the same spelling.
    const Tavi::Guid customProperty ("{0C0FFEE0-1234-4321-ABCD-000000000001}");
    addRow (Property::IdAndCategoriesNamePropertyId, Tavi::StringValue ("Lobby"), customProperty);
    // A pen and an IFC type: the import checks with the environment's IFC callback too.
    for (const Tavi::Guid attribute : { MirelEF::LinePenGuid, MirelEF::IFCTypeGuid }) {
        auto any = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::Or);
        // The attribute decides the number: 300 is a pen index outside the project's pen set, and
        // the other is an IFC type. They become rows 5 and 6.
        any->AddCriterion (Tavi::NewOwner<MirelEF::IntCriterion> (MirelEF::IntCondition (attribute == MirelEF::LinePenGuid ? 300 : IfcTypeObject), attribute));
        root->AddCriterion (std::move (any));
    }

    const ImportCriteriaSetResult result = Import (WriteFile ("From elsewhere", Tavi::NewOwner<MirelEF::CriterionExpression> (std::move (root))));
    ASSERT_TRUE (result.IsOk ()) << result.errorText;
    // Row 1 names layer 2, which exists, so it yields no line but still counts. The first line is
    // therefore "Row 2", and the lines follow row order.
    EXPECT_EQ (FormatMissingReferences (result.missingReferences),
               "Row 2: the layer with index 7 does not exist in this project\n"
               "Row 3: the story with index 9 does not exist in this project\n"
               "Row 4: the property " + customProperty.ToString () + " is not defined in this project\n"
               "Row 5: the pen 300 does not exist in this project's pen set\n"
               "Row 6: the IFC type " + IFCTypeToString (IfcTypeObject).ToUtf8 () + " is not available in this project's IFC data\n");
}
