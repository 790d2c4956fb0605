// The project file: a round trip keeps everything, and a malformed or inconsistent file is
// refused with its place named and nothing loaded.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "IFCEntityType.hpp"
#include "engine/ElemTypeCriteria.hpp"
#include "engine/NamedExpression.hpp"
#include "samplehost/ProjectBuilder.hpp"
#include "samplehost/ProjectFile.hpp"
#include "support/TextReplace.hpp"

using Tavi::UniString;
using namespace SampleHost;

namespace {

using TestSupport::Replace;

// One of everything the file holds.
Tavi::Owner<PRJ::Project> BuildRichProject ()
{
    // The floors run from -1 to 1 without a gap, since a file with a gap is refused on loading.
    // The top floor has an empty name on purpose, and the display offset makes index 0 show as 1.
    ProjectBuilder b;
    b.Name ("Round trip").Floor (-1, "Basement", -3.0).Floor (0, "Ground Floor", 0.0).Floor (1, "", 3.0).DisplayOffset (1);
    // The user has to be there before the criteria set further down asks for the current user's
    // id.
    b.User (Tavi::Id (b.NextGuid ()), "Anna").Plexa (true, true).Permission (1023).Permission (7);
    const auto penTable = b.PenTable ("Standard");
    b.GetProject ().GetAttributeSet ().SetPen (penTable, 3, { { 200, 10, 10 }, 0.35, "Red thick" });
    // The handles returned here and below are what later calls refer to, so the order is fixed: a
    // layer before its combination, a fill before the surface that uses it, then material and
    // composite.
    const auto walls = b.Layer ("Walls");
    const auto hidden = b.Layer ("Hidden stuff", true, true);
    // The two layers carry opposite pairs of flags, so a reader or writer that swapped the two
    // would change the text.
    b.LayerCombination ("Plans", { { walls, { false, true } }, { hidden, { true, false } } });
    // The pattern is an odd number 57 bits long: it would not survive a trip through a 32-bit
    // integer or a double, which holds 53 bits exactly.
    const auto hatch = b.Fill ("Brick hatch", ADB::FillKind::Vector, 0x0123456789ABCDEFull);
    b.LineType ("Dashed", ADB::LineTypeKind::Dashed, { 2.5, 1.0 });
    const auto surface = b.Surface ("Plaster", { 240, 240, 230 }, hatch);
    const auto brick = b.BuildingMaterial ("Brick", hatch, surface, 12);
    // Two skins of the same material differ in thickness and flag, so they can be told apart
    // although their material index is equal.
    const auto composite = b.Composite ("Brick 30", { { brick, 0.25, true }, { brick, 0.05, false } });
    b.Profile ("I-beam", ADB::BeamProfileUsage);
    b.RoomCategory ("Office", "OFF", { 10, 20, 30 });
    b.MEPSystem ("Supply air", { 0, 0, 255 });

    const auto group = b.PropertyGroup ("Project data");
    const auto rating = b.CustomProperty ("Fire rating", group, Property::StringValueType);
    b.EditProperty (rating).SetDefaultValue (Tavi::StringValue ("REI 30"));
    // Ties the property to an element class by GUID, one more kind of reference the file has to
    // carry.
    b.EditProperty (rating).AddAvailability (MirelElem::Wall::GetClassInfo ().GetClassGuid ());
    const auto cost = b.CustomProperty ("Cost", group, Property::RealValueType, Property::MeasureDefault);
    const auto status = b.EnumProperty ("Status", group, { "New", "Existing", "Demolished" });
    // Tags later receives a list of two values, Status above a single one, so both shapes of
    // enumeration value are written.
    const auto tags = b.EnumProperty ("Tags", group, { "A", "B" }, true);

    const auto system = b.ClassificationSystem ("Uniclass", "2015");
    // An empty parent makes this a top item; the next call passes the item as parent, which gives
    // the tree two levels.
    const auto wallItem = b.ClassificationItem (system, {}, "Ss_25", "Wall systems");
    b.ClassificationItem (system, wallItem, "Ss_25_10", "Framed walls");
    const auto opening = b.LibrarySubtype ("Opening");
    const auto door = b.LibrarySubtype ("Door", opening);
    // The umlaut is two bytes in UTF-8, so the round trip also covers text beyond ASCII.
    const auto part = b.LibraryPart ("Door 18", door, "Tür 18");
    b.EditLibraryPart (part).SetLibraryData (PRJ::LibraryPartData { false, 2 });
    b.EditLibraryPart (b.LibraryPart ("Macro", door)).SetKind (PRJ::LibraryPartKind::Macro);

    const auto source = b.HotlinkSource ("/modules/Core.pln");
    const auto xref = b.XRef ("/refs/site.dwg", "Site survey");
    // The node is kept as a handle and completed afterwards with the floor name and the cached
    // data; the groups below refer to it.
    auto node = b.HotlinkNode ("Core", 0, PRJ::HotlinkNode::FloorModule, source);
    node->SetReferenceFloorName ("Level 2");
    node->SetCache (b.NextGuid (), PRJ::HotlinkCacheRawData::FromText ("cached 2026-01-01"));
    auto rootGroup = b.HotlinkGroup (node);
    // Passing a parent group makes this one nested. The round trip test looks at the second group
    // and expects that it is not a root.
    auto nestedGroup = b.HotlinkGroup (node, rootGroup);

    auto plan = b.FloorPlan ();
    auto detail = b.ElemSet (PRJ::ElemSetKind::Detail, "Detail 1");
    // One hotlink element goes into each of the two element sets, the first in the root group and
    // the second in the nested one; together they are the two that the round trip test counts.
    b.HotlinkElem (*plan, rootGroup);
    b.HotlinkElem (*detail, nestedGroup);
    // Gathered in a local record first and handed to the wall at the end of the chain below, so it
    // has to be complete by then.
    PRJ::ElemIFCData ifc;
    ifc.entityType = IfcWall;
    ifc.attributes.Push ({ "Name", "Outer wall" });
    ifc.properties.Push ({ "Pset_WallCommon", "IsExternal", PRJ::IFCPropertyRecord::Logical, "true" });
    // Property values are texts with their type beside them: 0.24 is stored as a string marked
    // Real.
    ifc.properties.Push ({ "Pset_WallCommon", "ThermalTransmittance", PRJ::IFCPropertyRecord::Real, "0.24" });
    PRJ::IFCClassificationRecord classification;
    classification.classificationName = "Uniclass";
    classification.identification = "Ss_25_10";
    classification.source = "NBS";
    ifc.classifications.Push (classification);
    ifc.assignments.Push ({ 2, "Zone A" });
    ifc.typeProduct = PRJ::IFCTypeProductRecord { IfcWallType, 3, "WT-01" };
    // The content text holds a line break, double spaces and a trailing space, which XML attribute
    // rules or trimming would quietly change. The last four values use fresh GUIDs without a
    // definition; those are kept as given, so each value type can be tried without defining a
    // property for it.
    auto wall = b.Elem (*plan, MirelElem::Wall::GetClassInfo (), 0)
                    .Layer (walls)
                    .Pen (EDB::PenKind::Contour, 3)
                    .Text (EDB::TextKind::ElementId, "W-001")
                    .Text (EDB::TextKind::Content, "two\nlines  and  spaces ")
                    .Geometry (EDB::GeometryKind::Length, 5.125)
                    .Geometry (EDB::GeometryKind::Thickness, 0.3)
                    .AttributeRef (EDB::AttributeRefKind::Composite, composite)
                    .Value (rating, Tavi::StringValue ("REI 60"))
                    .Value (cost, Tavi::NumValue (1234.5))
                    .Value (status, Tavi::StringValue ("New"))
                    .Value (tags, Tavi::StringListValue ({ "A", "B" }))
                    .Value (b.NextGuid (), Tavi::GuidValue (system))
                    .Value (b.NextGuid (), Tavi::AttributeIndexValue (surface))
                    .Value (b.NextGuid (), Tavi::IntValue (-42))
                    .Value (b.NextGuid (), Tavi::BoolValue (true))
                    .IFC (ifc);
    // Needs the wall's id as its owner, so the wall has to be added first. That also fixes the
    // order in the plan: the wall is element 0 and the window element 1.
    b.Elem (*plan, MirelElem::Window::GetClassInfo (), 0, MirelElem::WindowCornerVariation).Owner (wall.GetId ()).Module (rootGroup);
    b.Elem (*detail, MirelElem::Line::GetClassInfo (), 1).XRef (xref);

    // Builds two levels, an And holding an Or holding one wall criterion, because nesting is part
    // of what the file must keep.
    auto root = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::And);
    auto anyOf = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::Or);
    const auto registry = MirelElem::ToolRegistry::CreateDefault ();
    anyOf->AddCriterion (Tavi::NewOwner<MirelEF::ElemTypeCriterion> (
        MirelEF::CreateCritToolTypeByElemType (*registry, MirelElem::Wall::GetClassInfo ().GetBaseElemType ())));
    // The move gives the Or group to the root and leaves anyOf empty, so its criterion has to be
    // added before this line.
    root->AddCriterion (std::move (anyOf));
    auto wallSet = Tavi::NewRef<FindAndSelect::NamedExpression> ("Walls", Tavi::NewOwner<MirelEF::CriterionExpression> (std::move (root)),
                                                               b.GetProject ().GetProjectData ().GetTeamProjectState ().GetCurrentUserId ());
    // False selects the user's private sets and true the shared ones; one set goes into each, so
    // mixing up the two containers would be noticed.
    b.GetProject ().GetProjectData ().GetNamedExpressionContainer (false)->Add (wallSet);
    // An expression without criteria is the other extreme to the nested one above and has to
    // survive as well.
    auto shared = Tavi::NewRef<FindAndSelect::NamedExpression> ("Everything", Tavi::NewOwner<MirelEF::CriterionExpression> ());
    shared->SetClientCreated (true);
    b.GetProject ().GetProjectData ().GetNamedExpressionContainer (true)->Add (shared);
    return b.Build ();
}

