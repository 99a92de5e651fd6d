#pragma once
// A coarse occupancy grid of one page, one cell per page unit, that finds
// the columns of white space running down the page, so that two words of one
// text line that belong to different columns are not joined.
//
// Layout analysis builds one map per tokenization of a page, stamps every
// glyph (AddNewGlyph), marks the gaps once (IdentifyGaps) and then asks, per
// glyph, whether a gap lies just left of it (GapAt).
//
// The grid is sized from the page, which comes from the file: a grid of more
// than kMaxCells cells is not allocated at all. Such a map stamps nothing,
// finds no gaps and answers false everywhere; gap marks only refine word
// splitting, while the allocation could end the conversion.

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace Corvanta {
namespace VUD {

class PageGridMap {
public:
    // Cell values.
    enum : std::uint8_t {
        CellEmpty = 0,
        CellGlyph = 1, // covered by a glyph other than a space
        CellGap = 2,   // part of a vertical white-space column
        CellBlank = 3, // a row of the glyphs' box without any glyph
        CellSpace = 4, // covered by a space (until IdentifyGaps)
    };

    // The largest grid allocated, in cells.
    static constexpr std::int64_t kMaxCells = 64'000'000;

    // A grid of (width + 5) x (height + 5) empty cells (the spare columns and
    // rows take the stamps' overhang); none when that exceeds kMaxCells or a
    // size is negative.
    PageGridMap(int width, int height);
    ~PageGridMap();
    PageGridMap(const PageGridMap&) = delete;
    PageGridMap& operator=(const PageGridMap&) = delete;

    // Makes the map what PageGridMap(width, height) makes. A grid of the
    // same size is kept and only the box of its stamps (where AddNewGlyph and
    // the gap marks write) is emptied, so the map must not have been written
    // through Cells by other hands.
    void Reset(int width, int height);

    // Stamps columns x to x + width + 1 and rows y to y + height + 1 (as a
    // space when the character is 32). A glyph not within the page (x, y,
    // x + width and y + height each from 0 to the page's size) is ignored.
    void AddNewGlyph(unsigned short character, int x, int y, int width, int height);
    // Marks as gaps the runs of empty cells that cross more than `rows`
    // blank bands and more than two fifths of the page's height.
    void IdentifyGaps(int rows);
    // The same marks, each column walked cell by cell as the rules read:
    // slower, but it takes any cell values (IdentifyGaps hands it grids
    // whose blank cells do not come as whole rows, as stamps make them).
    void IdentifyGapsCellByCell(int rows);
    // Whether a gap lies within five cells left of (x, y), read on row y + 1.
    bool GapAt(int x, int y) const;

    // Whether the grid exists (see kMaxCells).
    bool HasGrid() const { return Cells != nullptr; }
    // The cell at (x, y); 0 outside the grid.
    std::uint8_t CellAt(int x, int y) const;

    std::int32_t Width;
    std::int32_t Height;
    // The box of every stamp, inclusive; empty (MinX > MaxX) at first.
    std::int32_t MinX;
    std::int32_t MaxX = 0;
    std::int32_t MinY;
    std::int32_t MaxY = 0;
    // Cells per row: Width + 5 (0 without grid).
    std::int32_t Stride;
    // Row-major: cell (x, y) is Cells[y * Stride + x]. From calloc: a large
    // grid is fresh zero pages, touched only where a page stamps.
    struct FreeCells {
        void operator()(std::uint8_t* cells) const { std::free(cells); }
    };
    std::unique_ptr<std::uint8_t[], FreeCells> Cells;

private:
    bool m_stamped = false;

    std::uint8_t& Cell(int x, int y) { return Cells[static_cast<std::size_t>(y) * Stride + x]; }
    std::uint8_t Cell(int x, int y) const { return Cells[static_cast<std::size_t>(y) * Stride + x]; }
};

} // namespace VUD
} // namespace Corvanta
