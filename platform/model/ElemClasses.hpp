#pragma once
// Element classes of the element database with their static class information: a name,
// the class GUID, a four-character tag, the base class (inheritance, e.g. every dimension
// derives from DimensionBase) and the owner class of a sub-element (curtain wall frames
// belong to curtain walls, treads to stairs, ...).
//
// Index: ClassInfo and traits; the element classes; lookup of the built-in classes.
#include "base/Containers.hpp"
#include "base/UniString.hpp"
#include "model/ElemType.hpp"

namespace MirelElem {

// What a class is, as the element classification asks it.
enum ElemClassTrait : UInt32 {
    ModelElemTrait              = 0x0001,   // a 3D model element
    DrawingElemTrait            = 0x0002,   // a 2D drawing element
    RoomToolTrait               = 0x0004,   // zones
    FloorPlanOverridableTrait   = 0x0008,   // floor plan display overrides apply
    SelectionToolTrait          = 0x0010,   // the arrow and the marquee: tools without elements
    RailingCriteriaTrait        = 0x0020,   // a railing part offered in railing criteria
    OpeningTrait                = 0x0040,   // doors, windows, skylights and openings
    AbstractClassTrait          = 0x0080    // a base class that has no elements and no tool
};

class ClassInfo {
public:
    ClassInfo (const char* name, const Guid& guid, UInt32 tag, const ClassInfo* baseClass, const ClassInfo* ownerClass,
               UInt32 traits)
        : name (name), guid (guid), tag (tag), baseClass (baseClass), ownerClass (ownerClass), traits (traits) {}
    ClassInfo (const ClassInfo&) = delete;
    ClassInfo& operator= (const ClassInfo&) = delete;

    const char* GetName () const { return name; }
    const Guid& GetClassGuid () const { return guid; }
    UInt32 GetTag () const { return tag; }
    const ClassInfo* GetBaseClass () const { return baseClass; }
    // The class whose sub-element this is; null for a class of its own.
    const ClassInfo* GetOwnerClass () const { return ownerClass; }
    UInt32 GetTraits () const { return traits; }
    bool HasTrait (ElemClassTrait trait) const { return (traits & trait) != 0; }

    bool IsSubElem () const { return ownerClass != nullptr; }
    // This class or one of its base classes is `other`.
    bool IsCompatibleWith (const ClassInfo& other) const;

