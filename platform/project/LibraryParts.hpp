#pragma once
// Library parts of the project's default library set and the handler registry that knows
// the subtype hierarchy (a door is a kind of opening, a curtain wall panel a kind of
// curtain wall component, ...).
#include "base/Containers.hpp"
#include "base/Guid.hpp"
#include "base/Ref.hpp"
#include "base/UniString.hpp"

namespace PRJ {

// Kinds of library parts; criteria lists offer only regular parts.
enum class LibraryPartKind : Tavi::Int32 { Regular = 0, Macro = 1, Placeholder = 2 };

// What the library manager knows of a loaded part.
struct LibraryPartData {
    bool        available = true;   // the part's file was found and loaded
    Tavi::Int32 status = 0;         // 0: fine; other values are load problems
};

class LibraryPart {
public:
    LibraryPart (const Tavi::Guid& id, const Tavi::UniString& name, const Tavi::Guid& subtypeId)
        : id (id), name (name), localisedName (name), subtypeId (subtypeId) {}

    const Tavi::Guid&      GetId () const { return id; }
    const Tavi::UniString& GetName () const { return name; }
    const Tavi::UniString& GetLocalisedName () const { return localisedName; }
    void                   SetLocalisedName (const Tavi::UniString& value) { localisedName = value; }
    const Tavi::Guid&      GetSubtypeId () const { return subtypeId; }

    bool IsValid () const { return valid; }
    void SetValid (bool value) { valid = value; }

    const Tavi::Optional<LibraryPartData>& GetLibraryData () const { return data; }
    void                                   SetLibraryData (Tavi::Optional<LibraryPartData> value) { data = value; }

    LibraryPartKind GetKind () const { return kind; }
    void            SetKind (LibraryPartKind value) { kind = value; }

private:
    Tavi::Guid                      id;
    Tavi::UniString                 name;
    Tavi::UniString                 localisedName;
    Tavi::Guid                      subtypeId;
    bool                            valid = true;
    Tavi::Optional<LibraryPartData> data = LibraryPartData {};
    LibraryPartKind                 kind = LibraryPartKind::Regular;
};

// Subtype hierarchy: each registered subtype has at most one parent.
class LibPartHandlerRegistry {
public:
    // Refuses (false) a subtype registered before, and a parent that would close a cycle.
    bool RegisterSubtype (const Tavi::Guid& subtype, const Tavi::Guid& parent, const Tavi::UniString& name = {});
    bool IsRegistered (const Tavi::Guid& subtype) const { return parents.ContainsKey (subtype); }
    // True when ancestor is subtype itself or one of its registered ancestors.
    bool IsRegisteredAncestor (const Tavi::Guid& ancestor, const Tavi::Guid& subtype) const;
    Tavi::Guid      GetParent (const Tavi::Guid& subtype) const;
    Tavi::UniString GetName (const Tavi::Guid& subtype) const;

    template <typename Fn>
    void EnumerateSubtypes (Fn&& fn) const  // fn(subtype, parent, name), in registration order
    {
        for (const auto& [subtype, entry] : parents)
            fn (subtype, entry.parent, entry.name);
    }

private:
    struct Entry {
        Tavi::Guid      parent;
        Tavi::UniString name;
    };
    Tavi::HashTable<Tavi::Guid, Entry> parents;
};

// The default library set: every part once, found by id.
class LibrarySet {
public:
    bool AddPart (const LibraryPart& part);   // false for a duplicate id
    const LibraryPart* FindPart (const Tavi::Guid& id) const { return parts.Find (id); }
    LibraryPart*       FindPartForModification (const Tavi::Guid& id) { return parts.Find (id); }
    const LibraryPart* FindPartByName (const Tavi::UniString& name) const;
    Tavi::USize        GetPartCount () const { return parts.GetSize (); }

    // Valid parts in the order of their localised names (ties by id, so the order is stable).
    Tavi::Array<const LibraryPart*> GetValidPartsByLocalisedName () const;
    // Every part in the order it was added, valid or not.
    template <typename Fn>
    void EnumerateParts (Fn&& fn) const
    {
        for (const auto& [id, part] : parts)
            fn (part);
    }

private:
    Tavi::HashTable<Tavi::Guid, LibraryPart> parts;
};

}  // namespace PRJ
