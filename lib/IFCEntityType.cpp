/*
 * Answers questions about the IFC class hierarchy from one constant table, in which each row gives
 * a type, its name and its direct supertype. Lookups by value go through a map built on first use,
 * lookups by name scan the table, and ancestry is found by climbing from supertype to supertype.
 * Nothing changes after the first build, so the functions can be called in any order. A new type
 * needs a row here besides its enum value; without the row it counts as unknown.
 */
#include "IFCEntityType.hpp"

#include <unordered_map>

namespace IFCSchema {

namespace {

// The name points to a string literal, so a row owns nothing and the table can be constexpr. The
// supertype needs a row of its own, or must be IFCUndefinedType; otherwise a climb stops before it
// reaches IfcRoot.
struct TypeInfo {
    IFCType type;
    const char* name;
    IFCType super;
};

// The hierarchy follows the IFC schema for the entities that the host exports.
constexpr TypeInfo Types[] = {
    { IfcRoot, "IfcRoot", IFCUndefinedType },
    { IfcObjectDefinition, "IfcObjectDefinition", IfcRoot },
    { IfcObject, "IfcObject", IfcObjectDefinition },
    { IfcProduct, "IfcProduct", IfcObject },
    { IfcElement, "IfcElement", IfcProduct },
    { IfcBuildingElement, "IfcBuildingElement", IfcElement },
    { IfcSpatialElement, "IfcSpatialElement", IfcProduct },
    { IfcSpatialStructureElement, "IfcSpatialStructureElement", IfcSpatialElement },
    { IfcFeatureElement, "IfcFeatureElement", IfcElement },
    { IfcFeatureElementSubtraction, "IfcFeatureElementSubtraction", IfcFeatureElement },
    { IfcDistributionElement, "IfcDistributionElement", IfcElement },
    { IfcDistributionFlowElement, "IfcDistributionFlowElement", IfcDistributionElement },
    { IfcFlowTerminal, "IfcFlowTerminal", IfcDistributionFlowElement },

    { IfcWall, "IfcWall", IfcBuildingElement },
    { IfcWallStandardCase, "IfcWallStandardCase", IfcWall },
    { IfcCurtainWall, "IfcCurtainWall", IfcBuildingElement },
    { IfcColumn, "IfcColumn", IfcBuildingElement },
    { IfcBeam, "IfcBeam", IfcBuildingElement },
    { IfcSlab, "IfcSlab", IfcBuildingElement },
    { IfcRoof, "IfcRoof", IfcBuildingElement },
    { IfcDoor, "IfcDoor", IfcBuildingElement },
    { IfcWindow, "IfcWindow", IfcBuildingElement },
    { IfcStair, "IfcStair", IfcBuildingElement },
    { IfcStairFlight, "IfcStairFlight", IfcBuildingElement },
    { IfcRailing, "IfcRailing", IfcBuildingElement },
    { IfcMember, "IfcMember", IfcBuildingElement },
    { IfcPlate, "IfcPlate", IfcBuildingElement },
    { IfcCovering, "IfcCovering", IfcBuildingElement },
    { IfcFooting, "IfcFooting", IfcBuildingElement },
    { IfcRamp, "IfcRamp", IfcBuildingElement },
    { IfcBuildingElementProxy, "IfcBuildingElementProxy", IfcBuildingElement },

    { IfcOpeningElement, "IfcOpeningElement", IfcFeatureElementSubtraction },
    { IfcFurnishingElement, "IfcFurnishingElement", IfcElement },
    { IfcLightFixture, "IfcLightFixture", IfcFlowTerminal },
    { IfcElementAssembly, "IfcElementAssembly", IfcElement },
    { IfcAnnotation, "IfcAnnotation", IfcProduct },
    { IfcSpace, "IfcSpace", IfcSpatialStructureElement },
    { IfcBuildingStorey, "IfcBuildingStorey", IfcSpatialStructureElement },
    { IfcBuilding, "IfcBuilding", IfcSpatialStructureElement },
    { IfcSite, "IfcSite", IfcSpatialStructureElement },

    { IfcTypeObject, "IfcTypeObject", IfcObjectDefinition },
    { IfcTypeProduct, "IfcTypeProduct", IfcTypeObject },
    { IfcElementType, "IfcElementType", IfcTypeProduct },
    { IfcBuildingElementType, "IfcBuildingElementType", IfcElementType },
    { IfcWallType, "IfcWallType", IfcBuildingElementType },
    { IfcCurtainWallType, "IfcCurtainWallType", IfcBuildingElementType },
    { IfcColumnType, "IfcColumnType", IfcBuildingElementType },
    { IfcBeamType, "IfcBeamType", IfcBuildingElementType },
    { IfcSlabType, "IfcSlabType", IfcBuildingElementType },
    { IfcRoofType, "IfcRoofType", IfcBuildingElementType },
    { IfcDoorType, "IfcDoorType", IfcBuildingElementType },
    { IfcWindowType, "IfcWindowType", IfcBuildingElementType },
    { IfcStairType, "IfcStairType", IfcBuildingElementType },
    { IfcStairFlightType, "IfcStairFlightType", IfcBuildingElementType },
    { IfcRailingType, "IfcRailingType", IfcBuildingElementType },
    { IfcMemberType, "IfcMemberType", IfcBuildingElementType },
    { IfcPlateType, "IfcPlateType", IfcBuildingElementType },
    { IfcCoveringType, "IfcCoveringType", IfcBuildingElementType },
    { IfcFurnitureType, "IfcFurnitureType", IfcElementType },
    { IfcLightFixtureType, "IfcLightFixtureType", IfcElementType },
    { IfcSpaceType, "IfcSpaceType", IfcTypeProduct },
    { IfcBuildingElementProxyType, "IfcBuildingElementProxyType", IfcBuildingElementType },
};

const TypeInfo* Find (IFCType type)
{
    // C++ runs this initialiser once, even when several threads arrive together. The map points
    // into Types, which lives as long as the program, so the pointers it hands out stay valid.
    static const std::unordered_map<Tavi::Int32, const TypeInfo*> byValue = [] {
        std::unordered_map<Tavi::Int32, const TypeInfo*> map;
        // The loop variable has to be a reference: with a copy, &info would point to a local that
        // is gone after each step.
        for (const TypeInfo& info : Types)
            map.emplace (info.type, &info);
        return map;
    }();
    // A value without a row, such as IFCUndefinedType or the number 50, gives null, which the
    // functions below turn into their own answer for unknown types.
    const auto it = byValue.find (type);
    return it == byValue.end () ? nullptr : it->second;
}

}  // namespace

const Tavi::Array<IFCType>& GetKnownTypes ()
{
    // The list takes over the order of the rows, so rows have to stay in the order of the enum
    // values for the header's promise to hold.
    static const Tavi::Array<IFCType> all = [] {
        Tavi::Array<IFCType> list;
        for (const TypeInfo& info : Types)
            list.Push (info.type);
        return list;
    }();
    return all;
}

bool IsKnownType (IFCType type)
{
    return Find (type) != nullptr;
}

IFCType GetSuperType (IFCType type)
{
    const TypeInfo* info = Find (type);
    // IFCUndefinedType is the answer both above the root and for an unknown type; a caller that
    // must tell them apart asks IsKnownType first.
    return info == nullptr ? IFCUndefinedType : info->super;
}

bool IsSubtypeOf (IFCType type, IFCType base)
{
    // Without this check an unknown value would count as a subtype of itself, because the walk
    // compares before it climbs.
    if (!IsKnownType (type) || !IsKnownType (base))
        return false;
    // The table has no cycles; the walk ends at IfcRoot.
    for (IFCType t = type; t != IFCUndefinedType; t = GetSuperType (t))
        if (t == base)
            return true;
    // IfcWallType with base IfcProduct ends here: it climbs through IfcBuildingElementType,
    // IfcElementType, IfcTypeProduct, IfcTypeObject and IfcObjectDefinition to IfcRoot and never
    // meets IfcProduct. IfcWallStandardCase with base IfcElement returns true at the fourth
    // comparison.
    return false;
}

Tavi::UniString ToString (IFCType type)
{
    const TypeInfo* info = Find (type);
    return info == nullptr ? Tavi::UniString () : Tavi::UniString (info->name);
}

IFCType FromString (const Tavi::UniString& text)
{
    // Trimming applies to the ends only, and the whole name has to match: " ifcwall " gives
    // IfcWall, while "IfcWal" gives IFCUndefinedType.
    const Tavi::UniString trimmed = text.Trimmed ();
    for (const TypeInfo& info : Types)
        if (trimmed.IsEqual (info.name, Tavi::CaseSensitivity::CaseInsensitive))
            return info.type;
    return IFCUndefinedType;
}

}  // namespace IFCSchema
