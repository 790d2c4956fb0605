#include "Guid.hpp"

#include <bit>
#include <cerrno>
#include <string_view>
#include <system_error>
#include <type_traits>

#include <sys/random.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "UniString.hpp"

namespace Tavi {

namespace {

#if !defined(__SSE2__)
constexpr UInt64 EveryByte (UInt8 b)
{
    return 0x0101010101010101ull * b;
}

// Eight hexadecimal digits, the first one at the lowest address, as a 32-bit value; false
// when any of the eight bytes is not a digit of either case. Each byte is tested for the
// ranges '0'-'9' and 'a'-'f' (after setting the lower-case bit) in parallel: adding
// 0x80 - low sets a byte's high bit exactly when the byte is at least low, and no byte
// carries into the next because all of them are below 0x80 by then.
inline bool HexWord (UInt64 x, UInt32& value)
{
    if ((x & EveryByte (0x80)) != 0)
        return false;
    const auto inRange = [] (UInt64 bytes, UInt8 low, UInt8 high) {
        return (bytes + EveryByte (UInt8 (0x80 - low))) & ~(bytes + EveryByte (UInt8 (0x7F - high))) & EveryByte (0x80);
    };
    const UInt64 digit = inRange (x, '0', '9');
    const UInt64 letter = inRange (x | EveryByte (0x20), 'a', 'f');
    if ((digit | letter) != EveryByte (0x80))
        return false;
    // Nibble values: the low four bits, plus 9 for letters ('a' and 'A' have 1 there).
    UInt64 v = (x & EveryByte (0x0F)) + (letter >> 7) * 9;
    if constexpr (std::endian::native == std::endian::little) {
        // Byte i holds digit i: join neighbours into bytes, then bytes into pairs, then the
        // pairs, the earlier one always the more significant.
        v = ((v << 4) | (v >> 8)) & 0x00FF00FF00FF00FFull;
        v = ((v << 8) | (v >> 16)) & 0x0000FFFF0000FFFFull;
        value = UInt32 ((v << 16) | (v >> 32));
    } else {
        UInt32 w = 0;
        for (int shift = 56; shift >= 0; shift -= 8)
            w = (w << 4) | UInt32 ((v >> shift) & 0xF);
        value = w;
    }
    return true;
}
#endif

}  // namespace

Guid::Guid (const char* text)
{
    Guid parsed;
    if (text != nullptr && TryParse (text, parsed))
        *this = parsed;
}

namespace {

// The 32 digits of the text, in either form, in four words of eight, each word loaded as it
// lies in memory; false when its length, braces or separators are wrong.
inline bool LoadDigitWords (std::string_view text, UInt64 (&words)[4])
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
    const auto load = [] (const char* p, std::size_t n) {
        UInt64 x = 0;
        std::memcpy (&x, p, n);
        return x;
    };
    const auto join = [] (UInt64 first, UInt64 second) {
        if constexpr (std::endian::native == std::endian::little)
            return first | (second << 32);
        else
            return (first >> 32) << 32 | (second >> 32);
    };
    words[0] = load (s, 8);
    words[1] = join (load (s + 9, 4), load (s + 14, 4));
    words[2] = join (load (s + 19, 4), load (s + 24, 4));
    words[3] = load (s + 28, 8);
    return true;
}

#if defined(__SSE2__)
// The value of the digits in Guid's own layout, in a vector register; false when any is no
// hexadecimal digit. Sixteen digits at a time. Signed byte compares leave bytes of 0x80 and
// above out of both ranges.
inline bool DecodeDigitWords (const UInt64 (&words)[4], __m128i& value)
{
    const auto decode = [] (__m128i x, __m128i& pairs) {
        const __m128i digit = _mm_and_si128 (_mm_cmpgt_epi8 (x, _mm_set1_epi8 ('0' - 1)), _mm_cmplt_epi8 (x, _mm_set1_epi8 ('9' + 1)));
        const __m128i lower = _mm_or_si128 (x, _mm_set1_epi8 (0x20));
        const __m128i letter =
            _mm_and_si128 (_mm_cmpgt_epi8 (lower, _mm_set1_epi8 ('a' - 1)), _mm_cmplt_epi8 (lower, _mm_set1_epi8 ('f' + 1)));
        const __m128i nibbles = _mm_add_epi8 (_mm_and_si128 (x, _mm_set1_epi8 (0x0F)), _mm_and_si128 (letter, _mm_set1_epi8 (9)));
        // Each 16-bit lane holds two digits, the first in its low byte.
        pairs = _mm_or_si128 (_mm_and_si128 (_mm_slli_epi16 (nibbles, 4), _mm_set1_epi16 (0xF0)), _mm_srli_epi16 (nibbles, 8));
        return _mm_movemask_epi8 (_mm_or_si128 (digit, letter)) == 0xFFFF;
    };
    __m128i low, high;
    const bool ok = decode (_mm_set_epi64x (Int64 (words[1]), Int64 (words[0])), low) &&
                    decode (_mm_set_epi64x (Int64 (words[3]), Int64 (words[2])), high);
    if (!ok)
        return false;
    // Digit bytes in text order; the first three fields are numbers, stored the machine's way
    // round (this path is x86 only, little-endian): reverse the bytes of the first four and of
    // each of the next two pairs.
    const __m128i digits = _mm_packus_epi16 (low, high);
    const __m128i pairSwapped = _mm_or_si128 (_mm_slli_epi16 (digits, 8), _mm_srli_epi16 (digits, 8));
    const __m128i fields = _mm_shufflelo_epi16 (pairSwapped, _MM_SHUFFLE (3, 2, 0, 1));
    value = _mm_unpacklo_epi64 (fields, _mm_unpackhi_epi64 (digits, digits));
    return true;
}
#endif

}  // namespace

