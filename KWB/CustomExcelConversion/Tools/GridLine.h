#pragma once
// A line of the preview table grid: a segment from a start point to an end
// point. Lines are ordered and compared by one coordinate of their start
// point alone — y for row lines (Qt::Horizontal), x for column lines
// (Qt::Vertical) — so a list of them sorts along the grid and two lines at
// the same coordinate count as one; the other coordinates play no part.
// HorizontalLine and VerticalLine are the two kinds.

#include <QLineF>
#include <QPointF>
#include <Qt>

namespace Corvanta {
namespace KWB {

template <Qt::Orientation Orientation>
class GridLine {
public:
    GridLine() = default;
    GridLine(const QPointF& start, const QPointF& end) : m_start(start), m_end(end) {}

    bool operator<(const GridLine& other) const { return Key() < other.Key(); }
    bool operator<(double key) const { return Key() < key; }
    // Exact comparison of the start coordinates.
    bool operator==(const GridLine& other) const { return Key() == other.Key(); }

    QLineF toQLineF() const { return QLineF(m_start, m_end); }

private:
    double Key() const { return Orientation == Qt::Horizontal ? m_start.y() : m_start.x(); }

    QPointF m_start;
    QPointF m_end;
};

} // namespace KWB
} // namespace Corvanta
