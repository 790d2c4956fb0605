#pragma once
// Numbers as text, the same under every locale: '.' is the decimal separator, no digit
// grouping. Files, channels, the toolkit and the command line all go through these, never
// through the C library's locale-dependent conversions.
#include <string>
#include <string_view>

#include "Types.hpp"

namespace Tavi {

// The whole text as a finite decimal number ("3.5", "-2", "+1e3"); no spaces, no
// hexadecimal, no "inf" or "nan".
bool ParseReal (std::string_view text, double& value);
// The whole text as a decimal integer in the range of the type, with an optional sign.
bool ParseInteger (std::string_view text, Int64& value);

// The whole text as std::from_chars reads a double (general format: no sign '+', no spaces;
// "inf" and "nan" are numbers here). Plain decimals of up to 15 digits take a short path
// that gives the same, correctly rounded value.
bool FromCharsReal (std::string_view text, double& value);

// Writes the shortest text that reads back as the same double, exactly as std::to_chars
// writes it, into the buffer (at least ShortestRealBufferSize bytes); returns its length.
// Integers and short decimals take a short path.
constexpr USize ShortestRealBufferSize = 32;
USize FormatShortest (double value, char* buffer);

// Fixed notation with the number of decimals ("3.50" for 3.5 and 2).
std::string FormatFixed (double value, int decimals);
// The shortest text that reads back as the same double ("0.1", "1e+300").
std::string FormatShortest (double value);

// A printf conversion of a real number (spec is "%[flags][width][.precision]" and conversion
// one of f F e E g G) written as the "C" locale writes it.
std::string FormatRealLikePrintf (std::string_view spec, char conversion, double value);

}  // namespace Tavi
