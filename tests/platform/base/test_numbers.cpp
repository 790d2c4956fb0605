#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "base/Numbers.hpp"

using namespace Tavi;

TEST (Numbers, RealFormattingMatchesTheCLocalesPrintf)
{
    const double values[] = { 0.0, -0.0, 3.5, -2.25, 0.125, 1234.5678, 1e-7, 6.02e23, 0.5, 1.5, 2.5, 999.9999,
                              std::numeric_limits<double>::max (), std::numeric_limits<double>::denorm_min (),
                              std::numeric_limits<double>::infinity (), -std::numeric_limits<double>::infinity () };
    const char* flagSets[] = { "%", "%.0", "%.2", "%.15", "%10.3", "%-10.1", "%+.2", "% .1", "%08.2", "%#.0", "%-+12.4" };
    for (const double value : values)
        for (const char* flags : flagSets)
            for (const char conversion : { 'f', 'F', 'e', 'E', 'g', 'G' }) {
                if (conversion == 'f' && std::fabs (value) > 1e300 && flags == std::string ("%.15"))
                    continue;
                const std::string format = std::string (flags) + conversion;
                char expected[512];
                std::snprintf (expected, sizeof expected, format.c_str (), value);
                EXPECT_EQ (FormatRealLikePrintf (flags, conversion, value), expected) << format << " " << value;
            }
}

TEST (Numbers, ParsingTakesTheWholeTextOnly)
{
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
