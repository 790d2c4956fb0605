/*
 * Compares the number conversions with the standard library's and with fixed tables.
 * FormatRealLikePrintf is held against snprintf, FormatShortest against std::to_chars and
 * FromCharsReal against std::from_chars, while ParseReal and ParseInteger have tables of accepted
 * and refused texts. Outputs start from odd values, so a refused text that still changes its
 * output is noticed.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>
#include <cstdio>
#include <limits>

#include "base/Numbers.hpp"

using namespace Tavi;

TEST (Numbers, RealFormattingMatchesTheCLocalesPrintf)
{
    const double values[] = { 0.0, -0.0, 3.5, -2.25, 0.125, 1234.5678, 1e-7, 6.02e23, 0.5, 1.5, 2.5, 999.9999,
                              std::numeric_limits<double>::max (), std::numeric_limits<double>::denorm_min (),
                              std::numeric_limits<double>::infinity (), -std::numeric_limits<double>::infinity () };
    // Each entry holds the percent sign with flags, width and precision; the loop joins the
    // conversion letter to it to form the printf format.
    const char* flagSets[] = { "%", "%.0", "%.2", "%.15", "%10.3", "%-10.1", "%+.2", "% .1", "%08.2", "%#.0", "%-+12.4" };
    for (const double value : values)
        for (const char* flags : flagSets)
            for (const char conversion : { 'f', 'F', 'e', 'E', 'g', 'G' }) {
                if (conversion == 'f' && std::fabs (value) > 1e300 && flags == std::string ("%.15"))
                    continue;
                const std::string format = std::string (flags) + conversion;
                // The longest result is the largest double with %.15F: 309 digits, a point and 15
                // decimals make 325 characters, which fit.
                char expected[512];
                std::snprintf (expected, sizeof expected, format.c_str (), value);
                EXPECT_EQ (FormatRealLikePrintf (flags, conversion, value), expected) << format << " " << value;
            }
}

TEST (Numbers, ParsingTakesTheWholeTextOnly)
{
    // A leading plus is accepted, though std::from_chars refuses one. The text +-1 must still
    // fail, which merely dropping the plus would let through as -1.
    const struct {
        const char* text;
        bool ok;
        double value;
    } reals[] = {
        { "3.5", true, 3.5 },   { "-2", true, -2.0 },    { "+1e3", true, 1000.0 }, { ".5", true, 0.5 },
        { "3,5", false, 0 },    { " 3.5", false, 0 },    { "3.5 ", false, 0 },     { "", false, 0 },
        { "+-1", false, 0 },    { "inf", false, 0 },     { "nan", false, 0 },      { "1e999", false, 0 },
        { "0x10", false, 0 },   { "+", false, 0 },       { "-", false, 0 },
    };
    for (const auto& c : reals) {
        double value = -99.0;
        EXPECT_EQ (ParseReal (c.text, value), c.ok) << c.text;
        EXPECT_EQ (value, c.ok ? c.value : -99.0) << c.text;
    }
    // Both ends of the Int64 range are accepted, and the first value above it is refused and not
    // wrapped round.
    const struct {
        const char* text;
        bool ok;
        Int64 value;
    } integers[] = {
        { "0", true, 0 }, { "+7", true, 7 }, { "-9223372036854775808", true, INT64_MIN }, { "9223372036854775807", true, INT64_MAX },
        { "9223372036854775808", false, 0 }, { "1.0", false, 0 }, { " 1", false, 0 }, { "", false, 0 }, { "+-1", false, 0 },
    };
    for (const auto& c : integers) {
        Int64 value = -99;
        EXPECT_EQ (ParseInteger (c.text, value), c.ok) << c.text;
        EXPECT_EQ (value, c.ok ? c.value : -99) << c.text;
    }
    EXPECT_EQ (FormatFixed (2.5, 2), "2.50");
    EXPECT_EQ (FormatShortest (0.1), "0.1");
}

// The short paths of the conversions must give exactly what the standard conversions give:
// files written before them, and files other builds write, read and compare byte for byte.
TEST (Numbers, ShortPathsAgreeWithTheStandardConversions)
{
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so it rounds to 9007199254740992.
    // 1e22 is the largest power of ten a double holds exactly; 1e23 is already rounded.
    std::vector<double> values = { 0.0, -0.0, 1.0, -1.0, 0.5, 2.5, 10.0, 100.0, 1000.0, 10000.0, 100000.0, 120000.0, 1e15, 1e16,
                                   123456789012345.0, 9007199254740991.0, 9007199254740993.0, 0.1, 0.2, 0.3, 0.0001, 0.00012, 1e-5,
                                   3.14159, 1234.5678, -0.125, 299792.458, 1e22, 1e23, 5e-324, 1.7976931348623157e308 };
    // Decimals of every length and scale, and their neighbours one ulp away.
    UInt64 seed = 12345;
    // The low bits of such a generator vary least, so the shift drops eleven of them. The fixed
    // seed keeps failures repeatable.
    const auto next = [&seed] { seed = seed * 6364136223846793005ull + 1442695040888963407ull; return seed >> 11; };
    for (int i = 0; i < 20000; ++i) {
        const double scale[] = { 1.0, 10.0, 100.0, 1000.0, 10000.0, 1e5, 1e8 };
        // A draw of 1234567 with scale 100 gives 234567 / 100 = 2345.67.
        const double v = double (Int64 (next () % 2000000) - 1000000) / scale[next () % 7];
        values.push_back (v);
        values.push_back (std::nextafter (v, 1e300));
    }
    for (const double v : values) {
        char expected[64];
        const auto [end, error] = std::to_chars (expected, expected + sizeof expected, v);
        ASSERT_EQ (error, std::errc ());
        const std::string text (expected, end);
        EXPECT_EQ (FormatShortest (v), text);
        double back = -1.0;
        ASSERT_TRUE (FromCharsReal (text, back)) << text;
        // Comparing the bytes tells -0.0 from 0.0, which compare equal as numbers.
        EXPECT_EQ (std::memcmp (&back, &v, sizeof v), 0) << text;
    }
    // Decimal texts that are not shortest forms read as std::from_chars reads them.
    for (const char* text : { "0.10", "007", "-0", "5.", "-.5", "1.000000000000000", "123456789012345678", "0.30000000000000004",
                              "1e5", "inf", "nan", "", "-", ".", "1..2", "1-", "12a" }) {
        double expected = -7.0, got = -7.0;
        const std::string_view t (text);
        const auto [end, error] = std::from_chars (t.data (), t.data () + t.size (), expected);
        // std::from_chars stops at the first character it cannot use, so 12a counts as refused
        // because its end is not the end of the text.
        const bool ok = error == std::errc () && end == t.data () + t.size () && !t.empty ();
        EXPECT_EQ (FromCharsReal (t, got), ok) << text;
        // The bits of a NaN are not compared, since its sign and payload carry no number.
        if (ok && !std::isnan (expected)) {
            EXPECT_EQ (std::memcmp (&got, &expected, sizeof got), 0) << text;
        }
    }
}
