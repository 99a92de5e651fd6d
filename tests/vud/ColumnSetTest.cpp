// The operations on a column set: merging runs of columns, dropping empty
// ones, the acceptance test, merging narrow columns past pairs and vertical
// lines, the split-row search, saving, reordering the tokens column by
// column, and the vertical-line clean-up.

#include "ColumnParagraphTestSupport.h"

#include "converter/Page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ColParTest;

namespace {

struct ColumnSet : ::testing::Test {
    TokenTest::Fixture fx;
    Tokenizer tk{1, &fx.doc};
    std::shared_ptr<Page> page = fx.doc.GetPage(1);

    std::vector<int> Columns() const
    {
        std::vector<int> out;
        for (const Token* t = tk.pSecondChain; t; t = t->pNext)
            out.push_back(t->iColParColumn);
        return out;
    }
};

// One line of tokens, one per column, each filling its column; the edges
// are in points.
std::vector<Spec> FullLines(const std::vector<std::pair<float, float>>& columns, int rows, float firstTop = 100.0f)
{
    std::vector<Spec> specs;
    for (int r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < columns.size(); ++c)
            specs.push_back({U("word"), columns[c].first, columns[c].second, firstTop + 14.0f * r,
                             firstTop + 14.0f * r + 10.0f, r + 1, static_cast<int>(c) + 1});
    return specs;
}

} // namespace

