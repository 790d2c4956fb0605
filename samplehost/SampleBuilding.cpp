// The sample building, section by section: stories; attributes; property definitions;
// classification and library; references and hotlinked modules; per story the shell,
// structure, openings, zones, furnishing and annotation; the curtain wall, the stair with
// its railings, the roof; stored criteria sets.
#include "samplehost/SampleBuilding.hpp"

#include <cmath>

#include "CommonAttributes.hpp"
#include "IFCEntityType.hpp"
#include "engine/AttributeGuids.hpp"
#include "engine/EngineAttributes.hpp"
#include "engine/ElemTypeCriteria.hpp"
#include "engine/NamedExpression.hpp"
#include "engine/PropertyCondition.hpp"
#include "engine/PropertyConditionUtils.hpp"
#include "model/BuiltInProperties.hpp"
#include "model/BuiltInPropertyIds.hpp"
#include "model/CurtainWallTypes.hpp"
#include "samplehost/ProjectBuilder.hpp"
#include "toolkit/FontPopUp.hpp"

namespace SampleHost {

namespace {

using namespace MirelElem;
using EDB::AttributeRefKind;
using EDB::GeometryKind;
using EDB::PenKind;
using EDB::PlanGeometry;
using EDB::PlanPoint;
using EDB::TextKind;
using Tavi::AttributeIndex;
using Tavi::Guid;
using Tavi::UniString;

// Indexes of the attributes that later steps refer to, filled in by MakeAttributes and read-only
// after that. Attributes which no other step needs, such as the Handrail 40 profile or the Exhaust
// Air system, are created in the project without a member here.
struct Attributes {
    AttributeIndex general, exteriorWalls, interiorWalls, slabs, columns, beams, roofs, openings, curtainWall, stairs, zones,
        furniture, lamps, texts, dimensions, module, site, archive;
    AttributeIndex concrete, brick, insulation, plasterboard, timber, glass, steel;
    AttributeIndex exteriorWall, interiorWall, basementWall, slab, roof;
    AttributeIndex heb200, round300;
    AttributeIndex office, circulation, sanitary, technical, meeting;
    AttributeIndex plaster, glazing, oak, metal;
    AttributeIndex supplyAir;
};

// GUIDs of the custom property definitions. They are the keys under which elements store values,
// and the criteria sets use the same GUIDs for their tests.
struct Properties {
    Guid fireRating, cost, renovation, loadBearing, acousticClass, inspectionTags, supplier, classification;
};

// GUIDs of classification items. An element is classified by storing one of these as the value of
// Properties::classification; the item itself knows nothing of the elements.
struct Classes {
    Guid walls, slabs, columns, beams, doors, windows, roofs, stairs, spaces, furniture;
};

// What the element steps share. The members before the counter are references, so the objects
// passed in have to outlive the context; BuildSampleBuilding declares them before it. The steps
// add to the one element set held here, while details and worksheets are made without a context.
struct Context {
    ProjectBuilder& b;
    const Attributes& a;
    const Properties& p;
    const Classes& c;
    PRJ::ElemSet& plan;
    Tavi::Int32 counter = 0;

