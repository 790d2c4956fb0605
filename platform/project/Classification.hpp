#pragma once
// Classification systems and their items. The project's systems are gathered into one
// merged container in which systems and items are found by GUID.
#include "base/Containers.hpp"
#include "base/Guid.hpp"
#include "base/Ref.hpp"
#include "base/UniString.hpp"

namespace PRJ {

class ClassificationItem {
public:
    ClassificationItem (const Tavi::Guid& guid, const Tavi::UniString& itemId, const Tavi::UniString& name,
                        const Tavi::UniString& description = {})
        : guid (guid), itemId (itemId), name (name), description (description) {}

    const Tavi::Guid&      GetGuid () const { return guid; }
    const Tavi::UniString& GetId () const { return itemId; }        // e.g. "Ss_25_10"
    const Tavi::UniString& GetName () const { return name; }
    const Tavi::UniString& GetDescription () const { return description; }
    // "id name", the way item choosers show an item.
    Tavi::UniString GetDisplayText () const;

    const Tavi::Guid&              GetSystemGuid () const { return systemGuid; }
    const Tavi::Guid&              GetParentGuid () const { return parentGuid; }
    const Tavi::Array<Tavi::Guid>& GetChildren () const { return children; }

private:
    friend class ClassificationContainer;
    Tavi::Guid              guid;
    Tavi::UniString         itemId;
    Tavi::UniString         name;
    Tavi::UniString         description;
    Tavi::Guid              systemGuid;
    Tavi::Guid              parentGuid;
    Tavi::Array<Tavi::Guid> children;
};

class ClassificationSystem {
public:
    ClassificationSystem (const Tavi::Guid& guid, const Tavi::UniString& name, const Tavi::UniString& version = {})
        : guid (guid), name (name), version (version) {}

    const Tavi::Guid&              GetGuid () const { return guid; }
    const Tavi::UniString&         GetName () const { return name; }
    const Tavi::UniString&         GetVersion () const { return version; }
    const Tavi::Array<Tavi::Guid>& GetRootItems () const { return rootItems; }

private:
    friend class ClassificationContainer;
    Tavi::Guid              guid;
    Tavi::UniString         name;
    Tavi::UniString         version;
    Tavi::Array<Tavi::Guid> rootItems;
};

class ClassificationContainer {
public:
    // Both refuse (false) a GUID that is already used by a system or an item, an unknown
    // system, and an unknown parent (parent null: a root item of the system).
    bool AddSystem (const ClassificationSystem& system);
    bool AddItem (const Tavi::Guid& systemGuid, const Tavi::Guid& parentGuid, const ClassificationItem& item);

    const ClassificationSystem* FindSystem (const Tavi::Guid& guid) const { return systems.Find (guid); }
    const ClassificationItem*   FindItem (const Tavi::Guid& guid) const { return items.Find (guid); }
    bool                        ContainsGuid (const Tavi::Guid& guid) const;

    // Systems and items in the order they were added.
    template <typename Fn>
    void EnumerateSystems (Fn&& fn) const
    {
        for (const auto& [guid, system] : systems)
            fn (system);
    }
    template <typename Fn>
    void EnumerateItems (Fn&& fn) const
    {
        for (const auto& [guid, item] : items)
            fn (item);
    }
    Tavi::USize GetSystemCount () const { return systems.GetSize (); }
    Tavi::USize GetItemCount () const { return items.GetSize (); }

    // The items of a system, depth first in tree order.
    Tavi::Array<const ClassificationItem*> GetItemsOfSystem (const Tavi::Guid& systemGuid) const;

private:
    Tavi::HashTable<Tavi::Guid, ClassificationSystem> systems;
    Tavi::HashTable<Tavi::Guid, ClassificationItem>   items;
};

}  // namespace PRJ