TEST_F(ColumnSet, MergeColumnsJoinsARunAndMovesTheLaterColumnsDown)
{
    const auto t = SetChain(tk, fx,
                            {{U("a"), 0, 10, 0, 10, 1, 1},
                             {U("b"), 0, 10, 0, 10, 1, 2},
                             {U("c"), 0, 10, 0, 10, 1, 3},
                             {U("d"), 0, 10, 0, 10, 1, 4},
                             {U("stale"), 0, 10, 0, 10, 1, 7},
                             {U("saved"), 0, 10, 0, 10, 1, 4},
                             {U("after"), 0, 10, 0, 10, 1, 4}});
    t[5]->iColParCount = 1;
    int L[4] = {0, 3000, 6000, 9000};
    int R[4] = {2000, 5000, 8000, 11000};
    int lo[3] = {0, 1, 2};
    int hi[3] = {2, 3, 3};
    int n = 4;
    // Columns 2 and 3 (0-based 1 and 2) join; the walk counts from "b" to
    // "saved" only.
    ASSERT_TRUE(MergeColumns(2, 1, tk.pSecondChain, t[1], t[5], n, L, R, 3, lo, hi));
    EXPECT_EQ(n, 3);
    EXPECT_EQ(std::vector<int>(L, L + 3), (std::vector<int>{0, 3000, 9000}));
    EXPECT_EQ(std::vector<int>(R, R + 3), (std::vector<int>{2000, 8000, 11000}));
    EXPECT_EQ(Columns(), (std::vector<int>{1, 2, 2, 3, 7, 4, 4}));
    EXPECT_EQ(std::vector<int>(lo, lo + 3), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(std::vector<int>(hi, hi + 3), (std::vector<int>{1, 2, 2}));

    // Nothing for one column given twice or a column outside the set.
    EXPECT_FALSE(MergeColumns(1, 1, tk.pSecondChain, nullptr, nullptr, n, L, R, 0, nullptr, nullptr));
    EXPECT_FALSE(MergeColumns(0, 3, tk.pSecondChain, nullptr, nullptr, n, L, R, 0, nullptr, nullptr));
    EXPECT_EQ(n, 3);

    // The simple form walks the whole chain but the saved token; "after"
    // (column 4) and "stale" name no column of the 3-column set and stay.
    tk.ColsMergeSimple(0, 2, n, L, R);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(R[0], 11000);
    EXPECT_EQ(Columns(), (std::vector<int>{1, 1, 1, 1, 7, 4, 4}));
}

TEST_F(ColumnSet, EliminateEmptyColsRenumbersTokensAndPairs)
{
    struct Case {
        const char* name;
        std::vector<int> used;
        int n;
        std::vector<int> columnsAfter;
        int nAfter;
    };
    const Case cases[] = {
        {"columns 1 and 3 of 4 used", {1, 3, 3, 1}, 4, {1, 2, 2, 1}, 2},
        {"columns 2 and 4 of 4 used", {4, 2}, 4, {2, 1}, 2},
        // The used columns are the first ones: nothing changes, the empty
        // columns after them stay.
        {"columns 1 and 2 of 4 used", {1, 2}, 4, {1, 2}, 4},
        {"a column outside the set", {1, 5}, 4, {1, 5}, 4},
    };
    for (const Case& c : cases) {
        std::vector<Spec> specs;
        for (int col : c.used)
            specs.push_back({U("w"), 0, 10, 0, 10, 1, col});
        const auto t = SetChain(tk, fx, specs);
        int L[4] = {0, 3000, 6000, 9000};
        int R[4] = {2000, 5000, 8000, 11000};
        int lo[1] = {0};
        int hi[1] = {2};
        int n = c.n;
        tk.EliminateEmptyCols(t.front(), t.back(), n, L, R, 1, lo, hi);
        EXPECT_EQ(n, c.nAfter) << c.name;
        EXPECT_EQ(Columns(), c.columnsAfter) << c.name;
        if (c.nAfter == 2 && c.used[0] == 1) {
            EXPECT_EQ(L[1], 6000) << c.name;
            EXPECT_EQ(R[1], 8000) << c.name;
            EXPECT_EQ(hi[0], 1) << c.name;
        }
    }
    // No free token in the range: nothing changes.
    const auto t = SetChain(tk, fx, {{U("w"), 0, 10, 0, 10, 1, 3}});
    t[0]->iColParCount = 2;
    int L[4] = {0, 3000, 6000, 9000};
    int R[4] = {2000, 5000, 8000, 11000};
    int n = 4;
    tk.EliminateEmptyCols(t[0], t[0], n, L, R, 0, nullptr, nullptr);
    EXPECT_EQ(n, 4);
}

TEST_F(ColumnSet, CheckIfColParJudgesGapsAndFill)
{
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> columns;
        bool accepted;
        int nAfter;
    };
    // Letter page: its middle is at 306 points.
    const Case cases[] = {
        {"two columns, the wide gap holds the middle", {{50, 150}, {350, 450}}, true, 2},
        {"two columns, a wide gap off the middle", {{10, 110}, {210, 310}}, false, 2},
        {"a wide gap off the middle, the mean small", {{0, 100}, {105, 205}, {305, 405}}, true, 3},
        {"two well-filled columns close together", {{50, 280}, {300, 560}}, true, 2},
        {"a narrow middle column joins its narrower neighbour", {{0, 150}, {160, 210}, {220, 345}}, true, 2},
    };
    for (const Case& c : cases) {
        const auto t = SetChain(tk, fx, FullLines(c.columns, 6));
        int L[8];
        int R[8];
        int n = static_cast<int>(c.columns.size());
        for (int k = 0; k < n; ++k) {
            L[k] = static_cast<int>(c.columns[k].first * 20);
            R[k] = static_cast<int>(c.columns[k].second * 20);
        }
        EXPECT_EQ(tk.CheckIfColPar(t.front(), t.back(), n, L, R, page), c.accepted) << c.name;
        EXPECT_EQ(n, c.nAfter) << c.name;
    }
    // The narrow middle column went to the right one (125 < 150 points).
    {
        const auto t = SetChain(tk, fx, FullLines({{0, 150}, {160, 210}, {220, 345}}, 6));
        int L[3] = {0, 3200, 4400};
        int R[3] = {3000, 4200, 6900};
        int n = 3;
        tk.CheckIfColPar(t.front(), t.back(), n, L, R, page);
        ASSERT_EQ(n, 2);
        EXPECT_EQ(L[1], 3200);
        EXPECT_EQ(R[1], 6900);
    }
    // Fewer than two columns.
    {
        const auto t = SetChain(tk, fx, FullLines({{0, 300}}, 3));
        int L[1] = {0};
        int R[1] = {6000};
        int n = 1;
        EXPECT_FALSE(tk.CheckIfColPar(t.front(), t.back(), n, L, R, page));
    }
}

