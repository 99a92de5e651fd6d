#pragma once
// A row line of the preview table grid: a segment from a start point to an
// end point, normally horizontal. Lines are ordered and compared by the y of
// their start point alone (the row-line twin of VerticalLine).

#include "KWB/CustomExcelConversion/Tools/GridLine.h"

namespace Corvanta {
namespace KWB {

class HorizontalLine : public GridLine<Qt::Horizontal> {
public:
    HorizontalLine() = default;
    HorizontalLine(const QPointF& start, const QPointF& end) : GridLine(start, end) {}
    // From (x1, y) to (x2, y): both x values come first.
    HorizontalLine(double x1, double x2, double y) : GridLine(QPointF(x1, y), QPointF(x2, y)) {}
};

} // namespace KWB
} // namespace Corvanta
