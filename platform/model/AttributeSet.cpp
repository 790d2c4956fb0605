/*
 * Keeps one ordered map of owned attributes per attribute type and reports changes to the
 * observers. Adding, replacing and deleting go through the mutable Store, which throws for an
 * unknown type, while lookups treat such a type as having no attributes. Each change is finished
 * before the observers hear of it, so they see the new state. Pens are not looked up in a map of
 * their own but by number in the active pen table.
 */
#include "model/AttributeSet.hpp"

#include <limits>

namespace ADB {

AttributeSetObserver::~AttributeSetObserver () = default;

// Clones each attribute, so changes in one set do not reach the other. The active pen table index
// is carried over, but observers are not: they stay attached to the source alone.
AttributeSet::AttributeSet (const AttributeSet& other) : activePenTable (other.activePenTable)
{
    for (std::size_t t = 0; t < stores.size (); ++t)
        for (const auto& [index, attribute] : other.stores[t])
            stores[t].emplace (index, attribute->Clone ());
}

const AttributeSet::AttributeStore& AttributeSet::Store (UInt16 typeId) const
{
    // Shared by all lookups with a type beyond the last one; it is const and stays empty, so
    // returning a reference to it is enough.
    static const AttributeStore empty;
    return typeId < stores.size () ? stores[typeId] : empty;
}

AttributeSet::AttributeStore& AttributeSet::Store (UInt16 typeId)
{
    // Types below FirstAttributeTypeId have slots in the array, but this check keeps them empty.
    if (typeId < FirstAttributeTypeId || typeId >= stores.size ())
        throw Tavi::IllegalArgumentException (Tavi::ErrParam, "Unknown attribute type.");
    return stores[typeId];
}

AttributeIndex AttributeSet::AddAttribute (Tavi::Owner<Attribute> attribute)
{
    if (attribute == nullptr)
        return InvalidAttributeIndex;
    const AttributeTypeId typeId = attribute->GetTypeId ();
    AttributeStore& store = Store (typeId);
    AttributeIndex index = attribute->GetIndex ();
    if (index == InvalidAttributeIndex) {
        // The map is ordered, so its last key is the largest index. With 1, 2 and 7 in use the new
        // index is 8, and gaps are not filled; an empty store starts at 1.
        const Int32 last = store.empty () ? 0 : store.rbegin ()->first;
        // Adding one to the largest Int32 would overflow.
        if (last == std::numeric_limits<Int32>::max ())
            return InvalidAttributeIndex;
        index = CreateAttributeIndex (last + 1);
    } else if (!index.IsValid () || store.count (index.ToInt32 ()) != 0)
        return InvalidAttributeIndex;
    // Must come before the move below, which gives the attribute away. It keeps the attribute's
    // own index equal to its key in the map.
    attribute->SetIndex (index);
    store.emplace (index.ToInt32 (), std::move (attribute));
    observers.NotifyAll ([&] (AttributeSetObserver& o) { o.AttributeCreated (typeId, index); });
    return index;
}

GSErrCode AttributeSet::ReplaceAttribute (Tavi::Owner<Attribute> attribute)
{
    if (attribute == nullptr)
        return Tavi::ErrParam;
    // Type and index are read now because the attribute is moved into the store before the
    // observers are told.
    const AttributeTypeId typeId = attribute->GetTypeId ();
    const AttributeIndex index = attribute->GetIndex ();
    AttributeStore& store = Store (typeId);
    const auto it = store.find (index.ToInt32 ());
    if (it == store.end ())
        return AttributeNotFoundError;
    // Pointers obtained earlier from GetAttribute for this index no longer refer to the stored
    // attribute.
    it->second = std::move (attribute);
    NotifyChanged (typeId, index);
    return Tavi::NoError;
}

GSErrCode AttributeSet::DeleteAttribute (AttributeTypeId typeId, AttributeIndex index)
{
    AttributeStore& store = Store (typeId);
    if (store.erase (index.ToInt32 ()) == 0)
        return AttributeNotFoundError;
    // Cleared before the observers are called, so none of them finds a deleted table still active.
    // GetPen returns null from then on until SetActivePenTable picks another table.
    if (typeId == PenTableTypeId && index == activePenTable)
        activePenTable = InvalidAttributeIndex;
    observers.NotifyAll ([&] (AttributeSetObserver& o) { o.AttributeDeleted (typeId, index); });
    return Tavi::NoError;
}

const Attribute* AttributeSet::GetAttribute (AttributeTypeId typeId, AttributeIndex index) const
{
    const AttributeStore& store = Store (typeId);
    const auto it = store.find (index.ToInt32 ());
    return it == store.end () ? nullptr : it->second.get ();
}

// Returns null for an unknown type instead of throwing as the mutable Store does. Whoever changes
// the attribute through this pointer must call NotifyChanged afterwards, as SetPen and
// ModifyAttribute do.
Attribute* AttributeSet::FindMutable (AttributeTypeId typeId, AttributeIndex index)
{
    if (typeId >= stores.size ())
        return nullptr;
    const auto it = stores[typeId].find (index.ToInt32 ());
    return it == stores[typeId].end () ? nullptr : it->second.get ();
}

void AttributeSet::NotifyChanged (AttributeTypeId typeId, AttributeIndex index)
{
    observers.NotifyAll ([&] (AttributeSetObserver& o) { o.AttributeChanged (typeId, index); });
}

GSErrCode AttributeSet::AttributeIndexToName (AttributeTypeId typeId, AttributeIndex index, UniString& name) const
{
    // For pens the index is the pen number in the active table, so the same index can give another
    // name after the active table changes.
    if (typeId == PenTypeId) {
        const Pen* pen = GetPen (index.ToInt32 ());
        if (pen == nullptr)
            return AttributeNotFoundError;
        name = pen->description;
        return Tavi::NoError;
    }
    const Attribute* attribute = GetAttribute (typeId, index);
    if (attribute == nullptr)
        return AttributeNotFoundError;
    name = attribute->GetName ();
    return Tavi::NoError;
}

// Searches in ascending index order, so the lowest index wins when several attributes share a
// name.
AttributeIndex AttributeSet::FindByName (AttributeTypeId typeId, const UniString& name) const
{
    for (const auto& [index, attribute] : Store (typeId))
        if (attribute->GetName () == name)
            return CreateAttributeIndex (index);
    return InvalidAttributeIndex;
}

Tavi::Array<AttributeIndex> AttributeSet::GetIndices (AttributeTypeId typeId) const
{
    Tavi::Array<AttributeIndex> result;
    for (const auto& entry : Store (typeId))
        result.Push (CreateAttributeIndex (entry.first));
    return result;
}

Tavi::USize AttributeSet::GetCount (AttributeTypeId typeId) const
{
    return Store (typeId).size ();
}

GSErrCode AttributeSet::SetActivePenTable (AttributeIndex index)
{
    // A refused index leaves the previous active table in place.
    if (!Exists (PenTableTypeId, index))
        return AttributeNotFoundError;
    activePenTable = index;
    return Tavi::NoError;
}

// Null both when no pen table is active and when the number is outside the table's range.
const Pen* AttributeSet::GetPen (Int32 number) const
{
    const PenTable* table = Get<PenTable> (activePenTable);
    return table == nullptr ? nullptr : table->GetPen (number);
}

GSErrCode AttributeSet::SetPen (AttributeIndex penTable, Int32 number, const Pen& pen)
{
    Attribute* a = FindMutable (PenTableTypeId, penTable);
    if (a == nullptr)
        return AttributeNotFoundError;
    // The cast relies on attributes being filed under their own GetTypeId. A pen number out of
    // range changes nothing and notifies nobody.
    if (!static_cast<PenTable&> (*a).SetPen (number, pen))
        return Tavi::ErrParam;
    NotifyChanged (PenTableTypeId, penTable);
    return Tavi::NoError;
}

const AttributeSet& AttributeAccess::GetAttributeSet () const
{
    if (attributeSet == nullptr)
        throw Tavi::NullReferenceException ();
    return *attributeSet;
}

}  // namespace ADB