TEST_F(ColumnSet, CheckIfColParTellsATablesColumnsFromTablesSideBySide)
{
    // Six rows of two columns, each holding two table cells a 3-point
    // gutter apart (a 40-point and a 107-point cell); the columns stand
    // `gap` points apart. A gap narrower than the gutters inside is one
    // more gutter of one table; a wider one parts two tables.
    struct Case {
        const char* name;
        float gap;
        bool accepted;
    };
    const Case cases[] = {
        {"columns 2 points apart: one table", 2.0f, false},
        {"columns 1 point apart: one table", 1.0f, false},
        {"columns 60 points apart: two tables side by side", 60.0f, true},
    };
    for (const Case& c : cases) {
        const float second = 200.0f + c.gap;
        std::vector<Spec> specs;
        for (int r = 0; r < 6; ++r) {
            const float top = 100.0f + 14.0f * r;
            for (const float left : {50.0f, second}) {
                const int column = left == 50.0f ? 1 : 2;
                specs.push_back({U("12345"), left, left + 40.0f, top, top + 10.0f, r + 1, column});
                specs.push_back({U("a name"), left + 43.0f, left + 150.0f, top, top + 10.0f, r + 1, column});
            }
        }
        const auto t = SetChain(tk, fx, specs);
        int L[2] = {50 * 20, static_cast<int>(second * 20)};
        int R[2] = {200 * 20, static_cast<int>((second + 150.0f) * 20)};
        int n = 2;
        EXPECT_EQ(tk.CheckIfColPar(t.front(), t.back(), n, L, R, page), c.accepted) << c.name;
    }
}

TEST_F(ColumnSet, CheckIfColParFillTestsSparseAndNumericColumns)
{
    // Six lines of 150-point columns: 'f' filled with text, 's' one short
    // word a line, 'n' numbers filling two thirds of each line.
    auto build = [&](std::vector<char> kinds) {
        std::vector<Spec> specs;
        for (int r = 0; r < 6; ++r) {
            for (std::size_t c = 0; c < kinds.size(); ++c) {
                const float left = 10.0f + 180.0f * c;
                const float top = 100.0f + 14.0f * r;
                const char kind = kinds[c];
                const float width = kind == 'f' ? 150.0f : kind == 'n' ? 100.0f : 40.0f;
                specs.push_back({kind == 'f'   ? U("text")
                                 : kind == 'n' ? U("12")
                                               : U("ab"),
                                 left, left + width, top, top + 10.0f, r + 1, static_cast<int>(c) + 1});
            }
        }
        const auto t = SetChain(tk, fx, specs);
        for (Token* tok : t)
            tok->bIsNumber = tok->sText == u"12";
        return t;
    };
    struct Case {
        const char* name;
        std::vector<char> kinds;
        bool accepted;
        int nAfter;
    };
    const Case cases[] = {
        {"all filled", {'f', 'f', 'f'}, true, 3},
        {"only the last poorly filled", {'f', 'f', 's'}, true, 3},
        {"a poorly filled middle column merges right", {'f', 's', 'f'}, true, 2},
        {"two of three poorly filled", {'s', 's', 'f'}, false, 3},
        {"one of two poorly filled", {'f', 's'}, true, 2},
        {"both poorly filled", {'s', 's'}, false, 2},
        {"a middle column of numbers merges right", {'f', 'n', 'f'}, true, 2},
    };
    for (const Case& c : cases) {
        const auto t = build(c.kinds);
        int L[3];
        int R[3];
        int n = static_cast<int>(c.kinds.size());
        for (int k = 0; k < n; ++k) {
            L[k] = static_cast<int>((10.0f + 180.0f * k) * 20);
            R[k] = L[k] + 150 * 20;
        }
        EXPECT_EQ(tk.CheckIfColPar(t.front(), t.back(), n, L, R, page), c.accepted) << c.name;
        EXPECT_EQ(n, c.nAfter) << c.name;
    }
}