// Names a file by process id and deletes it when the test leaves its scope, also when an assertion
// ends it early. The file itself is created by whoever writes to the path, and removing one that
// was never written is harmless. Two objects alive in one process would share the same path.
struct TempFile {
    std::filesystem::path path = std::filesystem::temp_directory_path () / ("mirel-project-" + std::to_string (::getpid ()) + ".xml");
    ~TempFile () { std::filesystem::remove (path); }
};

}  // namespace

TEST (ProjectFile, RoundTripKeepsEverything)
{
    const Tavi::Owner<PRJ::Project> original = BuildRichProject ();
    const std::string text = WriteProjectToText (*original);
    const ProjectFileLoadResult loaded = LoadProjectFromText (text);
    // The message is evaluated only when the assertion fails, so error is not dereferenced after a
    // successful load.
    ASSERT_TRUE (loaded.IsOk ()) << loaded.error->ToString ();
    // Comparing texts covers every item the writer puts out at once, without an equality operator
    // for the whole project.
    EXPECT_EQ (WriteProjectToText (*loaded.project), text);

    // The writer's text is only as good as what it writes: check a sample of the loaded data.
    const PRJ::Project& p = *loaded.project;
    EXPECT_EQ (p.GetName (), UniString ("Round trip"));
    // The display offset of 1 from the builder, applied to floor index 0.
    EXPECT_EQ (p.GetFloorStructure ().FloorIndexToDisplayNumber (0), 1);
    // Wall, window and line. Hotlink elements are not among them and are counted separately on the
    // next line.
    EXPECT_EQ (p.GetElemCount (), 3u);
    EXPECT_EQ (p.GetHotlinkElemCount (), 2u);
    EXPECT_TRUE (p.GetProjectData ().GetTeamProjectState ().IsPlexaMode ());
    EXPECT_TRUE (p.GetProjectData ().GetTeamProjectState ().GetUserAttributes ().HasPermission (1023));
    EXPECT_EQ (p.GetAttributeSet ().GetPen (3)->description, UniString ("Red thick"));
    // Rating, cost, status and tags. The values stored under GUIDs without a definition do not add
    // to this count.
    EXPECT_EQ (p.GetPropertyDefinitions ().GetCount (), 4u);
    EXPECT_EQ (p.GetProjectData ().GetMergedClassificationContainer ().GetItemCount (), 2u);
    const PRJ::ElemSet& plan = *p.GetFloorPlanElemSet ();
    const EDB::GeneralElem& wall = *plan.GetElems ()[0];
    // Exact to the last space, which the loader must neither trim nor fold.
    EXPECT_EQ (wall.GetText (EDB::TextKind::Content), Tavi::Optional<UniString> ("two\nlines  and  spaces "));
    // 5.125 is 41/8 and has an exact binary form, so comparing without a tolerance is sound.
    EXPECT_EQ (wall.GetGeometry (EDB::GeometryKind::Length), Tavi::Optional<double> (5.125));
    ASSERT_NE (p.GetElemIFCData (wall.GetId ()), nullptr);
    // Looks up both records by the loaded wall's id, so this also depends on element ids being
    // kept.
    EXPECT_EQ (*p.GetElemIFCData (wall.GetId ()), *original->GetElemIFCData (wall.GetId ()));
    const EDB::GeneralElem& window = *plan.GetElems ()[1];
    EXPECT_EQ (window.GetOwnerElemId (), wall.GetId ());
    EXPECT_EQ (window.GetVariation (), MirelElem::WindowCornerVariation);
    // The window was put into the root hotlink group; the membership is stored for the element and
    // must not be lost with it.
    EXPECT_FALSE (p.GetElemHotlinkGroup (window.GetId ()).IsNull ());
    EXPECT_FALSE (p.GetHotlinkGroups ()[1]->IsRootGroup ());

    const auto privateSets = p.GetProjectData ().GetNamedExpressionContainer (false);
    const auto sharedSets = p.GetProjectData ().GetNamedExpressionContainer (true);
    ASSERT_EQ (privateSets->GetSize (), 1u);
    ASSERT_EQ (sharedSets->GetSize (), 1u);
    const FindAndSelect::NamedExpression& walls = **privateSets->begin ();
    EXPECT_EQ (walls.GetName (), UniString ("Walls"));
    EXPECT_EQ (walls.GetUserId (), p.GetProjectData ().GetTeamProjectState ().GetCurrentUserId ());
    // Criteria sets keep their own id through the file; a reader that made new ones would still
    // pass the name check above.
    EXPECT_EQ (walls.GetId (), (*original->GetProjectData ().GetNamedExpressionContainer (false)->begin ())->GetId ());
    ASSERT_NE (walls.GetCriterionExpression (), nullptr);
    // The root holds the Or group as its single member; the wall criterion is one level further
    // down.
    ASSERT_EQ (walls.GetCriterionExpression ()->GetCriterion ()->GetSize (), 1u);
    EXPECT_TRUE ((*sharedSets->begin ())->IsClientCreated ());
}

