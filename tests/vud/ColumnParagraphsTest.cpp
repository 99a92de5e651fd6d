// The column-paragraph scan over hand-built sequential chains: the shift
// relation, the touched-token repair, pages with and without side-by-side
// columns, and hostile chains that must end and keep every token.

#include "ColumnParagraphTestSupport.h"

#include "converter/Page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace ColParTest;

namespace {

// Runs the column scan over chains built by hand and compares the tokens' order and marks with
// what each layout should give. A test lists its tokens as Specs, SetChain links them into the
// tokenizer's pSecondChain, CalcColumns works on that chain in place, and Chain() reads it back.
// The results lie in two places that must agree: the column lists in vColParColumns and the
// iColPar fields of the tokens. SetChain replaces the chain alone, so a test that runs several
// cases through one tokenizer clears vColParColumns itself. The fixture's document is declared
// before the tokenizer and the page because both are made from it.
struct ColumnParagraphs : ::testing::Test {
    TokenTest::Fixture fx;
    Tokenizer tk{1, &fx.doc};
    std::shared_ptr<Page> page = fx.doc.GetPage(1);

    // Gives the tokens themselves, not their texts, so a test can check identity and marks. The
    // pointers are borrowed from the tokenizer and go stale at the next SetChain, which deletes
    // the old chain. Only the forward links are followed; ChainTexts checks the backward ones.
    std::vector<const Token*> Chain() const
    {
        std::vector<const Token*> out;
        for (const Token* t = tk.pSecondChain; t; t = t->pNext)
            out.push_back(t);
        return out;
    }
};

// Lines of two columns (50-270 and 320-540 points), `lines` each, the right
// column's baselines `offset` points lower; rows numbered as the line sorter
// would (by baseline), the chain row by row.
std::vector<Spec> TwoColumns(int lines, float offset, float firstBaseline = 100.0f, int firstRow = 1)
{
    struct Line {
        float baseline;
        int column;
        int index;
    };
    std::vector<Line> all;
    for (int i = 0; i < lines; ++i) {
        all.push_back({firstBaseline + 14.0f * i, 1, i});
        all.push_back({firstBaseline + 14.0f * i + offset, 2, i});
    }
    // Stable, so that with an offset of 0 the left line, added first, stays before the right line
    // of the same baseline. With an offset of 7 the order is L1 at 100, R1 at 107, L2 at 114 and
    // so on.
    std::stable_sort(all.begin(), all.end(), [](const Line& a, const Line& b) { return a.baseline < b.baseline; });
    std::vector<Spec> specs;
    int row = firstRow - 1;
    float last = -1.0f;
    for (const Line& l : all) {
        // A new row starts only where the baseline changes: with an offset of 0, L1 and R1 share
        // row 1; with 7 they get rows 1 and 2. The start value of -1 lies below the baselines used
        // here, so the first line takes firstRow.
        if (l.baseline != last)
            ++row;
        last = l.baseline;
        const float left = l.column == 1 ? 50.0f : 320.0f;
        const std::string text = std::string(l.column == 1 ? "L" : "R") + std::to_string(l.index + 1);
        // Both sides are given column 1, so a 2 found in iColParColumn afterwards comes from the
        // scan and not from the input.
        specs.push_back({U(text), left, left + 220.0f, l.baseline - 10.0f, l.baseline, row, 1, 10.0});
    }
    return specs;
}

std::vector<std::u16string> Texts(const std::vector<const Token*>& chain)
{
    std::vector<std::u16string> out;
    for (const Token* t : chain)
        out.push_back(t->sText);
    return out;
}

} // namespace

