// The page grid map: stamping glyphs, finding white-space columns, and the
// size bound of grids taken from hostile page boxes.

#include "converter/PageGridMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace Corvanta::VUD;

namespace {

// A text line of the test pages: glyph stamps from row y to row y + h + 1
// left and right of a white column (columns 14 to 19); with `spaces` the
// white column holds space stamps.
void Line(PageGridMap& map, int y, int h, bool spaces = false)
{
    map.AddNewGlyph('a', 2, y, 10, h);  // columns 2 .. 13
    map.AddNewGlyph('b', 20, y, 10, h); // columns 20 .. 31
    if (spaces)
        map.AddNewGlyph(' ', 14, y, 4, h); // columns 14 .. 19
}

// What a white column reads from row `from` to row `to`: `fill`, with blank
// band cells (3) at `bands`.
std::string Expected(int from, int to, const std::vector<int>& bands, char fill)
{
    std::string s;
    for (int y = from; y <= to; ++y)
        s += std::find(bands.begin(), bands.end(), y) != bands.end() ? '3' : fill;
    return s;
}

std::string Column(const PageGridMap& map, int x, int from, int to)
{
    std::string s;
    for (int y = from; y <= to; ++y)
        s += static_cast<char>('0' + map.CellAt(x, y));
    return s;
}

} // namespace

TEST(PageGridMap, StampsReachOneCellPastTheirBox)
{
    const struct {
        int x, y, width, height;
        bool stamped;
    } cases[] = {
        {90, 10, 10, 2, true},  // x + width = Width: the stamp reaches column Width + 1
        {91, 10, 10, 2, false}, // one column further: ignored
        {10, 48, 5, 2, true},   // y + height = Height
        {10, 49, 5, 2, false},
        {-1, 10, 5, 2, false},
        {10, -1, 5, 2, false},
        {0, 0, 0, 0, true},
        {2147483000, 10, 2147483000, 2, false}, // the sum does not wrap into the page
    };
    for (const auto& c : cases) {
        PageGridMap map(100, 50);
        map.AddNewGlyph('x', c.x, c.y, c.width, c.height);
        if (!c.stamped) {
            EXPECT_GT(map.MinX, map.MaxX) << c.x << "," << c.y;
            continue;
        }
        EXPECT_EQ(map.MinX, c.x);
        EXPECT_EQ(map.MaxX, c.x + c.width + 1);
        EXPECT_EQ(map.MinY, c.y);
        EXPECT_EQ(map.MaxY, c.y + c.height + 1);
        EXPECT_EQ(map.CellAt(c.x + c.width + 1, c.y + c.height + 1), PageGridMap::CellGlyph);
        EXPECT_EQ(map.CellAt(c.x + c.width + 2, c.y), PageGridMap::CellEmpty);
    }
}

TEST(PageGridMap, AStampCoversExactlyItsCells)
{
    // Stamps of every width from 0 to 20 columns and heights 0 to 3, a space
    // first and a letter over part of it: every cell of the grid is what a
    // cell-by-cell model of the stamps says, the cells around them untouched.
    for (int width = 0; width <= 20; ++width)
        for (int height = 0; height <= 3; ++height) {
            PageGridMap map(60, 30);
            std::vector<std::uint8_t> model(static_cast<std::size_t>(map.Stride) * (30 + 5), PageGridMap::CellEmpty);
            const auto stamp = [&](unsigned short ch, int x, int y) {
                map.AddNewGlyph(ch, x, y, width, height);
                for (int row = y; row <= y + height + 1; ++row)
                    for (int column = x; column <= x + width + 1; ++column)
                        model[static_cast<std::size_t>(row) * map.Stride + column] =
                            ch == 32 ? PageGridMap::CellSpace : PageGridMap::CellGlyph;
            };
            stamp(32, 7, 5);
            stamp('a', 7 + width / 2, 6);
            for (int row = 0; row < 35; ++row)
                for (int column = 0; column < map.Stride; ++column)
                    ASSERT_EQ(map.CellAt(column, row), model[static_cast<std::size_t>(row) * map.Stride + column])
                        << "width " << width << " height " << height << " cell " << column << "," << row;
        }
}

