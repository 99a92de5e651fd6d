#include "converter/PageGridMap.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace Corvanta {
namespace VUD {

namespace {

// memset for the few cells of a glyph's stamp or a gap's row, without the
// call: overlapping stores of the value repeated.
inline void FillCells(std::uint8_t* cells, std::uint8_t value, std::size_t count)
{
    if (count > 16) {
        std::memset(cells, value, count);
        return;
    }
    if (count >= 8) {
        const std::uint64_t v = 0x0101010101010101ull * value;
        std::memcpy(cells, &v, 8);
        std::memcpy(cells + count - 8, &v, 8);
    } else if (count >= 4) {
        const std::uint32_t v = 0x01010101u * value;
        std::memcpy(cells, &v, 4);
        std::memcpy(cells + count - 4, &v, 4);
    } else if (count >= 2) {
        const std::uint16_t v = static_cast<std::uint16_t>(0x0101u * value);
        std::memcpy(cells, &v, 2);
        std::memcpy(cells + count - 2, &v, 2);
    } else if (count == 1) {
        cells[0] = value;
    }
}

} // namespace

PageGridMap::PageGridMap(int width, int height) : Width(width), Height(height), MinX(width), MinY(height)
{
    Stride = 0;
    if (width < 0 || height < 0)
        return;
    const std::int64_t cells = (static_cast<std::int64_t>(width) + 5) * (static_cast<std::int64_t>(height) + 5);
    if (cells > kMaxCells)
        return;
    Stride = width + 5;
    void* zeroed = std::calloc(static_cast<std::size_t>(cells), 1);
    if (!zeroed)
        throw std::bad_alloc();
    Cells.reset(static_cast<std::uint8_t*>(zeroed));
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
    // A stamp spans x to x + width + 1; a negative width (vertical writing,
    // kerning that steps back) mirrors the span to x + width .. x + 1, so the
    // stamp is always taken from its ordered columns. Heights likewise.
    const int left = width < 0 ? static_cast<int>(right) : x;
    const int x2 = width < 0 ? x + 1 : static_cast<int>(right) + 1;
    const int top = height < 0 ? static_cast<int>(bottom) : y;
    const int y2 = height < 0 ? y + 1 : static_cast<int>(bottom) + 1;
    MinX = std::min(MinX, left);
    MaxX = std::max(MaxX, x2);
    MinY = std::min(MinY, top);
    MaxY = std::max(MaxY, y2);
    m_stamped = true;
    const std::uint8_t value = character == 32 ? CellSpace : CellGlyph;
    std::uint8_t* cells = &Cell(left, top);
    const std::size_t count = static_cast<std::size_t>(x2 - left + 1);
    for (int row = top; row <= y2; ++row, cells += Stride)
        FillCells(cells, value, count);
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
        int start = 0;
        int bandsBefore = 0; // bands begun before the run started
    };
    std::vector<Run> runs(static_cast<std::size_t>(columns));
    // Whether a column's run is open (1) or not (0), apart from the runs so
    // that a block of columns is tested at once.
    std::vector<std::uint8_t> active(static_cast<std::size_t>(columns));
    int open = 0;
    int bands = 0;

    // A row but the last changes a column's state only where an open run
    // meets a cell that ends it or a closed one a cell that starts one: the
    // row is tested a block of columns at a time and only blocks with such
    // a cell are walked column by column. `ends` and `starts` give, per
    // cell value, whether it ends an open run and starts a closed one.
    constexpr int kBlock = 32;
    const auto walkRow = [&](int y, const auto& ends, const auto& starts, const auto& column) {
        const std::uint8_t* row = &Cell(MinX, y);
        const std::uint8_t* on = active.data();
        int i = 0;
        if (y < MaxY)
            for (; i + kBlock <= columns; i += kBlock) {
                unsigned any = 0;
                for (int k = 0; k < kBlock; ++k) {
                    const std::uint8_t v = row[i + k];
                    const unsigned a = on[i + k];
                    any |= (a & ends(v)) | ((a ^ 1u) & starts(v));
                }
                if (any)
                    for (int k = i; k < i + kBlock; ++k)
                        column(k, row[k]);
            }
        for (; i < columns; ++i)
            column(i, row[i]);
    };

    // The marks of ended runs are written once a walk is done, each span of
    // neighbouring columns whose runs share their rows row by row: a walk
    // reads no cell that a mark of its own changes but the glyph cell that
    // ended a gap run, which makes its row differ from the one below, and a
    // row below equal to it but for that mark starts and ends no run either.
    struct Span {
        int first, last; // columns, as indices from MinX
        int start, end;  // rows
    };
    std::vector<Span> marks;
    const auto mark = [&](int i, int start, int end) {
        if (!marks.empty()) {
            Span& back = marks.back();
            if (back.last + 1 == i && back.start == start && back.end == end) {
                back.last = i;
                return;
            }
        }
        marks.push_back({i, i, start, end});
    };

