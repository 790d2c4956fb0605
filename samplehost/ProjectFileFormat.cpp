/*
 * Converts the enumerations and small values of a project between their in-memory form and the
 * text that stands for them in the project file. An enumeration value is the position of its name
 * in a table, so writing indexes the table and reading searches it through the header's FromName.
 * Colours, fill patterns, variations and reals have their own text forms. The functions that parse
 * text return an empty optional for text they don't accept, leaving the caller to report it. No
 * state is kept between calls, so they can be called in any order.
 */
#include "samplehost/ProjectFileFormat.hpp"

#include <charconv>
#include <cstdio>

namespace SampleHost::ProjectFileFormat {

namespace {

// Position decides the meaning: "solid" is value 2 among the fills but 0 among the line types, so
// the order must follow each enumeration.
constexpr std::string_view FillKindNames[] = { "vector", "symbol", "solid", "empty", "linearGradient", "radialGradient", "image" };
constexpr std::string_view LineTypeKindNames[] = { "solid", "dashed", "symbol" };

// A value added to an enumeration without a name stops the build here. Only the lengths are
// compared, so swapped names would still compile. Where no Count is used, the last enumerator
// gives the length: Image must be 6 for the seven fill names.
static_assert (std::size (PenKindNames) == std::size_t (EDB::PenKind::Count));
static_assert (std::size (TextKindNames) == std::size_t (EDB::TextKind::Count));
static_assert (std::size (GeometryKindNames) == std::size_t (EDB::GeometryKind::Count));
static_assert (std::size (AttributeRefKindNames) == std::size_t (EDB::AttributeRefKind::Count));
static_assert (std::size (FillKindNames) == std::size_t (ADB::FillKind::Image) + 1);
static_assert (std::size (LineTypeKindNames) == std::size_t (ADB::LineTypeKind::Symbol) + 1);
static_assert (std::size (ValueKindNames) == std::size_t (Tavi::DynamicValue::Kind::StringList) + 1);

// Each name is a whole literal, so its data ends with the terminating zero.
template <typename Enum, std::size_t N>
const char* ToName (const std::string_view (&names)[N], Enum value)
{
    // A negative value turns into a huge index and, like one past the end, gives "?", which none
    // of the tables contains.
    const std::size_t i = std::size_t (value);
    return i < N ? names[i].data () : "?";
}

// Gives 0 to 15, with 'b' and 'B' both 11, or -1 for other characters; callers must test the sign
// before combining digits.
int HexDigit (char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

const char* PenKindName (EDB::PenKind kind) { return ToName (PenKindNames, kind); }
const char* TextKindName (EDB::TextKind kind) { return ToName (TextKindNames, kind); }
const char* GeometryKindName (EDB::GeometryKind kind) { return ToName (GeometryKindNames, kind); }
const char* AttributeRefKindName (EDB::AttributeRefKind kind) { return ToName (AttributeRefKindNames, kind); }

ADB::AttributeTypeId AttributeTypeOfRef (EDB::AttributeRefKind kind)
{
    switch (kind) {
        case EDB::AttributeRefKind::BuildingMaterial: return ADB::BuildingMaterialTypeId;
        case EDB::AttributeRefKind::Composite:        return ADB::CompositeTypeId;
        case EDB::AttributeRefKind::Profile:          return ADB::ProfileTypeId;
        case EDB::AttributeRefKind::Surface:
        case EDB::AttributeRefKind::TopSurface:
        case EDB::AttributeRefKind::BottomSurface:    return ADB::SurfaceTypeId;
        case EDB::AttributeRefKind::CutFill:
        case EDB::AttributeRefKind::CoverFill:        return ADB::FillTypeId;
        case EDB::AttributeRefKind::LineType:         return ADB::LineTypeTypeId;
        case EDB::AttributeRefKind::RoomCategory:     return ADB::RoomCategoryTypeId;
        case EDB::AttributeRefKind::MEPSystem:        return ADB::MEPSystemTypeId;
        case EDB::AttributeRefKind::Count:            break;
    }
    // Reached for Count and for values outside the enumeration.
    return ADB::LayerTypeId;
}

const char* AttributeTypeName (ADB::AttributeTypeId typeId)
{
    switch (typeId) {
        case ADB::PenTypeId:              return "pen";
        case ADB::LayerTypeId:            return "layer";
        case ADB::LayerCombinationTypeId: return "layer combination";
        case ADB::FillTypeId:             return "fill";
        case ADB::LineTypeTypeId:         return "line type";
        case ADB::SurfaceTypeId:          return "surface";
        case ADB::CompositeTypeId:        return "composite";
        case ADB::ProfileTypeId:          return "profile";
        case ADB::BuildingMaterialTypeId: return "building material";
        case ADB::RoomCategoryTypeId:     return "room category";
        case ADB::PenTableTypeId:         return "pen table";
        case ADB::MEPSystemTypeId:        return "MEP system";
    }
    return "attribute";
}

const char* FillKindName (ADB::FillKind kind) { return ToName (FillKindNames, kind); }
const char* LineTypeKindName (ADB::LineTypeKind kind) { return ToName (LineTypeKindNames, kind); }
Tavi::Optional<ADB::FillKind> FillKindFromName (std::string_view name) { return Detail::FromName<ADB::FillKind> (FillKindNames, name); }
Tavi::Optional<ADB::LineTypeKind> LineTypeKindFromName (std::string_view name)
{
    return Detail::FromName<ADB::LineTypeKind> (LineTypeKindNames, name);
}

const char* ValueKindName (Tavi::DynamicValue::Kind kind) { return ToName (ValueKindNames, kind); }

std::string ColorToText (const ADB::Color& color)
{
    char buffer[8];
    // The buffer holds '#', six digits and the terminating zero. Channels 10, 171 and 0 give
    // "#0AAB00".
    std::snprintf (buffer, sizeof (buffer), "#%02X%02X%02X", color.red, color.green, color.blue);
    return buffer;
}

Tavi::Optional<ADB::Color> ColorFromText (std::string_view text)
{
    // The length check comes first because the loop below indexes up to text[6].
    if (text.size () != 7 || text[0] != '#')
        return std::nullopt;
    Tavi::UInt8 channels[3];
    for (int i = 0; i < 3; ++i) {
        const int high = HexDigit (text[1 + 2 * i]);
        const int low = HexDigit (text[2 + 2 * i]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // In "#0AAB00" the second pass reads 'A' and 'B': 10 * 16 + 11 = 171.
        channels[i] = Tavi::UInt8 (high * 16 + low);
    }
    return ADB::Color { channels[0], channels[1], channels[2] };
}

std::string PatternToText (Tavi::UInt64 pattern)
{
    char buffer[17];
    // Zero padding matters, since PatternFromText refuses fewer than 16 digits. The cast makes the
    // argument match the format whatever type UInt64 stands for.
    std::snprintf (buffer, sizeof (buffer), "%016llX", static_cast<unsigned long long> (pattern));
    return buffer;
}

Tavi::Optional<Tavi::UInt64> PatternFromText (std::string_view text)
{
    // Sixteen digits fill exactly 64 bits, so the shifts below push no digit out.
    if (text.size () != 16)
        return std::nullopt;
    Tavi::UInt64 value = 0;
    for (char c : text) {
        const int digit = HexDigit (c);
        if (digit < 0)
            return std::nullopt;
        value = (value << 4) | Tavi::UInt64 (digit);
    }
    return value;
}

std::string VariationToText (Tavi::UInt32 variation)
{
    // Variation 0 becomes empty text, which VariationFromText turns back into 0.
    return variation == 0 ? std::string () : MirelElem::FourCharCodeToString (variation);
}

std::string RealToText (double value)
{
    char buffer[64];
    // Unlike printf, to_chars ignores the locale, so the decimal separator is always a point. It
    // writes no terminating zero; result.ptr marks the end.
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value);
    return std::string (buffer, result.ptr);
}

}  // namespace SampleHost::ProjectFileFormat