TEST (ProjectFile, FileRoundTripSetsTheLocation)
{
    const Tavi::Owner<PRJ::Project> original = BuildRichProject ();
    TempFile file;
    const Tavi::IO::Location location (file.path.string ());
    // Has to succeed before the load below, which reads the same path.
    ASSERT_EQ (WriteProjectToFile (*original, location), Tavi::NoError);
    const ProjectFileLoadResult loaded = LoadProjectFromFile (location);
    ASSERT_TRUE (loaded.IsOk ()) << loaded.error->ToString ();
    // A project loaded from a file remembers where it came from; this is what the file route adds
    // to loading from text.
    EXPECT_EQ (loaded.project->GetLocation (), location);
    EXPECT_EQ (WriteProjectToText (*loaded.project), WriteProjectToText (*original));

    // A relative location is refused as a wrong parameter.
    EXPECT_EQ (WriteProjectToFile (*original, Tavi::IO::Location ("relative/path.xml")), Tavi::ErrParam);
    const ProjectFileLoadResult missing = LoadProjectFromFile (Tavi::IO::Location ((file.path.string () + ".none")));
    EXPECT_FALSE (missing.IsOk ());
    // A file that is not there has no place to name, so the line stays 0 instead of pointing at a
    // first line.
    EXPECT_EQ (missing.error->line, 0);
}

