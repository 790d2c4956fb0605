#pragma once
// An element of the element database. Typed core fields (id, type, story, layer, pens,
// texts, geometry, attribute references) keep the hot data flat for evaluation; every
// other value lives in a table by GUID (custom property values and whatever a higher layer
// records under its own attribute GUIDs).
#include <array>

#include "base/Containers.hpp"
#include "base/DynamicValue.hpp"
#include "model/ElemType.hpp"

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
    GeneralElem () = default;
    GeneralElem (const Id& id, const MirelElem::ElemType& type) : id (id), type (type) {}
    GeneralElem (const GeneralElem& other);
    GeneralElem& operator= (const GeneralElem& other);
    GeneralElem (GeneralElem&&) = default;
    GeneralElem& operator= (GeneralElem&&) = default;

    const Id& GetId () const { return id; }
    void SetId (const Id& newId) { id = newId; }
    const MirelElem::ElemType& GetElemType () const { return type; }
    const Guid& GetClassGuid () const { return type.GetClassGuid (); }
    Tavi::UInt32 GetVariation () const { return type.GetVariation (); }
    void SetElemType (const MirelElem::ElemType& newType) { type = newType; }

    Int16 GetFloorIndex () const { return floorIndex; }
    void SetFloorIndex (Int16 index) { floorIndex = index; }
    AttributeIndex GetLayer () const { return layer; }
    void SetLayer (AttributeIndex index) { layer = index; }
    // The element this one is a part of (curtain wall of a panel, ...); the null id for none.
    const Id& GetOwnerElemId () const { return ownerElemId; }
    void SetOwnerElemId (const Id& owner) { ownerElemId = owner; }

    // Pens: 1 to 255 pen table entries, 0 and -1 and the additional pseudo pens as stored.
    Tavi::Optional<Int32> GetPen (PenKind kind) const { return pens[std::size_t (kind)]; }
    void SetPen (PenKind kind, Int32 pen) { pens[std::size_t (kind)] = pen; }
    const Tavi::Optional<UniString>& GetText (TextKind kind) const { return texts[std::size_t (kind)]; }
    void SetText (TextKind kind, const UniString& text) { texts[std::size_t (kind)] = text; }
    Tavi::Optional<double> GetGeometry (GeometryKind kind) const { return geometry[std::size_t (kind)]; }
    void SetGeometry (GeometryKind kind, double value) { geometry[std::size_t (kind)] = value; }
    Tavi::Optional<AttributeIndex> GetAttributeRef (AttributeRefKind kind) const { return attributeRefs[std::size_t (kind)]; }
    void SetAttributeRef (AttributeRefKind kind, AttributeIndex index) { attributeRefs[std::size_t (kind)] = index; }

    // Values by GUID; null when the element has none.
    const Tavi::DynamicValue* GetValue (const Guid& guid) const;
    void SetValue (const Guid& guid, const Tavi::DynamicValue& value);
    bool RemoveValue (const Guid& guid) { return values.Delete (guid); }
    template <typename Fn>
    void EnumerateValues (Fn&& fn) const
    {
        for (const auto& [guid, value] : values)
            fn (guid, *value);
    }

private:
    Id                  id;
    MirelElem::ElemType type;
    Int16               floorIndex = 0;
    AttributeIndex      layer;
    Id                  ownerElemId;
    std::array<Tavi::Optional<Int32>, std::size_t (PenKind::Count)>              pens {};
    std::array<Tavi::Optional<UniString>, std::size_t (TextKind::Count)>         texts {};
    std::array<Tavi::Optional<double>, std::size_t (GeometryKind::Count)>        geometry {};
    std::array<Tavi::Optional<AttributeIndex>, std::size_t (AttributeRefKind::Count)> attributeRefs {};
    Tavi::HashTable<Guid, Tavi::Owner<Tavi::DynamicValue>> values;
};

}  // namespace EDB
