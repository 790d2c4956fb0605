#include "model/GeneralElem.hpp"

#include <typeinfo>

namespace EDB {

namespace {

template <typename T, typename Variant>
bool EmplaceIf (Variant& variant, const Tavi::DynamicValue& v)
{
    if (typeid (v) != typeid (T))
        return false;
    // Copied first: the value may be the one the entry holds now.
    T copy (static_cast<const T&> (v));
    variant.template emplace<T> (std::move (copy));
    return true;
}

}  // namespace

GeneralElem::ValueEntry::ValueEntry (const ValueEntry& other) : guid (other.guid)
{
    Set (*other.Get ());
}

void GeneralElem::ValueEntry::Set (const Tavi::DynamicValue& v)
{
    using namespace Tavi;
    using Kind = DynamicValue::Kind;
    // Exact classes only: a class derived from one of them keeps its own behaviour on the heap.
    // The kind picks the one class to compare, so at most one type_info comparison is made.
    bool placed = false;
    switch (v.GetKind ()) {
        case Kind::Integer:        placed = EmplaceIf<IntValue> (value, v); break;
        case Kind::Real:           placed = EmplaceIf<NumValue> (value, v); break;
        case Kind::Bool:           placed = EmplaceIf<BoolValue> (value, v); break;
        case Kind::AttributeIndex: placed = EmplaceIf<AttributeIndexValue> (value, v); break;
        case Kind::Guid:           placed = EmplaceIf<GuidValue> (value, v); break;
        case Kind::String:         placed = EmplaceIf<StringValue> (value, v); break;
        case Kind::StringList:     placed = EmplaceIf<StringListValue> (value, v); break;
    }
    if (!placed)
        value = v.Clone ();
}

GeneralElem::GeneralElem (const GeneralElem& other)
    : type (other.type),
      floorIndex (other.floorIndex),
      penSet (other.penSet),
      geometrySet (other.geometrySet),
      attributeRefSet (other.attributeRefSet),
      layer (other.layer),
      texts (other.texts != nullptr ? Tavi::NewOwner<Texts> (*other.texts) : nullptr),
      id (other.id),
      geometry (other.geometry),
      pens (other.pens),
      attributeRefs (other.attributeRefs),
      ownerElemId (other.ownerElemId),
      plan (other.plan != nullptr ? Tavi::NewOwner<PlanGeometry> (*other.plan) : nullptr)
{
    values.reserve (other.values.size ());
    for (const ValueEntry& entry : other.values)
        values.emplace_back (entry);
    NoteElemChange ();
}

GeneralElem& GeneralElem::operator= (const GeneralElem& other)
{
    if (this != &other) {
        GeneralElem copy (other);
        *this = std::move (copy);
    }
    return *this;
}

GeneralElem::GeneralElem (GeneralElem&& other) noexcept
    : type (other.type),
      floorIndex (other.floorIndex),
      penSet (other.penSet),
      geometrySet (other.geometrySet),
      attributeRefSet (other.attributeRefSet),
      layer (other.layer),
      texts (std::move (other.texts)),
      values (std::move (other.values)),
      id (other.id),
      geometry (other.geometry),
      pens (other.pens),
      attributeRefs (other.attributeRefs),
      ownerElemId (other.ownerElemId),
      plan (std::move (other.plan))
{
    NoteElemChange ();
}

GeneralElem& GeneralElem::operator= (GeneralElem&& other) noexcept
{
    if (this == &other)
        return *this;
    type = other.type;
    floorIndex = other.floorIndex;
    penSet = other.penSet;
    geometrySet = other.geometrySet;
    attributeRefSet = other.attributeRefSet;
    layer = other.layer;
    texts = std::move (other.texts);
    values = std::move (other.values);
    id = other.id;
    geometry = other.geometry;
    pens = other.pens;
    attributeRefs = other.attributeRefs;
    ownerElemId = other.ownerElemId;
    plan = std::move (other.plan);
    NoteElemChange ();
    return *this;
}

GeneralElem::~GeneralElem ()
{
    NoteElemChange ();
}

const Tavi::Optional<UniString>& GeneralElem::NoText ()
{
    static const Tavi::Optional<UniString> none;
    return none;
}

void GeneralElem::SetText (TextKind kind, const UniString& text)
{
    if (texts == nullptr)
        texts = Tavi::NewOwner<Texts> ();
    (*texts)[std::size_t (kind)] = text;
    NoteElemChange ();
}

void GeneralElem::SetText (TextKind kind, UniString&& text)
{
    if (texts == nullptr)
        texts = Tavi::NewOwner<Texts> ();
    (*texts)[std::size_t (kind)] = std::move (text);
    NoteElemChange ();
}

const Tavi::DynamicValue* GeneralElem::GetValue (const Guid& guid) const
{
    for (const ValueEntry& entry : values)
        if (entry.guid == guid)
            return entry.Get ();
    return nullptr;
}

void GeneralElem::SetValue (const Guid& guid, const Tavi::DynamicValue& value)
{
    for (ValueEntry& entry : values) {
        if (entry.guid == guid) {
            entry.Set (value);
            NoteElemChange ();
            return;
        }
    }
    values.emplace_back (guid, value);
    NoteElemChange ();
}

bool GeneralElem::RemoveValue (const Guid& guid)
{
    for (auto it = values.begin (); it != values.end (); ++it) {
        if (it->guid == guid) {
            values.erase (it);
            NoteElemChange ();
            return true;
        }
    }
    return false;
}

}  // namespace EDB
