// What the criteria registry leaves in the two registries after start-up: a row prototype
// and chooser group per attribute GUID, and per element type and variation exactly the
// engine registrations of the tables.
#include <typeindex>

#include "CriteriaRegistry.hpp"
#include "UI/CriteriaList/GroupCriteriaListItem.hpp"
#include "toolkit/UserControl.hpp"
#include "RegisteredRows.hpp"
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
#include "model/BuiltInPropertyIds.hpp"
#include "model/ElemClasses.hpp"
#include "model/ElemSubGroups.hpp"

using namespace CriteriaSetEditor;
using namespace MirelEF;
using MirelElem::ElemType;
using Tavi::Array;
using Tavi::Guid;

namespace {

struct UIRow {
    const char* what;
    Guid attribute;
    // std::type_info cannot be copied, so the table holds the wrapper that can.
    std::type_index rowClass;
    Guid group;
    Tavi::UniString name;   // empty: the row's own
};

const Guid& Main () { return Property::MainBuiltInPropertyGroupGuid; }
const Guid& IFC () { return Property::IFCBuiltInPropertyGroupGuid; }
const Guid& Plan () { return Property::FloorPlanAndSectionBuiltInPropertyGroupGuid; }
const Guid& Ids () { return Property::IdAndCategoriesBuiltInPropertyGroupGuid; }
const Guid& Position () { return Property::PositioningBuiltInPropertyGroupGuid; }
const Guid& Geometry () { return Property::GeometryBuiltInPropertyGroupGuid; }
const Guid& Surfaces () { return Property::SurfacesAndMaterialsBuiltInPropertyGroupGuid; }

// The type without any variation; variations are written out as ElemType with the class GUID and a
// number.
ElemType Base (const MirelElem::ClassInfo& info)
{
    return info.GetBaseElemType ();
}

// The sets are compared whole with the engine's lists, so a registration too many fails just as a
// missing one does.
const Array<Guid> Trio { IFCTypeGuid, IFCAssignmentGuid, IFCTypeProductGuid };
const Array<Guid> OpeningSet { IFCTypeGuid, IFCAssignmentGuid, IFCTypeProductGuid, OpeningAnchorGuid };
// The full opening set with the two reveal attributes added. Plain doors and windows and the
// corner variation expect it; skylights and the other opening variations stop at OpeningSet.
const Array<Guid> OpeningSetAndReveals { IFCTypeGuid, IFCAssignmentGuid, IFCTypeProductGuid, OpeningAnchorGuid, RevealAnchorGuid, RevealDepthGuid };

// The start-up state, seen through the rows' fixture.
class CriteriaRegistryInit : public RegistryTests::RegisteredRows {};

}  // namespace