namespace {

// A small valid file; each case below breaks it in one place.
const char* const ValidFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<MirelProject formatVersion="1" name="Small">
  <Floors>
    <Floor index="0" name="Ground"/>
    <Floor index="1" name="First"/>
  </Floors>
  <Attributes>
    <Layer index="1" name="General"/>
    <Layer index="2" name="Walls"/>
    <BuildingMaterial index="1" name="Concrete"/>
    <Composite index="1" name="Wall 20">
      <Skin material="1" thickness="0.2"/>
    </Composite>
  </Attributes>
  <ElementSets>
    <ElementSet guid="{00000000-0000-4000-8000-000000000001}" kind="floorplan" name="Plan">
      <Element id="{00000000-0000-4000-8000-000000000010}" class="Wall" floor="0" layer="2">
        <AttributeRef kind="composite" index="1"/>
      </Element>
      <Element id="{00000000-0000-4000-8000-000000000011}" class="Slab" floor="1" layer="1"/>
    </ElementSet>
  </ElementSets>
</MirelProject>
)";

}  // namespace

TEST (ProjectFile, ValidFixtureLoads)
{
    // Proves the fixture sound. If this failed, the refusals in the next test would say nothing,
    // as they rely on one change being the sole fault.
    const ProjectFileLoadResult loaded = LoadProjectFromText (ValidFile);
    ASSERT_TRUE (loaded.IsOk ()) << loaded.error->ToString ();
    EXPECT_EQ (loaded.project->GetElemCount (), 2u);
}