    // One counter runs across all prefixes, so a number occurs once whatever its prefix. The
    // basement takes WE-001 to WE-004, WI-005 to WI-007 and SL-008, and the ground floor goes on
    // with WE-009. An extra call in the middle shifts the numbers of all that follow.
    UniString NextId (const char* prefix) { return UniString::Printf ("%s-%03d", prefix, ++counter); }
};

// The shortest form gives just a type and a name. Property, value type and value count only when
// pset is given, and then they belong together. The value is text whatever its type, so a logical
// is passed as "true" and a real as "1.1".
PRJ::ElemIFCData IFC (IFCType type, const UniString& name, const char* pset = nullptr, const char* property = nullptr,
                     PRJ::IFCPropertyRecord::ValueType valueType = PRJ::IFCPropertyRecord::Text, const char* value = nullptr)
{
    PRJ::ElemIFCData data;
    data.entityType = type;
    data.attributes.Push ({ "Name", name });
    if (pset != nullptr)
        data.properties.Push ({ pset, property, valueType, value });
    return data;
}

// The data with IFC assignments (kind 1 to 8 and a name) added.
PRJ::ElemIFCData Assigned (PRJ::ElemIFCData data, std::initializer_list<PRJ::IFCAssignmentRecord> assignments)
{
    // The data came in by value, so a fresh IFC (...) can be passed straight in and the extended
    // copy returned. New assignments go after those already there.
    for (const PRJ::IFCAssignmentRecord& assignment : assignments)
        data.assignments.Push (assignment);
    return data;
}

constexpr Tavi::Int32 IFCGroup = 1, IFCSystem = 2, IFCZone = 3, IFCSpatialZone = 4, IFCBuildingSystem = 5,
                      IFCDistributionSystem = 6, IFCStructuralAnalysisModel = 7, IFCCircuit = 8;

// Fills in the part that is the same for each use and takes code and title from the caller. The
// location, edition date and source description fields are not set here; the project file writer
// leaves out those that are empty.
PRJ::IFCClassificationRecord Uniclass (const char* code, const char* title)
{
    PRJ::IFCClassificationRecord record;
    record.classificationName = "Uniclass 2015";
    record.identification = code;
    record.referenceName = title;
    record.source = "NBS";
    record.edition = "2015";
    return record;
}

// The order follows the references: fills before surfaces, surfaces before building materials, and
// materials before composites, because each of these takes indexes of the kind before it. Moving a
// group up would use an index that has not been assigned yet.
Attributes MakeAttributes (ProjectBuilder& b)
{
    Attributes a;
    const auto standard = b.PenTable ("Standard");
    b.PenTable ("Print in black and white", false);
    ADB::AttributeSet& set = b.GetProject ().GetAttributeSet ();
    // Four pens are set up, the ones the plan elements use most: 1 for partitions and dimensions,
    // 3 for exterior wall contours, 20 for the story title and 91 for wall cut fills and survey
    // lines.
    set.SetPen (standard, 1, { { 0, 0, 0 }, 0.13, "Thin black" });
    set.SetPen (standard, 3, { { 0, 0, 0 }, 0.35, "Contours" });
    set.SetPen (standard, 20, { { 200, 30, 30 }, 0.25, "Red annotation" });
    set.SetPen (standard, 91, { { 120, 120, 120 }, 0.10, "Grey fill" });

    // Layer names are for display; the rest of the code goes by the indexes kept here. The one
    // exterior walls layer is also tested by number in a criteria set, which reads the same
    // member.
    a.general = b.Layer ("General");
    a.exteriorWalls = b.Layer ("Walls - Exterior");
    a.interiorWalls = b.Layer ("Walls - Interior");
    a.slabs = b.Layer ("Slabs");
    a.columns = b.Layer ("Structure - Columns");
    a.beams = b.Layer ("Structure - Beams");
    a.roofs = b.Layer ("Roofs");
    a.openings = b.Layer ("Openings");
    a.curtainWall = b.Layer ("Curtain Wall");
    a.stairs = b.Layer ("Stairs and Railings");
    a.zones = b.Layer ("Zones");
    a.furniture = b.Layer ("Furniture");
    a.lamps = b.Layer ("Lighting");
    a.texts = b.Layer ("Annotation - Texts");
    a.dimensions = b.Layer ("Annotation - Dimensions");
    a.module = b.Layer ("Hotlinked Modules");
    a.site = b.Layer ("X-ref Site Survey", false, true);
    a.archive = b.Layer ("Archive", true, false);
    // A combination is given states just for the layers where it matters: two for Plans, four for
    // Structure only. The layers have to exist first, because the states are keyed by their index.
    b.LayerCombination ("Plans", { { a.site, { true, false } }, { a.archive, { true, true } } });
    b.LayerCombination ("Structure only", { { a.furniture, { true, false } }, { a.lamps, { true, false } }, { a.zones, { true, false } },
                                            { a.texts, { true, false } } });

    // The complement of a 64-bit zero sets all 64 bits of the pattern. The cast matters: without
    // it the complement would be taken in the narrower int type.
    const auto solid = b.Fill ("Solid", ADB::FillKind::Solid, ~Tavi::UInt64 (0));
    const auto brickHatch = b.Fill ("Brick", ADB::FillKind::Vector, 0xFF808080FF080808ull);
    const auto insulationHatch = b.Fill ("Insulation", ADB::FillKind::Vector, 0x8142241818244281ull);
    const auto concreteHatch = b.Fill ("Concrete", ADB::FillKind::Vector, 0x8800220088002200ull);
    const auto woodHatch = b.Fill ("Wood", ADB::FillKind::Vector, 0x00FF000000FF0000ull);
    b.Fill ("Empty", ADB::FillKind::Empty, 0);
    b.LineType ("Solid line");
    b.LineType ("Dashed", ADB::LineTypeKind::Dashed, { 3.0, 1.5 });
    b.LineType ("Dash-dot", ADB::LineTypeKind::Dashed, { 6.0, 1.0, 0.5, 1.0 });

    a.plaster = b.Surface ("Paint - White", { 245, 245, 240 });
    const auto brickSurface = b.Surface ("Brick - Red", { 160, 60, 40 }, brickHatch);
    const auto concreteSurface = b.Surface ("Concrete - Smooth", { 190, 190, 185 }, concreteHatch);
    a.glazing = b.Surface ("Glass - Clear", { 200, 230, 240 });
    // The glass gets its transparency in a second step, on the stored attribute. Being different
    // from 0, it is also written to the project file, unlike that of the other surfaces made here.
    b.GetProject ().GetAttributeSet ().ModifyAttribute<ADB::Surface> (a.glazing, [] (ADB::Surface& s) { s.SetTransparency (0.8); });
    a.oak = b.Surface ("Wood - Oak", { 170, 120, 70 }, woodHatch);
    a.metal = b.Surface ("Metal - Anodised", { 150, 150, 160 });

    a.concrete = b.BuildingMaterial ("Concrete - Structural", concreteHatch, concreteSurface, 90);
    a.brick = b.BuildingMaterial ("Brick", brickHatch, brickSurface, 70);
    a.insulation = b.BuildingMaterial ("Mineral Wool", insulationHatch, a.plaster, 10);
    a.plasterboard = b.BuildingMaterial ("Plasterboard", solid, a.plaster, 40);
    a.timber = b.BuildingMaterial ("Timber", woodHatch, a.oak, 50);
    a.glass = b.BuildingMaterial ("Glass", solid, a.glazing, 30);
    a.steel = b.BuildingMaterial ("Steel", solid, a.metal, 95);

    // The skins add up to the thickness the walls are drawn with: 0.115 + 0.14 + 0.2 + 0.0125 =
    // 0.4675, the value ExteriorThickness returns above ground. A change to a skin needs the same
    // change there. The skin marked true is the core.
    a.exteriorWall = b.Composite ("Exterior Wall 365", { { a.brick, 0.115 }, { a.insulation, 0.14 }, { a.concrete, 0.2, true }, { a.plasterboard, 0.0125 } });
    // 0.0125 + 0.1 + 0.0125 = 0.125, which MakeWalls repeats as the partition thickness and
    // InteriorHalf halves for the room outlines.
    a.interiorWall = b.Composite ("Interior Wall 125", { { a.plasterboard, 0.0125 }, { a.insulation, 0.1, true }, { a.plasterboard, 0.0125 } });
    // 0.1 + 0.3 = 0.4, the basement case of ExteriorThickness.
    a.basementWall = b.Composite ("Basement Wall 300", { { a.insulation, 0.1 }, { a.concrete, 0.3, true } });
    // 0.22 + 0.03 = 0.25, the slab thickness that MakeStructure sets.
    a.slab = b.Composite ("Slab 250", { { a.concrete, 0.22, true }, { a.insulation, 0.03 } }, ADB::SlabCompositeUsage);
    a.roof = b.Composite ("Roof 320", { { a.timber, 0.02 }, { a.insulation, 0.24, true }, { a.timber, 0.06 } }, ADB::RoofCompositeUsage);
    // Usages are flags joined with a bitwise or. This profile serves beams and columns, as
    // MakeStructure uses it for both; the round one is for columns alone.
    a.heb200 = b.Profile ("HEB 200", ADB::BeamProfileUsage | ADB::ColumnProfileUsage);
    a.round300 = b.Profile ("Round Column 300", ADB::ColumnProfileUsage);
    b.Profile ("Handrail 40", ADB::HandrailProfileUsage);

    a.office = b.RoomCategory ("Office", "OFF", { 180, 210, 250 });
    a.circulation = b.RoomCategory ("Circulation", "CIR", { 230, 230, 200 });
    a.sanitary = b.RoomCategory ("Sanitary", "SAN", { 200, 240, 220 });
    a.technical = b.RoomCategory ("Technical", "TEC", { 220, 200, 200 });
    a.meeting = b.RoomCategory ("Meeting", "MTG", { 250, 220, 160 });
    a.supplyAir = b.MEPSystem ("Supply Air", { 60, 120, 220 });
    b.MEPSystem ("Exhaust Air", { 200, 170, 60 });
    b.MEPSystem ("Cold Water", { 40, 160, 60 });
    return a;
}

// Defines the custom properties; the type given here has to match the values stored later: texts
// for the fire rating, reals for the cost, integers for the acoustic class. The classification
// system must exist already, because its GUID goes into a description.
Properties MakeProperties (ProjectBuilder& b, const Guid& classificationSystem)
{
    Properties p;
    const Guid group = b.PropertyGroup ("Project Data");
    p.fireRating = b.CustomProperty ("Fire Rating", group, Property::StringValueType);
    b.EditProperty (p.fireRating).SetDefaultValue (Tavi::StringValue ("none"));
    b.EditProperty (p.fireRating).SetDescription ("Fire resistance class, such as REI 90.");
    p.cost = b.CustomProperty ("Cost per Unit", group, Property::RealValueType);
    // Elements store the chosen text and not a position, so the spelling in MakeWalls,
    // MakeOpenings and MakeCriteriaSets has to be the same as in this list.
    p.renovation = b.EnumProperty ("Renovation Status", group, { "New", "Existing", "To Be Demolished" });
    p.loadBearing = b.CustomProperty ("Load-Bearing", group, Property::BoolValueType);
    b.EditProperty (p.loadBearing).SetDefaultValue (Tavi::BoolValue (false));
    p.acousticClass = b.CustomProperty ("Acoustic Class", group, Property::IntegerValueType, Property::MeasureInteger);
    // Elements hold this one as a list of texts from the enumeration: doors get two tags and
    // windows one, passed as a StringListValue.
    p.inspectionTags = b.EnumProperty ("Inspection Tags", group, { "Fire Safety", "Accessibility", "Thermal", "Acoustics" }, true);
    p.supplier = b.CustomProperty ("Supplier Record", group, Property::GuidValueType);
    // The supplier record is tied to two classes, doors and windows, by their class GUIDs. The
    // other properties get no such entry here.
    b.EditProperty (p.supplier).AddAvailability (Door::GetClassInfo ().GetClassGuid ());
    b.EditProperty (p.supplier).AddAvailability (Window::GetClassInfo ().GetClassGuid ());
    // The classification of elements: one property per system, named after it, in the
    // classification group; the values are the GUIDs of the system's items.
    p.classification = b.CustomProperty ("Uniclass 2015", Property::ClassificationBuiltInPropertyGroupGuid, Property::GuidValueType,
                                         Property::MeasureClassification);
    b.EditProperty (p.classification).SetDescription ("Classification in " + UniString (classificationSystem.ToString ()));
    return p;
}

// Returns the items that elements use and hands the system's GUID back through the second
// parameter, for MakeProperties to use. Parents are made before their children, since a child is
// created with its parent's GUID.
Classes MakeClassification (ProjectBuilder& b, Guid& system)
{
    Classes c;
    system = b.ClassificationSystem ("Uniclass 2015", "2015");
    const Guid elements = b.ClassificationItem (system, {}, "EF", "Elements and functions");
    c.walls = b.ClassificationItem (system, elements, "EF_25_10", "Walls");
    c.slabs = b.ClassificationItem (system, elements, "EF_30_20", "Floors");
    c.roofs = b.ClassificationItem (system, elements, "EF_30_10", "Roofs");
    c.columns = b.ClassificationItem (system, elements, "EF_20_10", "Columns");
    c.beams = b.ClassificationItem (system, elements, "EF_20_20", "Beams");
    c.stairs = b.ClassificationItem (system, elements, "EF_35_10", "Stairs");
    // Openings is a level of its own, so doors and windows sit three deep: EF, then EF_25_30, then
    // EF_25_30_25 or EF_25_30_97. Its GUID stays local because no element is classified with it
    // directly.
    const Guid openings = b.ClassificationItem (system, elements, "EF_25_30", "Openings");
    c.doors = b.ClassificationItem (system, openings, "EF_25_30_25", "Doors");
    c.windows = b.ClassificationItem (system, openings, "EF_25_30_97", "Windows");
    c.spaces = b.ClassificationItem (system, {}, "SL", "Spaces and locations");
    c.furniture = b.ClassificationItem (system, {}, "FF", "Furniture and fittings");
    return c;
}

// Builds the subtype tree from the top, as each subtype names its parent by GUID, and then hangs
// parts on it. Part names matter: curtain wall parts, desks, swivel chairs and lamps in the plan
// carry the same texts as their name.
void MakeLibrary (ProjectBuilder& b)
{
    const Guid general = b.LibrarySubtype ("General Object");
    const Guid opening = b.LibrarySubtype ("Opening", general);
    const Guid door = b.LibrarySubtype ("Door", opening);
    const Guid window = b.LibrarySubtype ("Window", opening);
    b.LibrarySubtype ("Skylight", opening);
    const Guid component = b.LibrarySubtype ("Curtain Wall Component", general);
    // The four curtain wall subtypes get ids from constants instead of leaving the id to the
    // builder, so that code which knows those constants can find them in this project.
    const Guid frame = b.LibrarySubtype ("Curtain Wall Frame", component, CWFrameSubtypeId);
    const Guid panel = b.LibrarySubtype ("Curtain Wall Panel", component, CWPanelSubtypeId);
    const Guid junction = b.LibrarySubtype ("Curtain Wall Junction", component, CWJunctionSubtypeId);
    const Guid accessory = b.LibrarySubtype ("Curtain Wall Accessory", component, CWAccessorySubtypeId);
    const Guid furniture = b.LibrarySubtype ("Furniture", general);
    const Guid lamp = b.LibrarySubtype ("Lamp", general);
    b.LibraryPart ("Door 01", door);
    b.LibraryPart ("Double Door 01", door);
    b.LibraryPart ("Garage Door 01", door);
    b.LibraryPart ("Window 01", window);
    b.LibraryPart ("Casement Window 01", window);
    b.LibraryPart ("Frame Cap 60", frame);
    b.LibraryPart ("Frame Box 50", frame);
    b.LibraryPart ("Panel Glass Double", panel);
    b.LibraryPart ("Panel Spandrel", panel);
    b.LibraryPart ("Junction Standard", junction);
    b.LibraryPart ("Accessory Sun Fin", accessory);
    b.LibraryPart ("Desk 160", furniture, "Bureau 160");
    b.LibraryPart ("Chair Swivel", furniture);
    b.LibraryPart ("Ceiling Lamp Round", lamp);
    // Three special cases end the library: a part of the Macro kind, one whose library data says
    // that it is not available, and one that is not valid. They are the parts for which the
    // project file gets a kind, an availability or a valid attribute.
    b.EditLibraryPart (b.LibraryPart ("Panel Parameters Macro", panel)).SetKind (PRJ::LibraryPartKind::Macro);
    b.EditLibraryPart (b.LibraryPart ("Window Missing", window)).SetLibraryData (PRJ::LibraryPartData { false, 1 });
    b.EditLibraryPart (b.LibraryPart ("Door Broken", door)).SetValid (false);
}

// ---- the plan -------------------------------------------------------------------------------
//
// Every story is 24 m by 14 m on the centre lines of its exterior walls, x to the east and
// y to the north. Above the basement: the large room in the west (x 0 to 10), the corridor
// (y 5 to 8) with two rooms north of it (the east one holds the bathroom core module on the
// upper floors) and two south of it; a short partition in the west room screens the print
// corner. The basement keeps the west room and one room in the north.

struct WallLine {
    // The line is the centre line of a wall or beam, in metres, from its first to its second
    // point. Plan adds the thickness; Length gives 14 for the line from 10, 0 to 10, 14.
    double x0, y0, x1, y1;

