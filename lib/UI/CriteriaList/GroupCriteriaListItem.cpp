/*
 * Turns the element type rows of a group's composites into a set of selected types and a set of
 * selected sub-elements, and derives from these which criteria may be offered for new rows. A
 * change of the rows runs through ElemTypeCompositeChanged, which refreshes the selections first
 * and the enabled criteria second. The add pop-up is then built from the enabled criteria, sorted
 * into groups. The group owns the composites in its array, and a parallel pointer set must change
 * together with that array. CreateCriterion joins the criteria of the composites with And.
 */
#include "UI/CriteriaList/GroupCriteriaListItem.hpp"

#include "CriteriaSetEditorEnvironment.hpp"
#include "UI/CriteriaList/CompositeCriteriaItem.hpp"
#include "UI/CriteriaList/ElemTypeCriteriaListItem.hpp"
#include "UI/CriteriaList/ICriteriaList.hpp"
#include "base/Assertions.hpp"
#include "engine/AttributeGuids.hpp"
#include "engine/AttributeRegistry.hpp"
#include "engine/Criterion.hpp"
#include "model/BuiltInPropertyIds.hpp"
#include "model/ElemClasses.hpp"
#include "model/ToolRegistry.hpp"

namespace CriteriaSetEditor {

using MirelElem::ElemType;
using Tavi::Guid;
using Tavi::HashSet;

namespace {

// Members of the set that are not in the universe have no effect, so a negated row can never bring
// in a type that the universe lacks.
template <typename T>
HashSet<T> Complement (const HashSet<T>& universe, const HashSet<T>& set)
{
    HashSet<T> result;
    for (const T& item : universe)
        if (!set.Contains (item))
            result.Add (item);
    return result;
}

// The result is collected in a new set, because removing members from the running set while
// iterating over it could upset the iteration.
template <typename T>
void IntersectWith (HashSet<T>& running, const HashSet<T>& set)
{
    HashSet<T> result;
    for (const T& item : running)
        if (set.Contains (item))
            result.Add (item);
    running = std::move (result);
}

template <typename T>
void UniteWith (HashSet<T>& running, const HashSet<T>& set)
{
    for (const T& item : set)
        running.Add (item);
}

// Negation is applied to the row's own set before joining. With universe {1, 2, 3}, running {1, 2}
// and a negated row {2}, the row becomes {1, 3}; And then leaves {1}, Or gives {1, 2, 3}.
template <typename T>
void Combine (HashSet<T>& running, HashSet<T> rowSet, const HashSet<T>& universe, bool negated, bool joinedByAnd)
{
    if (negated)
        rowSet = Complement (universe, rowSet);
    if (joinedByAnd)
        IntersectWith (running, rowSet);
    else
        UniteWith (running, rowSet);
}

// Sets hold no duplicates, so equal sizes and containment in one direction are enough to prove
// equality.
template <typename T>
bool SameSet (const HashSet<T>& a, const HashSet<T>& b)
{
    if (a.GetSize () != b.GetSize ())
        return false;
    for (const T& item : a)
        if (!b.Contains (item))
            return false;
    return true;
}

MirelEF::UIGroupId MainGroupId ()
{
    return MirelEF::PropertyGroupId (Property::MainBuiltInPropertyGroupGuid);
}

}  // namespace

GroupCriteriaListItem::GroupCriteriaListItem (const ICriteriaSetEditorEnvironment& environment, ICriteriaList& list)
    : environment (environment), list (list)
{
    // The result is not needed here. The call makes the first group build the process-wide class
    // set, so later IFC queries only look it up.
    GetAllowedIFCElements ();
}

// Deletes the composites still listed. Those taken out with DeleteItem or DeleteItems are no
// longer reached from here, so whoever removed them must see to their deletion.
GroupCriteriaListItem::~GroupCriteriaListItem ()
{
    for (CompositeCriteriaItem* composite : composites)
        delete composite;
}

// A composite that names another group as its own is refused. The set insertion tells whether the
// pointer is new; a second entry for the same composite would be deleted twice by the destructor.
void GroupCriteriaListItem::AddItem (CompositeCriteriaItem& newItem)
{
    if (!DBASSERT (this == &newItem.GetGroup ()))
        return;
    if (compositeSet.insert (&newItem).second)
        composites.Push (&newItem);
}

void GroupCriteriaListItem::DeleteItem (CompositeCriteriaItem* item)
{
    if (compositeSet.erase (item) != 0)
        composites.DeleteAll (item);
}

// Compacts the array in place and keeps the order. The write position never passes the read
// position, so no unread entry is overwritten: removing B and D from [A, B, C, D] writes A to 0
// and C to 1, then cuts the array to 2.
void GroupCriteriaListItem::DeleteItems (const std::unordered_set<const CompositeCriteriaItem*>& items)
{
    Tavi::USize kept = 0;
    for (CompositeCriteriaItem* composite : composites) {
        if (items.count (composite) != 0)
            compositeSet.erase (composite);
        else
            composites[kept++] = composite;
    }
    composites.resize (kept);
}

void GroupCriteriaListItem::ClearCriteria ()
{
    // The array is emptied before anything is deleted. A composite that called DeleteItem while
    // being destroyed would find nothing to remove and could not disturb the loop over the local
    // copy.
    Tavi::Array<CompositeCriteriaItem*> old;
    old.swap (composites);
    compositeSet.clear ();
    for (CompositeCriteriaItem* composite : old)
        delete composite;
    enabledCriteria.Clear ();
}

// Several selected types can share one class guid, so each class is reported once, in the order in
// which the selected types are visited.
Tavi::Array<Guid> GroupCriteriaListItem::GetSelectedToolClassIDs () const
{
    Tavi::Array<Guid> classIds;
    HashSet<Guid> seen;
    for (const ElemType& type : selectedTools)
        if (seen.Add (type.GetClassGuid ()))
            classIds.Push (type.GetClassGuid ());
    return classIds;
}

Tavi::Array<Guid> GroupCriteriaListItem::GetSelectedSubElems () const
{
    return Tavi::Array<Guid> (selectedSubElemIds.begin (), selectedSubElemIds.end ());
}

// Evaluates the element type rows strictly from left to right, without precedence between And and
// Or. Types and sub-elements are gathered in two separate sets. With all types {Wall, Slab,
// Column}, the rows "not Wall" And "not Slab" first give {Slab, Column}, which is then intersected
// with {Wall, Column} and leaves {Column}.
void GroupCriteriaListItem::SetSelectedToolsAndSubElemIdsSet ()
{
    const MirelElem::IToolRegistry& registry = environment.GetToolRegistry ();
    const MirelEF::CriteriaEnvironmentState state = list.GetCriteriaEnvironmentState ();
    const HashSet<ElemType> allTypes = registry.GetElemTypesOfState (state, MirelElem::ElemTypeSet::All);
    const HashSet<ElemType> drawingTypes = registry.GetElemTypesOfState (state, MirelElem::ElemTypeSet::DrawingElems);
    const HashSet<ElemType> modelTypes = registry.GetElemTypesOfState (state, MirelElem::ElemTypeSet::ModelElems);
    HashSet<Guid> allSubElems;
    for (const MirelEF::AttributeUIRegistry::SubGroupInfo& subGroup : MirelEF::AttributeUIRegistry::GetInstance ().EnumerateSubGroups ())
        allSubElems.Add (subGroup.id);

    selectedTools.Clear ();
    selectedSubElemIds.Clear ();
    HashSet<ElemType> runningTypes;
    HashSet<Guid> runningSubElems;
    // Starting with Or unites the first row with an empty set, which gives just that row's set.
    // Starting with And would intersect with the empty set and lose the first row.
    SingleCriteriaItem::LogicalOperator previous = SingleCriteriaItem::Or;

    for (const CompositeCriteriaItem* composite : composites) {
        for (const SingleCriteriaItem* item : composite->EnumerateItems ()) {
            const auto* row = dynamic_cast<const ElemTypeCriteriaListItem*> (item);
            // Rows of other kinds are passed over without touching the remembered operator, so a
            // row is joined by the operator of the element type row before it, even when that one
            // sits in an earlier composite.
            if (row == nullptr)
                continue;
            const bool negated = row->GetSelectedOperator () == MirelEF::NotEqual;
            const bool joinedByAnd = previous == SingleCriteriaItem::And;
            const MirelElem::ToolType& tool = row->GetCurrentlySelectedTool ();
            switch (tool.GetCompositeKind ()) {
                case MirelElem::SingleToolType:
                    // A row with a chosen sub-element counts for the sub-element set and leaves
                    // the type set alone, although its tool is a single type too.
                    if (!row->GetSelectedSubElemGuid ().IsNull ()) {
                        HashSet<Guid> rowSet;
                        rowSet.Add (row->GetSelectedSubElemGuid ());
                        Combine (runningSubElems, std::move (rowSet), allSubElems, negated, joinedByAnd);
                    } else {
                        HashSet<ElemType> rowSet;
                        rowSet.Add (tool.GetElemType ());
                        Combine (runningTypes, std::move (rowSet), allTypes, negated, joinedByAnd);
                    }
                    break;
                // The composite choices are negated against all types of the state, not against
                // their own set, so "not drawing elements" selects whatever remains of all types.
                case MirelElem::AllElemTypes:     Combine (runningTypes, allTypes, allTypes, negated, joinedByAnd); break;
                case MirelElem::DrawingElemTypes: Combine (runningTypes, drawingTypes, allTypes, negated, joinedByAnd); break;
                case MirelElem::ModelElemTypes:   Combine (runningTypes, modelTypes, allTypes, negated, joinedByAnd); break;
                default:                          break;
            }
            // A row's operator stands between it and the following row, so it is saved for the
            // next round and not used for the row itself.
            previous = row->GetLogicalOperator ();
        }
    }
    selectedTools = std::move (runningTypes);
    selectedSubElemIds = std::move (runningSubElems);
}

// The order matters: the enabled criteria are computed from the selections, so filling them first
// would offer entries for the previous choice of types.
void GroupCriteriaListItem::ElemTypeCompositeChanged ()
{
    SetSelectedToolsAndSubElemIdsSet ();
    FillEnabledCriteriaSet ();
}

// Rebuilds the offer from scratch. It depends on the selections as they stand, so
// SetSelectedToolsAndSubElemIdsSet has to run before it whenever an element type row has changed.
void GroupCriteriaListItem::FillEnabledCriteriaSet ()
{
    enabledCriteria.Clear ();
    // The element type entry is offered even when nothing is selected yet, except in the floor
    // plan display override environment.
    if (list.GetCriteriaEnvironmentType () != MirelEF::FloorPlanDisplayOverrideEnvironment)
        enabledCriteria.Put (MirelEF::NonPropertyBasedItemId (MirelEF::ElemTypeGuid), MainGroupId ());

    const bool withTools = !selectedTools.IsEmpty ();
    const bool withSubElems = !selectedSubElemIds.IsEmpty ();
    // Equal flags mean that either nothing is selected or types and sub-elements are mixed. In
    // both cases no attribute or property is offered beyond the element type entry.
    if (withTools == withSubElems)
        return;
    if (withTools) {
        AddAttributeBasedCriteria ();
        AddPropertyBasedCriteria ();
    } else {
        AddSubElemDependentCriteria ();
    }
}

// Attributes enabled for a composite selection pass at once. Otherwise each selected type must
// have an implementation that accepts it, and the checker, where one is registered, must agree; a
// single failing type rules the attribute out. An empty selection would pass the loop, but the
// caller runs only with types selected.
bool GroupCriteriaListItem::IsAttributeUsableForSelectedTools (const Guid& attribute) const
{
    if (IsAttributeEnabledInToolType (attribute, GetCompositeElemType ()))
        return true;
    const MirelEF::AttributeRegistry& registry = MirelEF::AttributeRegistry::GetInstance ();
    const MirelEF::AttributeValidityChecker* checker = registry.SearchAttributeValidityChecker (attribute);
    for (const ElemType& type : selectedTools) {
        const MirelEF::IAttribute* implementation = registry.SearchAttribute (attribute, type);
        if (implementation == nullptr || !implementation->IsValidForElemType (type))
            return false;
        if (checker != nullptr && !checker->CheckElemTypeValidity (type, environment.GetToolRegistry ()))
            return false;
    }
    return true;
}

void GroupCriteriaListItem::AddAttributeBasedCriteria ()
{
    const MirelEF::AttributeRegistry& registry = MirelEF::AttributeRegistry::GetInstance ();
    const MirelEF::AttributeUIRegistry& uiRegistry = MirelEF::AttributeUIRegistry::GetInstance ();
    const MirelEF::CriteriaEnvironmentType type = list.GetCriteriaEnvironmentType ();
    // The range test relies on the order of the environment enumerators: those from the visual
    // override up to the floor plan display override count as override rules.
    const bool overrideRules = type >= MirelEF::VisualOverrideEnvironment && type <= MirelEF::FloorPlanDisplayOverrideEnvironment;

    for (const Guid& attribute : registry.GetCommonAttributeIds ()) {
        if (uiRegistry.SearchUI (attribute) == nullptr)
            continue;
        if (overrideRules) {
            const MirelEF::AttributeAvailability* availability = registry.GetAttributeAvailability (attribute);
            // An attribute without an availability record is not restricted; only a record that
            // denies override rules removes it.
            if (availability != nullptr && !availability->IsAvailableInOverrideRules ())
                continue;
        }
        if (IsAttributeUsableForSelectedTools (attribute))
            EnableAttributeGuid (attribute);
    }
    // Attributes specific to one type are added when exactly that type is selected, since with two
    // or more types they would not apply to the whole selection.
    if (selectedTools.GetSize () == 1)
        for (const Guid& attribute : registry.GetElemTypeSpecificAttributeIds (*selectedTools.begin ()))
            EnableAttributeGuid (attribute);
}

// The counterpart of AddAttributeBasedCriteria for a selection made of sub-elements alone.
// Attributes common to sub-elements are filtered first, and those tied to one particular
// sub-element follow when it is the only one selected.
void GroupCriteriaListItem::AddSubElemDependentCriteria ()
{
    const MirelEF::AttributeRegistry& registry = MirelEF::AttributeRegistry::GetInstance ();
    const MirelEF::AttributeUIRegistry& uiRegistry = MirelEF::AttributeUIRegistry::GetInstance ();
    for (const Guid& attribute : registry.GetSubGroupAttributeGuids ()) {
        if (uiRegistry.SearchUI (attribute) == nullptr)
            continue;
        const MirelEF::AttributeValidityChecker* checker = registry.SearchAttributeValidityChecker (attribute);
        if (checker != nullptr && checker->CheckElemTypeValidity (MirelElem::InvalidElemType, environment.GetToolRegistry ()))
            continue;
        if (dynamic_cast<const MirelEF::SubElemTypeAttribute*> (registry.SearchAttribute (attribute)) != nullptr)
            continue;
        EnableAttributeGuid (attribute);
    }
    if (selectedSubElemIds.GetSize () == 1)
        for (const Guid& attribute : registry.GetSubGroupAttributeGuids (*selectedSubElemIds.begin ()))
            EnableAttributeGuid (attribute);
}

// An attribute without a registered UI is silently ignored, so callers may pass guids from the
// registry unchecked, as the type-specific and sub-element-specific loops do.
void GroupCriteriaListItem::EnableAttributeGuid (const Guid& attribute)
{
    const MirelEF::AttributeUIRegistry& uiRegistry = MirelEF::AttributeUIRegistry::GetInstance ();
    if (uiRegistry.SearchUI (attribute) == nullptr)
        return;
    enabledCriteria.Put (MirelEF::NonPropertyBasedItemId (attribute), uiRegistry.SearchGroupId (attribute));
}

void GroupCriteriaListItem::DisableAttributeGuid (const Guid& attribute)
{
    enabledCriteria.Delete (MirelEF::NonPropertyBasedItemId (attribute));
}

bool GroupCriteriaListItem::IsItemEnabled (const Guid& attribute) const
{
    return enabledCriteria.ContainsKey (MirelEF::NonPropertyBasedItemId (attribute));
}

// Properties and attributes share one table but use different kinds of key, so a property has to
// be looked up with IsPropertyItemEnabled and not with IsItemEnabled.
void GroupCriteriaListItem::EnableProperty (const Guid& property, const MirelEF::UIGroupId& groupId)
{
    enabledCriteria.Put (MirelEF::PropertyItemId (property), groupId);
}

bool GroupCriteriaListItem::IsPropertyItemEnabled (const Guid& property) const
{
    return enabledCriteria.ContainsKey (MirelEF::PropertyItemId (property));
}

// Recognises a composite choice by comparing the selected set with the state's sets, so ticking
// each model type one by one counts the same as choosing model elements. Where two of the state's
// sets coincide, the one tested first wins.
GroupCriteriaListItem::CompositeElemType GroupCriteriaListItem::GetCompositeElemType () const
{
    // Without this test an empty selection would match a set that happens to be empty in the
    // current state.
    if (selectedTools.IsEmpty ())
        return NoCompositeType;
    const MirelElem::IToolRegistry& registry = environment.GetToolRegistry ();
    const MirelEF::CriteriaEnvironmentState state = list.GetCriteriaEnvironmentState ();
    if (SameSet (selectedTools, registry.GetElemTypesOfState (state, MirelElem::ElemTypeSet::ModelElems)))
        return ModelElements;
    if (SameSet (selectedTools, registry.GetElemTypesOfState (state, MirelElem::ElemTypeSet::DrawingElems)))
        return DrawingElements;
    if (SameSet (selectedTools, registry.GetElemTypesOfState (state, MirelElem::ElemTypeSet::All)))
        return AllTypes;
    return NoCompositeType;
}

// These three attributes are offered for a composite selection as a whole, without asking each
// type in it. In a sub-element edit mode this shortcut is off and the test by type decides.
bool GroupCriteriaListItem::IsAttributeEnabledInToolType (const Guid& attribute, CompositeElemType compositeType) const
{
    if (compositeType == NoCompositeType || list.IsSubElemEditMode ())
        return false;
    return attribute == MirelEF::ZoneCalculationGuid || attribute == MirelEF::HotlinkedModuleGuid || attribute == MirelEF::XrefGuid;
}

bool GroupCriteriaListItem::CheckEnableInSpecialProperties (const Guid& property) const
{
    return property != Property::MEPSystemPropertyId;
}

bool GroupCriteriaListItem::IsIFCElementTypeAvailableForToolSet (const ElemType& elemType) const
{
    return GetAllowedIFCElements ().Contains (elemType.GetClassGuid ());
}

bool GroupCriteriaListItem::IsIFCPropertyAvailableForToolSet (const ElemType& elemType) const
{
    return IsIFCElementTypeAvailableForToolSet (elemType);
}

// The set is built by the initialiser of a function-local static, which C++ runs once even when
// several threads arrive together. Later calls return the same set, so the reference stays valid
// while the program runs.
const HashSet<Guid>& GroupCriteriaListItem::GetAllowedIFCElements ()
{
    static const HashSet<Guid> allowed = [] {
        HashSet<Guid> classes;
        const auto insert = [&classes] (const Guid& classGuid) {
            const bool added = classes.Add (classGuid);
            // Reports a class that is inserted twice, which is why the loop below skips classes
            // already present before it inserts.
            DBASSERT (added);
        };
        // These three classes are entered directly, whatever their traits. Both tags must belong
        // to built-in classes, because the lookup result is dereferenced at once.
        insert (MirelElem::Room::GetClassInfo ().GetClassGuid ());
        insert (MirelElem::FindBuiltInClassInfoByTag (0x4752454C)->GetClassGuid ());
        insert (MirelElem::FindBuiltInClassInfoByTag (0x54524545)->GetClassGuid ());
        // IFC type rules: every other built-in class of 3D model elements is exported to IFC.
        for (const MirelElem::ClassInfo* info : MirelElem::GetBuiltInClassInfos ()) {
            if (!info->HasTrait (MirelElem::ModelElemTrait) || info->HasTrait (MirelElem::AbstractClassTrait))
                continue;
            if (classes.Contains (info->GetClassGuid ()))
                continue;
            insert (info->GetClassGuid ());
        }
        return classes;
    }();
    return allowed;
}

// Groups appear in the order of their first enabled entry, and entries keep their order within a
// group. Entries a in G, b in H and c in G give G with a and c, then H with b.
Tavi::Array<CriteriaPopUpControlDataGroup> GroupCriteriaListItem::GetSelectablePopUpDataItems () const
{
    Tavi::Array<CriteriaPopUpControlDataGroup> groups;
    for (const auto& [itemId, groupId] : enabledCriteria) {
        // Through a plain reference: clang 14 does not let a lambda capture a structured binding.
        const MirelEF::UIGroupId& group = groupId;
        auto it = std::find_if (groups.begin (), groups.end (), [&group] (const CriteriaPopUpControlDataGroup& g) { return g.groupId == group; });
        if (it == groups.end ()) {
            groups.Push (CriteriaPopUpControlDataGroup { groupId, {} });
            // The iterator is taken anew because Push may move the array's storage and leave the
            // old one dangling.
            it = groups.end () - 1;
        }
        it->items.Push (itemId);
    }
    return groups;
}

// A failure in one composite makes the whole result null instead of leaving that composite out,
// which would change what the criterion matches. The owner frees the partly built result on such
// an exit. A group without any kept composite still yields a criterion, with no members.
MirelEF::CompositeCriterion* GroupCriteriaListItem::CreateCriterion () const
{
    auto result = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::And);
    for (const CompositeCriteriaItem* composite : composites) {
        // Emptiness is tested before the keep flag, so an empty composite fails the group even if
        // it would not be stored.
        if (composite->GetItemsCount () == 0)
            return nullptr;
        if (!composite->KeepWhenStoringCriteria ())
            continue;
        Tavi::Owner<MirelEF::ICriterion> criterion (composite->CreateCriterion ());
        if (criterion == nullptr)
            return nullptr;
        result->AddCriterion (std::move (criterion));
    }
    return result.release ();
}

}  // namespace CriteriaSetEditor
