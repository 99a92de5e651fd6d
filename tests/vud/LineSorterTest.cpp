// The line sorter: sorted inserts that merge equal values, merging sorters,
// clustering with its tolerances, the snapshot look-ups and the errors.

#include "converter/Layout/LineSorter.h"

#include "support/ExpectEngineError.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

using namespace Corvanta::VUD;

namespace {

std::vector<int> Values(const LineSorter& sorter)
{
    std::vector<int> out;
    for (const Line& line : *sorter.pLines)
        out.push_back(line.iValue);
    // Each call also holds the stored count against the real list length, so a merge, cluster or
    // delete that lets uCount drift fails here even if the values are right.
    EXPECT_EQ(out.size(), sorter.uCount);
    return out;
}

// Walks from the front without a bounds check, so the index must be below the number of lines. A
// test that expects fewer lines than it reads has to assert the count first.
const Line& At(const LineSorter& sorter, std::size_t index)
{
    auto it = sorter.pLines->begin();
    std::advance(it, static_cast<long>(index));
    return *it;
}

// Lines of the given values, hit count 1, no font size.
void Fill(LineSorter& sorter, const std::vector<int>& values)
{
    for (int v : values)
        sorter.AddTokenLine(v, 1, 0, 0, 10, false, 0.0, 0);
}

} // namespace

TEST(LineSorter, InsertsInOrderAndMergesEqualValues)
{
    LineSorter up(true, false);
    up.AddTokenLine(10, 1, 5, 0, 50, false, 0.0, 0);
    up.AddTokenLine(30, 1, 7, 0, 50, false, 0.0, 0);
    up.AddTokenLine(20, 1, 11, 40, 60, false, 0.0, 0);
    up.AddTokenLine(20, 1, 13, 10, 50, true, 0.0, 0);
    EXPECT_EQ(Values(up), (std::vector<int>{10, 20, 30}));
    // The two adds at 20 fold into one line: hits 1 + 1, totals 11 + 13 = 24, extent 40..60
    // widened by 10..50 to 10..60, and one aligned add is enough to mark the line. The density
    // follows from the merged figures, 24 / (60 - 10) = 0.48.
    const Line& twenty = At(up, 1);
    EXPECT_EQ(twenty.iHitcount, 2);
    EXPECT_EQ(twenty.iTotal, 24);
    EXPECT_EQ(twenty.iMin, 10);
    EXPECT_EQ(twenty.iMax, 60);
    EXPECT_TRUE(twenty.bAligned);
    EXPECT_DOUBLE_EQ(twenty.dDensity, 24.0 / 50.0);
    // A line holds -1 until a numbering step gives it a paragraph or table number.
    EXPECT_EQ(twenty.iNumber, -1);
    EXPECT_EQ(up.iMinValue, 10);
    EXPECT_EQ(up.iMaxValue, 30);

    // A false first argument sorts from high to low. The bounds stay numeric, so iMinValue is the
    // last line here and not the first.
    LineSorter down(false, false);
    Fill(down, {10, 30, 20, 20});
    EXPECT_EQ(Values(down), (std::vector<int>{30, 20, 10}));
    EXPECT_EQ(down.iMinValue, 10);
    EXPECT_EQ(down.iMaxValue, 30);

    // Values arriving in any order end sorted without duplicates.
    LineSorter mixed(true, false);
    Fill(mixed, {50, 5, 70, 5, 60, 1, 70, 65, 2});
    EXPECT_EQ(Values(mixed), (std::vector<int>{1, 2, 5, 50, 60, 65, 70}));
}