TEST (ProjectFile, BadFilesAreRefusedWithTheirPlaceAndNothingLoaded)
{
    // One broken file and the refusal it must cause. The element is empty where the fault lies in
    // the XML itself, and the message is a part of the full text. A line above 0 must match
    // exactly; 0 would ask merely for some positive line.
    struct Case {
        const char* what;
        std::string text;
        int line;
        const char* element;
        std::string message;
    };
    const std::string v = ValidFile;
    constexpr const char* ValueGuid = "{00000000-0000-4000-8000-0000000000A1}";
    // Lines count from the XML declaration as 1, which puts Floors at 3, the wall at 17, its
    // AttributeRef at 18 and the slab at 20. The unclosed Layer stands on 9 but is reported at 14,
    // where the closing Attributes tag does not match. Cases with two faults fix which one is
    // named: a repeated element id, for example, comes before a bad class, floor or child. Adding
    // a line to the fixture shifts these numbers.
    const Case cases[] = {
        { "bad XML", Replace (v, "<Layer index=\"2\" name=\"Walls\"/>", "<Layer index=\"2\" name=\"Walls\">"), 14, "",
          "malformed XML: Start-end tags mismatch" },
        { "missing floor", Replace (v, "class=\"Slab\" floor=\"1\"", "class=\"Slab\" floor=\"7\""), 20, "Element", "floor 7 does not exist" },
        { "missing layer", Replace (v, "floor=\"0\" layer=\"2\"", "floor=\"0\" layer=\"9\""), 17, "Element", "layer 9 does not exist" },
        { "missing composite", Replace (v, "kind=\"composite\" index=\"1\"", "kind=\"composite\" index=\"4\""), 18, "AttributeRef",
          "composite 4 does not exist" },
        { "missing material", Replace (v, "<Skin material=\"1\"", "<Skin material=\"2\""), 12, "Skin", "building material 2" },
        { "duplicate element id", Replace (v, "000000000011", "000000000010"), 20, "Element", "is used twice" },
        { "duplicate element id before its class and floor",
          Replace (Replace (v, "000000000011", "000000000010"), "class=\"Slab\" floor=\"1\"", "class=\"Nope\" floor=\"7\""), 20,
          "Element", "is used twice" },
        { "duplicate element id before its children",
          Replace (Replace (v, "000000000011", "000000000010"), "layer=\"1\"/>", "layer=\"1\"><Pen kind=\"nope\" value=\"1\"/><Odd/></Element>"),
          20, "Element", "is used twice" },
        { "a child's fault when the id is new", Replace (v, "layer=\"1\"/>", "layer=\"1\"><Pen kind=\"nope\" value=\"1\"/></Element>"), 20,
          "Pen", "unknown pen kind" },
        { "duplicate layer", Replace (v, "<Layer index=\"2\"", "<Layer index=\"1\""), 9, "Layer", "layer 1 is defined twice" },
        { "duplicate floor", Replace (v, "<Floor index=\"1\"", "<Floor index=\"0\""), 5, "Floor", "floor 0 is defined twice" },
        { "floor gap", Replace (v, "<Floor index=\"1\"", "<Floor index=\"3\""), 5, "Floor", "gap" },
        { "unknown class", Replace (v, "class=\"Slab\"", "class=\"Slob\""), 20, "Element", "unknown element class \"Slob\"" },
        { "unknown element", Replace (v, "<AttributeRef", "<AttributeReff"), 18, "AttributeReff", "unknown element <AttributeReff>" },
        { "unknown kind", Replace (v, "kind=\"composite\"", "kind=\"compost\""), 18, "AttributeRef",
          "unknown attribute reference kind \"compost\"" },
        { "kind given twice",
          Replace (v, "<AttributeRef kind=\"composite\" index=\"1\"/>",
                   "<AttributeRef kind=\"composite\" index=\"1\"/><AttributeRef kind=\"composite\" index=\"1\"/>"),
          18, "AttributeRef", "attribute reference \"composite\" is given twice" },
        { "unknown attribute", Replace (v, "name=\"Concrete\"", "name=\"Concrete\" colour=\"red\""), 10, "BuildingMaterial",
          "unknown attribute 'colour'" },
        { "unknown element attribute", Replace (v, "class=\"Slab\" floor=\"1\"", "class=\"Slab\" colour=\"red\" floor=\"1\""), 20, "Element",
          "unknown attribute 'colour'" },
        { "unknown leaf attribute", Replace (v, "kind=\"composite\" index=\"1\"", "index=\"1\" weight=\"2\" kind=\"composite\""), 18,
          "AttributeRef", "unknown attribute 'weight'" },
        // A value's GUID is checked first, then whether it is given twice, then its other attributes.
        { "value with an unknown attribute", Replace (v, "index=\"1\"/>\n", "index=\"1\"/><Value guid=\"" + std::string (ValueGuid) + "\" type=\"integer\" value=\"1\" unit=\"m\"/>\n"),
          18, "Value", "unknown attribute 'unit'" },
        { "value given twice", Replace (v, "index=\"1\"/>\n", "index=\"1\"/><Value guid=\"" + std::string (ValueGuid) + "\" type=\"integer\" value=\"1\"/><Value type=\"integer\" unit=\"m\" guid=\"" + std::string (ValueGuid) + "\"/>\n"),
          18, "Value", "value " + std::string (ValueGuid) + " is given twice" },
        { "value without a GUID", Replace (v, "index=\"1\"/>\n", "index=\"1\"/><Value type=\"integer\" value=\"1\" unit=\"m\"/>\n"), 18, "Value",
          "missing attribute 'guid'" },
        { "not a number", Replace (v, "thickness=\"0.2\"", "thickness=\"0,2\""), 12, "Skin", "'thickness' is not a number" },
        { "bad GUID", Replace (v, "{00000000-0000-4000-8000-000000000011}", "{0000-0000}"), 20, "Element", "'id' is not a GUID" },
        { "newer version", Replace (v, "formatVersion=\"1\"", "formatVersion=\"2\""), 2, "MirelProject", "newer than this program reads" },
        { "wrong root", Replace (Replace (v, "<MirelProject", "<Project"), "</MirelProject>", "</Project>"), 2, "Project", "root element" },
        { "section twice", Replace (v, "<ElementSets>", "<Floors/><ElementSets>"), 15, "Floors", "appears twice" },
        { "unknown assignment kind",
          Replace (v, "layer=\"1\"/>\n    </ElementSet>",
                   "layer=\"1\"><IFC type=\"IfcSlab\"><Assignment type=\"9\" name=\"Zone A\"/></IFC></Element>\n    </ElementSet>"),
          20, "Assignment", "'type' is out of range: 9" },
        { "second IFC",
          Replace (v, "layer=\"1\"/>\n    </ElementSet>",
                   "layer=\"1\"><IFC type=\"IfcSlab\"/><Pen kind=\"contour\" value=\"1\"/><IFC type=\"IfcSlab\"/></Element>\n    </ElementSet>"),
          20, "IFC", "a second <IFC>" },
        { "stray text", Replace (v, "<Floor index=\"0\" name=\"Ground\"/>", "<Floor index=\"0\" name=\"Ground\">x</Floor>"), 4, "Floor",
          "unexpected text" },
        // Of text and an element inside a leaf, whichever comes first is named.
        { "text before an element", Replace (v, "<Floor index=\"0\" name=\"Ground\"/>", "<Floor index=\"0\" name=\"Ground\">x<Note/></Floor>"), 4,
          "Floor", "unexpected text" },
        { "element before text", Replace (v, "<Floor index=\"0\" name=\"Ground\"/>", "<Floor index=\"0\" name=\"Ground\">\n<Note/>x</Floor>"), 5,
          "Note", "unexpected element inside <Floor>" },
        { "empty CDATA", Replace (v, "<Floor index=\"0\" name=\"Ground\"/>", "<Floor index=\"0\" name=\"Ground\"><![CDATA[]]></Floor>"), 4,
          "Floor", "unexpected text" },
        { "second root", Replace (v, "</MirelProject>", "</MirelProject>\n<Extra/>"), 24, "Extra", "a second root element" },
        { "unknown element in a section", Replace (v, "<Floors>", "<Floors><Level/>"), 3, "Level", "unknown element <Level> in <Floors>" },
        // A comment sends the file to the other parser: the places stay the same.
        { "after a comment", Replace (Replace (v, "<Floors>", "<!-- levels\n  -->\n  <Floors>"), "class=\"Slab\" floor=\"1\"", "class=\"Slab\" floor=\"7\""),
          22, "Element", "floor 7 does not exist" },
    };
    for (const Case& c : cases) {
        // Puts the name of the case into every failure message of this round, since the checks
        // below are the same for all cases.
        SCOPED_TRACE (c.what);
        const ProjectFileLoadResult result = LoadProjectFromText (c.text, "small.xml");
        // A refusal hands back no project at all, not one filled up to the fault.
        EXPECT_EQ (result.project, nullptr);
        // Must stop the test if it fails, because the checks below dereference the error.
        ASSERT_TRUE (result.error.has_value ());
        if (c.line > 0) {
            EXPECT_EQ (result.error->line, c.line) << result.error->ToString ();
        } else {
            EXPECT_GT (result.error->line, 0) << result.error->ToString ();
        }
        // The innermost element at fault is named, so a bad Pen gives "Pen" and not the Element
        // around it.
        EXPECT_EQ (result.error->element, c.element) << result.error->ToString ();
        EXPECT_NE (result.error->message.find (c.message), std::string::npos) << result.error->ToString ();
        // Searching backwards from position 0 can match only at the start, so the text has to
        // begin with the name passed to the loader.
        EXPECT_EQ (result.error->ToString ().rfind ("small.xml:", 0), 0u) << result.error->ToString ();
    }
}