// The expected values are 0 for no shift, 1 for a shift of tokens side by side and 2 for one whose
// boxes also overlap horizontally. The order of the arguments matters: a is the token of the later
// row.
TEST(ShiftRelation, TellsOverlapAcrossLinesAndSizes)
{
    TokenTest::Fixture fx;
    struct Case {
        const char* name;
        Spec a;
        Spec b;
        int expected;
    };
    // Overlap of a (the later row) by b's baseline: b.bottom - a.top.
    auto pair = [](double size, float overlap, float aLeft) {
        // Only b moves up or down; a always has its top at 100. Size 10 with an overlap of 2.1
        // puts b at 92.1 to 102.1, which reaches 2.1 points below a's top.
        return std::make_pair(Spec{U("aa"), aLeft, aLeft + 50, 100.0f, 100.0f + float(size), 2, 1, size},
                              Spec{U("bb"), 100, 150, 100.0f + overlap - float(size), 100.0f + overlap, 1, 1, size});
    };
    std::vector<Case> cases;
    const struct {
        double size;
        float limit;
    } limits[] = {{20, 5}, {12, 2.5f}, {10, 2}, {8, 1.5f}, {4, 1}, {1.5, 0.5f}};
    // Each size is tried 0.1 points to either side of its limit: at size 10 an overlap of 2.1
    // counts as a shift and 1.9 does not. The value of the limit itself is not tried, since
    // rounding could tip it either way. With a at 300 and b ending at 150, the boxes stay apart
    // horizontally.
    for (const auto& l : limits) {
        auto above = pair(l.size, l.limit + 0.1f, 300);
        auto below = pair(l.size, l.limit - 0.1f, 300);
        cases.push_back({"just over the limit", above.first, above.second, 1});
        cases.push_back({"just under the limit", below.first, below.second, 0});
    }
    // The left edge of 120 puts a at 120 to 170, across b's 100 to 150. The overlap of 3 is over
    // the limit of 2 for this size, so the horizontal overlap is what turns the 1 into a 2.
    auto overlapping = pair(10, 3, 120);
    cases.push_back({"overlapping horizontally", overlapping.first, overlapping.second, 2});
    // Sizes 12 and 16: not both below 14.3, the limit stays 5.
    cases.push_back({"mixed sizes keep the limit of 5",
                     {U("aa"), 300, 350, 100, 112, 2, 1, 12},
                     {U("bb"), 100, 150, 88, 104, 1, 1, 16},
                     0});
    // A small raised mark at the end of the line before.
    cases.push_back({"raised mark", {U("word"), 100, 150, 100, 110, 2, 1, 10}, {U("1"), 95, 99, 96, 104, 1, 1, 7}, 0});
    // Differs from the case before only in its text and left edge. The baseline reaches 4 points
    // below the word's top in both, so the exemption for a mark hangs on how long or wide the
    // raised text is.
    cases.push_back({"raised text too long for a mark",
                     {U("word"), 100, 150, 100, 110, 2, 1, 10},
                     {U("1234"), 80, 99, 96, 104, 1, 1, 7},
                     1});
    // More than twice the size, on one row.
    cases.push_back(
        {"small beside big", {U("aa"), 200, 220, 100, 108, 1, 1, 8}, {U("BB"), 100, 190, 90, 110, 1, 1, 20}, 1});
    // The same two boxes with the arguments exchanged: for tokens of one row the answer must not
    // depend on which comes first.
    cases.push_back(
        {"big beside small", {U("BB"), 100, 190, 90, 110, 1, 1, 20}, {U("aa"), 200, 220, 100, 108, 1, 1, 8}, 1});
    // The small box ends at 91, only 1 point below the big one's top at 90, so the difference in
    // size alone does not make a shift.
    cases.push_back(
        {"big, small far above", {U("BB"), 100, 190, 90, 110, 1, 1, 20}, {U("aa"), 200, 220, 88, 91, 1, 1, 8}, 0});
    // The baseline lies 10 points below the other's top, far over the limit of 2 for this size,
    // yet tokens of one row and one size are simply neighbours on a line.
    cases.push_back(
        {"same row, same size", {U("aa"), 200, 220, 100, 110, 1, 1, 10}, {U("bb"), 100, 190, 100, 110, 1, 1, 10}, 0});
    for (const Case& c : cases) {
        // These tokens are never linked into a tokenizer's chain, so nothing else frees them and
        // the loop deletes them itself.
        Token* a = MakeToken(fx, c.a);
        Token* b = MakeToken(fx, c.b);
        EXPECT_EQ(iTokensShifted(a, b, 10), c.expected) << c.name << " size " << c.a.size;
        delete a;
        delete b;
    }
    EXPECT_EQ(iTokensShifted(nullptr, nullptr, 10), 0);
}