    double Length () const { return std::hypot (x1 - x0, y1 - y0); }
    PlanGeometry Plan (double thickness) const { return PlanGeometry::Line ({ x0, y0 }, { x1, y1 }, thickness); }
};

constexpr double BuildingWidth = 24.0, BuildingDepth = 14.0;
// Half of the 0.125 thickness of a partition: the distance from its centre line to its face.
constexpr double InteriorHalf = 0.0625;
// The sides go round the building in the order south, east, north, west, each starting where the
// one before ended. Their positions serve as side numbers elsewhere: the windows name 0, 2 and 3,
// and side 3 of the ground floor is the existing wall.
const WallLine ExteriorLines[4] = { { 0, 0, 24, 0 }, { 24, 0, 24, 14 }, { 24, 14, 0, 14 }, { 0, 14, 0, 0 } };
// West room, corridor south and north wall, between the north rooms, between the south
// rooms, the print corner partition.
const WallLine InteriorLines[6] = { { 10, 0, 10, 14 }, { 10, 5, 24, 5 }, { 10, 8, 24, 8 }, { 17, 8, 17, 14 }, { 17, 0, 17, 5 }, { 0, 10, 4, 10 } };
// Positions in InteriorLines, not a list of lines: the west room's wall, the corridor's north wall
// and the wall between the north rooms. MakeWalls counts on exactly three entries.
const int BasementInterior[3] = { 0, 2, 3 };

// The sums of the skins of the basement and exterior wall composites. Wall plans and room outlines
// both take the thickness from here, so rooms go on touching the wall faces when it changes.
double ExteriorThickness (bool basement)
{
    return basement ? 0.4 : 0.4675;
}

// Corners in order round the rectangle, starting at x0, y0; counter-clockwise as long as the first
// pair is the lower left corner. The outline is not closed by repeating the first point.
std::vector<PlanPoint> Rectangle (double x0, double y0, double x1, double y1)
{
    return { { x0, y0 }, { x1, y0 }, { x1, y1 }, { x0, y1 } };
}

// A rectangle of the given size around the origin.
std::vector<PlanPoint> Box (double width, double depth)
{
    // Drawn around the origin so that At can move it to its place: Box (1.6, 0.8) runs from -0.8,
    // -0.4 to 0.8, 0.4.
    return Rectangle (-width / 2.0, -depth / 2.0, width / 2.0, depth / 2.0);
}

// A polygon of 16 corners, 22.5 degrees apart, starting on the x axis and going counter-clockwise.
// The corners lie on the circle, so the polygon's area is slightly smaller than the circle's.
std::vector<PlanPoint> Circle (double radius)
{
    std::vector<PlanPoint> points;
    for (int i = 0; i < 16; ++i) {
        const double a = 2.0 * 3.14159265358979323846 * i / 16.0;
        // Rounding to a tenth of a millimetre removes the noise of sine and cosine. For radius
        // 0.15 the corner at 45 degrees is 0.1061, 0.1061, and the one at 90 degrees gets an x of
        // 0 instead of a tiny remainder.
        points.push_back ({ std::round (radius * std::cos (a) * 1.0e4) / 1.0e4, std::round (radius * std::sin (a) * 1.0e4) / 1.0e4 });
    }
    return points;
}

// Takes a footprint drawn around the origin and gives it a position and an angle. The points
// arrive by value and are moved on, so a temporary from Box or Circle is not copied here.
PlanGeometry At (double x, double y, std::vector<PlanPoint> footprint, double angle = 0.0)
{
    return PlanGeometry::Footprint ({ x, y }, angle, std::move (footprint));
}

// The floor of a room between wall centre lines: inside the faces of its walls.
std::vector<PlanPoint> RoomOutline (double x0, double y0, double x1, double y1, bool basement)
{
    // Half the thickness of the outer walls, used for those edges of the room that lie on the
    // building's outline.
    const double exterior = ExteriorThickness (basement) / 2.0;
    // The exact comparison works because room lines and building size are the same whole numbers,
    // which a double holds exactly. An edge at 0 or at the building's width or depth belongs to an
    // exterior wall, other edges to a partition.
    const auto inset = [&] (double v, double edge) { return v == edge ? exterior : InteriorHalf; };
    // For the west room above ground this gives 0.23375 to 9.9375 in x and 0.23375 to 13.76625 in
    // y: three sides stand back by half an exterior wall, the east side by half a partition.
    return Rectangle (x0 + inset (x0, 0.0), y0 + inset (y0, 0.0), x1 - inset (x1, BuildingWidth), y1 - inset (y1, BuildingDepth));
}

// The rooms zones take: the west room, the corridor, the north rooms; the south middle room.
const double RoomLines[5][4] = { { 0, 0, 10, 14 }, { 10, 5, 24, 8 }, { 10, 8, 17, 14 }, { 17, 8, 24, 14 }, { 10, 0, 17, 5 } };

// The room number is a row of RoomLines, from 0 to 4, and is not checked. Rows 0 to 3 are the
// zones each upper story gets; row 4, the south middle room, is used for the two sample rooms at
// the end.
std::vector<PlanPoint> ZoneOutline (int room, bool basement = false)
{
    const double (&r)[4] = RoomLines[room];
    return RoomOutline (r[0], r[1], r[2], r[3], basement);
}

// Ids of one story's walls, for the openings to name as their host. The exterior ones go by side,
// the interior ones by position in InteriorLines. In the basement just 0, 2 and 3 of the interior
// ones are set.
struct StoryWalls {
    Tavi::Id exterior[4];
    Tavi::Id interior[6];
};

// Four walls around a rectangle and the interior walls of one story.
StoryWalls MakeWalls (Context& x, Tavi::Int16 floor, bool basement)
{
    StoryWalls walls;
    // The lengths repeat those of ExteriorLines side by side; both have to change when the
    // building's size does.
    const double lengths[] = { 24.0, 14.0, 24.0, 14.0 };
    for (int side = 0; side < 4; ++side) {
        // Even sides, south and north, keep the reference line at offset 0, while east and west
        // have it at 0.2. The west wall of the ground floor is the one marked Existing. The
        // builder object is kept in a variable because the IFC data and the id are still to come.
        auto wall = x.b.Elem (x.plan, Wall::GetClassInfo (), floor)
                        .Layer (x.a.exteriorWalls)
                        .Text (TextKind::ElementId, x.NextId ("WE"))
                        .Pen (PenKind::Contour, 3)
                        .Pen (PenKind::CutFill, 91)
                        .Geometry (GeometryKind::Length, lengths[side])
                        .Geometry (GeometryKind::Height, 3.0)
                        .Geometry (GeometryKind::Thickness, ExteriorThickness (basement))
                        .Plan (ExteriorLines[side].Plan (ExteriorThickness (basement)))
                        .Geometry (GeometryKind::RefLineOffset, side % 2 == 0 ? 0.0 : 0.2)
                        .AttributeRef (AttributeRefKind::Composite, basement ? x.a.basementWall : x.a.exteriorWall)
                        .Value (x.p.fireRating, Tavi::StringValue (basement ? "REI 120" : "REI 90"))
                        .Value (x.p.loadBearing, Tavi::BoolValue (true))
                        .Value (x.p.renovation, Tavi::StringValue (floor == 0 && side == 3 ? "Existing" : "New"))
                        .Value (x.p.cost, Tavi::NumValue (basement ? 420.0 : 365.5))
                        .Value (x.p.classification, Tavi::GuidValue (x.c.walls));
        // The first property comes in through the helper and the others are pushed after it, as
        // the helper takes one. The logical value for load-bearing agrees with the custom property
        // set on the same wall.
        PRJ::ElemIFCData ifc = IFC (IfcWall, "Exterior wall", "Pset_WallCommon", "IsExternal", PRJ::IFCPropertyRecord::Logical, "true");
        ifc.properties.Push ({ "Pset_WallCommon", "LoadBearing", PRJ::IFCPropertyRecord::Logical, "true" });
        ifc.properties.Push ({ "Pset_WallCommon", "ThermalTransmittance", PRJ::IFCPropertyRecord::Real, basement ? "0.32" : "0.21" });
        ifc.classifications.Push (Uniclass ("EF_25_10", "Walls"));
        ifc.typeProduct = PRJ::IFCTypeProductRecord { IfcWallType, 1, basement ? "WT-Basement" : "WT-Exterior" };
        ifc.assignments.Push ({ IFCGroup, "Building Envelope" });
        wall.IFC (ifc);
        // Stored by side, so that MakeOpenings can pick a host wall by the same number.
        walls.exterior[side] = wall.GetId ();
    }
    const int interior = basement ? 3 : 6;
    for (int i = 0; i < interior; ++i) {
        const bool toDemolish = floor == 1 && i == 5;
        // In the basement the loop counts 0, 1, 2 while the lines are 0, 2, 3. The id is stored
        // under the line, so interior[2] is the corridor's north wall on any story.
        const int line = basement ? BasementInterior[i] : i;
        walls.interior[line] = x.b.Elem (x.plan, Wall::GetClassInfo (), floor)
            .Layer (toDemolish ? x.a.archive : x.a.interiorWalls)
            .Text (TextKind::ElementId, x.NextId ("WI"))
            .Pen (PenKind::Contour, 1)
            .Geometry (GeometryKind::Length, InteriorLines[line].Length ())
            .Geometry (GeometryKind::Height, 2.8)
            .Geometry (GeometryKind::Thickness, 0.125)
            .Plan (InteriorLines[line].Plan (0.125))
            .AttributeRef (AttributeRefKind::Composite, x.a.interiorWall)
            .Value (x.p.fireRating, Tavi::StringValue (i % 3 == 0 ? "EI 30" : "none"))
            .Value (x.p.renovation, Tavi::StringValue (toDemolish ? "To Be Demolished" : "New"))
            .Value (x.p.acousticClass, Tavi::IntValue (42 + i))
            .Value (x.p.classification, Tavi::GuidValue (x.c.walls))
            .IFC (IFC (IfcWall, "Partition", "Pset_WallCommon", "IsExternal", PRJ::IFCPropertyRecord::Logical, "false"))
            .GetId ();
    }
    return walls;
}

// One story's load-bearing parts. The slab's area is 24 × 14 = 336, over the centre lines of the
// exterior walls. The slab, columns and beams share the assignment name Main Structure, which a
// stored criteria set asks for, so the text must stay the same in both places.
void MakeStructure (Context& x, Tavi::Int16 floor)
{
    x.b.Elem (x.plan, Slab::GetClassInfo (), floor)
        .Layer (x.a.slabs)
        .Text (TextKind::ElementId, x.NextId ("SL"))
        .Geometry (GeometryKind::Thickness, 0.25)
        .Geometry (GeometryKind::Area, 336.0)
        .Plan (PlanGeometry::Polygon (Rectangle (0, 0, BuildingWidth, BuildingDepth)))
        .AttributeRef (AttributeRefKind::Composite, x.a.slab)
        .AttributeRef (AttributeRefKind::TopSurface, x.a.oak)
        .AttributeRef (AttributeRefKind::BottomSurface, x.a.plaster)
        .Value (x.p.loadBearing, Tavi::BoolValue (true))
        .Value (x.p.fireRating, Tavi::StringValue ("REI 90"))
        .Value (x.p.classification, Tavi::GuidValue (x.c.slabs))
        .IFC (Assigned (IFC (IfcSlab, "Floor slab", "Pset_SlabCommon", "LoadBearing", PRJ::IFCPropertyRecord::Logical, "true"),
                        { { IFCStructuralAnalysisModel, "Main Structure" } }));
    // The grid: three axes across, two along the building.
    const double gridX[] = { 5.0, 13.5, 20.5 }, gridY[] = { 2.5, 11.5 };
    // The remainder picks the axis across and the quotient the one along the building: column 4
    // stands at 13.5, 11.5. The first four are steel with a square outline; the last two are round
    // concrete ones of radius 0.15, in keeping with the 300 profile.
    for (int i = 0; i < 6; ++i) {
        auto column = x.b.Elem (x.plan, Column::GetClassInfo (), floor)
                          .Layer (x.a.columns)
                          .Text (TextKind::ElementId, x.NextId ("C"))
                          .Plan (At (gridX[i % 3], gridY[i / 3], i < 4 ? Box (0.2, 0.2) : Circle (0.15)))
                          .Geometry (GeometryKind::Height, 3.0)
                          .AttributeRef (AttributeRefKind::Profile, i < 4 ? x.a.heb200 : x.a.round300)
                          .AttributeRef (AttributeRefKind::BuildingMaterial, i < 4 ? x.a.steel : x.a.concrete)
                          .Value (x.p.loadBearing, Tavi::BoolValue (true))
                          .Value (x.p.classification, Tavi::GuidValue (x.c.columns))
                          .IFC (Assigned (IFC (IfcColumn, "Column", "Pset_ColumnCommon", "LoadBearing", PRJ::IFCPropertyRecord::Logical, "true"),
                                          { { IFCStructuralAnalysisModel, "Main Structure" } }));
        // The first column alone gets a segment of its own, as an example of a column with parts.
        // The segment is made after the column because it names the column's id as its owner.
        if (i == 0)
            x.b.Elem (x.plan, ColumnSegment::GetClassInfo (), floor).Layer (x.a.columns).Owner (column.GetId ()).Geometry (GeometryKind::Height, 3.0);
    }
    // Two beams run along the building, from 5 to 17, and two across it, from 2.5 to 10.5. That
    // gives the lengths 12 and 8 which the loop chooses between with i < 2, so the order of the
    // lines matters.
    const WallLine beamLines[4] = { { 5, 2.5, 17, 2.5 }, { 5, 11.5, 17, 11.5 }, { 13.5, 2.5, 13.5, 10.5 }, { 20.5, 2.5, 20.5, 10.5 } };
    for (int i = 0; i < 4; ++i) {
        auto beam = x.b.Elem (x.plan, Beam::GetClassInfo (), floor)
                        .Layer (x.a.beams)
                        .Text (TextKind::ElementId, x.NextId ("B"))
                        .Plan (beamLines[i].Plan (0.2))
                        .Geometry (GeometryKind::Length, i < 2 ? 12.0 : 8.0)
                        .AttributeRef (AttributeRefKind::Profile, x.a.heb200)
                        .Value (x.p.loadBearing, Tavi::BoolValue (true))
                        .Value (x.p.classification, Tavi::GuidValue (x.c.beams))
                        .IFC (Assigned (IFC (IfcBeam, "Beam"), { { IFCStructuralAnalysisModel, "Main Structure" } }));
        // Made for each of the four beams, unlike the column segment, with the beam's id as owner.
        x.b.Elem (x.plan, BeamSegment::GetClassInfo (), floor).Layer (x.a.beams).Owner (beam.GetId ()).Geometry (GeometryKind::Length, 6.0);
    }
}

// Places five doors and eight windows in walls that exist already: the plan of an opening names
// its host by id. MakeWalls for the same story has to run first, and its result is handed in here.
void MakeOpenings (Context& x, Tavi::Int16 floor, bool top, const StoryWalls& walls)
{
    // One entry per door, matched by position with doorPlaces below. The fourth is the door at the
    // end of a wall; the fifth is a garage door on the ground floor and an ordinary one above it.
    const Tavi::UInt32 doorVariations[] = { 0, 0, 0, DoorWallEndVariation, floor == 0 ? DoorGarageVariation : 0 };
    // West room to corridor, corridor to the north rooms, at the end of the corridor's south
    // wall; the garage door in the south front, on the upper floors the south east room's.
    const struct {
        // A reference into the walls passed in, valid for the length of this call. Both branches
        // of the fifth entry name array elements of the same type, so it too refers to the stored
        // id and not to a temporary.
        const Tavi::Id& wall;
        double          offset;
    } doorPlaces[] = { { walls.interior[0], 5.5 }, { walls.interior[2], 3.0 }, { walls.interior[2], 9.5 }, { walls.interior[1], 0.3 },
                       { floor == 0 ? walls.exterior[0] : walls.interior[1], floor == 0 ? 19.5 : 9.0 } };
    for (std::size_t d = 0; d < std::size (doorVariations); ++d) {
        const Tavi::UInt32 variation = doorVariations[d];
        // The width depends on the variation and is used twice, for the geometry and for the plan,
        // so that the two agree.
        const double width = variation == DoorGarageVariation ? 3.0 : 1.01;
        x.b.Elem (x.plan, Door::GetClassInfo (), floor, variation)
            .Layer (x.a.openings)
            .Text (TextKind::ElementId, x.NextId ("D"))
            .Geometry (GeometryKind::Width, width)
            .Plan (PlanGeometry::Opening (doorPlaces[d].wall, doorPlaces[d].offset, width))
            .Geometry (GeometryKind::Height, variation == DoorGarageVariation ? 2.5 : 2.135)
            .Geometry (GeometryKind::RevealDepth, 0.1)
            .Value (x.p.fireRating, Tavi::StringValue (variation == DoorWallEndVariation ? "EI 30" : "none"))
            .Value (x.p.supplier, Tavi::GuidValue (Guid ("{5B1C0D2E-7A3F-4E91-9C6B-2D8E4F1A3B57}")))
            .Value (x.p.inspectionTags, Tavi::StringListValue ({ "Fire Safety", "Accessibility" }))
            .Value (x.p.classification, Tavi::GuidValue (x.c.doors))
            .IFC (IFC (IfcDoor, "Door", "Pset_DoorCommon", "FireRating", PRJ::IFCPropertyRecord::Text, "EI30"));
    }
    // The corner window at the south west corner, three more in the south front, three in
    // the north front, one in the west.
    const struct {
        // The side is a position in ExteriorLines. Side 1, the east wall, has no windows; the last
        // entry is the one in the west wall.
        int    side;
        double offset;
    } windowPlaces[] = { { 0, 0.3 }, { 0, 4.0 }, { 0, 12.5 }, { 0, 15.0 }, { 2, 4.5 }, { 2, 9.0 }, { 2, 16.0 }, { 3, 6.0 } };
    for (int i = 0; i < 8; ++i) {
        // The first window is the corner window on each story this runs for. The second turns into
        // a dormer on the top story only; the rest have variation 0.
        const Tavi::UInt32 variation = i == 0 ? WindowCornerVariation : (top && i == 1 ? WindowDormerVariation : 0);
        // The widths repeat as 1.2, 1.3 and 1.4 m: window 4 is 1.3 m wide.
        const double width = 1.2 + 0.1 * (i % 3);
        // Window 7 on the ground floor is marked Existing together with the west wall it sits in.
        // If the existing wall moves to another side, this condition has to follow.
        x.b.Elem (x.plan, Window::GetClassInfo (), floor, variation)
            .Layer (x.a.openings)
            .Text (TextKind::ElementId, x.NextId ("WD"))
            .Geometry (GeometryKind::Width, width)
            .Plan (PlanGeometry::Opening (walls.exterior[windowPlaces[i].side], windowPlaces[i].offset, width))
            .Geometry (GeometryKind::Height, 1.5)
            .Geometry (GeometryKind::RevealDepth, 0.12)
            .Value (x.p.renovation, Tavi::StringValue (floor == 0 && i == 7 ? "Existing" : "New"))
            .Value (x.p.inspectionTags, Tavi::StringListValue ({ "Thermal" }))
            .Value (x.p.classification, Tavi::GuidValue (x.c.windows))
            .IFC (IFC (IfcWindow, "Window", "Pset_WindowCommon", "ThermalTransmittance", PRJ::IFCPropertyRecord::Real, "1.1"));
    }
}

// Names and categories are matched by position with the first four rows of RoomLines. Both are
// taken as references to arrays of four, so the compiler refuses a list of another length.
void MakeZonesAndFurnishing (Context& x, Tavi::Int16 floor, const char* const (&zones)[4], const AttributeIndex (&categories)[4])
{
    for (int i = 0; i < 4; ++i) {
        // The outline is kept in a variable since the area and the plan both come from it. For the
        // west room that is 9.70375 × 13.5325 m, written as 131.32 after rounding to two decimals.
        const std::vector<PlanPoint> outline = ZoneOutline (i);
        // The zone number is the story, a point and the position counted from 1 in two digits, so
        // the third zone of the first floor is 1.03. Ground floor zones belong to compartment A,
        // those above it to compartment B.
        x.b.Elem (x.plan, Room::GetClassInfo (), floor)
            .Layer (x.a.zones)
            .Text (TextKind::Name, zones[i])
            .Text (TextKind::ZoneNumber, UniString::Printf ("%d.%02d", floor, i + 1))
            .Text (TextKind::ElementId, x.NextId ("Z"))
            .Geometry (GeometryKind::Area, std::round (EDB::PolygonArea (outline) * 100.0) / 100.0)
            .Plan (PlanGeometry::Polygon (outline))
            .AttributeRef (AttributeRefKind::RoomCategory, categories[i])
            .Value (x.p.classification, Tavi::GuidValue (x.c.spaces))
            .IFC (Assigned (IFC (IfcSpace, zones[i], "Pset_SpaceCommon", "IsExternal", PRJ::IFCPropertyRecord::Logical, "false"),
                            { { IFCZone, floor == 0 ? "Fire Compartment A" : "Fire Compartment B" } }));
    }
    // This array, the names and the places run in parallel: entry 4 is the equipment object called
    // Printer at 2.0, 12.5. The loop goes by the length of this one, so the other two must not be
    // shorter.
    const Tavi::UInt32 objects[] = { ObjectFurnitureVariation, ObjectFurnitureVariation, ObjectFurnitureVariation, ObjectFurnitureVariation,
                                     ObjectEquipmentVariation, ObjectPlantVariation, 0 };
    const char* const names[] = { "Desk 160", "Desk 160", "Chair Swivel", "Chair Swivel", "Printer", "Ficus", "Coat Rack" };
    // In the west room: two desks with their chairs, the printer in the print corner, the
    // plant and the coat rack by the walls.
    const PlanGeometry places[] = { At (3.0, 3.0, Box (1.6, 0.8)), At (3.0, 6.5, Box (1.6, 0.8)), At (3.0, 3.75, Box (0.5, 0.5)),
                                    At (3.0, 7.25, Box (0.5, 0.5)), At (2.0, 12.5, Box (0.6, 0.5)), At (8.8, 13.0, Circle (0.3)),
                                    At (9.4, 0.8, Circle (0.25)) };
    // The cost rises by 40 with the position, from 80 for the first desk to 320 for the coat rack,
    // so the objects can be told apart by value.
    for (std::size_t i = 0; i < std::size (objects); ++i)
        x.b.Elem (x.plan, Object::GetClassInfo (), floor, objects[i])
            .Plan (places[i])
            .Layer (x.a.furniture)
            .Text (TextKind::Name, names[i])
            .Text (TextKind::ElementId, x.NextId ("F"))
            .Value (x.p.cost, Tavi::NumValue (80.0 + 40.0 * double (i)))
            .Value (x.p.classification, Tavi::GuidValue (x.c.furniture))
            .IFC (IFC (IfcFurnishingElement, names[i]));
    // The first lamp hangs in the west room, two in the corridor and one in the north room beside
    // it. The lamps of a story share one circuit named after it, such as Circuit L0.
    const PlanPoint lamps[] = { { 5.0, 7.0 }, { 13.5, 6.5 }, { 20.5, 6.5 }, { 13.5, 10.0 } };
    for (int i = 0; i < 4; ++i)
        x.b.Elem (x.plan, Lamp::GetClassInfo (), floor)
            .Plan (At (lamps[i].x, lamps[i].y, Circle (0.25)))
            .Layer (x.a.lamps)
            .Text (TextKind::Name, "Ceiling Lamp Round")
            .Text (TextKind::ElementId, x.NextId ("L"))
            .IFC (Assigned (IFC (IfcLightFixture, "Ceiling lamp"),
                            { { IFCDistributionSystem, "Lighting" }, { IFCCircuit, UniString::Printf ("Circuit L%d", int (floor)) } }));
}

// Annotation that carries no plan geometry and no element id. The title comes from the project's
// own floor name, so renaming a story changes this text as well.
void MakeAnnotation (Context& x, Tavi::Int16 floor, const Tavi::UniString& storyName)
{
    x.b.Elem (x.plan, Text::GetClassInfo (), floor)
        .Layer (x.a.texts)
        .Pen (PenKind::Text, 20)
        .Text (TextKind::Content, storyName)
        .Geometry (GeometryKind::FontSize, 5.0);
    // The line break inside the content is deliberate sample data: a text of two lines, which has
    // to survive being stored in the project file.
    x.b.Elem (x.plan, Text::GetClassInfo (), floor)
        .Layer (x.a.texts)
        .Pen (PenKind::Text, 1)
        .Text (TextKind::Content, "Check fire exits\nbefore handover")
        .Geometry (GeometryKind::FontSize, 2.5);
    for (const char* label : { "REI 90", "Escape route" })
        x.b.Elem (x.plan, Label::GetClassInfo (), floor).Layer (x.a.texts).Text (TextKind::Content, label).Geometry (GeometryKind::FontSize, 2.0);
    // The first two lengths are the building's width and depth; like the dimensions themselves,
    // they are plain values and do not follow the walls.
    for (double length : { 24.0, 14.0, 6.0 })
        x.b.Elem (x.plan, LinearDimension::GetClassInfo (), floor)
            .Layer (x.a.dimensions)
            .Pen (PenKind::DimLine, 1)
            .Geometry (GeometryKind::Length, length);
    x.b.Elem (x.plan, LevelDimension::GetClassInfo (), floor).Layer (x.a.dimensions).Pen (PenKind::DimLine, 1);
}

// The curtain wall and its parts, all on the ground floor. The wall runs from 2 to 12 in x, 0.6 m
// south of the front wall's centre line, which gives the length of 10. Its ids are fixed texts, so
// nothing here moves the running counter.
void MakeCurtainWall (Context& x)
{
    auto cw = x.b.Elem (x.plan, CurtainWall::GetClassInfo (), 0)
                  .Layer (x.a.curtainWall)
                  .Text (TextKind::ElementId, "CW-01")
                  .Geometry (GeometryKind::Length, 10.0)
                  .Plan (WallLine { 2, -0.6, 12, -0.6 }.Plan (0.15))
                  .Geometry (GeometryKind::Height, 9.0)
                  .IFC (Assigned (IFC (IfcCurtainWall, "Entrance facade"),
                                  { { IFCGroup, "Building Envelope" }, { IFCSystem, "Facade System" } }));
    // The id ties the parts to their wall: the parts below have it as owner, and so the wall had
    // to be made first.
    const Tavi::Id owner = cw.GetId ();
    x.b.Elem (x.plan, CWSegment::GetClassInfo (), 0).Layer (x.a.curtainWall).Owner (owner).Geometry (GeometryKind::Length, 10.0);
    // Six frames of 9.0, the height of the wall, and four of 10.0, its length. The cap and box
    // names are those of the two frame parts in the library.
    for (int i = 0; i < 10; ++i)
        x.b.Elem (x.plan, CWFrame::GetClassInfo (), 0)
            .Layer (x.a.curtainWall)
            .Owner (owner)
            .Text (TextKind::Name, i < 6 ? "Frame Cap 60" : "Frame Box 50")
            .Geometry (GeometryKind::Length, i < 6 ? 9.0 : 10.0)
            .AttributeRef (AttributeRefKind::BuildingMaterial, x.a.steel)
            .IFC (Assigned (IFC (IfcMember, "Mullion"), { { IFCSystem, "Facade System" } }));
    // Panels 3 and 7 are spandrels with a metal surface, and the other six are glass. Name and
    // surface use the same condition and have to be changed together.
    for (int i = 0; i < 8; ++i)
        x.b.Elem (x.plan, CWPanel::GetClassInfo (), 0)
            .Layer (x.a.curtainWall)
            .Owner (owner)
            .Text (TextKind::Name, i % 4 == 3 ? "Panel Spandrel" : "Panel Glass Double")
            .Geometry (GeometryKind::Area, 5.6)
            .AttributeRef (AttributeRefKind::Surface, i % 4 == 3 ? x.a.metal : x.a.glazing)
            .IFC (Assigned (IFC (IfcPlate, "Panel"), { { IFCSystem, "Facade System" } }));
    for (int i = 0; i < 4; ++i)
        x.b.Elem (x.plan, CWJunction::GetClassInfo (), 0).Layer (x.a.curtainWall).Owner (owner).Text (TextKind::Name, "Junction Standard");
    for (int i = 0; i < 2; ++i)
        x.b.Elem (x.plan, CWAccessory::GetClassInfo (), 0).Layer (x.a.curtainWall).Owner (owner).Text (TextKind::Name, "Accessory Sun Fin");
}

// Parts are owned at two levels: treads, risers and the structure belong to the stair, while the
// parts of a railing belong to that railing. The railings themselves have no owner and are linked
// to the stair by the assignment name they share.
void MakeStairAndRailings (Context& x)
{
    auto stair = x.b.Elem (x.plan, Stair::GetClassInfo (), -1)
                     .Layer (x.a.stairs)
                     .Text (TextKind::ElementId, "ST-01")
                     .Geometry (GeometryKind::Height, 12.0)
                     .Plan (PlanGeometry::Polygon (Rectangle (11.0, 1.0, 16.0, 3.5)))
                     .Value (x.p.classification, Tavi::GuidValue (x.c.stairs))
                     .IFC (Assigned (IFC (IfcStair, "Main stair"), { { IFCBuildingSystem, "Vertical Circulation" } }));
    const Tavi::Id owner = stair.GetId ();
    // Treads and risers are made in pairs. The 16 risers of 0.1875 add up to 3.0, the height of
    // the basement story.
    for (int i = 0; i < 16; ++i) {
        x.b.Elem (x.plan, StairTread::GetClassInfo (), -1).Layer (x.a.stairs).Owner (owner).Geometry (GeometryKind::Width, 1.2);
        x.b.Elem (x.plan, StairRiser::GetClassInfo (), -1).Layer (x.a.stairs).Owner (owner).Geometry (GeometryKind::Height, 0.1875);
    }
    x.b.Elem (x.plan, StairStructure::GetClassInfo (), -1).Layer (x.a.stairs).Owner (owner).AttributeRef (AttributeRefKind::BuildingMaterial, x.a.concrete);
    for (const char* side : { "RL-L", "RL-R" }) {
        // The fourth character of the id tells the side: L puts the railing at y 3.5 and R at 1.0,
        // the two long edges of the stair's outline. An id of another form would end up on the
        // right-hand side.
        const double y = side[3] == 'L' ? 3.5 : 1.0;
        auto railing = x.b.Elem (x.plan, Railing::GetClassInfo (), -1).Layer (x.a.stairs).Text (TextKind::ElementId, side)
                           .Plan (WallLine { 11.0, y, 16.0, y }.Plan (0.05)).IFC (Assigned (IFC (IfcRailing, "Stair railing"), { { IFCBuildingSystem, "Vertical Circulation" } }));
        // From here on the owner is the railing. Using the stair's id would hang both sets of
        // parts on the stair and leave the railings empty.
        const Tavi::Id rail = railing.GetId ();
        x.b.Elem (x.plan, RailingSegment::GetClassInfo (), -1).Layer (x.a.stairs).Owner (rail).Geometry (GeometryKind::Length, 6.4);
        x.b.Elem (x.plan, RailingToprail::GetClassInfo (), -1).Layer (x.a.stairs).Owner (rail).AttributeRef (AttributeRefKind::BuildingMaterial, x.a.timber);
        x.b.Elem (x.plan, RailingHandrail::GetClassInfo (), -1).Layer (x.a.stairs).Owner (rail).AttributeRef (AttributeRefKind::BuildingMaterial, x.a.steel);
        for (int i = 0; i < 3; ++i)
            x.b.Elem (x.plan, RailingPost::GetClassInfo (), -1).Layer (x.a.stairs).Owner (rail).Geometry (GeometryKind::Height, 1.0);
        for (int i = 0; i < 2; ++i)
            x.b.Elem (x.plan, RailingNode::GetClassInfo (), -1).Layer (x.a.stairs).Owner (rail);
        for (int i = 0; i < 8; ++i)
            x.b.Elem (x.plan, RailingBaluster::GetClassInfo (), -1).Layer (x.a.stairs).Owner (rail).Geometry (GeometryKind::Height, 0.9);
        x.b.Elem (x.plan, RailingPanel::GetClassInfo (), -1).Layer (x.a.stairs).Owner (rail).AttributeRef (AttributeRefKind::Surface, x.a.glazing);
    }
}

// Single elements that belong to no story's routine. The roof's pitches meet at y 7, half the
// building's depth, and reach 0.5 m beyond the centre lines of the walls; the angle of 0.5236 is
// 30 degrees in radians.
void MakeRoofAndMore (Context& x)
{
    // Two pitches meeting at the ridge along the building, overhanging the walls.
    for (int i = 0; i < 2; ++i)
        x.b.Elem (x.plan, Roof::GetClassInfo (), 2)
            .Plan (PlanGeometry::Polygon (i == 0 ? Rectangle (-0.5, -0.5, 24.5, 7.0) : Rectangle (-0.5, 7.0, 24.5, 14.5)))
            .Layer (x.a.roofs)
            .Text (TextKind::ElementId, x.NextId ("R"))
            .Geometry (GeometryKind::Angle, 0.5236)
            .Geometry (GeometryKind::Area, 180.0)
            .AttributeRef (AttributeRefKind::Composite, x.a.roof)
            .Value (x.p.classification, Tavi::GuidValue (x.c.roofs))
            .IFC (IFC (IfcRoof, "Pitched roof"));
    // One skylight in each pitch: the plain one at y 3.5 in the south, the flat one at y 10.5 in
    // the north. The zero is written as a UInt32 so that both items of the list have the same
    // type.
    for (Tavi::UInt32 variation : { Tavi::UInt32 (0), SkylightFlatVariation })
        x.b.Elem (x.plan, Skylight::GetClassInfo (), 2, variation).Layer (x.a.openings).Text (TextKind::ElementId, x.NextId ("SK")).Geometry (GeometryKind::Width, 0.94)
            .Plan (variation == 0 ? At (6.0, 3.5, Box (0.94, 1.2)) : At (18.0, 10.5, Box (0.94, 1.2)));
    // In front of the entrance: the canopy over the curtain wall and the wind screen beside it.
    x.b.Elem (x.plan, Shell::GetClassInfo (), 0).Layer (x.a.roofs).Text (TextKind::ElementId, "SH-01").Text (TextKind::Name, "Entrance canopy")
        .Plan (PlanGeometry::Polygon (Rectangle (3.0, -2.6, 11.0, -0.8)));
    x.b.Elem (x.plan, FreeShape::GetClassInfo (), 0).Layer (x.a.general).Text (TextKind::Name, "Lobby sculpture").AttributeRef (AttributeRefKind::Surface, x.a.metal)
        .Plan (At (7.0, 10.0, Circle (0.6)));
    // The outline runs round the first skylight, which covers 5.53 to 6.47 by 2.9 to 4.1; moving
    // the skylight means moving this too.
    x.b.Elem (x.plan, FreeShape::GetClassInfo (), 2).Layer (x.a.roofs).Text (TextKind::Name, "Roof light well").AttributeRef (AttributeRefKind::Surface, x.a.glazing)
        .Plan (PlanGeometry::Polygon (Rectangle (5.4, 2.8, 6.6, 4.2)));
    x.b.Elem (x.plan, Mesh::GetClassInfo (), -1).Layer (x.a.general).Text (TextKind::Name, "Terrain").Geometry (GeometryKind::Area, 1200.0);
    x.b.Elem (x.plan, Opening::GetClassInfo (), 0).Layer (x.a.openings).Text (TextKind::ElementId, "OP-01").Plan (At (15.5, 3.5, Box (1.0, 1.0)));
}

// The bathroom core module, placed on the first and second floor, with a sink unit module
// nested inside it.
void MakeHotlinkedModules (Context& x)
{
    // Each file is registered as a source once, outside the loop. The nodes made for the two
    // stories then point to the same source GUID, so two placements do not look like two files.
    const Guid source = x.b.HotlinkSource ("/projects/modules/Bathroom Core.pln");
    const Guid sinkSource = x.b.HotlinkSource ("/projects/modules/Sink Unit.pln");
    for (Tavi::Int16 floor : { Tavi::Int16 (1), Tavi::Int16 (2) }) {
        // The chain is source, node, group, elements: the node stands for the module on this
        // story, the group for its placement, and elements join through their Module call. The
        // node is changed through the returned handle after it has been made.
        auto node = x.b.HotlinkNode ("Bathroom Core", floor, PRJ::HotlinkNode::FloorModule, source);
        node->SetReferenceFloorName ("Ground Floor");
        // The cache needs an id and content, and both end up in the project file. The content is a
        // short text here and not a real model.
        node->SetCache (x.b.NextGuid (), PRJ::HotlinkCacheRawData::FromText ("Bathroom Core.pln, revision 7"));
        auto group = x.b.HotlinkGroup (node);
        x.b.HotlinkElem (x.plan, group);
        // The core stands in the north east corner of the east north room.
        const WallLine coreLines[2] = { { 21.2, 13.77, 21.2, 11.37 }, { 21.2, 11.37, 23.6, 11.37 } };
        // Declared outside the loop, because the door made after it needs the id of the first wall
        // as its host.
        Tavi::Id coreWall;
        for (int i = 0; i < 2; ++i) {
            // Both core lines are 2.4 long, from 13.77 to 11.37 and from 21.2 to 23.6. These walls
            // get no reference line offset here; MakeOpeningAnchorsAndReveals sets it later and
            // finds them by their group.
            const Tavi::Id wall = x.b.Elem (x.plan, Wall::GetClassInfo (), floor)
                                      .Layer (x.a.module)
                                      .Text (TextKind::ElementId, x.NextId ("MW"))
                                      .Geometry (GeometryKind::Length, 2.4)
                                      .Plan (coreLines[i].Plan (0.125))
                                      .AttributeRef (AttributeRefKind::Composite, x.a.interiorWall)
                                      .Module (group)
                                      .GetId ();
            if (i == 0)
                coreWall = wall;
        }
        x.b.Elem (x.plan, Door::GetClassInfo (), floor).Layer (x.a.module).Text (TextKind::ElementId, x.NextId ("MD")).Module (group)
            .Plan (PlanGeometry::Opening (coreWall, 1.0, 0.9));
        x.b.Elem (x.plan, Object::GetClassInfo (), floor, ObjectEquipmentVariation).Layer (x.a.module).Text (TextKind::Name, "WC").Module (group)
            .Plan (At (22.6, 13.2, Box (0.4, 0.7)));
        // The sink unit is a module inside the module: its group is made with the core's group as
        // parent. The basin joins the inner group only, and reaches the core through that parent.
        auto sinkNode = x.b.HotlinkNode ("Sink Unit", floor, PRJ::HotlinkNode::StandaloneModule, sinkSource);
        auto sinkGroup = x.b.HotlinkGroup (sinkNode, group);
        x.b.Elem (x.plan, Object::GetClassInfo (), floor, ObjectEquipmentVariation).Layer (x.a.module).Text (TextKind::Name, "Basin").Module (sinkGroup)
            .Plan (At (23.3, 12.4, Box (0.5, 0.4)));
    }
}

void MakeXRef (Context& x)
{
    // The GUID returned marks the elements below as coming from this file. They lie on the site
    // layer with it, but it is the XRef call and not the layer that records where they come from.
    const Guid xref = x.b.XRef ("/projects/refs/Site Survey.dwg", "Site Survey");
    for (int i = 0; i < 4; ++i)
        x.b.Elem (x.plan, Line::GetClassInfo (), 0).Layer (x.a.site).Pen (PenKind::Line, 91).Geometry (GeometryKind::Length, 40.0).XRef (xref);
    x.b.Elem (x.plan, Polyline::GetClassInfo (), 0).Layer (x.a.site).Text (TextKind::Name, "Site boundary").XRef (xref);
    x.b.Elem (x.plan, Tree::GetClassInfo (), 0).Layer (x.a.site).Text (TextKind::Name, "Oak").XRef (xref);
}

// Works without a context because its elements go into sets of their own and take no running ids.
// It has to come before MakeMoreReferences, which looks for the detail made here.
void MakeDetails (ProjectBuilder& b, const Attributes& a)
{
    auto detail = b.ElemSet (PRJ::ElemSetKind::Detail, "D-01 Window Sill");
    b.Elem (*detail, Line::GetClassInfo (), 0).Layer (a.general).Pen (PenKind::Line, 3);
    b.Elem (*detail, Fill::GetClassInfo (), 0).Layer (a.general).AttributeRef (AttributeRefKind::CoverFill, Tavi::AttributeIndex (2));
    b.Elem (*detail, Text::GetClassInfo (), 0).Layer (a.texts).Text (TextKind::Content, "Sill flashing");
    auto worksheet = b.ElemSet (PRJ::ElemSetKind::Worksheet, "WS-01 Core Layout");
    b.Elem (*worksheet, Polyline::GetClassInfo (), 1).Layer (a.general);
    // The section and the layout stay without elements: element sets may be empty, and readers of
    // the project should expect that.
    b.ElemSet (PRJ::ElemSetKind::Section, "S-01 Section A");
    b.ElemSet (PRJ::ElemSetKind::Layout, "A-101 Ground Floor Plan");
}

// ---- where elements come from, and opening geometry -----------------------------------------

// A stand-alone entrance canopy module placed twice in the floor plan and once in the sill
// detail (its file name written in other letter cases there: one module; the canopy of
// each placement lies in the floor plan), a second
// source node for the site survey X-ref (the same reference, listed once) and a neighbour
// buildings X-ref.
void MakeMoreReferences (ProjectBuilder& b, const Attributes& a)
{
    // The floor plan is reached through the project and not through a context. What comes back
    // from the project is a const reference, so the set is looked up again by GUID to get one that
    // elements can be added to.
    PRJ::Project& project = b.GetProject ();
    const Tavi::ConstRef<PRJ::ElemSet> floorPlan = project.GetFloorPlanElemSet ();
    const Tavi::Ref<PRJ::ElemSet> plan = project.FindElemSet (floorPlan->GetGuid ());
    const Guid canopySource = b.HotlinkSource ("/projects/modules/Entrance Canopy.pln");
    // Each canopy is 4 m wide and the next starts 7 m further on: 2 to 6, 9 to 13 and 16 to 20.
    // That leaves gaps of 3 m and keeps all three within the 24 m front.
    double canopyX = 2.0;
    for (const char* name : { "Entrance Canopy", "Entrance Canopy", "ENTRANCE CANOPY" }) {
        auto node = b.HotlinkNode (name, 1, PRJ::HotlinkNode::StandaloneModule, canopySource);
        auto group = b.HotlinkGroup (node);
        // The comparison has to tell the letter cases apart, as that is the one difference between
        // the third name and the others.
        const bool inDetail = UniString (name) == "ENTRANCE CANOPY";
        // The floor plan is the starting choice. For the third placement the sets are searched for
        // a detail; with several, the last one would be taken, and without one the floor plan
        // would remain.
        PRJ::ElemSet* set = plan.Get ();
        if (inDetail)
            for (const Tavi::Ref<PRJ::ElemSet>& candidate : project.GetElemSets ())
                if (candidate->GetKind () == PRJ::ElemSetKind::Detail)
                    set = candidate.Get ();
        // The placement goes into the chosen set, but the canopy slab below goes into the floor
        // plan each time. For the third module the two therefore lie in different sets, joined by
        // the group.
        b.HotlinkElem (*set, group);
        b.Elem (*plan, Slab::GetClassInfo (), 1).Layer (a.module).Text (TextKind::Name, "Canopy").Module (group)
            .Plan (PlanGeometry::Polygon (Rectangle (canopyX, -1.8, canopyX + 4.0, -0.25)));
        canopyX += 7.0;
    }

    PRJ::SourceReferenceRoot& root = project.GetProjectData ().GetSourceReferenceRoot ();
    // Goes over a copy of the node list, since AddNode below adds to the root's own list, and
    // growing a list while looping over it would break the loop.
    for (const Tavi::Ref<PRJ::SourceNode>& node : Tavi::Array<Tavi::Ref<PRJ::SourceNode>> (root.GetNodes ())) {
        if (!node->IsXRefNode () || node->GetSourceReference () == nullptr)
            continue;
        // Nodes without a reference have been skipped, so the pointer can be followed. At this
        // point the survey is the X-ref to be found, because the neighbours' one is made after the
        // loop.
        const PRJ::SourceReference& survey = *node->GetSourceReference ();
        // The new node has its own GUID and an archive path, but its reference repeats the object
        // GUID, path and name of the survey. By comparing references the two count as one; by
        // comparing nodes they are two.
        root.AddNode (Tavi::NewRef<PRJ::SourceNode> (PRJ::SourceNode::Kind::XRef, b.NextGuid (), "/projects/refs/archive/Site Survey.dwg",
                                                     Tavi::NewOwner<PRJ::SourceReference> (survey.GetObjectGuid (), survey.GetFilePath (),
                                                                                            survey.GetName ())));
        // One extra node is enough. Stopping here also keeps a second X-ref, if one were added
        // earlier, from being doubled as well.
        break;
    }
    const Guid neighbours = b.XRef ("/projects/refs/Neighbour Buildings.dwg", "Neighbour Buildings");
    for (int i = 0; i < 2; ++i)
        b.Elem (*plan, Polyline::GetClassInfo (), 0).Layer (a.site).Text (TextKind::Name, "Neighbour outline").XRef (neighbours);
}

// Anchors and reveal anchors of the doors, windows and skylights, in their order: the six
// anchors in turn (the story anchors to the story above, the top story's own at the top),
// reveals measured from the outside and inside face alternately; the module walls' reference
// lines lie off their centre.
void MakeOpeningAnchorsAndReveals (PRJ::Project& project)
{
    // Runs over the finished element sets, so openings added later get no anchors. The three class
    // GUIDs are looked up once, before the loops, and the top story is taken from the project's
    // floors instead of being written as 2.
    const Guid door = Door::GetClassInfo ().GetClassGuid ();
    const Guid window = Window::GetClassInfo ().GetClassGuid ();
    const Guid skylight = Skylight::GetClassInfo ().GetClassGuid ();
    const Tavi::Int16 topStory = project.GetFloorStructure ().GetLastFloorIndex ();
    // Counts doors, windows and skylights together across all sets. The values depend on the order
    // of the elements: a new door early in the plan shifts the anchors of the openings after it.
    Tavi::Int32 opening = 0;
    for (const Tavi::Ref<PRJ::ElemSet>& set : project.GetElemSets ()) {
        for (const Tavi::Ref<EDB::GeneralElem>& elem : set->GetElems ()) {
            const Guid& elemClass = elem->GetClassGuid ();
            // Walls are dealt with before the test for openings, which would skip them. Only those
            // in a hotlink group are changed; the offset of -0.0625 is half of their 0.125
            // thickness.
            if (elemClass == Wall::GetClassInfo ().GetClassGuid () && project.GetElemHotlinkGroup (elem->GetId ()) != nullptr)
                elem->SetGeometry (GeometryKind::RefLineOffset, -0.0625);
            if (elemClass != door && elemClass != window && elemClass != skylight)
                continue;
            // Anchors run from 0 to 5 and start again. The reveal below uses the same count with
            // 2, and since 6 is even, even anchors go with reveal 0 and odd ones with reveal 1.
            const Tavi::Int32 anchor = opening % 6;
            elem->SetValue (MirelEF::OpeningAnchorGuid, Tavi::IntValue (anchor));
            // Anchors 2 and 5 are the story anchors and need a story to go with them. The next
            // story up is used, limited to the top one: from story 0 that is 1, and from story 2
            // it is min (3, 2) = 2.
            if (anchor == 2 || anchor == 5)
                elem->SetValue (MirelEF::OpeningAnchorStoryGuid,
                                Tavi::IntValue (std::min<Tavi::Int32> (elem->GetFloorIndex () + 1, topStory)));
            if (elemClass != skylight)
                elem->SetValue (MirelEF::RevealAnchorGuid, Tavi::IntValue (opening % 2));
            // Skylights move the count on too, although they get no reveal, so the openings after
            // them keep their place in the cycle.
            ++opening;
        }
    }
}

// ---- stored criteria sets ---------------------------------------------------------------

Tavi::Owner<MirelEF::CompositeCriterion> AnyOf ()
{
    // An empty group whose members are alternatives. The callers fill it before handing it on:
    // with element types, or with a single test.
    return Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::Or);
}

Tavi::Owner<MirelEF::ICriterion> TypeCriterion (const MirelElem::IToolRegistry& registry, const ClassInfo& info)
{
    // The class is translated into the tool type that criteria work with, which takes the
    // registry. Criteria without a fixed type are made directly, with no call to this function.
    return Tavi::NewOwner<MirelEF::ElemTypeCriterion> (MirelEF::CreateCritToolTypeByElemType (registry, info.GetBaseElemType ()));
}

Tavi::Owner<MirelEF::ICriterion> PropertyTest (const PRJ::Project& project, const Guid& property, MirelEF::CriteriaOperatorEnum op,
                                               const Tavi::DynamicValue& value)
{
    // Fails early in two cases, each with its own message: a GUID with no definition in the
    // project, or a value that gives no condition for that definition and operator. A mistake in
    // the sample data stops the build instead of leaving a criteria set short of a test.
    const auto definition = project.GetPropertyQuery ().GetDefinition (property);
    if (definition == nullptr)
        throw Tavi::Exception ("sample building: no property " + property.ToString ());
    const Tavi::Owner<MirelEF::PropertyCondition> condition = MirelEF::PropertyConditionFactory::Create (*definition, op, value);
    if (condition == nullptr)
        throw Tavi::Exception ("sample building: value does not fit " + definition->GetName ().ToUtf8 ());
    return Tavi::NewOwner<MirelEF::PropertyCriterion> (*condition);
}

// all-of (any-of (types), any-of (test)...), the form the editor gives stored sets.
Tavi::Owner<MirelEF::CriterionExpression> Expression (Tavi::Owner<MirelEF::CompositeCriterion> types,
                                                      Tavi::Array<Tavi::Owner<MirelEF::ICriterion>> tests)
{
    // For the fire-rated set the result is all-of (any-of (Wall, Slab), any-of (fire rating
    // contains 90)). The types come first, and each test is wrapped in a group of its own, even
    // when it is alone in it.
    auto root = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::And);
    root->AddCriterion (std::move (types));
    // The loop takes the tests by non-const reference because it moves them out of the array; the
    // array is left with empty owners.
    for (Tavi::Owner<MirelEF::ICriterion>& test : tests) {
        auto anyOf = AnyOf ();
        anyOf->AddCriterion (std::move (test));
        root->AddCriterion (std::move (anyOf));
    }
    return Tavi::NewOwner<MirelEF::CriterionExpression> (std::move (root));
}