// Checks the user interface side of the start-up: each table row names an attribute and what its
// prototype and chooser group have to be, and the list values, sub types and sub-groups follow.
TEST_F (CriteriaRegistryInit, EveryAttributeHasItsRowKindNameAndChooserGroup)
{
    using RegistryTests::Res;
    // The table is built inside the test because the names come from the module's resources. A
    // static table would be filled before the global environment has loaded the module.
    const UIRow rows[] = {
        { "IFC type", IFCTypeGuid, typeid (IFCTypeCriteriaListItem), IFC (), Res (2301, 186) },
        { "text content", TextContentGuid, typeid (TextCriteriaListItem), Plan (), Res (2301, 155) },
        { "zone calculation", ZoneCalculationGuid, typeid (ListSelectCriteriaListItem), Ids (), Res (2301, 62) },
        { "hotlinked module", HotlinkedModuleGuid, typeid (HotlinkedModuleCriteriaListItem), Ids (), Res (2301, 64) },
        { "X-ref", XrefGuid, typeid (XrefCriteriaListItem), Ids (), Res (2301, 66) },
        { "reveal anchor", RevealAnchorGuid, typeid (ListSelectCriteriaListItem), Position (), Res (2301, 236) },
        { "reveal depth", RevealDepthGuid, typeid (WindowDoorRevealDepthCriteriaListItem), Geometry (), Res (2301, 237) },
        { "dimension line pen", DimLinePenGuid, typeid (PenCriteriaListItem), Plan (), Res (2301, 45) },
        { "line pen", LinePenGuid, typeid (PenCriteriaListItem), Plan (), Res (2301, 51) },
        { "line category", LineCategoryGuid, typeid (ListSelectCriteriaListItem), Ids (), Res (2301, 77) },
        { "section line pen", SectionLinePenGuid, typeid (PenCriteriaListItem), Plan (), Res (2301, 54) },
        { "cut outline pen", CutOutlinePenGuid, typeid (PenCriteriaListItem), Plan (), Res (2301, 55) },
        { "cut fill pen", CutFillPenGuid, typeid (PenCriteriaListItem), Plan (), Res (2301, 56) },
        { "opening anchor", OpeningAnchorGuid, typeid (OpeningAnchorCriteriaListItem), Position (), Res (2301, 217) },
        { "IFC assignment", IFCAssignmentGuid, typeid (IFCAssignmentCriteriaListItem), IFC (), Res (2301, 239) },
        { "IFC type product", IFCTypeProductGuid, typeid (IFCTypeProductCriteriaListItem), IFC (), Res (2301, 240) },
        { "IFC classification", IFCClassificationGuid, typeid (IFCClassificationCriteriaListItem), IFC (), {} },
        { "IFC property", IFCPropertyGuid, typeid (IFCPropertyCriteriaListItem), IFC (), {} },
        { "element type", ElemTypeGuid, typeid (ElemTypeCriteriaListItem), Main (), {} },
        { "wall reference line offset", WallRefLineOffsetGuid, typeid (WallRefLineOffsetCriteriaListItem), Position (), Res (2301, 241) },
        { "zone stamp pen", ZonePenStampGuid, typeid (PenCriteriaListItem), Plan (), Res (2301, 82) },
        { "zone cover fill pen", ZoneCoverFillPenGuid, typeid (PenCriteriaListItem), Plan (), Res (2301, 235) },
        { "zone cover fill background pen", ZoneCoverFillBackgroundPenGuid, typeid (PenCriteriaListItem), Plan (), Res (2301, 221) },
        { "zone contour line pen", ZoneContourLinePenGuid, typeid (PenCriteriaListItem), Plan (), Res (2301, 234) },
        { "free-shape face material", FreeShapeFaceMaterialGuid, typeid (MaterialCriteriaListItem), Surfaces (), Res (2302, 3) },
        { "free-shape texture mapping", FreeShapeTextureMappingGuid, typeid (ListSelectCriteriaListItem), Surfaces (), Res (2302, 7) },
    };
    const AttributeUIRegistry& ui = AttributeUIRegistry::GetInstance ();
    for (const UIRow& row : rows) {
        SCOPED_TRACE (row.what);
        const SingleCriteriaItem* prototype = ui.SearchUI (row.attribute);
        // Has to be an ASSERT, as the pointer is dereferenced on the next line.
        ASSERT_NE (prototype, nullptr);
        // typeid of the dereferenced pointer gives the object's actual class, so a class derived
        // from the expected one fails too, which a dynamic_cast would let through.
        EXPECT_EQ (std::type_index (typeid (*prototype)), row.rowClass);
        // The prototype has to carry the GUID it is filed under, since the rows added to a list
        // are clones of it.
        EXPECT_EQ (prototype->GetReferredAttributeGuid (), row.attribute);
        EXPECT_EQ (ui.SearchGroupId (row.attribute), UIGroupId (PropertyGroupId (row.group)));
        // Three entries, IFC classification, IFC property and element type, leave the name empty
        // and are not checked for it.
        if (!row.name.IsEmpty ()) {
            EXPECT_EQ (prototype->GetName (), row.name);
        }
    }

    // The list-select rows pair their texts with values in the table's own order.
    const auto& zone = dynamic_cast<const ListSelectCriteriaListItem&> (*ui.SearchUI (ZoneCalculationGuid));
    // The values follow the order of the list, not their size: the third line stands for 2, the
    // second for 3. Sorting them would put texts beside the wrong values.
    EXPECT_EQ (zone.GetListValues (), (Array<unsigned> { 1, 3, 2, 4 }));
    EXPECT_EQ (zone.GetListStrings ().GetLast (), Res (2314, 4));
    EXPECT_EQ (dynamic_cast<const ListSelectCriteriaListItem&> (*ui.SearchUI (LineCategoryGuid)).GetListValues (),
               (Array<unsigned> { 0, 2, 1 }));
    const auto& mapping = dynamic_cast<const ListSelectCriteriaListItem&> (*ui.SearchUI (FreeShapeTextureMappingGuid));
    EXPECT_EQ (mapping.GetListValues (), (Array<unsigned> { 258, 262 }));
    // The texts run against the numbers: 258 goes with string 9 and 262 with string 8.
    EXPECT_EQ (mapping.GetListStrings (), (Array<Tavi::UniString> { Res (2302, 9), Res (2302, 8) }));
    EXPECT_EQ (mapping.GetSubType (), ListSelectCriteriaListItem::SubType (10));
    EXPECT_EQ (dynamic_cast<const TextCriteriaListItem&> (*ui.SearchUI (TextContentGuid)).GetSubType (), TextCriteriaListItem::SubType (2));
    EXPECT_TRUE (dynamic_cast<const MaterialCriteriaListItem&> (*ui.SearchUI (FreeShapeFaceMaterialGuid)).GetWithGeneral ());

    // The free-shape sub-groups with their names and icons.
    const Guid subGroups[] = { EDB::FreeShapeFaceSubGroupGuid, EDB::FreeShapeEdgeSubGroupGuid };
    const Tavi::Int32 icons[] = { 25922, 25921 };
    // The two arrays go together by position. The face sub-group, at 0, has string 1 and icon
    // 25922; the edge sub-group, at 1, has string 2 and icon 25921.
    for (int i = 0; i < 2; ++i) {
        const AttributeUIRegistry::SubGroupInfo* info = ui.FindSubGroup (subGroups[i]);
        ASSERT_NE (info, nullptr);
        EXPECT_EQ (info->elemType, Base (MirelElem::FreeShape::GetClassInfo ()));
        EXPECT_EQ (info->name, Res (2302, i + 1));
        EXPECT_EQ (info->icon.GetResourceId (), icons[i]);
    }
}

