#pragma once
// Names the project file uses for the host's enumerations, and the small value forms
// (colours, fill patterns, four-character codes) shared by its reader and writer.
#include <string>
#include <string_view>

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

// Element fields: "contour", "elementId", "length", "composite", ...
const char* PenKindName (EDB::PenKind kind);
const char* TextKindName (EDB::TextKind kind);
const char* GeometryKindName (EDB::GeometryKind kind);
const char* AttributeRefKindName (EDB::AttributeRefKind kind);
Tavi::Optional<EDB::PenKind>          PenKindFromName (std::string_view name);
Tavi::Optional<EDB::TextKind>         TextKindFromName (std::string_view name);
Tavi::Optional<EDB::GeometryKind>     GeometryKindFromName (std::string_view name);
Tavi::Optional<EDB::AttributeRefKind> AttributeRefKindFromName (std::string_view name);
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
Tavi::Optional<Tavi::DynamicValue::Kind> ValueKindFromName (std::string_view name);

// "#RRGGBB".
std::string ColorToText (const ADB::Color& color);
Tavi::Optional<ADB::Color> ColorFromText (std::string_view text);
// 16 hexadecimal digits.
std::string PatternToText (Tavi::UInt64 pattern);
Tavi::Optional<Tavi::UInt64> PatternFromText (std::string_view text);
// Variation signatures as their four characters; empty text for the base type.
std::string VariationToText (Tavi::UInt32 variation);
Tavi::Optional<Tavi::UInt32> VariationFromText (std::string_view text);
// Shortest decimal text that reads back to the same double.
std::string RealToText (double value);

}  // namespace SampleHost::ProjectFileFormat
