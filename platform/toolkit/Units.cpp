/*
 * Turns numbers held in internal units (metres, degrees, newtons, millimetres for font sizes) into
 * the text a user sees, and reads typed text back. NumberToText picks a scale by value kind and
 * unit, divides by it, rounds in fixed notation and adds the symbol; TextToNumber splits the text
 * into number and symbol and multiplies by the same scale. Feet-and-inches and
 * degree-minute-second values have formatters that carry rounding into the next larger unit. One
 * process-wide preferences object is kept here, but both conversions use only the preferences
 * passed to them.
 */
#include "toolkit/Units.hpp"
#include "base/Numbers.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace DG {

namespace {

constexpr double MetersPerFoot = 0.3048;
constexpr double MetersPerInch = 0.0254;
constexpr double PointsPerMillimeter = 2.8346456692913;

UnitPreferences& CurrentPreferences ()
{
    // Created on first use and then kept for the life of the program. SetCurrent and ResetCurrent
    // assign into this same object, so a reference obtained earlier stays valid and shows the new
    // settings.
    static UnitPreferences preferences;
    return preferences;
}

// The value of a text Fixed wrote.
double FixedValue (const std::string& text)
{
    double value = 0.0;
    Tavi::ParseReal (text, value);
    return value;
}

// Fixed notation with the given decimals; never "-0".
std::string Fixed (double value, Int32 decimals)
{
    // Decimals outside 0 to 12 are pulled into that range, so callers may pass a computed count,
    // even a negative one.
    decimals = std::clamp (decimals, 0, 12);
    // The sign is dropped only if the text holds nothing but zeros: -0.004 with two decimals
    // becomes "-0.00" and then "0.00", while -0.006 stays "-0.01".
    std::string s = Tavi::FormatFixed (value, int (decimals));
    if (s[0] == '-' && s.find_first_not_of ("-0.") == std::string::npos)
        s.erase (0, 1);
    return s;
}

// Up to maxDecimals, keeping at least minDecimals.
std::string FixedTrimmed (double value, Int32 minDecimals, Int32 maxDecimals)
{
    std::string s = Fixed (value, std::max (minDecimals, maxDecimals));
    const auto dot = s.find ('.');
    if (dot == std::string::npos)
        return s;
    // Length up to which zeros must stay. With 1 to 3 decimals, 2.5 is written "2.500", keep is 3
    // and the result is "2.5"; with a minimum of 0, "3.000" shrinks to "3." and the mark is
    // removed below.
    const std::size_t keep = dot + 1 + std::size_t (std::max (0, minDecimals));
    while (s.size () > keep && s.back () == '0')
        s.pop_back ();
    if (s.back () == '.')
        s.pop_back ();
    return s;
}

// The symbol is both printed after numbers and compared with what the user typed, so changing one
// here changes what is accepted as well as what is shown.
struct Scale {
    double factor;      // internal units per displayed unit
    const char* symbol;
};

// Sub-units (cm, mm, ...) are exact integer divisions, so that "250 cm" is exactly 2.5 m.
double ToInternal (double shown, double factor)
{
    if (factor < 1.0) {
        // Tells whether the factor is one over a whole number. For 0.01 the inverse is 100 and the
        // division is used; for an inch, 1 / 0.0254 rounds to 39 and 39 * 0.0254 is 0.9906, so the
        // plain multiplication below applies.
        const double inverse = std::round (1.0 / factor);
        if (std::fabs (inverse * factor - 1.0) < 1e-12)
            return shown / inverse;
    }
    return shown * factor;
}

// Mirror of ToInternal and must keep the same test, so that a value shown and typed again takes
// the matching path: 2.5 m in centimetres is 2.5 * 100 = 250, not 2.5 / 0.01.
double FromInternal (double internal, double factor)
{
    if (factor < 1.0) {
        const double inverse = std::round (1.0 / factor);
        if (std::fabs (inverse * factor - 1.0) < 1e-12)
            return internal * inverse;
    }
    return internal / factor;
}

// An unlisted unit falls back to metres, the internal unit, with factor 1.
Scale LengthScale (Int32 unit)
{
    switch (unit) {
        case Decimeter: return { 0.1, "dm" };
        case Centimeter: return { 0.01, "cm" };
        case Millimeter: return { 0.001, "mm" };
        case Kilometer: return { 1000.0, "km" };
        case DecimalFoot: return { MetersPerFoot, "'" };
        // A plain number typed in feet-and-inches means inches.
        case DecimalInch: case FractionInch: case FootFractionInch: case FootDecimalInch: return { MetersPerInch, "\"" };
        default: return { 1.0, "m" };
    }
}

Scale AreaScale (Int32 unit)
{
    switch (unit) {
        case SquareCentimeter: return { 1.0e-4, "cm²" };
        case SquareMillimeter: return { 1.0e-6, "mm²" };
        case SquareFoot: return { MetersPerFoot * MetersPerFoot, "sq ft" };
        case SquareInch: return { MetersPerInch * MetersPerInch, "sq in" };
        default: return { 1.0, "m²" };
    }
}

Scale VolumeScale (Int32 unit)
{
    switch (unit) {
        case Liter: return { 1.0e-3, "l" };
        case CubicCentimeter: return { 1.0e-6, "cm³" };
        case CubicMillimeter: return { 1.0e-9, "mm³" };
        case CubicFoot: return { MetersPerFoot * MetersPerFoot * MetersPerFoot, "cu ft" };
        case CubicYard: return { 0.764554857984, "cu yd" };
        case Gallon: return { 0.003785411784, "gal" };
        default: return { 1.0, "m³" };
    }
}

Scale ForceScale (Int32 unit)
{
    switch (unit) {
        case Newton: return { 1.0, "N" };
        case MegaNewton: return { 1.0e6, "MN" };
        case PoundForce: return { 4.4482216152605, "lbf" };
        case KiloPound: return { 4448.2216152605, "kip" };
        default: return { 1000.0, "kN" };
    }
}

bool IsImperialForce (Int32 unit)
{
    return unit == PoundForce || unit == KiloPound;
}

// Structural kinds: force unit times or per a length (metres, or feet with imperial forces).
struct StructuralScale {
    double factor;
    std::string symbol;
};

StructuralScale StructuralScaleFor (ValueKind kind, Int32 forceUnit)
{
    const Scale force = ForceScale (forceUnit);
    const bool imperial = IsImperialForce (forceUnit);
    const double length = imperial ? MetersPerFoot : 1.0;
    const std::string lengthSymbol = imperial ? "ft" : "m";
    switch (kind) {
        case MomentKind: return { force.factor * length, std::string (force.symbol) + "·" + lengthSymbol };
        case LinearForceKind: return { force.factor / length, std::string (force.symbol) + "/" + lengthSymbol };
        case LinearMomentKind: return { force.factor, std::string (force.symbol) + "·" + lengthSymbol + "/" + lengthSymbol };
        case SurfaceForceKind: return { force.factor / (length * length), std::string (force.symbol) + "/" + lengthSymbol + "²" };
        default: return { force.factor, force.symbol };
    }
}

std::string WithSuffix (const std::string& number, const std::string& symbol, bool show)
{
    return show && !symbol.empty () ? number + " " + symbol : number;
}

// Inches as whole inches and a fraction of 1/2^k (k = decimals, at most 6).
std::string InchFraction (double inches, Int32 decimals, bool& carried)
{
    // Decimals act as a power of two here: 3 gives eighths and 6 gives sixty-fourths, while 0 or
    // less still gives halves.
    const int denominator = 1 << std::clamp (decimals, 1, 6);
    // Whole units stay doubles: a large length does not fit an integer type.
    double whole = std::floor (inches);
    long numerator = std::lround ((inches - whole) * denominator);
    int den = denominator;
    carried = false;
    // Rounding can fill the whole fraction: 5.99 in eighths is 7.92, rounded to 8/8, which has to
    // become 6 rather than "5 8/8".
    if (numerator == den) {
        whole += 1.0;
        numerator = 0;
    }
    // Reduces the fraction to lowest terms; as the denominator is a power of two, halving is
    // enough: 6/8 becomes 3/4.
    while (numerator != 0 && numerator % 2 == 0 && den > 1) {
        numerator /= 2;
        den /= 2;
    }
    std::string s = Fixed (whole, 0);
    if (numerator != 0)
        s += " " + std::to_string (numerator) + "/" + std::to_string (den);
    // Reports that the inches reached a full foot, for callers that show feet separately. A caller
    // showing inches only ignores it, as 30 inches is then a proper result.
    carried = whole >= 12;
    return s;
}

// Works on the absolute value and puts the sign back at the end, because floor on a negative
// length would round away from zero and give the wrong feet.
std::string FormatImperialLength (double meters, Int32 unit, Int32 decimals)
{
    const bool negative = meters < 0.0;
    const double total = std::fabs (meters);
    std::string s;
    switch (unit) {
        case FootFractionInch: {
            double feet = std::floor (total / MetersPerFoot);
            double inches = (total - feet * MetersPerFoot) / MetersPerInch;
            bool carried = false;
            std::string inchText = InchFraction (inches, decimals, carried);
            // Covers both rounding up, such as 11.99 inches in eighths, and a division that lands
            // just below a whole foot and leaves about 12 inches. Either way one foot is added and
            // the inches restart at zero, so 12 inches never appear after the feet.
            if (carried) {
                feet += 1.0;
                inchText = InchFraction (0.0, decimals, carried);
            }
            s = Fixed (feet, 0) + "'-" + inchText + "\"";
            break;
        }
        case FootDecimalInch: {
            double feet = std::floor (total / MetersPerFoot);
            double inches = (total - feet * MetersPerFoot) / MetersPerInch;
            std::string inchText = Fixed (inches, decimals);
            // The test reads the rounded text, not the raw value: 11.996 inches is below 12 but
            // prints as "12.00" with two decimals, so it must move to the next foot.
            if (FixedValue (inchText) >= 12.0) {
                feet += 1.0;
                inchText = Fixed (0.0, decimals);
            }
            s = Fixed (feet, 0) + "'-" + inchText + "\"";
            break;
        }
        case FractionInch: {
            bool carried = false;
            s = InchFraction (total / MetersPerInch, decimals, carried) + "\"";
            break;
        }
        case DecimalFoot:
            s = Fixed (total / MetersPerFoot, decimals) + "'";
            break;
        default:
            s = Fixed (total / MetersPerInch, decimals) + "\"";
            break;
    }
    // The minus needs a nonzero digit in the text, so a tiny negative length that rounds away is
    // shown as plain zero.
    if (negative && s.find_first_of ("123456789") != std::string::npos)
        s = "-" + s;
    return s;
}

std::string FormatAngle (double degrees, const UnitFormat& format, Int32 decimals, bool suffix)
{
    switch (format.unit) {
        // This form carries its own marks, so the suffix flag has no effect on it.
        case DegreeMinuteSecond: {
            const bool negative = degrees < 0.0;
            double total = std::fabs (degrees);
            double d = std::floor (total);
            double minutesTotal = (total - d) * 60.0;
            long m = long (std::floor (minutesTotal));
            double seconds = (minutesTotal - double (m)) * 60.0;
            // Two of the requested decimals are taken up by the minutes and seconds; with 2
            // decimals the seconds are whole, with 3 they get one decimal.
            std::string secondsText = Fixed (seconds, std::max (0, decimals - 2));
            // Carries from the rounded seconds upwards. For 12.99999 degrees, m is 59 and the
            // seconds are 59.964, which print as "60"; the seconds become 0, m reaches 60 and
            // becomes 0, and d becomes 13, giving 13°0'0".
            if (FixedValue (secondsText) >= 60.0) {
                secondsText = Fixed (0.0, std::max (0, decimals - 2));
                if (++m == 60) {
                    m = 0;
                    d += 1.0;
                }
            }
            std::string s = Fixed (d, 0) + "°" + std::to_string (m) + "'" + secondsText + "\"";
            // As with lengths, the minus is left out when degrees, minutes and the rounded seconds
            // are all zero.
            return negative && (d != 0.0 || m != 0 || FixedValue (secondsText) != 0.0) ? "-" + s : s;
        }
        case Grad:
            // The divisors here and below are degrees per unit, so 90 degrees gives 100 gon.
            // TextToNumber multiplies by the same constants, and the two places must stay equal.
            return WithSuffix (Fixed (degrees / 0.9, decimals), "gon", suffix);
        case Radian:
            return WithSuffix (Fixed (degrees / 57.29577951308232, decimals), "rad", suffix);
        default:
            return suffix ? Fixed (degrees, decimals) + "°" : Fixed (degrees, decimals);
    }
}

}  // namespace