// Checks the engine side: for each element type and variation, the type-specific attributes have
// to be exactly the expected ones, with the common and sub-group attributes kept in lists of their
// own.
TEST_F (CriteriaRegistryInit, EngineHoldsTheRegistrationsOfEveryElementTypeAndVariation)
{
    using namespace MirelElem;
    const IToolRegistry& tools = RegistryTests::BuildingEnvironment ().GetToolRegistry ();
    struct TypeRow {
        Tavi::UniString what;
        ElemType elemType;
        Array<Guid> expected;
    };
    // An empty list is an expectation too: nothing may be registered for that type. The beam
    // segment entry relies on running before the test further down that registers those
    // attributes, because the engine is shared by the whole process.
    Array<TypeRow> rows = {
        { "beam", Base (Beam::GetClassInfo ()), Trio },
        { "beam segment (not registered by Init)", Base (BeamSegment::GetClassInfo ()), {} },
        { "column", Base (Column::GetClassInfo ()), Trio },
        { "slab", Base (Slab::GetClassInfo ()), Trio },
        { "roof", Base (Roof::GetClassInfo ()), Trio },
        { "shell", Base (Shell::GetClassInfo ()), Trio },
        { "mesh", Base (Mesh::GetClassInfo ()), Trio },
        { "curtain wall", Base (CurtainWall::GetClassInfo ()), Trio },
        { "curtain wall frame", Base (CWFrame::GetClassInfo ()), Trio },
        { "curtain wall panel", Base (CWPanel::GetClassInfo ()), Trio },
        { "curtain wall junction", Base (CWJunction::GetClassInfo ()), Trio },
        { "curtain wall accessory", Base (CWAccessory::GetClassInfo ()), Trio },
        { "curtain wall segment", Base (CWSegment::GetClassInfo ()), Trio },
        { "lamp", Base (Lamp::GetClassInfo ()), Trio },
        { "object", Base (Object::GetClassInfo ()), Trio },
        { "wall", Base (Wall::GetClassInfo ()), Trio },
        { "door", Base (Door::GetClassInfo ()), OpeningSetAndReveals },
        { "skylight", Base (Skylight::GetClassInfo ()), OpeningSet },
        { "window", Base (Window::GetClassInfo ()), OpeningSetAndReveals },
        { "zone (no IFC type)", Base (Room::GetClassInfo ()), { IFCAssignmentGuid, IFCTypeProductGuid } },
        { "free shape", Base (FreeShape::GetClassInfo ()), { ElemTypeGuid, IFCTypeGuid, IFCAssignmentGuid, IFCTypeProductGuid } },
        { "stair (nothing of its own)", Base (Stair::GetClassInfo ()), {} },
    };
    // Adds one row for each variation the tool registry knows, so a new variation is covered
    // without touching the table. The corner variation gets the reveal attributes whatever set is
    // passed in. A door shows the difference: the plain type has them, its other variations do
    // not.
    const auto addVariations = [&] (const ClassInfo& info, const char* name, const Array<Guid>& expected) {
        for (Tavi::UInt32 variation : tools.GetVariations (info.GetClassGuid ()))
            rows.Push ({ Tavi::UniString::Printf ("%s variation %u", name, variation), ElemType (info.GetClassGuid (), variation),
                         variation == WindowCornerVariation ? OpeningSetAndReveals : expected });
    };
    addVariations (Object::GetClassInfo (), "object", Trio);
    addVariations (Door::GetClassInfo (), "door", OpeningSet);
    addVariations (Skylight::GetClassInfo (), "skylight", OpeningSet);
    addVariations (Window::GetClassInfo (), "window", OpeningSet);
    // The table above has 22 fixed rows, so at least 8 have to come from variations. If the
    // registry listed none, the loop below would pass without having checked any.
    ASSERT_GE (rows.GetSize (), 30u);   // the default registry's variations are all walked

    const AttributeRegistry& engine = AttributeRegistry::GetInstance ();
    for (const TypeRow& row : rows) {
        SCOPED_TRACE (row.what.ToUtf8 ());
        // EXPECT rather than ASSERT, so one wrong type does not hide the others; the trace names
        // the row that failed.
        EXPECT_EQ (engine.GetElemTypeSpecificAttributeIds (row.elemType), row.expected);
    }
    // The IFC attributes, the engine's own and the free-shape face attributes stay common or sub-group ones.
    const Array<Guid> common = engine.GetCommonAttributeIds ();
    // The IFC attributes appear here as well as in the type-specific lists above: being registered
    // for a type does not take them out of the common ones.
    for (const Guid& guid : { IFCTypeGuid, IFCAssignmentGuid, IFCTypeProductGuid, IFCClassificationGuid, IFCPropertyGuid, LinePenGuid })
        EXPECT_TRUE (common.Contains (guid)) << guid.ToString ();
    // The face sub-group holds just these two attributes, and the free-shape entry in the table
    // above does not list them.
    EXPECT_EQ (engine.GetSubGroupAttributeGuids (EDB::FreeShapeFaceSubGroupGuid),
               (Array<Guid> { FreeShapeFaceMaterialGuid, FreeShapeTextureMappingGuid }));
}

