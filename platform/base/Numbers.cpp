#include "Numbers.hpp"

#include <charconv>
#include <cmath>

namespace Tavi {

namespace {

// A '+' sign is accepted before a digit or a decimal point, as the C library accepts it.
std::string_view WithoutPlus (std::string_view text)
{
    if (text.size () > 1 && text[0] == '+' && ((text[1] >= '0' && text[1] <= '9') || text[1] == '.'))
        text.remove_prefix (1);
    return text;
}

}  // namespace

bool ParseReal (std::string_view text, double& value)
{
    text = WithoutPlus (text);
    if (text.empty ())
        return false;
    double parsed = 0.0;
    const auto [end, error] = std::from_chars (text.data (), text.data () + text.size (), parsed, std::chars_format::general);
    if (error != std::errc () || end != text.data () + text.size () || !std::isfinite (parsed))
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
    char buffer[64];
    const auto [end, error] = std::to_chars (buffer, buffer + sizeof buffer, value);
    return error == std::errc () ? std::string (buffer, end) : std::string ();
}

std::string FormatRealLikePrintf (std::string_view spec, char conversion, double value)
{
    bool left = false, plus = false, space = false, zero = false, alternate = false;
    std::size_t i = spec.empty () || spec[0] != '%' ? 0 : 1;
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
        zero = false;
    } else {
        std::chars_format format = std::chars_format::fixed;
        if (conversion == 'e' || conversion == 'E')
            format = std::chars_format::scientific;
        else if (conversion == 'g' || conversion == 'G')
            format = std::chars_format::general;
        if ((conversion == 'g' || conversion == 'G') && precision == 0)
            precision = 1;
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
