// The graphic-line lists of a page and the recognition of ruled tables,
// with line lists and tokens that the tests give.

#include "PageModelTestSupport.h"
#include "support/ExpectEngineError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace PageModelTest;

namespace {

// Builds pages from hand-made horizontal and vertical lines plus text tokens, runs the table
// recognition on them and compares the resulting tables with known coordinates. Most tests follow
// one path: a grid goes into local vectors, is altered if the case needs it, is copied into the
// page, gets a token and is then recognised. The order matters, because the page holds copies and
// later edits to the vectors would not reach it. The remaining tests call the sorting, lookup,
// deletion and line-end helpers directly, with values placed on and just beside their limits.
VGHorLine H(double x1, double x2, double y)
{
    VGHorLine l;
    l.X1 = x1;
    l.X2 = x2;
    l.Y = y;
    return l;
}

VGVertLine V(double y1, double y2, double x)
{
    VGVertLine l;
    l.Y1 = y1;
    l.Y2 = y2;
    l.X = x;
    return l;
}

// A page of 612 x 792 with the given lines (in the page's arrays of 1000
// records) and text tokens.
struct TablePage {
    // The page reference is taken from the document built just before it, so `doc` must stay
    // declared ahead of `page`: members are initialised in declaration order.
    explicit TablePage(const Options& options = Options()) : doc({{612, 792, 0}}, options), page(doc.PageAt(1)) {}

    // Replaces both lists of the page. The arrays keep 1000 records whatever is passed, and the
    // counts alone tell how many are in use. Neither vector may hold more than 1000 lines, or the
    // copy would run past the array.
    void Lines(const std::vector<VGHorLine>& hor, const std::vector<VGVertLine>& vert)
    {
        page.VGHorLines.assign(1000, VGHorLine());
        page.VGVertLines.assign(1000, VGVertLine());
        std::copy(hor.begin(), hor.end(), page.VGHorLines.begin());
        std::copy(vert.begin(), vert.end(), page.VGVertLines.begin());
        page.VGHorLineCount = static_cast<std::int32_t>(hor.size());
        page.VGVertLineCount = static_cast<std::int32_t>(vert.size());
    }

    // A text token; `selected` sets its selection mark.
    Token* Text(float left, float top, float right, float bottom, bool selected = true)
    {
        // The tokenizer is dereferenced on the next line, and a page that was only given lines has
        // none yet, so the page is loaded first.
        page.Load();
        TestDraw::Append(*page.PageTokenizer, {Token::Text, left, top, right, bottom, false});
        // Set after the append because the mark belongs to the token just added, which is the
        // tokenizer's current one.
        page.PageTokenizer->pCurrent->bActive = selected;
        return page.PageTokenizer->pCurrent;
    }

    TestDocument doc;
    TestPage& page;
};

// n + 1 lines on each axis, `step` apart, from (x0, y0).
void Grid(std::vector<VGHorLine>& hor, std::vector<VGVertLine>& vert, int rows, int columns, double x0 = 100,
          double y0 = 100, double step = 20)
{
    // With 3 columns from 100 and a step of 20, the right edge is 160. Every line spans the full
    // grid, so all of them meet the outer frame.
    const double right = x0 + columns * step, bottom = y0 + rows * step;
    // The bound is inclusive because n rows need n + 1 rules: 3 rows give y 100, 120, 140 and 160.
    // Lines are appended, so calling Grid twice puts two tables on one page.
    for (int r = 0; r <= rows; ++r)
        hor.push_back(H(x0, right, y0 + r * step));
    for (int c = 0; c <= columns; ++c)
        vert.push_back(V(y0, bottom, x0 + c * step));
}

std::vector<double> Ys(const std::vector<VGHorLine>& lines)
{
    std::vector<double> ys;
    for (const VGHorLine& l : lines)
        ys.push_back(l.Y);
    return ys;
}

} // namespace

