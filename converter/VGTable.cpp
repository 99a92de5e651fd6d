#include "converter/VGTable.h"

#include <cmath>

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
