#pragma once
// A column line: a segment from a start point to an end point, normally
// vertical. Lines are ordered and compared by the x of their start point
// alone, so a list of them sorts from left to right and two lines at the
// same x count as one; the other coordinates play no part.

#include "KWB/CustomExcelConversion/Tools/GridLine.h"

namespace Corvanta {
namespace KWB {

class VerticalLine : public GridLine<Qt::Vertical> {
public:
    VerticalLine() = default;
    VerticalLine(const QPointF& start, const QPointF& end) : GridLine(start, end) {}
    // From (x, top) to (x, bottom).
    VerticalLine(double x, double top, double bottom) : GridLine(QPointF(x, top), QPointF(x, bottom)) {}
};

} // namespace KWB
} // namespace Corvanta