TEST(VectorTables, RecognisesRuledTablesAroundSelectedText)
{
    using Edit = std::function<void(std::vector<VGHorLine>&, std::vector<VGVertLine>&)>;
    const Edit none = [](std::vector<VGHorLine>&, std::vector<VGVertLine>&) {};
    struct Case {
        const char* name;
        int rows, columns;
        Edit edit;
        bool selected;
        bool extended;
        // Goes into the minimum horizontal line length option. The 3x3 grid is 60 wide, so 10 lets
        // its rules count and 100 rules the table out.
        double minLength;
        // Expected: number of tables, and of the first its row and column
        // counts, horizontal and vertical lines.
        std::size_t tables;
        // Counts of bands, not of lines: 3 rows go with 4 rules, or with 5 line records where one
        // rule is drawn in two pieces.
        unsigned rowCount, columnCount;
        std::size_t horLines, vertLines;
    };
    const Case cases[] = {
        {"3x3 grid", 3, 3, none, true, true, 10, 1, 3, 3, 4, 4},
        {"3x3 grid, not extended", 3, 3, none, true, false, 10, 1, 3, 3, 4, 4},
        {"2x2 grid", 2, 2, none, true, true, 10, 0, 0, 0, 0, 0},
        {"1x3 grid", 1, 3, none, true, true, 10, 1, 1, 3, 2, 4},
        {"no selected text", 3, 3, none, false, true, 10, 0, 0, 0, 0, 0},
        {"top line too short", 3, 3, none, true, true, 100, 0, 0, 0, 0, 0},
        // Anchored at both ends, 3 apart: one rule.
        {"doubled rule 3 apart", 3, 3, [](auto& h, auto&) { h.push_back(H(100, 160, 123)); }, true, true, 10, 1, 3, 3,
         4, 4},
        // 1 apart and not overlapping: two pieces of one rule.
        {"pieces 1 apart", 3, 3,
         [](auto& h, auto&) {
             // Shortens the rule at 120 so that it ends at x 140, where the added piece at 121
             // begins. Both records stay in the table but share one row bound, hence 5 horizontal
             // lines and still 3 rows.
             h[1] = H(100, 140, 120);
             h.push_back(H(140, 160, 121));
         },
         true, true, 10, 1, 3, 3, 5, 4},
        {"floating line, extended", 3, 3, [](auto& h, auto&) { h.push_back(H(125, 135, 130)); }, true, true, 10, 1, 3,
         3, 4, 4},
        {"floating line, not extended", 3, 3, [](auto& h, auto&) { h.push_back(H(125, 135, 130)); }, true, false, 10, 1,
         3, 3, 4, 4},
        // The column rule at 120 stops 10 short of the bottom line.
        {"short inner vertical", 3, 3, [](auto&, auto& v) { v[1].Y2 = 150; }, true, true, 10, 1, 3, 2, 4, 3},
        {"short inner vertical, not extended", 3, 3, [](auto&, auto& v) { v[1].Y2 = 150; }, true, false, 10, 1, 3, 2, 4,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options options;
        options.SetMSWordTablesExtended(c.extended);
        options.SetMSWordTableHLnLenMin(c.minLength);
        TablePage p(options);
        std::vector<VGHorLine> hor;
        std::vector<VGVertLine> vert;
        Grid(hor, vert, c.rows, c.columns);
        // The edit must come before the lines are handed to the page, which takes copies.
        c.edit(hor, vert);
        p.Lines(hor, vert);
        // Lies within the top left cell, which spans 100 to 120 on both axes, so its selection
        // mark alone decides whether the grid has selected text.
        p.Text(103, 103, 115, 112, c.selected);
        p.page.RecognizeVgrTables();
        // Has to be a fatal check, since the code below reads the first table.
        ASSERT_EQ(p.page.VGTables.size(), c.tables);
        if (c.tables == 0)
            continue;
        const VGTable& t = p.page.VGTables[0];
        EXPECT_EQ(t.RowCount, c.rowCount);
        EXPECT_EQ(t.ColumnCount, c.columnCount);
        EXPECT_EQ(t.HorLines.size(), c.horLines);
        EXPECT_EQ(t.VertLines.size(), c.vertLines);
        EXPECT_EQ(t.RowBounds.size(), c.rowCount + 1);
        EXPECT_EQ(t.ColumnBounds.size(), c.columnCount + 1);
        EXPECT_EQ(t.HorLineRow.size(), t.HorLines.size());
        EXPECT_EQ(t.VertLineColumn.size(), t.VertLines.size());
        // An index and not a count: 4 lines give 3.
        EXPECT_EQ(t.LastHorLine, static_cast<std::int32_t>(c.horLines) - 1);
        EXPECT_EQ(t.LastVertLine, static_cast<std::int32_t>(c.vertLines) - 1);
        EXPECT_TRUE(t.Usable);
        EXPECT_EQ(t.RowBounds.front(), 100);
        EXPECT_EQ(t.RowBounds.back(), 100 + 20 * c.rows);
        // Uses the columns drawn, not the columns expected. When the short inner vertical is
        // dropped, 2 columns remain but the right border is still at 160, whereas the expected
        // count would give 140.
        EXPECT_EQ(t.ColumnBounds.back(), 100 + 20 * c.columns);
        // Each line record names the bound it lies on, so the bottom line has the number of the
        // last bound, which equals the row count. This holds for the rule in two pieces too: the
        // fifth record still maps to bound 3.
        EXPECT_EQ(t.HorLineRow.back(), static_cast<std::int32_t>(t.RowCount));
        EXPECT_EQ(t.VertLineColumn.back(), static_cast<std::int32_t>(t.ColumnCount));
    }
}

TEST(VectorTables, GridBoundsAndLineSources)
{
    TablePage p;
    std::vector<VGHorLine> hor;
    std::vector<VGVertLine> vert;
    Grid(hor, vert, 3, 3);
    // The page's lists arrive unsorted; the recognition sorts them.
    std::reverse(hor.begin(), hor.end());
    p.Lines(hor, vert);
    p.Text(125, 125, 135, 134);
    p.page.RecognizeVgrTables();
    ASSERT_EQ(p.page.VGTables.size(), 1u);
    // A copy, not a reference, because the second recognition below rebuilds the page's table list
    // and the two results are compared.
    const VGTable first = p.page.VGTables[0];
    EXPECT_EQ(first.RowBounds, (std::vector<std::int32_t>{100, 120, 140, 160}));
    EXPECT_EQ(first.ColumnBounds, (std::vector<std::int32_t>{100, 120, 140, 160}));
    EXPECT_EQ(first.HorLineRow, (std::vector<std::int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(Ys(first.HorLines), (std::vector<double>{100, 120, 140, 160}));
    for (std::size_t k = 0; k < first.HorLines.size(); ++k)
        EXPECT_EQ(first.HorLines[k].Source, static_cast<std::int32_t>(k)) << "index in the sorted page list";

    // A second call gives the same tables.
    p.page.RecognizeVgrTables();
    // Still one table: a repeated call replaces the earlier result and does not add to it.
    ASSERT_EQ(p.page.VGTables.size(), 1u);
    const VGTable& again = p.page.VGTables[0];
    EXPECT_EQ(again.RowBounds, first.RowBounds);
    EXPECT_EQ(again.ColumnBounds, first.ColumnBounds);
    EXPECT_EQ(Ys(again.HorLines), Ys(first.HorLines));
    EXPECT_EQ(again.VertLineColumn, first.VertLineColumn);
}

TEST(VectorTables, TwoTablesAndLinesOfOneRowOrderedByStart)
{
    TablePage p;
    std::vector<VGHorLine> hor;
    std::vector<VGVertLine> vert;
    Grid(hor, vert, 3, 3, 100, 100);
    Grid(hor, vert, 3, 3, 100, 300);
    // The middle rule of the first table in two pieces, the right one drawn
    // 1 higher, so it sorts first.
    hor.erase(hor.begin() + 1);
    // These two pieces stand in for the erased rule at 120. They go to the end of the list, behind
    // the second table's rules, so the test also relies on sorting to bring them back to the first
    // table.
    hor.push_back(H(100, 140, 120));
    hor.push_back(H(140, 160, 119));
    p.Lines(hor, vert);
    p.Text(103, 103, 115, 112);
    // Each grid gets a selected token of its own, as a grid without selected text is not taken for
    // a table.
    p.Text(103, 303, 115, 312);
    p.page.RecognizeVgrTables();
    ASSERT_EQ(p.page.VGTables.size(), 2u);
    const VGTable& t = p.page.VGTables[0];
    // The shared bound takes the y of the piece that sorts first, so it is 119 and not 120.
    EXPECT_EQ(t.RowBounds, (std::vector<std::int32_t>{100, 119, 140, 160}));
    ASSERT_EQ(t.HorLines.size(), 5u);
    // Within one row the pieces are put in order of their left ends, so the one starting at 100
    // precedes the one at 140 although it lies lower.
    EXPECT_EQ(t.HorLines[1].X1, 100);
    EXPECT_EQ(t.HorLines[2].X1, 140);
    EXPECT_EQ(t.HorLineRow, (std::vector<std::int32_t>{0, 1, 1, 2, 3}));
    EXPECT_EQ(p.page.VGTables[1].RowBounds, (std::vector<std::int32_t>{300, 320, 340, 360}));
}

TEST(VectorTables, NoTokenizerNoTable)
{
    TablePage p;
    std::vector<VGHorLine> hor;
    std::vector<VGVertLine> vert;
    Grid(hor, vert, 3, 3);
    p.Lines(hor, vert);
    // Confirms the setup: giving the page lines does not load it, so recognition runs here without
    // a tokenizer and must leave the table list empty.
    ASSERT_FALSE(p.page.PageTokenizer);
    p.page.RecognizeVgrTables();
    EXPECT_TRUE(p.page.VGTables.empty());
}

TEST(VectorTables, TextSpillingOutOfTheFrameRefusesTheTable)
{
    struct Case {
        float left, right;
        bool table;
    };
    // The grid spans x 100 to 160; a selected token beside the left line at
    // the height of the table, starting more than 3 left of it, or ending
    // more than 3 right of the top line, makes it unusable.
    const Case cases[] = {{103, 115, true}, {97, 115, true}, {96, 115, false}, {150, 163, true}, {150, 164, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        TablePage p;
        std::vector<VGHorLine> hor;
        std::vector<VGVertLine> vert;
        Grid(hor, vert, 3, 3);
        p.Lines(hor, vert);
        // Keeps selected text in the middle cell in every case, so a missing table can only come
        // from the second token.
        p.Text(125, 125, 135, 134);
        p.Text(c.left, 143, c.right, 152);
        p.page.RecognizeVgrTables();
        EXPECT_EQ(p.page.VGTables.size(), c.table ? 1u : 0u);
    }
}

TEST(VectorTables, SortIsStableByIntegerParts)
{
    TablePage p;
    p.Lines({H(50, 60, 10.7), H(40, 45, 10.2), H(0, 5, 3), H(40.9, 41, 10.5)},
            {V(10, 20, 5.5), V(0, 3, 5.1), V(0, 1, 2)});
    // A record past the count stays where it is.
    p.page.VGHorLines[4] = H(0, 1, -5);
    p.page.SortVectHorLines();
    p.page.SortVectVertLines();
    // (3, 0), then y 10: x 40 (10.2), x 40 (10.5, kept after it), x 50.
    EXPECT_EQ(Ys({p.page.VGHorLines.begin(), p.page.VGHorLines.begin() + 4}),
              (std::vector<double>{3, 10.2, 10.5, 10.7}));
    // The two verticals at 5.5 and 5.1 both count as x 5, so their upper ends decide: the one
    // starting at 0 goes before the one starting at 10.
    EXPECT_EQ(p.page.VGVertLines[0].X, 2);
    EXPECT_EQ(p.page.VGVertLines[1].X, 5.1);
    EXPECT_EQ(p.page.VGVertLines[2].X, 5.5);
    EXPECT_EQ(p.page.VGHorLines[4].Y, -5);
}

TEST(VectorTables, LineAccessAndVerticalLineLookup)
{
    TablePage p;
    p.Lines({H(0, 10, 5)}, {V(100, 200, 50), V(100, 110, 60), V(100, 200, 60)});
    EXPECT_NE(p.page.GetVGHorLine(0), nullptr);
    // Access is limited by the count, not by the array: record 1 exists among the 1000 but is not
    // in use, so the result is null.
    EXPECT_EQ(p.page.GetVGHorLine(1), nullptr);
    EXPECT_EQ(p.page.GetVGVertLine(2), &p.page.VGVertLines[2]);
    EXPECT_EQ(p.page.GetVGVertLine(3), nullptr);

    struct Case {
        float x, ya, yb;
        int expected;
    };
    // The x tolerance includes 3, as 53 finds the line at 50 and 53.1 does not. The end tolerance
    // excludes it: 102.9 matches a start at 100 and 103 fails. The two y values may come in either
    // order. At x 60 both ends must fit, so 111 picks the line ending at 110 and 200 picks the
    // longer one. A result of -1 means no line.
    const Case cases[] = {
        {50, 100, 200, 0},    {53, 100, 200, 0},  {53.1f, 100, 200, -1}, {50, 200, 100, 0},
        {50, 102.9f, 200, 0}, {50, 103, 200, -1}, {60, 100, 200, 2},     {60, 100, 111, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p.page.VGVertLineNumAtPoints(c.x, c.ya, c.yb), c.expected) << c.x << " " << c.ya << " " << c.yb;

    std::vector<VGVertLine> copies;
    p.page.AddTableVLn(copies, 2);
    ASSERT_EQ(copies.size(), 1u);
    // The copy remembers its index in the page's list.
    EXPECT_EQ(copies[0].Source, 2);
    // Index 3 equals the count and is already out of range.
    EXPECT_VUD_ERROR(p.page.AddTableVLn(copies, 3), ERR_WRONG_PARAM);
    std::vector<VGHorLine> horCopies;
    EXPECT_VUD_ERROR(p.page.AddTableHLn(horCopies, -1), ERR_WRONG_PARAM);
    // The failed call must leave the target list untouched.
    EXPECT_TRUE(horCopies.empty());
}

TEST(VectorTables, DeleteInsideRectKeepsFirstAndLast)
{
    std::vector<VGHorLine> hor = {H(0, 10, 5), H(0, 10, 5), H(20, 30, 5), H(0, 10, 6), H(0, 10, 5)};
    // Middles at 5, 5, 25, 5, 5; y 5, 5, 5, 6, 5.
    EXPECT_TRUE(Page::bDeleteHorLinesInsideRect(hor, 10, 0, 5.5, 4));
    // The corners may be given in either order. Only record 1 goes: records 0 and 4 also have
    // their middles inside but are the first and last, record 2 has its middle at x 25, and record
    // 3 lies at y 6, beyond 5.5.
    EXPECT_EQ(hor.size(), 4u);
    EXPECT_EQ(hor[1].X1, 20);
    EXPECT_EQ(hor[2].Y, 6);
    // The result tells whether anything was removed. Here only the first and last lines are
    // inside, since y 6 is just past 5.9.
    EXPECT_FALSE(Page::bDeleteHorLinesInsideRect(hor, 0, 10, 0, 5.9));
    std::vector<VGVertLine> vert = {V(0, 10, 5), V(0, 10, 5), V(0, 10, 5)};
    // A rectangle shrunk to one point still takes the line whose middle is on it, so the edges
    // count as inside.
    EXPECT_TRUE(Page::bDeleteVertLinesInsideRect(vert, 5, 5, 5, 5));
    EXPECT_EQ(vert.size(), 2u);
    EXPECT_FALSE(Page::bDeleteVertLinesInsideRect(vert, 0, 10, 0, 10));
    std::vector<VGVertLine> none;
    EXPECT_FALSE(Page::bDeleteVertLinesInsideRect(none, 0, 10, 0, 10));
}

TEST(VectorTables, LineEndTestsAndArrayRemoval)
{
    // Both lines run from 10 to 20 along their own axis, so one set of positions serves the
    // horizontal and the vertical tests.
    const VGHorLine h = H(10, 20, 0);
    const VGVertLine v = V(10, 20, 0);
    struct Case {
        double at, t;
        bool near, inside;
    };
    // Both comparisons are strict. At 9.5 with tolerance 0.5 the distance equals the tolerance, so
    // the point is not near; at 14 with tolerance 4 it is neither near nor inside. At 16 with 5.1
    // the end at 20 is only 4 away, so it is near.
    const Case cases[] = {{10, 0.5, true, false}, {9.5, 0.5, false, false}, {15, 4, false, true},
                          {14, 4, false, false},  {20, 0.1, true, false},   {16, 5.1, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        EXPECT_EQ(bXNearHorLineEnd(c.at, &h, c.t), c.near);
        EXPECT_EQ(bYNearVertLineEnd(c.at, &v, c.t), c.near);
        EXPECT_EQ(bXInsideHorLine(c.at, &h, c.t), c.inside);
        EXPECT_EQ(bYInsideVertLine(c.at, &v, c.t), c.inside);
    }
    // A null line answers false rather than being dereferenced.
    EXPECT_FALSE(bXNearHorLineEnd(10, nullptr, 1));
    EXPECT_FALSE(bYInsideVertLine(15, nullptr, 1));

    int values[] = {1, 2, 3, 4};
    int count = 4;
    RemoveRowLine(1, values, count);
    EXPECT_EQ(count, 3);
    // Removal moves the later entries down and lowers the caller's count. Only the entries below
    // the count are compared, as the array itself keeps its size.
    EXPECT_EQ(std::vector<int>(values, values + 3), (std::vector<int>{1, 3, 4}));
    RemoveColLine(2, values, count);
    EXPECT_EQ(std::vector<int>(values, values + count), (std::vector<int>{1, 3}));
    // Index 2 now equals the count, so nothing is removed and the count stays.
    RemoveColLine(2, values, count);
    EXPECT_EQ(count, 2);
}

TEST(VectorTables, RecognitionOfManyLinesEnds)
{
    // A full list of long rules with two borders and text in every band:
    // the recognition stays bounded (no timing asserted).
    TablePage p;
    std::vector<VGHorLine> hor;
    // 999 rules fit the page's 1000 records. The last one is at 10 + 998 * 0.75 = 758.5, just
    // inside the borders that end at 760.
    for (int k = 0; k < 999; ++k)
        hor.push_back(H(10, 500, 10 + k * 0.75));
    p.Lines(hor, {V(10, 760, 10), V(10, 760, 500)});
    p.Text(100, 300, 200, 310);
    p.page.RecognizeVgrTables();
    ASSERT_FALSE(p.page.VGTables.empty());
    // The doubled rules are merged: inner rules lie at least 5 apart.
    const std::vector<VGHorLine>& lines = p.page.VGTables[0].HorLines;
    // Three lines are the least that leave an inner one between top and bottom.
    ASSERT_GE(lines.size(), 3u);
    // Both loops leave out the first and last line, because the spacing is checked for inner rules
    // only and the outer ones may have a closer neighbour.
    for (std::size_t i = 1; i + 1 < lines.size(); ++i)
        for (std::size_t k = i + 1; k + 1 < lines.size(); ++k)
            EXPECT_GE(std::fabs(lines[i].Y - lines[k].Y), 5) << i << " " << k;
}
