/*
 * Stores an element's pens, attribute references, geometry, texts and GUID-keyed values compactly:
 * the first few sit in the element itself, the rest in a heap block, Cold, made when first needed.
 * Values are packed into a byte buffer, each as its GUID followed by the object or by a pointer to
 * a heap clone. Once one does not fit, it and those after it go to a vector in Cold, which keeps
 * the order in which they were set. The setters of Filler write without reporting; the element's
 * own setters call them and then NoteElemChange.
 */
#include "model/GeneralElem.hpp"

#include <new>
#include <typeinfo>

namespace EDB {

namespace {

// The value as the class it is, passed on as it came (copied from, or moved from).
template <typename T, typename Value>
decltype (auto) As (Value&& v)
{
    // Constness alone decides: a non-const value becomes an rvalue even when it is passed as an
    // lvalue. The cast down to T is unchecked, so the exact class must be known before this is
    // called.
    if constexpr (std::is_const_v<std::remove_reference_t<Value>>)
        return static_cast<const T&> (v);
    else
        return static_cast<T&&> (v);
}

// Carries a class as an empty argument, so that a generic lambda can read the type back with
// decltype.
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
    // Reached when a case breaks out because the class is a derived one. exact and other must
    // return the same type, since decltype (auto) deduces one type from all the returns.
    return other ();
}

// A new entry's variant, built straight from the value: a new entry cannot hold it.
template <typename Variant, typename Value>
Variant MakeVariant (Value&& v)
{
    // A value of any other class is cloned even when it arrives as an rvalue, since its concrete
    // class is not known here and it cannot be moved by type.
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
    // In the heap case Clone () has finished before the assignment destroys the old content, so a
    // value held by this very variant can be given there too.
    ByExactClass (
        v,
        [&] (auto tag) {
            using T = typename decltype (tag)::type;
            T taken (As<T> (std::forward<Value> (v)));
            variant.template emplace<T> (std::move (taken));
        },
        [&] { variant = v.Clone (); });
}


// How an entry in the element keeps a value of one of the base classes, and the room it
// takes there (each entry starts 8-aligned).
template <typename T>
constexpr Tavi::UInt8 ClassNumber ()
{
    using namespace Tavi;
    // These numbers are stored in four bits per entry. A further class needs its own number here,
    // different from HeapClass, and its own case in ByClassNumber, whose default stands for
    // StringListValue.
    if constexpr (std::is_same_v<T, IntValue>) return 0;
    else if constexpr (std::is_same_v<T, NumValue>) return 1;
    else if constexpr (std::is_same_v<T, BoolValue>) return 2;
    else if constexpr (std::is_same_v<T, AttributeIndexValue>) return 3;
    else if constexpr (std::is_same_v<T, GuidValue>) return 4;
    else if constexpr (std::is_same_v<T, StringValue>) return 5;
    else return 6;
}

template <typename T>
constexpr std::size_t RoomOf ()
{
    // The byte buffer gives entries 8-byte alignment, and MoveEntriesFrom is noexcept, so a class
    // that breaks either condition must not compile.
    static_assert (alignof (T) <= 8 && std::is_nothrow_move_constructible_v<T>);
    // Rounds up to a multiple of 8: a size of 20 gives 27 / 8 * 8 = 24.
    return (sizeof (T) + 7) / 8 * 8;
}

// Calls fn with the tag of the class an entry's number stands for.
template <typename Fn>
decltype (auto) ByClassNumber (Tavi::UInt8 number, Fn&& fn)
{
    using namespace Tavi;
    switch (number) {
        case ClassNumber<IntValue> ():            return fn (Tag<IntValue> {});
        case ClassNumber<NumValue> ():            return fn (Tag<NumValue> {});
        case ClassNumber<BoolValue> ():           return fn (Tag<BoolValue> {});
        case ClassNumber<AttributeIndexValue> (): return fn (Tag<AttributeIndexValue> {});
        case ClassNumber<GuidValue> ():           return fn (Tag<GuidValue> {});
        case ClassNumber<StringValue> ():         return fn (Tag<StringValue> {});
        default:                                  return fn (Tag<StringListValue> {});
    }
}

// The pointer kept in an entry for a value on the heap.
Tavi::DynamicValue*& HeapPointer (unsigned char* at)
{
    // Expects the address just after the entry's GUID. It returns the pointer itself by reference,
    // so that callers can swap it out as well as read it; std::launder is there because placement
    // new made the pointer in raw bytes.
    return *std::launder (reinterpret_cast<Tavi::DynamicValue**> (at));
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

// Takes over an object that is already on the heap, without another clone; TakeValues uses this
// for heap entries.
GeneralElem::ValueEntry::ValueEntry (const Guid& guid, Tavi::Owner<Tavi::DynamicValue>&& v)
    : guid (guid), value (std::in_place_type<Tavi::Owner<Tavi::DynamicValue>>, std::move (v))
{
}

void GeneralElem::ValueEntry::Set (const Tavi::DynamicValue& v)
{
    // The variant can change its alternative, so a value of another class needs no moving of
    // neighbours here, unlike in SetEntry.
    PlaceInto (value, v);
}

void GeneralElem::ValueEntry::Set (Tavi::DynamicValue&& v)
{
    PlaceInto (value, std::move (v));
}

// The texts and the fields are owned through pointers, so the copy gets blocks of its own, or null
// where the other has none.
GeneralElem::Cold::Cold (const Cold& other)
    : ownerElemId (other.ownerElemId),
      plan (other.plan),
      texts (other.texts != nullptr ? Tavi::NewOwner<Texts> (*other.texts) : nullptr),
      fields (other.fields != nullptr ? Tavi::NewOwner<ManyFields> (*other.fields) : nullptr),
      values (other.values)
{
}

#if defined(__GLIBCXX__) && defined(__x86_64__)
// Tested for one library and processor, since the sizes of standard types differ between
// platforms. Four lines of 64 bytes make 256.
static_assert (sizeof (GeneralElem) <= 256, "an element takes at most four cache lines");
#endif

GeneralElem::GeneralElem (const GeneralElem& other)
    : type (other.type),
      floorIndex (other.floorIndex),
      penSet (other.penSet),
      geometrySet (other.geometrySet),
      attributeRefSet (other.attributeRefSet),
      layer (other.layer),
      firstTextKind (other.firstTextKind),
      cold (other.cold != nullptr ? Tavi::NewOwner<Cold> (*other.cold) : nullptr),
      pens (other.pens),
      attributeRefs (other.attributeRefs),
      geometry (other.geometry),
      firstText (other.firstText),
      id (other.id)
{
    // The entries are live objects and owned pointers inside raw bytes, so they are built one by
    // one instead of copied as bytes.
    CopyEntriesFrom (other);
}

GeneralElem& GeneralElem::operator= (const GeneralElem& other)
{
    if (this != &other) {
        // The copy is complete before this element is touched, so an exception while copying
        // leaves it unchanged. The move assignment then reports the change.
        GeneralElem copy (other);
        *this = std::move (copy);
    }
    return *this;
}

GeneralElem::GeneralElem (GeneralElem&& other) noexcept
{
    MoveFrom (other);
    // For the element moved from, which may be one in use.
    NoteElemChange ();
}

GeneralElem& GeneralElem::operator= (GeneralElem&& other) noexcept
{
    if (this == &other)
        return *this;
    // MoveFrom builds new entries over the buffer without ending the old ones, so they must be
    // gone first.
    DestroyEntries ();
    MoveFrom (other);
    NoteElemChange ();
    return *this;
}

GeneralElem::~GeneralElem ()
{
    // The compiler does not know of the objects in the byte buffer, so they are ended by hand;
    // values kept in Cold go with their vector.
    DestroyEntries ();
    NoteElemEnd ();
}

// Whatever this element held but its values is replaced or gone.
void GeneralElem::MoveFrom (GeneralElem& other) noexcept
{
    type = other.type;
    floorIndex = other.floorIndex;
    // The pens themselves may stay behind, because an empty set makes them unreadable. The set
    // must be cleared: with its Spilled bit left on, PutField would reach into the Cold block that
    // now belongs to this element. The same holds for the next two sets.
    penSet = std::exchange (other.penSet, Tavi::UInt16 (0));
    geometrySet = std::exchange (other.geometrySet, Tavi::UInt16 (0));
    attributeRefSet = std::exchange (other.attributeRefSet, Tavi::UInt16 (0));
    layer = other.layer;
    firstTextKind = std::exchange (other.firstTextKind, TextKind::Count);
    cold = std::move (other.cold);
    pens = other.pens;
    attributeRefs = other.attributeRefs;
    geometry = other.geometry;
    firstText = std::move (other.firstText);
    // Moving out of an optional leaves it engaged with an emptied string; the reset makes the
    // source hold no text, in line with its firstTextKind of Count.
    other.firstText.reset ();
    id = other.id;
    MoveEntriesFrom (other);
}

void GeneralElem::DestroyEntries ()
{
    // A heap pointer may be null here, when MoveEntriesFrom or TakeValues has taken its object,
    // and deleting null does nothing. Objects moved from in place still need their destructor.
    for (Tavi::USize i = 0; i < valueCount; ++i) {
        if (EntryClass (i) == HeapClass)
            delete HeapPointer (EntryAt (i) + sizeof (Guid));
        else
            EntryValue (i)->~DynamicValue ();
    }
    valueCount = 0;
    // New entries are or-ed into these bits, so bits left over from an old entry would give a new
    // one the wrong class.
    valueClasses = 0;
}

// At the same places as in other, which has the same room.
void GeneralElem::CopyEntriesFrom (const GeneralElem& other)
{
    valueEnds = other.valueEnds;
    // When the copy constructor calls this and a copy throws, the destructor does not run, so the
    // entries built so far have to be destroyed here.
    try {
        for (Tavi::USize i = 0; i < other.valueCount; ++i) {
            unsigned char* at = EntryAt (i) + sizeof (Guid);
            const Tavi::UInt8 valueClass = other.EntryClass (i);
            const Tavi::DynamicValue& v = *other.EntryValue (i);
            if (valueClass == HeapClass)
                new (at) Tavi::DynamicValue* (v.Clone ().release ());
            else
                ByClassNumber (valueClass, [&] (auto tag) {
                    using T = typename decltype (tag)::type;
                    new (at) T (static_cast<const T&> (v));
                });
            new (EntryAt (i)) Guid (other.EntryGuid (i));
            valueClasses = Tavi::UInt16 (valueClasses | (valueClass << (4 * i)));
            // Counted once the entry is complete, so that DestroyEntries in the catch block meets
            // finished entries and not the one that failed.
            ++valueCount;
        }
    } catch (...) {
        DestroyEntries ();
        throw;
    }
}

void GeneralElem::MoveEntriesFrom (GeneralElem& other) noexcept
{
    // This element must have no entries at this point; both callers see to that.
    valueEnds = other.valueEnds;
    for (Tavi::USize i = 0; i < other.valueCount; ++i) {
        unsigned char* at = EntryAt (i) + sizeof (Guid);
        const Tavi::UInt8 valueClass = other.EntryClass (i);
        // The source keeps null in place of the pointer, so its DestroyEntries below does not
        // delete the object now owned here.
        if (valueClass == HeapClass)
            new (at) Tavi::DynamicValue* (std::exchange (HeapPointer (other.EntryAt (i) + sizeof (Guid)), nullptr));
        else
            ByClassNumber (valueClass, [&] (auto tag) {
                using T = typename decltype (tag)::type;
                new (at) T (std::move (static_cast<T&> (*other.EntryValue (i))));
            });
        new (EntryAt (i)) Guid (other.EntryGuid (i));
    }
    // The count can wait until after the loop, unlike in CopyEntriesFrom, because the moves cannot
    // throw (RoomOf demands it).
    valueCount = other.valueCount;
    valueClasses = other.valueClasses;
    other.DestroyEntries ();
}

GeneralElem::Cold& GeneralElem::GetCold ()
{
    if (cold == nullptr)
        cold = Tavi::NewOwner<Cold> ();
    return *cold;
}

void GeneralElem::Filler::SetOwnerElemId (const Id& owner)
{
    // A null owner is not worth making the block for, but in a block that exists it has to be
    // written, to clear an earlier owner.
    if (elem.cold != nullptr || !owner.IsNull ())
        elem.GetCold ().ownerElemId = owner;
}

void GeneralElem::SetOwnerElemId (const Id& owner)
{
    Filler (*this).SetOwnerElemId (owner);
    NoteElemChange ();
}

void GeneralElem::Filler::SetPlanGeometry (const PlanGeometry& geometry)
{
    elem.GetCold ().plan = geometry;
}

void GeneralElem::SetPlanGeometry (const PlanGeometry& geometry)
{
    Filler (*this).SetPlanGeometry (geometry);
    NoteElemChange ();
}

void GeneralElem::ClearPlanGeometry ()
{
    if (cold != nullptr)
        cold->plan.reset ();
    // Reported even if there was no plan geometry to clear.
    NoteElemChange ();
}

// A kind more than the element keeps moves every kind of the field to the block of many
// kinds, for good: kinds are never unset.
template <typename T, std::size_t N, std::size_t M, typename Kind>
void GeneralElem::PutField (Tavi::UInt16& set, std::array<T, N>& packed, std::array<T, M> ManyFields::* all, Kind kind, T value)
{
    // Every kind needs its own bit in the 16, apart from the Spilled bit. Each field has its own
    // set, so pens can be spilled while geometry is still packed.
    const Tavi::UInt16 bit = Tavi::UInt16 (1u << unsigned (kind));
    // After the spill the packed array is out of use for this field, and the block has one place
    // per kind, indexed directly.
    if ((set & Spilled) != 0) {
        (cold->fields.get ()->*all)[std::size_t (kind)] = value;
    } else if ((set & bit) != 0) {
        packed[Place (set, kind)] = value;
    } else if (const std::size_t count = CountKinds (set); count < N) {
        // The packed values lie in ascending order of kind without holes. With kinds 1 and 4 set
        // and room for a third, kind 2 goes to place 1 and the value of kind 4 moves up to place
        // 2.
        const std::size_t at = Place (set, kind);
        // Runs from the top down, so that each value is moved before its place is overwritten.
        for (std::size_t k = count; k > at; --k)
            packed[k] = packed[k - 1];
        packed[at] = value;
    } else {
        Cold& c = GetCold ();
        // The block may already be there, since pens, geometry and attribute references share it
        // and any of them may have spilled earlier.
        if (c.fields == nullptr)
            c.fields = Tavi::NewOwner<ManyFields> ();
        std::array<T, M>& every = c.fields.get ()->*all;
        // Walking the kinds upward meets the packed values in their stored order. The new kind is
        // not in the set yet, so it takes none of them.
        std::size_t next = 0;
        for (unsigned k = 0; k < M; ++k)
            if (IsSet (set, k))
                every[k] = packed[next++];
        every[std::size_t (kind)] = value;
        set = Tavi::UInt16 (set | Spilled);
    }
    // Must come last, because the place, the count and the spill loop above all rely on the set
    // without the new kind.
    set = Tavi::UInt16 (set | bit);
}

void GeneralElem::Filler::SetPen (PenKind kind, Int32 pen)
{
    elem.PutField (elem.penSet, elem.pens, &ManyFields::pens, kind, pen);
}

void GeneralElem::SetPen (PenKind kind, Int32 pen)
{
    Filler (*this).SetPen (kind, pen);
    NoteElemChange ();
}

void GeneralElem::Filler::SetGeometry (GeometryKind kind, double value)
{
    elem.PutField (elem.geometrySet, elem.geometry, &ManyFields::geometry, kind, value);
}

void GeneralElem::SetGeometry (GeometryKind kind, double value)
{
    Filler (*this).SetGeometry (kind, value);
    NoteElemChange ();
}

void GeneralElem::Filler::SetAttributeRef (AttributeRefKind kind, AttributeIndex index)
{
    elem.PutField (elem.attributeRefSet, elem.attributeRefs, &ManyFields::attributeRefs, kind, index);
}

void GeneralElem::SetAttributeRef (AttributeRefKind kind, AttributeIndex index)
{
    Filler (*this).SetAttributeRef (kind, index);
    NoteElemChange ();
}

const Tavi::Optional<UniString>& GeneralElem::NoText ()
{
    // One empty text for the whole program, so the reference returned never dangles.
    static const Tavi::Optional<UniString> none;
    return none;
}

// The first kind set stays in the element for good, so that a reference to any text stays
// where it is when later kinds are set.
template <typename Text>
void GeneralElem::PutText (TextKind kind, Text&& text)
{
    // Count means that no text has been set yet, and the kind given now claims the place in the
    // element. Later kinds go to the block in Cold, indexed by kind.
    if (kind == firstTextKind || firstTextKind == TextKind::Count) {
        firstTextKind = kind;
        firstText = std::forward<Text> (text);
        return;
    }
    Cold& c = GetCold ();
    if (c.texts == nullptr)
        c.texts = Tavi::NewOwner<Texts> ();
    (*c.texts)[std::size_t (kind)] = std::forward<Text> (text);
}

void GeneralElem::Filler::SetText (TextKind kind, const UniString& text)
{
    elem.PutText (kind, text);
}

void GeneralElem::Filler::SetText (TextKind kind, UniString&& text)
{
    elem.PutText (kind, std::move (text));
}

void GeneralElem::SetText (TextKind kind, const UniString& text)
{
    Filler (*this).SetText (kind, text);
    NoteElemChange ();
}

void GeneralElem::SetText (TextKind kind, UniString&& text)
{
    Filler (*this).SetText (kind, std::move (text));
    NoteElemChange ();
}

const Tavi::DynamicValue* GeneralElem::GetValue (const Guid& guid) const
{
    // The hint is a place to try first, which the lookup updates; here it starts at 0 and is
    // dropped afterwards.
    Tavi::USize hint = 0;
    return GetValue (guid, hint);
}

// Places from valueCount on are those of the values kept apart.
const Tavi::DynamicValue* GeneralElem::GetLaterValue (const Guid& guid, Tavi::USize& hint) const
{
    // Cold is used without a test, so call this with the block present.
    const std::vector<ValueEntry>& later = cold->values;
    const Tavi::USize first = valueCount;
    // With 3 values in the element, a hint of 4 means later[1]. The comparison with first has to
    // precede the subtraction, which is unsigned and would wrap round.
    if (hint >= first && hint - first < later.size () && later[hint - first].guid == guid)
        return later[hint - first].Get ();
    for (Tavi::USize i = 0; i < later.size (); ++i)
        if (later[i].guid == guid) {
            hint = first + i;
            return later[i].Get ();
        }
    // The hint is left as it was when the GUID is not found.
    return nullptr;
}

unsigned char* GeneralElem::RoomFor (std::size_t room)
{
    // Once the vector holds values, a new one must follow them there even if the buffer has room,
    // or it would come before older ones. MaxInlineValues cannot exceed 4, as valueClasses has 16
    // bits at four per entry.
    if (valueCount == MaxInlineValues || (cold != nullptr && !cold->values.empty ()))
        return nullptr;
    const std::size_t start = EntryStart (valueCount);
    return start + sizeof (Guid) + room <= InlineValueBytes ? valueBytes + start : nullptr;
}

void GeneralElem::AddEntry (unsigned char* at, const Guid& guid, Tavi::UInt8 valueClass, std::size_t room)
{
    // The value must already be built behind the GUID. An exception from its constructor then
    // leaves no trace, as nothing has been counted yet.
    new (at) Guid (guid);
    // The end is an offset kept in one byte, so InlineValueBytes must stay within 255.
    valueEnds[valueCount] = Tavi::UInt8 (at - valueBytes + sizeof (Guid) + room);
    // Class 5 at place 2 adds 5 << 8 = 0x500.
    valueClasses = Tavi::UInt16 (valueClasses | (valueClass << (4 * valueCount)));
    ++valueCount;
}

template <typename Value>
bool GeneralElem::PlaceInElem (const Guid& guid, Value&& value)
{
    // Returns false before anything is taken from the value, because room is checked first.
    // PutValue relies on this when it then forwards the same value to the vector.
    return ByExactClass (
        value,
        [&] (auto tag) {
            using T = typename decltype (tag)::type;
            unsigned char* at = RoomFor (RoomOf<T> ());
            if (at == nullptr)
                return false;
            new (at + sizeof (Guid)) T (As<T> (std::forward<Value> (value)));
            AddEntry (at, guid, ClassNumber<T> (), RoomOf<T> ());
            return true;
        },
        [&] {
            unsigned char* at = RoomFor (sizeof (void*));
            if (at == nullptr)
                return false;
            // From here on the entry owns the clone through a bare pointer, and DestroyEntries
            // deletes it.
            new (at + sizeof (Guid)) Tavi::DynamicValue* (value.Clone ().release ());
            AddEntry (at, guid, HeapClass, sizeof (void*));
            return true;
        });
}

bool GeneralElem::PlaceInElem (ValueEntry&& entry)
{
    return std::visit (
        [&] (auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype (v)>, Tavi::Owner<Tavi::DynamicValue>>) {
                unsigned char* at = RoomFor (sizeof (void*));
                if (at == nullptr)
                    return false;
                // The object changes hands without a clone. It is released after room has been
                // found, so an entry that does not fit still owns it and PlaceLast can push it to
                // the vector.
                new (at + sizeof (Guid)) Tavi::DynamicValue* (v.release ());
                AddEntry (at, entry.guid, HeapClass, sizeof (void*));
                return true;
            } else {
                // Passed on as the base class, so the template finds the exact class again and
                // moves the value into the buffer.
                return PlaceInElem (entry.guid, static_cast<Tavi::DynamicValue&&> (v));
            }
        },
        entry.value);
}

void GeneralElem::PlaceLast (ValueEntry&& entry)
{
    if (!PlaceInElem (std::move (entry)))
        GetCold ().values.push_back (std::move (entry));
}

std::vector<GeneralElem::ValueEntry> GeneralElem::TakeValues ()
{
    std::vector<ValueEntry> all;
    // Reserving for all values means the vector does not grow later, so a failed allocation here
    // comes before any value has been moved.
    all.reserve (valueCount + (cold != nullptr ? cold->values.size () : 0));
    for (Tavi::USize i = 0; i < valueCount; ++i) {
        if (EntryClass (i) == HeapClass)
            all.emplace_back (EntryGuid (i), Tavi::Owner<Tavi::DynamicValue> (std::exchange (HeapPointer (EntryAt (i) + sizeof (Guid)), nullptr)));
        else
            all.emplace_back (EntryGuid (i), std::move (*EntryValue (i)));
    }
    // Ends the emptied objects and sets the count to 0, so that PutValues can fill the buffer from
    // its start.
    DestroyEntries ();
    if (cold != nullptr) {
        for (ValueEntry& entry : cold->values)
            all.push_back (std::move (entry));
        // RoomFor refuses the buffer as long as this vector holds anything, so it must be empty
        // before the values are put back.
        cold->values.clear ();
    }
    return all;
}

void GeneralElem::PutValues (std::vector<ValueEntry>&& values)
{
    // Expects an element without values. Entries fill the buffer in order until one does not fit;
    // that one and all after it go to the vector.
    for (ValueEntry& entry : values)
        PlaceLast (std::move (entry));
}

// A value of another class than the one before takes another room: the value is taken first
// (it may be one of this element's own), then every value is placed again, in order.
template <typename Value>
void GeneralElem::SetEntry (Tavi::USize i, const Guid& guid, Value&& value)
{
    const Tavi::UInt8 now = EntryClass (i);
    Tavi::DynamicValue* held = EntryValue (i);
    const bool placed = ByExactClass (
        value,
        [&] (auto tag) {
            using T = typename decltype (tag)::type;
            // The same class takes the same room, so the value can be replaced where it is and the
            // object keeps its address.
            if (now != ClassNumber<T> ())
                return false;
            T taken (As<T> (std::forward<Value> (value)));
            static_cast<T&> (*held) = std::move (taken);
            return true;
        },
        [&] {
            if (now != HeapClass)
                return false;
            // Cloned before the old object is deleted, since the value may be that object and
            // Clone () may throw.
            Tavi::Owner<Tavi::DynamicValue> clone = value.Clone ();
            delete std::exchange (HeapPointer (EntryAt (i) + sizeof (Guid)), clone.release ());
            return true;
        });
    if (placed)
        return;
    // Nothing has been taken from the value if the attempt above failed, so it can still be
    // forwarded here.
    ValueEntry entry (guid, std::forward<Value> (value));
    std::vector<ValueEntry> all = TakeValues ();
    // The entries of the buffer come first in the list, so i still names the same one. A larger
    // value may push later entries out to the vector, a smaller one may bring some back.
    all[i] = std::move (entry);
    PutValues (std::move (all));
}

template <typename Value>
void GeneralElem::PutValue (const Guid& guid, Value&& value)
{
    // Looks for the GUID in the buffer, then in the vector, and adds an entry when neither has it,
    // so a GUID occurs once.
    for (Tavi::USize i = 0; i < valueCount; ++i)
        if (EntryGuid (i) == guid) {
            SetEntry (i, guid, std::forward<Value> (value));
            return;
        }
    if (cold != nullptr)
        for (ValueEntry& entry : cold->values)
            if (entry.guid == guid) {
                entry.Set (std::forward<Value> (value));
                return;
            }
    if (!PlaceInElem (guid, std::forward<Value> (value)))
        GetCold ().values.emplace_back (guid, std::forward<Value> (value));
}

void GeneralElem::Filler::SetValue (const Guid& guid, const Tavi::DynamicValue& value)
{
    elem.PutValue (guid, value);
}

void GeneralElem::Filler::SetValue (const Guid& guid, Tavi::DynamicValue&& value)
{
    elem.PutValue (guid, std::move (value));
}

void GeneralElem::SetValue (const Guid& guid, const Tavi::DynamicValue& value)
{
    Filler (*this).SetValue (guid, value);
    NoteElemChange ();
}

void GeneralElem::SetValue (const Guid& guid, Tavi::DynamicValue&& value)
{
    Filler (*this).SetValue (guid, std::move (value));
    NoteElemChange ();
}

// The values after it take its place, so the order stays as the values were set.
bool GeneralElem::RemoveValue (const Guid& guid)
{
    for (Tavi::USize i = 0; i < valueCount; ++i)
        if (EntryGuid (i) == guid) {
            // The entries lie back to back and cannot leave a hole, so all are taken out and
            // placed again; values from the vector may move into the room gained.
            std::vector<ValueEntry> all = TakeValues ();
            all.erase (all.begin () + std::ptrdiff_t (i));
            PutValues (std::move (all));
            NoteElemChange ();
            return true;
        }
    if (cold != nullptr)
        for (auto it = cold->values.begin (); it != cold->values.end (); ++it)
            if (it->guid == guid) {
                // The buffer is not touched here. If this empties the vector, the next new value
                // may go into the buffer again.
                cold->values.erase (it);
                NoteElemChange ();
                return true;
            }
    // Nothing was removed, so no change is reported.
    return false;
}

}  // namespace EDB
