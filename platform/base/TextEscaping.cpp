/*
 * Walks text one UTF-8 sequence at a time and writes each either unchanged or as a visible escape.
 * SequenceLength decides how many bytes belong together; EscapeControlCharacters consumes that
 * many, or one byte when the answer is 0, so each pass shortens the input and the loop ends.
 * QuotedPrefix cuts the raw text before escaping it, so no escape is split, but the quoted result
 * can be longer than QuotedPrefixLength.
 */
#include "TextEscaping.hpp"

#include <cstdio>

namespace Tavi {

namespace {

// Length of the valid UTF-8 sequence at the start of text, 0 when it is not one.
std::size_t SequenceLength (std::string_view text)
{
    // Plain char may be signed, which would break the comparisons below. The text must not be
    // empty, since byte 0 is read at once.
    const auto byte = [&] (std::size_t i) { return static_cast<unsigned char> (text[i]); };
    const unsigned char lead = byte (0);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, code = lead & 0x07;
    else
        return 0;
    if (text.size () < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte (i) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, 0x82, then 0x20AC.
        code = (code << 6) | (byte (i) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF.
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

std::string Hex (unsigned value)
{
    char buffer[8];
    std::snprintf (buffer, sizeof buffer, "\\x%02X", value & 0xFFu);
    return buffer;
}

}  // namespace

std::string EscapeControlCharacters (std::string_view text)
{
    std::string result;
    result.reserve (text.size ());
    while (!text.empty ()) {
        const std::size_t length = SequenceLength (text);
        const auto lead = static_cast<unsigned char> (text[0]);
        // Only one byte is consumed, so the bytes after it are tried afresh: E2 41 gives \xE2 and
        // then A.
        if (length == 0) {
            result += Hex (lead);
            text.remove_prefix (1);
            continue;
        }
        if (length == 1) {
            switch (lead) {
                case '\n': result += "\\n"; break;
                case '\r': result += "\\r"; break;
                case '\t': result += "\\t"; break;
                case 0x1B: result += "\\e"; break;
                // C:\dir keeps its single backslash, C:\new becomes C:\\new; a backslash at the
                // very end stays single.
                case '\\': result += (text.size () > 1 && (text[1] == 'x' || text[1] == 'u' || text[1] == 'n' ||
                                                           text[1] == 'r' || text[1] == 't' || text[1] == 'e' || text[1] == '\\'))
                                         ? "\\\\"
                                         : "\\";
                           break;
                default:
                    if (lead < 0x20 || lead == 0x7F)
                        result += Hex (lead);
                    else
                        result += char (lead);
            }
        } else if (length == 2 && lead == 0xC2 && static_cast<unsigned char> (text[1]) < 0xA0) {
            // C1 controls, U+0080..U+009F: some terminals act on them as on ESC sequences.
            char buffer[12];
            // After lead C2 the second byte equals the code point: C2 9B is U+009B.
            std::snprintf (buffer, sizeof buffer, "\\u{%02X}", unsigned (static_cast<unsigned char> (text[1])));
            result += buffer;
        } else {
            result.append (text.substr (0, length));
        }
        text.remove_prefix (length);
    }
    return result;
}

std::string QuotedPrefix (std::string_view text)
{
    std::string_view kept = text;
    // text[cut] is the first byte left out. A three-byte character starting at offset 39 has
    // continuation bytes at 40 and 41, so the cut moves back from 40 to 39.
    if (kept.size () > QuotedPrefixLength) {
        std::size_t cut = QuotedPrefixLength;
        // Back off to the start of a character so that the prefix stays valid UTF-8.
        while (cut > 0 && (static_cast<unsigned char> (text[cut]) & 0xC0) == 0x80)
            --cut;
        kept = text.substr (0, cut);
    }
    return "\"" + EscapeControlCharacters (kept) + (kept.size () < text.size () ? "...\"" : "\"");
}

}  // namespace Tavi