    ElemType GetBaseElemType () const { return ElemType (guid, 0); }

private:
    const char*      name;
    Guid             guid;
    UInt32           tag;
    const ClassInfo* baseClass;
    const ClassInfo* ownerClass;
    UInt32           traits;
};

// One class per host element class; elements themselves are EDB::GeneralElem objects
// that carry the class GUID.
#define MIREL_ELEM_CLASS(Name)                    \
    struct Name {                                 \
        static const ClassInfo& GetClassInfo ();  \
    }

MIREL_ELEM_CLASS (Wall);
MIREL_ELEM_CLASS (Column);
MIREL_ELEM_CLASS (ColumnSegment);
MIREL_ELEM_CLASS (Beam);
MIREL_ELEM_CLASS (BeamSegment);
MIREL_ELEM_CLASS (Slab);
MIREL_ELEM_CLASS (Roof);
MIREL_ELEM_CLASS (Shell);
MIREL_ELEM_CLASS (Mesh);
MIREL_ELEM_CLASS (FreeShape);
MIREL_ELEM_CLASS (Door);
MIREL_ELEM_CLASS (Window);
MIREL_ELEM_CLASS (Skylight);
MIREL_ELEM_CLASS (Opening);
MIREL_ELEM_CLASS (Lamp);        // light
MIREL_ELEM_CLASS (Object);      // symbol
MIREL_ELEM_CLASS (Room);        // zone
MIREL_ELEM_CLASS (CurtainWall);
MIREL_ELEM_CLASS (CWFrame);
MIREL_ELEM_CLASS (CWPanel);
MIREL_ELEM_CLASS (CWJunction);
MIREL_ELEM_CLASS (CWAccessory);
MIREL_ELEM_CLASS (CWSegment);
MIREL_ELEM_CLASS (Stair);
MIREL_ELEM_CLASS (StairTread);
MIREL_ELEM_CLASS (StairRiser);
MIREL_ELEM_CLASS (StairStructure);
MIREL_ELEM_CLASS (Railing);
MIREL_ELEM_CLASS (RailingToprail);
MIREL_ELEM_CLASS (RailingHandrail);
MIREL_ELEM_CLASS (RailingRail);
MIREL_ELEM_CLASS (RailingPost);
MIREL_ELEM_CLASS (RailingInnerPost);
MIREL_ELEM_CLASS (RailingBaluster);
MIREL_ELEM_CLASS (RailingPanel);
MIREL_ELEM_CLASS (RailingSegment);
MIREL_ELEM_CLASS (RailingNode);
MIREL_ELEM_CLASS (GridElement);   // tag 'GREL'
MIREL_ELEM_CLASS (Tree);          // tag 'TREE'
MIREL_ELEM_CLASS (Text);
MIREL_ELEM_CLASS (Label);
MIREL_ELEM_CLASS (DimensionBase);
MIREL_ELEM_CLASS (LinearDimension);
MIREL_ELEM_CLASS (AngularDimension);
MIREL_ELEM_CLASS (RadialDimension);
MIREL_ELEM_CLASS (LevelDimension);
MIREL_ELEM_CLASS (Line);
MIREL_ELEM_CLASS (Arc);
MIREL_ELEM_CLASS (Polyline);
MIREL_ELEM_CLASS (Spline);
MIREL_ELEM_CLASS (Fill);          // hatch
MIREL_ELEM_CLASS (Hotspot);
MIREL_ELEM_CLASS (Figure);
MIREL_ELEM_CLASS (Drawing);
MIREL_ELEM_CLASS (SectionMarker);
MIREL_ELEM_CLASS (ElevationMarker);
MIREL_ELEM_CLASS (DetailMarker);
MIREL_ELEM_CLASS (ChangeMarker);
MIREL_ELEM_CLASS (Camera);
MIREL_ELEM_CLASS (Hotlink);
MIREL_ELEM_CLASS (ArrowSelection);
MIREL_ELEM_CLASS (MarqueeSelection);

#undef MIREL_ELEM_CLASS

// Every built-in class, in a fixed order (the order of the default tool registry).
const Tavi::Array<const ClassInfo*>& GetBuiltInClassInfos ();
// Null for a GUID that is no built-in class.
const ClassInfo* FindBuiltInClassInfo (const Guid& classGuid);
const ClassInfo* FindBuiltInClassInfoByTag (UInt32 tag);

// Known variation signatures.
constexpr UInt32 WindowCornerVariation   = FourCharCode ("CRWD");   // 0x43525744
constexpr UInt32 WindowDormerVariation   = FourCharCode ("DRMW");
constexpr UInt32 WindowWallEndVariation  = FourCharCode ("WEWD");
constexpr UInt32 DoorWallEndVariation    = FourCharCode ("WEDR");
constexpr UInt32 DoorGarageVariation     = FourCharCode ("GRDR");
constexpr UInt32 SkylightFlatVariation   = FourCharCode ("FLSK");
constexpr UInt32 ObjectFurnitureVariation = FourCharCode ("FURN");
constexpr UInt32 ObjectEquipmentVariation = FourCharCode ("EQPM");
constexpr UInt32 ObjectPlantVariation    = FourCharCode ("PLNT");

// Which face of the wall the reveal depth of a door or window is measured from.
enum WallOpeningFillerRevealDepthLocation : Tavi::Int32 {
    RevealDepthFromOutsideFace = 0,
    RevealDepthFromInsideFace = 1
};

}  // namespace MirelElem