bool IsImperialLengthUnit (Int32 unit)
{
    return unit >= 6 && unit <= 10;
}

UnitPreferences& UnitPreferences::Current ()
{
    return CurrentPreferences ();
}

void UnitPreferences::SetCurrent (const UnitPreferences& preferences)
{
    CurrentPreferences () = preferences;
}

void UnitPreferences::ResetCurrent ()
{
    CurrentPreferences () = UnitPreferences ();
}

Tavi::UniString IntegerToText (Int64 value)
{
    return Tavi::UniString (std::to_string (value));
}

// Gives the symbol regardless of showUnitSuffix, for callers that place the unit themselves. Kinds
// without a unit give an empty string.
Tavi::UniString GetUnitSuffix (ValueKind kind, const UnitPreferences& p)
{
    switch (kind) {
        case LengthKind: return LengthScale (p.length.unit).symbol;
        case AreaKind: return AreaScale (p.area.unit).symbol;
        case VolumeKind: return VolumeScale (p.volume.unit).symbol;
        case AngleKind:
            return p.angle.unit == Grad ? "gon" : p.angle.unit == Radian ? "rad" : "°";
        case FontSizeKind: return p.fontSize.unit == FontSizePoint ? "pt" : "mm";
        case ForceKind: case MomentKind: case LinearForceKind: case LinearMomentKind: case SurfaceForceKind:
            return Tavi::UniString (StructuralScaleFor (kind, p.force.unit).symbol);
        default: return {};
    }
}

