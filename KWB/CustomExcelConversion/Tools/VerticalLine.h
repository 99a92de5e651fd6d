#pragma once
// A column line: a segment from a start point to an end point, normally
// vertical. Lines are ordered and compared by the x of their start point
// alone, so a list of them sorts from left to right and two lines at the
// same x count as one; the other coordinates play no part.

#include <QLineF>
#include <QPointF>

namespace Corvanta {
namespace KWB {

class VerticalLine {
public:
    VerticalLine() = default;
    VerticalLine(const QPointF& start, const QPointF& end) : m_start(start), m_end(end) {}
    // From (x, top) to (x, bottom).
    VerticalLine(double x, double top, double bottom) : m_start(x, top), m_end(x, bottom) {}

    bool operator<(const VerticalLine& other) const { return m_start.x() < other.m_start.x(); }
    bool operator<(double x) const { return m_start.x() < x; }
    // Exact comparison of the start x values.
    bool operator==(const VerticalLine& other) const { return m_start.x() == other.m_start.x(); }

    QLineF toQLineF() const { return QLineF(m_start, m_end); }

private:
    QPointF m_start;
    QPointF m_end;
};

} // namespace KWB
} // namespace Corvanta
