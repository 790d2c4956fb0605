#include "project/LibraryParts.hpp"

namespace PRJ {

bool LibPartHandlerRegistry::RegisterSubtype (const Tavi::Guid& subtype, const Tavi::Guid& parent, const Tavi::UniString& name)
{
    // A subtype not registered before has no children yet, so no parent can close a cycle
    // through it: refusing a registered subtype is the whole cycle check, and it is O(1)
    // where walking the parent's ancestors made a long chain quadratic.
    if (subtype.IsNull () || parents.ContainsKey (subtype))
        return false;
    return parents.Add (subtype, Entry { parent, name });
}

bool LibPartHandlerRegistry::IsRegisteredAncestor (const Tavi::Guid& ancestor, const Tavi::Guid& subtype) const
{
    if (ancestor.IsNull ())
        return false;
    Tavi::Guid current = subtype;
    // Registration refuses cycles; the bound only guards against a corrupted table.
    for (Tavi::USize steps = 0; !current.IsNull () && steps <= parents.GetSize (); ++steps) {
        const Entry* entry = parents.Find (current);
        if (entry == nullptr)
            return false;
        if (current == ancestor)
            return true;
        current = entry->parent;
    }
    return false;
}

Tavi::Guid LibPartHandlerRegistry::GetParent (const Tavi::Guid& subtype) const
{
    const Entry* entry = parents.Find (subtype);
    return entry == nullptr ? Tavi::Guid () : entry->parent;
}

Tavi::UniString LibPartHandlerRegistry::GetName (const Tavi::Guid& subtype) const
{
    const Entry* entry = parents.Find (subtype);
    return entry == nullptr ? Tavi::UniString () : entry->name;
}

bool LibrarySet::AddPart (const LibraryPart& part)
{
    if (part.GetId ().IsNull ())
        return false;
    return parts.Add (part.GetId (), part);
}

const LibraryPart* LibrarySet::FindPartByName (const Tavi::UniString& name) const
{
    for (const auto& [id, part] : parts)
        if (part.GetName () == name)
            return &part;
    return nullptr;
}

Tavi::Array<const LibraryPart*> LibrarySet::GetValidPartsByLocalisedName () const
{
    Tavi::Array<const LibraryPart*> result;
    for (const auto& [id, part] : parts)
        if (part.IsValid ())
            result.Push (&part);
    std::sort (result.begin (), result.end (), [] (const LibraryPart* a, const LibraryPart* b) {
        const int byName = a->GetLocalisedName ().Compare (b->GetLocalisedName (), Tavi::CaseSensitivity::CaseInsensitive);
        if (byName != 0)
            return byName < 0;
        return a->GetId () < b->GetId ();
    });
    return result;
}

}  // namespace PRJ
