/*
 * Checks how text is made fit to show in messages: EscapeControlCharacters replaces control
 * characters and bytes that are not valid UTF-8, and QuotedPrefix quotes a text and shortens it.
 */
#include <gtest/gtest.h>

#include "base/TextEscaping.hpp"

using namespace Tavi;

TEST (TextEscaping, ControlCharactersAndInvalidUTF8AreEscapedPrintableTextIsKept)
{
    // The C1 case is split into two literals because a hex escape would otherwise take in the
    // digits 31. A backslash is doubled only where the text would read as one of the escapes, so
    // a\b stays.
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        { "Wall \xC3\xA4\xE2\x82\xAC\xF0\x9F\x8F\xA0", "Wall \xC3\xA4\xE2\x82\xAC\xF0\x9F\x8F\xA0" },
        { "a\x1b[2Jb", "a\\e[2Jb" },
        { "line\nnext\r\t", "line\\nnext\\r\\t" },
        { std::string ("\x00\x07\x7f", 3), "\\x00\\x07\\x7F" },
        { "\xC2\x9B" "31m", "\\u{9B}31m" },                 // C1 control sequence introducer
        { "\xC2\xA0", "\xC2\xA0" },                          // no-break space is printable
        { "\xFF\xC3", "\\xFF\\xC3" },                        // invalid and truncated
        { "\xC0\xAF", "\\xC0\\xAF" },                        // overlong '/'
        { "\xED\xA0\x80", "\\xED\\xA0\\x80" },               // surrogate
        { "C:\\x1b", "C:\\\\x1b" },                          // a backslash that would read as an escape
        { "a\\b", "a\\b" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (EscapeControlCharacters (c.text), c.shown) << c.shown;
}

TEST (TextEscaping, QuotedPrefixCutsOnACharacterBoundary)
{
    EXPECT_EQ (QuotedPrefix (""), "\"\"");
    // A text of exactly the limit is shown whole; one byte more brings the cut and the three dots.
    EXPECT_EQ (QuotedPrefix (std::string (QuotedPrefixLength, 'x')), "\"" + std::string (QuotedPrefixLength, 'x') + "\"");
    EXPECT_EQ (QuotedPrefix (std::string (QuotedPrefixLength + 1, 'x')), "\"" + std::string (QuotedPrefixLength, 'x') + "...\"");
    // A two-byte character across the cut is left out whole.
    const std::string across = std::string (QuotedPrefixLength - 1, 'x') + "\xC3\xA4" + "tail";
    // The limit counts bytes: one is left at the cut and the character needs two, so one byte less
    // than the limit is shown.
    EXPECT_EQ (QuotedPrefix (across), "\"" + std::string (QuotedPrefixLength - 1, 'x') + "...\"");
    EXPECT_EQ (QuotedPrefix ("3\x1b"), "\"3\\e\"");
}
