#pragma once
// An element of the element database. Typed core fields (id, type, story, layer, pens,
// geometry, attribute references) are kept flat, with a bit per field for whether it is
// set, so that the data an evaluation reads stays in a few cache lines. The first text set
// is kept in the element; texts of other kinds, rarer, live in a block of their own made
// when the second kind is set. Every other value lives in a small table by GUID (custom
// property values and whatever a higher layer records under its own attribute GUIDs), in
// the order the values were first set; the first of them is kept in the element too, so
// that an element with one text and one value is made with a single allocation.
//
// Every change of an element (each setter, a copy or move into it, its making and its end)
// advances the model's change stamp (ChangeStamp.hpp): fields are read only through const
// accessors, so there is no other way to change them.
#include <array>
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
    GeneralElem () { NoteElemChange (); }
    GeneralElem (const Id& id, const MirelElem::ElemType& type) : type (type), id (id) { NoteElemChange (); }
    GeneralElem (const GeneralElem& other);
    GeneralElem& operator= (const GeneralElem& other);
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
    void SetFloorIndex (Int16 index) { floorIndex = index; NoteElemChange (); }
    AttributeIndex GetLayer () const { return layer; }
    void SetLayer (AttributeIndex index) { layer = index; NoteElemChange (); }
    // The element this one is a part of (curtain wall of a panel, ...); the null id for none.
    const Id& GetOwnerElemId () const { return ownerElemId; }
    void SetOwnerElemId (const Id& owner) { ownerElemId = owner; NoteElemChange (); }

    // Pens: 1 to 255 pen table entries, 0 and -1 and the additional pseudo pens as stored.
    Tavi::Optional<Int32> GetPen (PenKind kind) const
    {
        return IsSet (penSet, kind) ? Tavi::Optional<Int32> (pens[std::size_t (kind)]) : Tavi::Optional<Int32> ();
    }
    void SetPen (PenKind kind, Int32 pen) { pens[std::size_t (kind)] = pen; Mark (penSet, kind); NoteElemChange (); }
    // The reference stays valid while the element lives. Inline, as the value reads below:
    // evaluations over many elements read these in their innermost loops.
    const Tavi::Optional<UniString>& GetText (TextKind kind) const
    {
        if (kind == firstTextKind)
            return firstText;
        return texts != nullptr ? (*texts)[std::size_t (kind)] : NoText ();
    }
    void SetText (TextKind kind, const UniString& text);
    void SetText (TextKind kind, UniString&& text);
    Tavi::Optional<double> GetGeometry (GeometryKind kind) const
    {
        return IsSet (geometrySet, kind) ? Tavi::Optional<double> (geometry[std::size_t (kind)]) : Tavi::Optional<double> ();
    }
    void SetGeometry (GeometryKind kind, double value)
    {
        geometry[std::size_t (kind)] = value;
        Mark (geometrySet, kind);
        NoteElemChange ();
    }
    Tavi::Optional<AttributeIndex> GetAttributeRef (AttributeRefKind kind) const
    {
        return IsSet (attributeRefSet, kind) ? Tavi::Optional<AttributeIndex> (attributeRefs[std::size_t (kind)])
                                             : Tavi::Optional<AttributeIndex> ();
    }
    void SetAttributeRef (AttributeRefKind kind, AttributeIndex index)
    {
        attributeRefs[std::size_t (kind)] = index;
        Mark (attributeRefSet, kind);
        NoteElemChange ();
    }
    // Where the element lies on the plan of its home story; null for an element without a
    // place on the plan (annotation, sub-elements drawn with their owner, ...).
    const PlanGeometry* GetPlanGeometry () const { return plan.get (); }
    void SetPlanGeometry (const PlanGeometry& geometry) { plan = Tavi::NewOwner<PlanGeometry> (geometry); NoteElemChange (); }
    void ClearPlanGeometry () { plan.reset (); NoteElemChange (); }

    // Values by GUID; null when the element has none.
    const Tavi::DynamicValue* GetValue (const Guid& guid) const;
    // The same, looking first at the position in hint and leaving there the position where
    // the value was found: a caller reading one GUID from many elements, whose values were set
    // in the same order, finds it with one comparison.
    const Tavi::DynamicValue* GetValue (const Guid& guid, Tavi::USize& hint) const
    {
        if (!firstValue)
            return nullptr;
        // Place 0 is the first value, place i the (i - 1)th of the others.
        const Tavi::USize count = 1 + moreValues.size ();
        if (hint < count) {
            const ValueEntry& entry = hint == 0 ? *firstValue : moreValues[hint - 1];
            if (entry.guid == guid)
                return entry.Get ();
        }
        if (firstValue->guid == guid) {
            hint = 0;
            return firstValue->Get ();
        }
        for (Tavi::USize i = 0; i < moreValues.size (); ++i)
            if (moreValues[i].guid == guid) {
                hint = i + 1;
                return moreValues[i].Get ();
            }
        return nullptr;
    }
    void SetValue (const Guid& guid, const Tavi::DynamicValue& value);
    // The same, taking the value's contents where it is of one of the base classes.
    void SetValue (const Guid& guid, Tavi::DynamicValue&& value);
    bool RemoveValue (const Guid& guid);
    template <typename Fn>
    void EnumerateValues (Fn&& fn) const
    {
        if (!firstValue)
            return;
        fn (firstValue->guid, *firstValue->Get ());
        for (const ValueEntry& entry : moreValues)
            fn (entry.guid, *entry.Get ());
    }

