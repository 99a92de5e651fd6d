/*
 * Converts lengths with one lookup in a factor table; the two shorter overloads put the stored
 * common unit in the place of the missing one.
 */
#include "KWB/Util/Model/Units.h"

#include <cmath>

namespace Corvanta {
namespace KWB {
namespace {

CommonUnit l_CommonUnit = UnitInch;

// Row: from; column: to; in the order inch, centimetre, millimetre, point.
const double kUnitFactors[4][4] = {
    {1.0, 2.54, 25.4, 72.0},
    {0.393701, 1.0, 10.0, 28.34645669},
    {0.0393701, 0.1, 1.0, 2.834645669},
    {0.013888889, 0.0352777778, 0.352777778, 1.0},
};

bool IsValidUnit(CommonUnit unit)
{
    // The enumeration can hold any 32-bit value, so this check keeps the table index within 0 to
    // 3.
    return unit >= UnitInch && unit <= UnitPoint;
}

} // namespace

CommonUnit GetCommonUnit()
{
    return l_CommonUnit;
}

void SetCommonUnit(CommonUnit unit)
{
    l_CommonUnit = unit;
}

double UnitConversion(CommonUnit from, double value, CommonUnit to)
{
    if (from == to || !IsValidUnit(from) || !IsValidUnit(to))
        return value;
    // Units count from 1, rows and columns from 0: 2 inches to millimetres reads row 0, column 2
    // and gives 50.8.
    return value * kUnitFactors[from - UnitInch][to - UnitInch];
}

double UnitConversion(CommonUnit from, double value)
{
    return UnitConversion(from, value, l_CommonUnit);
}

double UnitConversion(double value, CommonUnit to)
{
    return UnitConversion(l_CommonUnit, value, to);
}

double Round(double value)
{
    // 2.5 becomes floor(3.0) = 3 and -2.5 becomes ceil(-3.0) = -3.
    return value > 0 ? std::floor(value + 0.5) : std::ceil(value - 0.5);
}

} // namespace KWB
} // namespace Corvanta
