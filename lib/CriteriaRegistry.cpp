/*
 * Fills two process-wide registries: the engine's, which holds the attributes, and the UI's, which
 * holds a prototype row for each attribute. The two sides are tied together by the attribute GUID,
 * so both must be registered under the same one. Init prepares the engine registry, registers what
 * is common to all element types, then runs one pass per element class to attach type-specific
 * implementations. The helpers at the top carry the repeated bundles, and the passes differ mainly
 * in which bundle they use and whether they repeat it for the variations of the class.
 */
#include "CriteriaRegistry.hpp"

#include "AttributeUIRegistry.hpp"
#include "CommonAttributes.hpp"
#include "CriteriaSetEditorEnvironment.hpp"
#include "MirelElemFilterUIMain.hpp"
#include "UI/CriteriaList/ElemTypeCriteriaListItem.hpp"
#include "UI/CriteriaList/HotlinkedModuleCriteriaListItem.hpp"
#include "UI/CriteriaList/IFCAssignmentCriteriaListItem.hpp"
#include "UI/CriteriaList/IFCClassificationCriteriaListItem.hpp"
#include "UI/CriteriaList/IFCPropertyCriteriaListItem.hpp"
#include "UI/CriteriaList/IFCTypeCriteriaListItem.hpp"
#include "UI/CriteriaList/IFCTypeProductCriteriaListItem.hpp"
#include "UI/CriteriaList/ListSelectCriteriaListItem.hpp"
#include "UI/CriteriaList/MaterialCriteriaListItem.hpp"
#include "UI/CriteriaList/OpeningAnchorCriteriaListItem.hpp"
#include "UI/CriteriaList/PenCriteriaListItem.hpp"
#include "UI/CriteriaList/TextCriteriaListItem.hpp"
#include "UI/CriteriaList/WallRefLineOffsetCriteriaListItem.hpp"
#include "UI/CriteriaList/WindowDoorRevealDepthCriteriaListItem.hpp"
#include "UI/CriteriaList/XrefCriteriaListItem.hpp"
#include "engine/AttributeGuids.hpp"
#include "engine/AttributeRegistry.hpp"
#include "engine/EngineAttributes.hpp"
#include "model/BuiltInPropertyIds.hpp"
#include "model/ElemClasses.hpp"
#include "model/ElemSubGroups.hpp"
#include "model/ToolRegistry.hpp"

