/*
 * Builds the static ClassInfo objects of the built-in element classes and finds them by GUID or
 * tag. One macro table feeds both the GetClassInfo definitions and the list of all classes, so a
 * new row reaches both at once. FindBuiltInClassInfo reads a map made from that list, and
 * FindBuiltInClassInfoByTag walks the list itself. Everything is created on first use and then
 * kept, so callers need no set-up call and may hold the pointers while the program runs.
 */
#include "model/ElemClasses.hpp"

#include <unordered_map>

namespace MirelElem {

// Takes the highest byte first, so the text reads in the order in which the code was written. For
// 0x43525744 the shifts 24, 16, 8 and 0 give 0x43, 0x52, 0x57 and 0x44, which is "CRWD".
std::string FourCharCodeToString (UInt32 code)
{
    std::string s (4, '?');
    for (int i = 0; i < 4; ++i) {
        // A byte from 0x80 up becomes negative where char is signed and stays large where it is
        // unsigned. The range test below rejects it either way, by its lower bound in the first
        // case and by its upper bound in the second.
        const char c = char ((code >> (24 - 8 * i)) & 0xFF);
        // Accepts 0x20, the space, up to 0x7E; the control characters and 0x7F keep their question
        // mark.
        if (c >= 0x20 && c < 0x7F)
            s[std::size_t (i)] = c;
    }
    return s;
}

// The test has a direction: LinearDimension is compatible with DimensionBase, but DimensionBase is
// not compatible with LinearDimension. Owner classes play no part, so CWFrame is not compatible
// with CurtainWall.
bool ClassInfo::IsCompatibleWith (const ClassInfo& other) const
{
    // Starts at this class itself, so a class is compatible with itself. The address test is the
    // quick way; the GUID test also accepts a different ClassInfo object that describes the same
    // class. In the built-in table the walk takes two steps at most, from a dimension class to
    // DimensionBase.
    for (const ClassInfo* c = this; c != nullptr; c = c->baseClass)
        if (c == &other || c->guid == other.guid)
            return true;
    // Reached once a class without a base has been passed and nothing matched.
    return false;
}

// Every built-in class: class, name, class GUID, tag, base class, owner class, traits. The
// order is the order of the default tool registry. Class GUIDs are fixed: stored criteria
// and project files refer to them.
#define MIREL_BUILT_IN_ELEM_CLASSES(X) \
    X (Wall, "Wall", "{6A02E24A-C1BD-4D7C-ABBD-A8F78D760B84}", "WALL", nullptr, nullptr, ModelElemTrait | FloorPlanOverridableTrait) \
    X (Column, "Column", "{FFB109E8-CDB1-410D-A295-D4FBDBEA3359}", "COLM", nullptr, nullptr, ModelElemTrait | FloorPlanOverridableTrait) \
    X (ColumnSegment, "Column Segment", "{AA8C6F6F-A06A-40BB-ACD9-243CF6C67B56}", "CSEG", nullptr, &Column::GetClassInfo (), ModelElemTrait) \
    X (Beam, "Beam", "{F0498B4C-965C-4924-BA5A-67BA12552258}", "BEAM", nullptr, nullptr, ModelElemTrait | FloorPlanOverridableTrait) \
    X (BeamSegment, "Beam Segment", "{B9DA32E4-2F99-42BC-B20D-23126CA3C1B1}", "BSEG", nullptr, &Beam::GetClassInfo (), ModelElemTrait) \
    X (Slab, "Slab", "{51473A48-B41C-4123-B734-D8C72BD78040}", "SLAB", nullptr, nullptr, ModelElemTrait | FloorPlanOverridableTrait) \
    X (Roof, "Roof", "{E74D7E75-87E7-44AE-B9D6-D21095C10106}", "ROOF", nullptr, nullptr, ModelElemTrait | FloorPlanOverridableTrait) \
    X (Shell, "Shell", "{7FA60C8C-CFFC-4B9B-A43C-35F83CB3F976}", "SHEL", nullptr, nullptr, ModelElemTrait | FloorPlanOverridableTrait) \
    X (Mesh, "Mesh", "{30B802E8-20E5-471D-8B94-694E850D5642}", "MESH", nullptr, nullptr, ModelElemTrait | FloorPlanOverridableTrait) \
    X (FreeShape, "Free Shape", "{D6E36D8A-576F-41B9-B95C-9FD21073EA09}", "FRSH", nullptr, nullptr, ModelElemTrait | FloorPlanOverridableTrait) \
    X (Door, "Door", "{AA5B7A78-59D4-4923-B7ED-6DE041E3AFA3}", "DOOR", nullptr, nullptr, ModelElemTrait | FloorPlanOverridableTrait | OpeningTrait) \
    X (Window, "Window", "{7B714EFE-D570-4B57-9A31-A30960CA68B9}", "WIND", nullptr, nullptr, ModelElemTrait | FloorPlanOverridableTrait | OpeningTrait) \
    X (Skylight, "Skylight", "{73F4AE70-3245-4C32-AD1A-96EDF37E3D62}", "SKYL", nullptr, nullptr, ModelElemTrait | FloorPlanOverridableTrait | OpeningTrait) \
    X (Opening, "Opening", "{E0671954-50BA-468D-A38B-ED6BB32A4A91}", "OPNG", nullptr, nullptr, ModelElemTrait | FloorPlanOverridableTrait | OpeningTrait) \
    X (Lamp, "Lamp", "{CC2108A0-0FE1-45B7-99AA-49F64C109750}", "LAMP", nullptr, nullptr, ModelElemTrait | FloorPlanOverridableTrait) \
    X (Object, "Object", "{DB3946E2-5C38-43AB-ADEB-F9473480E559}", "SYMB", nullptr, nullptr, ModelElemTrait | FloorPlanOverridableTrait) \
    X (Room, "Zone", "{FCF0B7ED-83D9-40C6-BF07-45DBA55B376A}", "ZONE", nullptr, nullptr, ModelElemTrait | FloorPlanOverridableTrait | RoomToolTrait) \
    X (CurtainWall, "Curtain Wall", "{D80B58F2-A0A3-4B30-B994-9C8EA74D9EBC}", "CWAL", nullptr, nullptr, ModelElemTrait | FloorPlanOverridableTrait) \
    X (CWFrame, "Curtain Wall Frame", "{06183D48-5C6E-46ED-9263-11C78794A261}", "CWFR", nullptr, &CurtainWall::GetClassInfo (), ModelElemTrait) \
    X (CWPanel, "Curtain Wall Panel", "{276B553C-6F82-406E-899B-04932A1F6F67}", "CWPN", nullptr, &CurtainWall::GetClassInfo (), ModelElemTrait) \
    X (CWJunction, "Curtain Wall Junction", "{AD8F365A-B785-4C68-AB69-523B869D81F4}", "CWJN", nullptr, &CurtainWall::GetClassInfo (), ModelElemTrait) \
    X (CWAccessory, "Curtain Wall Accessory", "{D6868C19-C891-4C70-8106-CE8D47C19210}", "CWAC", nullptr, &CurtainWall::GetClassInfo (), ModelElemTrait) \
    X (CWSegment, "Curtain Wall Segment", "{9A4C488D-FA78-4F65-99F3-67E98650553F}", "CWSG", nullptr, &CurtainWall::GetClassInfo (), ModelElemTrait) \
    X (Stair, "Stair", "{BB4579A1-11EE-4993-AB82-B71963902C5D}", "STAR", nullptr, nullptr, ModelElemTrait | FloorPlanOverridableTrait) \
    X (StairTread, "Stair Tread", "{BD812D75-F304-43D7-9E52-27CC9535067A}", "STTR", nullptr, &Stair::GetClassInfo (), ModelElemTrait) \
    X (StairRiser, "Stair Riser", "{5341A7E5-8592-446B-BC01-10BC5CBB0B4B}", "STRS", nullptr, &Stair::GetClassInfo (), ModelElemTrait) \
    X (StairStructure, "Stair Structure", "{64A12AE2-947F-46C2-96A5-616E0B0E1704}", "STST", nullptr, &Stair::GetClassInfo (), ModelElemTrait) \
    X (Railing, "Railing", "{E998A44A-CB81-4DFD-8C88-7A18DF5E133C}", "RAIL", nullptr, nullptr, ModelElemTrait | FloorPlanOverridableTrait) \
    X (RailingToprail, "Railing Top Rail", "{D48F86C2-371B-40CA-81C4-19A25ECA3AAD}", "RLTR", nullptr, &Railing::GetClassInfo (), ModelElemTrait | RailingCriteriaTrait) \
    X (RailingHandrail, "Railing Handrail", "{50542881-47B2-43AA-933B-E0886769B669}", "RLHR", nullptr, &Railing::GetClassInfo (), ModelElemTrait | RailingCriteriaTrait) \
    X (RailingRail, "Railing Rail", "{00820588-5C8A-4795-86F6-4002CB7C3F41}", "RLRL", nullptr, &Railing::GetClassInfo (), ModelElemTrait | RailingCriteriaTrait) \
    X (RailingPost, "Railing Post", "{893FA536-B722-4F9C-AAAC-1067AC97C150}", "RLPT", nullptr, &Railing::GetClassInfo (), ModelElemTrait | RailingCriteriaTrait) \
    X (RailingInnerPost, "Railing Inner Post", "{966093F8-9A09-41A8-80DE-DBD986F22BE5}", "RLIP", nullptr, &Railing::GetClassInfo (), ModelElemTrait | RailingCriteriaTrait) \
    X (RailingBaluster, "Railing Baluster", "{E2E696B2-C5CA-4826-8DC5-E0C74BB4741C}", "RLBL", nullptr, &Railing::GetClassInfo (), ModelElemTrait | RailingCriteriaTrait) \
    X (RailingPanel, "Railing Panel", "{DA17D537-D296-4D4E-8A4D-BA26D0B71981}", "RLPN", nullptr, &Railing::GetClassInfo (), ModelElemTrait | RailingCriteriaTrait) \
    X (RailingSegment, "Railing Segment", "{6FF6A909-1756-42AB-B877-D23A9DDFB3EB}", "RLSG", nullptr, &Railing::GetClassInfo (), ModelElemTrait) \
    X (RailingNode, "Railing Node", "{6C320384-EE36-480B-8B70-9EA2B5F6C03B}", "RLND", nullptr, &Railing::GetClassInfo (), ModelElemTrait) \
    X (GridElement, "Grid Element", "{2A13790F-13D6-4CE4-8A24-59F8AFD77F94}", "GREL", nullptr, nullptr, ModelElemTrait | FloorPlanOverridableTrait) \
    X (Tree, "Tree", "{385986F8-1D98-47FD-AECF-2A21FE7130CA}", "TREE", nullptr, nullptr, ModelElemTrait | FloorPlanOverridableTrait) \
    X (Text, "Text", "{75B64B1A-55F6-47B0-8A9B-86BF74966BA2}", "TEXT", nullptr, nullptr, DrawingElemTrait) \
    X (Label, "Label", "{C3888F23-F98B-4463-9A6C-BDAE8DB0CBCE}", "LABL", nullptr, nullptr, DrawingElemTrait) \
    X (DimensionBase, "Dimension", "{98995A68-3ED0-47BB-AB1D-2F21765F93B8}", "DIMB", nullptr, nullptr, DrawingElemTrait | AbstractClassTrait) \
    X (LinearDimension, "Linear Dimension", "{58061847-0C2B-4C60-A37F-C8F526BC0D65}", "DIMN", &DimensionBase::GetClassInfo (), nullptr, DrawingElemTrait) \
    X (AngularDimension, "Angle Dimension", "{7818E99E-55CD-465A-8500-F8CA4462F78D}", "ANGD", &DimensionBase::GetClassInfo (), nullptr, DrawingElemTrait) \
    X (RadialDimension, "Radial Dimension", "{047186C1-AD44-4061-9329-532FB95C6884}", "RADD", &DimensionBase::GetClassInfo (), nullptr, DrawingElemTrait) \
    X (LevelDimension, "Level Dimension", "{F86068AE-10B9-453B-9A6D-11469ADCD201}", "LEVD", &DimensionBase::GetClassInfo (), nullptr, DrawingElemTrait) \
    X (Line, "Line", "{89E574AC-4FD6-4F7A-BE84-7A3C83B9B853}", "LINE", nullptr, nullptr, DrawingElemTrait) \
    X (Arc, "Arc", "{398C0240-FED6-4FF0-98DF-8B7544972C11}", "ARCC", nullptr, nullptr, DrawingElemTrait) \
    X (Polyline, "Polyline", "{9691B819-724C-4B32-8F27-91489ADA0689}", "PLIN", nullptr, nullptr, DrawingElemTrait) \
    X (Spline, "Spline", "{54E69B6D-2C53-45BD-B9B9-A7E6F2340D2C}", "SPLN", nullptr, nullptr, DrawingElemTrait) \
    X (Fill, "Fill", "{EB784B68-BBBB-4735-AC1F-801C748A720F}", "HTCH", nullptr, nullptr, DrawingElemTrait | FloorPlanOverridableTrait) \
    X (Hotspot, "Hotspot", "{78889FE0-0949-4ED8-A307-68C793459742}", "HOTS", nullptr, nullptr, DrawingElemTrait) \
    X (Figure, "Figure", "{F1AC87B1-772F-4147-A06F-09FB8DE96A9C}", "PICT", nullptr, nullptr, DrawingElemTrait) \
    X (Drawing, "Drawing", "{5E479753-C19F-4292-92C1-2D69FF2F80A0}", "DRWG", nullptr, nullptr, DrawingElemTrait) \
    X (SectionMarker, "Section", "{17A38441-9AD5-4DB5-A639-A838445239FE}", "SECT", nullptr, nullptr, DrawingElemTrait) \
    X (ElevationMarker, "Elevation", "{2611CE65-01E1-4D12-B1E4-0721497CB6E0}", "ELEV", nullptr, nullptr, DrawingElemTrait) \
    X (DetailMarker, "Detail", "{CEE3CC49-ED37-4681-AB48-CB3551F58958}", "DETL", nullptr, nullptr, DrawingElemTrait) \
    X (ChangeMarker, "Change Marker", "{21D75EB8-14AC-44BE-9A46-653B0422F917}", "CHMK", nullptr, nullptr, DrawingElemTrait) \
    X (Camera, "Camera", "{D9C179A9-C255-4A37-A964-B0F54CCDCCE2}", "CAMR", nullptr, nullptr, DrawingElemTrait) \
    X (Hotlink, "Hotlinked Module", "{74C53A1F-40C4-43A8-AAA7-5ECA6DF73E6C}", "HLNK", nullptr, nullptr, 0) \
    X (ArrowSelection, "Arrow", "{08F1EEF9-DE8A-4FA9-88A8-76271402868D}", "ARRW", nullptr, nullptr, SelectionToolTrait) \
    X (MarqueeSelection, "Marquee", "{CA577C7D-A69B-4D27-8CED-877CAFF42158}", "MARQ", nullptr, nullptr, SelectionToolTrait)

// Expands one table row into the GetClassInfo of its class. The local static is built on the first
// call, and the language makes that safe when several threads call at once. Base and owner
// arguments are calls too, so asking for ColumnSegment first builds Column, whatever the row
// order. Rows must therefore not refer to each other in a circle: a GetClassInfo entered again
// during its own initialisation is undefined behaviour. ClassInfo keeps only the name pointer,
// which is why the name has to be a string literal.
#define MIREL_DEFINE_ELEM_CLASS(Class, name, guid, tag, baseClass, ownerClass, traits)                          \
    const ClassInfo& Class::GetClassInfo ()                                                                   \
    {                                                                                                         \
        static const ClassInfo info (name, Guid (guid), FourCharCode (tag), baseClass, ownerClass, traits);    \
        return info;                                                                                          \
    }
// Each class in the table must also be declared with MIREL_ELEM_CLASS in the header, or its
// definition here does not compile. A class that is declared but has no row compiles, and fails at
// link time when its GetClassInfo is used.
MIREL_BUILT_IN_ELEM_CLASSES (MIREL_DEFINE_ELEM_CLASS)
#undef MIREL_DEFINE_ELEM_CLASS

const Tavi::Array<const ClassInfo*>& GetBuiltInClassInfos ()
{
// Uses only the first column of a row; the dots take in the other six. The comma at the end
// separates the entries, and a braced list allows one after the last entry.
#define MIREL_LIST_ELEM_CLASS(Class, ...) &Class::GetClassInfo (),
    // Filling the list calls every GetClassInfo, so all the built-in ClassInfo objects exist after
    // the first call. Sub-elements, the abstract DimensionBase and the selection tools are in it
    // as well; a caller that wants only some of them has to filter by trait or owner.
    static const Tavi::Array<const ClassInfo*> all { MIREL_BUILT_IN_ELEM_CLASSES (MIREL_LIST_ELEM_CLASS) };
#undef MIREL_LIST_ELEM_CLASS
    return all;
}

// Finds exact GUIDs only and does not look at base classes; IsCompatibleWith is there for that.
const ClassInfo* FindBuiltInClassInfo (const Guid& classGuid)
{
    // The lambda runs once, on the first lookup, and the finished map is never changed afterwards,
    // so later lookups can run in parallel without a lock.
    static const std::unordered_map<Guid, const ClassInfo*> byGuid = [] {
        std::unordered_map<Guid, const ClassInfo*> m;
        // emplace keeps the entry that is already there. If two rows had the same GUID, the later
        // class would still be in the list but could not be found by GUID.
        for (const ClassInfo* info : GetBuiltInClassInfos ())
            m.emplace (info->GetClassGuid (), info);
        return m;
    }();
    // find leaves the map as it is for an unknown GUID, where the index operator would add an
    // empty entry and does not compile on a const map.
    const auto it = byGuid.find (classGuid);
    return it == byGuid.end () ? nullptr : it->second;
}

// Compares whole codes, so upper and lower case differ. Tags do not always follow class names:
// Object is found as "SYMB" and Fill as "HTCH".
const ClassInfo* FindBuiltInClassInfoByTag (UInt32 tag)
{
    // Goes through the classes in table order, so the first row would win if a tag occurred twice.
    // The cost grows with the number of classes, unlike the lookup by GUID.
    for (const ClassInfo* info : GetBuiltInClassInfos ())
        if (info->GetTag () == tag)
            return info;
    // Variation signatures are no class tags: "CRWD" matches no row and ends here, so callers have
    // to check for null.
    return nullptr;
}

}  // namespace MirelElem