namespace {

// Records how often it was run, and how many starts the host had counted by then. The test never
// hands it to a registry, so constructing it has to be enough for Init to find it.
class CountingProcess : public AttributeUIRegistratorProcess {
public:
    explicit CountingProcess (const SampleHost::SampleEnvironment& environment) : environment (environment) {}
    void Register (AttributeUIRegistry&) override
    {
        ++calls;
        // Read during the call, because afterwards the count could no longer tell which came
        // first, the host's notice or this process.
        hostInitsSeen = environment.GetCriteriaRegistryInitCount ();
    }
    // Held by reference, so the environment has to outlive the process; the tests pass the one
    // kept for the whole run.
    const SampleHost::SampleEnvironment& environment;
    int calls = 0;
    Tavi::UInt32 hostInitsSeen = 0;
};

}  // namespace

// Runs the start-up a second time over registries that are already filled, and checks the order of
// its steps and that repeating it adds no duplicates.
TEST_F (CriteriaRegistryInit, InitTellsTheHostThenRunsTheProcessesThatExist)
{
    const SampleHost::SampleEnvironment& environment = RegistryTests::BuildingEnvironment ();
    // Has to exist before Init is called; its twin is constructed only afterwards and so must
    // never be run.
    CountingProcess before (environment);
    // The fixture's own start-up may already have been counted, so the test looks for a rise of
    // one rather than a fixed total.
    const Tavi::UInt32 inits = environment.GetCriteriaRegistryInitCount ();
    // Remembered as a pointer: the later comparison asks for the same object, and an equal
    // prototype put in its place would fail.
    const SingleCriteriaItem* penPrototype = AttributeUIRegistry::GetInstance ().SearchUI (LinePenGuid);

    CriteriaRegistry::Init (environment);
    CountingProcess after (environment);

    EXPECT_EQ (environment.GetCriteriaRegistryInitCount (), inits + 1);
    EXPECT_EQ (before.calls, 1);
    EXPECT_EQ (before.hostInitsSeen, inits + 1);   // the host heard of it before the processes ran
    // A process created after the start-up is not run belatedly; it would have to wait for another
    // Init.
    EXPECT_EQ (after.calls, 0);
    // A second start-up keeps the first prototypes and lists the sub-groups once.
    EXPECT_EQ (AttributeUIRegistry::GetInstance ().SearchUI (LinePenGuid), penPrototype);
    // Counts entries with the face GUID, since looking the sub-group up would find one whether it
    // was listed once or twice.
    Tavi::USize faceGroups = 0;
    for (const AttributeUIRegistry::SubGroupInfo& info : AttributeUIRegistry::GetInstance ().EnumerateSubGroups ())
        faceGroups += info.id == EDB::FreeShapeFaceSubGroupGuid ? 1 : 0;
    EXPECT_EQ (faceGroups, 1u);
}

