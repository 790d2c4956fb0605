/*
 * Checks the conversion between numbers in internal units and the text a user sees, in both
 * directions, plus text widths per font. The conversion tests mostly walk a table of cases, each
 * naming a value kind and its unit settings, and compare what NumberToText writes or TextToNumber
 * reads. The expected results do not come from the code under test: decimal powers of two are
 * computed digit by digit, and unit factors are written out in the table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "toolkit/Font.hpp"
#include "toolkit/Units.hpp"

using namespace DG;

TEST (Units, NumbersAreFormattedPerValueKindAndUnitPreference)
{
    UnitPreferences metric;
    UnitPreferences imperial;
    imperial.length = { FootFractionInch, 4 };
    imperial.area = { SquareFoot, 1 };
    imperial.force = { KiloPound, 1 };
    UnitPreferences bare;
    bare.showUnitSuffix = false;
    bare.length = { Millimeter, 0 };
    bare.angle = { DegreeMinuteSecond, 2 };
    bare.fontSize = { FontSizeMillimeter, 2 };

    const struct {
        double value;
        ValueKind kind;
        const UnitPreferences& prefs;
        // -1 leaves the number of decimals to the preferences. With 6, up to six decimals are
        // shown but not fewer than three here: 1.25 gives "1.250 m" and 1.2345678 gives "1.234568
        // m".
        Int32 precision;
        const char* expected;
    } cases[] = {
        { 2.5, LengthKind, metric, -1, "2.500 m" },
        { -0.0001, LengthKind, metric, -1, "0.000 m" },
        { 1.25, LengthKind, metric, 6, "1.250 m" },
        { 1.2345678, LengthKind, metric, 6, "1.234568 m" },
        { 2.5, LengthKind, bare, -1, "2500" },
        { 1.0, LengthKind, imperial, -1, "3'-3 3/8\"" },
        { 0.3048, LengthKind, imperial, -1, "1'-0\"" },
        { 12.5, AreaKind, metric, -1, "12.50 m²" },
        { 1.0, AreaKind, imperial, -1, "10.8 sq ft" },
        { 0.75, VolumeKind, metric, -1, "0.75 m³" },
        { 180.0, AngleKind, metric, -1, "180.00°" },
        { 30.5125, AngleKind, bare, -1, "30°30'45\"" },
        { 3.0, FontSizeKind, metric, -1, "8.5" },
        { 3.0, FontSizeKind, bare, -1, "3.00" },
        { 12.3456, RealKind, metric, -1, "12.35" },
        { 41.6, IntegerKind, metric, -1, "42" },
        { 2500.0, ForceKind, metric, -1, "2.50 kN" },
        { 2500.0, MomentKind, metric, -1, "2.50 kN·m" },
        { 2500.0, LinearForceKind, metric, -1, "2.50 kN/m" },
        { 2500.0, LinearMomentKind, metric, -1, "2.50 kN·m/m" },
        { 2500.0, SurfaceForceKind, metric, -1, "2.50 kN/m²" },
        { 4448.2216152605, ForceKind, imperial, -1, "1.0 kip" },
    };
    // Two of the less obvious results: 30.5125 degrees is 30 degrees and 0.5125 * 60 = 30.75
    // minutes, of which 0.75 * 60 = 45 seconds; 1 m is 39.37 inches, or 3 feet and 3.37 inches,
    // shown as 3 3/8.
    for (const auto& c : cases)
        EXPECT_EQ (NumberToText (c.value, c.kind, c.prefs, c.precision), c.expected) << c.value << " kind " << c.kind;
}

namespace {

// 2^n in decimal, by repeated doubling of a digit string.
std::string PowerOfTwo (int n)
{
    std::string digits = "1";
    for (int i = 0; i < n; ++i) {
        int carry = 0;
        // Works from the last digit to the first, as in written addition. For "64", 4 doubles to 8
        // and 6 to 12, leaving 2 and carry 1, which goes in front to give "128".
        for (auto it = digits.rbegin (); it != digits.rend (); ++it) {
            const int d = (*it - '0') * 2 + carry;
            *it = char ('0' + d % 10);
            carry = d / 10;
        }
        // The largest digit sum is 9 * 2 + 1 = 19, so the carry is at most 1 and one extra digit
        // is enough.
        if (carry != 0)
            digits.insert (digits.begin (), char ('0' + carry));
    }
    return digits;
}

}  // namespace

TEST (Units, HugeValuesKeepAllTheirDigits)
{
    UnitPreferences metric;
    UnitPreferences dms;
    dms.showUnitSuffix = false;
    dms.angle = { DegreeMinuteSecond, 2 };
    UnitPreferences inches;
    inches.length = { FractionInch, 4 };

    // Powers of two are exact in a double, so each decimal digit is determined. 2^200 has 61
    // digits, far more than a 64-bit integer holds, which rules out formatting by way of one.
    const double p200 = std::ldexp (1.0, 200);
    const double p100 = std::ldexp (1.0, 100);
    EXPECT_EQ (NumberToText (p200, RealKind, metric).ToUtf8 (), PowerOfTwo (200) + ".00");
    EXPECT_EQ (NumberToText (-p100, IntegerKind, metric).ToUtf8 (), "-" + PowerOfTwo (100));
    EXPECT_EQ (NumberToText (p100, AngleKind, dms).ToUtf8 (), PowerOfTwo (100) + "°0'0\"");
    EXPECT_EQ (NumberToText (p100 * 0.0254, LengthKind, inches).ToUtf8 (), PowerOfTwo (100) + "\"");
}

TEST (Units, TypedTextIsReadBackInInternalUnits)
{
    UnitPreferences metric;
    UnitPreferences imperial;
    imperial.length = { FootFractionInch, 4 };
    const struct {
        const char* text;
        ValueKind kind;
        const UnitPreferences& prefs;
        double expected;
    } cases[] = {
        { "2.5", LengthKind, metric, 2.5 },
        { "250 cm", LengthKind, metric, 2.5 },
        { "2,5", LengthKind, metric, 2.5 },
        { "3'-3 3/8\"", LengthKind, metric, 3 * 0.3048 + 3.375 * 0.0254 },
        { "6\"", LengthKind, metric, 0.1524 },
        { "-6 1/2\"", LengthKind, metric, -6.5 * 0.0254 },
        { "1", LengthKind, imperial, 0.0254 },
        { "200 gon", AngleKind, metric, 180.0 },
        { "12 pt", FontSizeKind, metric, 12.0 / 2.8346456692913 },
        { "2.5 kN", ForceKind, metric, 2500.0 },
        { "7", IntegerKind, metric, 7.0 },
    };
    for (const auto& c : cases) {
        const auto value = TextToNumber (c.text, c.kind, c.prefs);
        ASSERT_TRUE (value.has_value ()) << c.text;
        EXPECT_NEAR (*value, c.expected, 1e-9) << c.text;
    }
    // Refused are empty text, letters, a unit that is not a length, an unreadable inch part and a
    // zero denominator.
    for (const char* bad : { "", "abc", "2.5 kg", "3'-x\"", "1/0\"" })
        EXPECT_FALSE (TextToNumber (bad, LengthKind, metric).has_value ()) << bad;
    // What is shown reads back as the same value.
    UnitPreferences inches;
    inches.length = { FractionInch, 4 };
    // Showing rounds the value, for instance to three decimals of a metre, so the round trip is
    // held to 2 mm and not to equality.
    for (const UnitPreferences* prefs : { &metric, &imperial, &inches })
        for (double v : { 0.0, 1.234, -12.5, -0.1651, 1000.0 })
            EXPECT_NEAR (*TextToNumber (NumberToText (v, LengthKind, *prefs), LengthKind, *prefs), v, 2e-3) << v;
}

TEST (Units, EveryAreaVolumeAndForceUnitHasItsFactorAndSymbol)
{
    // One of each unit in internal units (square and cubic metres, newtons), by definition.
    const struct {
        ValueKind kind;
        Int32 unit;
        double oneUnit;
        const char* symbol;
    } cases[] = {
        { AreaKind, SquareMeter, 1.0, "m²" },          { AreaKind, SquareCentimeter, 1e-4, "cm²" },
        { AreaKind, SquareMillimeter, 1e-6, "mm²" },    { AreaKind, SquareFoot, 0.09290304, "sq ft" },
        { AreaKind, SquareInch, 0.00064516, "sq in" },
        { VolumeKind, CubicMeter, 1.0, "m³" },          { VolumeKind, Liter, 1e-3, "l" },
        { VolumeKind, CubicCentimeter, 1e-6, "cm³" },   { VolumeKind, CubicMillimeter, 1e-9, "mm³" },
        { VolumeKind, CubicFoot, 0.028316846592, "cu ft" }, { VolumeKind, CubicYard, 0.764554857984, "cu yd" },
        { VolumeKind, Gallon, 0.003785411784, "gal" },  // the US liquid gallon, 231 cubic inches
        { ForceKind, Newton, 1.0, "N" },                { ForceKind, KiloNewton, 1e3, "kN" },
        { ForceKind, MegaNewton, 1e6, "MN" },           { ForceKind, PoundForce, 4.4482216152605, "lbf" },
        { ForceKind, KiloPound, 4448.2216152605, "kip" },
    };
    for (const auto& c : cases) {
        // The same unit goes into all three preferences; the kind of the case decides which one
        // matters.
        UnitPreferences prefs;
        prefs.area = { c.unit, 3 };
        prefs.volume = { c.unit, 3 };
        prefs.force = { c.unit, 3 };
        EXPECT_EQ (NumberToText (c.oneUnit * 2.5, c.kind, prefs).ToUtf8 (), std::string ("2.500 ") + c.symbol) << c.symbol;
        EXPECT_EQ (GetUnitSuffix (c.kind, prefs).ToUtf8 (), c.symbol);
        const auto read = TextToNumber (Tavi::UniString (std::string ("2.5 ") + c.symbol), c.kind, prefs);
        ASSERT_TRUE (read.has_value ()) << c.symbol;
        // Dividing by the unit makes the tolerance relative; an absolute 1e-12 would be coarse for
        // 2.5 mm³, which is only 2.5e-9 internally.
        EXPECT_NEAR (*read / c.oneUnit, 2.5, 1e-12) << c.symbol;
    }
}

TEST (Units, TextMeasurementIsDeterministicPerFont)
{
    EXPECT_EQ (MeasureTextWidth ("Wall", Font::Small), 24);
    EXPECT_EQ (MeasureTextWidth ("Wall", Font::Large | Font::Bold), 32);
    // Six code points at 5 each make 30; counted as UTF-8 bytes, with ß taking two, it would be
    // 35.
    EXPECT_EQ (MeasureTextWidth ("Straße", Font::ExtraSmall), 30) << "code points, not bytes";
    EXPECT_EQ (MeasureTextWidth ("", Font::Small), 0);
}