TEST_F(ColumnParagraphs, TouchedTokensAreMergedOrMovedClear)
{
    // P: a 20-point word from 100 to 160, top 80, baseline 100.
    const Spec big{U("Big"), 100, 160, 80, 100, 1, 1, 20};
    struct Case {
        const char* name;
        Spec p;
        Spec t;
        // Further tokens placed in the chain after P and T, to occupy the place T would move to.
        std::vector<Spec> others;
        bool noMerge;
        // 2 when T was merged into P, 1 when T was moved, 0 when both stay as they were. After a
        // merge there is no T left to measure, so the first case's `left` of 0 is never read.
        int result;
        float left; // T's left edge afterwards
    };
    // A moved token ends up 5 points clear of P's edge, not 5 points from where it was. Right of P
    // that is 160 + 5 = 165. Left of P its right edge goes to 100 - 5 = 95, and with its width of
    // 30.2 the left edge becomes 64.8. In the taken case the token at 163 to 170 stands across the
    // new place, so T stays.
    const Case cases[] = {
        {"one box: merged", big, {U("ger"), 160.3f, 190, 80.5f, 99.5f, 1, 1, 12}, {}, false, 2, 0},
        {"one box, no merge wanted", big, {U("ger"), 160.3f, 190, 80.5f, 99.5f, 1, 1, 12}, {}, true, 0, 160.3f},
        {"after it, other box: moved 5 right", big, {U("sub"), 160.3f, 190, 88, 100, 1, 1, 12}, {}, false, 1, 165},
        {"before it: moved 5 left", big, {U("pre"), 70, 100.2f, 88, 100, 1, 1, 12}, {}, false, 1, 64.8f},
        {"the new place is taken",
         big,
         {U("sub"), 160.3f, 190, 88, 100, 1, 1, 12},
         {{U("x"), 163, 170, 88, 100, 1, 1, 12}},
         false,
         0,
         160.3f},
        {"sizes alike", big, {U("sub"), 160.3f, 190, 88, 100, 1, 1, 19}, {}, false, 0, 160.3f},
        {"a full stop is never moved", big, {U("."), 160.3f, 163, 88, 100, 1, 1, 12}, {}, false, 0, 160.3f},
        {"nor a dollar",
         {U("$"), 100, 160, 80, 100, 1, 1, 20},
         {U("sub"), 160.3f, 190, 88, 100, 1, 1, 12},
         {},
         false,
         0,
         160.3f},
    };
    for (const Case& c : cases) {
        std::vector<Spec> specs{c.p, c.t};
        specs.insert(specs.end(), c.others.begin(), c.others.end());
        const auto t = SetChain(tk, fx, specs);
        // Position and width are read before the call, because afterwards T may have moved or be
        // gone from the chain.
        const float before = t[1]->vCharX[0];
        const float width = t[1]->fXMax - t[1]->fXMin;
        const int r = tk.MoveTouchedTokensIfPossible(10, t[1], t[0], c.noMerge);
        EXPECT_EQ(r, c.result) << c.name;
        if (r == 2) {
            EXPECT_EQ(Chain().size(), specs.size() - 1) << c.name;
            EXPECT_EQ(t[0]->sText.substr(0, 3), u"Big") << c.name;
            EXPECT_NE(t[0]->sText.find(u"ger"), std::u16string::npos) << c.name;
            // T is no longer a token of the chain here, so the checks below must not touch it.
            continue;
        }
        EXPECT_FLOAT_EQ(t[1]->fXMin, c.left) << c.name;
        EXPECT_FLOAT_EQ(t[1]->fXMax - t[1]->fXMin, width) << c.name;
        // The character positions have to travel with the box: for the move to the right both
        // shift by 165 - 160.3 = 4.7 points. A box moved alone would leave the letters behind.
        EXPECT_NEAR(t[1]->vCharX[0] - before, c.left - c.t.left, 1e-4) << c.name;
    }

    // The walk over the chain merges the first pair and moves the second.
    SetChain(tk, fx,
             {big,
              {U("ger"), 160.3f, 190, 80.5f, 99.5f, 1, 1, 12},
              {U("Head"), 300, 360, 80, 100, 1, 1, 20},
              {U("note"), 360.3f, 390, 88, 100, 1, 1, 12}});
    tk.FindAndMoveTouchedTokensIfPossible(10);
    const auto chain = Chain();
    // Four tokens went in and one merge leaves three, so index 2 is "note". Its expected edge is
    // the 360 where "Head" ends plus 5.
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_FLOAT_EQ(chain[2]->fXMin, 365.0f);
}

