#include "model/GeneralElem.hpp"

#include <typeinfo>

namespace EDB {

namespace {

// The value as the class it is, passed on as it came (copied from, or moved from).
template <typename T, typename Value>
decltype (auto) As (Value&& v)
{
    if constexpr (std::is_const_v<std::remove_reference_t<Value>>)
        return static_cast<const T&> (v);
    else
        return static_cast<T&&> (v);
}

template <typename T>
struct Tag {
    using type = T;
};

// Calls exact with the tag of the value's class when it is exactly one of the base classes
// an entry holds in place, else other (). Exact classes only: a class derived from one of
// them keeps its own behaviour on the heap. The kind picks the one class to compare, so at
// most one type_info comparison is made.
template <typename Value, typename Exact, typename Other>
decltype (auto) ByExactClass (const Value& v, Exact&& exact, Other&& other)
{
    using namespace Tavi;
    using Kind = DynamicValue::Kind;
    const auto is = [&v] (auto tag) { return typeid (v) == typeid (typename decltype (tag)::type); };
    switch (v.GetKind ()) {
        case Kind::Integer:        if (is (Tag<IntValue> {})) return exact (Tag<IntValue> {}); break;
        case Kind::Real:           if (is (Tag<NumValue> {})) return exact (Tag<NumValue> {}); break;
        case Kind::Bool:           if (is (Tag<BoolValue> {})) return exact (Tag<BoolValue> {}); break;
        case Kind::AttributeIndex: if (is (Tag<AttributeIndexValue> {})) return exact (Tag<AttributeIndexValue> {}); break;
        case Kind::Guid:           if (is (Tag<GuidValue> {})) return exact (Tag<GuidValue> {}); break;
        case Kind::String:         if (is (Tag<StringValue> {})) return exact (Tag<StringValue> {}); break;
        case Kind::StringList:     if (is (Tag<StringListValue> {})) return exact (Tag<StringListValue> {}); break;
    }
    return other ();
}

// A new entry's variant, built straight from the value: a new entry cannot hold it.
template <typename Variant, typename Value>
Variant MakeVariant (Value&& v)
{
    return ByExactClass (
        v,
        [&] (auto tag) {
            using T = typename decltype (tag)::type;
            return Variant (std::in_place_type<T>, As<T> (std::forward<Value> (v)));
        },
        [&] { return Variant (std::in_place_type<Tavi::Owner<Tavi::DynamicValue>>, v.Clone ()); });
}

// The value placed into an entry's variant; copied or moved out first, since the value may
// be the one the entry holds now.
template <typename Variant, typename Value>
void PlaceInto (Variant& variant, Value&& v)
{
    ByExactClass (
        v,
        [&] (auto tag) {
            using T = typename decltype (tag)::type;
            T taken (As<T> (std::forward<Value> (v)));
            variant.template emplace<T> (std::move (taken));
        },
        [&] { variant = v.Clone (); });
}

}  // namespace

GeneralElem::ValueEntry::ValueEntry (const Guid& guid, const Tavi::DynamicValue& v)
    : guid (guid), value (MakeVariant<decltype (value)> (v))
{
}

GeneralElem::ValueEntry::ValueEntry (const Guid& guid, Tavi::DynamicValue&& v)
    : guid (guid), value (MakeVariant<decltype (value)> (std::move (v)))
{
}

void GeneralElem::ValueEntry::Set (const Tavi::DynamicValue& v)
{
    PlaceInto (value, v);
}

void GeneralElem::ValueEntry::Set (Tavi::DynamicValue&& v)
{
    PlaceInto (value, std::move (v));
}

GeneralElem::GeneralElem (const GeneralElem& other)
    : type (other.type),
      floorIndex (other.floorIndex),
      penSet (other.penSet),
      geometrySet (other.geometrySet),
      attributeRefSet (other.attributeRefSet),
      layer (other.layer),
      firstTextKind (other.firstTextKind),
      texts (other.texts != nullptr ? Tavi::NewOwner<Texts> (*other.texts) : nullptr),
      firstValue (other.firstValue),
      moreValues (other.moreValues),
      firstText (other.firstText),
      id (other.id),
      geometry (other.geometry),
      pens (other.pens),
      attributeRefs (other.attributeRefs),
      ownerElemId (other.ownerElemId),
      plan (other.plan != nullptr ? Tavi::NewOwner<PlanGeometry> (*other.plan) : nullptr)
{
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

// The element moved from is left without texts and values, as an element just made.
GeneralElem::GeneralElem (GeneralElem&& other) noexcept
    : type (other.type),
      floorIndex (other.floorIndex),
      penSet (other.penSet),
      geometrySet (other.geometrySet),
      attributeRefSet (other.attributeRefSet),
      layer (other.layer),
      firstTextKind (std::exchange (other.firstTextKind, TextKind::Count)),
      texts (std::move (other.texts)),
      firstValue (std::move (other.firstValue)),
      moreValues (std::move (other.moreValues)),
      firstText (std::move (other.firstText)),
      id (other.id),
      geometry (other.geometry),
      pens (other.pens),
      attributeRefs (other.attributeRefs),
      ownerElemId (other.ownerElemId),
      plan (std::move (other.plan))
{
    other.firstValue.reset ();
    other.moreValues.clear ();
    other.firstText.reset ();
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
    firstTextKind = std::exchange (other.firstTextKind, TextKind::Count);
    texts = std::move (other.texts);
    firstValue = std::move (other.firstValue);
    other.firstValue.reset ();
    moreValues = std::move (other.moreValues);
    other.moreValues.clear ();
    firstText = std::move (other.firstText);
    other.firstText.reset ();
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

// The first kind set stays in the element for good, so that a reference to any text stays
// where it is when later kinds are set.
template <typename Text>
void GeneralElem::PutText (TextKind kind, Text&& text)
{
    if (kind == firstTextKind || firstTextKind == TextKind::Count) {
        firstTextKind = kind;
        firstText = std::forward<Text> (text);
        return;
    }
    if (texts == nullptr)
        texts = Tavi::NewOwner<Texts> ();
    (*texts)[std::size_t (kind)] = std::forward<Text> (text);
}

void GeneralElem::SetText (TextKind kind, const UniString& text)
{
    PutText (kind, text);
    NoteElemChange ();
}

void GeneralElem::SetText (TextKind kind, UniString&& text)
{
    PutText (kind, std::move (text));
    NoteElemChange ();
}

GeneralElem::ValueEntry* GeneralElem::FindEntry (const Guid& guid)
{
    if (!firstValue)
        return nullptr;
    if (firstValue->guid == guid)
        return &*firstValue;
    for (ValueEntry& entry : moreValues)
        if (entry.guid == guid)
            return &entry;
    return nullptr;
}

const Tavi::DynamicValue* GeneralElem::GetValue (const Guid& guid) const
{
    const ValueEntry* entry = const_cast<GeneralElem*> (this)->FindEntry (guid);
    return entry != nullptr ? entry->Get () : nullptr;
}

void GeneralElem::SetValue (const Guid& guid, const Tavi::DynamicValue& value)
{
    if (ValueEntry* entry = FindEntry (guid))
        entry->Set (value);
    else if (!firstValue)
        firstValue.emplace (guid, value);
    else
        moreValues.emplace_back (guid, value);
    NoteElemChange ();
}

void GeneralElem::SetValue (const Guid& guid, Tavi::DynamicValue&& value)
{
    if (ValueEntry* entry = FindEntry (guid))
        entry->Set (std::move (value));
    else if (!firstValue)
        firstValue.emplace (guid, std::move (value));
    else
        moreValues.emplace_back (guid, std::move (value));
    NoteElemChange ();
}

bool GeneralElem::RemoveValue (const Guid& guid)
{
    if (!firstValue)
        return false;
    if (firstValue->guid == guid) {
        // The next one takes the first place, so the order stays as the values were set.
        if (moreValues.empty ()) {
            firstValue.reset ();
        } else {
            firstValue.reset ();
            firstValue.emplace (std::move (moreValues.front ()));
            moreValues.erase (moreValues.begin ());
        }
        NoteElemChange ();
        return true;
    }
    for (auto it = moreValues.begin (); it != moreValues.end (); ++it) {
        if (it->guid == guid) {
            moreValues.erase (it);
            NoteElemChange ();
            return true;
        }
    }
    return false;
}

}  // namespace EDB
