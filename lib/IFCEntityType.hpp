#pragma once
// The IFC entity types that the host's IFC layer reports for elements, with their text
// and their place in the IFC class hierarchy. Values are stored in criteria and project
// files, so existing values never change; new types are added at the end of a block.
#include "base/Containers.hpp"
#include "base/Types.hpp"
#include "base/UniString.hpp"

enum IFCType : Tavi::Int32 {
    IFCUndefinedType = 0,

    // Abstract roots.
    IfcRoot = 1,
    IfcObjectDefinition,
    IfcObject,
    IfcProduct,
    IfcElement,
    IfcBuildingElement,
    IfcSpatialElement,
    IfcSpatialStructureElement,
    IfcFeatureElement,
    IfcFeatureElementSubtraction,
    IfcDistributionElement,
    IfcDistributionFlowElement,
    IfcFlowTerminal,

    // Building elements.
    IfcWall = 100,
    IfcWallStandardCase,
    IfcCurtainWall,
    IfcColumn,
    IfcBeam,
    IfcSlab,
    IfcRoof,
    IfcDoor,
    IfcWindow,
    IfcStair,
    IfcStairFlight,
    IfcRailing,
    IfcMember,
    IfcPlate,
    IfcCovering,
    IfcFooting,
    IfcRamp,
    IfcBuildingElementProxy,

    // Other elements and products.
    IfcOpeningElement = 200,
    IfcFurnishingElement,
    IfcLightFixture,
    IfcElementAssembly,
    IfcAnnotation,
    IfcSpace,
    IfcBuildingStorey,
    IfcBuilding,
    IfcSite,

    // Type objects, the specific types of type products.
    IfcTypeObject = 300,
    IfcTypeProduct,
    IfcElementType,
    IfcBuildingElementType,
    IfcWallType,
    IfcCurtainWallType,
    IfcColumnType,
    IfcBeamType,
    IfcSlabType,
    IfcRoofType,
    IfcDoorType,
    IfcWindowType,
    IfcStairType,
    IfcStairFlightType,
    IfcRailingType,
    IfcMemberType,
    IfcPlateType,
    IfcCoveringType,
    IfcFurnitureType,
    IfcLightFixtureType,
    IfcSpaceType,
    IfcBuildingElementProxyType
};

namespace IFCSchema {

// Every known type, in the order of the values above.
const Tavi::Array<IFCType>& GetKnownTypes ();
bool IsKnownType (IFCType type);

// The direct supertype; IFCUndefinedType for IfcRoot and for unknown types.
IFCType GetSuperType (IFCType type);

// True when type is base itself or derives from it.
bool IsSubtypeOf (IFCType type, IFCType base);

// "IfcWall" for IfcWall; empty for unknown types.
Tavi::UniString ToString (IFCType type);
// The type whose text is given, ignoring case; IFCUndefinedType when there is none.
IFCType FromString (const Tavi::UniString& text);

}  // namespace IFCSchema

// The text of an IFC type as the rows show it; empty for unknown types.
inline Tavi::UniString IFCTypeToString (IFCType type)
{
    return IFCSchema::ToString (type);
}
