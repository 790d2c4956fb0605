/*
 * Keeps the built-in groups in one constant table and answers lookups by GUID with a linear scan
 * over it.
 */
#include "model/PropertyGroups.hpp"

namespace Property {

const Tavi::Array<PropertyGroup>& GetBuiltInPropertyGroups ()
{
    // Filled on the first call and constant from then on, so references and pointers to its
    // entries stay valid for the rest of the run. The order of the rows is the order callers see.
    static const Tavi::Array<PropertyGroup> groups {
        { MainBuiltInPropertyGroupGuid, "Main" },
        { IFCBuiltInPropertyGroupGuid, "IFC" },
        { FloorPlanAndSectionBuiltInPropertyGroupGuid, "Floor Plan and Section" },
        { IdAndCategoriesBuiltInPropertyGroupGuid, "ID and Categories" },
        { PositioningBuiltInPropertyGroupGuid, "Positioning" },
        { GeometryBuiltInPropertyGroupGuid, "Geometry" },
        { SurfacesAndMaterialsBuiltInPropertyGroupGuid, "Surfaces and Materials" },
        { ModelViewBuiltInPropertyGroupGuid, "Model View" },
        { ConstructionBuiltInPropertyGroupGuid, "Construction" },
        { RevisionBuiltInPropertyGroupGuid, "Revision" },
        { LayoutingBuiltInPropertyGroupGuid, "Layouting" },
        { RulesAndStandardsBuiltInPropertyGroupGuid, "Rules and Standards" },
        { ClassificationBuiltInPropertyGroupGuid, "Classification" },
    };
    return groups;
}

const PropertyGroup* FindBuiltInPropertyGroup (const Guid& groupGuid)
{
    // The result points into the shared table, so the caller does not own it. A project group's
    // GUID gives null here.
    for (const PropertyGroup& g : GetBuiltInPropertyGroups ())
        if (g.guid == groupGuid)
            return &g;
    return nullptr;
}

const Guid& GetClassificationBuiltInPropertyGroupGuid ()
{
    return ClassificationBuiltInPropertyGroupGuid;
}

}  // namespace Property
