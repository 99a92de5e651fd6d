#pragma once
// A row line of the preview table grid: a segment from a start point to an
// end point, normally horizontal. Lines are ordered and compared by the y of
// their start point alone (the row-line twin of VerticalLine).

#include <QLineF>
#include <QPointF>

namespace Corvanta {
namespace KWB {

class HorizontalLine {
public:
    HorizontalLine() = default;
    HorizontalLine(const QPointF& start, const QPointF& end) : m_start(start), m_end(end) {}
    // From (x1, y) to (x2, y): both x values come first.
    HorizontalLine(double x1, double x2, double y) : m_start(x1, y), m_end(x2, y) {}

    bool operator<(const HorizontalLine& other) const { return m_start.y() < other.m_start.y(); }
    bool operator<(double y) const { return m_start.y() < y; }
    // Exact comparison of the start y values.
    bool operator==(const HorizontalLine& other) const { return m_start.y() == other.m_start.y(); }

    QLineF toQLineF() const { return QLineF(m_start, m_end); }

private:
    QPointF m_start;
    QPointF m_end;
};

} // namespace KWB
} // namespace Corvanta
