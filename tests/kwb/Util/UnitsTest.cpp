// Length units and rounding.
#include "KWB/Util/Model/Units.h"

#include <gtest/gtest.h>

namespace Corvanta {
namespace KWB {
namespace {

// Restores the common unit after a test changes it.
class UnitsTest : public ::testing::Test {
protected:
    void TearDown() override { SetCommonUnit(m_saved); }
    // Read when the fixture is built, before the test body runs, so TearDown has the unit from
    // before the change.
    CommonUnit m_saved = GetCommonUnit();
};

const CommonUnit kInvalidUnit = static_cast<CommonUnit>(5);

TEST_F(UnitsTest, FactorTableAndItsRoundTrips)
{
    struct Case {
        CommonUnit from;
        double value;
        CommonUnit to;
        double expected;
    };
    // The expected values carry the rounding of the factors: 72 points times 0.013888889 is
    // 1.000000008 inches, not 1.
    const Case cases[] = {
        {UnitInch, 1, UnitCentimetre, 2.54},
        {UnitInch, 2, UnitMillimetre, 50.8},
        {UnitInch, 1, UnitPoint, 72},
        {UnitCentimetre, 1, UnitInch, 0.393701},
        {UnitCentimetre, 3, UnitMillimetre, 30},
        {UnitCentimetre, 1, UnitPoint, 28.34645669},
        {UnitMillimetre, 1, UnitInch, 0.0393701},
        {UnitMillimetre, 25, UnitCentimetre, 2.5},
        {UnitMillimetre, 1, UnitPoint, 2.834645669},
        {UnitPoint, 72, UnitInch, 1.000000008},
        {UnitPoint, 1, UnitCentimetre, 0.0352777778},
        {UnitPoint, 10, UnitMillimetre, 3.52777778},
        // the constants are not exact reciprocals
        {UnitCentimetre, 2.54, UnitInch, 1.00000054},
        // equal or invalid units leave the value alone
        {UnitCentimetre, 3, UnitCentimetre, 3},
        {kInvalidUnit, 3, UnitInch, 3},
        {UnitInch, 3, kInvalidUnit, 3},
        {static_cast<CommonUnit>(0), -7.5, UnitPoint, -7.5},
    };
    // The tolerance of 1e-12 is far below those deviations, so replacing a factor by a more exact
    // one fails here.
    for (const Case& c : cases)
        EXPECT_NEAR(UnitConversion(c.from, c.value, c.to), c.expected, 1e-12)
            << c.from << " -> " << c.to << " of " << c.value;
    // One inch becomes 2.54 cm, and 2.54 times 0.393701 is 1.00000054: a round trip does not
    // return the exact start value.
    EXPECT_NEAR(UnitConversion(UnitCentimetre, UnitConversion(UnitInch, 1.0, UnitCentimetre), UnitInch), 1.00000054,
                1e-12);
}

TEST_F(UnitsTest, TwoArgumentFormsUseTheCurrentUnit)
{
    EXPECT_EQ(GetCommonUnit(), UnitInch); // until the settings set another
    // The argument order sets the direction. Unit first converts from that unit to the current
    // one, 144 points to 2 inches; value first converts from the current unit to the one named.
    EXPECT_DOUBLE_EQ(UnitConversion(UnitPoint, 144.0), 2.000000016);
    EXPECT_DOUBLE_EQ(UnitConversion(2.0, UnitPoint), 144.0);
    SetCommonUnit(UnitMillimetre);
    EXPECT_EQ(GetCommonUnit(), UnitMillimetre);
    EXPECT_DOUBLE_EQ(UnitConversion(UnitCentimetre, 2.0), 20.0);
    EXPECT_DOUBLE_EQ(UnitConversion(20.0, UnitCentimetre), 2.0);
    EXPECT_DOUBLE_EQ(UnitConversion(UnitMillimetre, 4.0), 4.0);
    SetCommonUnit(kInvalidUnit); // stored without validation
    EXPECT_EQ(GetCommonUnit(), kInvalidUnit);
    // With an invalid current unit both forms hand the value back unchanged.
    EXPECT_DOUBLE_EQ(UnitConversion(UnitInch, 3.0), 3.0);
    EXPECT_DOUBLE_EQ(UnitConversion(3.0, UnitPoint), 3.0);
}

TEST(Round, HalvesGoAwayFromZero)
{
    // The negative halves tell this from floor(x + 0.5), which would turn -2.5 into -2. The last
    // case, near -1e9, is exact in a double and so a true half.
    const std::pair<double, double> cases[] = {{2.5, 3},   {-2.5, -3}, {0.5, 1},    {-0.5, -1},
                                               {0.49, 0},  {-0.49, 0}, {0, 0},      {1.5, 2},
                                               {12.5, 13}, {-1.5, -2}, {57.49, 57}, {-1e9 - 0.5, -1e9 - 1}};
    for (const auto& c : cases)
        EXPECT_EQ(Round(c.first), c.second) << c.first;
}

} // namespace
} // namespace KWB
} // namespace Corvanta