// Init leaves beam segments out, and a separate call adds the three IFC attributes to them.
TEST_F (CriteriaRegistryInit, BeamSegmentsGetTheIFCAttributesOnlyWhenAsked)
{
    const ElemType segment = Base (MirelElem::BeamSegment::GetClassInfo ());
    AttributeRegistry& engine = AttributeRegistry::GetInstance ();
    // The starting state is a condition of the test: if the attributes were already there, the
    // check at the end would pass without the call having done anything.
    ASSERT_TRUE (engine.GetElemTypeSpecificAttributeIds (segment).IsEmpty ());
    CriteriaRegistry::Registries registries { &engine, &AttributeUIRegistry::GetInstance () };
    // Works on the process-wide registries and is not undone, so beam segments keep these
    // attributes for the tests that follow. A test that expects them to be empty has to come
    // earlier.
    CriteriaRegistry::RegisterBeamSegmentCriteria (RegistryTests::BuildingEnvironment (), registries);
    EXPECT_EQ (engine.GetElemTypeSpecificAttributeIds (segment), Trio);
}

namespace {

// Flattens the chooser's groups into one list of attribute GUIDs. An item is a variant, and get_if
// gives null for the other kinds, so property-based items are skipped.
Array<Guid> OfferedAttributes (const CriteriaList& list)
{
    Array<Guid> offered;
    for (const CriteriaPopUpControlDataGroup& group : list.GetFilteredCritiriaItems ())
        for (const CriteriaItemId& item : group.items)
            if (const auto* attribute = std::get_if<NonPropertyBasedItemId> (&item))
                offered.Push (attribute->GetGuid ());
    return offered;
}

}  // namespace

