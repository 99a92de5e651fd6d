// Token placement of the custom spreadsheet mode on hand-built tokens: the
// section a token belongs to, its column between the dividers with the hit
// counts, the tests that move or cut a token at a divider, and the
// sequential chain with split modes 0, 1 and 2 and the even-page shift.

#include "CustSpreadsheetTestSupport.h"
#include "TokenTestSupport.h"

#include "support/ExpectEngineError.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace CustSpreadsheetTest;

namespace {

// A section counts as skipped in these tests when the divider at its start has the type S.
const VertLine::ColumnType D = VertLine::Default, S = VertLine::Skip;

// Cuts each UTF-16 unit down to one char, which loses nothing because the token texts of these
// tests are plain ASCII.
std::string Narrow(const std::u16string& s)
{
    return std::string(s.begin(), s.end());
}

// Two pages in the mode, each a range of its own.
struct Placement {
    // StartMode comes first, since the sections are put into the mode's range data. Header and
    // footer start switched off, so the positions 10 and 700 matter only once a test switches a
    // band on.
    Placement()
    {
        StartMode(doc);
        for (PageNumber n = 1; n <= 2; ++n) {
            SetSections(*doc.GetPage(n), {{0, {{0, D}, {100, D}, {200, D}}}});
            doc.GetPage(n)->SetUseHeader(false);
            doc.GetPage(n)->SetUseFooter(false);
            doc.GetPage(n)->SetHeaderPos(10);
            doc.GetPage(n)->SetFooterPos(700);
        }
    }
    Page::Ptr P(PageNumber n) { return doc.GetPage(n); }
    // Load has to run before PageTokenizer is dereferenced. Tests call this again and again on one
    // page and expect the chains and the line sorter to survive, for example when Reading follows
    // a sort.
    Tokenizer& T(PageNumber n)
    {
        P(n)->Load();
        return *P(n)->PageTokenizer;
    }
    // A marked text token, characters `step` apart, 10 points high.
    Token* Word(const std::u16string& text, float left, float step, float bottom = 100)
    {
        // The caller owns the new token. Tests that only probe a method delete it themselves,
        // while tokens handed to Cells or Chain are left to the tokenizer.
        Token* t = TokenTest::Fixture::Make(text, left, step, bottom, 10,
                                            doc.OutputFonts.GetFontID(font, 10, 0xff000000u, false));
        // Without the mark a token belongs to no section: iSectForToken answers -1 for it, as
        // SectionOfAToken checks.
        t->bActive = true;
        // The row position is the token's bottom, so the default token has its top at 90 and its
        // row at 100. Tests that need other combinations overwrite the fields afterwards.
        t->iRowY = static_cast<int>(bottom);
        return t;
    }
    // Puts the tokens into the page's chain at the given cells; the line
    // sorter gets `rows` lines.
    void Cells(PageNumber n, const std::vector<std::pair<Token*, std::pair<int, int>>>& cells, int rows = 1)
    {
        Tokenizer& t = T(n);
        std::vector<Token*> tokens;
        // The maxima are rebuilt from the cells given and start at 0, so an image placed at cell
        // (-1, -1) does not pull them below zero.
        t.iMaxRow = t.iMaxColumn = 0;
        for (const auto& c : cells) {
            c.first->iRow = c.second.first;
            c.first->iColumn = c.second.second;
            t.iMaxRow = std::max(t.iMaxRow, c.first->iRow);
            t.iMaxColumn = std::max(t.iMaxColumn, c.first->iColumn);
            tokens.push_back(c.first);
        }
        TokenTest::Chain(t, tokens);
        // The tokenizer holds its line sorter by raw pointer, so the old one has to be deleted
        // before a new one takes its place.
        delete t.pLineSorter;
        t.pLineSorter = new LineSorter(true, true);
        // Row lines lie 20 apart from 100 on: rows = 1 gives just 100, and a token in row 2 then
        // has no line to belong to.
        for (int r = 0; r < rows; ++r)
            t.pLineSorter->AddTokenLine(100 + 20 * r, 1, 0, 0, 10, false, 10.0, 0);
    }
    // "column:text" of the sequential chain.
    std::vector<std::string> Reading(PageNumber n)
    {
        std::vector<std::string> out;
        const Token* prev = nullptr;
        for (const Token* t = T(n).pSecondChain; t; t = t->pNext) {
            // The back links are checked along with the walk. The check does not stop the test, so
            // a broken link still leaves the complete reading for the comparison that follows.
            EXPECT_EQ(t->pPrev, prev);
            prev = t;
            out.push_back((t->iType == Token::Image ? std::string("image") : std::to_string(t->iColumn)) + ":" +
                          Narrow(t->sText));
        }
        return out;
    }
    Section& At(PageNumber n, std::size_t i) { return *P(n)->RangeCSData->Sections.at(i); }