TEST(PageGridMap, NegativeWidthsStampTheMirroredSpan)
{
    // Vertical writing and strong negative kerning give glyphs a negative
    // advance: the stamp runs from x + width to x + 1 (the overhang of one
    // cell kept on the far side), the page test applies to that span, and
    // the cells outside it stay empty.
    const struct {
        int x, y, width, height;
        bool stamped;
        int left, right, top, bottom;
    } cases[] = {
        {50, 10, -10, 2, true, 40, 51, 10, 13},
        {50, 10, -1, 2, true, 49, 51, 10, 13},
        {50, 10, 0, 2, true, 50, 51, 10, 13},     // zero width: columns x to x + 1
        {100, 10, -100, 2, true, 0, 101, 10, 13}, // the whole page width
        {5, 10, -6, 2, false, 0, 0, 0, 0},        // x + width left of the page: ignored
        {101, 10, -5, 2, false, 0, 0, 0, 0},      // x off the page
        {50, 10, -2147483000, 2, false, 0, 0, 0, 0},
        {50, 20, 4, -5, true, 50, 55, 15, 21}, // a negative height mirrors the rows
        {50, 3, 4, -5, false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.width) + "," + std::to_string(c.height));
        PageGridMap map(100, 50);
        map.AddNewGlyph('x', c.x, c.y, c.width, c.height);
        if (!c.stamped) {
            EXPECT_GT(map.MinX, map.MaxX);
            for (int y = 0; y < 55; ++y)
                for (int x = 0; x < map.Stride; ++x)
                    ASSERT_EQ(map.CellAt(x, y), PageGridMap::CellEmpty) << x << "," << y;
            continue;
        }
        EXPECT_EQ(map.MinX, c.left);
        EXPECT_EQ(map.MaxX, c.right);
        EXPECT_EQ(map.MinY, c.top);
        EXPECT_EQ(map.MaxY, c.bottom);
        for (int y = 0; y < 55; ++y)
            for (int x = 0; x < map.Stride; ++x) {
                const bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
                ASSERT_EQ(map.CellAt(x, y), inside ? PageGridMap::CellGlyph : PageGridMap::CellEmpty) << x << "," << y;
            }
        map.IdentifyGaps(2);
    }

    // A column of vertical glyphs stepping down with negative advances, as a
    // -V CMap draws them, next to a horizontal line: the map stays sound.
    PageGridMap map(200, 300);
    for (int y = 10; y < 250; y += 12)
        map.AddNewGlyph(0x65E5, 150, y, -12, 2);
    for (int x = 10; x < 100; x += 8)
        map.AddNewGlyph('a', x, 20, 7, 2);
    map.IdentifyGaps(2);
    EXPECT_EQ(map.CellAt(140, 10), PageGridMap::CellGlyph);
    EXPECT_EQ(map.MinX, 10);
    EXPECT_EQ(map.MaxX, 151);
}

TEST(PageGridMap, AnEmptyMapHasNoGaps)
{
    PageGridMap map(40, 50);
    map.IdentifyGaps(2);
    for (int y = 0; y < 55; ++y)
        for (int x = 0; x < 45; ++x)
            ASSERT_EQ(map.CellAt(x, y), PageGridMap::CellEmpty);
    for (int x : {0, 5, 6, 20, 40})
        for (int y : {0, 10, 49})
            EXPECT_FALSE(map.GapAt(x, y)) << x << "," << y;
}

