#pragma once
// 128-bit identifiers: class GUIDs, attribute GUIDs, group and set ids.
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "Types.hpp"

namespace Tavi {

class UniString;

class Guid {
public:
    enum class Case { Upper, Lower };

    constexpr Guid () = default;
    constexpr Guid (UInt32 data1, UInt16 data2, UInt16 data3, std::array<UInt8, 8> data4)
        : data1 (data1), data2 (data2), data3 (data3), data4 (data4) {}
    // Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (braces optional, either letter case).
    // Unparsable text gives the null Guid; use TryParse to tell the two apart.
    explicit Guid (const char* text);
    explicit Guid (const std::string& text) : Guid (text.c_str ()) {}

    static bool TryParse (std::string_view text, Guid& result);
    // The same text read to its value, or the null Guid when it does not parse: for readers
    // that refuse the null Guid anyway. The value comes back in registers, not through
    // memory the caller reads again.
    static Guid FromText (std::string_view text);
    static Guid Generate ();

    bool IsNull () const
    {
        const Halves h = GetHalves ();
        return (h.first | h.second) == 0;
    }
    void Clear () { *this = Guid (); }

    // Brace form, upper case by default.
    std::string ToString (Case letterCase = Case::Upper, bool braces = true) const;
    // The brace form into a buffer of at least TextLength bytes; returns the length.
    static constexpr USize TextLength = 38;
    USize ToChars (char* buffer, Case letterCase = Case::Upper, bool braces = true) const;
    UniString ToUniString (Case letterCase = Case::Upper) const;

    // Sum of the four 32-bit words, the host's hash: GUIDs whose words trade amounts (or
    // that differ only in word order) collide, so hashed containers use MixedHash.
    UInt32 GenerateHashValue () const;
    // Every one of the 128 bits moves the bits of the result; GUIDs that differ in one half
    // only never collide. Two independent products keep it short: it runs for every object
    // a stored set creates.
    UInt64 MixedHash () const
    {
        const Halves h = GetHalves ();
        // A product carries a bit only upwards: each half is folded onto itself first.
        const UInt64 a = h.first ^ (h.first >> 32);
        const UInt64 b = h.second ^ (h.second >> 32);
        UInt64 x = (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full);
        x ^= x >> 32;
        x *= 0xD6E8FEB86659FD93ull;
        return x ^ (x >> 32);
    }

    UInt32 GetData1 () const { return data1; }
    UInt16 GetData2 () const { return data2; }
    UInt16 GetData3 () const { return data3; }
    const std::array<UInt8, 8>& GetData4 () const { return data4; }

    // Two 64-bit compares instead of eleven member compares: GUIDs are compared per element
    // while criteria are evaluated.
    bool operator== (const Guid& other) const
    {
        const Halves a = GetHalves ();
        const Halves b = other.GetHalves ();
        return a.first == b.first && a.second == b.second;
    }
    bool operator< (const Guid& other) const;

private:
    struct Halves {
        UInt64 first;
        UInt64 second;
    };
    Halves GetHalves () const
    {
        Halves h;
        std::memcpy (&h, this, sizeof h);
        return h;
    }
    UInt32 data1 = 0;
    UInt16 data2 = 0;
    UInt16 data3 = 0;
    std::array<UInt8, 8> data4 {};
};

inline const Guid NullGuid {};

// Object id of the object database: 128 bits with a textual form (the brace GUID text).
class Id {
public:
    Id () = default;
    explicit Id (const Guid& guid) : guid (guid) {}
    // Accepts the brace-enclosed GUID text; anything else gives the null id.
    explicit Id (const std::string& text) : guid (text) {}
    explicit Id (const char* text) : guid (text) {}

    static Id Generate () { return Id (Guid::Generate ()); }

    bool IsNull () const { return guid.IsNull (); }
    std::string ToString () const { return guid.ToString (); }
    const Guid& GetGuid () const { return guid; }
    UInt32 GenerateHashValue () const { return guid.GenerateHashValue (); }
    UInt64 MixedHash () const { return guid.MixedHash (); }

    bool operator== (const Id& other) const = default;
    bool operator< (const Id& other) const { return guid < other.guid; }

private:
    Guid guid;
};

inline const Id NullId {};

}  // namespace Tavi

static_assert (sizeof (Tavi::Guid) == 16, "Guid must be 16 bytes without padding");

template <>
struct std::hash<Tavi::Guid> {
    std::size_t operator() (const Tavi::Guid& g) const noexcept { return std::size_t (g.MixedHash ()); }
};
template <>
struct std::hash<Tavi::Id> {
    std::size_t operator() (const Tavi::Id& id) const noexcept { return std::size_t (id.MixedHash ()); }
};