TEST (ProjectFile, AttributesReadTheSameInAnyOrder)
{
    const std::string v = ValidFile;
    // The wall's four attributes are reversed and those of its reference swapped. A reader that
    // counted on the writer's order would miss or misplace them.
    const ProjectFileLoadResult loaded = LoadProjectFromText (
        Replace (Replace (v, "id=\"{00000000-0000-4000-8000-000000000010}\" class=\"Wall\" floor=\"0\" layer=\"2\"",
                          "layer=\"2\" floor=\"0\" class=\"Wall\" id=\"{00000000-0000-4000-8000-000000000010}\""),
                 "kind=\"composite\" index=\"1\"", "index=\"1\" kind=\"composite\""));
    ASSERT_TRUE (loaded.IsOk ()) << loaded.error->ToString ();
    const auto wall = loaded.project->FindElem (Tavi::Id (Tavi::Guid ("{00000000-0000-4000-8000-000000000010}")));
    // Ends the test before the pointer is used if the id, now the last attribute, was not read.
    ASSERT_NE (wall, nullptr);
    EXPECT_EQ (wall->GetLayer (), Tavi::AttributeIndex (2));
    EXPECT_EQ (wall->GetFloorIndex (), 0);
    EXPECT_EQ (wall->GetAttributeRef (EDB::AttributeRefKind::Composite), Tavi::Optional<Tavi::AttributeIndex> (Tavi::AttributeIndex (1)));

    // Of a name given twice the first value counts, on an element and on a leaf.
    const ProjectFileLoadResult twice = LoadProjectFromText (
        Replace (Replace (v, "class=\"Wall\" floor=\"0\" layer=\"2\"", "class=\"Wall\" floor=\"0\" layer=\"2\" floor=\"1\""),
                 "kind=\"composite\" index=\"1\"", "kind=\"composite\" index=\"1\" index=\"7\" kind=\"profile\""));
    // Attributes given twice do not make the load fail, unlike elements that are repeated.
    ASSERT_TRUE (twice.IsOk ()) << twice.error->ToString ();
    const auto first = twice.project->FindElem (Tavi::Id (Tavi::Guid ("{00000000-0000-4000-8000-000000000010}")));
    ASSERT_NE (first, nullptr);
    // The floor was given as 0 and then as 1. Floor 1 exists in the fixture, so a reader taking
    // the last value would load without complaint and be caught only here.
    EXPECT_EQ (first->GetFloorIndex (), 0);
    EXPECT_EQ (first->GetAttributeRef (EDB::AttributeRefKind::Composite), Tavi::Optional<Tavi::AttributeIndex> (Tavi::AttributeIndex (1)));
    // The second kind, profile, must leave no trace, neither in place of the composite nor next to
    // it.
    EXPECT_FALSE (first->GetAttributeRef (EDB::AttributeRefKind::Profile).has_value ());
}