// Runs after the attributes and properties exist, as the tests hold layer indexes and property
// GUIDs from them. Each set is built in a block of its own, since its parts are moved away and
// must not be used again.
void MakeCriteriaSets (ProjectBuilder& b, const Attributes& a, const Properties& p)
{
    const PRJ::Project& project = b.GetProject ();
    const auto registry = ToolRegistry::CreateDefault ();
    const auto store = [&] (const char* name, Tavi::Owner<MirelEF::CriterionExpression> expression, bool shared) {
        b.CriteriaSet (name, std::move (expression), shared);
    };

    {
        auto types = AnyOf ();
        types->AddCriterion (TypeCriterion (*registry, Wall::GetClassInfo ()));
        Tavi::Array<Tavi::Owner<MirelEF::ICriterion>> tests;
        // The layer is compared by index number and not by name. The number comes from the
        // attributes of this project, so the set goes on finding the layer after it is renamed.
        tests.Push (PropertyTest (project, Property::IdAndCategoriesLayerPropertyId, MirelEF::Equal, Tavi::IntValue (a.exteriorWalls.ToInt32 ())));
        store ("Exterior Walls", Expression (std::move (types), std::move (tests)), false);
    }
    {
        auto types = AnyOf ();
        types->AddCriterion (TypeCriterion (*registry, Door::GetClassInfo ()));
        types->AddCriterion (TypeCriterion (*registry, Window::GetClassInfo ()));
        Tavi::Array<Tavi::Owner<MirelEF::ICriterion>> tests;
        tests.Push (PropertyTest (project, Property::PositioningHomeStoryPropertyId, MirelEF::Equal, Tavi::IntValue (1)));
        store ("Doors and Windows on the First Floor", Expression (std::move (types), std::move (tests)), false);
    }
    {
        auto types = AnyOf ();
        // Made without a type, so no class is named and the selecting is left to the test that
        // follows. The same form is used for the demolition and the structural model sets.
        types->AddCriterion (Tavi::NewOwner<MirelEF::ElemTypeCriterion> ());
        Tavi::Array<Tavi::Owner<MirelEF::ICriterion>> tests;
        tests.Push (PropertyTest (project, p.loadBearing, MirelEF::Equal, Tavi::BoolValue (true)));
        store ("Load-Bearing Structure", Expression (std::move (types), std::move (tests)), false);
    }
    {
        auto types = AnyOf ();
        types->AddCriterion (TypeCriterion (*registry, Wall::GetClassInfo ()));
        types->AddCriterion (TypeCriterion (*registry, Slab::GetClassInfo ()));
        Tavi::Array<Tavi::Owner<MirelEF::ICriterion>> tests;
        // A part of the text is enough here: "REI 90" matches, while "REI 120", "EI 30" and the
        // default "none" do not. The basement walls, rated REI 120, are therefore not found.
        tests.Push (PropertyTest (project, p.fireRating, MirelEF::Contains, Tavi::StringValue ("90")));
        store ("Fire-Rated Walls and Slabs (90 min)", Expression (std::move (types), std::move (tests)), false);
    }
    {
        auto types = AnyOf ();
        types->AddCriterion (Tavi::NewOwner<MirelEF::ElemTypeCriterion> ());
        Tavi::Array<Tavi::Owner<MirelEF::ICriterion>> tests;
        // The text has to be one of the renovation enumeration and is spelled as in
        // MakeProperties. Of the sets made here, this is the one stored as shared.
        tests.Push (PropertyTest (project, p.renovation, MirelEF::Equal, Tavi::StringValue ("To Be Demolished")));
        store ("To Be Demolished", Expression (std::move (types), std::move (tests)), true);
    }
    {
        // Kind 7 (structural analysis model) by name: the criterion type that names one.
        FindAndSelect::IFCAssignmentCondition condition;
        // The name is the text that slabs, columns and beams were given as their assignment in
        // MakeStructure. It is matched by name, so a different spelling here would find none of
        // them.
        condition.SetIFCAssignment ({ 15, "Main Structure" });
        auto types = AnyOf ();
        types->AddCriterion (Tavi::NewOwner<MirelEF::ElemTypeCriterion> ());
        Tavi::Array<Tavi::Owner<MirelEF::ICriterion>> tests;
        tests.Push (Tavi::NewOwner<FindAndSelect::IFCAssignmentCriterion> (condition, MirelEF::IFCAssignmentGuid));
        store ("IFC Structural Model: Main Structure", Expression (std::move (types), std::move (tests)), false);
    }
}