TEST(LineSorter, FontSizeIsAPairwiseMeanAndFontIdsSettleOnZero)
{
    LineSorter sorter(true, false);
    // Each pair is the size added and the size then stored. Every add averages with the stored
    // value alone: (8 + 12) / 2 = 10, (10 + 10) / 2 = 10, (10 + 6) / 2 = 8. The mean of all four
    // would be 9, so the result depends on the order of the adds.
    const std::vector<std::pair<double, double>> steps = {{8, 8}, {12, 10}, {10, 10}, {6, 8}};
    for (const auto& step : steps) {
        sorter.AddTokenLine(100, 1, 0, 0, 10, false, step.first, 0);
        EXPECT_DOUBLE_EQ(At(sorter, 0).dFontSize, step.second);
    }
    LineSorter fonts(true, false);
    // Each pair is the id added and the id then stored. Two different ids leave 0, and the last
    // step shows that 0 stays even when the first id comes back.
    const std::vector<std::pair<unsigned, unsigned>> ids = {{3, 3}, {3, 3}, {4, 0}, {3, 0}};
    for (const auto& id : ids) {
        fonts.AddTokenLine(100, 1, 0, 0, 10, false, 0.0, id.first);
        EXPECT_EQ(At(fonts, 0).uFontId, id.second);
    }
    // A position of no extent: an infinite or undefined density, no failure.
    LineSorter flat(true, false);
    // With min equal to max the density divides by zero in floating point: 3 / 0 is infinite and 0
    // / 0 is not a number. Code that compares densities has to expect both.
    flat.AddTokenLine(5, 1, 3, 7, 7, false, 0.0, 0);
    flat.AddTokenLine(6, 1, 0, 7, 7, false, 0.0, 0);
    EXPECT_TRUE(std::isinf(At(flat, 0).dDensity));
    EXPECT_TRUE(std::isnan(At(flat, 1).dDensity));
}

