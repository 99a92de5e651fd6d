#include "converter/VGTable.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace Corvanta {
namespace VUD {

VGTable& VGTable::Init()
{
    Usable = true;
    bSecondFlag = true;
    RowCount = 0;
    ColumnCount = 0;
    LastHorLine = 0;
    LastVertLine = 0;
    return *this;
}

VGTable& VGTable::Clean()
{
    Init();
    HorLines.clear();
    VertLines.clear();
    RowBounds.clear();
    ColumnBounds.clear();
    HorLineRow.clear();
    VertLineColumn.clear();
    return *this;
}

namespace {

// The walk of PointOnHLine and PointOnVLine over lines of one kind: `at`
// gives a line's position across the walk and its two ends along it.
template <typename LineT, typename Across, typename Ends>
bool PointOnLine(const std::vector<LineT>& lines, std::int32_t last, int& index, double v, Across across, Ends ends)
{
    const std::int64_t count = static_cast<std::int64_t>(lines.size());
    if (index < 0 || index >= count)
        return false;
    const std::int64_t bound = std::min<std::int64_t>(last, count);
    double low, high;
    ends(lines[index], low, high);
    if (v > high) {
        while (index + 1 < bound && std::fabs(std::trunc(across(lines[index + 1]) - across(lines[index]))) <= 2.0) {
            ++index;
            ends(lines[index], low, high);
            if (v < high)
                break;
        }
    }
    return low <= v && v <= high;
}

} // namespace

bool VGTable::PointOnHLine(int& index, double x) const
{
    return PointOnLine(
        HorLines, LastHorLine, index, x, [](const VGHorLine& l) { return l.Y; },
        [](const VGHorLine& l, double& a, double& b) {
            a = l.X1;
            b = l.X2;
        });
}

bool VGTable::PointOnVLine(int& index, double y) const
{
    return PointOnLine(
        VertLines, LastVertLine, index, y, [](const VGVertLine& l) { return l.X; },
        [](const VGVertLine& l, double& a, double& b) {
            a = l.Y1;
            b = l.Y2;
        });
}

namespace {

// The index of the next line after `i` that stands more than 2 points from
// line i (`at` gives a line's position), searched up to `last` exclusive;
// else the larger of i + 1 and last - 1.
template <typename LineT, typename At> int NextApart(const std::vector<LineT>& lines, int i, int last, At at)
{
    const double here = at(lines[static_cast<std::size_t>(i)]);
    for (int k = i + 1; k < last; ++k)
        if (std::fabs(at(lines[static_cast<std::size_t>(k)]) - here) > 2)
            return k;
    return std::max(i + 1, last - 1);
}

} // namespace

std::vector<VGTable::Cell> VGTable::Cells() const
{
    std::vector<Cell> cells;
    if (HorLines.empty() || VertLines.empty() || LastHorLine < 1 || LastVertLine < 1 ||
        static_cast<std::size_t>(LastHorLine) >= HorLines.size() ||
        static_cast<std::size_t>(LastVertLine) >= VertLines.size())
        return cells;
    const std::vector<VGHorLine>& H = HorLines;
    const std::vector<VGVertLine>& V = VertLines;
    const int lastH = LastHorLine, lastV = LastVertLine;
    const auto hy = [](const VGHorLine& l) { return l.Y; };
    const auto vx = [](const VGVertLine& l) { return l.X; };
    const auto h = [&H](int i) -> const VGHorLine& { return H[static_cast<std::size_t>(i)]; };
    const auto v = [&V](int i) -> const VGVertLine& { return V[static_cast<std::size_t>(i)]; };
    for (int i = 0; i < lastH; ++i) {
        const double y = h(i).Y;
        const int j = NextApart(H, i, lastH, hy);
        int rowLine = i;
        for (int l = 0; l < lastV; ++l) {
            const double x = v(l).X;
            const int m = NextApart(V, l, lastV, vx);
            // A cell starts here where both its top and its left line
            // pass through the middle of the grid square.
            const double cx = (x + v(m).X) / 2, cy = (y + h(j).Y) / 2;
            int left = l;
            if (cx < h(i).X1 || cy < v(l).Y1 || !PointOnHLine(rowLine, cx) || !PointOnVLine(left, cy))
                continue;
            int bottom = lastH;
            for (int k = j; k <= lastH; ++k) {
                int walk = k;
                if (PointOnHLine(walk, cx)) {
                    bottom = walk;
                    break;
                }
            }
            const double bottomY = h(bottom).Y;
            int right = lastV;
            for (int k = m; k <= lastV; ++k) {
                int walk = k;
                if (PointOnVLine(walk, (y + bottomY) / 2)) {
                    right = walk;
                    break;
                }
            }
            cells.push_back(Cell{i, x, y, v(right).X, bottomY});
        }
    }
    return cells;
}

bool bXNearHorLineEnd(double x, const VGHorLine* line, double t)
{
    return line && (t > std::fabs(line->X1 - x) || t > std::fabs(line->X2 - x));
}

bool bXInsideHorLine(double x, const VGHorLine* line, double t)
{
    return line && line->X1 + t < x && x < line->X2 - t;
}

bool bYNearVertLineEnd(double y, const VGVertLine* line, double t)
{
    return line && (t > std::fabs(line->Y1 - y) || t > std::fabs(line->Y2 - y));
}

bool bYInsideVertLine(double y, const VGVertLine* line, double t)
{
    return line && line->Y1 + t < y && y < line->Y2 - t;
}

void RemoveRowLine(int i, int* values, int& count)
{
    if (!values || i < 0 || i >= count)
        return;
    for (int k = i; k + 1 < count; ++k)
        values[k] = values[k + 1];
    --count;
}

void RemoveColLine(int i, int* values, int& count)
{
    RemoveRowLine(i, values, count);
}

double VGEndTolerance(double length)
{
    return length < 7 ? 1.5 : length < 20 ? 2.25 : 3.0;
}

double VGAnchorTolerance(double length)
{
    return length < 7 ? 0.5 : length < 20 ? 0.75 : 1.0;
}

double VGBandTolerance(double length)
{
    return length < 7 ? 1.0 : length < 20 ? 1.5 : 2.0;
}

} // namespace VUD
} // namespace Corvanta