private:
    using Texts = std::array<Tavi::Optional<UniString>, std::size_t (TextKind::Count)>;

    template <typename Kind>
    static bool IsSet (Tavi::UInt16 set, Kind kind) { return (set >> unsigned (kind)) & 1u; }
    template <typename Kind>
    static void Mark (Tavi::UInt16& set, Kind kind) { set = Tavi::UInt16 (set | (1u << unsigned (kind))); }

    static_assert (std::size_t (PenKind::Count) <= 16 && std::size_t (GeometryKind::Count) <= 16 &&
                   std::size_t (AttributeRefKind::Count) <= 16);

    // A value of the base kinds is kept in the entry itself; values of other classes are
    // cloned onto the heap.
    struct ValueEntry {
        Guid guid;
        std::variant<Tavi::IntValue, Tavi::NumValue, Tavi::BoolValue, Tavi::AttributeIndexValue, Tavi::GuidValue, Tavi::StringValue,
                     Tavi::StringListValue, Tavi::Owner<Tavi::DynamicValue>>
            value;

        // A new entry cannot hold the value it is made from: it is built in place.
        ValueEntry (const Guid& guid, const Tavi::DynamicValue& v);
        ValueEntry (const Guid& guid, Tavi::DynamicValue&& v);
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
    static const Tavi::Optional<UniString>& NoText ();
    template <typename Text>
    void PutText (TextKind kind, Text&& text);
    ValueEntry* FindEntry (const Guid& guid);

    // What most tests read first comes first: type, story, layer, then where the texts are
    // and the first value with its GUID, next to each other.
    MirelElem::ElemType type;
    Int16               floorIndex = 0;
    Tavi::UInt16        penSet = 0;
    Tavi::UInt16        geometrySet = 0;
    Tavi::UInt16        attributeRefSet = 0;
    AttributeIndex      layer;
    TextKind            firstTextKind = TextKind::Count;   // Count: no text yet
    // The others; their slot of firstTextKind stays empty. Null until a second kind is set.
    Tavi::Owner<Texts>  texts;
    // Linear search: elements keep few values, and a flat table beats hashing for them.
    // moreValues is empty while firstValue is.
    std::optional<ValueEntry> firstValue;
    std::vector<ValueEntry>   moreValues;
    Tavi::Optional<UniString> firstText;
    Id                  id;
    std::array<double, std::size_t (GeometryKind::Count)>              geometry {};
    std::array<Int32, std::size_t (PenKind::Count)>                    pens {};
    std::array<AttributeIndex, std::size_t (AttributeRefKind::Count)> attributeRefs {};
    Id                  ownerElemId;
    // Read only for drawing the plan, never by an evaluation: kept out of the element's
    // hot fields.
    Tavi::Owner<PlanGeometry> plan;
};

}  // namespace EDB