Tavi::UniString NumberToText (double value, ValueKind kind, const UnitPreferences& p, Int32 precision)
{
    // Non-finite values are answered before any scaling or rounding. These texts are for display
    // only: TextToNumber finds no number in them and returns nothing.
    if (!std::isfinite (value))
        return std::isnan (value) ? "?" : (value > 0 ? "∞" : "-∞");
    // A negative precision means the decimals of the unit preferences apply. This helper serves
    // the formatters that take a plain count and do not trim zeros.
    auto digits = [&] (Int32 unitDecimals) { return precision >= 0 ? precision : unitDecimals; };
    auto number = [&] (double shown, Int32 unitDecimals) {
        // An explicit precision is an upper limit, with the unit's own decimals kept as the
        // minimum. With 2 unit decimals and precision 4, 1.5 shows as "1.50" and 1.23456 as
        // "1.2346".
        return precision >= 0 ? FixedTrimmed (shown, std::min (unitDecimals, precision), precision) : Fixed (shown, unitDecimals);
    };
    switch (kind) {
        case IntegerKind:
            // Beyond the 64-bit range the value is shown rounded, as a real.
            if (std::fabs (value) < 9.0e18)
                return IntegerToText (std::llround (value));
            return Tavi::UniString (Fixed (std::round (value), 0));
        case RealKind:
            return Tavi::UniString (number (value, p.realDisplayDigits));
        case LengthKind: {
            // Only the forms with fractions or separate feet need the imperial formatter. Decimal
            // feet and decimal inches are a plain scaled number like the metric units.
            if (IsImperialLengthUnit (p.length.unit) && p.length.unit != DecimalInch && p.length.unit != DecimalFoot)
                return Tavi::UniString (FormatImperialLength (value, p.length.unit, digits (p.length.decimals)));
            const Scale s = LengthScale (p.length.unit);
            const bool imperial = IsImperialLengthUnit (p.length.unit);
            const std::string text = number (FromInternal (value, s.factor), p.length.decimals);
            // The foot or inch mark follows the number directly and is shown even when unit
            // suffixes are switched off; metric symbols obey the setting and get a space.
            return Tavi::UniString (imperial ? text + s.symbol : WithSuffix (text, s.symbol, p.showUnitSuffix));
        }
        case AreaKind: {
            const Scale s = AreaScale (p.area.unit);
            return Tavi::UniString (WithSuffix (number (FromInternal (value, s.factor), p.area.decimals), s.symbol, p.showUnitSuffix));
        }
        case VolumeKind: {
            const Scale s = VolumeScale (p.volume.unit);
            return Tavi::UniString (WithSuffix (number (FromInternal (value, s.factor), p.volume.decimals), s.symbol, p.showUnitSuffix));
        }
        case AngleKind:
            return Tavi::UniString (FormatAngle (value, p.angle, digits (p.angle.decimals), p.showUnitSuffix));
        case FontSizeKind: {
            // The caller adds the unit text of its own.
            const double shown = p.fontSize.unit == FontSizePoint ? value * PointsPerMillimeter : value;
            return Tavi::UniString (number (shown, p.fontSize.decimals));
        }
        case ForceKind: case MomentKind: case LinearForceKind: case LinearMomentKind: case SurfaceForceKind: {
            const StructuralScale s = StructuralScaleFor (kind, p.force.unit);
            return Tavi::UniString (WithSuffix (number (FromInternal (value, s.factor), p.force.decimals), s.symbol, p.showUnitSuffix));
        }
    }
    // Reached by kinds the switch does not list; they are shown as plain reals.
    return Tavi::UniString (number (value, p.realDisplayDigits));
}