TEST_F(ColumnSet, CheckAndMergeColumnsRespectsPairsAndVerticalLines)
{
    // Three columns, the middle one narrow (50 points), the left one
    // narrower than the right one: it joins the left one by default.
    struct Case {
        const char* name;
        int middleWidth;           // twips
        bool pairLeft;             // pair (0, 1)
        bool pairRight;            // pair (1, 2)
        std::vector<double> lines; // x of long vertical lines crossing the region
        int expectMergedInto;      // 0 left, 2 right, -1 none
    };
    const Case cases[] = {
        {"no obstacle: the narrower neighbour", 1000, false, false, {}, 0},
        {"a pair blocks the left merge", 1000, true, false, {}, 2},
        {"pairs on both sides", 1000, true, true, {}, -1},
        {"pairs ignored below the shifted minimum", 50, true, true, {}, 0},
        {"a line between left and middle", 1000, false, false, {155.0}, 2},
        {"lines on both sides", 1000, false, false, {155.0, 265.0}, -1},
        {"two close lines cancel each other", 1000, false, false, {155.0, 175.0}, 0},
    };
    for (const Case& c : cases) {
        const auto t = SetChain(tk, fx,
                                {{U("a"), 10, 100, 100, 110, 1, 1},
                                 {U("b"), 160, 200, 100, 110, 1, 2},
                                 {U("c"), 300, 500, 100, 110, 1, 3}});
        // Middle column starts at 3200 twips; the gap to the right is the
        // larger one so that a very narrow column would go left.
        int L[3] = {200, 3200, 6000};
        int R[3] = {3000, 3200 + c.middleWidth, 10000};
        int lo[2] = {0, 1};
        int hi[2] = {1, 2};
        int pairs = 0;
        if (c.pairLeft) {
            lo[pairs] = 0;
            hi[pairs++] = 1;
        }
        if (c.pairRight) {
            lo[pairs] = 1;
            hi[pairs++] = 2;
        }
        page->VGVertLines.clear();
        for (double x : c.lines)
            page->VGVertLines.push_back({50.0, 400.0, x, -1, 0});
        page->VGVertLineCount = static_cast<int>(page->VGVertLines.size());
        int n = 3;
        const bool merged = tk.CheckAndMergeColumns(tk.pSecondChain, t.front(), t.back(), n, L, R, pairs, lo, hi, page);
        EXPECT_EQ(merged, c.expectMergedInto >= 0) << c.name;
        if (c.expectMergedInto == 0) {
            EXPECT_EQ(n, 2) << c.name;
            EXPECT_EQ(R[0], 3200 + c.middleWidth) << c.name;
            EXPECT_EQ(Columns(), (std::vector<int>{1, 1, 2})) << c.name;
        } else if (c.expectMergedInto == 2) {
            EXPECT_EQ(n, 2) << c.name;
            EXPECT_EQ(L[1], 3200) << c.name;
            EXPECT_EQ(R[1], 10000) << c.name;
            EXPECT_EQ(Columns(), (std::vector<int>{1, 2, 2})) << c.name;
        } else {
            EXPECT_EQ(n, 3) << c.name;
        }
    }
    page->VGVertLines.clear();
    page->VGVertLineCount = 0;

    // A column narrower than 5 points joins the side with the smaller gap,
    // whatever the widths.
    const auto t = SetChain(
        tk, fx,
        {{U("a"), 10, 100, 100, 110, 1, 1}, {U("b"), 290, 292, 100, 110, 1, 2}, {U("c"), 300, 500, 100, 110, 1, 3}});
    int L[3] = {200, 5800, 6000};
    int R[3] = {4000, 5840, 10000};
    int n = 3;
    EXPECT_TRUE(tk.CheckAndMergeColumns(tk.pSecondChain, t.front(), t.back(), n, L, R, 0, nullptr, nullptr, page));
    ASSERT_EQ(n, 2);
    EXPECT_EQ(L[1], 5800);
}

