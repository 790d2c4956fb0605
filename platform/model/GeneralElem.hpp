#pragma once
// An element of the element database, laid out so that a typical one fits in four cache
// lines: an evaluation over many elements streams them, and what it reads per element is
// what it waits for.
//   - Type, story, layer and the bits of which pens, geometry values and attribute references
//     are set come first, in the first line.
//   - Pens, geometry values and attribute references are sparse: only the set ones are kept,
//     packed in the order of their kinds (the place of one is the count of set kinds below
//     it), up to a few of each in the element; a field with more kinds set keeps all of its
//     kinds in a block of its own.
//   - The first text set is kept in the element; texts of other kinds, rarer, live in a block
//     of their own made when the second kind is set.
//   - Values by GUID (custom property values and whatever a higher layer records under its
//     own attribute GUIDs) are kept in the order they were first set. The first few are kept
//     in the element, each in the room its class takes (values of the base classes in place,
//     others cloned onto the heap); the rest follow in a table apart.
//   - The rare fields (the owner element, the plan geometry, texts of further kinds, the
//     blocks of fields with many kinds, the values past the first few) sit behind one pointer.
//
// Every change of an element (each setter, a copy or move into or out of it, its end)
// advances the model's change stamp (ChangeStamp.hpp): fields are read only through const
// accessors, so there is no other way to change them.
#include <array>
#include <cstring>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/Containers.hpp"
#include "base/DynamicValue.hpp"
#include "model/ChangeStamp.hpp"
#include "model/ElemType.hpp"
#include "model/PlanGeometry.hpp"

namespace EDB {

using Tavi::AttributeIndex;
using Tavi::Guid;
using Tavi::Id;
using Tavi::Int16;
using Tavi::Int32;
using Tavi::UniString;

enum class PenKind : Tavi::UInt8 {
    Contour, Line, DimLine, SectionLine, CutOutline, CutFill, CutFillBackground, Uncut,
    ZoneStamp, ZoneCoverFill, ZoneCoverFillBackground, ZoneContourLine, Text,
    Count
};

enum class TextKind : Tavi::UInt8 {
    Content,        // the text of texts and labels
    ElementId,      // the user-given element id
    Name,           // zone name, marker name, object name
    ZoneNumber, ZoneStampName, MarkerName, DrawingId,
    Count
};

// Geometry values in the host's internal units: metres, square and cubic metres, radians.
enum class GeometryKind : Tavi::UInt8 {
    Length, Width, Height, Thickness, Area, Volume, Angle,
    BottomElevation, TopElevation, RefLineOffset, RevealDepth, FontSize,
    Count
};

enum class AttributeRefKind : Tavi::UInt8 {
    BuildingMaterial, Composite, Profile, Surface, TopSurface, BottomSurface, CutFill, CoverFill, LineType,
    RoomCategory, MEPSystem,
    Count
};

class GeneralElem {
public:
    // Making an element notes no change (see ChangeStamp.hpp); changing or ending one does.
    GeneralElem () {}
    GeneralElem (const Id& id, const MirelElem::ElemType& type) : type (type), id (id) {}
    GeneralElem (const GeneralElem& other);
    GeneralElem& operator= (const GeneralElem& other);
    // The element moved from keeps its id, type, story and layer, and nothing else.
    GeneralElem (GeneralElem&& other) noexcept;
    GeneralElem& operator= (GeneralElem&& other) noexcept;
    ~GeneralElem ();

    const Id& GetId () const { return id; }
    void SetId (const Id& newId) { id = newId; NoteElemChange (); }
    const MirelElem::ElemType& GetElemType () const { return type; }
    const Guid& GetClassGuid () const { return type.GetClassGuid (); }
    Tavi::UInt32 GetVariation () const { return type.GetVariation (); }
    void SetElemType (const MirelElem::ElemType& newType) { type = newType; NoteElemChange (); }

    Int16 GetFloorIndex () const { return floorIndex; }
    void SetFloorIndex (Int16 index) { Filler (*this).SetFloorIndex (index); NoteElemChange (); }
    AttributeIndex GetLayer () const { return layer; }
    void SetLayer (AttributeIndex index) { Filler (*this).SetLayer (index); NoteElemChange (); }
    // The element this one is a part of (curtain wall of a panel, ...); the null id for none.
    const Id& GetOwnerElemId () const { return cold != nullptr ? cold->ownerElemId : Tavi::NullId; }
    void SetOwnerElemId (const Id& owner);

