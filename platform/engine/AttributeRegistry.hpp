#pragma once
// The attribute registry: every attribute the engine can evaluate, by attribute GUID.
// Three kinds of registration:
//   common attributes          valid for every element type;
//   element type specific      the implementation of a common attribute GUID for one
//                              element type (it replaces the common one for that type;
//                              a base type's implementation also serves its variations);
//   sub-group attributes       attributes of a part kind (sub-group) of an element; the
//                              null sub-group GUID registers one for every sub-group.
// The registry keeps copies of the attribute objects it is given. Registering a GUID again
// replaces the earlier attribute. Ids are answered in registration order.
#include <unordered_map>

#include "base/Containers.hpp"
#include "base/Ref.hpp"
#include "engine/Attribute.hpp"

namespace MirelEF {

class AttributeRegistry {
public:
    // The attributes registered under one GUID.
    struct Entry {
        Tavi::Guid guid;
        Tavi::Owner<IAttribute> common;            // null when only type specific ones exist
        AttributeAvailability availability;
        Tavi::Array<Tavi::Pair<MirelElem::ElemType, Tavi::Owner<IAttribute>>> specific;
    };

    static AttributeRegistry& GetInstance ();

    AttributeRegistry () = default;
    AttributeRegistry (const AttributeRegistry&) = delete;
    AttributeRegistry& operator= (const AttributeRegistry&) = delete;

    // Tavi::ErrParam for the null attribute GUID; the registry is then unchanged.
    GSErrCode RegisterCommonAttribute (const Tavi::Guid& attributeGuid, const IAttribute& attribute,
                                       const AttributeAvailability& availability);
    GSErrCode RegisterElemTypeSpecificImplementationToCommonAttribute (const Tavi::Guid& attributeGuid,
                                                                       const MirelElem::ElemType& elemType,
                                                                       const IAttribute& attribute);
    GSErrCode RegisterSubGroupAttribute (const Tavi::Guid& subGroupGuid, const Tavi::Guid& attributeGuid,
                                         const IAttribute& attribute, const AttributeAvailability& availability);

    // The common attribute of the GUID, else the first sub-group attribute with it; null
    // when none is registered.
    const IAttribute* SearchAttribute (const Tavi::Guid& attributeGuid) const;
    // The implementation for the element type (its own, then its base type's), else the
    // common attribute; null when none applies.
    const IAttribute* SearchAttribute (const Tavi::Guid& attributeGuid, const MirelElem::ElemType& elemType) const;
    template <typename T>
    const T* SearchAttributeAs (const Tavi::Guid& attributeGuid) const
    {
        return dynamic_cast<const T*> (SearchAttribute (attributeGuid));
    }
    // The attribute of the GUID when it is a validator (IAttributeValidator); else null.
    const IAttributeValidator* SearchAttributeValidator (const Tavi::Guid& attributeGuid) const;
    // The attribute of the GUID when it is a validity checker; else null.
    const AttributeValidityChecker* SearchAttributeValidityChecker (const Tavi::Guid& attributeGuid) const;
    // Null for an unregistered GUID.
    const AttributeAvailability* GetAttributeAvailability (const Tavi::Guid& attributeGuid) const;

    // GUIDs that have a common attribute.
    Tavi::Array<Tavi::Guid> GetCommonAttributeIds () const;
    // GUIDs with an implementation for exactly this element type.
    Tavi::Array<Tavi::Guid> GetElemTypeSpecificAttributeIds (const MirelElem::ElemType& elemType) const;
    // Attributes of one sub-group (its own; those of every sub-group are not included).
    Tavi::Array<Tavi::Guid> GetSubGroupAttributeGuids (const Tavi::Guid& subGroupGuid) const;
    // Attributes registered for every sub-group (with the null sub-group GUID).
    Tavi::Array<Tavi::Guid> GetSubGroupAttributeGuids () const { return GetSubGroupAttributeGuids (Tavi::NullGuid); }
    // Whether the GUID has an implementation for the element type or its base type.
    bool IsElemTypeRegistered (const Tavi::Guid& attributeGuid, const MirelElem::ElemType& elemType) const;

    // Changes with every registration; lookups cached by criteria compare it.
    Tavi::UInt64 GetGeneration () const { return generation; }
    // Null for a GUID without common or type specific registrations.
    const Entry* FindEntry (const Tavi::Guid& attributeGuid) const;

    // Forgets everything (for tests and for unloading).
    void Clear ();

private:
    struct SubGroupAttribute {
        Tavi::Guid attributeGuid;
        Tavi::Owner<IAttribute> attribute;
        AttributeAvailability availability;
    };

    Entry& GetOrAddEntry (const Tavi::Guid& attributeGuid);
    static Tavi::Owner<IAttribute> Copy (const IAttribute& attribute, const Tavi::Guid& attributeGuid);

    std::unordered_map<Tavi::Guid, Entry> entries;
    Tavi::Array<Tavi::Guid> commonOrder;
    Tavi::Array<Tavi::Guid> specificOrder;
    Tavi::HashTable<Tavi::Guid, Tavi::Array<SubGroupAttribute>> subGroups;
    Tavi::UInt64 generation = 1;
};

// Finds the attribute of a criterion for an element type through a small cache that stays
// valid until the registry changes or the criterion asks for another GUID, so that
// evaluating many elements does not look the GUID up again for each one.
class AttributeLookupCache {
public:
    const IAttribute* Find (const Tavi::Guid& attributeGuid, const MirelElem::ElemType& elemType) const;

private:
    mutable Tavi::UInt64 generation = 0;
    mutable Tavi::Guid cachedGuid;
    mutable const AttributeRegistry::Entry* entry = nullptr;
};

}  // namespace MirelEF
