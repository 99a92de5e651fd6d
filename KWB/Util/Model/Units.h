#pragma once
// The length unit the user chose for the option dialogs (the common unit),
// conversions between inches, centimetres, millimetres and points, and the
// rounding the user interface uses.
//
// User-interface thread only: the common unit is plain module state.

#include <cstdint>

namespace Corvanta {
namespace KWB {

enum CommonUnit : std::int32_t {
    UnitInch = 1,
    UnitCentimetre = 2,
    UnitMillimetre = 3,
    UnitPoint = 4, // 1/72 inch
};

// The common unit; an inch until the settings or a dialog set another.
CommonUnit GetCommonUnit();
// Stores the unit as given (an invalid value makes the conversions from and
// to the common unit return their value unchanged).
void SetCommonUnit(CommonUnit unit);

// `value` converted from `from` to `to` by the factor table (decimal
// constants, not exact reciprocals: an inch to centimetres and back gives
// 1.00000054). Equal units, or a unit outside 1 to 4, return `value`.
double UnitConversion(CommonUnit from, double value, CommonUnit to);
// From `from` to the common unit.
double UnitConversion(CommonUnit from, double value);
// From the common unit to `to`.
double UnitConversion(double value, CommonUnit to);

// The nearest whole number, halves away from zero.
double Round(double value);

} // namespace KWB
} // namespace Corvanta
