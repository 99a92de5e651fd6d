#pragma once
// The points of a path being edited. Each point carries a square handle
// centred on it for hit testing (half its side is the point's size); a node
// ends a segment, a control point shapes a curve. Several segments may hold
// one point object: moving it moves it in all of them.
//
// Positions have no unit of their own: the path editor keeps them in its item
// coordinates; a tool record handed to the page holds them in the page's user
// space with y pointing down (the PDF y negated).

#include <QColor>
#include <QPainterPath>
#include <QPointF>

#include <memory>

namespace Corvanta {
namespace KWB {

class SubpathInfo;
using SubpathInfoPtr = std::shared_ptr<SubpathInfo>;

class PointInfo {
public:
    // The half side of every handle the editor makes.
    static constexpr double DefaultSize = 3;

    PointInfo(QPointF point, double size, bool control)
        : m_position(point), m_control(control), m_halfSize(size), m_side(2 * size), m_left(point.x() - size),
          m_top(point.y() - size)
    {
    }
    virtual ~PointInfo() = default;

    virtual void AddToSubpath(SubpathInfoPtr subpath, int index) const = 0;
    virtual void RemoveFromSubpath(SubpathInfoPtr subpath, int index) const = 0;

    QPointF GetPosition() const { return m_position; }
    // Puts the point and its handle at `position`.
    void SetPosition(QPointF position) { Translate(position - m_position); }
    // Moves the point and its handle by `delta`; the side stays.
    void Translate(QPointF delta)
    {
        m_position += delta;
        m_left += delta.x();
        m_top += delta.y();
    }
    bool IsControlPoint() const { return m_control; }
    double GetHalfSize() const { return m_halfSize; }
    double GetSide() const { return m_side; }
    double GetLeft() const { return m_left; }
    double GetTop() const { return m_top; }
    QRectF GetSquare() const { return QRectF(m_left, m_top, m_side, m_side); }
    QColor GetColor() const { return m_color; }
    void SetColor(const QColor& color) { m_color = color; }

    // The handle square as a closed path.
    QPainterPath GetSquarePath() const
    {
        QPainterPath path;
        path.moveTo(m_left, m_top);
        path.lineTo(m_left + m_side, m_top);
        path.lineTo(m_left + m_side, m_top + m_side);
        path.lineTo(m_left, m_top + m_side);
        path.closeSubpath();
        return path;
    }

private:
    QPointF m_position;
    QColor m_color;
    bool m_control;
    double m_halfSize;
    double m_side;
    double m_left, m_top;
};

using PointInfoPtr = std::shared_ptr<PointInfo>;

// An end of a segment.
class NodePoint : public PointInfo {
public:
    NodePoint(QPointF point, double size) : PointInfo(point, size, false) {}
    void AddToSubpath(SubpathInfoPtr, int) const override {}
    void RemoveFromSubpath(SubpathInfoPtr, int) const override {}
};

// A control point of a cubic curve.
class ControlPoint : public PointInfo {
public:
    ControlPoint(QPointF point, double size) : PointInfo(point, size, true) {}
    void AddToSubpath(SubpathInfoPtr, int) const override {}
    void RemoveFromSubpath(SubpathInfoPtr, int) const override {}
};

inline PointInfoPtr MakeNode(QPointF point)
{
    return std::make_shared<NodePoint>(point, PointInfo::DefaultSize);
}
inline PointInfoPtr MakeControl(QPointF point)
{
    return std::make_shared<ControlPoint>(point, PointInfo::DefaultSize);
}

} // namespace KWB
} // namespace Corvanta