TEST_F(ColumnSet, CheckAndMergeColumnsJoinsLabelsInTheMarginToTheirText)
{
    // Twelve lines of text from x = 150 to 450, 12 points apart, and six
    // labels on rows of their own, each 2 points above a line of the text,
    // in a column of their own that a pair keeps apart. Labels in the margin
    // join the text, whatever the pair says, and so do smaller marks raised
    // within their lines; a column that is no margin's labels stays, and so
    // do labels that stand between two lines of the text (a short column on
    // a leading of its own beside a list).
    struct Case {
        const char* name;
        double gap;       // between the labels and the text
        bool right;       // the labels right of the text
        int words;        // per label
        bool ragged;      // the text's lines start at three places
        bool thirdColumn; // another column of text right of the text
        float shift;      // of the labels' tops against their lines'
        float labelSize;  // and their height
        bool joined;
    };
    const Case cases[] = {
        {"labels a word space left of the text", 6, false, 1, false, false, -2, 10, true},
        {"labels a word space right of the text", 6, true, 1, false, false, -2, 10, true},
        {"labels of three words", 6, false, 3, false, false, -2, 10, true},
        {"labels on the baselines of their lines", 6, false, 1, false, false, 0, 10, true},
        {"labels a gutter apart from the text", 10, false, 1, false, false, -2, 10, false},
        {"lines of four words", 6, false, 4, false, false, -2, 10, false},
        {"text whose lines start at three places", 6, false, 1, true, false, -2, 10, false},
        {"labels beside one of three columns", 6, false, 1, false, true, -2, 10, false},
        {"labels between the text's lines", 6, false, 1, false, false, 5, 10, false},
        {"smaller marks raised within their lines", 3, false, 1, false, false, 0.5, 6, true},
        {"smaller labels between the text's lines", 3, false, 1, false, false, 8, 6, false},
        {"labels a little further above their lines", 6, false, 1, false, false, -3.5, 10, true},
    };
    for (const Case& c : cases) {
        std::vector<Spec> specs;
        const std::string label = c.words == 1 ? "\\name" : c.words == 3 ? "see the note" : "see the long note";
        const float labelWidth = 8.0f * static_cast<float>(label.size()) / 2.0f;
        for (int r = 0; r < 12; ++r) {
            const float top = 100.0f + 12.0f * static_cast<float>(r);
            const int textColumn = c.right ? 1 : 2;
            if (r % 2 == 0) {
                const float edge = static_cast<float>(c.right ? 450.0 + c.gap : 150.0 - c.gap);
                const float left = c.right ? edge : edge - labelWidth;
                specs.push_back({U(label), left, left + labelWidth, top + c.shift, top + c.shift + c.labelSize,
                                 2 * r + 1, c.right ? 2 : 1, c.labelSize});
            }
            const float left = 150.0f + (c.ragged ? 30.0f * static_cast<float>(r % 3) : 0.0f);
            specs.push_back(
                {U("words of one line of the text"), left, 450.0f, top, top + 10.0f, 2 * r + 2, textColumn, 10});
            if (c.thirdColumn)
                specs.push_back({U("words of the third column"), 480.0f, 700.0f, top, top + 10.0f, 2 * r + 2, 3, 10});
        }
        const auto t = SetChain(tk, fx, specs);
        int L[3] = {0, 0, 9600};
        int R[3] = {0, 0, 14000};
        const int labelsAt = c.right ? 1 : 0;
        L[1 - labelsAt] = 3000;
        R[1 - labelsAt] = 9000;
        const float labelLeft =
            c.right ? static_cast<float>(450.0 + c.gap) : static_cast<float>(150.0 - c.gap) - labelWidth;
        L[labelsAt] = static_cast<int>(labelLeft * 20.0f);
        R[labelsAt] = static_cast<int>((labelLeft + labelWidth) * 20.0f);
        int lo[1] = {0};
        int hi[1] = {1};
        int n = c.thirdColumn ? 3 : 2;
        const int before = n;
        const bool merged = tk.CheckAndMergeColumns(tk.pSecondChain, t.front(), t.back(), n, L, R, 1, lo, hi, page);
        EXPECT_EQ(merged, c.joined) << c.name;
        EXPECT_EQ(n, c.joined ? before - 1 : before) << c.name;
    }
}

