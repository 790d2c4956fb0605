#pragma once
// Names the project file uses for the host's enumerations, and the small value forms
// (colours, fill patterns, four-character codes) shared by its reader and writer.
#include <string>
#include <string_view>
#include <utility>

#include "base/Containers.hpp"
#include "model/Attributes.hpp"
#include "model/GeneralElem.hpp"

namespace SampleHost::ProjectFileFormat {

// The version this build writes; files of a higher version are refused.
constexpr Tavi::Int32 FormatVersion = 1;
constexpr const char* RootElementName = "MirelProject";
// Deepest classification item a file may hold (1 = items directly under their system); the
// reader refuses deeper files rather than recursing without bound.
constexpr Tavi::Int32 MaxClassificationDepth = 100;

// The names, in the order of their enumerations.
inline constexpr std::string_view PenKindNames[] = { "contour", "line", "dimLine", "sectionLine", "cutOutline", "cutFill", "cutFillBackground",
                                                     "uncut", "zoneStamp", "zoneCoverFill", "zoneCoverFillBackground", "zoneContourLine", "text" };
inline constexpr std::string_view TextKindNames[] = { "content", "elementId", "name", "zoneNumber", "zoneStampName", "markerName", "drawingId" };
inline constexpr std::string_view GeometryKindNames[] = { "length", "width", "height", "thickness", "area", "volume", "angle",
                                                          "bottomElevation", "topElevation", "refLineOffset", "revealDepth", "fontSize" };
inline constexpr std::string_view AttributeRefKindNames[] = { "buildingMaterial", "composite", "profile", "surface", "topSurface", "bottomSurface",
                                                              "cutFill", "coverFill", "lineType", "roomCategory", "mepSystem" };
inline constexpr std::string_view ValueKindNames[] = { "integer", "real", "string", "bool", "guid", "attribute", "stringlist" };

namespace Detail {
// Inline, one comparison per name of a length the compiler knows: the reader looks names
// up for every leaf of every element, and a call returning the optional through memory
// cost it more than the comparisons.
template <typename Enum, std::size_t N, std::size_t... K>
inline Tavi::Optional<Enum> FromName (const std::string_view (&names)[N], std::string_view name, std::index_sequence<K...>)
{
    std::size_t found = N;
    (void) ((name == names[K] ? (found = K, true) : false) || ...);
    return found < N ? Tavi::Optional<Enum> (Enum (found)) : std::nullopt;
}
template <typename Enum, std::size_t N>
inline Tavi::Optional<Enum> FromName (const std::string_view (&names)[N], std::string_view name)
{
    return FromName<Enum> (names, name, std::make_index_sequence<N> {});
}
}  // namespace Detail

// Element fields: "contour", "elementId", "length", "composite", ...
const char* PenKindName (EDB::PenKind kind);
const char* TextKindName (EDB::TextKind kind);
const char* GeometryKindName (EDB::GeometryKind kind);
const char* AttributeRefKindName (EDB::AttributeRefKind kind);
inline Tavi::Optional<EDB::PenKind> PenKindFromName (std::string_view name) { return Detail::FromName<EDB::PenKind> (PenKindNames, name); }
inline Tavi::Optional<EDB::TextKind> TextKindFromName (std::string_view name) { return Detail::FromName<EDB::TextKind> (TextKindNames, name); }
inline Tavi::Optional<EDB::GeometryKind> GeometryKindFromName (std::string_view name)
{
    return Detail::FromName<EDB::GeometryKind> (GeometryKindNames, name);
}
inline Tavi::Optional<EDB::AttributeRefKind> AttributeRefKindFromName (std::string_view name)
{
    return Detail::FromName<EDB::AttributeRefKind> (AttributeRefKindNames, name);
}
// The attribute type an element's attribute reference points into.
ADB::AttributeTypeId AttributeTypeOfRef (EDB::AttributeRefKind kind);
// "layer", "composite", ... for messages.
const char* AttributeTypeName (ADB::AttributeTypeId typeId);

const char* FillKindName (ADB::FillKind kind);
const char* LineTypeKindName (ADB::LineTypeKind kind);
Tavi::Optional<ADB::FillKind>     FillKindFromName (std::string_view name);
Tavi::Optional<ADB::LineTypeKind> LineTypeKindFromName (std::string_view name);

// Dynamic values: "integer", "real", "string", "bool", "guid", "attribute", "stringlist".
const char* ValueKindName (Tavi::DynamicValue::Kind kind);
inline Tavi::Optional<Tavi::DynamicValue::Kind> ValueKindFromName (std::string_view name)
{
    return Detail::FromName<Tavi::DynamicValue::Kind> (ValueKindNames, name);
}

// "#RRGGBB".
std::string ColorToText (const ADB::Color& color);
Tavi::Optional<ADB::Color> ColorFromText (std::string_view text);
// 16 hexadecimal digits.
std::string PatternToText (Tavi::UInt64 pattern);
Tavi::Optional<Tavi::UInt64> PatternFromText (std::string_view text);
// Variation signatures as their four characters; empty text for the base type.
std::string VariationToText (Tavi::UInt32 variation);
// Inline for the same reason as the names: most elements have none.
inline Tavi::Optional<Tavi::UInt32> VariationFromText (std::string_view text)
{
    if (text.empty ())
        return Tavi::UInt32 (0);
    if (text.size () != 4)
        return std::nullopt;
    Tavi::UInt32 code = 0;
    for (const char c : text) {
        if (c < 0x20 || c > 0x7E)
            return std::nullopt;
        code = (code << 8) | Tavi::UInt8 (c);
    }
    return code;
}
// Shortest decimal text that reads back to the same double.
std::string RealToText (double value);

}  // namespace SampleHost::ProjectFileFormat