// Each value is checked against its own definition, whatever place it has in its element.
TEST (ProjectFile, ValuesAreCheckedByTheirOwnDefinitionInAnyOrder)
{
    // The rating is defined as a string and the cost as a real number, so a value checked against
    // the wrong one of the two is bound to be judged wrongly.
    const std::string rating = "{88CE4E3B-C74F-4589-A1AB-237514CBBC54}", cost = "{16379A2C-48B2-478E-964A-98D809E3BA75}";
    const std::string other = "{00000000-0000-4000-8000-0000000000B1}";   // no definition: kept as given
    // Wraps the given elements in a small project with both definitions. Properties come before
    // the element sets, so the definitions are known by the time values are read.
    const auto file = [&] (const std::string& elements) {
        return R"(<MirelProject formatVersion="1">
  <Properties>
    <Group guid="{35C7B78A-6BEB-4132-85F0-D1C7532AAE5E}" name="Data"/>
    <Definition guid=")" + rating + R"(" name="Fire Rating" group="{35C7B78A-6BEB-4132-85F0-D1C7532AAE5E}" kind="custom" collection="single" type="string" measure="2"/>
    <Definition guid=")" + cost + R"(" name="Cost" group="{35C7B78A-6BEB-4132-85F0-D1C7532AAE5E}" kind="custom" collection="single" type="real" measure="2"/>
  </Properties>
  <ElementSets>
    <ElementSet guid="{00000000-0000-4000-8000-000000000001}" kind="floorplan" name="Plan">
)" + elements + R"(    </ElementSet>
  </ElementSets>
</MirelProject>
)";
    };
    // Writes a wall whose GUID ends in 1 and n, so n has to be a single digit: 2 gives the id
    // ending in 012. The values keep the order of the list, which is what the cases vary.
    const auto element = [] (int n, const std::vector<std::pair<std::string, std::string>>& values) {
        std::string text = "      <Element id=\"{00000000-0000-4000-8000-00000000001" + std::to_string (n) + "}\" class=\"Wall\">\n";
        for (const auto& [guid, value] : values)
            text += "        <Value guid=\"" + guid + "\" " + value + "/>\n";
        return text + "      </Element>\n";
    };
    const std::string text = "type=\"string\" value=\"REI 90\"", real = "type=\"real\" value=\"2.5\"";
    // The three walls put rating, cost and the undefined property in changing places. The
    // undefined one holds a text in one wall and a number in another, and both have to load.
    const ProjectFileLoadResult loaded = LoadProjectFromText (file (element (1, { { rating, text }, { cost, real } }) +
                                                                    element (2, { { cost, real }, { rating, text }, { other, text } }) +
                                                                    element (3, { { other, real }, { rating, text } })));
    ASSERT_TRUE (loaded.IsOk ()) << loaded.error->ToString ();
    // Reads the cost of the second wall, where it stands first although the wall before had the
    // rating there.
    EXPECT_EQ (Tavi::NumValue::Get (*loaded.project->FindElem (Tavi::Id (Tavi::Guid ("{00000000-0000-4000-8000-000000000012}")))->GetValue (Tavi::Guid (cost.c_str ()))), 2.5);

    // Each fault would slip through if a value were checked by the definition met at the same
    // place in the previous element. In the first case a text stands where the rating was, which
    // fits a string but not the cost.
    const std::pair<const char*, std::string> bad[] = {
        { "a text for the cost, where the element before had the rating", element (1, { { rating, text } }) + element (2, { { cost, text } }) },
        { "a number for the rating, where the element before had the cost", element (1, { { cost, real } }) + element (2, { { rating, real } }) },
        { "a text for the cost after a value without a definition",
          element (1, { { other, text }, { cost, real } }) + element (2, { { other, text }, { rating, text }, { cost, text } }) },
    };
    for (const auto& [what, elements] : bad) {
        SCOPED_TRACE (what);
        const ProjectFileLoadResult result = LoadProjectFromText (file (elements));
        // Needed before the next line, which takes the message from the error.
        ASSERT_FALSE (result.IsOk ());
        EXPECT_NE (result.error->message.find ("the value does not fit property"), std::string::npos) << result.error->ToString ();
    }
}