TEST(LineSorter, MergeAddsEveryLineOfTheOther)
{
    LineSorter a(true, false);
    LineSorter b(true, false);
    Fill(a, {10, 30});
    b.AddTokenLine(30, 2, 4, 0, 10, true, 0.0, 0);
    b.AddTokenLine(20, 1, 0, 0, 10, false, 0.0, 0);
    // The front of b is the line at 20, as b sorts its lines upwards. Its number and kind are set
    // so that the checks below can show that a merge does not carry them over: the new line in a
    // starts at -1 and as no paragraph.
    b.pLines->front().iNumber = 7;
    b.pLines->front().bParagraph = true;
    a.Merge(&b);
    EXPECT_EQ(Values(a), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(At(a, 2).iHitcount, 3);
    EXPECT_TRUE(At(a, 2).bAligned);
    EXPECT_EQ(At(a, 1).iNumber, -1);
    EXPECT_FALSE(At(a, 1).bParagraph);
    // The source sorter keeps its own lines after the merge.
    EXPECT_EQ(Values(b), (std::vector<int>{20, 30}));
    EXPECT_VUD_ERROR(a.Merge(nullptr), ERR_WRONG_PARAM);
}

TEST(LineSorter, ClusteringMergesCloseLines)
{
    struct Line_ {
        int value;
        int hitcount;
        double size;
    };
    struct Case {
        const char* name;
        bool wordProcessor;
        bool spreadsheet;
        int tolerance;
        std::vector<Line_> lines;
        std::vector<int> values;
        std::vector<int> hitcounts;
    };
    // Lines merge only when their distance is strictly below the tolerance, and the next line is
    // measured against the merged mean. In the first case 100 and 103 give 101 (101.5 cut to an
    // integer), and 106 is then exactly 5 away and stays. In the size 1.5 case the upper line's
    // size decides: the lower line's 8 would give 4 and merge them. In the size 6 case the derived
    // 3 replaces a smaller given 2, so it is no mere cap.
    const std::vector<Case> cases = {
        {"a chain stops where the mean moved away",
         false,
         false,
         5,
         {{100, 1, 0}, {103, 1, 0}, {106, 1, 0}},
         {101, 106},
         {2, 1}},
        {"the mean is weighted by hit count", false, false, 5, {{100, 3, 0}, {104, 1, 0}}, {101}, {4}},
        {"a line without hits keeps the value", false, false, 5, {{100, 2, 0}, {103, 0, 0}}, {100}, {2}},
        {"word processor, size 8: tolerance 4", true, false, 5, {{100, 1, 8}, {104, 1, 8}}, {100, 104}, {1, 1}},
        {"word processor, size 8: 3 apart merge", true, false, 5, {{100, 1, 8}, {103, 1, 8}}, {101}, {2}},
        {"word processor, size 1.5: tolerance 1", true, false, 5, {{100, 1, 1.5}, {101, 1, 8}}, {100, 101}, {1, 1}},
        {"word processor, size 6: tolerance 3", true, false, 2, {{100, 1, 6}, {102, 1, 6}}, {101}, {2}},
        {"a size of 0.5 or less leaves the tolerance", true, false, 5, {{100, 1, 0.5}, {101, 1, 8}}, {100}, {2}},
        {"spreadsheet, size 4: tolerance 2", false, true, 5, {{100, 1, 4}, {102, 1, 4}}, {100, 102}, {1, 1}},
        {"spreadsheet, size 8: the tolerance given", false, true, 5, {{100, 1, 8}, {104, 1, 8}}, {102}, {2}},
        {"neither: the tolerance given for small fonts", false, false, 5, {{100, 1, 1}, {104, 1, 1}}, {102}, {2}},
        {"large sizes: the tolerance given", true, true, 10, {{100, 1, 20}, {109, 1, 20}}, {104}, {2}},
    };
    for (const Case& c : cases) {
        LineSorter sorter(true, c.spreadsheet);
        // The mode has to be set before clustering, which picks its tolerance by it.
        sorter.bWordProcessor = c.wordProcessor;
        for (const Line_& l : c.lines)
            sorter.AddTokenLine(l.value, l.hitcount, 0, 0, 10, false, l.size, 0);
        sorter.ClusterLinesTogether(c.tolerance);
        EXPECT_EQ(Values(sorter), c.values) << c.name;
        std::vector<int> hits;
        for (const Line& line : *sorter.pLines)
            hits.push_back(line.iHitcount);
        EXPECT_EQ(hits, c.hitcounts) << c.name;
    }
}

TEST(LineSorter, ClusteringCombinesExtentsAndKeepsBounds)
{
    LineSorter sorter(true, false);
    sorter.AddTokenLine(100, 1, 20, 50, 70, false, 8, 3);
    sorter.AddTokenLine(102, 1, 30, 10, 40, true, 12, 4);
    sorter.AddTokenLine(200, 1, 5, 0, 5, false, 10, 3);
    sorter.ClusterLinesTogether(5);
    ASSERT_EQ(sorter.uCount, 2u);
    // The merged line stands at 101, yet iMinValue below is still 100: clustering leaves the
    // bounds as the adds set them.
    const Line& merged = At(sorter, 0);
    EXPECT_EQ(merged.iMin, 10);
    EXPECT_EQ(merged.iMax, 70);
    EXPECT_EQ(merged.iTotal, 50);
    EXPECT_TRUE(merged.bAligned);
    EXPECT_DOUBLE_EQ(merged.dFontSize, 10);
    EXPECT_DOUBLE_EQ(merged.dDensity, 50.0 / 60.0);
    EXPECT_EQ(merged.uFontId, 0u);
    EXPECT_EQ(sorter.iMinValue, 100);
    EXPECT_EQ(sorter.iMaxValue, 200);

    // Large coordinates times large hit counts stay exact.
    LineSorter big(true, false);
    // The weighted sum is about 4,000,000,000,000, and even the two coordinates alone add up to
    // more than a 32-bit int holds, so the mean needs a wider type.
    big.AddTokenLine(2000000000, 1000, 0, 0, 1, false, 0, 0);
    big.AddTokenLine(2000000002, 1000, 0, 0, 1, false, 0, 0);
    big.ClusterLinesTogether(5);
    EXPECT_EQ(Values(big), (std::vector<int>{2000000001}));
    EXPECT_EQ(At(big, 0).iHitcount, 2000);
}

TEST(LineSorter, ClosestLineLookUps)
{
    LineSorter sorter(true, false);
    Fill(sorter, {10, 20, 30});
    // A tie goes to the lower line: 15 is 5 away from both 10 and 20 and gives index 0. Values
    // outside the range give the nearest end.
    const std::vector<std::pair<int, int>> cases = {{14, 0}, {15, 0}, {16, 1}, {100, 2}, {-5, 0}, {25, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(sorter.GetClosestLineIndex(c.first, false), c.second) << c.first;
    // With true only aligned lines count, and having none is an error, not -1.
    EXPECT_VUD_ERROR(sorter.GetClosestLineIndex(10, true), ERR_UNKNOWN);

    LineSorter marked(true, false);
    for (int v : {0, 10, 20, 30})
        marked.AddTokenLine(v, 1, 0, 0, 10, v == 20, 0.0, 0);
    // The one aligned line wins at any distance, and its index counts all lines, not just the
    // aligned ones.
    for (int v : {-100, 0, 20, 1000})
        EXPECT_EQ(marked.GetClosestLineIndex(v, true), 2) << v;
    EXPECT_EQ(marked.GetClosestLineIndex(1, false), 0);

    // The snapshot is taken once: lines added later are not seen.
    marked.AddTokenLine(1000, 1, 0, 0, 10, false, 0.0, 0);
    // The new line would be index 4; the answer is still 30 at index 3. All lines must therefore
    // be added before the first look-up.
    EXPECT_EQ(marked.GetClosestLineIndex(1000, false), 3);

    LineSorter empty(true, false);
    EXPECT_EQ(empty.GetClosestLineIndex(5, false), -1);
}

TEST(LineSorter, PositionsValuesAndHitCounts)
{
    LineSorter empty(true, false);
    EXPECT_EQ(empty.GetLineYPos(0), -1);
    EXPECT_VUD_ERROR(empty.GetLineWithValue(5), ERR_INCONSISTENCY);
    EXPECT_EQ(empty.GetMaxHitcount(0), 0);

    LineSorter sorter(true, false);
    Fill(sorter, {10, 20, 30});
    // A negative index is taken as the first line, while one past the end gives -1.
    EXPECT_EQ(sorter.GetLineYPos(-3), 10);
    EXPECT_EQ(sorter.GetLineYPos(1), 20);
    EXPECT_EQ(sorter.GetLineYPos(2), 30);
    EXPECT_EQ(sorter.GetLineYPos(3), -1);
    const std::vector<std::pair<int, int>> near = {{25, 20}, {26, 30}, {5, 10}, {40, 30}, {20, 20}, {14, 10}};
    for (const auto& c : near)
        EXPECT_EQ(sorter.GetLineWithValue(c.first)->iValue, c.second) << c.first;

    auto it = sorter.GetLineWithValue(10);
    it->iNumber = 4;
    it->iHitcount = 3;
    sorter.GetLineWithValue(30)->iNumber = 4;
    EXPECT_EQ(sorter.GetMaxHitcount(4), 3);
    EXPECT_EQ(sorter.GetMaxHitcount(5), 0);
    sorter.Debug();
    EXPECT_EQ(Values(sorter), (std::vector<int>{10, 20, 30}));
}

TEST(LineSorter, DeleteRemovesOneLine)
{
    LineSorter sorter(true, false);
    Fill(sorter, {10, 20, 30});
    sorter.Delete(sorter.GetLineWithValue(30));
    EXPECT_EQ(Values(sorter), (std::vector<int>{10, 20}));
    // Deleting the highest line does not pull the upper bound in.
    EXPECT_EQ(sorter.iMaxValue, 30);
    // An end position, an iterator without a list and one into another sorter's list are all
    // refused, and the checks below show that neither sorter loses a line.
    EXPECT_VUD_ERROR(sorter.Delete(Iterator<Lines>(sorter.pLines, sorter.pLines->end())), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(sorter.Delete(Iterator<Lines>()), ERR_WRONG_PARAM);
    LineSorter other(true, false);
    Fill(other, {5});
    EXPECT_VUD_ERROR(sorter.Delete(Iterator<Lines>(other.pLines)), ERR_WRONG_PARAM);
    EXPECT_EQ(Values(other), (std::vector<int>{5}));
    EXPECT_EQ(Values(sorter), (std::vector<int>{10, 20}));
}