    // Pens: 1 to 255 pen table entries, 0 and -1 and the additional pseudo pens as stored.
    // Inline, as the value reads below: evaluations over many elements read these in their
    // innermost loops.
    Tavi::Optional<Int32> GetPen (PenKind kind) const
    {
        if (!IsSet (penSet, kind))
            return {};
        return (penSet & Spilled) != 0 ? cold->fields->pens[std::size_t (kind)] : pens[Place (penSet, kind)];
    }
    void SetPen (PenKind kind, Int32 pen);
    // The reference stays valid while the element lives.
    const Tavi::Optional<UniString>& GetText (TextKind kind) const
    {
        if (kind == firstTextKind)
            return firstText;
        return cold != nullptr && cold->texts != nullptr ? (*cold->texts)[std::size_t (kind)] : NoText ();
    }
    void SetText (TextKind kind, const UniString& text);
    void SetText (TextKind kind, UniString&& text);
    Tavi::Optional<double> GetGeometry (GeometryKind kind) const
    {
        if (!IsSet (geometrySet, kind))
            return {};
        return (geometrySet & Spilled) != 0 ? cold->fields->geometry[std::size_t (kind)] : geometry[Place (geometrySet, kind)];
    }
    void SetGeometry (GeometryKind kind, double value);
    Tavi::Optional<AttributeIndex> GetAttributeRef (AttributeRefKind kind) const
    {
        if (!IsSet (attributeRefSet, kind))
            return {};
        return (attributeRefSet & Spilled) != 0 ? cold->fields->attributeRefs[std::size_t (kind)]
                                                : attributeRefs[Place (attributeRefSet, kind)];
    }
    void SetAttributeRef (AttributeRefKind kind, AttributeIndex index);
    // Where the element lies on the plan of its home story; null for an element without a
    // place on the plan (annotation, sub-elements drawn with their owner, ...).
    const PlanGeometry* GetPlanGeometry () const { return cold != nullptr && cold->plan ? &*cold->plan : nullptr; }
    void SetPlanGeometry (const PlanGeometry& geometry);
    void ClearPlanGeometry ();

    // Values by GUID; null when the element has none.
    const Tavi::DynamicValue* GetValue (const Guid& guid) const;
    // The same, looking first at the position in hint and leaving there the position where
    // the value was found: a caller reading one GUID from many elements, whose values were set
    // in the same order, finds it with one comparison.
    const Tavi::DynamicValue* GetValue (const Guid& guid, Tavi::USize& hint) const
    {
        const Tavi::USize count = valueCount;
        if (hint < count && EntryGuid (hint) == guid)
            return EntryValue (hint);
        for (Tavi::USize i = 0; i < count; ++i)
            if (EntryGuid (i) == guid) {
                hint = i;
                return EntryValue (i);
            }
        return cold != nullptr && !cold->values.empty () ? GetLaterValue (guid, hint) : nullptr;
    }
    void SetValue (const Guid& guid, const Tavi::DynamicValue& value);
    // The same, taking the value's contents where it is of one of the base classes.
    void SetValue (const Guid& guid, Tavi::DynamicValue&& value);
    bool RemoveValue (const Guid& guid);
    template <typename Fn>
    void EnumerateValues (Fn&& fn) const
    {
        for (Tavi::USize i = 0; i < valueCount; ++i)
            fn (EntryGuid (i), *EntryValue (i));
        if (cold != nullptr)
            for (const ValueEntry& entry : cold->values)
                fn (entry.guid, *entry.Get ());
    }

    // Fills an element that nothing else can reach yet, such as one a reader makes before it
    // hands it on: these setters note no change each. Nothing can have been worked out from
    // it yet (see ChangeStamp.hpp), and whoever takes it over (a project adding it) notes the
    // change.
    class Filler {
    public:
        explicit Filler (GeneralElem& elem) : elem (elem) {}
        void SetFloorIndex (Int16 index) { elem.floorIndex = index; }
        void SetLayer (AttributeIndex index) { elem.layer = index; }
        void SetOwnerElemId (const Id& owner);
        void SetPen (PenKind kind, Int32 pen);
        void SetText (TextKind kind, const UniString& text);
        void SetText (TextKind kind, UniString&& text);
        void SetGeometry (GeometryKind kind, double value);
        void SetAttributeRef (AttributeRefKind kind, AttributeIndex index);
        void SetPlanGeometry (const PlanGeometry& geometry);
        void SetValue (const Guid& guid, const Tavi::DynamicValue& value);
        void SetValue (const Guid& guid, Tavi::DynamicValue&& value);

