#include "model/ElemClasses.hpp"

#include <unordered_map>

namespace MirelElem {

std::string FourCharCodeToString (UInt32 code)
{
    std::string s (4, '?');
    for (int i = 0; i < 4; ++i) {
        const char c = char ((code >> (24 - 8 * i)) & 0xFF);
        if (c >= 0x20 && c < 0x7F)
            s[std::size_t (i)] = c;
    }
    return s;
}

bool ClassInfo::IsCompatibleWith (const ClassInfo& other) const
{
    for (const ClassInfo* c = this; c != nullptr; c = c->baseClass)
        if (c == &other || c->guid == other.guid)
            return true;
    return false;
}

// Class GUIDs are fixed: stored criteria and project files refer to them.

const ClassInfo& Wall::GetClassInfo ()
{
    static const ClassInfo info ("Wall", Guid ("{6A02E24A-C1BD-4D7C-ABBD-A8F78D760B84}"), FourCharCode ("WALL"), nullptr, nullptr,
                                 ModelElemTrait | FloorPlanOverridableTrait);
    return info;
}

const ClassInfo& Column::GetClassInfo ()
{
    static const ClassInfo info ("Column", Guid ("{FFB109E8-CDB1-410D-A295-D4FBDBEA3359}"), FourCharCode ("COLM"), nullptr, nullptr,
                                 ModelElemTrait | FloorPlanOverridableTrait);
    return info;
}

const ClassInfo& ColumnSegment::GetClassInfo ()
{
    static const ClassInfo info ("Column Segment", Guid ("{AA8C6F6F-A06A-40BB-ACD9-243CF6C67B56}"), FourCharCode ("CSEG"), nullptr, &Column::GetClassInfo (),
                                 ModelElemTrait);
    return info;
}

const ClassInfo& Beam::GetClassInfo ()
{
    static const ClassInfo info ("Beam", Guid ("{F0498B4C-965C-4924-BA5A-67BA12552258}"), FourCharCode ("BEAM"), nullptr, nullptr,
                                 ModelElemTrait | FloorPlanOverridableTrait);
    return info;
}

const ClassInfo& BeamSegment::GetClassInfo ()
{
    static const ClassInfo info ("Beam Segment", Guid ("{B9DA32E4-2F99-42BC-B20D-23126CA3C1B1}"), FourCharCode ("BSEG"), nullptr, &Beam::GetClassInfo (),
                                 ModelElemTrait);
    return info;
}

const ClassInfo& Slab::GetClassInfo ()
{
    static const ClassInfo info ("Slab", Guid ("{51473A48-B41C-4123-B734-D8C72BD78040}"), FourCharCode ("SLAB"), nullptr, nullptr,
                                 ModelElemTrait | FloorPlanOverridableTrait);
    return info;
}

const ClassInfo& Roof::GetClassInfo ()
{
    static const ClassInfo info ("Roof", Guid ("{E74D7E75-87E7-44AE-B9D6-D21095C10106}"), FourCharCode ("ROOF"), nullptr, nullptr,
                                 ModelElemTrait | FloorPlanOverridableTrait);
    return info;
}

const ClassInfo& Shell::GetClassInfo ()
{
    static const ClassInfo info ("Shell", Guid ("{7FA60C8C-CFFC-4B9B-A43C-35F83CB3F976}"), FourCharCode ("SHEL"), nullptr, nullptr,
                                 ModelElemTrait | FloorPlanOverridableTrait);
    return info;
}

const ClassInfo& Mesh::GetClassInfo ()
{
    static const ClassInfo info ("Mesh", Guid ("{30B802E8-20E5-471D-8B94-694E850D5642}"), FourCharCode ("MESH"), nullptr, nullptr,
                                 ModelElemTrait | FloorPlanOverridableTrait);
    return info;
}

const ClassInfo& FreeShape::GetClassInfo ()
{
    static const ClassInfo info ("Free Shape", Guid ("{D6E36D8A-576F-41B9-B95C-9FD21073EA09}"), FourCharCode ("FRSH"), nullptr, nullptr,
                                 ModelElemTrait | FloorPlanOverridableTrait);
    return info;
}

const ClassInfo& Door::GetClassInfo ()
{
    static const ClassInfo info ("Door", Guid ("{AA5B7A78-59D4-4923-B7ED-6DE041E3AFA3}"), FourCharCode ("DOOR"), nullptr, nullptr,
                                 ModelElemTrait | FloorPlanOverridableTrait | OpeningTrait);
    return info;
}

const ClassInfo& Window::GetClassInfo ()
{
    static const ClassInfo info ("Window", Guid ("{7B714EFE-D570-4B57-9A31-A30960CA68B9}"), FourCharCode ("WIND"), nullptr, nullptr,
                                 ModelElemTrait | FloorPlanOverridableTrait | OpeningTrait);
    return info;
}

const ClassInfo& Skylight::GetClassInfo ()
{
    static const ClassInfo info ("Skylight", Guid ("{73F4AE70-3245-4C32-AD1A-96EDF37E3D62}"), FourCharCode ("SKYL"), nullptr, nullptr,
                                 ModelElemTrait | FloorPlanOverridableTrait | OpeningTrait);
    return info;
}

const ClassInfo& Opening::GetClassInfo ()
{
    static const ClassInfo info ("Opening", Guid ("{E0671954-50BA-468D-A38B-ED6BB32A4A91}"), FourCharCode ("OPNG"), nullptr, nullptr,
                                 ModelElemTrait | FloorPlanOverridableTrait | OpeningTrait);
    return info;
}

const ClassInfo& Lamp::GetClassInfo ()
{
    static const ClassInfo info ("Lamp", Guid ("{CC2108A0-0FE1-45B7-99AA-49F64C109750}"), FourCharCode ("LAMP"), nullptr, nullptr,
                                 ModelElemTrait | FloorPlanOverridableTrait);
    return info;
}

const ClassInfo& Object::GetClassInfo ()
{
    static const ClassInfo info ("Object", Guid ("{DB3946E2-5C38-43AB-ADEB-F9473480E559}"), FourCharCode ("SYMB"), nullptr, nullptr,
                                 ModelElemTrait | FloorPlanOverridableTrait);
    return info;
}

const ClassInfo& Room::GetClassInfo ()
{
    static const ClassInfo info ("Zone", Guid ("{FCF0B7ED-83D9-40C6-BF07-45DBA55B376A}"), FourCharCode ("ZONE"), nullptr, nullptr,
                                 ModelElemTrait | FloorPlanOverridableTrait | RoomToolTrait);
    return info;
}

const ClassInfo& CurtainWall::GetClassInfo ()
{
    static const ClassInfo info ("Curtain Wall", Guid ("{D80B58F2-A0A3-4B30-B994-9C8EA74D9EBC}"), FourCharCode ("CWAL"), nullptr, nullptr,
                                 ModelElemTrait | FloorPlanOverridableTrait);
    return info;
}

const ClassInfo& CWFrame::GetClassInfo ()
{
    static const ClassInfo info ("Curtain Wall Frame", Guid ("{06183D48-5C6E-46ED-9263-11C78794A261}"), FourCharCode ("CWFR"), nullptr, &CurtainWall::GetClassInfo (),
                                 ModelElemTrait);
    return info;
}

const ClassInfo& CWPanel::GetClassInfo ()
{
    static const ClassInfo info ("Curtain Wall Panel", Guid ("{276B553C-6F82-406E-899B-04932A1F6F67}"), FourCharCode ("CWPN"), nullptr, &CurtainWall::GetClassInfo (),
                                 ModelElemTrait);
    return info;
}

const ClassInfo& CWJunction::GetClassInfo ()
{
    static const ClassInfo info ("Curtain Wall Junction", Guid ("{AD8F365A-B785-4C68-AB69-523B869D81F4}"), FourCharCode ("CWJN"), nullptr, &CurtainWall::GetClassInfo (),
                                 ModelElemTrait);
    return info;
}

const ClassInfo& CWAccessory::GetClassInfo ()
{
    static const ClassInfo info ("Curtain Wall Accessory", Guid ("{D6868C19-C891-4C70-8106-CE8D47C19210}"), FourCharCode ("CWAC"), nullptr, &CurtainWall::GetClassInfo (),
                                 ModelElemTrait);
    return info;
}

const ClassInfo& CWSegment::GetClassInfo ()
{
    static const ClassInfo info ("Curtain Wall Segment", Guid ("{9A4C488D-FA78-4F65-99F3-67E98650553F}"), FourCharCode ("CWSG"), nullptr, &CurtainWall::GetClassInfo (),
                                 ModelElemTrait);
    return info;
}

const ClassInfo& Stair::GetClassInfo ()
{
    static const ClassInfo info ("Stair", Guid ("{BB4579A1-11EE-4993-AB82-B71963902C5D}"), FourCharCode ("STAR"), nullptr, nullptr,
                                 ModelElemTrait | FloorPlanOverridableTrait);
    return info;
}

const ClassInfo& StairTread::GetClassInfo ()
{
    static const ClassInfo info ("Stair Tread", Guid ("{BD812D75-F304-43D7-9E52-27CC9535067A}"), FourCharCode ("STTR"), nullptr, &Stair::GetClassInfo (),
                                 ModelElemTrait);
    return info;
}

const ClassInfo& StairRiser::GetClassInfo ()
{
    static const ClassInfo info ("Stair Riser", Guid ("{5341A7E5-8592-446B-BC01-10BC5CBB0B4B}"), FourCharCode ("STRS"), nullptr, &Stair::GetClassInfo (),
                                 ModelElemTrait);
    return info;
}

const ClassInfo& StairStructure::GetClassInfo ()
{
    static const ClassInfo info ("Stair Structure", Guid ("{64A12AE2-947F-46C2-96A5-616E0B0E1704}"), FourCharCode ("STST"), nullptr, &Stair::GetClassInfo (),
                                 ModelElemTrait);
    return info;
}

const ClassInfo& Railing::GetClassInfo ()
{
    static const ClassInfo info ("Railing", Guid ("{E998A44A-CB81-4DFD-8C88-7A18DF5E133C}"), FourCharCode ("RAIL"), nullptr, nullptr,
                                 ModelElemTrait | FloorPlanOverridableTrait);
    return info;
}

const ClassInfo& RailingToprail::GetClassInfo ()
{
    static const ClassInfo info ("Railing Top Rail", Guid ("{D48F86C2-371B-40CA-81C4-19A25ECA3AAD}"), FourCharCode ("RLTR"), nullptr, &Railing::GetClassInfo (),
                                 ModelElemTrait | RailingCriteriaTrait);
    return info;
}

const ClassInfo& RailingHandrail::GetClassInfo ()
{
    static const ClassInfo info ("Railing Handrail", Guid ("{50542881-47B2-43AA-933B-E0886769B669}"), FourCharCode ("RLHR"), nullptr, &Railing::GetClassInfo (),
                                 ModelElemTrait | RailingCriteriaTrait);
    return info;
}

const ClassInfo& RailingRail::GetClassInfo ()
{
    static const ClassInfo info ("Railing Rail", Guid ("{00820588-5C8A-4795-86F6-4002CB7C3F41}"), FourCharCode ("RLRL"), nullptr, &Railing::GetClassInfo (),
                                 ModelElemTrait | RailingCriteriaTrait);
    return info;
}

const ClassInfo& RailingPost::GetClassInfo ()
{
    static const ClassInfo info ("Railing Post", Guid ("{893FA536-B722-4F9C-AAAC-1067AC97C150}"), FourCharCode ("RLPT"), nullptr, &Railing::GetClassInfo (),
                                 ModelElemTrait | RailingCriteriaTrait);
    return info;
}

const ClassInfo& RailingInnerPost::GetClassInfo ()
{
    static const ClassInfo info ("Railing Inner Post", Guid ("{966093F8-9A09-41A8-80DE-DBD986F22BE5}"), FourCharCode ("RLIP"), nullptr, &Railing::GetClassInfo (),
                                 ModelElemTrait | RailingCriteriaTrait);
    return info;
}

const ClassInfo& RailingBaluster::GetClassInfo ()
{
    static const ClassInfo info ("Railing Baluster", Guid ("{E2E696B2-C5CA-4826-8DC5-E0C74BB4741C}"), FourCharCode ("RLBL"), nullptr, &Railing::GetClassInfo (),
                                 ModelElemTrait | RailingCriteriaTrait);
    return info;
}

const ClassInfo& RailingPanel::GetClassInfo ()
{
    static const ClassInfo info ("Railing Panel", Guid ("{DA17D537-D296-4D4E-8A4D-BA26D0B71981}"), FourCharCode ("RLPN"), nullptr, &Railing::GetClassInfo (),
                                 ModelElemTrait | RailingCriteriaTrait);
    return info;
}

const ClassInfo& RailingSegment::GetClassInfo ()
{
    static const ClassInfo info ("Railing Segment", Guid ("{6FF6A909-1756-42AB-B877-D23A9DDFB3EB}"), FourCharCode ("RLSG"), nullptr, &Railing::GetClassInfo (),
                                 ModelElemTrait);
    return info;
}

const ClassInfo& RailingNode::GetClassInfo ()
{
    static const ClassInfo info ("Railing Node", Guid ("{6C320384-EE36-480B-8B70-9EA2B5F6C03B}"), FourCharCode ("RLND"), nullptr, &Railing::GetClassInfo (),
                                 ModelElemTrait);
    return info;
}

const ClassInfo& GridElement::GetClassInfo ()
{
    static const ClassInfo info ("Grid Element", Guid ("{2A13790F-13D6-4CE4-8A24-59F8AFD77F94}"), FourCharCode ("GREL"), nullptr, nullptr,
                                 ModelElemTrait | FloorPlanOverridableTrait);
    return info;
}

const ClassInfo& Tree::GetClassInfo ()
{
    static const ClassInfo info ("Tree", Guid ("{385986F8-1D98-47FD-AECF-2A21FE7130CA}"), FourCharCode ("TREE"), nullptr, nullptr,
                                 ModelElemTrait | FloorPlanOverridableTrait);
    return info;
}

const ClassInfo& Text::GetClassInfo ()
{
    static const ClassInfo info ("Text", Guid ("{75B64B1A-55F6-47B0-8A9B-86BF74966BA2}"), FourCharCode ("TEXT"), nullptr, nullptr,
                                 DrawingElemTrait);
    return info;
}

const ClassInfo& Label::GetClassInfo ()
{
    static const ClassInfo info ("Label", Guid ("{C3888F23-F98B-4463-9A6C-BDAE8DB0CBCE}"), FourCharCode ("LABL"), nullptr, nullptr,
                                 DrawingElemTrait);
    return info;
}

const ClassInfo& DimensionBase::GetClassInfo ()
{
    static const ClassInfo info ("Dimension", Guid ("{98995A68-3ED0-47BB-AB1D-2F21765F93B8}"), FourCharCode ("DIMB"), nullptr, nullptr,
                                 DrawingElemTrait | AbstractClassTrait);
    return info;
}

const ClassInfo& LinearDimension::GetClassInfo ()
{
    static const ClassInfo info ("Linear Dimension", Guid ("{58061847-0C2B-4C60-A37F-C8F526BC0D65}"), FourCharCode ("DIMN"), &DimensionBase::GetClassInfo (), nullptr,
                                 DrawingElemTrait);
    return info;
}

const ClassInfo& AngularDimension::GetClassInfo ()
{
    static const ClassInfo info ("Angle Dimension", Guid ("{7818E99E-55CD-465A-8500-F8CA4462F78D}"), FourCharCode ("ANGD"), &DimensionBase::GetClassInfo (), nullptr,
                                 DrawingElemTrait);
    return info;
}

const ClassInfo& RadialDimension::GetClassInfo ()
{
    static const ClassInfo info ("Radial Dimension", Guid ("{047186C1-AD44-4061-9329-532FB95C6884}"), FourCharCode ("RADD"), &DimensionBase::GetClassInfo (), nullptr,
                                 DrawingElemTrait);
    return info;
}

const ClassInfo& LevelDimension::GetClassInfo ()
{
    static const ClassInfo info ("Level Dimension", Guid ("{F86068AE-10B9-453B-9A6D-11469ADCD201}"), FourCharCode ("LEVD"), &DimensionBase::GetClassInfo (), nullptr,
                                 DrawingElemTrait);
    return info;
}

const ClassInfo& Line::GetClassInfo ()
{
    static const ClassInfo info ("Line", Guid ("{89E574AC-4FD6-4F7A-BE84-7A3C83B9B853}"), FourCharCode ("LINE"), nullptr, nullptr,
                                 DrawingElemTrait);
    return info;
}

const ClassInfo& Arc::GetClassInfo ()
{
    static const ClassInfo info ("Arc", Guid ("{398C0240-FED6-4FF0-98DF-8B7544972C11}"), FourCharCode ("ARCC"), nullptr, nullptr,
                                 DrawingElemTrait);
    return info;
}

const ClassInfo& Polyline::GetClassInfo ()
{
    static const ClassInfo info ("Polyline", Guid ("{9691B819-724C-4B32-8F27-91489ADA0689}"), FourCharCode ("PLIN"), nullptr, nullptr,
                                 DrawingElemTrait);
    return info;
}

const ClassInfo& Spline::GetClassInfo ()
{
    static const ClassInfo info ("Spline", Guid ("{54E69B6D-2C53-45BD-B9B9-A7E6F2340D2C}"), FourCharCode ("SPLN"), nullptr, nullptr,
                                 DrawingElemTrait);
    return info;
}

const ClassInfo& Fill::GetClassInfo ()
{
    static const ClassInfo info ("Fill", Guid ("{EB784B68-BBBB-4735-AC1F-801C748A720F}"), FourCharCode ("HTCH"), nullptr, nullptr,
                                 DrawingElemTrait | FloorPlanOverridableTrait);
    return info;
}

const ClassInfo& Hotspot::GetClassInfo ()
{
    static const ClassInfo info ("Hotspot", Guid ("{78889FE0-0949-4ED8-A307-68C793459742}"), FourCharCode ("HOTS"), nullptr, nullptr,
                                 DrawingElemTrait);
    return info;
}

const ClassInfo& Figure::GetClassInfo ()
{
    static const ClassInfo info ("Figure", Guid ("{F1AC87B1-772F-4147-A06F-09FB8DE96A9C}"), FourCharCode ("PICT"), nullptr, nullptr,
                                 DrawingElemTrait);
    return info;
}

const ClassInfo& Drawing::GetClassInfo ()
{
    static const ClassInfo info ("Drawing", Guid ("{5E479753-C19F-4292-92C1-2D69FF2F80A0}"), FourCharCode ("DRWG"), nullptr, nullptr,
                                 DrawingElemTrait);
    return info;
}

const ClassInfo& SectionMarker::GetClassInfo ()
{
    static const ClassInfo info ("Section", Guid ("{17A38441-9AD5-4DB5-A639-A838445239FE}"), FourCharCode ("SECT"), nullptr, nullptr,
                                 DrawingElemTrait);
    return info;
}

const ClassInfo& ElevationMarker::GetClassInfo ()
{
    static const ClassInfo info ("Elevation", Guid ("{2611CE65-01E1-4D12-B1E4-0721497CB6E0}"), FourCharCode ("ELEV"), nullptr, nullptr,
                                 DrawingElemTrait);
    return info;
}

const ClassInfo& DetailMarker::GetClassInfo ()
{
    static const ClassInfo info ("Detail", Guid ("{CEE3CC49-ED37-4681-AB48-CB3551F58958}"), FourCharCode ("DETL"), nullptr, nullptr,
                                 DrawingElemTrait);
    return info;
}

const ClassInfo& ChangeMarker::GetClassInfo ()
{
    static const ClassInfo info ("Change Marker", Guid ("{21D75EB8-14AC-44BE-9A46-653B0422F917}"), FourCharCode ("CHMK"), nullptr, nullptr,
                                 DrawingElemTrait);
    return info;
}

const ClassInfo& Camera::GetClassInfo ()
{
    static const ClassInfo info ("Camera", Guid ("{D9C179A9-C255-4A37-A964-B0F54CCDCCE2}"), FourCharCode ("CAMR"), nullptr, nullptr,
                                 DrawingElemTrait);
    return info;
}

const ClassInfo& Hotlink::GetClassInfo ()
{
    static const ClassInfo info ("Hotlinked Module", Guid ("{74C53A1F-40C4-43A8-AAA7-5ECA6DF73E6C}"), FourCharCode ("HLNK"), nullptr, nullptr,
                                 0);
    return info;
}

const ClassInfo& ArrowSelection::GetClassInfo ()
{
    static const ClassInfo info ("Arrow", Guid ("{08F1EEF9-DE8A-4FA9-88A8-76271402868D}"), FourCharCode ("ARRW"), nullptr, nullptr,
                                 SelectionToolTrait);
    return info;
}

const ClassInfo& MarqueeSelection::GetClassInfo ()
{
    static const ClassInfo info ("Marquee", Guid ("{CA577C7D-A69B-4D27-8CED-877CAFF42158}"), FourCharCode ("MARQ"), nullptr, nullptr,
                                 SelectionToolTrait);
    return info;
}

const Tavi::Array<const ClassInfo*>& GetBuiltInClassInfos ()
{
    static const Tavi::Array<const ClassInfo*> all {

        &Wall::GetClassInfo (),

        &Column::GetClassInfo (),

        &ColumnSegment::GetClassInfo (),

        &Beam::GetClassInfo (),

        &BeamSegment::GetClassInfo (),

        &Slab::GetClassInfo (),

        &Roof::GetClassInfo (),

        &Shell::GetClassInfo (),

        &Mesh::GetClassInfo (),

        &FreeShape::GetClassInfo (),

        &Door::GetClassInfo (),

        &Window::GetClassInfo (),

        &Skylight::GetClassInfo (),

        &Opening::GetClassInfo (),

        &Lamp::GetClassInfo (),

        &Object::GetClassInfo (),

        &Room::GetClassInfo (),

        &CurtainWall::GetClassInfo (),

        &CWFrame::GetClassInfo (),

        &CWPanel::GetClassInfo (),

        &CWJunction::GetClassInfo (),

        &CWAccessory::GetClassInfo (),

        &CWSegment::GetClassInfo (),

        &Stair::GetClassInfo (),

        &StairTread::GetClassInfo (),

        &StairRiser::GetClassInfo (),

        &StairStructure::GetClassInfo (),

        &Railing::GetClassInfo (),

        &RailingToprail::GetClassInfo (),

        &RailingHandrail::GetClassInfo (),

        &RailingRail::GetClassInfo (),

        &RailingPost::GetClassInfo (),

        &RailingInnerPost::GetClassInfo (),

        &RailingBaluster::GetClassInfo (),

        &RailingPanel::GetClassInfo (),

        &RailingSegment::GetClassInfo (),

        &RailingNode::GetClassInfo (),

        &GridElement::GetClassInfo (),

        &Tree::GetClassInfo (),

        &Text::GetClassInfo (),

        &Label::GetClassInfo (),

        &DimensionBase::GetClassInfo (),

        &LinearDimension::GetClassInfo (),

        &AngularDimension::GetClassInfo (),

        &RadialDimension::GetClassInfo (),

        &LevelDimension::GetClassInfo (),

        &Line::GetClassInfo (),

        &Arc::GetClassInfo (),

        &Polyline::GetClassInfo (),

        &Spline::GetClassInfo (),

        &Fill::GetClassInfo (),

        &Hotspot::GetClassInfo (),

        &Figure::GetClassInfo (),

        &Drawing::GetClassInfo (),

        &SectionMarker::GetClassInfo (),

        &ElevationMarker::GetClassInfo (),

        &DetailMarker::GetClassInfo (),

        &ChangeMarker::GetClassInfo (),

        &Camera::GetClassInfo (),

        &Hotlink::GetClassInfo (),

        &ArrowSelection::GetClassInfo (),

        &MarqueeSelection::GetClassInfo (),

    };
    return all;
}

const ClassInfo* FindBuiltInClassInfo (const Guid& classGuid)
{
    static const std::unordered_map<Guid, const ClassInfo*> byGuid = [] {
        std::unordered_map<Guid, const ClassInfo*> m;
        for (const ClassInfo* info : GetBuiltInClassInfos ())
            m.emplace (info->GetClassGuid (), info);
        return m;
    }();
    const auto it = byGuid.find (classGuid);
    return it == byGuid.end () ? nullptr : it->second;
}

const ClassInfo* FindBuiltInClassInfoByTag (UInt32 tag)
{
    for (const ClassInfo* info : GetBuiltInClassInfos ())
        if (info->GetTag () == tag)
            return info;
    return nullptr;
}

}  // namespace MirelElem