namespace CriteriaSetEditor {

namespace {

using Env = ICriteriaSetEditorEnvironment;
using MirelElem::ElemType;
using Tavi::Guid;

// Shared by the common and the sub-group registrations below; the type-specific ones take no
// availability.
const MirelEF::AttributeAvailability Availability (1);

// The corner window: the one window variation that also has the reveal attributes.
constexpr Tavi::UInt32 CornerWindowSignature = 0x43525744;   // 'C', 'R', 'W', 'D'

Tavi::UniString Name (int list, int index)
{
    return MirelElemFilterUI::GetResourceString (list, index);
}

// Turns a property group GUID into the group id the UI registry expects, so the rows are filed
// under the built-in property groups.
MirelEF::UIGroupId Group (const Guid& propertyGroup)
{
    return MirelEF::UIGroupId (MirelEF::PropertyGroupId (propertyGroup));
}

// Takes ownership of the prototype, which is why callers pass a bare new expression and never
// delete it. Row must convert to SingleCriteriaItem, since the owner is of that type.
template <typename Row>
void RegisterUI (CriteriaRegistry::Registries& registries, const Guid& attribute, Row* prototype, const Guid& group)
{
    registries.attributeUIRegistry->RegisterAttributeUI (attribute, Tavi::Owner<SingleCriteriaItem> (prototype), Group (group));
}

// Builds a row with a fixed list of choices. The texts and the values are parallel lists, matched
// by position, so both must have the same length and be reordered together. The caller owns the
// returned row until it hands it to RegisterUI.
ListSelectCriteriaListItem* ListSelect (const Tavi::UniString& name, Tavi::Int32 subType, int textList,
                                        std::initializer_list<int> textIndexes, std::initializer_list<unsigned> values)
{
    Tavi::Array<Tavi::UniString> texts;
    for (int index : textIndexes)
        texts.Push (Name (textList, index));
    return new ListSelectCriteriaListItem (name, ListSelectCriteriaListItem::SubType (subType), texts, Tavi::Array<unsigned> (values));
}

// The index selects the row's name from string list 2301; every pen row made here is of the
// OrdinaryPen kind.
PenCriteriaListItem* Pen (const Env& environment, int nameIndex)
{
    return new PenCriteriaListItem (Name (2301, nameIndex), environment.GetAttributeAccess (), PenCriteriaListItem::OrdinaryPen);
}

ElemType BaseType (const MirelElem::ClassInfo& info)
{
    return info.GetBaseElemType ();
}

// Attaches the IFC type, assignment and type product attributes to one element type. The three
// GUIDs are the ones RegisterCommonAttributes registers for all types, so that function has to run
// first. Separate attribute objects are created for each element type.
void RegisterIFCTrio (const Env& environment, CriteriaRegistry::Registries& registries, const ElemType& elemType)
{
    MirelEF::AttributeRegistry& engine = *registries.attributeRegistry;
    engine.RegisterElemTypeSpecificImplementationToCommonAttribute (MirelEF::IFCTypeGuid, elemType,
                                                                    FindAndSelect::IFCTypeAttribute (environment));
    engine.RegisterElemTypeSpecificImplementationToCommonAttribute (MirelEF::IFCAssignmentGuid, elemType,
                                                                    FindAndSelect::IFCAssignmentAttribute (environment));
    engine.RegisterElemTypeSpecificImplementationToCommonAttribute (MirelEF::IFCTypeProductGuid, elemType,
                                                                    FindAndSelect::IFCTypeProductAttribute (environment));
}

// The bundle for doors, windows and skylights: the IFC trio plus the opening anchor, four
// registrations per element type.
void RegisterOpeningSet (const Env& environment, CriteriaRegistry::Registries& registries, const ElemType& elemType)
{
    RegisterIFCTrio (environment, registries, elemType);
    registries.attributeRegistry->RegisterElemTypeSpecificImplementationToCommonAttribute (MirelEF::OpeningAnchorGuid, elemType,
                                                                                           MirelEF::OpeningAnchor ());
}

// Kept apart from the opening bundle because skylights and most variations do not get these two.
// The matching rows are registered once in RegisterCommonAttributes.
void RegisterRevealAttributes (CriteriaRegistry::Registries& registries, const ElemType& elemType)
{
    MirelEF::AttributeRegistry& engine = *registries.attributeRegistry;
    engine.RegisterElemTypeSpecificImplementationToCommonAttribute (MirelEF::RevealAnchorGuid, elemType,
                                                                    MirelEF::WindowDoorRevealAnchor ());
    engine.RegisterElemTypeSpecificImplementationToCommonAttribute (MirelEF::RevealDepthGuid, elemType, MirelEF::WindowDoorRevealDepth ());
}

// The signatures the tool registry lists for the class. Callers register the base type separately
// and pair each signature with the class GUID to form a further element type.
Tavi::Array<Tavi::UInt32> VariationsOf (const Env& environment, const MirelElem::ClassInfo& info)
{
    return environment.GetToolRegistry ().GetVariations (info.GetClassGuid ());
}

// Registers what does not depend on an element type. Where the engine is called, the attribute and
// its row go in as a pair; the remaining lines add only the row for an attribute GUID. A GUID must
// be the same in both calls of a pair, or the row would stand for another attribute.
void RegisterCommonAttributes (const Env& environment, CriteriaRegistry::Registries& registries)
{
    using namespace Property;
    MirelEF::AttributeRegistry& engine = *registries.attributeRegistry;

    engine.RegisterCommonAttribute (MirelEF::IFCTypeGuid, FindAndSelect::IFCTypeAttribute (environment), Availability);
    RegisterUI (registries, MirelEF::IFCTypeGuid, new IFCTypeCriteriaListItem (environment, Name (2301, 186)), IFCBuiltInPropertyGroupGuid);
    RegisterUI (registries, MirelEF::TextContentGuid, new TextCriteriaListItem (Name (2301, 155), TextCriteriaListItem::SubType (2)),
                FloorPlanAndSectionBuiltInPropertyGroupGuid);
    // The values do not follow the order of the texts: text 1 goes with value 1, text 2 with 3,
    // text 3 with 2 and text 4 with 4. Sorting either list alone would make a choice select the
    // wrong value.
    RegisterUI (registries, MirelEF::ZoneCalculationGuid, ListSelect (Name (2301, 62), 0, 2314, { 1, 2, 3, 4 }, { 1, 3, 2, 4 }),
                IdAndCategoriesBuiltInPropertyGroupGuid);
    RegisterUI (registries, MirelEF::HotlinkedModuleGuid, new HotlinkedModuleCriteriaListItem (environment, Name (2301, 64)),
                IdAndCategoriesBuiltInPropertyGroupGuid);
    RegisterUI (registries, MirelEF::XrefGuid, new XrefCriteriaListItem (environment, Name (2301, 66)),
                IdAndCategoriesBuiltInPropertyGroupGuid);
    // Here the values start at 0 while the text indexes start at 1, so text 1 goes with 0 and text
    // 2 with 1.
    RegisterUI (registries, MirelEF::RevealAnchorGuid, ListSelect (Name (2301, 236), 11, 2326, { 1, 2 }, { 0, 1 }),
                PositioningBuiltInPropertyGroupGuid);
    RegisterUI (registries, MirelEF::RevealDepthGuid, new WindowDoorRevealDepthCriteriaListItem (Name (2301, 237)),
                GeometryBuiltInPropertyGroupGuid);
    RegisterUI (registries, MirelEF::DimLinePenGuid, Pen (environment, 45), FloorPlanAndSectionBuiltInPropertyGroupGuid);
    RegisterUI (registries, MirelEF::LinePenGuid, Pen (environment, 51), FloorPlanAndSectionBuiltInPropertyGroupGuid);
    // Again paired by position: text 1 with 0, text 2 with 2, text 3 with 1.
    RegisterUI (registries, MirelEF::LineCategoryGuid, ListSelect (Name (2301, 77), 1, 2315, { 1, 2, 3 }, { 0, 2, 1 }),
                IdAndCategoriesBuiltInPropertyGroupGuid);
    RegisterUI (registries, MirelEF::SectionLinePenGuid, Pen (environment, 54), FloorPlanAndSectionBuiltInPropertyGroupGuid);
    RegisterUI (registries, MirelEF::CutOutlinePenGuid, Pen (environment, 55), FloorPlanAndSectionBuiltInPropertyGroupGuid);
    RegisterUI (registries, MirelEF::CutFillPenGuid, Pen (environment, 56), FloorPlanAndSectionBuiltInPropertyGroupGuid);
    RegisterUI (registries, MirelEF::OpeningAnchorGuid, new OpeningAnchorCriteriaListItem (environment, Name (2301, 217)),
                PositioningBuiltInPropertyGroupGuid);
    engine.RegisterCommonAttribute (MirelEF::IFCAssignmentGuid, FindAndSelect::IFCAssignmentAttribute (environment), Availability);
    RegisterUI (registries, MirelEF::IFCAssignmentGuid, new IFCAssignmentCriteriaListItem (environment, Name (2301, 239)),
                IFCBuiltInPropertyGroupGuid);
    engine.RegisterCommonAttribute (MirelEF::IFCTypeProductGuid, FindAndSelect::IFCTypeProductAttribute (environment), Availability);
    RegisterUI (registries, MirelEF::IFCTypeProductGuid, new IFCTypeProductCriteriaListItem (environment, Name (2301, 240)),
                IFCBuiltInPropertyGroupGuid);
    // The classification and property attributes have only this common form; none of the element
    // passes attaches a type-specific version. Their rows are also built without a name from the
    // string list.
    engine.RegisterCommonAttribute (MirelEF::IFCClassificationGuid, FindAndSelect::IFCClassificationAttribute (environment), Availability);
    RegisterUI (registries, MirelEF::IFCClassificationGuid, new IFCClassificationCriteriaListItem (environment), IFCBuiltInPropertyGroupGuid);
    engine.RegisterCommonAttribute (MirelEF::IFCPropertyGuid, FindAndSelect::IFCPropertyAttribute (environment), Availability);
    RegisterUI (registries, MirelEF::IFCPropertyGuid, new IFCPropertyCriteriaListItem (), IFCBuiltInPropertyGroupGuid);
    // The free shape pass later attaches its own implementation under this same GUID, while this
    // row serves all types.
    RegisterUI (registries, MirelEF::ElemTypeGuid, new ElemTypeCriteriaListItem (environment), MainBuiltInPropertyGroupGuid);
}

}  // namespace

// The order matters: the engine registry is initialised before it is filled, common attributes
// come before the implementations that refine them, and the environment's hook runs once the
// built-in registrations are in place.
void CriteriaRegistry::Init (const ICriteriaSetEditorEnvironment& environment)
{
    MirelEF::InitializeAttributeRegistry ();
    // Two plain pointers to the singletons, handed to each pass; nothing here owns the registries.
    Registries registries { &MirelEF::AttributeRegistry::GetInstance (), &MirelEF::AttributeUIRegistry::GetInstance () };

    RegisterCommonAttributes (environment, registries);

    // Each pass touches its own element classes, so these calls do not build on one another, only
    // on the common registration above.
    RegisterBeamCriteria (environment, registries);
    RegisterColumnCriteria (environment, registries);
    RegisterCWAccessoryCriteria (environment, registries);
    RegisterCWFrameCriteria (environment, registries);
    RegisterCWJunctionCriteria (environment, registries);
    RegisterCWPanelCriteria (environment, registries);
    RegisterCWSegmentCriteria (environment, registries);
    RegisterCurtainWallCriteria (environment, registries);
    RegisterDoorCriteria (environment, registries);
    RegisterSkylightCriteria (environment, registries);
    RegisterFreeShapeCriteria (environment, registries);
    RegisterLampCriteria (environment, registries);
    RegisterMeshCriteria (environment, registries);
    RegisterObjectCriteria (environment, registries);
    RegisterRoofCriteria (environment, registries);
    RegisterShellCriteria (environment, registries);
    RegisterSlabCriteria (environment, registries);
    RegisterWallCriteria (environment, registries);
    RegisterWindowCriteria (environment, registries);
    RegisterZoneCriteria (environment, registries);

    // Gives the environment its turn after the built-in passes and before the registrator
    // processes.
    environment.OnCriteriaRegistryInit ();
    // Only the processes that exist now; one constructed later registers on the next Init.
    MirelEF::AttributeUIRegistratorProcess::RegisterAll ();
}

// Registers for the base type only, without going through the variations of the class; the other
// passes with a single RegisterIFCTrio call do the same.
void CriteriaRegistry::RegisterBeamCriteria (const Env& environment, Registries& registries)
{
    RegisterIFCTrio (environment, registries, BaseType (MirelElem::Beam::GetClassInfo ()));
}

void CriteriaRegistry::RegisterBeamSegmentCriteria (const Env& environment, Registries& registries)
{
    RegisterIFCTrio (environment, registries, BaseType (MirelElem::BeamSegment::GetClassInfo ()));
}

void CriteriaRegistry::RegisterColumnCriteria (const Env& environment, Registries& registries)
{
    RegisterIFCTrio (environment, registries, BaseType (MirelElem::Column::GetClassInfo ()));
}

void CriteriaRegistry::RegisterSlabCriteria (const Env& environment, Registries& registries)
{
    RegisterIFCTrio (environment, registries, BaseType (MirelElem::Slab::GetClassInfo ()));
}

void CriteriaRegistry::RegisterRoofCriteria (const Env& environment, Registries& registries)
{
    RegisterIFCTrio (environment, registries, BaseType (MirelElem::Roof::GetClassInfo ()));
}

void CriteriaRegistry::RegisterShellCriteria (const Env& environment, Registries& registries)
{
    RegisterIFCTrio (environment, registries, BaseType (MirelElem::Shell::GetClassInfo ()));
}

void CriteriaRegistry::RegisterMeshCriteria (const Env& environment, Registries& registries)
{
    RegisterIFCTrio (environment, registries, BaseType (MirelElem::Mesh::GetClassInfo ()));
}

void CriteriaRegistry::RegisterCurtainWallCriteria (const Env& environment, Registries& registries)
{
    RegisterIFCTrio (environment, registries, BaseType (MirelElem::CurtainWall::GetClassInfo ()));
}

void CriteriaRegistry::RegisterCWFrameCriteria (const Env& environment, Registries& registries)
{
    RegisterIFCTrio (environment, registries, BaseType (MirelElem::CWFrame::GetClassInfo ()));
}

// Panels, like the other curtain wall parts, are element classes of their own here, so registering
// the curtain wall does not cover them.
void CriteriaRegistry::RegisterCWPanelCriteria (const Env& environment, Registries& registries)
{
    RegisterIFCTrio (environment, registries, BaseType (MirelElem::CWPanel::GetClassInfo ()));
}

void CriteriaRegistry::RegisterCWJunctionCriteria (const Env& environment, Registries& registries)
{
    RegisterIFCTrio (environment, registries, BaseType (MirelElem::CWJunction::GetClassInfo ()));
}

void CriteriaRegistry::RegisterCWAccessoryCriteria (const Env& environment, Registries& registries)
{
    RegisterIFCTrio (environment, registries, BaseType (MirelElem::CWAccessory::GetClassInfo ()));
}

void CriteriaRegistry::RegisterCWSegmentCriteria (const Env& environment, Registries& registries)
{
    RegisterIFCTrio (environment, registries, BaseType (MirelElem::CWSegment::GetClassInfo ()));
}

void CriteriaRegistry::RegisterLampCriteria (const Env& environment, Registries& registries)
{
    RegisterIFCTrio (environment, registries, BaseType (MirelElem::Lamp::GetClassInfo ()));
}

// Objects need the trio for the base type and again for each variation, because an implementation
// is registered for one exact element type. With two variations that makes three trios, or nine
// registrations.
void CriteriaRegistry::RegisterObjectCriteria (const Env& environment, Registries& registries)
{
    const MirelElem::ClassInfo& object = MirelElem::Object::GetClassInfo ();
    RegisterIFCTrio (environment, registries, BaseType (object));
    for (Tavi::UInt32 variation : VariationsOf (environment, object))
        RegisterIFCTrio (environment, registries, ElemType (object.GetClassGuid (), variation));
}

// The reference line offset is a wall matter, so its row is registered here instead of with the
// common ones. Only the row is added for it; the trio is the engine side of this pass.
void CriteriaRegistry::RegisterWallCriteria (const Env& environment, Registries& registries)
{
    RegisterUI (registries, MirelEF::WallRefLineOffsetGuid, new WallRefLineOffsetCriteriaListItem (Name (2301, 241)),
                Property::PositioningBuiltInPropertyGroupGuid);
    RegisterIFCTrio (environment, registries, BaseType (MirelElem::Wall::GetClassInfo ()));
}

// The base type gets the opening bundle and the two reveal attributes, six registrations; each
// variation gets the bundle alone, four. With two variations the total is 6 + 2 * 4 = 14.
void CriteriaRegistry::RegisterDoorCriteria (const Env& environment, Registries& registries)
{
    const MirelElem::ClassInfo& door = MirelElem::Door::GetClassInfo ();
    RegisterOpeningSet (environment, registries, BaseType (door));
    RegisterRevealAttributes (registries, BaseType (door));
    for (Tavi::UInt32 variation : VariationsOf (environment, door))
        RegisterOpeningSet (environment, registries, ElemType (door.GetClassGuid (), variation));
}

// Same scheme as for doors, but without reveal attributes, neither for the base type nor for a
// variation.
void CriteriaRegistry::RegisterSkylightCriteria (const Env& environment, Registries& registries)
{
    const MirelElem::ClassInfo& skylight = MirelElem::Skylight::GetClassInfo ();
    RegisterOpeningSet (environment, registries, BaseType (skylight));
    for (Tavi::UInt32 variation : VariationsOf (environment, skylight))
        RegisterOpeningSet (environment, registries, ElemType (skylight.GetClassGuid (), variation));
}

// Works as for doors, with one exception among the variations, so the loop has to look at each
// signature.
void CriteriaRegistry::RegisterWindowCriteria (const Env& environment, Registries& registries)
{
    const MirelElem::ClassInfo& window = MirelElem::Window::GetClassInfo ();
    RegisterOpeningSet (environment, registries, BaseType (window));
    RegisterRevealAttributes (registries, BaseType (window));
    for (Tavi::UInt32 variation : VariationsOf (environment, window)) {
        const ElemType elemType (window.GetClassGuid (), variation);
        RegisterOpeningSet (environment, registries, elemType);
        // The comparison is on the exact four-character signature. A variation that matches ends
        // up with 4 + 2 = 6 registrations, like the base type; any other stays at 4.
        if (variation == CornerWindowSignature)
            RegisterRevealAttributes (registries, elemType);
    }
}

// Adds the four zone pen rows, which share one property group, and then the type-specific IFC
// attributes.
void CriteriaRegistry::RegisterZoneCriteria (const Env& environment, Registries& registries)
{
    const Guid& group = Property::FloorPlanAndSectionBuiltInPropertyGroupGuid;
    RegisterUI (registries, MirelEF::ZonePenStampGuid, Pen (environment, 82), group);
    RegisterUI (registries, MirelEF::ZoneCoverFillPenGuid, Pen (environment, 235), group);
    RegisterUI (registries, MirelEF::ZoneCoverFillBackgroundPenGuid, Pen (environment, 221), group);
    RegisterUI (registries, MirelEF::ZoneContourLinePenGuid, Pen (environment, 234), group);
    const ElemType zone = BaseType (MirelElem::Room::GetClassInfo ());
    MirelEF::AttributeRegistry& engine = *registries.attributeRegistry;
    // Zones do not use RegisterIFCTrio: only the assignment and the type product get a zone
    // implementation, and IFCTypeGuid gets none in this pass. Replacing the two calls with the
    // trio would change that.
    engine.RegisterElemTypeSpecificImplementationToCommonAttribute (MirelEF::IFCAssignmentGuid, zone,
                                                                    FindAndSelect::IFCAssignmentAttribute (environment));
    engine.RegisterElemTypeSpecificImplementationToCommonAttribute (MirelEF::IFCTypeProductGuid, zone,
                                                                    FindAndSelect::IFCTypeProductAttribute (environment));
}

// The one pass that deals with sub-groups, the faces and edges of a free shape. It declares the
// sub-groups, gives the face sub-group two attributes with their rows, and finishes with
// implementations for the element type itself.
void CriteriaRegistry::RegisterFreeShapeCriteria (const Env& environment, Registries& registries)
{
    const ElemType freeShape = BaseType (MirelElem::FreeShape::GetClassInfo ());
    // Both sub-group icons are loaded from the library's own resource module.
    const DG::ResModule resources = DG::ResModule (MirelElemFilterUI::GetLibResModule ());
    MirelEF::AttributeUIRegistry& ui = *registries.attributeUIRegistry;
    MirelEF::AttributeRegistry& engine = *registries.attributeRegistry;

    // A sub-group is registered with its parent element type, a display name and an icon. Both are
    // declared before any attribute refers to the face sub-group.
    ui.RegisterSubGroupType (EDB::FreeShapeFaceSubGroupGuid, freeShape, Name (2302, 1), DG::Icon (resources, 25922));
    ui.RegisterSubGroupType (EDB::FreeShapeEdgeSubGroupGuid, freeShape, Name (2302, 2), DG::Icon (resources, 25921));
    // Registered for the face sub-group only; the edge sub-group gets no attribute in this pass.
    // The row below uses the same attribute GUID and is otherwise an ordinary row.
    engine.RegisterSubGroupAttribute (EDB::FreeShapeFaceSubGroupGuid, MirelEF::FreeShapeFaceMaterialGuid, MirelEF::FreeShapeFaceMaterial (),
                                      Availability);
    RegisterUI (registries, MirelEF::FreeShapeFaceMaterialGuid,
                new MaterialCriteriaListItem (Name (2302, 3), environment.GetAttributeAccess (), true),
                Property::SurfacesAndMaterialsBuiltInPropertyGroupGuid);
    engine.RegisterSubGroupAttribute (EDB::FreeShapeFaceSubGroupGuid, MirelEF::FreeShapeTextureMappingGuid,
                                      MirelEF::FreeShapeTextureMapping (), Availability);
    // Name and choices come from the same string list, 2302: entry 7 is the name, entry 9 goes
    // with value 258 and entry 8 with 262. The text indexes run downwards on purpose of the
    // pairing, so they must not be sorted on their own.
    RegisterUI (registries, MirelEF::FreeShapeTextureMappingGuid, ListSelect (Name (2302, 7), 10, 2302, { 9, 8 }, { 258u, 262u }),
                Property::SurfacesAndMaterialsBuiltInPropertyGroupGuid);
    // Attaches a sub-element version of the element type attribute, for free shapes only; other
    // types keep the one already under ElemTypeGuid.
    engine.RegisterElemTypeSpecificImplementationToCommonAttribute (MirelEF::ElemTypeGuid, freeShape, MirelEF::FreeShapeSubElemType ());
    RegisterIFCTrio (environment, registries, freeShape);
}

}  // namespace CriteriaSetEditor
