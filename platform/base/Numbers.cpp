/*
 * Reads and writes numbers through std::from_chars and std::to_chars, so the process locale has no
 * effect. Reading and shortest writing of a double first try plain arithmetic on a few digits and
 * fall back on the library when the number does not fit; a shortcut must give exactly what the
 * library gives. The parsers set their output only on success. FormatFixed passes its precision on
 * as a printf specification and shares that formatter.
 */
#include "Numbers.hpp"

#include <charconv>
#include <cmath>
#include <cstring>

namespace Tavi {

namespace {

// A '+' sign is accepted before a digit or a decimal point, as the C library accepts it.
std::string_view WithoutPlus (std::string_view text)
{
    // std::from_chars refuses a leading plus, so it is dropped here. Texts such as "+-5" and
    // "+inf" keep theirs, and the later conversion then refuses them.
    if (text.size () > 1 && text[0] == '+' && ((text[1] >= '0' && text[1] <= '9') || text[1] == '.'))
        text.remove_prefix (1);
    return text;
}

// Powers of ten that are exact doubles.
constexpr double ExactPowersOfTen[] = { 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };

// "[-]digits[.digits]" with at most 15 significant digits: the digits as an integer and the
// number of decimals. Such an integer and the power of ten are exact doubles, so one
// division rounds correctly, as a full conversion does.
bool ParsePlainDecimal (std::string_view text, double& value)
{
    const char* p = text.data ();
    const char* const end = p + text.size ();
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;
    UInt64 mantissa = 0;
    int digits = 0;       // significant, leading zeros not counted
    int decimals = 0;
    bool any = false;
    for (; p != end && *p >= '0' && *p <= '9'; ++p) {
        any = true;
        if (mantissa != 0 || *p != '0')
            ++digits;
        mantissa = mantissa * 10 + UInt64 (*p - '0');
        // The limit is checked after the digit was added, so the mantissa may briefly have 16
        // digits, which UInt64 holds. On success at most 15 remain, below 2^53.
        if (digits > 15)
            return false;
    }
    if (p != end && *p == '.') {
        ++p;
        for (; p != end && *p >= '0' && *p <= '9'; ++p) {
            any = true;
            if (mantissa != 0 || *p != '0')
                ++digits;
            mantissa = mantissa * 10 + UInt64 (*p - '0');
            ++decimals;
            // The bound on decimals keeps the index within the table, whose last entry is 10^22.
            // Leading zeros count as decimals but not as digits: "0.0025" has 2 digits and 4
            // decimals.
            if (digits > 15 || decimals > 22)
                return false;
        }
    }
    // False means only that the short path does not apply: "1e3" stops at the e and is left to the
    // full conversion, as are "", "-" and ".".
    if (!any || p != end)
        return false;
    const double magnitude = double (mantissa) / ExactPowersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
    return true;
}

// Significant digits of an integer below 2^53 and its count of trailing zeros.
int DecimalDigits (UInt64 n, char* digits)
{
    char reversed[24];
    int count = 0;
    do {
        reversed[count++] = char ('0' + n % 10);
        n /= 10;
    } while (n != 0);
    for (int i = 0; i < count; ++i)
        digits[i] = reversed[count - 1 - i];
    return count;
}

// The shortest form of value = digits * 10^exponent10 (digits without trailing zeros), as
// std::to_chars chooses it: fixed unless scientific is shorter.
USize WriteShortest (bool negative, const char* digits, int count, int exponent10, char* out)
{
    char* p = out;
    if (negative)
        *p++ = '-';
    // Fixed length: the integer part and the decimals.
    const int pointAt = count + exponent10;   // digits before the decimal point
    // Digits "15" with exponent -1 have pointAt 1 and take 3 characters as 1.5; digit "1" with
    // exponent -3 has pointAt -2 and takes 2 + 2 + 1 = 5 as 0.001. The sign is left out of both
    // lengths, since it adds the same to each.
    const int fixedLength = pointAt >= count ? pointAt : pointAt > 0 ? count + 1 : 2 - pointAt + count;
    const int sciExponent = pointAt - 1;
    const int absExponent = sciExponent < 0 ? -sciExponent : sciExponent;
    const int sciLength = count + (count > 1 ? 1 : 0) + 2 + (absExponent >= 100 ? 3 : 2);
    // A tie goes to fixed: 0.001 and 1e-03 both take 5 characters. 100000 takes 6 against 5 for
    // 1e+05, so it is written in scientific form.
    if (fixedLength <= sciLength) {
        if (pointAt >= count) {
            std::memcpy (p, digits, USize (count));
            p += count;
            std::memset (p, '0', USize (pointAt - count));
            p += pointAt - count;
        } else if (pointAt > 0) {
            std::memcpy (p, digits, USize (pointAt));
            p += pointAt;
            *p++ = '.';
            std::memcpy (p, digits + pointAt, USize (count - pointAt));
            p += count - pointAt;
        } else {
            *p++ = '0';
            *p++ = '.';
            std::memset (p, '0', USize (-pointAt));
            p += -pointAt;
            std::memcpy (p, digits, USize (count));
            p += count;
        }
    } else {
        *p++ = digits[0];
        if (count > 1) {
            *p++ = '.';
            std::memcpy (p, digits + 1, USize (count - 1));
            p += count - 1;
        }
        *p++ = 'e';
        *p++ = sciExponent < 0 ? '-' : '+';
        if (absExponent >= 100)
            *p++ = char ('0' + absExponent / 100);
        *p++ = char ('0' + absExponent / 10 % 10);
        *p++ = char ('0' + absExponent % 10);
    }
    return USize (p - out);
}

}  // namespace

bool FromCharsReal (std::string_view text, double& value)
{
    if (ParsePlainDecimal (text, value))
        return true;
    double parsed = 0.0;
    const auto [end, error] = std::from_chars (text.data (), text.data () + text.size (), parsed, std::chars_format::general);
    // A number followed by other text stops before the end, and one out of range, such as 1e999,
    // sets the error; both are refused and value keeps its old content.
    if (error != std::errc () || end != text.data () + text.size () || text.empty ())
        return false;
    value = parsed;
    return true;
}

USize FormatShortest (double value, char* buffer)
{
    // Integers and numbers of few decimals below 2^53: their digits are the shortest form,
    // since a decimal of at most 15 digits is the only one of its length that reads back
    // as this double.
    const double magnitude = std::fabs (value);
    // Zero must not enter: the loop that strips trailing zeros would never end for n = 0. NaN and
    // infinity fail the first comparison and go to the library too.
    if (magnitude < 9007199254740992.0 && magnitude != 0.0) {
        for (int decimals = 0; decimals <= 4; ++decimals) {
            const double scaled = magnitude * ExactPowersOfTen[decimals];
            if (scaled >= 1e15)
                break;
            const double whole = double (Int64 (scaled));   // scaled is below 1e15
            // The product may have been rounded to a whole number, so dividing back must give the
            // same double. For 2.5, no decimals gives 2 against 2.5 and fails; one decimal gives
            // 25, and 25 / 10 is 2.5.
            if (whole != scaled || whole / ExactPowersOfTen[decimals] != magnitude)
                continue;
            UInt64 n = UInt64 (whole);
            int exponent10 = -decimals;
            // WriteShortest expects no trailing zeros: 1200 becomes 12 with exponent 2.
            while (n % 10 == 0) {
                n /= 10;
                ++exponent10;
            }
            char digits[24];
            const int count = DecimalDigits (n, digits);
            return WriteShortest (std::signbit (value), digits, count, exponent10, buffer);
        }
    }
    const auto [end, error] = std::to_chars (buffer, buffer + ShortestRealBufferSize, value);
    // Neither path writes a terminating zero, so the caller must use the returned length; 0 means
    // that the conversion failed.
    return error == std::errc () ? USize (end - buffer) : 0;
}

bool ParseReal (std::string_view text, double& value)
{
    text = WithoutPlus (text);
    double parsed = 0.0;
    if (!FromCharsReal (text, parsed) || !std::isfinite (parsed))
        return false;
    value = parsed;
    return true;
}

bool ParseInteger (std::string_view text, Int64& value)
{
    text = WithoutPlus (text);
    if (text.empty ())
        return false;
    Int64 parsed = 0;
    const auto [end, error] = std::from_chars (text.data (), text.data () + text.size (), parsed, 10);
    // Overflow is an error here, not a wrap: 9223372036854775808 is one above the largest Int64
    // and is refused.
    if (error != std::errc () || end != text.data () + text.size ())
        return false;
    value = parsed;
    return true;
}

std::string FormatFixed (double value, int decimals)
{
    return FormatRealLikePrintf ("%." + std::to_string (decimals < 0 ? 0 : decimals), 'f', value);
}

std::string FormatShortest (double value)
{
    char buffer[ShortestRealBufferSize];
    return std::string (buffer, FormatShortest (value, buffer));
}

std::string FormatRealLikePrintf (std::string_view spec, char conversion, double value)
{
    bool left = false, plus = false, space = false, zero = false, alternate = false;
    std::size_t i = spec.empty () || spec[0] != '%' ? 0 : 1;
    // Flags may come in any order and repeat. A leading zero is taken as a flag, so "%08.2" gives
    // zero padding, width 8 and precision 2.
    for (; i < spec.size (); ++i) {
        const char c = spec[i];
        if (c == '-') left = true;
        else if (c == '+') plus = true;
        else if (c == ' ') space = true;
        else if (c == '0') zero = true;
        else if (c == '#') alternate = true;
        else break;
    }
    std::size_t width = 0;
    for (; i < spec.size () && spec[i] >= '0' && spec[i] <= '9'; ++i)
        width = width * 10 + std::size_t (spec[i] - '0');
    int precision = 6;
    if (i < spec.size () && spec[i] == '.') {
        precision = 0;
        for (++i; i < spec.size () && spec[i] >= '0' && spec[i] <= '9'; ++i)
            precision = precision * 10 + (spec[i] - '0');
    }
    if (precision > 500)
        precision = 500;

    const bool upper = conversion == 'F' || conversion == 'E' || conversion == 'G';
    std::string digits;
    const bool negative = std::signbit (value);
    const double magnitude = std::fabs (value);
    if (std::isnan (value) || std::isinf (value)) {
        digits = std::isnan (value) ? "nan" : "inf";
        // nan and inf are padded with spaces even when the zero flag is given.
        zero = false;
    } else {
        std::chars_format format = std::chars_format::fixed;
        if (conversion == 'e' || conversion == 'E')
            format = std::chars_format::scientific;
        else if (conversion == 'g' || conversion == 'G')
            format = std::chars_format::general;
        if ((conversion == 'g' || conversion == 'G') && precision == 0)
            precision = 1;
        // The largest double has 309 digits before the point, so 400 more than the precision
        // leaves room for it.
        std::string buffer (std::size_t (precision) + 400, '\0');
        const auto [end, error] = std::to_chars (buffer.data (), buffer.data () + buffer.size (), magnitude, format, precision);
        digits.assign (buffer.data (), error == std::errc () ? end : buffer.data ());
        if (alternate && digits.find ('.') == std::string::npos) {
            const std::size_t exponent = digits.find ('e');
            digits.insert (exponent == std::string::npos ? digits.size () : exponent, ".");
        }
    }
    if (upper)
        for (char& c : digits)
            if (c >= 'a' && c <= 'z')
                c = char (c - 'a' + 'A');
    const std::string sign = negative ? "-" : plus ? "+" : space ? " " : "";
    std::string result;
    // Width is a minimum, so longer text is not cut. With "%08.2" and -3.14159, sign and digits
    // take 5 characters and 3 zeros go between them: -0003.14. The left flag is tested before the
    // zero flag and so overrides it.
    if (sign.size () + digits.size () >= width)
        result = sign + digits;
    else if (left)
        result = sign + digits + std::string (width - sign.size () - digits.size (), ' ');
    else if (zero)
        result = sign + std::string (width - sign.size () - digits.size (), '0') + digits;
    else
        result = std::string (width - sign.size () - digits.size (), ' ') + sign + digits;
    return result;
}

}  // namespace Tavi