// Values for the property kinds the criteria editor tells apart and the building has no
// other use for: texts with styles, alignments, fonts and leadings, a vertical canopy, and
// custom lists of texts and of numbers.
void MakePropertyKindSamples (Context& x)
{
    // The definitions are local to this function because nothing else refers to them. They are
    // made after the criteria sets, none of which tests them.
    const Guid group = x.b.PropertyGroup ("Survey");
    const Guid keywords = x.b.CustomProperty ("Keywords", group, Property::StringValueType, Property::MeasureDefault,
                                              Property::ListCollectionType);
    const Guid sensors = x.b.CustomProperty ("Sensor Numbers", group, Property::IntegerValueType, Property::MeasureInteger,
                                             Property::ListCollectionType);
    const Guid slope = x.b.CustomProperty ("Survey Slope", group, Property::RealValueType, Property::MeasureAngle);
    // Both sample rooms use row 4 of the room lines, which the story zones leave free, and numbers
    // ending in .09, clear of the .01 to .04 that the story zones take.
    x.b.Elem (x.plan, Room::GetClassInfo (), 1).Layer (x.a.zones).Text (TextKind::Name, "Quiet Room").Text (TextKind::ZoneNumber, "1.09")
        .Plan (PlanGeometry::Polygon (ZoneOutline (4)))
        .AttributeRef (AttributeRefKind::RoomCategory, x.a.office)
        .Value (keywords, Tavi::StringListValue ({ "daylight", "quiet" }))
        .Value (sensors, Tavi::IntValue (7));
    x.b.Elem (x.plan, Room::GetClassInfo (), 2).Layer (x.a.zones).Text (TextKind::Name, "Archive Room").Text (TextKind::ZoneNumber, "2.09")
        .Plan (PlanGeometry::Polygon (ZoneOutline (4)))
        .AttributeRef (AttributeRefKind::RoomCategory, x.a.technical)
        .Value (keywords, Tavi::StringListValue ({ "dark", "dry" }))
        .Value (sensors, Tavi::IntValue (12));
    // The angle is a quarter turn in radians, which makes the screen upright. The same value is
    // stored in the Survey Slope property, so a test on an angle has something to find. In plan
    // the screen is just 0.15 m wide.
    x.b.Elem (x.plan, Shell::GetClassInfo (), 0).Layer (x.a.roofs).Text (TextKind::ElementId, "SH-02").Text (TextKind::Name, "Wind screen")
        .Plan (PlanGeometry::Polygon (Rectangle (12.2, -2.6, 12.35, -0.8)))
        .Geometry (GeometryKind::Angle, 1.5707963267948966)
        .Value (slope, Tavi::NumValue (1.5707963267948966));
    // One row per text, with values that differ between rows so that a filter can tell them apart.
    // The second row joins two style flags with a bitwise or, giving 5.
    const struct {
        const char* content;
        Tavi::Int64 styles;
        Tavi::Int64 alignment;
        const char* font;
        Tavi::Int64 leading;
    } texts[] = { { "Fire exit", 2, 1, "Arial", 100 }, { "NOTE", 1 | 4, -1, "Courier New", 150 }, { "Plan title", 0, 0, "Verdana", 100 } };
    // The font is given by family name in the table but stored as a number, so it is turned into
    // an id here. The other values go in as they stand.
    for (const auto& text : texts)
        x.b.Elem (x.plan, Text::GetClassInfo (), 0)
            .Layer (x.a.texts)
            .Pen (PenKind::Text, 2)
            .Text (TextKind::Content, text.content)
            .Geometry (GeometryKind::FontSize, 3.5)
            .Value (Property::FloorPlanTextStylesPropertyId, Tavi::IntValue (text.styles))
            .Value (Property::FloorPlanTextAlignmentsPropertyId, Tavi::IntValue (text.alignment))
            .Value (Property::FloorPlanTextFontsPropertyId, Tavi::IntValue (DG::FontFamilyToId (text.font)))
            .Value (Property::FloorPlanTextLeadingsPropertyId, Tavi::IntValue (text.leading));
}

}  // namespace

