#pragma once
// A project's own property definitions, and queries over the built-in definitions and a
// project's: by GUID, by kind, by availability for an owner category.
#include <functional>

#include "base/Events.hpp"
#include "model/BuiltInProperties.hpp"
#include "model/ElemType.hpp"
#include "model/PropertyGroups.hpp"

namespace Property {

class PropertyDefinitionSetObserver {
public:
    virtual ~PropertyDefinitionSetObserver ();
    virtual void PropertyDefinitionsChanged () {}
};

// Custom and dynamic built-in definitions of one project, with the custom groups.
class PropertyDefinitionSet {
public:
    void Attach (PropertyDefinitionSetObserver& observer) { observers.Attach (observer); }
    void Detach (PropertyDefinitionSetObserver& observer) { observers.Detach (observer); }

    // False when a definition with the GUID exists already, here or among the built-ins.
    bool AddDefinition (ConstSharedPtr<PropertyDefinition> definition);
    // False when there is no definition with the GUID to replace.
    bool ReplaceDefinition (ConstSharedPtr<PropertyDefinition> definition);
    bool RemoveDefinition (const Guid& guid);
    ConstSharedPtr<PropertyDefinition> Find (const Guid& guid) const;
    // The same without sharing it: valid while the set keeps the definition.
    const PropertyDefinition* FindDefinition (const Guid& guid) const
    {
        const ConstSharedPtr<PropertyDefinition>* d = definitions.Find (guid);
        return d == nullptr ? nullptr : d->get ();
    }
    // In the order they were added.
    Tavi::Array<ConstSharedPtr<PropertyDefinition>> GetDefinitions () const;
    Tavi::USize GetCount () const { return definitions.GetSize (); }

    bool AddGroup (const PropertyGroup& group);
    const PropertyGroup* FindGroup (const Guid& guid) const;
    const Tavi::Array<PropertyGroup>& GetGroups () const { return groups; }

private:
    void NotifyChanged ();

    Tavi::HashTable<Guid, ConstSharedPtr<PropertyDefinition>> definitions;
    Tavi::Array<PropertyGroup>                                groups;
    Tavi::EventSource<PropertyDefinitionSetObserver>          observers;
};

class PropertyQuery {
public:
    // Over the built-in definitions and, when given, a project's own.
    explicit PropertyQuery (const PropertyDefinitionSet* projectDefinitions = nullptr) : project (projectDefinitions) {}

    // Null when no definition of the kinds asked (LookupFlags) has the GUID.
    ConstSharedPtr<PropertyDefinition> GetDefinition (const Guid& guid, UInt32 lookupFlags = LookupAll) const;
    bool Contains (const Guid& guid) const { return GetDefinition (guid) != nullptr; }
    // 0 for a custom property or an unknown GUID, 1 built-in, 2 dynamic built-in.
    Int32 GetDefinitionKind (const Guid& guid) const;
    // Built-in definitions first, then the project's, each in their order.
    void EnumerateDefinitions (const std::function<void (const ConstSharedPtr<PropertyDefinition>&)>& fn) const;
    Tavi::Array<ConstSharedPtr<PropertyDefinition>> GetDefinitions () const;
    // A built-in group or a group of the project.
    const PropertyGroup* FindGroup (const Guid& guid) const;
    const PropertyDefinitionSet* GetProjectDefinitions () const { return project; }

private:
    const PropertyDefinitionSet* project;
};

class PropertyQueryWithAvailability : public PropertyQuery {
public:
    using PropertyQuery::PropertyQuery;

    static bool IsAvailable (const PropertyDefinition& definition, const OwnerCategory& category)
    {
        return definition.IsAvailableFor (category);
    }
    // Null when the GUID is unknown or the definition is not available for the category.
    ConstSharedPtr<PropertyDefinition> GetAvailableDefinition (const Guid& guid, const OwnerCategory& category) const;
    Tavi::Array<ConstSharedPtr<PropertyDefinition>> GetAvailableDefinitions (const OwnerCategory& category) const;
};

// The property system's class id of an element type.
inline ClassId GetClassIdOfElemType (const MirelElem::ElemType& elemType) { return elemType.GetClassGuid (); }

}  // namespace Property
