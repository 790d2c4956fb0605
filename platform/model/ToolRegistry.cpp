/*
 * Holds the table of element classes and the list of tools, and answers lookups between tools,
 * element types and tool types. Classes come first, then their variations, then the tools, because
 * each registration step checks or reads what the earlier one stored. Tools sit in one array in
 * registration order, and two hash tables map a tool and an element type to a position in it.
 * State queries walk that array and judge each tool by the current traits and owner of its class.
 * The lookups do not lock by themselves; a caller that reads in several steps holds the lock
 * around them.
 */
#include "model/ToolRegistry.hpp"

namespace MirelElem {

using namespace MirelEF;

IToolRegistry::~IToolRegistry () = default;

bool IsElemClassOfferedInState (UInt32 traits, const Guid& ownerClass, const Guid& classGuid, CriteriaEnvironmentState state)
{
    // Abstract classes are refused before the state is looked at, so no case below has to test for
    // them.
    if ((traits & AbstractClassTrait) != 0)
        return false;
    const bool isSubElem = !ownerClass.IsNull ();
    // A sub-element never counts as 3D here, even when its class has the model trait.
    const bool is3D = (traits & ModelElemTrait) != 0 && !isSubElem;
    switch (state) {
        case CriteriaEnvironmentState0:
        case CriteriaEnvironmentState1:
        case CriteriaEnvironmentState2:
        case CriteriaEnvironmentState7:
        case CriteriaEnvironmentState10:
        case CriteriaEnvironmentState11:
            return !isSubElem;
        case CurtainWallSubElemState:
            return ownerClass == CurtainWall::GetClassInfo ().GetClassGuid ();
        case StairSubElemState:
            return ownerClass == Stair::GetClassInfo ().GetClassGuid ();
        case RailingSubElemState:
            // Being owned by the railing is not enough here; the class also needs the criteria
            // trait, unlike the curtain wall and stair cases.
            return ownerClass == Railing::GetClassInfo ().GetClassGuid () && (traits & RailingCriteriaTrait) != 0;
        case CriteriaEnvironmentState6:
            return is3D || ((traits & RoomToolTrait) != 0 && !isSubElem);
        case BeamSubElemState:
            // Beam and column states offer the owner class itself along with its sub-elements,
            // whereas the curtain wall, stair and railing states offer sub-elements only.
            return ownerClass == Beam::GetClassInfo ().GetClassGuid () || classGuid == Beam::GetClassInfo ().GetClassGuid ();
        case ColumnSubElemState:
            return ownerClass == Column::GetClassInfo ().GetClassGuid () ||
                   classGuid == Column::GetClassInfo ().GetClassGuid ();
        case CriteriaEnvironmentState12:
            return is3D;
        case CriteriaEnvironmentState13:
            // Ownership is not tested, so a sub-element class with this trait is offered too.
            return (traits & FloorPlanOverridableTrait) != 0;
        case OtherSubElemState:
            return isSubElem;
    }
    // Reached for a state value without a case above; such a state offers nothing.
    return false;
}

namespace {

// A stable unique id per element type, so that stored tool choices survive a restart.
UnID MakeToolUniqueId (const ElemType& type)
{
    const Guid& g = type.GetClassGuid ();
    std::array<UInt8, 8> d4 = g.GetData4 ();
    d4[7] = UInt8 (d4[7] ^ 0x5A);
    return Guid (g.GetData1 () ^ type.GetVariation () ^ 0x7001u, UInt16 (g.GetData2 () ^ 0x0C0Cu), g.GetData3 (), d4);
}

// The tests run from special to general, and the first match wins: selection tools give 0,
// sub-elements 10, listed classes their table group, other drawing classes 5 and the rest 6. A
// sub-element therefore lands in 10 even if it also has the drawing trait.
Int32 PopupGroupOf (const ClassInfo& info)
{
    static const std::pair<const ClassInfo*, Int32> groups[] = {
        { &Wall::GetClassInfo (), 1 },        { &Column::GetClassInfo (), 1 },    { &Beam::GetClassInfo (), 1 },
        { &Slab::GetClassInfo (), 1 },        { &Roof::GetClassInfo (), 1 },      { &Shell::GetClassInfo (), 1 },
        { &Mesh::GetClassInfo (), 1 },        { &FreeShape::GetClassInfo (), 1 }, { &Door::GetClassInfo (), 2 },
        { &Window::GetClassInfo (), 2 },      { &Skylight::GetClassInfo (), 2 },  { &Opening::GetClassInfo (), 2 },
        { &CurtainWall::GetClassInfo (), 3 }, { &Stair::GetClassInfo (), 3 },     { &Railing::GetClassInfo (), 3 },
        { &Lamp::GetClassInfo (), 4 },        { &Object::GetClassInfo (), 4 },    { &Room::GetClassInfo (), 4 },
        { &GridElement::GetClassInfo (), 4 }, { &Tree::GetClassInfo (), 4 },
    };
    if (info.HasTrait (SelectionToolTrait))
        return 0;
    if (info.IsSubElem ())
        return 10;
    // Classes are matched by the address of their class info, so the argument must be the object
    // that GetClassInfo returns, not a copy.
    for (const auto& [cls, group] : groups)
        if (cls == &info)
            return group;
    if (info.HasTrait (DrawingElemTrait))
        return 5;
    return 6;
}

// Lists the exceptions only, so a newly added built-in class counts as standard until it is
// entered here. The comparison is by address.
bool IsStandardClass (const ClassInfo& info)
{
    static const ClassInfo* const nonStandard[] = {
        &Opening::GetClassInfo (),         &GridElement::GetClassInfo (),   &Tree::GetClassInfo (),
        &AngularDimension::GetClassInfo (), &RadialDimension::GetClassInfo (), &LevelDimension::GetClassInfo (),
        &Hotspot::GetClassInfo (),          &Figure::GetClassInfo (),         &Drawing::GetClassInfo (),
        &SectionMarker::GetClassInfo (),    &ElevationMarker::GetClassInfo (), &DetailMarker::GetClassInfo (),
        &ChangeMarker::GetClassInfo (),     &Camera::GetClassInfo (),         &Hotlink::GetClassInfo (),
    };
    for (const ClassInfo* c : nonStandard)
        if (c == &info)
            return false;
    return true;
}

}  // namespace

Tavi::Owner<ToolRegistry> ToolRegistry::CreateDefault ()
{
    auto registry = Tavi::NewOwner<ToolRegistry> ();
    // All classes go in before any variation, since RegisterVariation refuses an unknown class.
    for (const ClassInfo* info : GetBuiltInClassInfos ())
        registry->RegisterElemClass (*info);

    const Guid door = Door::GetClassInfo ().GetClassGuid ();
    const Guid window = Window::GetClassInfo ().GetClassGuid ();
    const Guid skylight = Skylight::GetClassInfo ().GetClassGuid ();
    const Guid object = Object::GetClassInfo ().GetClassGuid ();
    registry->RegisterVariation (door, DoorWallEndVariation, "Wall End Door");
    registry->RegisterVariation (door, DoorGarageVariation, "Garage Door");
    registry->RegisterVariation (window, WindowCornerVariation, "Corner Window");
    registry->RegisterVariation (window, WindowWallEndVariation, "Wall End Window");
    registry->RegisterVariation (window, WindowDormerVariation, "Dormer Window");
    registry->RegisterVariation (skylight, SkylightFlatVariation, "Flat Skylight");
    registry->RegisterVariation (object, ObjectFurnitureVariation, "Furniture");
    registry->RegisterVariation (object, ObjectEquipmentVariation, "Equipment");
    registry->RegisterVariation (object, ObjectPlantVariation, "Plant");

    // The type id is the one-based position in the built-in class list. It is raised before the
    // abstract check, so abstract classes use up a number too. Inserting a class in the middle of
    // that list shifts the tool and icon numbers of all later ones.
    Int16 typeId = 0;
    for (const ClassInfo* info : GetBuiltInClassInfos ()) {
        ++typeId;
        if (info->HasTrait (AbstractClassTrait))
            continue;
        const ElemType base = info->GetBaseElemType ();
        const Int32 group = PopupGroupOf (*info);
        // Sub id 0 marks the base type. The third class gets tool (3, 0) and icon 10000 + 3 * 10 =
        // 10030.
        registry->RegisterTool (Tool (typeId, 0), base, MakeToolUniqueId (base),
                                ToolInfo { info->GetName (), 10000 + typeId * 10, group, IsStandardClass (*info) });
        Int16 subId = 0;
        // Sub ids follow the order in which the variations were registered above, so reordering
        // those calls renumbers the tools. For the third class the second variation gets tool (3,
        // 2) and icon 10032. Ten variations would reach 10040, the base icon of the fourth class,
        // so a class has room for nine.
        for (const UInt32 variation : registry->GetVariations (info->GetClassGuid ())) {
            ++subId;
            const ElemType type (info->GetClassGuid (), variation);
            // The name can be dereferenced because the signature was just read from the same class
            // entry. Variations are never standard, whatever their class is.
            registry->RegisterTool (Tool (typeId, subId), type, MakeToolUniqueId (type),
                                    ToolInfo { *registry->GetVariationName (type), 10000 + typeId * 10 + subId, group, false });
        }
    }
    return registry;
}

void ToolRegistry::RegisterElemClass (const Guid& classGuid, const Tavi::UniString& name, UInt32 traits, const Guid& ownerClass)
{
    ClassEntry* existing = classes.Find (classGuid);
    // Tools refer to classes by GUID, so those already registered follow the new traits and owner
    // at once. Their stored tool information keeps the old name.
    if (existing != nullptr) {
        existing->name = name;
        existing->traits = traits;
        existing->ownerClass = ownerClass;
        return;
    }
    classes.Add (classGuid, ClassEntry { classGuid, name, traits, ownerClass, {} });
}

void ToolRegistry::RegisterElemClass (const ClassInfo& info)
{
    RegisterElemClass (info.GetClassGuid (), info.GetName (), info.GetTraits (),
                       info.GetOwnerClass () != nullptr ? info.GetOwnerClass ()->GetClassGuid () : Tavi::NullGuid);
}

bool ToolRegistry::RegisterVariation (const Guid& classGuid, UInt32 signature, const Tavi::UniString& name)
{
    ClassEntry* entry = classes.Find (classGuid);
    // Signature 0 is reserved for the base type, which goes by the class name.
    if (entry == nullptr || signature == 0)
        return false;
    for (const VariationInfo& v : entry->variations)
        if (v.signature == signature)
            return false;
    entry->variations.Push (VariationInfo { signature, name });
    return true;
}

bool ToolRegistry::RegisterTool (const Tool& tool, const ElemType& elemType, const UnID& uniqueId, const ToolInfo& info)
{
    // All checks come before the first change, so a refused call leaves the array and both indexes
    // as they were.
    if (tool.IsZero () || !IsElemClassRegistered (elemType.GetClassGuid ()) || toolIndex.ContainsKey (tool) ||
        elemTypeIndex.ContainsKey (elemType))
        return false;
    // The size before the push is the position the new entry will get: with 5 tools present, both
    // indexes store 5. No tool is ever removed, so stored positions stay correct.
    toolIndex.Add (tool, tools.size ());
    elemTypeIndex.Add (elemType, tools.size ());
    tools.Push (ToolEntry { tool, elemType, uniqueId, info });
    return true;
}

Optional<Tavi::UniString> ToolRegistry::GetVariationName (const ElemType& elemType) const
{
    const ClassEntry* entry = classes.Find (elemType.GetClassGuid ());
    if (entry == nullptr)
        return {};
    // The base type has no entry among the variations, so it takes the class name.
    if (elemType.IsBaseType ())
        return entry->name;
    for (const VariationInfo& v : entry->variations)
        if (v.signature == elemType.GetVariation ())
            return v.name;
    return {};
}

const ToolRegistry::ToolEntry* ToolRegistry::FindTool (const Tool& tool) const
{
    const Tavi::USize* i = toolIndex.Find (tool);
    return i == nullptr ? nullptr : &tools[*i];
}

const ToolRegistry::ToolEntry* ToolRegistry::FindToolOfElemType (const ElemType& elemType) const
{
    const Tavi::USize* i = elemTypeIndex.Find (elemType);
    return i == nullptr ? nullptr : &tools[*i];
}

ElemType ToolRegistry::GetElemType (const Tool& tool) const
{
    const ToolEntry* entry = FindTool (tool);
    return entry == nullptr ? InvalidElemType : entry->elemType;
}

Tool ToolRegistry::GetTool (const ElemType& elemType) const
{
    const ToolEntry* entry = FindToolOfElemType (elemType);
    return entry == nullptr ? ZeroTool : entry->tool;
}

Tool ToolRegistry::GetTool (const ToolType& toolType) const
{
    // A composite choice is recognized by its invalid element type, not by its composite kind.
    if (toolType.IsComposite ())
        return ZeroTool;
    return GetTool (toolType.GetElemType ());
}

ToolType ToolRegistry::CreateToolType (const Tool& tool) const
{
    const ToolEntry* entry = FindTool (tool);
    if (entry == nullptr)
        return ToolType::Composite (AllElemTypes);
    return ToolType::Single (entry->elemType, entry->uniqueId);
}

ToolType ToolRegistry::CreateToolTypeByElemType (const ElemType& elemType) const
{
    if (!elemType.IsValid ())
        return ToolType::Composite (AllElemTypes);
    const ToolEntry* entry = FindToolOfElemType (elemType);
    // The element type is kept even without a tool; only the unique id is then null.
    return ToolType::Single (elemType, entry == nullptr ? Tavi::NullGuid : entry->uniqueId);
}

bool ToolRegistry::IsElemClassRegistered (const Guid& classGuid) const
{
    return classes.ContainsKey (classGuid);
}

UInt32 ToolRegistry::GetElemClassTraits (const Guid& classGuid) const
{
    const ClassEntry* entry = classes.Find (classGuid);
    return entry == nullptr ? 0 : entry->traits;
}

Guid ToolRegistry::GetOwnerClass (const Guid& classGuid) const
{
    const ClassEntry* entry = classes.Find (classGuid);
    // An unknown class gives the same answer as a class without an owner; IsElemClassRegistered
    // tells them apart.
    return entry == nullptr ? Tavi::NullGuid : entry->ownerClass;
}

Array<UInt32> ToolRegistry::GetVariations (const Guid& classGuid) const
{
    Array<UInt32> result;
    if (const ClassEntry* entry = classes.Find (classGuid))
        for (const VariationInfo& v : entry->variations)
            result.Push (v.signature);
    return result;
}

Optional<ToolInfo> ToolRegistry::GetToolInfo (const Tool& tool) const
{
    const ToolEntry* entry = FindTool (tool);
    if (entry == nullptr)
        return {};
    return entry->info;
}

Array<Tool> ToolRegistry::GetTools () const
{
    Array<Tool> result;
    for (const ToolEntry& entry : tools)
        result.Push (entry.tool);
    return result;
}

Array<Tool> ToolRegistry::GetToolsOfState (CriteriaEnvironmentState state, const Guid& subElemEditMode) const
{
    Array<Tool> result;
    // With an edit mode set, the state is ignored altogether and only ownership decides.
    if (!subElemEditMode.IsNull ()) {
        for (const ToolEntry& entry : tools)
            if (GetOwnerClass (entry.elemType.GetClassGuid ()) == subElemEditMode)
                result.Push (entry.tool);
        // A class without sub-element classes edits parts of itself (sub-groups).
        if (result.IsEmpty ())
            for (const ToolEntry& entry : tools)
                if (entry.elemType.GetClassGuid () == subElemEditMode)
                    result.Push (entry.tool);
        return result;
    }
    for (const ToolEntry& entry : tools) {
        const Guid& cls = entry.elemType.GetClassGuid ();
        if (IsElemClassOfferedInState (GetElemClassTraits (cls), GetOwnerClass (cls), cls, state))
            result.Push (entry.tool);
    }
    return result;
}

HashSet<ElemType> ToolRegistry::GetElemTypesOfState (CriteriaEnvironmentState state, ElemTypeSet which) const
{
    HashSet<ElemType> result;
    for (const Tool& tool : GetToolsOfState (state, Tavi::NullGuid)) {
        // The entry is always found, since the tool was taken from this registry's own list.
        const ToolEntry* entry = FindTool (tool);
        const UInt32 traits = GetElemClassTraits (entry->elemType.GetClassGuid ());
        if ((traits & SelectionToolTrait) != 0)
            continue;
        // The two filters are independent tests of traits, so a class with both traits appears in
        // either set, and one with neither only under All.
        if (which == ElemTypeSet::DrawingElems && (traits & DrawingElemTrait) == 0)
            continue;
        if (which == ElemTypeSet::ModelElems && (traits & ModelElemTrait) == 0)
            continue;
        result.Add (entry->elemType);
    }
    return result;
}

HashSet<ElemType> ToolRegistry::GetStandardElemTypes () const
{
    HashSet<ElemType> result;
    // Goes by the flag stored with each tool and looks at no state; in the default registry this
    // leaves out all variations.
    for (const ToolEntry& entry : tools)
        if (entry.info.standard)
            result.Add (entry.elemType);
    return result;
}

void ToolRegistry::Lock () const
{
    mutex.lock ();
    // The depth changes only while the mutex is held: raised after locking and lowered before
    // unlocking. It is atomic so that GetLockDepth can read it without the lock.
    ++lockDepth;
}

void ToolRegistry::Unlock () const
{
    // Must run on the thread that called Lock, once for each Lock, as the recursive mutex
    // requires.
    --lockDepth;
    mutex.unlock ();
}

}  // namespace MirelElem