// ---- reading numbers back ---------------------------------------------------------------

namespace {

std::string Trim (const std::string& s)
{
    const auto b = s.find_first_not_of (" \t");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of (" \t");
    return s.substr (b, e - b + 1);
}

// A decimal number at the start of s (comma accepted as the decimal mark); the rest after it.
bool ParseNumber (const std::string& s, double& value, std::string& rest)
{
    // Works on a copy so that both decimal marks read alike: "2,5" is 2.5. There is no digit
    // grouping: "1,234.5" reads as 1.234 with ".5" left over, which callers then refuse as an
    // unknown symbol.
    std::string t = s;
    for (char& c : t)
        if (c == ',')
            c = '.';
    const char* begin = t.c_str ();
    // from_chars accepts a leading minus but not a plus, so the plus is skipped by hand. It also
    // ignores the locale, which keeps the point as the only mark it has to know.
    if (*begin == '+')
        ++begin;
    const auto [end, error] = std::from_chars (begin, t.c_str () + t.size (), value, std::chars_format::general);
    if (error != std::errc () || end == begin)
        return false;
    // The remainder is trimmed only at its ends, so "12 sq ft" leaves "sq ft" with its inner
    // space, as the unit tables spell it.
    rest = Trim (std::string (end));
    // from_chars also reads words such as "inf" and "nan"; those are refused here.
    return std::isfinite (value);
}

// "3", "3 1/2", "1/2"
bool ParseInches (const std::string& s, double& inches)
{
    std::string t = Trim (s);
    // Empty text counts as zero inches, which lets "5'" stand for five feet exactly.
    if (t.empty ()) {
        inches = 0.0;
        return true;
    }
    double whole = 0.0;
    std::string rest;
    const auto slash = t.find ('/');
    if (slash == std::string::npos)
        return ParseNumber (t, inches, rest) && rest.empty ();
    const auto space = t.find (' ');
    std::string fraction = t;
    // Only a space before the slash separates whole inches from the fraction. "3 1/2" gives whole
    // 3 and fraction "1/2"; "1/2" leaves whole at 0.
    if (space != std::string::npos && space < slash) {
        if (!ParseNumber (t.substr (0, space), whole, rest) || !rest.empty ())
            return false;
        fraction = Trim (t.substr (space + 1));
    }
    const auto fslash = fraction.find ('/');
    double numerator = 0.0;
    double denominator = 0.0;
    if (!ParseNumber (fraction.substr (0, fslash), numerator, rest) || !rest.empty ())
        return false;
    if (!ParseNumber (fraction.substr (fslash + 1), denominator, rest) || !rest.empty () || denominator == 0.0)
        return false;
    // "-6 1/2" is minus six and a half.
    inches = std::signbit (whole) ? whole - numerator / denominator : whole + numerator / denominator;
    return true;
}

bool ParseFeetInches (const std::string& text, double& meters)
{
    const auto foot = text.find ('\'');
    std::string inchPart;
    double feet = 0.0;
    if (foot != std::string::npos) {
        std::string rest;
        if (!ParseNumber (text.substr (0, foot), feet, rest) || !rest.empty ())
            return false;
        inchPart = Trim (text.substr (foot + 1));
        // The hyphen after the foot mark is a separator, as in 5'-6", and not a minus sign, so it
        // is removed before the inches are read.
        if (!inchPart.empty () && inchPart[0] == '-')
            inchPart = Trim (inchPart.substr (1));
    } else {
        inchPart = text;
    }
    if (!inchPart.empty ()) {
        // The inches must end with their mark: 5'-6" is accepted, 5'-6 is refused.
        if (inchPart.back () != '"')
            return false;
        inchPart.pop_back ();
    }
    double inches = 0.0;
    if (!ParseInches (inchPart, inches))
        return false;
    // With a foot mark the sign belongs to the whole length and is taken from the start of the
    // text too, since the feet of -0'-6" parse as negative zero. Without a foot mark the inches
    // carry their own sign, so the factor stays 1.
    const double sign = feet < 0.0 || (foot != std::string::npos && Trim (text)[0] == '-') ? -1.0 : 1.0;
    // Feet enter without their sign so that both parts add up before it is applied: -5'-6" is
    // -(1.524 + 0.1524) = -1.6764 m.
    meters = sign * (std::fabs (feet) * MetersPerFoot + inches * MetersPerInch);
    return true;
}

}  // namespace

