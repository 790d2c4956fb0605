#include "Guid.hpp"

#include <cerrno>
#include <string_view>
#include <system_error>

#include <sys/random.h>

#include "UniString.hpp"

namespace Tavi {

namespace {

// Hexadecimal digit values, 0xFF for every other byte.
struct HexTable {
    UInt8 value[256];
    constexpr HexTable () : value ()
    {
        for (int i = 0; i < 256; ++i)
            value[i] = 0xFF;
        for (int i = 0; i < 10; ++i)
            value['0' + i] = UInt8 (i);
        for (int i = 0; i < 6; ++i) {
            value['a' + i] = UInt8 (10 + i);
            value['A' + i] = UInt8 (10 + i);
        }
    }
};
constexpr HexTable Hex;

}  // namespace

Guid::Guid (const char* text)
{
    Guid parsed;
    if (text != nullptr && TryParse (text, parsed))
        *this = parsed;
}

bool Guid::TryParse (std::string_view text, Guid& result)
{
    const char* s = text.data ();
    if (text.size () == 38) {
        if (s[0] != '{' || s[37] != '}')
            return false;
        ++s;
    } else if (text.size () != 36) {
        return false;
    }
    if (s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-')
        return false;
    UInt8 bad = 0;
    const auto hex = [&bad] (const char* digits, int count) {
        UInt64 value = 0;
        for (int i = 0; i < count; ++i) {
            const UInt8 d = Hex.value[static_cast<unsigned char> (digits[i])];
            bad |= d;
            value = (value << 4) | (d & 0xF);
        }
        return value;
    };
    const UInt64 a = hex (s, 8), b = hex (s + 9, 4), c = hex (s + 14, 4), d = hex (s + 19, 4), e = hex (s + 24, 12);
    // Only 0xFF has the high bit among the table's values.
    if ((bad & 0x80) != 0)
        return false;
    std::array<UInt8, 8> tail {};
    tail[0] = UInt8 (d >> 8);
    tail[1] = UInt8 (d);
    for (int i = 0; i < 6; ++i)
        tail[2 + i] = UInt8 (e >> (8 * (5 - i)));
    result = Guid (UInt32 (a), UInt16 (b), UInt16 (c), tail);
    return true;
}

Guid Guid::Generate ()
{
    // Straight from the kernel's generator: seeded by the system, shared by no sequence
    // that another process or thread could repeat.
    std::array<UInt8, 16> bytes {};
    std::size_t filled = 0;
    while (filled < bytes.size ()) {
        const ssize_t got = ::getrandom (bytes.data () + filled, bytes.size () - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw std::system_error (errno, std::generic_category (), "no random source for a GUID");
        }
        filled += std::size_t (got);
    }
    // Version 4 in the high nibble of the third field, variant 1 (10xx) in the first tail byte.
    const UInt32 d1 = UInt32 (bytes[0]) << 24 | UInt32 (bytes[1]) << 16 | UInt32 (bytes[2]) << 8 | bytes[3];
    const UInt16 d2 = UInt16 (bytes[4] << 8 | bytes[5]);
    const UInt16 d3 = UInt16 (((bytes[6] << 8 | bytes[7]) & 0x0FFF) | 0x4000);
    std::array<UInt8, 8> tail {};
    for (int i = 0; i < 8; ++i)
        tail[i] = bytes[8 + i];
    tail[0] = UInt8 ((tail[0] & 0x3F) | 0x80);
    return Guid (d1, d2, d3, tail);
}

std::string Guid::ToString (Case letterCase, bool braces) const
{
    char buffer[TextLength];
    return std::string (buffer, ToChars (buffer, letterCase, braces));
}

USize Guid::ToChars (char* buffer, Case letterCase, bool braces) const
{
    const char* const hex = letterCase == Case::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char* p = buffer;
    const auto put = [&] (UInt64 value, int digits) {
        for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
            *p++ = hex[(value >> shift) & 0xF];
    };
    if (braces)
        *p++ = '{';
    put (data1, 8);
    *p++ = '-';
    put (data2, 4);
    *p++ = '-';
    put (data3, 4);
    *p++ = '-';
    put (UInt64 (data4[0]) << 8 | data4[1], 4);
    *p++ = '-';
    for (int i = 2; i < 8; ++i)
        put (data4[i], 2);
    if (braces)
        *p++ = '}';
    return USize (p - buffer);
}

UniString Guid::ToUniString (Case letterCase) const
{
    return UniString (ToString (letterCase));
}

UInt32 Guid::GenerateHashValue () const
{
    const UInt32 w1 = data1;
    const UInt32 w2 = (UInt32 (data2) << 16) | data3;
    const UInt32 w3 = (UInt32 (data4[0]) << 24) | (UInt32 (data4[1]) << 16) | (UInt32 (data4[2]) << 8) | data4[3];
    const UInt32 w4 = (UInt32 (data4[4]) << 24) | (UInt32 (data4[5]) << 16) | (UInt32 (data4[6]) << 8) | data4[7];
    return w1 + w2 + w3 + w4;
}

bool Guid::operator< (const Guid& other) const
{
    if (data1 != other.data1)
        return data1 < other.data1;
    if (data2 != other.data2)
        return data2 < other.data2;
    if (data3 != other.data3)
        return data3 < other.data3;
    return data4 < other.data4;
}

}  // namespace Tavi
