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
    // Every one of the 128 bits moves every bit of the result.
    UInt64 MixedHash () const
    {
        const Halves h = GetHalves ();
        return Mix (h.first ^ Mix (h.second + 0x9E3779B97F4A7C15ull));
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
    // The final mix of MurmurHash3.
    static constexpr UInt64 Mix (UInt64 x)
    {
        x ^= x >> 33;
        x *= 0xFF51AFD7ED558CCDull;
        x ^= x >> 33;
        x *= 0xC4CEB9FE1A85EC53ull;
        x ^= x >> 33;
        return x;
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