    private:
        GeneralElem& elem;
    };

private:
    using Texts = std::array<Tavi::Optional<UniString>, std::size_t (TextKind::Count)>;

    // How many of each sparse field the element keeps itself.
    static constexpr std::size_t InlinePens = 2;
    static constexpr std::size_t InlineGeometry = 4;
    static constexpr std::size_t InlineAttributeRefs = 2;
    // The room for values in the element, and the most it keeps there: the smallest takes 24
    // bytes (a GUID and a pointer to the heap).
    static constexpr std::size_t InlineValueBytes = 104;
    static constexpr std::size_t MaxInlineValues = 4;
    // The bit of a field's set that says its values are all in the block of many kinds.
    static constexpr Tavi::UInt16 Spilled = 0x8000;

    static_assert (std::size_t (PenKind::Count) < 16 && std::size_t (GeometryKind::Count) < 16 &&
                   std::size_t (AttributeRefKind::Count) < 16);

    template <typename Kind>
    static bool IsSet (Tavi::UInt16 set, Kind kind) { return (set >> unsigned (kind)) & 1u; }
    // The number of set bits in the 15 kind bits of a set, by two looks into a table (the
    // build does not assume an instruction for it).
    static constexpr std::array<Tavi::UInt8, 256> BitCounts = [] {
        std::array<Tavi::UInt8, 256> counts {};
        for (unsigned i = 1; i < 256; ++i)
            counts[i] = Tavi::UInt8 (counts[i >> 1] + (i & 1u));
        return counts;
    }();
    static unsigned CountKinds (unsigned bits) { return unsigned (BitCounts[bits & 0xFFu]) + BitCounts[(bits >> 8) & 0x7Fu]; }
    // Where a set kind is kept among the packed ones.
    template <typename Kind>
    static std::size_t Place (Tavi::UInt16 set, Kind kind) { return CountKinds (set & ((1u << unsigned (kind)) - 1u)); }

    // A value of the base kinds is kept in the entry itself; values of other classes are
    // cloned onto the heap. The entries of the values past the first few.
    struct ValueEntry {
        Guid guid;
        std::variant<Tavi::IntValue, Tavi::NumValue, Tavi::BoolValue, Tavi::AttributeIndexValue, Tavi::GuidValue, Tavi::StringValue,
                     Tavi::StringListValue, Tavi::Owner<Tavi::DynamicValue>>
            value;

        // A new entry cannot hold the value it is made from: it is built in place.
        ValueEntry (const Guid& guid, const Tavi::DynamicValue& v);
        ValueEntry (const Guid& guid, Tavi::DynamicValue&& v);
        ValueEntry (const Guid& guid, Tavi::Owner<Tavi::DynamicValue>&& v);
        ValueEntry (const ValueEntry& other) : ValueEntry (other.guid, *other.Get ()) {}
        ValueEntry (ValueEntry&&) = default;
        ValueEntry& operator= (ValueEntry&&) = default;
        // The value may be the one the entry holds now.
        void Set (const Tavi::DynamicValue& v);
        void Set (Tavi::DynamicValue&& v);
        const Tavi::DynamicValue* Get () const
        {
            return std::visit (
                [] (const auto& v) -> const Tavi::DynamicValue* {
                    if constexpr (std::is_same_v<std::decay_t<decltype (v)>, Tavi::Owner<Tavi::DynamicValue>>)
                        return v.get ();
                    else
                        return &v;
                },
                value);
        }
    };

    // Every kind of a field with more set than the element keeps, by kind.
    struct ManyFields {
        std::array<double, std::size_t (GeometryKind::Count)>              geometry {};
        std::array<Int32, std::size_t (PenKind::Count)>                    pens {};
        std::array<AttributeIndex, std::size_t (AttributeRefKind::Count)> attributeRefs {};
    };
    // What few elements have, or what no evaluation reads; made when first needed and kept
    // until the element goes (references to its texts stay valid).
    struct Cold {
        Id                          ownerElemId;
        std::optional<PlanGeometry> plan;
        Tavi::Owner<Texts>          texts;   // the kinds other than the first; null until a second kind is set
        Tavi::Owner<ManyFields>     fields;
        // The values after those in the element; none while the element has room for more.
        std::vector<ValueEntry>     values;

