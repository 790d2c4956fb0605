#pragma once
// Unit preferences and the number-to-text conversion by value kind. Values arrive in the
// host's internal units: lengths in metres, areas in square metres, volumes in cubic
// metres, angles (kind 5) in degrees, font sizes in millimetres, forces in newtons,
// moments in newton metres, linear forces in N/m, linear moments in N·m/m, surface forces
// in N/m².
#include "base/Containers.hpp"
#include "base/UniString.hpp"
#include "toolkit/Geometry.hpp"

namespace DG {

enum ValueKind : Int32 {
    RealKind         = 3,
    AngleKind        = 5,
    LengthKind       = 6,
    FontSizeKind     = 7,
    IntegerKind      = 9,
    AreaKind         = 14,
    VolumeKind       = 15,
    ForceKind        = 24,
    MomentKind       = 25,
    LinearForceKind  = 26,
    LinearMomentKind = 27,
    SurfaceForceKind = 28
};

// Codes 0 to 5 are metric, 6 to 10 imperial.
enum LengthUnit : Int32 {
    Meter = 0, Decimeter = 1, Centimeter = 2, Millimeter = 3, Kilometer = 4, MeterCentimeter = 5,
    FootFractionInch = 6, FootDecimalInch = 7, DecimalFoot = 8, FractionInch = 9, DecimalInch = 10
};
bool IsImperialLengthUnit (Int32 unit);

enum AreaUnit : Int32 { SquareMeter = 0, SquareCentimeter = 1, SquareMillimeter = 2, SquareFoot = 3, SquareInch = 4 };
enum VolumeUnit : Int32 { CubicMeter = 0, Liter = 1, CubicCentimeter = 2, CubicMillimeter = 3, CubicFoot = 4, CubicYard = 5, Gallon = 6 };
enum AngleUnit : Int32 { DecimalDegree = 0, DegreeMinuteSecond = 1, Grad = 2, Radian = 3 };
enum FontSizeUnit : Int32 { FontSizeMillimeter = 0, FontSizePoint = 1 };
// Force units; moments use the same unit times a length (N·m, kN·m, ..., lbf·ft, kip·ft).
enum ForceUnit : Int32 { Newton = 0, KiloNewton = 1, MegaNewton = 2, PoundForce = 3, KiloPound = 4 };

struct UnitFormat {
    Int32 unit = 0;
    Int32 decimals = 2;
};

struct UnitPreferences {
    UnitFormat length { Meter, 3 };
    UnitFormat area { SquareMeter, 2 };
    UnitFormat volume { CubicMeter, 2 };
    UnitFormat angle { DecimalDegree, 2 };
    UnitFormat fontSize { FontSizePoint, 1 };
    UnitFormat force { KiloNewton, 2 };
    // Decimals of plain reals (kind 3) and of generic value display.
    Int32 realDisplayDigits = 2;
    // Whether numbers show their unit ("2.500 m"); imperial lengths always show ' and ".
    bool showUnitSuffix = true;

    // The preferences in force for the user interface thread.
    static UnitPreferences& Current ();
    static void SetCurrent (const UnitPreferences& preferences);
    // Back to the defaults above.
    static void ResetCurrent ();
};

// The value as text for its kind. A precision >= 0 allows up to that many decimals;
// trailing zeros beyond the unit's own decimals are dropped.
Tavi::UniString NumberToText (double value, ValueKind kind, const UnitPreferences& preferences = UnitPreferences::Current (),
                              Int32 precision = -1);
Tavi::UniString IntegerToText (Int64 value);
// The unit symbol that NumberToText appends for the kind ("m", "m²", "°", "pt", ...).
Tavi::UniString GetUnitSuffix (ValueKind kind, const UnitPreferences& preferences = UnitPreferences::Current ());

// What the user typed, back in internal units. Accepts a plain number in the preferred
// unit, a number with a unit symbol of the kind, and feet-and-inches forms (3'-4 1/2").
// Empty when the text is not a number of the kind.
Tavi::Optional<double> TextToNumber (const Tavi::UniString& text, ValueKind kind,
                                     const UnitPreferences& preferences = UnitPreferences::Current ());

}  // namespace DG