TEST_F(ColumnSet, RowToSplit0FindsTheRowWhereAColumnSplits)
{
    // One 600-point column: two full-width lines, then lines of two
    // sub-columns (0-200 and 300-500 points) from row 3.
    auto build = [&](int splitRows, float secondLeft, bool strayInGap) {
        std::vector<Spec> specs;
        for (int r = 1; r <= 2; ++r)
            specs.push_back({U("wide"), 0, 590, 14.0f * r, 14.0f * r + 10, r, 1});
        for (int r = 3; r < 3 + splitRows; ++r) {
            specs.push_back({U("left"), 0, 200, 14.0f * r, 14.0f * r + 10, r, 1});
            specs.push_back({U("right"), secondLeft, secondLeft + 200, 14.0f * r, 14.0f * r + 10, r, 1});
            if (strayInGap && r == 5)
                specs.push_back({U("x"), 190, 310, 14.0f * r, 14.0f * r + 10, r, 1});
        }
        return SetChain(tk, fx, specs);
    };
    int L[1] = {0};
    int R[1] = {12000};
    struct Case {
        const char* name;
        int splitRows; // rows 3 .. 2 + splitRows
        int afterRow;
        float secondLeft;
        bool stray;
        int expected;
    };
    const Case cases[] = {
        // Rows 3 to 7 make 10 placements of 2 sub-columns only when row 7
        // is processed, which takes a row 8 after it.
        {"five split rows and a last row", 6, -1, 300, false, 3},
        {"five split rows, the last unprocessed", 5, -1, 300, false, -1},
        {"after row 3", 7, 3, 300, false, 4},
        {"overlapping sub-columns", 8, -1, 150, false, -1},
        {"a token across the gap restarts the structure", 9, -1, 300, true, 6},
    };
    for (const Case& c : cases) {
        const auto t = build(c.splitRows, c.secondLeft, c.stray);
        EXPECT_EQ(tk.RowToSplit0(t.front(), t.back(), 1, 4, c.afterRow, L, R, -1), c.expected) << c.name;
        EXPECT_EQ(tk.RowToSplit0(t.front(), t.back(), 1, 4, c.afterRow, L, R, 0), c.expected) << c.name;
    }
    // A column too narrow for two sub-columns is not examined.
    const auto t = build(6, 300, false);
    int narrowR[1] = {3800};
    EXPECT_EQ(tk.RowToSplit0(t.front(), t.back(), 1, 4, -1, L, narrowR, -1), -1);
}

TEST_F(ColumnSet, SaveColStructWidensOrAppends)
{
    int L[2] = {1000, 6000};
    int R[2] = {5000, 10000};
    EXPECT_FALSE(tk.SaveColStruct(2, L, R, true));
    ASSERT_EQ(tk.vColParColumns.size(), 1u);
    EXPECT_EQ(tk.vColParColumns[0][0].iLeft, 990);
    EXPECT_EQ(tk.vColParColumns[0][0].iWidth, 4000);
    EXPECT_EQ(tk.vColParColumns[0][1].iLeft, 5990);

    // Same count, clear of the other set's neighbouring columns: widened.
    int L2[2] = {800, 5990};
    int R2[2] = {5200, 10500};
    EXPECT_TRUE(tk.SaveColStruct(2, L2, R2, true));
    ASSERT_EQ(tk.vColParColumns.size(), 1u);
    EXPECT_EQ(tk.vColParColumns[0][0].iLeft, 790);
    EXPECT_EQ(tk.vColParColumns[0][0].iWidth, 5200 - 790);
    EXPECT_EQ(tk.vColParColumns[0][1].iLeft, 5980);
    EXPECT_EQ(tk.vColParColumns[0][1].iWidth, 10500 - 5980);

    // A first column reaching into the saved second one: appended.
    int L3[2] = {800, 7000};
    int R3[2] = {6500, 10500};
    EXPECT_FALSE(tk.SaveColStruct(2, L3, R3, true));
    // Another count, or no merge wanted: appended.
    int L4[3] = {0, 4000, 8000};
    int R4[3] = {3000, 7000, 11000};
    EXPECT_FALSE(tk.SaveColStruct(3, L4, R4, true));
    EXPECT_FALSE(tk.SaveColStruct(3, L4, R4, false));
    EXPECT_EQ(tk.vColParColumns.size(), 4u);
}

