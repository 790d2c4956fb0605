#pragma once
// A project's attribute set: the attributes of every kind by index, the active pen table,
// and observers that hear of created, changed and deleted attributes. The attribute access
// object is what the environment hands out to names, icons and pickers.
#include <map>

#include "base/Events.hpp"
#include "base/Types.hpp"
#include "model/Attributes.hpp"

namespace ADB {

using Tavi::GSErrCode;

// No attribute of that type with that index.
constexpr GSErrCode AttributeNotFoundError = Tavi::ErrNotFound;

class AttributeSetObserver {
public:
    virtual ~AttributeSetObserver ();
    virtual void AttributeCreated (AttributeTypeId /*typeId*/, AttributeIndex /*index*/) {}
    virtual void AttributeChanged (AttributeTypeId /*typeId*/, AttributeIndex /*index*/) {}
    virtual void AttributeDeleted (AttributeTypeId /*typeId*/, AttributeIndex /*index*/) {}
};

class AttributeSet {
public:
    AttributeSet () = default;
    AttributeSet (const AttributeSet& other);
    AttributeSet& operator= (const AttributeSet&) = delete;

    void Attach (AttributeSetObserver& observer) { observers.Attach (observer); }
    void Detach (AttributeSetObserver& observer) { observers.Detach (observer); }

    // An attribute with the invalid index gets the next free one (one above the largest).
    // Returns the index; the invalid index when the given index is taken or not positive,
    // or when the largest index in use is the largest there is.
    AttributeIndex AddAttribute (Tavi::Owner<Attribute> attribute);
    // Replaces the attribute of the same type and index.
    GSErrCode ReplaceAttribute (Tavi::Owner<Attribute> attribute);
    template <typename T, typename Fn>
    GSErrCode ModifyAttribute (AttributeIndex index, Fn&& modify)
    {
        Attribute* a = FindMutable (T::StaticTypeId, index);
        if (a == nullptr)
            return AttributeNotFoundError;
        modify (static_cast<T&> (*a));
        NotifyChanged (T::StaticTypeId, index);
        return Tavi::NoError;
    }
    GSErrCode DeleteAttribute (AttributeTypeId typeId, AttributeIndex index);

    const Attribute* GetAttribute (AttributeTypeId typeId, AttributeIndex index) const;
    template <typename T>
    const T* Get (AttributeIndex index) const
    {
        return static_cast<const T*> (GetAttribute (T::StaticTypeId, index));
    }
    bool Exists (AttributeTypeId typeId, AttributeIndex index) const { return GetAttribute (typeId, index) != nullptr; }

    // NoError and the name, or AttributeNotFoundError with the name untouched. Pens are named
    // by their description in the active pen table.
    GSErrCode AttributeIndexToName (AttributeTypeId typeId, AttributeIndex index, UniString& name) const;
    // The invalid index when no attribute of the type has that name (exact comparison).
    AttributeIndex FindByName (AttributeTypeId typeId, const UniString& name) const;

    // Indices in ascending order.
    Tavi::Array<AttributeIndex> GetIndices (AttributeTypeId typeId) const;
    Tavi::USize GetCount (AttributeTypeId typeId) const;
    template <typename T, typename Fn>
    void Enumerate (Fn&& fn) const
    {
        for (const auto& [index, attribute] : Store (T::StaticTypeId))
            fn (static_cast<const T&> (*attribute));
    }

    // Pens come from the active pen table.
    AttributeIndex GetActivePenTable () const { return activePenTable; }
    GSErrCode SetActivePenTable (AttributeIndex index);
    const Pen* GetPen (Int32 number) const;
    GSErrCode SetPen (AttributeIndex penTable, Int32 number, const Pen& pen);

private:
    using AttributeStore = std::map<Int32, Tavi::Owner<Attribute>>;

    const AttributeStore& Store (UInt16 typeId) const;
    AttributeStore& Store (UInt16 typeId);
    Attribute* FindMutable (AttributeTypeId typeId, AttributeIndex index);
    void NotifyChanged (AttributeTypeId typeId, AttributeIndex index);

    std::array<AttributeStore, LastAttributeTypeId + 1> stores;
    AttributeIndex activePenTable;
    Tavi::EventSource<AttributeSetObserver> observers;
};

// What the environment's GetAttributeAccess returns. It does not own the set.
class AttributeAccess {
public:
    AttributeAccess () = default;
    explicit AttributeAccess (const AttributeSet* attributeSet) : attributeSet (attributeSet) {}

    bool HasAttributeSet () const { return attributeSet != nullptr; }
    // Throws the null-reference exception when there is no attribute set.
    const AttributeSet& GetAttributeSet () const;
    const AttributeSet* GetAttributeSetPtr () const { return attributeSet; }
    void SetAttributeSet (const AttributeSet* set) { attributeSet = set; }

private:
    const AttributeSet* attributeSet = nullptr;
};

}  // namespace ADB
