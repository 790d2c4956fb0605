/*
 * Lists the hotlinked modules placed in the project as entries of a criteria row and converts
 * between the chosen entry and a reference condition. Both Setup overloads rebuild the list first:
 * placements are gathered from the floor plan and from detail sets, sorted, merged into one record
 * per module and appended after an "any" entry at index 0. The selection is an index into that
 * list, so it is meaningful only together with the list it was made for.
 */
#include "UI/CriteriaList/HotlinkedModuleCriteriaListItem.hpp"

#include <algorithm>

#include "CriteriaSetEditorEnvironment.hpp"
#include "engine/RefConditions.hpp"
#include "project/FileNames.hpp"
#include "project/HotlinkTextContext.hpp"
#include "project/Project.hpp"

namespace CriteriaSetEditor {

namespace {

using HLModulType = HotlinkedModuleCriteriaListItem::HLModulType;

// The floor matters for every kind except standalone modules: two placements of one standalone
// file are the same module on whatever floor, while two floor modules from one file on floors 1
// and 2 are different ones.
bool SameModule (const HLModulType& a, const HLModulType& b)
{
    if (a.hotlinkKind != b.hotlinkKind || !CHEqualFileNames (a.name, b.name))
        return false;
    return a.hotlinkKind == PRJ::HotlinkNode::StandaloneModule || a.floor == b.floor;
}

// Placements of one module must end up side by side, because SortAndMerge compares neighbours
// only. The order is by name, then standalone before other kinds, then the higher floor first, so
// floor 3 of a file precedes floor 1. The creation stamp of the set decides last, with a missing
// set counting as 0.
bool ComesBefore (const HLModulType& a, const HLModulType& b)
{
    const Tavi::Int32 byName = CHCompareFileNames (a.name, b.name);
    if (byName != 0)
        return byName < 0;
    if (a.hotlinkKind != b.hotlinkKind)
        return a.hotlinkKind == PRJ::HotlinkNode::StandaloneModule;
    if (a.hotlinkKind == PRJ::HotlinkNode::FloorModule && a.floor != b.floor)
        return a.floor > b.floor;
    const Tavi::UInt64 stampA = a.elemSet != nullptr ? a.elemSet->GetCreationStamp () : 0;
    const Tavi::UInt64 stampB = b.elemSet != nullptr ? b.elemSet->GetCreationStamp () : 0;
    return stampA < stampB;
}

}  // namespace

HotlinkedModuleCriteriaListItem::HotlinkedModuleCriteriaListItem (const ICriteriaSetEditorEnvironment& environment,
                                                                  const Tavi::UniString& name)
    : LinkCriteriaListItem (environment, name, 1)
{
}

// NOTE: the clone keeps the module list, so that the module it shows is still the one it
// selects and turns into a criterion (an empty list would make it "any module").
HotlinkedModuleCriteriaListItem::HotlinkedModuleCriteriaListItem (const HotlinkedModuleCriteriaListItem& source) = default;

HotlinkedModuleCriteriaListItem::~HotlinkedModuleCriteriaListItem () = default;

// Adds one record per placement of a root group. A placement without a group or a root group
// without a node ends the walk with false; records added up to then stay in the array, so the
// caller must discard them.
bool HotlinkedModuleCriteriaListItem::GatherHotlinks (const Tavi::ConstRef<PRJ::ElemSet>& elemSet, Tavi::Array<HLModulType>& records)
{
    for (const Tavi::ConstRef<PRJ::HotlinkElem>& hotlink : elemSet->GetHotlinkElems ()) {
        if (hotlink == nullptr || hotlink->GetAssociatedGroup () == nullptr)
            return false;
        const PRJ::HotlinkGroup& group = *hotlink->GetAssociatedGroup ();
        if (!group.IsRootGroup ())
            continue;   // a module placed inside another module
        const Tavi::ConstRef<PRJ::HotlinkNode>& node = group.GetHotlinkNode ();
        if (node == nullptr)
            return false;
        HLModulType record;
        record.name = node->GetName ();
        record.floor = node->GetFloor ();
        record.referenceFloorName = node->GetReferenceFloorName ();
        record.hotlinkNode = node;
        record.instanceCount = 1;
        record.elemSet = elemSet;
        record.hotlinkKind = node->GetHotlinkKind ();
        records.Push (std::move (record));
    }
    return true;
}

// Numbers runs of equal neighbours, then folds each run into its first record. Sorted placements
// A, A, B get the numbers 1, 1, 2 and become two records with instance counts 2 and 1.
void HotlinkedModuleCriteriaListItem::SortAndMerge (Tavi::Array<HLModulType>& records)
{
    std::stable_sort (records.begin (), records.end (), ComesBefore);
    Tavi::UInt32 group = 0;
    for (Tavi::USize i = 0; i < records.GetSize (); ++i)
        records[i].groupNumber = i > 0 && SameModule (records[i - 1], records[i]) ? group : ++group;

    Tavi::Array<HLModulType> merged;
    for (HLModulType& record : records) {
        if (!merged.IsEmpty () && merged.GetLast ().groupNumber == record.groupNumber) {
            HLModulType& first = merged.GetLast ();
            first.instanceCount += record.instanceCount;
            if (first.hotlinkNode == nullptr && record.hotlinkNode != nullptr)
                first.hotlinkNode = record.hotlinkNode;
            continue;
        }
        merged.Push (std::move (record));
    }
    records = std::move (merged);
}

void HotlinkedModuleCriteriaListItem::InitializeArray () const
{
    moduleList.Clear ();
    // The "any" entry goes in before the first possible return, so the list has an entry 0 even
    // without a project.
    moduleList.Push (HLMData ());

    Tavi::ConstRef<PRJ::Project> project;
    GetEnvironment ().GetProject (project);
    if (project == nullptr)
        return;
    Tavi::Array<HLModulType> records;
    const Tavi::ConstRef<PRJ::ElemSet> floorPlan = project->GetFloorPlanElemSet ();
    bool ok = floorPlan != nullptr && GatherHotlinks (floorPlan, records);
    if (ok) {
        for (const Tavi::Ref<PRJ::ElemSet>& set : project->GetElemSets ()) {
            // Other sets contribute only when they are of detail kind and have connected hotlinks;
            // the floor plan has already been handled above.
            if (!set->IsDetailKind () || !set->HasConnectedHotlinkElems ())
                continue;
            if (!GatherHotlinks (set, records)) {
                ok = false;
                break;
            }
        }
    }
    // Gathering is all or nothing: after a failure in any set the list keeps just the "any" entry
    // and does not show a partial choice.
    if (!ok)
        return;
    SortAndMerge (records);
    for (const HLModulType& record : records) {
        HLMData data;
        data.floorNumber = record.floor;
        data.referenceFloorName = record.referenceFloorName.ToUtf8 ();
        data.fileName = record.name.ToUtf8 ();
        data.hotlinkNode = record.hotlinkNode;
        // Cache content is fetched only when the node has a cache with additional content.
        // Otherwise the field keeps its default, and GetModuleText covers a null value with empty
        // cache data.
        if (record.hotlinkNode != nullptr && record.hotlinkNode->HasCache () && record.hotlinkNode->HasAdditionalCacheContent ())
            data.cacheData = record.hotlinkNode->GetAdditionalCacheContent ();
        moduleList.Push (std::move (data));
    }
}

// The full text needs both a text context and a node. If either is missing, the stored file name
// is shown alone.
Tavi::UniString HotlinkedModuleCriteriaListItem::GetModuleText (const HLMData& module) const
{
    const Tavi::Owner<PRJ::HotlinkTextContext> context = GetEnvironment ().CreateHotlinkTextContext ();
    if (context == nullptr || module.hotlinkNode == nullptr)
        return Tavi::UniString (module.fileName);
    return SRM::GetHotlinkNodeUIItemText (module.hotlinkNode,
                                          module.cacheData != nullptr ? *module.cacheData : PRJ::EmptyHotlinkCacheRawData (), true,
                                          true, *context);
}

Tavi::USize HotlinkedModuleCriteriaListItem::GetEntryCount () const
{
    return moduleList.GetSize ();
}

// The index is not checked, so it must be below GetEntryCount.
Tavi::UniString HotlinkedModuleCriteriaListItem::GetEntryText (Tavi::USize index) const
{
    return GetModuleText (moduleList[index]);
}

// Takes the module from an element. If no condition can be derived from it, false is returned and
// the selection is left alone, although the list has been rebuilt by then.
bool HotlinkedModuleCriteriaListItem::Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings)
{
    InitializeArray ();
    MirelEF::HotlinkedModuleCondition condition;
    if (!SetupConditionFromElem (elemPart, settings, condition))
        return false;
    Tavi::UInt32 found = 0;
    if (condition.GetRelation () == MirelEF::SpecificReference) {
        // The search starts at 1 to pass over the "any" entry and stops at the first hit, since
        // found doubles as the stop flag. Without a hit it stays 0, which selects "any".
        for (Tavi::USize i = 1; i < moduleList.GetSize () && found == 0; ++i)
            if (moduleList[i].floorNumber == condition.GetFloorNumber () &&
                CHEqualFileNames (Tavi::UniString (moduleList[i].fileName), condition.GetFileName ()))
                found = Tavi::UInt32 (i);
    }
    SelectEntry (found, condition.GetRelation () == MirelEF::NoReference);
    return true;
}