// The order of the steps is part of the result: later steps use indexes, GUIDs and ids that
// earlier ones made, and the running element numbers follow the order of the calls. The builder
// owns the project until Build hands it over.
Tavi::Owner<PRJ::Project> BuildSampleBuilding ()
{
    ProjectBuilder b (0x53616D706C65);
    b.Name ("Sample Office Building");
    // Each level is the level plus the height of the story below: -3.0 + 3.0 = 0, then 3.5, then
    // 3.5 + 3.2 = 6.7. A changed height means changing the levels above it too.
    b.Floor (-1, "Basement", -3.0, 3.0).Floor (0, "Ground Floor", 0.0, 3.5).Floor (1, "First Floor", 3.5, 3.2).Floor (2, "Second Floor", 6.7, 3.2);
    b.User (Tavi::Id (b.NextGuid ()), "Mira Architect").Permission (1023);
    b.GetProject ().GetProjectData ().GetTeamProjectState ().SetPublicContainerState (PRJ::PublicContainerState::NotShared);

    const Attributes a = MakeAttributes (b);
    Guid system;
    // Sets the system variable as well as returning the classes, which is why it has to come
    // before MakeProperties on the next line.
    const Classes c = MakeClassification (b, system);
    const Properties p = MakeProperties (b, system);
    MakeLibrary (b);

    const Tavi::Ref<PRJ::ElemSet> plan = b.FloorPlan ("Floor Plan");
    // The values are taken in the order of the members, and the counter keeps its initial 0. The
    // set behind the plan reference is also held by the variable above for as long as the context
    // is in use.
    Context x { b, a, p, c, *plan };
    // Rows are stories 0 to 2 and columns are the rooms of ZoneOutline. The categories below have
    // the same shape; a name changed here may need another category there.
    const char* const storyZones[3][4] = { { "Lobby", "Reception", "Meeting Room", "Plant Room" },
                                          { "Open Office", "Corridor", "Meeting Room", "Washroom" },
                                          { "Open Office", "Corridor", "Board Room", "Washroom" } };
    const AttributeIndex storyCategories[3][4] = { { a.circulation, a.office, a.meeting, a.technical },
                                                  { a.office, a.circulation, a.meeting, a.sanitary },
                                                  { a.office, a.circulation, a.meeting, a.sanitary } };
    // The basement has no openings, so the wall ids returned are not kept. Its slab and single
    // storage zone are made right here, as MakeStructure would add columns and beams and the zone
    // routine four rooms.
    MakeWalls (x, -1, true);
    x.b.Elem (x.plan, Slab::GetClassInfo (), -1).Layer (a.slabs).Text (TextKind::ElementId, x.NextId ("SL")).AttributeRef (AttributeRefKind::Composite, a.slab)
        .Plan (PlanGeometry::Polygon (Rectangle (0, 0, BuildingWidth, BuildingDepth)))
        .Value (p.loadBearing, Tavi::BoolValue (true));
    x.b.Elem (x.plan, Room::GetClassInfo (), -1).Layer (a.zones).Text (TextKind::Name, "Storage").Text (TextKind::ZoneNumber, "-1.01")
        .Plan (PlanGeometry::Polygon (ZoneOutline (0, true)))
        .AttributeRef (AttributeRefKind::RoomCategory, a.technical)
        .IFC (Assigned (IFC (IfcSpace, "Storage"), { { IFCZone, "Fire Compartment A" }, { IFCSpatialZone, "Basement Storage" } }));
    // The story number is also the row in the two tables, so this loop cannot include the
    // basement, whose index is -1.
    for (Tavi::Int16 floor = 0; floor <= 2; ++floor) {
        // Kept for this round of the loop only, for MakeOpenings to place doors and windows in the
        // walls of the same story.
        const StoryWalls walls = MakeWalls (x, floor, false);
        MakeStructure (x, floor);
        MakeOpenings (x, floor, floor == 2, walls);
        MakeZonesAndFurnishing (x, floor, storyZones[floor], storyCategories[floor]);
        // The floor found is used without a test, which relies on stories 0 to 2 having been
        // declared at the start.
        MakeAnnotation (x, floor, b.GetProject ().GetFloorStructure ().FindFloor (floor)->name);
    }
    MakeCurtainWall (x);
    MakeStairAndRailings (x);
    MakeRoofAndMore (x);
    MakeHotlinkedModules (x);
    MakeXRef (x);
    // Has to stand before MakeMoreReferences, which puts one placement into the detail made here.
    // MakeXRef has to come earlier for a similar reason: its survey is the reference that gets a
    // second node.
    MakeDetails (b, a);
    MakeCriteriaSets (b, a, p);
    MakeMoreReferences (b, a);
    // Comes after the steps that add doors, windows, skylights and module walls, as it changes
    // what is in the sets at that moment. The samples added after it include none of these.
    MakeOpeningAnchorsAndReveals (b.GetProject ());
    MakePropertyKindSamples (x);
    return b.Build ();
}

}  // namespace SampleHost