TEST(PageGridMap, WhiteColumnsCrossingEnoughBandsBecomeGaps)
{
    // A page 50 rows high; the box runs from row 0 to row 30.
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> lines; // (y, h)
        std::vector<int> bands;
        bool spaces;
        bool gap;
    } cases[] = {
        {"three one-row bands", {{0, 5}, {8, 5}, {16, 5}, {24, 5}}, {7, 15, 23}, false, true},
        {"two bands", {{0, 13}, {16, 5}, {24, 5}}, {15, 23}, false, false},
        // Space stamps in the white column that cross more than `rows`
        // bands over half the page are no text: the column still becomes a gap.
        {"spaces down the column", {{0, 5}, {8, 5}, {16, 5}, {24, 5}}, {7, 15, 23}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageGridMap map(40, 50);
        for (const auto& line : c.lines)
            Line(map, line.first, line.second, c.spaces);
        ASSERT_EQ(map.MinY, 0);
        ASSERT_EQ(map.MaxY, 30);
        map.IdentifyGaps(2);
        for (int x = 14; x <= 19; ++x)
            EXPECT_EQ(Column(map, x, 0, 30), c.gap ? std::string(31, '2') : Expected(0, 30, c.bands, '0')) << x;
        // Blank bands run across the box; glyph cells stay.
        EXPECT_EQ(map.CellAt(5, 0), PageGridMap::CellGlyph);
        EXPECT_EQ(map.CellAt(5, 23), PageGridMap::CellBlank);
        EXPECT_EQ(map.GapAt(20, 1), c.gap); // one column right of the gap
        EXPECT_FALSE(map.GapAt(24, 1));     // glyph cells between
    }

    PageGridMap shortSpaces(40, 50);
    Line(shortSpaces, 0, 5, true);
    Line(shortSpaces, 8, 5);
    Line(shortSpaces, 16, 5);
    Line(shortSpaces, 24, 5);
    shortSpaces.IdentifyGaps(2);
    // Spaces over less than half the page stay text and stop the column.
    EXPECT_EQ(Column(shortSpaces, 15, 0, 8), "111111130");
    EXPECT_EQ(Column(shortSpaces, 15, 9, 30), Expected(9, 30, {15, 23}, '0'));
}

TEST(PageGridMap, ATallBlankBandCutsAGap)
{
    // Lines down to row 30, then ten blank rows, then a last line (rows
    // 41 to 47). The run of the white column ends three rows into the tall
    // band (a band may be H / 25 = 2 rows beyond its first); below it a new
    // run starts that crosses no band.
    PageGridMap map(40, 50);
    for (int y : {0, 8, 16, 24})
        Line(map, y, 5);
    Line(map, 41, 5);
    map.IdentifyGaps(2);
    EXPECT_EQ(Column(map, 16, 0, 34), std::string(35, '2'));
    EXPECT_EQ(Column(map, 16, 35, 40), "333333");
    EXPECT_EQ(Column(map, 16, 41, 47), "0000000");

    // Without the tall band the column is one gap down to the last line.
    PageGridMap dense(40, 50);
    for (int y : {0, 8, 16, 24, 32, 41})
        Line(dense, y, 5);
    dense.IdentifyGaps(2);
    EXPECT_EQ(Column(dense, 16, 0, 47), std::string(48, '2'));
}