// Short integers take a quicker way than the others: both read the same texts alike.
TEST (ProjectFile, IntegersReadAlikeShortOrLong)
{
    const std::string v = ValidFile;
    // The slab is the element whose floor is varied. It keeps its id, so it can be looked up after
    // each load.
    const Tavi::Id slab (Tavi::Guid ("{00000000-0000-4000-8000-000000000011}"));
    // Signs and leading zeros are accepted, and a long row of zeros before the 1 must not count as
    // too large. The results are limited to 0 and 1, the floors the fixture has.
    const std::pair<const char*, int> good[] = { { "1", 1 }, { "+1", 1 }, { "01", 1 }, { "-0", 0 }, { "0000000000000000000001", 1 } };
    for (const auto& [text, floor] : good) {
        SCOPED_TRACE (text);
        const ProjectFileLoadResult loaded = LoadProjectFromText (Replace (v, "class=\"Slab\" floor=\"1\"", "class=\"Slab\" floor=\"" + std::string (text) + "\""));
        ASSERT_TRUE (loaded.IsOk ()) << loaded.error->ToString ();
        EXPECT_EQ (loaded.project->FindElem (slab)->GetFloorIndex (), floor);
    }
    // Three stages can refuse. Text that is no integer fails first, blanks and an empty value
    // included. A number outside the allowed range fails next: eighteen nines still fit 64 bits
    // and are out of range, while twenty do not fit and are no integer at all. Last, -1 is read
    // correctly but names a floor that does not exist.
    const std::pair<const char*, const char*> bad[] = {
        { "1x", "'floor' is not an integer" },   { "-", "'floor' is not an integer" },
        { "", "'floor' is not an integer" },     { "1.0", "'floor' is not an integer" },
        { " 1", "'floor' is not an integer" },   { "--1", "'floor' is not an integer" },
        { "-1", "floor -1 does not exist" },     { "40000", "'floor' is out of range: 40000" },
        { "-999999999999999999", "'floor' is out of range" },
        { "99999999999999999999", "'floor' is not an integer" },   // beyond 64 bits
    };
    for (const auto& [text, message] : bad) {
        SCOPED_TRACE (text);
        const ProjectFileLoadResult loaded = LoadProjectFromText (Replace (v, "class=\"Slab\" floor=\"1\"", "class=\"Slab\" floor=\"" + std::string (text) + "\""));
        ASSERT_FALSE (loaded.IsOk ());
        // Looks for a part of the message, as the text for a number out of range may go on with
        // the number itself.
        EXPECT_NE (loaded.error->message.find (message), std::string::npos) << loaded.error->ToString ();
    }
}

// Element sets whose first element is much larger, or much smaller, than the rest, in a
// file that goes on after them and in one that ends with them: every element is read, in
// order, whatever room the reader took for them at first.
TEST (ProjectFile, SetsOfUnevenElementsReadWhole)
{
    ProjectBuilder b;
    b.Floor (0, "Ground", 0.0);
    // Makes an element as large as the format allows in geometry, plus a text of 3000 characters.
    // The loop relies on the kinds being numbered from 0 up to Count, and multiples of 0.125 have
    // exact binary values, so rewriting them gives the same text.
    const auto big = [] (ElemBuilder e) {
        for (int k = 0; k < int (EDB::GeometryKind::Count); ++k)
            e.Geometry (EDB::GeometryKind (k), 0.125 * k);
        e.Text (EDB::TextKind::Content, UniString (std::string (3000, 'x')));
    };
    const auto plan = b.FloorPlan ();
    // A large element first and 300 small ones after it: an estimate taken from the first would be
    // far too low in number.
    big (b.Elem (*plan, MirelElem::Wall::GetClassInfo (), 0));
    for (int i = 0; i < 300; ++i)
        b.Elem (*plan, MirelElem::Slab::GetClassInfo (), 0);
    const auto section = b.ElemSet (PRJ::ElemSetKind::Section, "Section");
    // The reverse of the plan: a small element first and 40 large ones after it, where the same
    // estimate would be far too high.
    b.Elem (*section, MirelElem::Slab::GetClassInfo (), 0);
    for (int i = 0; i < 40; ++i)
        big (b.Elem (*section, MirelElem::Wall::GetClassInfo (), 0));
    const Tavi::Owner<PRJ::Project> original = b.Build ();
    const std::string text = WriteProjectToText (*original);
    // Without the empty CriteriaSets section the element sets are the last thing before the
    // closing root tag, which gives the second kind of file.
    for (const std::string& file : { text, Replace (text, "  <CriteriaSets />\n", "") }) {
        const ProjectFileLoadResult loaded = LoadProjectFromText (file);
        ASSERT_TRUE (loaded.IsOk ()) << loaded.error->ToString ();
        // 1 and 300 in the plan, 1 and 40 in the section.
        ASSERT_EQ (loaded.project->GetElemCount (), 342u);
        // Compared with the full text for both files, because the writer puts the empty section
        // back. Equal text also shows that the order of the elements was kept.
        EXPECT_EQ (WriteProjectToText (*loaded.project), text);
        // Looks every element up by id as well, since a complete list does not prove that the
        // lookup knows all of them.
        for (const auto& set : original->GetElemSets ())
            for (const auto& elem : set->GetElems ())
                EXPECT_NE (loaded.project->FindElem (elem->GetId ()), nullptr);
    }
}

TEST (ProjectFile, WhiteSpaceInsideALeafIsNoText)
{
    // A line break, blanks and a tab between the tags are accepted. The refusals above draw the
    // line on the other side: a letter counts as text there, and so does an empty CDATA section.
    const ProjectFileLoadResult loaded =
        LoadProjectFromText (Replace (ValidFile, "<Floor index=\"0\" name=\"Ground\"/>", "<Floor index=\"0\" name=\"Ground\">\n  \t</Floor>"));
    EXPECT_TRUE (loaded.IsOk ()) << loaded.error->ToString ();
}

TEST (ProjectFile, ErrorTextNamesFileLineAndElement)
{
    // The fields are given in the order file, line, element, message, the same order in which the
    // text shows them.
    const ProjectFileError error { "house.xml", 12, "Element", "floor 7 does not exist" };
    EXPECT_EQ (error.ToString (), "house.xml:12: <Element>: floor 7 does not exist");
}