void HotlinkedModuleCriteriaListItem::Setup (const MirelEF::IAttributedCriterion& criterion)
{
    InitializeArray ();
    const auto* condition = dynamic_cast<const MirelEF::HotlinkedModuleCondition*> (RefConditionOf (criterion));
    // A criterion with another kind of condition leaves the selection as it was; only the list is
    // fresh.
    if (condition == nullptr)
        return;
    // NOTE: the search starts after the "any" entry, which an unnamed module on floor 0
    // would otherwise match.
    Tavi::UInt32 found = 0;
    if (condition->GetRelation () == MirelEF::SpecificReference) {
        for (Tavi::USize i = 1; i < moduleList.GetSize () && found == 0; ++i)
            if (moduleList[i].floorNumber == condition->GetFloorNumber () &&
                Tavi::UniString (moduleList[i].fileName) == condition->GetFileName ())
                found = Tavi::UInt32 (i);
    }
    SelectEntry (found, condition->GetType () == 1);
}

HotlinkedModuleCriteriaListItem* HotlinkedModuleCriteriaListItem::Clone () const
{
    return new HotlinkedModuleCriteriaListItem (*this);
}

// Writes the floor number and file name that the Setup overloads search for, so a stored choice
// can be found again after the list is rebuilt, even at another index.
MirelEF::ICriterion* HotlinkedModuleCriteriaListItem::CreateCriterion () const
{
    MirelEF::HotlinkedModuleCondition condition;
    const Tavi::UInt32 selectedIndex = GetSelected ();
    // Index 0 is the "any" entry. An index past the end, as with a list that was never filled, is
    // treated the same way and never reads outside the array.
    if (selectedIndex == 0 || selectedIndex >= moduleList.GetSize ()) {
        condition.SetRelation (MirelEF::AnyReference);
    } else {
        const HLMData& module = moduleList[selectedIndex];
        condition.SetRelation (MirelEF::SpecificReference);
        condition.SetFloorNumber (module.floorNumber);
        condition.SetFileName (Tavi::UniString (module.fileName));
    }
    return CreateRefCriterion (condition);
}

}  // namespace CriteriaSetEditor
