// The names the project file gives the host's enumerations: each reads back to its own
// value, and nothing near one is taken for it.
#include <gtest/gtest.h>

#include "samplehost/ProjectFileFormat.hpp"

using namespace SampleHost::ProjectFileFormat;

namespace {

// Every name of an enumeration of count values back to its value; a prefix of it, it with
// one letter more, and it in capitals are refused.
template <typename Enum, typename ToName, typename FromName>
void ExpectNamesReadBack (std::size_t count, ToName toName, FromName fromName)
{
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = toName (Enum (i));
        SCOPED_TRACE (name);
        EXPECT_EQ (fromName (name), Tavi::Optional<Enum> (Enum (i)));
        EXPECT_FALSE (fromName (name.substr (0, name.size () - 1)).has_value ());
        EXPECT_FALSE (fromName (name + "s").has_value ());
        std::string upper = name;
        for (char& c : upper)
            c = char (std::toupper (static_cast<unsigned char> (c)));
        EXPECT_FALSE (fromName (upper).has_value ());
    }
    EXPECT_FALSE (fromName ("").has_value ());
}

}  // namespace

TEST (ProjectFileFormat, KindNamesReadBackAndNothingElse)
{
    ExpectNamesReadBack<EDB::PenKind> (std::size_t (EDB::PenKind::Count), PenKindName, PenKindFromName);
    ExpectNamesReadBack<EDB::TextKind> (std::size_t (EDB::TextKind::Count), TextKindName, TextKindFromName);
    ExpectNamesReadBack<EDB::GeometryKind> (std::size_t (EDB::GeometryKind::Count), GeometryKindName, GeometryKindFromName);
    ExpectNamesReadBack<EDB::AttributeRefKind> (std::size_t (EDB::AttributeRefKind::Count), AttributeRefKindName, AttributeRefKindFromName);
    ExpectNamesReadBack<ADB::FillKind> (std::size_t (ADB::FillKind::Image) + 1, FillKindName, FillKindFromName);
    ExpectNamesReadBack<ADB::LineTypeKind> (std::size_t (ADB::LineTypeKind::Symbol) + 1, LineTypeKindName, LineTypeKindFromName);
    ExpectNamesReadBack<Tavi::DynamicValue::Kind> (std::size_t (Tavi::DynamicValue::Kind::StringList) + 1, ValueKindName, ValueKindFromName);
    // Names that share a beginning or a length with another are told apart.
    EXPECT_EQ (ValueKindFromName ("stringlist"), Tavi::DynamicValue::Kind::StringList);
    EXPECT_EQ (ValueKindFromName ("string"), Tavi::DynamicValue::Kind::String);
    EXPECT_EQ (PenKindFromName ("cutFillBackground"), EDB::PenKind::CutFillBackground);
}

TEST (ProjectFileFormat, VariationsAreFourPrintableCharactersOrNone)
{
    EXPECT_EQ (VariationFromText (""), Tavi::UInt32 (0));
    EXPECT_EQ (VariationFromText ("CORN"), Tavi::UInt32 (0x434F524E));
    EXPECT_EQ (VariationFromText (VariationToText (0x20217E41)), Tavi::UInt32 (0x20217E41));
    for (const char* bad : { "COR", "CORNE", "CO\tN", "CO\x7FN", "CO\xC3\xA4" })
        EXPECT_FALSE (VariationFromText (bad).has_value ()) << bad;
}