TEST_F(ColumnParagraphs, TwoColumnsWithShiftedBaselinesBecomeOneColumnParagraph)
{
    // An offset of 7 is half the line pitch of 14, so no two lines share a baseline and the chain
    // goes in as L1, R1, L2, R2. The scan has to turn that into the whole left column followed by
    // the whole right one.
    SetChain(tk, fx, TwoColumns(8, 7.0f));
    tk.CalcColumns(page);
    ASSERT_EQ(tk.vColParColumns.size(), 1u);
    ASSERT_EQ(tk.vColParColumns[0].size(), 2u);
    // Column edges are kept in twentieths of a point, set 10 units outside the text: 50 * 20 - 10
    // = 990 and 320 * 20 - 10 = 6390.
    EXPECT_EQ(tk.vColParColumns[0][0].iLeft, 50 * 20 - 10);
    EXPECT_EQ(tk.vColParColumns[0][1].iLeft, 320 * 20 - 10);
    const auto chain = Chain();
    std::vector<std::u16string> expected;
    for (const char* c : {"L", "R"})
        for (int i = 1; i <= 8; ++i)
            expected.push_back(U(c + std::to_string(i)));
    EXPECT_EQ(Texts(chain), expected);
    // Called for its check of the backward links, which the reordering has to rewrite together
    // with the forward ones.
    EXPECT_EQ(ChainTexts(tk).size(), 16u);
    for (std::size_t i = 0; i < chain.size(); ++i) {
        EXPECT_EQ(chain[i]->iColParCount, 1) << i;
        EXPECT_EQ(chain[i]->iColParColumn, i < 8 ? 1 : 2) << i;
        // State 1 marks the token that opens the column paragraph, 2 the first token of the next
        // column, 3 the last token of all, and 0 the rest. With eight lines a column these are L1
        // at 0, R1 at 8 and R8 at 15.
        EXPECT_EQ(chain[i]->iColParState, i == 0 ? 1 : i == 8 ? 2 : i == 15 ? 3 : 0) << i;
    }
}