    TestDocument doc{{{600, 800, 0}, {600, 800, 0}}, NoAutoRotation()};
    std::shared_ptr<Font> font = std::make_shared<Font>();
};

using Strings = std::vector<std::string>;

} // namespace

TEST(CustSpreadsheetPlacement, SectionOfAToken)
{
    // The sections start at 0, 100 and 200. A row at 100 still belongs to section 0 and a row at
    // 101 to section 1. With section 1 skipped, a row at 150 goes on to section 2 if the token's
    // top is 140, but back to section 0 if its top is 100 and so touches the skipped section's
    // start.
    const struct {
        const char* name;
        std::vector<bool> skipped;
        int rowY;
        float top;
        int section;
    } cases[] = {
        {"on the next section's top: the one above", {false, false, false}, 100, 90, 0},
        {"a point below it: the next", {false, false, false}, 101, 95, 1},
        {"in the last section", {false, false, false}, 500, 490, 2},
        {"a skipped section hands on to the next", {false, true, false}, 150, 140, 2},
        {"unless the token reaches up to its top", {false, true, false}, 150, 100, 0},
        {"two skipped sections: the one before", {false, true, true}, 150, 140, 0},
        {"two skipped sections, reaching up", {false, true, true}, 150, 100, 0},
        {"all skipped", {true, true, true}, 150, 140, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Placement p;
        SetSections(
            *p.P(1),
            {{0, {{0, c.skipped[0] ? S : D}}}, {100, {{0, c.skipped[1] ? S : D}}}, {200, {{0, c.skipped[2] ? S : D}}}});
        Token* t = p.Word(u"w", 10, 5);
        // Row position and top are set independently of each other, because the first picks the
        // section and the second decides which way a skipped section hands the token on.
        t->iRowY = c.rowY;
        t->fYTop = c.top;
        EXPECT_EQ(p.T(1).iSectForToken(p.P(1), t), c.section);
        delete t;
    }
    Placement p;
    Token* t = p.Word(u"w", 10, 5);
    t->bActive = false;
    // An unmarked token and a missing page both give -1, whereas an empty section list gives 0. A
    // result of 0 therefore does not prove that there is a section to index.
    EXPECT_EQ(p.T(1).iSectForToken(p.P(1), t), -1);
    t->bActive = true;
    EXPECT_EQ(p.T(1).iSectForToken(nullptr, t), -1);
    p.P(1)->RangeCSData->Sections.clear();
    EXPECT_EQ(p.T(1).iSectForToken(p.P(1), t), 0);
    delete t;
}

TEST(CustSpreadsheetPlacement, ColumnOfATokenBetweenDividers)
{
    // Numbers go by their middle: 90 to 130 has it at 110, right of the divider at 100, while 80
    // to 110 has it at 95, left of it. Words go by how much lies on each side: 95 to 135 moves
    // past 100, unless the next divider cuts off too much at the far end, 5 points at 130 against
    // 3 at 132.
    const struct {
        const char* name;
        std::vector<int> dividers;
        PageNumber page;
        std::u16string text;
        float left, right;
        int column;
    } cases[] = {
        {"a number whose middle lies right of a divider", {0, 100, 200}, 1, u"123", 90, 130, 1},
        {"a number whose middle lies left of it", {0, 100, 200}, 1, u"123", 80, 110, 0},
        {"a word 40 wide, 5 of it left: the next divider far", {0, 100, 200}, 1, u"word", 95, 135, 1},
        {"its part past the next divider is 5 long", {0, 100, 130}, 1, u"word", 95, 135, 0},
        {"its part past the next divider is 3 long", {0, 100, 132}, 1, u"word", 95, 135, 1},
        {"the divider is the last one", {0, 100}, 1, u"word", 95, 135, 1},
        {"a wide token starting just left of a divider", {0, 100, 200}, 1, u"word", 99, 150, 1},
        {"right of every divider", {0, 100, 200}, 1, u"word", 250, 290, 2},
        {"on an even page the dividers move 10 right", {0, 100, 200}, 2, u"word", 95, 135, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Placement p;
        std::vector<std::pair<int, VertLine::ColumnType>> lines;
        for (int x : c.dividers)
            lines.push_back({x, D});
        for (PageNumber n = 1; n <= 2; ++n) {
            SetSections(*p.P(n), {{0, lines}});
            // Both pages get the shift, but it acts on the even one alone. There the divider at
            // 100 counts as 110, so the word from 95 to 135 has 15 points left of it instead of 5
            // and stays in column 0.
            p.P(n)->SetEvenPagesShift(10);
        }
        Token* t = p.Word(c.text, c.left, (c.right - c.left) / static_cast<float>(c.text.size()));
        // The right edge is set outright, because a step computed by division need not add up
        // exactly: three characters over 40 points are 13.33 apart.
        t->fXMax = t->fXMaxRaw = c.right;
        EXPECT_EQ(p.T(c.page).GetClosestLineIndexExcel(t, p.P(c.page)), c.column);
        delete t;
    }
    Placement p;
    Token* t = p.Word(u"word", 95, 10);
    // A missing page is answered with -1, but a section without any divider raises an error, since
    // no column index could be valid there.
    EXPECT_EQ(p.T(1).GetClosestLineIndexExcel(t, nullptr), -1);
    p.At(1, 0).VertLines.clear();
    EXPECT_VUD_ERROR(p.T(1).GetClosestLineIndexExcel(t, p.P(1)), ERR_INCONSISTENCY);
    delete t;
}

TEST(CustSpreadsheetPlacement, HitCountsAndMovesOfTokensCrossingADivider)
{
    // The divider crossed is the one at 100. A token from 50 to 150 is split evenly and stays, one
    // from 80 to 150 has 50 of its 70 points beyond and moves on. With the row at 100, a header
    // position of 120 is 20 below it, so the move happens without a hit; at 200 the distance is
    // 100 and neither happens.
    const struct {
        const char* name;
        PageRangeProps::SplitMode split;
        bool header;
        int headerPos;
        int rowY;
        float left, right;
        unsigned hits;
        int column;
    } cases[] = {
        {"never split: no hit", PageRangeProps::SplitNever, false, 0, 100, 50, 150, 0, 0},
        {"split: a hit on the crossed divider", PageRangeProps::SplitAlways, false, 0, 100, 50, 150, 1, 0},
        {"mostly past the divider: moved on", PageRangeProps::SplitAlways, false, 0, 100, 80, 150, 1, 1},
        {"row below the header band", PageRangeProps::SplitBetweenWords, true, 80, 100, 50, 150, 1, 0},
        {"row within 30 above the header: moved, not counted", PageRangeProps::SplitAlways, true, 120, 100, 80, 150, 0,
         1},
        {"row far above the header: neither", PageRangeProps::SplitAlways, true, 200, 100, 80, 150, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Placement p;
        Page& page = *p.P(1);
        page.SetSplitMode(c.split);
        page.SetUseHeader(c.header);
        page.SetHeaderPos(c.headerPos);
        Token* t = p.Word(u"word", c.left, 5, static_cast<float>(c.rowY));
        t->fXMax = t->fXMaxRaw = c.right;
        EXPECT_EQ(p.T(1).GetClosestLineIndexExcel(t, p.P(1)), c.column);
        // The count is read after a single call on a new fixture, because hits add up from call to
        // call.
        EXPECT_EQ(p.At(1, 0).VertLines[1].HitCount, c.hits);
        delete t;
    }
    // bMoveTokenToNextCol on its own, between dividers at 0 and 100.
    const struct {
        // A word from 90 to 130 has 30 of its 40 points past the divider at 100 and moves; one
        // that ends exactly on the divider does not cross it. The numbers turn on their middle
        // again: 90 to 112 gives 101 and moves, 90 to 105 gives 97.5 and stays.
        std::u16string text;
        float left, right;
        bool move;
    } moves[] = {
        {u"word", 90, 130, true}, {u"word", 60, 110, false}, {u"word", 50, 100, false},
        {u"1234", 90, 112, true}, {u"1234", 90, 105, false},
    };
    Placement p;
    for (const auto& m : moves) {
        Token* t = p.Word(m.text, m.left, 2);
        // The step of 2 would end a four-character token 8 points from its left edge, so the
        // wanted right edge is put in afterwards.
        t->fXMax = m.right;
        EXPECT_EQ(p.T(1).bMoveTokenToNextCol(t, 0, 100), m.move) << Narrow(m.text) << " " << m.left;
        delete t;
    }
}

TEST(CustSpreadsheetPlacement, DividerHitsAndSpacesNearACut)
{
    Placement p;
    Page& page = *p.P(1);
    Tokenizer& tok = p.T(1);
    Token* t = p.Word(u"abcd", 50, 10, 100);
    // The token runs from 50 to 90. A divider exactly on either edge is no hit, so a cut can't
    // leave an empty piece.
    EXPECT_TRUE(tok.bVLineHitsToken(70, t, p.P(1)));
    EXPECT_FALSE(tok.bVLineHitsToken(50, t, p.P(1)));
    EXPECT_FALSE(tok.bVLineHitsToken(90, t, p.P(1)));
    page.SetUseHeader(true);
    page.SetHeaderPos(100);
    EXPECT_FALSE(tok.bVLineHitsToken(70, t, p.P(1))) << "in the header band";
    // The token's row is at 100: a header position of 100 still takes it into the band, one point
    // less lets it out.
    page.SetHeaderPos(99);
    EXPECT_TRUE(tok.bVLineHitsToken(70, t, p.P(1)));
    page.SetUseHeader(false);
    page.SetHeaderPos(10);
    page.SetUseFooter(true);
    // The token's top is 90, its bottom 100: 92 a fifth of the way down.
    page.SetFooterPos(92);
    EXPECT_FALSE(tok.bVLineHitsToken(70, t, p.P(1))) << "in the footer band";
    page.SetFooterPos(93);
    EXPECT_TRUE(tok.bVLineHitsToken(70, t, p.P(1)));
    page.SetUseFooter(false);
    // Only the first token of a cell is cut.
    Token* before = p.Word(u"x", 10, 5, 100);
    // The back link alone is enough here, as the question is whether the token before lies in the
    // same cell. Once that token is in column 1, this one is the first of its cell and can be hit.
    t->pPrev = before;
    before->iRow = t->iRow = 1;
    before->iColumn = t->iColumn = 2;
    EXPECT_FALSE(tok.bVLineHitsToken(70, t, p.P(1)));
    before->iColumn = 1;
    EXPECT_TRUE(tok.bVLineHitsToken(70, t, p.P(1)));
    t->iType = Token::Image;
    EXPECT_FALSE(tok.bVLineHitsToken(70, t, p.P(1)));
    // Neither token was put into a chain of the tokenizer, so the test frees both.
    delete t;
    delete before;

    // Characters 5 apart from 0.
    const struct {
        std::u16string text;
        // In "abc def" the space runs from 15 to 20. From 22 it lies to the left and gives -1,
        // from 12 it lies to the right and gives 1, and both times the position moves to 17 inside
        // it. In a run of spaces the result is the length of the run and the position stays.
        // Positions outside the text give 0.
        int x;
        int spaces;
        int movedTo;
    } cases[] = {
        {u"ab  cd", 12, 2, 12}, {u"ab  cd", 17, 2, 17}, {u"abc def", 22, -1, 17}, {u"abc def", 12, 1, 17},
        {u"abcdef", 12, 0, 12}, {u"ab", 3, 0, 3},       {u"ab  cd", 40, 0, 40},   {u"ab  cd", -1, 0, -1},
    };
    for (const auto& c : cases) {
        Token* w = p.Word(c.text, 0, 5);
        // The method writes the corrected position back through its argument, so each case hands
        // over a copy.
        int x = c.x;
        EXPECT_EQ(tok.iKSpacesNearXPos(w, x), c.spaces) << Narrow(c.text) << " at " << c.x;
        EXPECT_EQ(x, c.movedTo) << Narrow(c.text) << " at " << c.x;
        delete w;
    }
}

TEST(CustSpreadsheetPlacement, CellsAndCutsBySplitMode)
{
    using Cell = std::pair<int, int>;
    {
        // Split mode 2: a token spanning two dividers is cut at both.
        Placement p;
        p.P(1)->SetSplitMode(PageRangeProps::SplitAlways);
        // The 14 characters run from 50 to 260 across the dividers at 100 and 200. The "d" from 95
        // to 110 lies mostly past 100 and opens column 2; the "k" starts exactly at 200 and opens
        // column 3. Cell columns count from 1, so the token starts in the column between 0 and
        // 100.
        p.Cells(1, {{p.Word(u"abcdefghijklmn", 50, 15), Cell{1, 1}}});
        p.T(1).SortTokensForSequentialAccessVLines(p.P(1));
        EXPECT_EQ(p.Reading(1), (Strings{"1:abc", "2:defghij", "3:klmn"}));
    }
    {
        // Split mode 0 leaves it whole.
        Placement p;
        p.Cells(1, {{p.Word(u"abcdefghijklmn", 50, 15), Cell{1, 1}}});
        p.T(1).SortTokensForSequentialAccessVLines(p.P(1));
        EXPECT_EQ(p.Reading(1), (Strings{"1:abcdefghijklmn"}));
    }
    // Split mode 1: a divider in a run of two spaces, on page 1 at 85 and on
    // page 2 at 75 moved by the even-page shift of 10.
    const struct {
        // The text has a run of exactly two spaces at the divider: SplitAt2Spaces cuts there and
        // drops the spaces, SplitAt3Spaces leaves the token whole.
        const char* name;
        PageNumber page;
        PageRangeProps::SplitMode split;
        Strings reading;
    } spaces[] = {
        {"one space to cut", 1, PageRangeProps::SplitAt2Spaces, {"1:ab", "2:cd"}},
        {"two spaces to cut", 1, PageRangeProps::SplitAt3Spaces, {"1:ab  cd"}},
        {"even page, shifted divider", 2, PageRangeProps::SplitAt2Spaces, {"1:ab", "2:cd"}},
    };
    for (const auto& c : spaces) {
        SCOPED_TRACE(c.name);
        Placement p;
        // The even page's divider at 75 plus the shift of 10 comes to 85 as on page 1, inside the
        // first of the spaces, which runs from 80 to 90.
        const int divider = c.page == 2 ? 75 : 85;
        SetSections(*p.P(c.page), {{0, {{0, D}, {divider, D}, {300, D}}}});
        p.P(c.page)->SetSplitMode(c.split);
        p.P(c.page)->SetEvenPagesShift(10);
        p.Cells(c.page, {{p.Word(u"ab  cd", 60, 10), Cell{1, 1}}});
        p.T(c.page).SortTokensForSequentialAccessVLines(p.P(c.page));
        EXPECT_EQ(p.Reading(c.page), c.reading);
    }
    // Split mode 2, a cut that fails at a divider 5 points right of the left
    // edge: a one-character number moves on, a two-character word stays.
    const struct {
        std::u16string text;
        int column;
    } failed[] = {{u"7", 2}, {u"ab", 1}};
    for (const auto& c : failed) {
        Placement p;
        SetSections(*p.P(1), {{0, {{0, D}, {85, D}, {300, D}}}});
        p.P(1)->SetSplitMode(PageRangeProps::SplitAlways);
        // With characters 2 apart the text ends at 84 at most, before the divider at 85, while the
        // right edge set to 100 still makes the token cross it. So there is no character to cut in
        // front of.
        Token* t = p.Word(c.text, 80, 2);
        t->fXMax = t->fXMaxRaw = 100;
        p.Cells(1, {{t, Cell{1, 1}}});
        p.T(1).SortTokensForSequentialAccessVLines(p.P(1));
        EXPECT_EQ(p.Reading(1), (Strings{std::to_string(c.column) + ":" + Narrow(c.text)}));
    }
}

TEST(CustSpreadsheetPlacement, TwoTokensOfACellSplitModeZero)
{
    using Cell = std::pair<int, int>;
    const struct {
        const char* name;
        bool rightFirst;
        bool nextCellTaken;
        Strings reading;
    } cases[] = {
        {"right-hand token found first: two columns", true, false, {"1:left", "2:right"}},
        {"found in order: merged", false, false, {"1:left right"}},
        {"the next cell holds a token: merged", true, true, {"1:left right", "2:next"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Placement p;
        SetSections(*p.P(1), {{0, {{0, D}, {130, D}, {300, D}}}});
        Token* left = p.Word(u"left", 50, 10);
        Token* right = p.Word(u"right", 110, 8);
        std::vector<std::pair<Token*, Cell>> cells;
        // The order in this list becomes the order in the chain, and it alone separates the first
        // two cases. The right-hand token runs from 110 to 150 across the divider at 130, which is
        // why it can give way to column 2 while that cell is free.
        if (c.rightFirst)
            cells = {{right, Cell{1, 1}}, {left, Cell{1, 1}}};
        else
            cells = {{left, Cell{1, 1}}, {right, Cell{1, 1}}};
        if (c.nextCellTaken)
            cells.push_back({p.Word(u"next", 320, 5), Cell{1, 2}});
        p.Cells(1, cells);
        p.T(1).SortTokensForSequentialAccessVLines(p.P(1));
        EXPECT_EQ(p.Reading(1), c.reading);
    }
}

TEST(CustSpreadsheetPlacement, TokensOutsideTheGridAndPagesWithoutIt)
{
    using Cell = std::pair<int, int>;
    {
        // Dividers at most three per section: column 4 is out; a row beyond
        // the line sorter's lines too. The image comes first.
        Placement p;
        // The numbers are left, bottom, right and top. The cell (-1, -1) given below lies outside
        // the grid, yet the image is kept, unlike the text tokens outside it.
        Token* image = new Token(Token::Image, 0, 50, 20, 10, false);
        image->bActive = true;
        p.Cells(1,
                {{p.Word(u"in", 10, 5), Cell{1, 1}},
                 {p.Word(u"col4", 310, 5), Cell{1, 4}},
                 {p.Word(u"row2", 10, 5, 120), Cell{2, 1}},
                 {image, Cell{-1, -1}}},
                1);
        p.T(1).SortTokensForSequentialAccessVLines(p.P(1));
        EXPECT_EQ(p.Reading(1), (Strings{"image:", "1:in"}));
        // Without row lines the chain is empty, the image too.
        delete p.T(1).pLineSorter;
        p.T(1).pLineSorter = new LineSorter(true, true);
        EXPECT_EQ(p.T(1).SortTokensForSequentialAccessVLines(p.P(1)), nullptr);
        EXPECT_EQ(p.T(1).SortTokensForSequentialAccessVLines(nullptr), nullptr);
    }
    {
        // Through the entry point: the divider columns decide, hit counts
        // grow with every call.
        Placement p;
        p.P(1)->SetSplitMode(PageRangeProps::SplitAt3Spaces);
        Tokenizer& t = p.T(1);
        // These tokens get no cells from the test: CalculateTokenPositions has to find rows and
        // columns from their positions, which is what sets this block apart from those using
        // Cells.
        TokenTest::Chain(t, {p.Word(u"a", 10, 5), p.Word(u"b", 120, 5), p.Word(u"wide", 150, 20)});
        t.pLineSorter = new LineSorter(true, true);
        t.pLineSorter->AddTokenLine(100, 1, 0, 0, 10, false, 10.0, 0);
        t.CalculateTokenPositions(p.P(1), false);
        // "wide" crosses the divider at 200 without enough spaces there.
        EXPECT_EQ(p.Reading(1), (Strings{"1:a", "2:b wide"}));
        t.CalculateTokenPositions(p.P(1), false);
        // Each call adds one hit for "wide", which runs from 150 to 230, although it is never cut.
        // A caller that wants the hits of one run has to reset the count first.
        EXPECT_EQ(p.At(1, 0).VertLines[2].HitCount, 2u);
    }
}

TEST(CustSpreadsheetPlacement, HostileDividers)
{
    {
        // A section of 100,000 dividers: a column past the column tables'
        // first slots, which grow to hold it.
        Placement p;
        std::vector<std::pair<int, VertLine::ColumnType>> lines;
        for (int k = 0; k < 100000; ++k)
            lines.push_back({k * 2, D});
        SetSections(*p.P(1), {{0, lines}});
        Tokenizer& t = p.T(1);
        // The dividers are 2 apart, so 5000 is the divider with index 2500 and its column is 2501.
        // At a step of 0.25 each word is about a point wide and fits between two dividers.
        TokenTest::Chain(t, {p.Word(u"near", 0, 0.25f), p.Word(u"far", 5000, 0.25f)});
        t.pLineSorter = new LineSorter(true, true);
        t.pLineSorter->AddTokenLine(100, 1, 0, 0, 10, false, 10.0, 0);
        ASSERT_NE(t.CalculateTokenPositions(p.P(1), false), nullptr);
        EXPECT_EQ(p.Reading(1), (Strings{"1:near", "2501:far"}));
    }
    {
        // Dividers at negative and huge positions, shifted on an even page.
        Placement p;
        // The second divider is listed out of order, and the shift of 200 takes the last two
        // beyond what an int can hold. The test asks that the calculation still comes back with
        // the leftmost token at the head.
        SetSections(*p.P(2), {{0, {{0, D}, {-50, D}, {INT_MAX - 5, D}, {INT_MAX, D}}}});
        p.P(2)->SetEvenPagesShift(200);
        Tokenizer& t = p.T(2);
        TokenTest::Chain(t, {p.Word(u"word", 10, 5), p.Word(u"far", 1e9f, 5)});
        t.pLineSorter = new LineSorter(true, true);
        t.pLineSorter->AddTokenLine(100, 1, 0, 0, 10, false, 10.0, 0);
        // The modes run one after the other on the same tokenizer, so each call must also cope
        // with the result the previous one left behind.
        for (auto split : {PageRangeProps::SplitNever, PageRangeProps::SplitAlways, PageRangeProps::SplitAt2Spaces}) {
            p.P(2)->SetSplitMode(split);
            Token* head = t.CalculateTokenPositions(p.P(2), false);
            ASSERT_NE(head, nullptr);
            EXPECT_EQ(Narrow(head->sText), "word");
        }
    }
}
