/*
 * Checks the built-in element classes, the element types made from them and the registry that ties
 * those types to tools. An element type is a class GUID plus a variation, and a tool stands for
 * exactly one such type, so most registry tests go from one to the other and back. Later tests ask
 * which tools and element types the registry offers in a given state. The registry is built anew
 * for each test, so what one test registers cannot reach another.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "model/ElemClasses.hpp"
#include "model/ToolRegistry.hpp"

using namespace MirelElem;
using namespace MirelEF;
using Tavi::Guid;

namespace {

// Variation 0 stands for the class itself, so the default gives the base type.
ElemType TypeOf (const ClassInfo& info, UInt32 variation = 0)
{
    return ElemType (info.GetClassGuid (), variation);
}

}  // namespace

TEST (ElemClasses, EveryClassHasItsOwnGuidAndTagAndIsFoundByThem)
{
    std::unordered_set<Guid> guids;
    std::unordered_set<UInt32> tags;
    // Inserting into the two sets fails on a duplicate, which catches a new class that reuses the
    // GUID or tag of an earlier one. The class name is printed to tell which one failed.
    for (const ClassInfo* info : GetBuiltInClassInfos ()) {
        EXPECT_FALSE (info->GetClassGuid ().IsNull ()) << info->GetName ();
        EXPECT_TRUE (guids.insert (info->GetClassGuid ()).second) << info->GetName ();
        EXPECT_TRUE (tags.insert (info->GetTag ()).second) << info->GetName ();
        // Pointers are compared: the lookup must give the very same class info object, not an
        // equal one.
        EXPECT_EQ (FindBuiltInClassInfo (info->GetClassGuid ()), info);
    }
    EXPECT_EQ (FindBuiltInClassInfo (Guid::Generate ()), nullptr);
    EXPECT_EQ (FindBuiltInClassInfoByTag (0x4752454C), &GridElement::GetClassInfo ());
    EXPECT_EQ (FindBuiltInClassInfoByTag (0x54524545), &Tree::GetClassInfo ());
    // The first character goes into the highest byte: C is 0x43, R 0x52, W 0x57 and D 0x44, which
    // makes 0x43525744.
    EXPECT_EQ (FourCharCode ("CRWD"), 0x43525744u);
    EXPECT_EQ (FourCharCodeToString (WindowCornerVariation), "CRWD");
}

TEST (ElemClasses, InheritanceAndSubElementsAreTold)
{
    // Compatibility runs from the derived class to its base and not back.
    EXPECT_TRUE (LinearDimension::GetClassInfo ().IsCompatibleWith (DimensionBase::GetClassInfo ()));
    EXPECT_TRUE (LevelDimension::GetClassInfo ().IsCompatibleWith (DimensionBase::GetClassInfo ()));
    EXPECT_FALSE (Text::GetClassInfo ().IsCompatibleWith (DimensionBase::GetClassInfo ()));
    EXPECT_FALSE (DimensionBase::GetClassInfo ().IsCompatibleWith (LinearDimension::GetClassInfo ()));

    // The owner is the class whose elements contain this one as a part, a relation separate from
    // inheritance.
    EXPECT_EQ (CWPanel::GetClassInfo ().GetOwnerClass (), &CurtainWall::GetClassInfo ());
    EXPECT_EQ (RailingHandrail::GetClassInfo ().GetOwnerClass (), &Railing::GetClassInfo ());
    EXPECT_TRUE (StairTread::GetClassInfo ().IsSubElem ());
    EXPECT_FALSE (Stair::GetClassInfo ().IsSubElem ());
    EXPECT_FALSE (InvalidElemType.IsValid ());
    EXPECT_TRUE (TypeOf (Wall::GetClassInfo ()).IsBaseType ());
}

TEST (ElemType, IsHashableAndOrdered)
{
    const ElemType window = TypeOf (Window::GetClassInfo ());
    const ElemType corner = TypeOf (Window::GetClassInfo (), WindowCornerVariation);
    Tavi::HashSet<ElemType> set;
    EXPECT_TRUE (set.Add (window));
    EXPECT_TRUE (set.Add (corner));
    // Built separately from the same GUID and variation, it must hash and compare equal to the
    // corner type already in the set, so it is not added.
    EXPECT_FALSE (set.Add (ElemType (Window::GetClassInfo ().GetClassGuid (), WindowCornerVariation)));
    // Within one class the base type sorts before its variations, as its variation is 0.
    EXPECT_TRUE (window < corner);
    EXPECT_FALSE (corner < window);
    EXPECT_EQ (corner.GetBaseType (), window);
}

class DefaultToolRegistry : public ::testing::Test {
protected:
    Tavi::Owner<ToolRegistry> registry = ToolRegistry::CreateDefault ();
};

TEST_F (DefaultToolRegistry, ListsVariationsInRegistryOrder)
{
    // Registration order, not sorted: C, W, D.
    EXPECT_EQ (registry->GetVariations (Window::GetClassInfo ().GetClassGuid ()),
               (Tavi::Array<UInt32> { WindowCornerVariation, WindowWallEndVariation, WindowDormerVariation }));
    EXPECT_EQ (registry->GetVariations (Object::GetClassInfo ().GetClassGuid ()),
               (Tavi::Array<UInt32> { ObjectFurnitureVariation, ObjectEquipmentVariation, ObjectPlantVariation }));
    EXPECT_TRUE (registry->GetVariations (Wall::GetClassInfo ().GetClassGuid ()).IsEmpty ());

    const Guid door = Door::GetClassInfo ().GetClassGuid ();
    // A new code for a known class is accepted. The three calls after it are refused for a code
    // already registered, for 0, which means the base type, and for a class the registry does not
    // know.
    EXPECT_TRUE (registry->RegisterVariation (door, FourCharCode ("ADRV"), "Added"));
    EXPECT_FALSE (registry->RegisterVariation (door, DoorGarageVariation, "Again"));
    EXPECT_FALSE (registry->RegisterVariation (door, 0, "Base"));
    EXPECT_FALSE (registry->RegisterVariation (Guid::Generate (), FourCharCode ("XXXX"), "No class"));
    // The accepted code comes after the two built-in ones, and the refused calls left nothing
    // behind.
    EXPECT_EQ (registry->GetVariations (door), (Tavi::Array<UInt32> { DoorWallEndVariation, DoorGarageVariation, FourCharCode ("ADRV") }));
}

TEST_F (DefaultToolRegistry, ToolOfElemTypeAndBack)
{
    // Walks every registered tool and goes to its element type and its tool type and back, so a
    // tool listed twice or two tools sharing a type would show up here.
    std::unordered_set<Tool> seen;
    for (const Tool& tool : registry->GetTools ()) {
        EXPECT_FALSE (tool.IsZero ());
        EXPECT_TRUE (seen.insert (tool).second);
        const ElemType type = registry->GetElemType (tool);
        // Stops the test here, since the checks below mean nothing for an invalid type.
        ASSERT_TRUE (type.IsValid ());
        EXPECT_EQ (registry->GetTool (type), tool);
        const ToolType toolType = registry->CreateToolType (tool);
        EXPECT_EQ (toolType.GetCompositeKind (), SingleToolType);
        EXPECT_EQ (toolType.GetElemType (), type);
        EXPECT_FALSE (toolType.GetUniqueId ().IsNull ());
        EXPECT_EQ (registry->GetTool (toolType), tool);
        EXPECT_EQ (registry->CreateToolTypeByElemType (type), toolType);
        ASSERT_TRUE (registry->GetToolInfo (tool).has_value ());
    }
    // Variations have tools of their own.
    const ElemType corner = TypeOf (Window::GetClassInfo (), WindowCornerVariation);
    // A variation does not fall back to the tool of its base type.
    EXPECT_NE (registry->GetTool (corner), registry->GetTool (corner.GetBaseType ()));
    EXPECT_EQ (registry->GetToolInfo (registry->GetTool (corner))->name, "Corner Window");
    // An abstract class has no tool.
    EXPECT_TRUE (registry->GetTool (TypeOf (DimensionBase::GetClassInfo ())).IsZero ());
}

TEST_F (DefaultToolRegistry, CompositeChoicesAndUnknownsHaveNoTool)
{
    // A composite choice covers many element types, so no single tool can stand for it, and the
    // zero tool is the answer for none.
    EXPECT_TRUE (registry->GetTool (ToolType::Composite (ModelElemTypes)).IsZero ());
    EXPECT_TRUE (registry->GetTool (InvalidElemType).IsZero ());
    EXPECT_FALSE (registry->GetElemType (Tool (-1, 0)).IsValid ());
    EXPECT_FALSE (registry->GetToolInfo (Tool (-2, 0)).has_value ());
    // An unknown tool still gives a usable tool type, the choice of all element types, rather than
    // an invalid one. An invalid element type is treated the same way below.
    const ToolType unknown = registry->CreateToolType (Tool (999, 9));
    EXPECT_TRUE (unknown.IsComposite ());
    EXPECT_EQ (unknown.GetCompositeKind (), AllElemTypes);
    EXPECT_EQ (registry->CreateToolTypeByElemType (InvalidElemType), ToolType::Composite (AllElemTypes));
    EXPECT_TRUE (registry->IsElemClassRegistered (Stair::GetClassInfo ().GetClassGuid ()));
    EXPECT_FALSE (registry->IsElemClassRegistered (Guid::Generate ()));
}

TEST_F (DefaultToolRegistry, RegistersToolsOnlyOnce)
{
    const Guid addOn = Guid::Generate ();
    EXPECT_FALSE (registry->RegisterTool (Tool (500, 0), ElemType (addOn), Guid::Generate (), {}));   // class unknown
    // The class has to be registered before its tools: the same call that failed above succeeds
    // after this.
    registry->RegisterElemClass (addOn, "Add-On Element", ModelElemTrait, Tavi::NullGuid);
    EXPECT_TRUE (registry->RegisterTool (Tool (500, 0), ElemType (addOn), Guid::Generate (), { "Add-On", 1, 7, false }));
    // Variation 7 has no tool yet, so only the taken tool can be the reason for the refusal. The
    // next call turns this round with a free tool and a taken type.
    EXPECT_FALSE (registry->RegisterTool (Tool (500, 0), ElemType (addOn, 7), Guid::Generate (), {}));   // tool taken
    EXPECT_FALSE (registry->RegisterTool (Tool (501, 0), ElemType (addOn), Guid::Generate (), {}));      // type taken
    // The zero tool is what lookups return for no tool, so it cannot be registered as one.
    EXPECT_FALSE (registry->RegisterTool (ZeroTool, ElemType (addOn, 7), Guid::Generate (), {}));
    EXPECT_EQ (registry->GetElemType (Tool (500, 0)), ElemType (addOn));
    // Having a registered tool is not enough to make a type standard.
    EXPECT_FALSE (registry->GetStandardElemTypes ().Contains (ElemType (addOn)));
}

namespace {

// Gathers the classes behind the tools. Variations of one class fall together, so the sizes
// checked below count classes and not tools.
Tavi::HashSet<Guid> ClassesOf (const IToolRegistry& registry, const Tavi::Array<Tool>& tools)
{
    Tavi::HashSet<Guid> classes;
    for (const Tool& t : tools)
        classes.Add (registry.GetElemType (t).GetClassGuid ());
    return classes;
}

}  // namespace

TEST_F (DefaultToolRegistry, OffersToolsPerState)
{
    const Guid cw = CurtainWall::GetClassInfo ().GetClassGuid ();
    const auto cwState = ClassesOf (*registry, registry->GetToolsOfState (CurtainWallSubElemState, Tavi::NullGuid));
    EXPECT_EQ (cwState.GetSize (), 5u);
    // Each class offered is a part owned by the curtain wall.
    for (const Guid& g : cwState)
        EXPECT_EQ (registry->GetOwnerClass (g), cw);

    // Railing parts that criteria do not use are left out.
    const auto railing = ClassesOf (*registry, registry->GetToolsOfState (RailingSubElemState, Tavi::NullGuid));
    EXPECT_TRUE (railing.Contains (RailingHandrail::GetClassInfo ().GetClassGuid ()));
    EXPECT_FALSE (railing.Contains (RailingNode::GetClassInfo ().GetClassGuid ()));

    const auto beam = ClassesOf (*registry, registry->GetToolsOfState (BeamSubElemState, Tavi::NullGuid));
    // Unlike the curtain wall state, this one offers the beam itself next to one other class.
    EXPECT_EQ (beam.GetSize (), 2u);
    EXPECT_TRUE (beam.Contains (Beam::GetClassInfo ().GetClassGuid ()));

    const auto general = ClassesOf (*registry, registry->GetToolsOfState (CriteriaEnvironmentState2, Tavi::NullGuid));
    EXPECT_TRUE (general.Contains (Wall::GetClassInfo ().GetClassGuid ()));
    // Selection tools are offered here too, although they stand for no element in the drawing;
    // sub-elements need their own state or an edit mode.
    EXPECT_TRUE (general.Contains (ArrowSelection::GetClassInfo ().GetClassGuid ()));
    EXPECT_FALSE (general.Contains (CWPanel::GetClassInfo ().GetClassGuid ()));

    const auto model3D = ClassesOf (*registry, registry->GetToolsOfState (CriteriaEnvironmentState12, Tavi::NullGuid));
    EXPECT_TRUE (model3D.Contains (Slab::GetClassInfo ().GetClassGuid ()));
    // Text is left out of this state, and so are sub-elements such as stair treads.
    EXPECT_FALSE (model3D.Contains (Text::GetClassInfo ().GetClassGuid ()));
    EXPECT_FALSE (model3D.Contains (StairTread::GetClassInfo ().GetClassGuid ()));

    // With an edit mode, the sub-elements of that class.
    EXPECT_EQ (ClassesOf (*registry, registry->GetToolsOfState (CriteriaEnvironmentState2, Stair::GetClassInfo ().GetClassGuid ())).GetSize (), 3u);
    // A class without sub-element classes edits itself.
    const auto freeShape = registry->GetToolsOfState (CriteriaEnvironmentState2, FreeShape::GetClassInfo ().GetClassGuid ());
    // Counts tools, not classes, and must hold before the first one is read below.
    ASSERT_EQ (freeShape.GetSize (), 1u);
    EXPECT_EQ (registry->GetElemType (freeShape[0]), TypeOf (FreeShape::GetClassInfo ()));
}

TEST_F (DefaultToolRegistry, ElemTypesOfStateSplitIntoDrawingAndModelElems)
{
    // The same state is asked three times, so the three lists can be compared as a whole and its
    // parts.
    const auto all = registry->GetElemTypesOfState (CriteriaEnvironmentState2, ElemTypeSet::All);
    const auto drawing = registry->GetElemTypesOfState (CriteriaEnvironmentState2, ElemTypeSet::DrawingElems);
    const auto model = registry->GetElemTypesOfState (CriteriaEnvironmentState2, ElemTypeSet::ModelElems);
    EXPECT_FALSE (drawing.IsEmpty ());
    EXPECT_FALSE (model.IsEmpty ());
    for (const ElemType& t : drawing) {
        EXPECT_TRUE (all.Contains (t));
        // No type may be in both parts; the sum at the end relies on this.
        EXPECT_FALSE (model.Contains (t));
    }
    for (const ElemType& t : model)
        EXPECT_TRUE (all.Contains (t));
    // Variations are listed as types of their own, not only their base types.
    EXPECT_TRUE (model.Contains (TypeOf (Window::GetClassInfo (), WindowCornerVariation)));
    EXPECT_TRUE (drawing.Contains (TypeOf (LinearDimension::GetClassInfo ())));
    // The general state offers the selection tools, but their types are not element types and are
    // filtered out even from the full list.
    EXPECT_FALSE (all.Contains (TypeOf (ArrowSelection::GetClassInfo ())));
    EXPECT_FALSE (all.Contains (TypeOf (MarqueeSelection::GetClassInfo ())));
    // Hotlinks are neither drawing nor model elements.
    EXPECT_TRUE (all.Contains (TypeOf (Hotlink::GetClassInfo ())));
    // The one extra type is the hotlink. Another type that is neither drawing nor model would
    // break this sum.
    EXPECT_EQ (all.GetSize (), drawing.GetSize () + model.GetSize () + 1);
}

TEST_F (DefaultToolRegistry, StandardElemTypesLeaveOutVariationsAndRareTools)
{
    const auto standard = registry->GetStandardElemTypes ();
    EXPECT_TRUE (standard.Contains (TypeOf (Wall::GetClassInfo ())));
    EXPECT_TRUE (standard.Contains (TypeOf (Window::GetClassInfo ())));
    // The base window is standard while its corner variation is not.
    EXPECT_FALSE (standard.Contains (TypeOf (Window::GetClassInfo (), WindowCornerVariation)));
    EXPECT_FALSE (standard.Contains (TypeOf (Camera::GetClassInfo ())));
    EXPECT_FALSE (standard.Contains (TypeOf (GridElement::GetClassInfo ())));
}

TEST_F (DefaultToolRegistry, LockIsRecursiveAndReleasedByTheGuard)
{
    EXPECT_EQ (registry->GetLockDepth (), 0);
    {
        // Each guard adds one to the depth and takes it back when it is destroyed, so two in one
        // scope give 2 and the end of the block brings it back to 0.
        ToolRegistryLock outer (*registry);
        ToolRegistryLock inner (*registry);
        EXPECT_EQ (registry->GetLockDepth (), 2);
        // The registry can still be read by the thread that holds the lock.
        EXPECT_FALSE (registry->GetTools ().IsEmpty ());
    }
    EXPECT_EQ (registry->GetLockDepth (), 0);
}