TEST_F(ColumnSet, ReSortTokensRelinksColumnByColumnAndLosesNoToken)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> range; // text, column; "-" inactive
        std::vector<std::string> order;
        std::vector<int> states;
    };
    const Case cases[] = {
        {"two columns", {{"a", 1}, {"b", 2}, {"c", 1}, {"d", 2}, {"e", 1}}, {"a", "c", "e", "b", "d"}, {1, 0, 0, 2, 3}},
        {"last column of one token", {{"a", 1}, {"b", 2}, {"c", 1}}, {"a", "c", "b"}, {1, 0, 6}},
        {"a stale column and an inactive token",
         {{"a", 1}, {"x", 5}, {"b", 2}, {"-", 1}, {"c", 1}},
         {"a", "c", "b", "x", "-"},
         {1, 0, 6, 0, 0}},
        {"column 1 empty", {{"b", 2}, {"c", 3}, {"d", 2}}, {"b", "d", "c"}, {1, 0, 6}},
    };
    for (const Case& c : cases) {
        tk.vColParColumns.assign(2, std::vector<Tokenizer::Column>(3));
        std::vector<Spec> specs{{U("before"), 0, 10, 0, 10, 1, 1}};
        for (const auto& [text, column] : c.range)
            specs.push_back({U(text), 0, 10, 0, 10, 2, column});
        specs.push_back({U("after"), 0, 10, 0, 10, 3, 1});
        const auto t = SetChain(tk, fx, specs);
        for (Token* tok : t)
            if (tok->sText == u"-")
                tok->bActive = false;
        Token* first = t[1];
        Token* last = t[t.size() - 2];
        tk.ReSortTokens(first, last);
        std::vector<std::u16string> expected{u"before"};
        for (const std::string& s : c.order)
            expected.push_back(U(s));
        expected.push_back(u"after");
        EXPECT_EQ(ChainTexts(tk), expected) << c.name;
        EXPECT_EQ(first->sText, U(c.order.front())) << c.name;
        EXPECT_EQ(last->sText, U(c.order.back())) << c.name;
        std::vector<int> states;
        for (Token* tok = first;; tok = tok->pNext) {
            states.push_back(tok->iColParState);
            EXPECT_EQ(tok->iColParCount, 2) << c.name;
            if (tok == last)
                break;
        }
        EXPECT_EQ(states, c.states) << c.name;
        EXPECT_EQ(t.front()->iColParCount, 0) << c.name;
        EXPECT_EQ(t.back()->iColParCount, 0) << c.name;
    }

    // The range at the chain's head: the new first becomes the head.
    tk.vColParColumns.assign(1, std::vector<Tokenizer::Column>(2));
    const auto t = SetChain(tk, fx, {{U("b"), 0, 10, 0, 10, 1, 2}, {U("a"), 0, 10, 0, 10, 1, 1}});
    Token* first = t[0];
    Token* last = t[1];
    tk.ReSortTokens(first, last);
    EXPECT_EQ(ChainTexts(tk), (std::vector<std::u16string>{u"a", u"b"}));
    EXPECT_EQ(tk.pSecondChain, t[1]);
    // Null references and a reversed range change nothing.
    Token* none = nullptr;
    tk.ReSortTokens(none, last);
    Token* a = t[1];
    Token* b = t[0];
    Token* reversedFirst = b;
    Token* reversedLast = a;
    tk.ReSortTokens(reversedFirst, reversedLast);
    EXPECT_EQ(ChainTexts(tk), (std::vector<std::u16string>{u"a", u"b"}));
}

TEST_F(ColumnSet, RemoveWrongVertLinesDropsCuttingAndCrowdedLines)
{
    SetChain(tk, fx, {{U("cut"), 40, 90, 100, 110, 1, 1}});
    auto lines = [&](std::vector<std::pair<double, double>> xAndLength) {
        page->VGVertLines.clear();
        for (const auto& [x, length] : xAndLength)
            page->VGVertLines.push_back({50.0, 50.0 + length, x, -1, 0});
        page->VGVertLineCount = static_cast<int>(page->VGVertLines.size());
    };
    auto xs = [&]() {
        std::vector<double> out;
        for (int i = 0; i < page->VGVertLineCount; ++i)
            out.push_back(page->VGVertLines[i].X);
        return out;
    };
    // 60 cuts the token; 350 is within 97.2 points of the longest (300);
    // 500 and 560 are too close to each other: the later goes.
    lines({{60, 100}, {200, 100}, {300, 400}, {350, 100}, {500, 100}, {560, 100}});
    tk.RemoveWrongVertLines(page, tk.pSecondChain);
    EXPECT_EQ(xs(), (std::vector<double>{200, 300, 500}));
    // A line left of the longest one that goes keeps the longest in place.
    lines({{10, 100}, {250, 50}, {300, 400}});
    tk.RemoveWrongVertLines(page, tk.pSecondChain);
    EXPECT_EQ(xs(), (std::vector<double>{10, 300}));

    // Without the option nothing goes.
    Options off;
    off.SetUseVertGraphicLines(false);
    fx.doc.ConvOptions = off;
    lines({{60, 100}, {300, 400}, {350, 100}});
    tk.RemoveWrongVertLines(page, tk.pSecondChain);
    EXPECT_EQ(xs().size(), 3u);
    page->VGVertLines.clear();
    page->VGVertLineCount = 0;
}

