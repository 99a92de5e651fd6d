#include "converter/VGTable.h"

#include <algorithm>
#include <cmath>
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
