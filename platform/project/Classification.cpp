/*
 * Keeps classification trees in two GUID-keyed tables whose entries link to each other by GUID,
 * not by pointer. A system must be added before its items and a parent before its children, since
 * AddItem looks both up first. GetItemsOfSystem then follows those links down from the root items.
 */
#include "project/Classification.hpp"

namespace PRJ {

Tavi::UniString ClassificationItem::GetDisplayText () const
{
    if (itemId.IsEmpty ())
        return name;
    if (name.IsEmpty ())
        return itemId;
    return itemId + " " + name;
}

bool ClassificationContainer::ContainsGuid (const Tavi::Guid& guid) const
{
    return systems.ContainsKey (guid) || items.ContainsKey (guid);
}

bool ClassificationContainer::AddSystem (const ClassificationSystem& system)
{
    if (system.GetGuid ().IsNull () || ContainsGuid (system.GetGuid ()))
        return false;
    ClassificationSystem copy = system;
    // The passed system may list root items this container does not hold; AddItem fills the list
    // instead.
    copy.rootItems.Clear ();
    return systems.Add (copy.GetGuid (), copy);
}

bool ClassificationContainer::AddItem (const Tavi::Guid& systemGuid, const Tavi::Guid& parentGuid, const ClassificationItem& item)
{
    ClassificationSystem* system = systems.Find (systemGuid);
    if (system == nullptr || item.GetGuid ().IsNull () || ContainsGuid (item.GetGuid ()))
        return false;
    ClassificationItem* parent = nullptr;
    if (!parentGuid.IsNull ()) {
        parent = items.Find (parentGuid);
        // A parent from another system is refused, so a tree never crosses systems.
        if (parent == nullptr || parent->systemGuid != systemGuid)
            return false;
    }
    ClassificationItem copy = item;
    copy.systemGuid = systemGuid;
    copy.parentGuid = parentGuid;
    copy.children.Clear ();
    // parent points into the items table, so the child is linked before the Add below changes that
    // table.
    if (parent != nullptr)
        parent->children.Push (copy.guid);
    else
        system->rootItems.Push (copy.guid);
    return items.Add (copy.guid, copy);
}

Tavi::Array<const ClassificationItem*> ClassificationContainer::GetItemsOfSystem (const Tavi::Guid& systemGuid) const
{
    Tavi::Array<const ClassificationItem*> result;
    const ClassificationSystem* system = FindSystem (systemGuid);
    if (system == nullptr)
        return result;
    // Explicit stack so deep trees do not recurse.
    Tavi::Array<Tavi::Guid> pending (system->rootItems.rbegin (), system->rootItems.rend ());
    while (!pending.IsEmpty ()) {
        const Tavi::Guid guid = pending.GetLast ();
        pending.DeleteLast ();
        const ClassificationItem* item = FindItem (guid);
        if (item == nullptr)
            continue;
        result.Push (item);
        // Pushed in reverse so that the first child is popped next: root A with children B and C,
        // then root D, gives A, B, C, D.
        for (auto it = item->children.rbegin (); it != item->children.rend (); ++it)
            pending.Push (*it);
    }
    return result;
}

}  // namespace PRJ