// Returns an empty optional for blank text, a missing number or an unknown symbol, so a caller can
// tell bad input from zero. A symbol in the text wins over the preferred unit; a bare number is
// read in the preferred unit.
Tavi::Optional<double> TextToNumber (const Tavi::UniString& text, ValueKind kind, const UnitPreferences& p)
{
    const std::string t = Trim (text.ToUtf8 ());
    if (t.empty ())
        return {};
    // Foot and inch marks must be handled before ParseNumber, which would read only the leading 5
    // of 5'-6" and leave the rest as a symbol.
    if (kind == LengthKind && (t.find ('\'') != std::string::npos || t.back () == '"')) {
        double meters = 0.0;
        if (ParseFeetInches (t, meters))
            return meters;
        return {};
    }
    double value = 0.0;
    std::string symbol;
    if (!ParseNumber (t, value, symbol))
        return {};
    switch (kind) {
        case IntegerKind:
            // A fraction is rounded, not refused: "2.6" gives 3. Anything after the number makes
            // the input invalid.
            return symbol.empty () ? Tavi::Optional<double> (std::round (value)) : Tavi::Optional<double> ();
        case RealKind:
            return symbol.empty () ? Tavi::Optional<double> (value) : Tavi::Optional<double> ();
        case LengthKind: {
            if (symbol.empty ())
                return ToInternal (value, LengthScale (p.length.unit).factor);
            // Symbols must match exactly, including case. With metres preferred, "250 cm" still
            // gives 2.5.
            for (Int32 unit : { Meter, Decimeter, Centimeter, Millimeter, Kilometer })
                if (symbol == LengthScale (unit).symbol)
                    return ToInternal (value, LengthScale (unit).factor);
            if (symbol == "ft")
                return value * MetersPerFoot;
            if (symbol == "in")
                return value * MetersPerInch;
            return {};
        }
        case AreaKind: {
            if (symbol.empty ())
                return ToInternal (value, AreaScale (p.area.unit).factor);
            for (Int32 unit : { SquareMeter, SquareCentimeter, SquareMillimeter, SquareFoot, SquareInch })
                if (symbol == AreaScale (unit).symbol)
                    return ToInternal (value, AreaScale (unit).factor);
            return {};
        }
        case VolumeKind: {
            if (symbol.empty ())
                return ToInternal (value, VolumeScale (p.volume.unit).factor);
            for (Int32 unit : { CubicMeter, Liter, CubicCentimeter, CubicMillimeter, CubicFoot, CubicYard, Gallon })
                if (symbol == VolumeScale (unit).symbol)
                    return ToInternal (value, VolumeScale (unit).factor);
            return {};
        }
        case AngleKind: {
            // An unknown symbol maps to -1, which matches no unit and ends in the empty result. A
            // bare number under degree-minute-second preferences counts as decimal degrees, so
            // "12.5" is twelve and a half degrees.
            const Int32 unit = symbol == "°" ? DecimalDegree : symbol == "gon" ? Grad : symbol == "rad" ? Radian
                               : symbol.empty () ? p.angle.unit : -1;
            switch (unit) {
                case DecimalDegree: case DegreeMinuteSecond: return value;
                case Grad: return value * 0.9;
                case Radian: return value * 57.29577951308232;
                default: return {};
            }
        }
        case FontSizeKind: {
            const Int32 unit = symbol == "pt" ? FontSizePoint : symbol == "mm" ? FontSizeMillimeter : symbol.empty () ? p.fontSize.unit : -1;
            if (unit == FontSizePoint)
                return value / PointsPerMillimeter;
            if (unit == FontSizeMillimeter)
                return value;
            return {};
        }
        case ForceKind: case MomentKind: case LinearForceKind: case LinearMomentKind: case SurfaceForceKind: {
            const StructuralScale s = StructuralScaleFor (kind, p.force.unit);
            // Unlike lengths, areas and volumes, only the symbol of the preferred force unit is
            // accepted: with kilonewtons preferred, "5 kN" gives 5000 and "5 lbf" gives nothing.
            if (symbol.empty () || symbol == s.symbol)
                return ToInternal (value, s.factor);
            return {};
        }
    }
    return {};
}

}  // namespace DG
