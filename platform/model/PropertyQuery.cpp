/*
 * Keeps a project's definitions and groups under unique GUIDs and answers queries that join them
 * with the built-in ones. A successful change to the set ends in one notification to its
 * observers; a refused change returns false and notifies nobody. Queries hold no copy of the set:
 * they look among the built-ins first, then in the project's set, which may be null and otherwise
 * must outlive the query. The availability queries filter what the plain queries deliver.
 */
#include "model/PropertyQuery.hpp"

namespace Property {

PropertyDefinitionSetObserver::~PropertyDefinitionSetObserver () = default;

bool PropertyDefinitionSet::AddDefinition (ConstSharedPtr<PropertyDefinition> definition)
{
    // The null test must come first because GetGuid dereferences the pointer. Built-in GUIDs are
    // refused since GetDefinition searches the built-ins first and would never reach a project
    // definition with the same GUID.
    if (definition == nullptr || FindBuiltInPropertyDefinition (definition->GetGuid ()) != nullptr)
        return false;
    // Copied before the move: within one call the order of arguments is unspecified, so the
    // pointer could be emptied before its GUID is read.
    const Guid guid = definition->GetGuid ();
    if (!definitions.Add (guid, std::move (definition)))
        return false;
    NotifyChanged ();
    return true;
}

bool PropertyDefinitionSet::ReplaceDefinition (ConstSharedPtr<PropertyDefinition> definition)
{
    if (definition == nullptr)
        return false;
    // The new definition is found by its own GUID, so overwriting the entry in place keeps key and
    // definition in agreement.
    ConstSharedPtr<PropertyDefinition>* existing = definitions.Find (definition->GetGuid ());
    if (existing == nullptr)
        return false;
    *existing = std::move (definition);
    NotifyChanged ();
    return true;
}

bool PropertyDefinitionSet::RemoveDefinition (const Guid& guid)
{
    if (!definitions.Delete (guid))
        return false;
    NotifyChanged ();
    return true;
}

ConstSharedPtr<PropertyDefinition> PropertyDefinitionSet::Find (const Guid& guid) const
{
    const ConstSharedPtr<PropertyDefinition>* d = definitions.Find (guid);
    return d == nullptr ? nullptr : *d;
}

Tavi::Array<ConstSharedPtr<PropertyDefinition>> PropertyDefinitionSet::GetDefinitions () const
{
    Tavi::Array<ConstSharedPtr<PropertyDefinition>> result;
    for (const auto& [guid, definition] : definitions)
        result.Push (definition);
    return result;
}

bool PropertyDefinitionSet::AddGroup (const PropertyGroup& group)
{
    // A group GUID must be non-null and new both here and among the built-in groups, so a lookup
    // can match only one group.
    if (group.guid.IsNull () || FindGroup (group.guid) != nullptr || FindBuiltInPropertyGroup (group.guid) != nullptr)
        return false;
    groups.Push (group);
    NotifyChanged ();
    return true;
}

const PropertyGroup* PropertyDefinitionSet::FindGroup (const Guid& guid) const
{
    for (const PropertyGroup& g : groups)
        if (g.guid == guid)
            return &g;
    return nullptr;
}

void PropertyDefinitionSet::NotifyChanged ()
{
    observers.NotifyAll ([] (PropertyDefinitionSetObserver& o) { o.PropertyDefinitionsChanged (); });
}

namespace {

// Gives the flag to test against a lookup mask. The 0 for an unlisted kind makes that test fail
// for every mask.
UInt32 LookupFlagOf (DefinitionKind kind)
{
    switch (kind) {
        case CustomDefinition: return LookupCustom;
        case BuiltInDefinition: return LookupBuiltIn;
        case DynamicBuiltInDefinition: return LookupDynamicBuiltIn;
    }
    return 0;
}

}  // namespace

ConstSharedPtr<PropertyDefinition> PropertyQuery::GetDefinition (const Guid& guid, UInt32 lookupFlags) const
{
    ConstSharedPtr<PropertyDefinition> found = FindBuiltInPropertyDefinition (guid);
    if (found == nullptr && project != nullptr)
        found = project->Find (guid);
    // The kind is checked after the search, so a custom definition asked for with flags lacking
    // LookupCustom gives null although it exists.
    if (found == nullptr || (LookupFlagOf (found->GetDefinitionKind ()) & lookupFlags) == 0)
        return nullptr;
    return found;
}

Int32 PropertyQuery::GetDefinitionKind (const Guid& guid) const
{
    const ConstSharedPtr<PropertyDefinition> definition = GetDefinition (guid);
    // Callers that must tell a custom property from an unknown GUID need Contains as well.
    return definition == nullptr ? Int32 (CustomDefinition) : Int32 (definition->GetDefinitionKind ());
}

void PropertyQuery::EnumerateDefinitions (const std::function<void (const ConstSharedPtr<PropertyDefinition>&)>& fn) const
{
    for (const auto& definition : GetBuiltInPropertyDefinitions ())
        fn (definition);
    if (project != nullptr)
        for (const auto& definition : project->GetDefinitions ())
            fn (definition);
}

Tavi::Array<ConstSharedPtr<PropertyDefinition>> PropertyQuery::GetDefinitions () const
{
    Tavi::Array<ConstSharedPtr<PropertyDefinition>> result;
    EnumerateDefinitions ([&] (const ConstSharedPtr<PropertyDefinition>& d) { result.Push (d); });
    return result;
}

const PropertyGroup* PropertyQuery::FindGroup (const Guid& guid) const
{
    if (const PropertyGroup* g = FindBuiltInPropertyGroup (guid))
        return g;
    return project == nullptr ? nullptr : project->FindGroup (guid);
}

ConstSharedPtr<PropertyDefinition> PropertyQueryWithAvailability::GetAvailableDefinition (const Guid& guid, const OwnerCategory& category) const
{
    ConstSharedPtr<PropertyDefinition> definition = GetDefinition (guid);
    if (definition == nullptr || !IsAvailable (*definition, category))
        return nullptr;
    return definition;
}

Tavi::Array<ConstSharedPtr<PropertyDefinition>> PropertyQueryWithAvailability::GetAvailableDefinitions (const OwnerCategory& category) const
{
    Tavi::Array<ConstSharedPtr<PropertyDefinition>> result;
    EnumerateDefinitions ([&] (const ConstSharedPtr<PropertyDefinition>& d) {
        if (IsAvailable (*d, category))
            result.Push (d);
    });
    return result;
}

}  // namespace Property
