#pragma once
// Text from outside input on its way to a person: escaped so that a file cannot send
// control sequences to the user's terminal, and quoted in messages as a short prefix so
// that a huge bad value is not echoed whole.
#include <string>
#include <string_view>

namespace Tavi {

// The text with control characters (C0, DEL, C1) written as \n, \t, \e, \xNN or \u{NN}
// and every byte that is not part of valid UTF-8 written as \xNN; a backslash is doubled
// only in front of what would read as an escape. Valid printable UTF-8 is kept.
std::string EscapeControlCharacters (std::string_view text);

// How many bytes of a value a message quotes at most.
constexpr std::size_t QuotedPrefixLength = 40;

// "value" with control characters escaped, cut after QuotedPrefixLength bytes (on a
// character boundary) and marked "..." when it was cut.
std::string QuotedPrefix (std::string_view text);

}  // namespace Tavi