// A line below the bottom of both columns: full-width text that runs from
// the left column well into the gap (to 290 of a 270-320 gap) closes the
// columns and follows them; a short line there is the left column's last.
TEST_F(ColumnParagraphs, AFullWidthLineBelowTheColumnsFollowsThem)
{
    const struct {
        const char* name;
        int lines;
        float offset;
        float right;
        bool closes;
    } cases[] = {
        {"equal baselines, full-width line", 6, 0.0f, 290.0f, true},
        {"shifted baselines, full-width line", 8, 7.0f, 290.0f, true},
        {"equal baselines, short last line", 6, 0.0f, 200.0f, false},
        {"shifted baselines, last line to the column edge", 8, 7.0f, 272.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Spec> specs = TwoColumns(c.lines, c.offset);
        // Leaves a space of 14 points under the last line of the columns. For 8 lines and an
        // offset of 7 the last baseline is 205, and the added line has its baseline at 229 and its
        // top at 219.
        const float baseline = 100.0f + 14.0f * c.lines + c.offset + 10.0f;
        specs.push_back({U("Below"), 50, c.right, baseline - 10.0f, baseline, specs.back().row + 1, 1, 10.0});
        tk.vColParColumns.clear();
        SetChain(tk, fx, specs);
        tk.CalcColumns(page);
        ASSERT_EQ(tk.vColParColumns.size(), 1u);
        const auto chain = Chain();
        ASSERT_EQ(chain.size(), specs.size());
        std::vector<std::u16string> expected;
        for (const char* col : {"L", "R"}) {
            for (int i = 1; i <= c.lines; ++i)
                expected.push_back(U(col + std::to_string(i)));
            // A line that does not close the columns is read as the end of the left column, so it
            // comes after the last L and before R1.
            if (!c.closes && col[0] == 'L')
                expected.push_back(u"Below");
        }
        if (c.closes)
            expected.push_back(u"Below");
        EXPECT_EQ(Texts(chain), expected);
        const Token* below = *std::find_if(chain.begin(), chain.end(), [](const Token* t) { return t->sText == u"Below"; });
        // A count of 0 means that the token belongs to no column paragraph.
        EXPECT_EQ(below->iColParCount, c.closes ? 0 : 1);
        // The last token of the right column. With 6 lines it is at index 11 when the line below
        // stays outside, and at 12 when that line has joined the left column and pushed the right
        // one along by one.
        EXPECT_EQ(chain[2 * c.lines - (c.closes ? 1 : 0)]->iColParState, 3);
    }
}

TEST_F(ColumnParagraphs, EqualBaselinesAreAcceptedByTheFillTest)
{
    // Six justified lines per column sharing their baselines.
    SetChain(tk, fx, TwoColumns(6, 0.0f));
    tk.CalcColumns(page);
    ASSERT_EQ(tk.vColParColumns.size(), 1u);
    EXPECT_EQ(Chain().front()->sText, u"L1");
    // The six left lines come first, so R1 moves from index 1 of the input to index 6.
    EXPECT_EQ(Chain()[6]->sText, u"R1");
    EXPECT_EQ(Chain()[6]->iColParState, 2);
}

TEST_F(ColumnParagraphs, AHeadingAboveTheColumnsStaysOutside)
{
    std::vector<Spec> specs{{U("Heading"), 50, 540, 60, 76, 1, 1, 16}};
    // The rows start at 2 because the heading has taken row 1; its box ends at 76, above the first
    // column line's top at 90.
    const auto columns = TwoColumns(8, 7.0f, 100.0f, 2);
    specs.insert(specs.end(), columns.begin(), columns.end());
    SetChain(tk, fx, specs);
    tk.CalcColumns(page);
    ASSERT_EQ(tk.vColParColumns.size(), 1u);
    const auto chain = Chain();
    ASSERT_EQ(chain.size(), 17u);
    EXPECT_EQ(chain[0]->sText, u"Heading");
    EXPECT_EQ(chain[0]->iColParCount, 0);
    // Every left-column token comes before every right-column token.
    int lastLeft = -1;
    // Starts above the highest index of the 17 tokens, so that the first R found replaces it. The
    // heading begins with H and counts for neither side.
    int firstRight = 100;
    for (int i = 0; i < 17; ++i) {
        if (chain[i]->sText[0] == u'L')
            lastLeft = i;
        if (chain[i]->sText[0] == u'R')
            firstRight = std::min(firstRight, i);
    }
    EXPECT_LT(lastLeft, firstRight);
    const Token* opening = nullptr;
    for (const Token* t : chain)
        if (t->iColParCount == 1 && !opening)
            opening = t;
    ASSERT_TRUE(opening);
    EXPECT_EQ(opening->iColParState, 1);
    EXPECT_EQ(chain.back()->iColParState, 3);
}

TEST_F(ColumnParagraphs, AColumnThatSplitsIntoSubColumnsEndsTheColumnParagraph)
{
    // Two columns with shifted baselines; from its line 7 on the right
    // column holds two sub-columns (320-420 and 440-560 points).
    std::vector<Spec> specs;
    // The left column runs through all 16 lines, while the right one is whole for 6 and split for
    // 10. The first letter of a text tells its place: L, R, or a and b for the sub-columns.
    for (int i = 0; i < 16; ++i) {
        const float base = 100.0f + 14.0f * i;
        specs.push_back({U("L" + std::to_string(i + 1)), 50, 270, base - 10, base, 2 * i + 1, 1, 10});
        if (i < 6) {
            specs.push_back({U("R" + std::to_string(i + 1)), 320, 560, base - 3, base + 7, 2 * i + 2, 1, 10});
        } else {
            specs.push_back({U("a" + std::to_string(i + 1)), 320, 420, base - 3, base + 7, 2 * i + 2, 1, 10});
            specs.push_back({U("b" + std::to_string(i + 1)), 440, 560, base - 3, base + 7, 2 * i + 2, 1, 10});
        }
    }
    const auto t = SetChain(tk, fx, specs);
    tk.CalcColumns(page);
    // Below the split a second column paragraph of three columns.
    ASSERT_EQ(tk.vColParColumns.size(), 2u);
    EXPECT_EQ(tk.vColParColumns[0].size(), 2u);
    EXPECT_EQ(tk.vColParColumns[1].size(), 3u);
    // The first column paragraph ends above the split: no sub-column token
    // is in it, and it reads its left column before its right one.
    std::vector<std::u16string> first;
    // The first column paragraph is picked out by its count, so the test does not fix at which
    // line above the split it ends.
    for (const Token* tok : Chain())
        if (tok->iColParCount == 1)
            first.push_back(tok->sText);
    ASSERT_FALSE(first.empty());
    for (const std::u16string& text : first)
        EXPECT_TRUE(text[0] == u'L' || text[0] == u'R') << std::string(text.begin(), text.end());
    EXPECT_EQ(first.front(), u"L1");
    EXPECT_EQ(first.back()[0], u'R');
    // Splitting the region must neither drop nor merge a token.
    EXPECT_EQ(Chain().size(), t.size());
}

TEST_F(ColumnParagraphs, WordTablesAndTheFooterBandEndRegions)
{
    struct Case {
        const char* name;
        // Between two blocks of shifted columns: a word-processor table, or
        // a footer-band token that fits a column or none.
        const char* between;
        std::vector<int> blockParagraphs; // column paragraph of block 1, 2
        int betweenParagraph;
    };
    const Case cases[] = {
        {"a word table between: both blocks, the table in none", "table", {1, 2}, 0},
        {"a footer token fitting no column ends the pass", "misfit", {1, 0}, 0},
        {"a footer token in the left column stays in the region", "fits", {1, 1}, 1},
    };
    for (const Case& c : cases) {
        tk.vColParColumns.clear();
        std::vector<Spec> specs = TwoColumns(8, 7.0f, 100.0f, 1);
        const int rows = specs.back().row;
        const std::string between = c.between;
        // The first block ends at baseline 205. A table line at 230 fits before the second block,
        // which then starts at 260; the footer line at 785 pushes that block's start to 800.
        const float y = between == "table" ? 230.0f : 785.0f;
        // A box of 275 to 315 lies wholly in the gap between 270 and 320 and so fits neither
        // column; one of 60 to 100 lies inside the left column.
        const float left = between == "misfit" ? 275.0f : 60.0f;
        specs.push_back({U("X1"), left, left + 40, y - 10, y, rows + 1, 1, 10});
        specs.push_back({U("X2"), 330, 370, y - 10, y, rows + 1, 1, 10});
        // Continues at rows + 2, since the line between the blocks has taken rows + 1.
        const auto second = TwoColumns(8, 7.0f, between == "table" ? 260.0f : 800.0f, rows + 2);
        specs.insert(specs.end(), second.begin(), second.end());
        const auto t = SetChain(tk, fx, specs);
        if (between == "table")
            for (Token* tok : t)
                if (tok->sText[0] == u'X')
                    tok->iWordTable = 0;
        tk.CalcColumns(page);
        for (std::size_t i = 0; i < t.size(); ++i) {
            // The vector t keeps the order of the input whatever the scan does to the chain, so
            // indices 0 to 15 are still the first block, 16 and 17 the X tokens, and the rest the
            // second block.
            const int want = t[i]->sText[0] == u'X' ? c.betweenParagraph : c.blockParagraphs[i < 16 ? 0 : 1];
            if (t[i]->sText == u"X2" && between != "table")
                continue; // the footer line's right token: decided by the line's left token
            EXPECT_EQ(t[i]->iColParCount, want)
                << c.name << ": " << std::string(t[i]->sText.begin(), t[i]->sText.end());
        }
        EXPECT_EQ(Chain().size(), t.size()) << c.name;
    }
}

TEST_F(ColumnParagraphs, PagesWithoutColumnsStayAsTheyAre)
{
    struct Case {
        const char* name;
        std::vector<Spec> specs;
        bool wordTable;
    };
    std::vector<Spec> single;
    for (int i = 0; i < 10; ++i)
        single.push_back({U("line" + std::to_string(i)), 50, 540, 90.0f + 14 * i, 100.0f + 14 * i, i + 1, 1, 10});
    std::vector<Spec> numbers;
    // The numbers start at the same left edges as the text columns but are only 20 points wide and
    // share their baselines, so the side-by-side layout alone must not make columns of them.
    for (int i = 0; i < 8; ++i) {
        numbers.push_back({U(std::to_string(100 + i)), 50, 70, 90.0f + 14 * i, 100.0f + 14 * i, i + 1, 1, 10});
        numbers.push_back({U(std::to_string(200 + i)), 320, 340, 90.0f + 14 * i, 100.0f + 14 * i, i + 1, 1, 10});
    }
    const Case cases[] = {
        {"a single column", single, false},
        {"an unruled two-column table of numbers", numbers, false},
        {"a word-processor table", TwoColumns(8, 7.0f), true},
    };
    for (const Case& c : cases) {
        tk.vColParColumns.clear();
        const auto t = SetChain(tk, fx, c.specs);
        for (Token* tok : t) {
            // A Spec has no field for this flag, so it is set here, after the chain is built and
            // before the scan.
            tok->bIsNumber = !tok->sText.empty() && tok->sText[0] >= u'0' && tok->sText[0] <= u'9';
            if (c.wordTable)
                tok->iWordTable = 0;
        }
        tk.CalcColumns(page);
        EXPECT_TRUE(tk.vColParColumns.empty()) << c.name;
        const auto chain = Chain();
        ASSERT_EQ(chain.size(), t.size()) << c.name;
        for (std::size_t i = 0; i < t.size(); ++i) {
            // Compares pointers, not texts: a page without columns must keep the very same tokens
            // in the very same order.
            EXPECT_EQ(chain[i], t[i]) << c.name << " token " << i;
            EXPECT_EQ(chain[i]->iColParCount, 0) << c.name;
        }
    }
    // No page: nothing at all.
    SetChain(tk, fx, TwoColumns(8, 7.0f));
    tk.CalcColumns(nullptr);
    EXPECT_TRUE(tk.vColParColumns.empty());
}

TEST_F(ColumnParagraphs, HostileChainsEndAndKeepEveryToken)
{
    struct Case {
        const char* name;
        std::vector<Spec> specs;
    };
    std::vector<Case> cases;
    // 150 narrow columns whose second line is lower by a shift.
    {
        std::vector<Spec> specs;
        for (int line = 0; line < 3; ++line)
            for (int c = 0; c < 150; ++c)
                specs.push_back({U("n"), 2.0f + 3.9f * c, 4.0f + 3.9f * c, 90.0f + 14 * line + (c % 2) * 5.0f,
                                 100.0f + 14 * line + (c % 2) * 5.0f, 2 * line + 1 + c % 2, 1, 10});
        // The tokens were made line by line with rows alternating, for instance 1, 2, 1, 2.
        // Sorting brings each row together, and its stability keeps the tokens of a row from left
        // to right.
        std::stable_sort(specs.begin(), specs.end(), [](const Spec& a, const Spec& b) { return a.row < b.row; });
        cases.push_back({"150 narrow columns", specs});
    }
    // 120 regions of two shifted columns under full-width headings.
    {
        std::vector<Spec> specs;
        int row = 0;
        float y = 20.0f;
        // A region takes 16 points for its heading and 28 for its two lines, so 120 of them run
        // from 20 down to 5300 points.
        for (int region = 0; region < 120; ++region) {
            specs.push_back({U("Head"), 50, 540, y, y + 12, ++row, 1, 12});
            y += 16;
            for (int line = 0; line < 2; ++line) {
                specs.push_back({U("left"), 50, 270, y, y + 10, ++row, 1, 10});
                specs.push_back({U("right"), 320, 540, y + 5, y + 15, ++row, 1, 10});
                y += 14;
            }
        }
        cases.push_back({"120 column regions", specs});
    }
    // Rows out of order, placed to send the scan back to one token again
    // and again, and random chains.
    std::mt19937 random(77);
    // The generator has a fixed seed, so a failing chain comes back on the next run. The chains
    // grow from 40 tokens to 185.
    for (int round = 0; round < 30; ++round) {
        std::vector<Spec> specs;
        const int count = 40 + round * 5;
        for (int i = 0; i < count; ++i) {
            // The last rounds put tokens far off the page, as a moved token
            // or a damaged file does.
            const float far = round >= 27 ? (i % 2 ? 1e12f : -100000.0f) : 0.0f;
            // At 1e12 neighbouring float values are 65536 apart, so the random part is lost and
            // the right edge computed from this one equals it: these boxes have no width. At
            // -100000 the offsets survive.
            const float left = far + std::uniform_real_distribution<float>(0, 560)(random);
            const float top = std::uniform_real_distribution<float>(0, 760)(random);
            const double size = std::uniform_real_distribution<double>(1, 30)(random);
            // Odd rounds draw rows from 1 to 12 at random, so rows go up and down along the chain;
            // even rounds give three tokens to a row in rising order.
            const int row = round % 2 ? std::uniform_int_distribution<int>(1, 12)(random) : 1 + i / 3;
            specs.push_back({U(i % 7 ? "w" : "."), left, left + std::uniform_real_distribution<float>(1, 250)(random),
                             top, top + float(size), row, 1, size});
        }
        cases.push_back({"random chain", specs});
    }
    // A page tall enough for the 120 regions.
    PageModelTest::TestDocument tall({{612, 6000, 0}});
    // Hides the fixture's tokenizer, which is tied to the fixture's own document; this one belongs
    // to the tall page.
    Tokenizer tk(1, &tall);
    for (const Case& c : cases) {
        const auto t = SetChain(tk, fx, c.specs);
        std::set<const Token*> before(t.begin(), t.end());
        tk.CalcColumns(tall.GetPage(1));
        EXPECT_LE(tk.vColParColumns.size(), 100u) << c.name;
        std::vector<const Token*> chain;
        for (const Token* tok = tk.pSecondChain; tok; tok = tok->pNext)
            chain.push_back(tok);
        // The texts are not needed; the call is made for its check of the backward links.
        ChainTexts(tk);
        // Only the touched-token repair may take tokens out (merged ones).
        EXPECT_LE(chain.size(), t.size()) << c.name;
        std::set<const Token*> after(chain.begin(), chain.end());
        EXPECT_EQ(after.size(), chain.size()) << c.name << ": a token linked twice";
        for (const Token* tok : chain) {
            EXPECT_TRUE(before.count(tok)) << c.name;
            // A token's count is the 1-based number of a saved column paragraph, so one above the
            // list's size would point at nothing.
            EXPECT_LE(tok->iColParCount, static_cast<int>(tk.vColParColumns.size())) << c.name;
        }
        if (std::string(c.name) == "120 column regions") {
            // In this case no token touches another, so no merge may shorten the chain and the
            // count has to match exactly.
            EXPECT_EQ(chain.size(), t.size());
            // The 100th saved column paragraph ends the pass.
            EXPECT_EQ(tk.vColParColumns.size(), 100u);
        }
        // One tokenizer runs all the cases, and column paragraphs left over from one would count
        // towards the next case's limit of 100.
        tk.vColParColumns.clear();
    }
}
