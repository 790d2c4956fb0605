/*
 * Supplies the filter engine with a project and with a map from old property group GUIDs to
 * current ones. The constructor fetches the project once and keeps the reference, while the map is
 * put together on request from constant data and does not depend on the project.
 */
#include "XMLIOServices.hpp"

#include "CriteriaSetEditorEnvironment.hpp"
#include "model/BuiltInPropertyIds.hpp"

namespace FindAndSelect {

XMLIOServices::XMLIOServices (const CriteriaSetEditor::ICriteriaSetEditorEnvironment& environment)
{
    // The environment writes the project straight into the member passed to it.
    environment.GetModelProject (project);
}

XMLIOServices::~XMLIOServices () = default;

// Keys are the old GUIDs and values the current ones, so a lookup goes from old to new. The caller
// owns the table and can change it without affecting later calls.
Tavi::Owner<Tavi::HashTable<Tavi::Guid, Tavi::Guid>> XMLIOServices::GetPropertyGroupGuidConversionTable () const
{
    using Tavi::Guid;
    // Built once, on the first call. The current GUIDs are held by reference, and their values are
    // read when the table is filled.
    static const struct {
        const char* oldGroup;
        const Guid& currentGroup;
    } pairs[] = {
        { "{7C33166C-4F11-4FCD-BA04-7714DFB8EC31}", Property::MainBuiltInPropertyGroupGuid },
        { "{04AEF261-330C-4837-8E1F-0EA4E1E05745}", Property::ModelViewBuiltInPropertyGroupGuid },
        { "{B87E55C0-0149-4B9A-AD6E-6DE9155C17E1}", Property::GeometryBuiltInPropertyGroupGuid },
        { "{BA39367D-0396-469F-9C7D-791785BED24D}", Property::ConstructionBuiltInPropertyGroupGuid },
        { "{5725F7E9-2A6C-4DA8-9015-09FE315ED296}", Property::PositioningBuiltInPropertyGroupGuid },
        { "{BC35B0C5-5E86-4C10-BF5F-15ED50FBD391}", Property::FloorPlanAndSectionBuiltInPropertyGroupGuid },
        { "{DD63EA97-4CCD-4D8D-B0E7-85393C192C8F}", Property::SurfacesAndMaterialsBuiltInPropertyGroupGuid },
        { "{1109636A-0E91-4F88-842E-16C215CCD2A9}", Property::IdAndCategoriesBuiltInPropertyGroupGuid },
        { "{12C3D95A-A101-410C-B732-6D0570F5C9B0}", Property::IFCBuiltInPropertyGroupGuid },
        { "{AD874F7D-5521-4D73-B4A1-390EBFC1F772}", Property::RevisionBuiltInPropertyGroupGuid },
        { "{0D82ED6E-F56F-487E-815D-C676E4392642}", Property::LayoutingBuiltInPropertyGroupGuid },
        { "{6A7FD5B6-C437-4779-92FB-A1C832C8E7B9}", Property::RulesAndStandardsBuiltInPropertyGroupGuid },
    };
    // These three current groups are given as literal GUIDs instead of Property constants, so they
    // are added separately after the loop.
    static const Guid group13 ("{CD27E698-F857-47A6-833B-6F0F558DA5F5}");
    static const Guid group14 ("{E60357DB-E891-4933-85F5-E6A550A6CC03}");
    static const Guid group15 ("{854CF4BA-D15B-4D8E-83D7-1067A151EC72}");

    auto table = Tavi::NewOwner<Tavi::HashTable<Guid, Guid>> ();
    for (const auto& pair : pairs)
        table->Add (Guid (pair.oldGroup), pair.currentGroup);
    table->Add (Guid ("{CF30DA1D-5519-4915-99E2-40384F76166E}"), group13);
    table->Add (Guid ("{A28EF293-8C34-40B1-A088-A5D212E2A04F}"), group14);
    table->Add (Guid ("{938E40F5-3965-4340-912B-D63EAF21F298}"), group15);
    return table;
}

}  // namespace FindAndSelect
