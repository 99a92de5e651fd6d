#include "converter/PageGridMap.h"

#include <algorithm>
#include <cstring>
#include <utility>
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

void PageGridMap::Reset(int width, int height)
{
    if (!Cells || width != Width || height != Height) {
        PageGridMap fresh(width, height);
        Width = fresh.Width;
        Height = fresh.Height;
        Stride = fresh.Stride;
        Cells = std::move(fresh.Cells);
    } else if (m_stamped && MinX <= MaxX && MinY <= MaxY) {
        const std::size_t n = static_cast<std::size_t>(MaxX - MinX + 1);
        for (int y = MinY; y <= MaxY; ++y)
            std::memset(&Cell(MinX, y), CellEmpty, n);
    }
    MinX = width;
    MaxX = 0;
    MinY = height;
    MaxY = 0;
    m_stamped = false;
}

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
        std::memset(&Cell(x, row), value, static_cast<std::size_t>(x2 - x + 1));
}

void PageGridMap::IdentifyGaps(int rows)
{
    if (!Cells || !m_stamped || MinX > MaxX || MinY > MaxY)
        return;

    // Blank rows: a row of the box without glyph becomes a blank band.
    const std::size_t n = static_cast<std::size_t>(MaxX - MinX + 1);
    std::vector<char> blank(static_cast<std::size_t>(MaxY - MinY + 1));
    bool strayBlanks = false;
    for (int y = MinY; y <= MaxY; ++y) {
        std::uint8_t* row = &Cell(MinX, y);
        if (!std::memchr(row, CellGlyph, n)) {
            std::memset(row, CellBlank, n);
            blank[static_cast<std::size_t>(y - MinY)] = true;
        } else if (std::memchr(row, CellBlank, n)) {
            strayBlanks = true;
        }
    }
    // Stamps make blank cells only as whole blank rows, which the row walks
    // below rely on; a grid written by other hands is walked cell by cell.
    if (strayBlanks) {
        IdentifyGapsCellByCell(rows);
        return;
    }

    const auto isBlank = [&](int y) { return blank[static_cast<std::size_t>(y - MinY)]; };
    const auto sameAsRowAbove = [&](int y) {
        return y > MinY && !isBlank(y - 1) && std::memcmp(&Cell(MinX, y), &Cell(MinX, y - 1), n) == 0;
    };
    const int h = Height;
    const int columns = MaxX - MinX + 1;

    // Both walks below follow each column top to bottom on its own, as the
    // rules read (IdentifyGapsCellByCell keeps them in that form), but go
    // row by row and skip what cannot change a column's state. Blank cells
    // come only as whole rows, so every run open when a blank band begins
    // crosses it: a run's band count is the number of bands begun since it
    // started, and all open runs end together where a band grows too tall.
    // A row equal to the one above it (both with glyphs) starts and ends no
    // run, so it is passed over.
    struct Run {
        bool active = false;
        int start = 0;
        int bandsBefore = 0; // bands begun before the run started
    };
    std::vector<Run> runs(static_cast<std::size_t>(columns));
    int open = 0;
    int bands = 0;

    // Columns of spaces that cross too many bands over half the page are no
    // text: they become empty again.
    const auto endSpaceRun = [&](int x, Run& run, int end) {
        if (bands - run.bandsBefore > rows && end - run.start > h / 2)
            for (int r = run.start; r <= end; ++r) {
                std::uint8_t& c = Cell(x, r);
                if (c != CellGlyph && c != CellBlank)
                    c = CellEmpty;
            }
        run = Run();
        --open;
    };
    for (int y = MinY; y <= MaxY; ++y) {
        if (isBlank(y)) {
            if (y == MinY || !isBlank(y - 1))
                ++bands;
            if (y == MaxY && open > 0)
                for (int x = MinX; x <= MaxX; ++x)
                    if (Run& run = runs[static_cast<std::size_t>(x - MinX)]; run.active)
                        endSpaceRun(x, run, y);
            continue;
        }
        if (y < MaxY && sameAsRowAbove(y))
            continue;
        const std::uint8_t* row = &Cell(0, y);
        for (int x = MinX; x <= MaxX; ++x) {
            Run& run = runs[static_cast<std::size_t>(x - MinX)];
            const std::uint8_t v = row[x];
            if (!run.active) {
                if (v == CellSpace) {
                    run = Run{true, y, bands};
                    ++open;
                    if (y == MaxY)
                        endSpaceRun(x, run, y);
                }
            } else if (v == CellEmpty || v == CellGlyph || y == MaxY) {
                endSpaceRun(x, run, y);
            }
        }
    }

    // Spaces count as glyphs from here on (blank rows hold none).
    for (int y = MinY; y <= MaxY; ++y)
        if (!isBlank(y)) {
            // Every cell is written back, so that the loop vectorizes.
            std::uint8_t* row = &Cell(MinX, y);
            for (std::size_t i = 0; i < n; ++i)
                row[i] = row[i] == CellSpace ? std::uint8_t{CellGlyph} : row[i];
        }

    // Gaps: empty runs down a column that cross more than `rows` bands and
    // more than two fifths of the page; a band taller than a twenty-fifth of
    // the page ends a run.
    const double minLength = h / 2.5;
    const int maxBand = h / 25;
    std::fill(runs.begin(), runs.end(), Run());
    open = 0;
    bands = 0;
    int bandStart = MinY;
    const auto endGapRun = [&](int x, Run& run, int end) {
        if (bands - run.bandsBefore > rows && end - run.start > minLength)
            for (int r = run.start; r <= end; ++r)
                Cell(x, r) = CellGap;
        run = Run();
        --open;
    };
    const auto endAllGapRuns = [&](int end) {
        for (int x = MinX; x <= MaxX && open > 0; ++x)
            if (Run& run = runs[static_cast<std::size_t>(x - MinX)]; run.active)
                endGapRun(x, run, end);
    };
    for (int y = MinY; y <= MaxY; ++y) {
        if (isBlank(y)) {
            if (y == MinY || !isBlank(y - 1)) {
                ++bands;
                bandStart = y;
            } else if (y - bandStart > maxBand) {
                endAllGapRuns(y);
            }
            if (y == MaxY)
                endAllGapRuns(y);
            continue;
        }
        if (y < MaxY && sameAsRowAbove(y))
            continue;
        const std::uint8_t* row = &Cell(0, y);
        for (int x = MinX; x <= MaxX; ++x) {
            Run& run = runs[static_cast<std::size_t>(x - MinX)];
            const std::uint8_t v = row[x];
            if (!run.active) {
                if (v == CellEmpty) {
                    run = Run{true, y, bands};
                    ++open;
                    if (y == MaxY)
                        endGapRun(x, run, y);
                }
            } else if (v == CellGlyph || y == MaxY) {
                endGapRun(x, run, y);
            }
        }
    }
}

void PageGridMap::IdentifyGapsCellByCell(int rows)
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
