/*
 * Keeps a project's element sets, elements, hotlinks and per-element extras, with id lookups held
 * in step with the arrays they point into. Elements sit in their set's array, and the index maps
 * an id to the set's place and the element's place in it. Things are added from the ground up: a
 * set before its elements, a node before its groups, a parent group before its children, a group
 * before its hotlink elements. Because lookups go by place, reordering these arrays or removing
 * from their middle would make the indexes name the wrong objects.
 */
#include "project/Project.hpp"

namespace PRJ {

ProjectData::ProjectData ()
    : privateContainer (Tavi::NewRef<FindAndSelect::NamedExpressionContainer> (1, "PrivateNamedExpressions")),
      sharedContainer (Tavi::NewRef<FindAndSelect::NamedExpressionContainer> (0, "SharedNamedExpressions"))
{
}
ProjectData::~ProjectData () = default;

Project::Project () : projectData (Tavi::NewOwner<ProjectData> ()) {}
// The sets are dropped first, while the arena is held: the elements that end with them (those
// no one else holds) end in one sweep.
Project::~Project ()
{
    elemArena.Sweep ([this] { elemSets.Clear (); });
}

Tavi::Ref<ElemSet> Project::AddElemSet (ElemSetKind kind, const Tavi::UniString& setName, const Tavi::Guid& guid)
{
    if (guid.IsNull () || FindElemSet (guid) != nullptr)
        return nullptr;
    // The stamp goes up only for an accepted set, so a set added later has the larger stamp.
    Tavi::Ref<ElemSet> set = Tavi::NewRef<ElemSet> (guid, kind, setName, ++lastCreationStamp);
    elemSets.Push (set);
    return set;
}

Tavi::ConstRef<ElemSet> Project::GetFloorPlanElemSet () const
{
    // With several floor plan sets, the one added first is returned.
    for (const Tavi::Ref<ElemSet>& set : elemSets)
        if (set->IsFloorPlan ())
            return set;
    return nullptr;
}

Tavi::Ref<ElemSet> Project::FindElemSet (const Tavi::Guid& guid) const
{
    for (const Tavi::Ref<ElemSet>& set : elemSets)
        if (set->GetGuid () == guid)
            return set;
    return nullptr;
}

Tavi::Ref<EDB::GeneralElem> Project::MakeElem (const Tavi::Id& id, const MirelElem::ElemType& type)
{
    // The element is only made here; it is in no set and cannot be found by id until AddElem takes
    // it.
    return NewRefIn<EDB::GeneralElem> (elemArena.Get (), id, type);
}

Tavi::GSErrCode Project::AddElem (ElemSet& set, Tavi::Ref<EDB::GeneralElem> elem)
{
    const Tavi::GSErrCode result = AddElemNotingLater (set, std::move (elem));
    // What was worked out from the project's elements no longer covers them all.
    if (result == Tavi::NoError)
        EDB::NoteElemChange ();
    return result;
}

// Does the work of AddElem without the change notice, so a direct caller has to see to
// EDB::NoteElemChange itself once its elements are in.
Tavi::GSErrCode Project::AddElemNotingLater (ElemSet& set, Tavi::Ref<EDB::GeneralElem> elem)
{
    if (elem == nullptr || elem->GetId ().IsNull ())
        return Tavi::ErrParam;
    // The set is matched by address because the index stores its place; a set that is not this
    // project's own is refused.
    Tavi::USize setPlace = 0;
    while (setPlace < elemSets.GetSize () && elemSets[setPlace].Get () != &set)
        ++setPlace;
    if (setPlace == elemSets.GetSize ())
        return Tavi::ErrParam;
    // While the project has no floors, any floor index passes; once it has some, the element's
    // must be among them.
    if (!floors.IsEmpty () && floors.FindFloor (elem->GetFloorIndex ()) == nullptr)
        return Tavi::ErrParam;
    // In the set first, so that the index never names a place the set does not have; taken
    // out again when the index refuses a taken id (or cannot grow).
    const Tavi::Id id = elem->GetId ();
    // The id was copied beforehand because elem is given away here.
    set.elems.Push (std::move (elem));
    bool added = false;
    try {
        // The element was just pushed, so its place is the size less one: the fifth element is
        // entered as 4.
        added = elemIndex.Add (id, Tavi::UInt32 (setPlace), Tavi::UInt32 (set.elems.GetSize () - 1));
    } catch (...) {
        set.elems.DeleteLast ();
        throw;
    }
    if (!added) {
        set.elems.DeleteLast ();
        return Tavi::ErrParam;
    }
    return Tavi::NoError;
}

void Project::ReserveElems (ElemSet& set, Tavi::USize count)
{
    // count is the number still to come, while the index wants the total: with 100 elements in the
    // project and 50 to add, it is asked for 150. The set's array is sized from its own count.
    elemIndex.Reserve (elemIndex.GetSize () + count);
    set.elems.reserve (set.elems.size () + count);
}

bool Project::ContainsElem (const Tavi::Id& id) const
{
    return elemIndex.Contains (id);
}

Tavi::ConstRef<EDB::GeneralElem> Project::FindElem (const Tavi::Id& id) const
{
    return FindElemForModification (id);
}

Tavi::Ref<EDB::GeneralElem> Project::FindElemForModification (const Tavi::Id& id) const
{
    const ElemIndex::Entry* entry = elemIndex.Find (id);
    // Set 1, place 4 means the fifth element of the second set. The entry is used at once, since a
    // later add may move the index's entries.
    return entry == nullptr ? Tavi::Ref<EDB::GeneralElem> () : elemSets[entry->set]->elems[entry->place];
}

Tavi::ConstRef<ElemSet> Project::FindElemSetOfElem (const Tavi::Id& id) const
{
    const ElemIndex::Entry* entry = elemIndex.Find (id);
    return entry == nullptr ? Tavi::ConstRef<ElemSet> () : Tavi::ConstRef<ElemSet> (elemSets[entry->set]);
}

bool Project::AddHotlinkNode (Tavi::Ref<HotlinkNode> node)
{
    if (node == nullptr || node->GetId ().IsNull () || FindHotlinkNode (node->GetId ()) != nullptr)
        return false;
    // The size before the push is the place the node is about to get: with three nodes present, 3.
    // Pushing first would make the index point one past the node.
    hotlinkNodeIndex.Add (node->GetId (), hotlinkNodes.GetSize ());
    hotlinkNodes.Push (std::move (node));
    return true;
}

bool Project::AddHotlinkGroup (Tavi::Ref<HotlinkGroup> group)
{
    if (group == nullptr || group->GetId ().IsNull () || FindHotlinkGroup (group->GetId ()) != nullptr)
        return false;
    const Tavi::ConstRef<HotlinkNode>& node = group->GetHotlinkNode ();
    // Compared by pointer, so another node object that merely carries a registered id is refused.
    if (node == nullptr || FindHotlinkNode (node->GetId ()).Get () != node.Get ())
        return false;
    const Tavi::ConstRef<HotlinkGroup>& parent = group->GetParentGroup ();
    // A parent has to be registered already, so nested groups go in from the root down.
    if (parent != nullptr && FindHotlinkGroup (parent->GetId ()).Get () != parent.Get ())
        return false;
    hotlinkGroupIndex.Add (group->GetId (), hotlinkGroups.GetSize ());
    hotlinkGroups.Push (std::move (group));
    return true;
}

bool Project::AddHotlinkElem (ElemSet& set, Tavi::Ref<HotlinkElem> hotlink)
{
    // Hotlink element guids are unique across the whole project, not just within one set.
    if (hotlink == nullptr || hotlink->GetGuid ().IsNull () || hotlinkElemGuids.Contains (hotlink->GetGuid ()))
        return false;
    if (FindElemSet (set.GetGuid ()).Get () != &set)
        return false;
    const Tavi::ConstRef<HotlinkGroup>& group = hotlink->GetAssociatedGroup ();
    if (group == nullptr || FindHotlinkGroup (group->GetId ()).Get () != group.Get ())
        return false;
    hotlinkElemGuids.Add (hotlink->GetGuid ());
    set.hotlinkElems.Push (std::move (hotlink));
    return true;
}

Tavi::ConstRef<HotlinkNode> Project::FindHotlinkNode (const Tavi::Guid& id) const
{
    const Tavi::USize* index = hotlinkNodeIndex.Find (id);
    return index == nullptr ? Tavi::ConstRef<HotlinkNode> () : Tavi::ConstRef<HotlinkNode> (hotlinkNodes[*index]);
}

Tavi::ConstRef<HotlinkGroup> Project::FindHotlinkGroup (const Tavi::Guid& id) const
{
    const Tavi::USize* index = hotlinkGroupIndex.Find (id);
    return index == nullptr ? Tavi::ConstRef<HotlinkGroup> () : Tavi::ConstRef<HotlinkGroup> (hotlinkGroups[*index]);
}

Tavi::USize Project::GetHotlinkElemCount () const
{
    // AddHotlinkElem records one guid for each element it accepts, so this counts across the sets
    // without visiting them.
    return hotlinkElemGuids.GetSize ();
}

bool Project::SetElemHotlinkGroup (const Tavi::Id& elem, Tavi::ConstRef<HotlinkGroup> group)
{
    if (!elemIndex.Contains (elem))
        return false;
    // A null group takes the element out of its group, and succeeds even if it had none.
    if (group == nullptr) {
        elemGroups.Delete (elem);
        return true;
    }
    if (FindHotlinkGroup (group->GetId ()).Get () != group.Get ())
        return false;
    elemGroups.Put (elem, std::move (group));
    return true;
}

Tavi::ConstRef<HotlinkGroup> Project::GetElemHotlinkGroup (const Tavi::Id& elem) const
{
    const Tavi::ConstRef<HotlinkGroup>* group = elemGroups.Find (elem);
    return group == nullptr ? Tavi::ConstRef<HotlinkGroup> () : *group;
}

bool Project::SetElemXRefSource (const Tavi::Id& elem, const Tavi::Guid& sourceNodeGuid)
{
    if (!elemIndex.Contains (elem))
        return false;
    if (sourceNodeGuid.IsNull ()) {
        elemXRefSources.Delete (elem);
        return true;
    }
    // The source is checked only now: just the guid is kept, and GetElemXRefSource returns it
    // without looking at the source tree again.
    const Tavi::Ref<SourceNode> node = projectData->GetSourceReferenceRoot ().FindNode (sourceNodeGuid);
    if (node == nullptr || !node->IsXRefNode ())
        return false;
    elemXRefSources.Put (elem, sourceNodeGuid);
    return true;
}

Tavi::Guid Project::GetElemXRefSource (const Tavi::Id& elem) const
{
    const Tavi::Guid* guid = elemXRefSources.Find (elem);
    // A null guid stands for no source, matching what SetElemXRefSource takes to clear one.
    return guid == nullptr ? Tavi::Guid () : *guid;
}

bool Project::SetElemIFCData (const Tavi::Id& elem, const ElemIFCData& data)
{
    if (!elemIndex.Contains (elem))
        return false;
    ifcData.Put (elem, data);
    return true;
}

Tavi::GSErrCode Project::RequestModification ()
{
    // Refused before the counter moves, so a request on a read-only project is not counted.
    if (readOnly)
        return Tavi::Error;
    ++modificationRequests;
    return Tavi::NoError;
}

}  // namespace PRJ
