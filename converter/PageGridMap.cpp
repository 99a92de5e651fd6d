#include "converter/PageGridMap.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Corvanta {
namespace VUD {

PageGridMap::PageGridMap(int width, int height) : Width(width), Height(height), MinX(width), MinY(height)
{
    Stride = 0;
    if (width < 0 || height < 0)
        return;
    const std::int64_t cells = (static_cast<std::int64_t>(width) + 5) * (static_cast<std::int64_t>(height) + 5);
    if (cells > kMaxCells)
        return;
    Stride = width + 5;
    Cells.reset(new std::uint8_t[static_cast<std::size_t>(cells)]());
}

PageGridMap::~PageGridMap() = default;

std::uint8_t PageGridMap::CellAt(int x, int y) const
{
    if (!Cells || x < 0 || y < 0 || x >= Stride || y >= Height + 5)
        return CellEmpty;
    return Cell(x, y);
}

void PageGridMap::AddNewGlyph(unsigned short character, int x, int y, int width, int height)
{
    if (!Cells)
        return;
    const std::int64_t right = static_cast<std::int64_t>(x) + width;
    const std::int64_t bottom = static_cast<std::int64_t>(y) + height;
    if (x < 0 || x > Width || y < 0 || y > Height || right < 0 || right > Width || bottom < 0 || bottom > Height)
        return;
    const int x2 = static_cast<int>(right) + 1;
    const int y2 = static_cast<int>(bottom) + 1;
    MinX = std::min(MinX, x);
    MaxX = std::max(MaxX, x2);
    MinY = std::min(MinY, y);
    MaxY = std::max(MaxY, y2);
    m_stamped = true;
    const std::uint8_t value = character == 32 ? CellSpace : CellGlyph;
    for (int row = y; row <= y2; ++row)
        for (int column = x; column <= x2; ++column)
            Cell(column, row) = value;
}

void PageGridMap::IdentifyGaps(int rows)
{
    if (!Cells || !m_stamped || MinX > MaxX || MinY > MaxY)
        return;
    const int h = Height;

    // Blank rows: a row of the box without glyph becomes a blank band.
    for (int y = MinY; y <= MaxY; ++y) {
        std::uint8_t* row = &Cell(MinX, y);
        const std::size_t n = static_cast<std::size_t>(MaxX - MinX + 1);
        if (!std::memchr(row, CellGlyph, n))
            std::memset(row, CellBlank, n);
    }

    // Both column walks below run row by row with one state per column: each
    // column is walked top to bottom on its own, as the rules read, while
    // the grid is read in its storage order.
    const int columns = MaxX - MinX + 1;
    struct Run {
        bool active = false;
        int start = 0;
        int bands = 0;
        int bandLength = 0;
    };
    std::vector<Run> runs(static_cast<std::size_t>(columns));

    // Columns of spaces that cross too many bands over half the page are no
    // text: they become empty again.
    for (int y = MinY; y <= MaxY; ++y)
        for (int x = MinX; x <= MaxX; ++x) {
            Run& run = runs[static_cast<std::size_t>(x - MinX)];
            const std::uint8_t v = Cell(x, y);
            int end = -1;
            if (!run.active) {
                if (v == CellSpace) {
                    run = Run{true, y, 0, 0};
                    if (y == MaxY)
                        end = y;
                }
            } else {
                if (v == CellBlank && Cell(x, y - 1) != CellBlank)
                    ++run.bands;
                if (v == CellEmpty || v == CellGlyph || y == MaxY)
                    end = y;
            }
            if (end >= 0) {
                if (run.bands > rows && end - run.start > h / 2)
                    for (int r = run.start; r <= end; ++r) {
                        std::uint8_t& c = Cell(x, r);
                        if (c != CellGlyph && c != CellBlank)
                            c = CellEmpty;
                    }
                run = Run();
            }
        }

    // Spaces count as glyphs from here on.
    for (int y = MinY; y <= MaxY; ++y)
        for (int x = MinX; x <= MaxX; ++x)
            if (Cell(x, y) == CellSpace)
                Cell(x, y) = CellGlyph;

    // Gaps: empty runs down a column that cross more than `rows` bands and
    // more than two fifths of the page; a band taller than a twenty-fifth of
    // the page ends a run.
    const double minLength = h / 2.5;
    const int maxBand = h / 25;
    std::fill(runs.begin(), runs.end(), Run());
    for (int y = MinY; y <= MaxY; ++y)
        for (int x = MinX; x <= MaxX; ++x) {
            Run& run = runs[static_cast<std::size_t>(x - MinX)];
            const std::uint8_t v = Cell(x, y);
            int end = -1;
            if (!run.active) {
                if (v == CellEmpty) {
                    run = Run{true, y, 0, 0};
                    if (y == MaxY)
                        end = y;
                }
            } else {
                if (v == CellBlank) {
                    if (Cell(x, y - 1) == CellBlank) {
                        if (++run.bandLength > maxBand)
                            end = y;
                    } else {
                        ++run.bands;
                        run.bandLength = 0;
                    }
                } else if (v == CellGlyph) {
                    end = y;
                }
                if (y == MaxY)
                    end = y;
            }
            if (end >= 0) {
                if (run.bands > rows && end - run.start > minLength)
                    for (int r = run.start; r <= end; ++r)
                        Cell(x, r) = CellGap;
                run = Run();
            }
        }
}

bool PageGridMap::GapAt(int x, int y) const
{
    if (!Cells || !m_stamped || x > Width || y > Height || x < 5)
        return false;
    const int row = std::clamp(y + 1, MinY, MaxY); // y <= Height: no overflow
    for (int i = x - 1; i >= x - 5; --i) {
        const std::uint8_t v = Cell(std::clamp(i, MinX, MaxX), row);
        if (v == CellGap)
            return true;
        if (v != CellEmpty)
            return false;
    }
    return false;
}

} // namespace VUD
} // namespace Corvanta