// Chooses an element type as a user would, through the tool pop-up, and checks which attributes
// the list then offers.
TEST_F (CriteriaRegistryInit, TheListOffersTheRegisteredAttributesOfTheChosenTypes)
{
    const SampleHost::SampleEnvironment& environment = RegistryTests::BuildingEnvironment ();
    const auto choose = [&] (const MirelElem::ClassInfo& info) {
        Select (*list->GetRowOfLine (1));
        Array<MirelElem::Tool> offered;
        // The entries carry an index into this array as their data, so it has to be fetched for
        // the list's current state, the one the pop-up was filled from.
        environment.GetToolsOfState (offered, list->GetCriteriaEnvironmentState (), list->GetSubElemEditMode ());
        const MirelElem::Tool tool = environment.GetToolRegistry ().GetTool (Base (info));
        DG::PopupMenu& tools = *Controls ().popupMenu;
        // Entries count from 1 and are matched by their data, not their place. If the tool is at
        // index 4 of the array, the entry whose data is 4 is chosen, however many separators stand
        // before it.
        for (Tavi::Int16 i = 1; i <= tools.GetItemCount (); ++i)
            if (!tools.IsSeparator (i) && tools.GetItemData (i) == Tavi::Int64 (offered.FindFirst (tool))) {
                driver.ChoosePopupItem (tools, i);
                return;
            }
        // Reached only when no entry matched. It ends the lambda alone, so the checks after the
        // call still run, on the type chosen before.
        FAIL () << "no tool entry for " << info.GetName ();
    };

    choose (MirelElem::Door::GetClassInfo ());
    Array<Guid> offered = OfferedAttributes (*list);
    for (const Guid& guid : { OpeningAnchorGuid, RevealDepthGuid, RevealAnchorGuid, HotlinkedModuleGuid, XrefGuid, IFCTypeGuid })
        EXPECT_TRUE (offered.Contains (guid)) << "door: " << guid.ToString ();
    // Without the negative checks, a list that offered everything regardless of type would pass.
    EXPECT_FALSE (offered.Contains (WallRefLineOffsetGuid));

    choose (MirelElem::Wall::GetClassInfo ());
    // The offer depends on the chosen type, so it has to be read again after each choice.
    offered = OfferedAttributes (*list);
    for (const Guid& guid : { WallRefLineOffsetGuid, HotlinkedModuleGuid, XrefGuid, IFCTypeGuid })
        EXPECT_TRUE (offered.Contains (guid)) << "wall: " << guid.ToString ();
    // The opening attributes were offered for the door just before, so this also shows that
    // changing the type takes them away again.
    for (const Guid& guid : { OpeningAnchorGuid, RevealDepthGuid })
        EXPECT_FALSE (offered.Contains (guid)) << "wall: " << guid.ToString ();

    // Choosing one adds a row of its registered kind.
    list->ActivateOrAddCriteriaItem (WallRefLineOffsetGuid);
    // The GUID being in the list does not tell what kind of row stands for it, so the lines are
    // searched for the class as well.
    EXPECT_TRUE (list->IsCriteriaItemGuidInList (WallRefLineOffsetGuid));
    bool added = false;
    // The row's position is not assumed. The cast gives null for rows of other kinds, and one hit
    // keeps the flag true to the end of the loop.
    for (short line = 1; line <= Lines ().GetItemCount (); ++line)
        added = added || dynamic_cast<const WallRefLineOffsetCriteriaListItem*> (list->GetRowOfLine (line)) != nullptr;
    EXPECT_TRUE (added);
}