TEST(PageGridMap, GapAtLooksFiveCellsLeftOnTheNextRow)
{
    // A hand-made row 11 (the row below y = 10): a gap at column 10,
    // zeros at 11 to 14, a glyph at 20 and a blank cell at 30.
    PageGridMap map(60, 40);
    map.AddNewGlyph('x', 0, 0, 56, 36); // the box covers the page
    for (int x = 0; x < 65; ++x)
        map.Cells[11 * map.Stride + x] = PageGridMap::CellEmpty;
    map.Cells[11 * map.Stride + 10] = PageGridMap::CellGap;
    map.Cells[11 * map.Stride + 20] = PageGridMap::CellGlyph;
    map.Cells[11 * map.Stride + 30] = PageGridMap::CellBlank;
    map.Cells[11 * map.Stride + 3] = PageGridMap::CellGap;
    const struct {
        int x, y;
        bool gap;
    } cases[] = {
        {11, 10, true},  // right beside the gap
        {15, 10, true},  // five columns right, zeros between
        {16, 10, false}, // six columns right
        {22, 10, false}, // the glyph comes first
        {32, 10, false}, // a blank band cell comes first
        {4, 10, false},  // x below 5
        {5, 10, true},   // x - 2 is the gap at 3
        {11, 11, false}, // another row
        {61, 10, false}, // beyond the page
        {11, 41, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(map.GapAt(c.x, c.y), c.gap) << c.x << "," << c.y;
}

TEST(PageGridMap, PagesBeyondTheBoundGetNoGrid)
{
    const struct {
        int width, height;
        bool grid;
    } cases[] = {
        {617, 797, true},       // a letter page
        {30000, 30000, false},  // 900 million cells
        {7996, 7996, false},    // just over 64 million
        {2147483647, 1, false}, // sizes that overflow 32 bits
        {-5, 10, false},
    };
    for (const auto& c : cases) {
        PageGridMap map(c.width, c.height);
        EXPECT_EQ(map.HasGrid(), c.grid) << c.width << "x" << c.height;
        map.AddNewGlyph('a', 10, 10, 5, 2);
        map.AddNewGlyph('b', 40, 10, 5, 2);
        map.IdentifyGaps(0);
        EXPECT_FALSE(map.GapAt(30, 10));
        if (!c.grid)
            EXPECT_EQ(map.CellAt(10, 10), PageGridMap::CellEmpty);
        else
            EXPECT_EQ(map.CellAt(10, 10), PageGridMap::CellGlyph);
    }
}

namespace {

// A small pseudo-random generator, so that every run stamps the same pages.
struct Lcg {
    unsigned state;
    int Next(int below)
    {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 8) % static_cast<unsigned>(below));
    }
};

// Text pages of one to three columns with word spaces, lines of mixed
// heights and baselines, tall paragraph gaps, lines down to the page's foot,
// a column of spaces down some lines or all, and sometimes a last row of spaces only.
void StampPage(PageGridMap& map, Lcg& random, int width, int height)
{
    const int columns = 1 + random.Next(3);
    const int columnWidth = width / columns;
    const bool spaceColumns = random.Next(3) == 0; // down every line
    int y = random.Next(20);
    while (y < height - 2) {
        const int h = 1 + random.Next(3);
        for (int c = 0; c < columns; ++c) {
            int x = c * columnWidth + random.Next(8);
            const int right = (c + 1) * columnWidth - 6 - random.Next(10);
            const int baseline = y + (random.Next(10) == 0 ? 1 : 0);
            while (x < right) {
                const int w = 1 + random.Next(6);
                const bool space = random.Next(6) == 0;
                map.AddNewGlyph(space ? 32 : 'a', x, baseline, w, h);
                x += w + (random.Next(4) == 0 ? 3 : 1);
            }
            if (spaceColumns || random.Next(8) == 0)
                map.AddNewGlyph(32, c * columnWidth + columnWidth / 2, y, 2, h);
        }
        y += h + 2 + random.Next(random.Next(12) == 0 ? 60 : 12);
    }
    // Sometimes the box ends in a row of spaces alone, which is blank.
    if (random.Next(3) == 0)
        for (int c = 0; c < columns; ++c)
            map.AddNewGlyph(32, c * columnWidth + columnWidth / 2, height - 2, 2, 0);
}

} // namespace

