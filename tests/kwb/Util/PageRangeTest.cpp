// Page-range texts against a page count of 20.
#include "KWB/Util/Model/PageRange.h"

#include <gtest/gtest.h>

namespace Corvanta {
namespace KWB {
namespace {

using Ranges = QVector<QPair<unsigned, unsigned>>;

// One row of the table: the text to parse and the ranges it must give. An empty list means that
// the text as a whole is refused.
struct RangeCase {
    const char* text;
    Ranges expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RangeCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RangeCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class ParseRangeTable : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ParseRangeTable, GivesExactlyTheListedRanges)
{
    const RangeCase& c = GetParam();
    Ranges ranges{{7, 7}}; // whatever was there before is replaced
    Util::ParseRange(ranges, QString::fromUtf8(c.text), 1, 20);
    // Order and repeats count: "9-4" comes back as 4 to 9, "3,3" gives the page twice and
    // overlapping ranges are not merged. One bad part voids the rest, so "5,x" gives nothing at
    // all.
    EXPECT_EQ(ranges, c.expected) << "text \"" << c.text << "\"";
}

// 4294967297 is 2^32 + 1 and would pass as page 1 if it were cut to 32 bits.
INSTANTIATE_TEST_SUITE_P(Cases, ParseRangeTable,
                         ::testing::Values(RangeCase{"4-9, 11, 14-19", {{4, 9}, {11, 11}, {14, 19}}},
                                           RangeCase{"9-4", {{4, 9}}}, RangeCase{"3,3", {{3, 3}, {3, 3}}},
                                           RangeCase{"1-20", {{1, 20}}}, RangeCase{" 2 - 5 ,20", {{2, 5}, {20, 20}}},
                                           RangeCase{"5-8,6-7", {{5, 8}, {6, 7}}}, RangeCase{"", {}},
                                           RangeCase{"0", {}}, RangeCase{"21", {}}, RangeCase{"3-21", {}},
                                           RangeCase{"1,,3", {}}, RangeCase{"1,", {}}, RangeCase{",1", {}},
                                           RangeCase{"1-", {}}, RangeCase{"-3", {}}, RangeCase{"1-2-3", {}},
                                           RangeCase{"5,x", {}}, RangeCase{" ", {}}, RangeCase{"2-x", {}},
                                           RangeCase{"1.5", {}}, RangeCase{"4294967297", {}},
                                           RangeCase{"1-4294967296", {}}),
                         [](const ::testing::TestParamInfo<RangeCase>& info) { return std::to_string(info.index); });

TEST(ParseRange, BoundsAreInclusiveAndReachTheWholeUnsignedRange)
{
    Ranges ranges;
    // The upper bound is the largest unsigned value, so a check that adds one to it would wrap to
    // 0 and refuse this text.
    Util::ParseRange(ranges, QStringLiteral("0-4294967295"), 0, 4294967295u);
    EXPECT_EQ(ranges, (Ranges{{0u, 4294967295u}}));
    Util::ParseRange(ranges, QStringLiteral("5"), 5, 5);
    EXPECT_EQ(ranges, (Ranges{{5, 5}}));
    // 4 lies just below and 6 just above the single allowed page. The range left by the call
    // before must be gone as well.
    Util::ParseRange(ranges, QStringLiteral("4,6"), 5, 5);
    EXPECT_TRUE(ranges.isEmpty());
}

} // namespace
} // namespace KWB
} // namespace Corvanta