bool Guid::TryParse (std::string_view text, Guid& result)
{
    UInt64 words[4];
    if (!LoadDigitWords (text, words))
        return false;
#if defined(__SSE2__)
    __m128i value;
    if (!DecodeDigitWords (words, value))
        return false;
    // The whole value is stored at once, so the two 8-byte halves every reader takes are
    // forwarded from one store instead of waiting for narrow ones.
    static_assert (sizeof (Guid) == sizeof value && std::is_trivially_copyable_v<Guid>);
    std::memcpy (static_cast<void*> (&result), &value, sizeof value);
    return true;
#else
    UInt8 bytes[16];
    UInt32 w[4] = {};
    const bool ok = HexWord (words[0], w[0]) && HexWord (words[1], w[1]) && HexWord (words[2], w[2]) && HexWord (words[3], w[3]);
    if (!ok)
        return false;
    for (int i = 0; i < 16; ++i)
        bytes[i] = UInt8 (w[i / 4] >> (24 - 8 * (i % 4)));
    std::array<UInt8, 8> tail;
    std::memcpy (tail.data (), bytes + 8, 8);
    result = Guid (UInt32 (bytes[0]) << 24 | UInt32 (bytes[1]) << 16 | UInt32 (bytes[2]) << 8 | bytes[3], UInt16 (bytes[4] << 8 | bytes[5]),
                   UInt16 (bytes[6] << 8 | bytes[7]), tail);
    return true;
#endif
}

Guid Guid::FromText (std::string_view text)
{
#if defined(__SSE2__)
    UInt64 words[4];
    __m128i value;
    if (!LoadDigitWords (text, words) || !DecodeDigitWords (words, value))
        return Guid ();
    // Each half taken out of the register on its own, so that the value is returned in two
    // registers rather than stored whole and read back in halves (the empty asm keeps the
    // compiler from joining them again).
    Halves halves { UInt64 (_mm_cvtsi128_si64 (value)), UInt64 (_mm_cvtsi128_si64 (_mm_unpackhi_epi64 (value, value))) };
#if defined(__GNUC__)
    asm ("" : "+r"(halves.first), "+r"(halves.second));
#endif
    Guid guid;
    std::memcpy (static_cast<void*> (&guid), &halves, sizeof halves);
    return guid;
#else
    Guid guid;
    return TryParse (text, guid) ? guid : Guid ();
#endif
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