// The last judgement before a column set is saved, over two columns split
// at 300 points: lines of words that run across the split, their gaps
// alike within a line; the same with one word of each line raised onto a
// row of its own (before the region in the chain); two columns of text a
// gutter apart; and rows of single signs at uneven distances.
TEST_F(ColumnSet, ColumnsHoldTextFlowJoinsJustifiedLinesAndDropsRowsOfSigns)
{
    struct Line {
        // Word edges in points, and the gap after each word.
        std::vector<std::pair<float, float>> words;
    };
    // A line of words 40 points wide from 72 to about 540, its gaps
    // `gap` points, one of them spanning 297 .. 297 + gap.
    const auto justified = [](float gap) {
        Line line;
        float x = 297.0f;
        while (x - gap - 40.0f >= 71.5f)
            x -= gap + 40.0f;
        for (; x + 40.0f <= 545.0f; x += 40.0f + gap)
            line.words.push_back({x, x + 40.0f});
        return line;
    };
    struct Case {
        const char* name;
        std::vector<Line> lines;
        // Lines whose second word stands raised on a row of its own, first
        // in the chain.
        bool raised;
        bool holds;
        int nAfter;
    };
    std::vector<Line> gutter;
    for (int r = 0; r < 6; ++r) {
        Line line;
        for (float x = 72.0f; x + 30.0f <= 290.0f; x += 33.5f)
            line.words.push_back({x, x + 30.0f});
        for (float x = 310.0f; x + 30.0f <= 540.0f; x += 33.5f)
            line.words.push_back({x, x + 30.0f});
        gutter.push_back(line);
    }
    std::vector<Line> signs;
    for (int r = 0; r < 6; ++r) {
        Line line;
        for (float x = 80.0f + 9.0f * r; x < 530.0f;
             x += 22.0f + 17.0f * static_cast<float>((r * 3 + line.words.size()) % 4))
            line.words.push_back({x, x + 8.0f});
        signs.push_back(line);
    }
    const Case cases[] = {
        {"justified lines", {justified(7), justified(11), justified(9), justified(13), justified(8)}, false, false, 1},
        {"justified lines, words raised", {justified(7), justified(11), justified(9), justified(13)}, true, false, 1},
        {"two columns a gutter apart", gutter, false, true, 2},
        {"rows of single signs", signs, false, false, 2},
    };
    for (const Case& c : cases) {
        std::vector<Spec> specs;
        std::vector<Spec> raised;
        int row = 1;
        for (std::size_t i = 0; i < c.lines.size(); ++i, ++row) {
            const float bottom = 110.0f + 14.0f * static_cast<float>(i);
            for (std::size_t w = 0; w < c.lines[i].words.size(); ++w) {
                const auto& word = c.lines[i].words[w];
                const int column = word.first < 300.0f ? 1 : 2;
                const std::u16string text = c.name == std::string("rows of single signs") ? U("o") : U("word");
                if (c.raised && w == 1)
                    raised.push_back({text, word.first, word.second, bottom - 12.5f, bottom - 2.5f, row++, column, 10});
                else
                    specs.push_back({text, word.first, word.second, bottom - 10.0f, bottom, row, column, 10});
            }
        }
        raised.insert(raised.end(), specs.begin(), specs.end());
        const auto t = SetChain(tk, fx, raised);
        Token* first = t[raised.size() - specs.size()];
        // Each column from its leftmost token to its rightmost.
        int L[2] = {1 << 20, 1 << 20};
        int R[2] = {0, 0};
        for (const Token* x = first; x; x = x->pNext) {
            const int k = x->iColParColumn - 1;
            L[k] = std::min(L[k], static_cast<int>(x->fXMin * 20));
            R[k] = std::max(R[k], static_cast<int>(x->fXMax * 20));
        }
        int n = 2;
        EXPECT_EQ(tk.ColumnsHoldTextFlow(first, t.back(), n, L, R), c.holds) << c.name;
        EXPECT_EQ(n, c.nAfter) << c.name;
    }
}