        Cold () = default;
        Cold (const Cold& other);
    };

    // How an entry in the element keeps its value: in place, as one of the base classes
    // (numbered in GeneralElem.cpp), or as a pointer to it on the heap.
    static constexpr Tavi::UInt8 HeapClass = 7;

    // Entry i in the element: its GUID, then its value (or the pointer to it).
    std::size_t EntryStart (Tavi::USize i) const { return i == 0 ? 0 : valueEnds[i - 1]; }
    Tavi::UInt8 EntryClass (Tavi::USize i) const { return Tavi::UInt8 ((valueClasses >> (4 * i)) & 0xFu); }
    const unsigned char* EntryAt (Tavi::USize i) const { return valueBytes + EntryStart (i); }
    unsigned char* EntryAt (Tavi::USize i) { return valueBytes + EntryStart (i); }
    const Guid& EntryGuid (Tavi::USize i) const { return *std::launder (reinterpret_cast<const Guid*> (EntryAt (i))); }
    // Every class kept in place has its DynamicValue part at its start.
    const Tavi::DynamicValue* EntryValue (Tavi::USize i) const
    {
        const unsigned char* at = EntryAt (i) + sizeof (Guid);
        return EntryClass (i) == HeapClass ? *std::launder (reinterpret_cast<Tavi::DynamicValue* const*> (at))
                                           : std::launder (reinterpret_cast<const Tavi::DynamicValue*> (at));
    }
    Tavi::DynamicValue* EntryValue (Tavi::USize i)
    {
        return const_cast<Tavi::DynamicValue*> (static_cast<const GeneralElem*> (this)->EntryValue (i));
    }

    static const Tavi::Optional<UniString>& NoText ();
    Cold& GetCold ();
    template <typename Text>
    void PutText (TextKind kind, Text&& text);
    template <typename T, std::size_t N, std::size_t M, typename Kind>
    void PutField (Tavi::UInt16& set, std::array<T, N>& packed, std::array<T, M> ManyFields::* all, Kind kind, T value);
    const Tavi::DynamicValue* GetLaterValue (const Guid& guid, Tavi::USize& hint) const;
    template <typename Value>
    void PutValue (const Guid& guid, Value&& value);
    template <typename Value>
    void SetEntry (Tavi::USize i, const Guid& guid, Value&& value);
    // Where a new entry of a value taking room bytes goes in valueBytes, or null when the
    // element has no room for it (or values are kept apart already); and the entry noted.
    unsigned char* RoomFor (std::size_t room);
    void AddEntry (unsigned char* at, const Guid& guid, Tavi::UInt8 valueClass, std::size_t room);
    // A new value after every other; false when there is no room in the element for it.
    template <typename Value>
    bool PlaceInElem (const Guid& guid, Value&& value);
    bool PlaceInElem (ValueEntry&& entry);
    void PlaceLast (ValueEntry&& entry);
    // Every value, in order, taken out of the element; and back into it.
    std::vector<ValueEntry> TakeValues ();
    void PutValues (std::vector<ValueEntry>&& values);
    void DestroyEntries ();
    void CopyEntriesFrom (const GeneralElem& other);
    void MoveEntriesFrom (GeneralElem& other) noexcept;
    void MoveFrom (GeneralElem& other) noexcept;

    // First line: what most tests read first.
    MirelElem::ElemType type;
    Int16               floorIndex = 0;
    Tavi::UInt16        penSet = 0;
    Tavi::UInt16        geometrySet = 0;
    Tavi::UInt16        attributeRefSet = 0;
    AttributeIndex      layer;
    TextKind            firstTextKind = TextKind::Count;   // Count: no text yet
    Tavi::UInt8         valueCount = 0;                    // the values kept in the element
    Tavi::UInt16        valueClasses = 0;                  // 4 bits for each of them: how it is kept
    std::array<Tavi::UInt8, MaxInlineValues> valueEnds {}; // where each ends in valueBytes
    Tavi::Owner<Cold>   cold;
    std::array<Int32, InlinePens>                   pens {};
    std::array<AttributeIndex, InlineAttributeRefs> attributeRefs {};
    std::array<double, InlineGeometry>              geometry {};
    Tavi::Optional<UniString> firstText;
    Id                  id;
    alignas (8) unsigned char valueBytes[InlineValueBytes];
};

}  // namespace EDB