TEST(PageGridMap, RowWalksMarkTheSameCellsAsTheCellByCellWalk)
{
    // Pages of a letter's size and small ones (where h / 25 is 0 or 1), with
    // gap thresholds from below zero to above any band count; each page is
    // marked twice, as a second tokenization of the same grid would.
    const struct {
        int width, height;
    } sizes[] = {{612, 792}, {300, 400}, {40, 50}, {30, 24}, {90, 8}};
    Lcg random{7};
    int pages = 0;
    int gapPages = 0;
    for (const auto& size : sizes)
        for (int rows : {-1, 0, 2, 6, 15, 40})
            for (int page = 0; page < (size.width > 500 ? 2 : 6); ++page) {
                PageGridMap fast(size.width, size.height);
                PageGridMap reference(size.width, size.height);
                Lcg copy = random;
                StampPage(fast, random, size.width, size.height);
                StampPage(reference, copy, size.width, size.height);
                const std::size_t cells = static_cast<std::size_t>(fast.Stride) * (size.height + 5);
                ASSERT_EQ(std::memcmp(fast.Cells.get(), reference.Cells.get(), cells), 0);
                for (int pass = 0; pass < 2; ++pass) {
                    fast.IdentifyGaps(rows);
                    reference.IdentifyGapsCellByCell(rows);
                    const auto [a, b] =
                        std::mismatch(fast.Cells.get(), fast.Cells.get() + cells, reference.Cells.get());
                    ASSERT_EQ(a, fast.Cells.get() + cells)
                        << size.width << "x" << size.height << " rows " << rows << " page " << page << " pass " << pass
                        << ": cell " << (a - fast.Cells.get()) % fast.Stride << ","
                        << (a - fast.Cells.get()) / fast.Stride << " is " << int(*a) << ", not " << int(*b);
                }
                ++pages;
                gapPages += std::memchr(fast.Cells.get(), PageGridMap::CellGap, cells) != nullptr;
            }
    // The pages are not all of one kind: some get gaps, some none.
    EXPECT_GT(gapPages, pages / 10);
    EXPECT_LT(gapPages, pages);
}

TEST(PageGridMap, AResetMapIsAFreshMap)
{
    // One map reused page after page, as the drawing keeps it, against a
    // new map per page: before stamping every cell is empty, and after
    // stamping and marking both hold the same cells and box. The size
    // changes between some pages, and some pages stamp nothing.
    const struct {
        int width, height;
    } sizes[] = {{612, 792}, {612, 792}, {300, 400}, {300, 400}, {612, 792}, {40, 50}, {40, 50}};
    Lcg random{11};
    PageGridMap reused(0, 0);
    int page = 0;
    for (int round = 0; round < 3; ++round)
        for (const auto& size : sizes) {
            ++page;
            reused.Reset(size.width, size.height);
            PageGridMap fresh(size.width, size.height);
            ASSERT_EQ(reused.Stride, fresh.Stride);
            const std::size_t cells = static_cast<std::size_t>(fresh.Stride) * (size.height + 5);
            ASSERT_EQ(std::memcmp(reused.Cells.get(), fresh.Cells.get(), cells), 0) << "page " << page;
            if (page % 5 != 0) {
                Lcg copy = random;
                StampPage(reused, random, size.width, size.height);
                StampPage(fresh, copy, size.width, size.height);
            }
            const int rows = page % 3 == 0 ? 0 : 2;
            reused.IdentifyGaps(rows);
            fresh.IdentifyGaps(rows);
            EXPECT_EQ(std::memcmp(reused.Cells.get(), fresh.Cells.get(), cells), 0) << "page " << page;
            EXPECT_EQ(reused.MinX, fresh.MinX);
            EXPECT_EQ(reused.MaxX, fresh.MaxX);
            EXPECT_EQ(reused.MinY, fresh.MinY);
            EXPECT_EQ(reused.MaxY, fresh.MaxY);
            EXPECT_EQ(reused.GapAt(size.width / 2, size.height / 2), fresh.GapAt(size.width / 2, size.height / 2));
        }
    // A size beyond the bound leaves no grid, and the next page gets one.
    reused.Reset(30000, 30000);
    EXPECT_FALSE(reused.HasGrid());
    reused.Reset(40, 50);
    ASSERT_TRUE(reused.HasGrid());
    EXPECT_EQ(reused.CellAt(10, 10), PageGridMap::CellEmpty);
}
