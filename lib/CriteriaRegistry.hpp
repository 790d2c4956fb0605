#pragma once
// Registers the attributes of the criteria editor once at start-up: the engine's own and the
// IFC attributes with the filter engine, the element type specific implementations, and a
// row prototype per attribute GUID with the attribute UI registry. Other modules' attribute
// UI registrator processes run last.
#include "model/ElemType.hpp"

namespace MirelEF {
class AttributeRegistry;
class AttributeUIRegistry;
}  // namespace MirelEF

namespace CriteriaSetEditor {

class ICriteriaSetEditorEnvironment;

class CriteriaRegistry {
public:
    struct Registries {
        MirelEF::AttributeRegistry*   attributeRegistry;
        MirelEF::AttributeUIRegistry* attributeUIRegistry;
    };

    CriteriaRegistry () = delete;

    // Once per process, before the first criteria page. The environment must outlive the
    // registries: the IFC attributes and the rows keep a reference to it.
    static void Init (const ICriteriaSetEditorEnvironment& environment);

    static void RegisterWallCriteria (const ICriteriaSetEditorEnvironment& environment, Registries& registries);
    static void RegisterColumnCriteria (const ICriteriaSetEditorEnvironment& environment, Registries& registries);
    static void RegisterBeamCriteria (const ICriteriaSetEditorEnvironment& environment, Registries& registries);
    // Not called by Init: beam segments get their IFC attributes only when the host asks.
    static void RegisterBeamSegmentCriteria (const ICriteriaSetEditorEnvironment& environment, Registries& registries);
    static void RegisterSlabCriteria (const ICriteriaSetEditorEnvironment& environment, Registries& registries);
    static void RegisterDoorCriteria (const ICriteriaSetEditorEnvironment& environment, Registries& registries);
    static void RegisterSkylightCriteria (const ICriteriaSetEditorEnvironment& environment, Registries& registries);
    static void RegisterWindowCriteria (const ICriteriaSetEditorEnvironment& environment, Registries& registries);
    static void RegisterLampCriteria (const ICriteriaSetEditorEnvironment& environment, Registries& registries);
    static void RegisterObjectCriteria (const ICriteriaSetEditorEnvironment& environment, Registries& registries);
    static void RegisterRoofCriteria (const ICriteriaSetEditorEnvironment& environment, Registries& registries);
    static void RegisterShellCriteria (const ICriteriaSetEditorEnvironment& environment, Registries& registries);
    static void RegisterMeshCriteria (const ICriteriaSetEditorEnvironment& environment, Registries& registries);
    static void RegisterZoneCriteria (const ICriteriaSetEditorEnvironment& environment, Registries& registries);
    static void RegisterFreeShapeCriteria (const ICriteriaSetEditorEnvironment& environment, Registries& registries);
    static void RegisterCurtainWallCriteria (const ICriteriaSetEditorEnvironment& environment, Registries& registries);
    static void RegisterCWFrameCriteria (const ICriteriaSetEditorEnvironment& environment, Registries& registries);
    static void RegisterCWPanelCriteria (const ICriteriaSetEditorEnvironment& environment, Registries& registries);
    static void RegisterCWJunctionCriteria (const ICriteriaSetEditorEnvironment& environment, Registries& registries);
    static void RegisterCWAccessoryCriteria (const ICriteriaSetEditorEnvironment& environment, Registries& registries);
    static void RegisterCWSegmentCriteria (const ICriteriaSetEditorEnvironment& environment, Registries& registries);
};

}  // namespace CriteriaSetEditor