    // Columns of spaces that cross too many bands over half the page are no
    // text: they become empty again.
    const auto endSpaceRun = [&](int i, int end) {
        Run& run = runs[static_cast<std::size_t>(i)];
        if (bands - run.bandsBefore > rows && end - run.start > h / 2)
            mark(i, run.start, end);
        run = Run();
        active[static_cast<std::size_t>(i)] = 0;
        --open;
    };
    const auto spaceEnds = [](std::uint8_t v) { return static_cast<unsigned>(v == CellEmpty || v == CellGlyph); };
    const auto spaceStarts = [](std::uint8_t v) { return static_cast<unsigned>(v == CellSpace); };
    for (int y = MinY; y <= MaxY; ++y) {
        if (isBlank(y)) {
            if (y == MinY || !isBlank(y - 1))
                ++bands;
            if (y == MaxY && open > 0)
                for (int i = 0; i < columns; ++i)
                    if (active[static_cast<std::size_t>(i)])
                        endSpaceRun(i, y);
            continue;
        }
        if (y < MaxY && sameAsRowAbove(y))
            continue;
        walkRow(y, spaceEnds, spaceStarts, [&](int i, std::uint8_t v) {
            if (!active[static_cast<std::size_t>(i)]) {
                if (v == CellSpace) {
                    runs[static_cast<std::size_t>(i)] = Run{y, bands};
                    active[static_cast<std::size_t>(i)] = 1;
                    ++open;
                    if (y == MaxY)
                        endSpaceRun(i, y);
                }
            } else if (v == CellEmpty || v == CellGlyph || y == MaxY) {
                endSpaceRun(i, y);
            }
        });
    }

    // The spans of one rows' range are written together, row after row.
    std::uint8_t* const origin = &Cell(MinX, 0);
    const std::size_t stride = static_cast<std::size_t>(Stride);
    const auto writeMarks = [&](bool withBlankRows, const auto& write) {
        std::sort(marks.begin(), marks.end(), [](const Span& a, const Span& b) {
            return a.start != b.start ? a.start < b.start : a.end != b.end ? a.end < b.end : a.first < b.first;
        });
        for (std::size_t k = 0; k < marks.size();) {
            std::size_t group = k + 1;
            while (group < marks.size() && marks[group].start == marks[k].start && marks[group].end == marks[k].end)
                ++group;
            for (int r = marks[k].start; r <= marks[k].end; ++r) {
                if (!withBlankRows && isBlank(r))
                    continue;
                std::uint8_t* const row = origin + static_cast<std::size_t>(r) * stride;
                for (std::size_t m = k; m < group; ++m)
                    write(row + marks[m].first, static_cast<std::size_t>(marks[m].last - marks[m].first + 1));
            }
            k = group;
        }
        marks.clear();
    };
    // A blank row holds blank cells only, which stay.
    writeMarks(false, [](std::uint8_t* cells, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            if (cells[i] != CellGlyph && cells[i] != CellBlank)
                cells[i] = CellEmpty;
    });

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
    std::fill(active.begin(), active.end(), std::uint8_t{0});
    open = 0;
    bands = 0;
    int bandStart = MinY;
    const auto endGapRun = [&](int i, int end) {
        Run& run = runs[static_cast<std::size_t>(i)];
        if (bands - run.bandsBefore > rows && end - run.start > minLength)
            mark(i, run.start, end);
        run = Run();
        active[static_cast<std::size_t>(i)] = 0;
        --open;
    };
    const auto endAllGapRuns = [&](int end) {
        for (int i = 0; i < columns && open > 0; ++i)
            if (active[static_cast<std::size_t>(i)])
                endGapRun(i, end);
    };
    const auto gapEnds = [](std::uint8_t v) { return static_cast<unsigned>(v == CellGlyph); };
    const auto gapStarts = [](std::uint8_t v) { return static_cast<unsigned>(v == CellEmpty); };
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
        walkRow(y, gapEnds, gapStarts, [&](int i, std::uint8_t v) {
            if (!active[static_cast<std::size_t>(i)]) {
                if (v == CellEmpty) {
                    runs[static_cast<std::size_t>(i)] = Run{y, bands};
                    active[static_cast<std::size_t>(i)] = 1;
                    ++open;
                    if (y == MaxY)
                        endGapRun(i, y);
                }
            } else if (v == CellGlyph || y == MaxY) {
                endGapRun(i, y);
            }
        });
    }
    writeMarks(true, [](std::uint8_t* cells, std::size_t count) { FillCells(cells, CellGap, count); });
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
