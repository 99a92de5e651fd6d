#pragma once
// The segments of a subpath being edited: a straight line from its begin
// point to its end point, or a cubic Bézier curve with two control points
// between. Segments may share point objects (a subpath's consecutive
// segments share the node between them). Splits and conversions never change
// the segment they are called on: they make new segments over the same begin
// and end objects, which the caller swaps into the subpath.

#include "KWB/Token_Editing/Model/PointInfo.h"

#include <QColor>
#include <QPainterPath>
#include <QVector>

#include <memory>

namespace Corvanta {
namespace KWB {

class LineInfo;
using LineInfoPtr = std::shared_ptr<LineInfo>;

class LineInfo : public std::enable_shared_from_this<LineInfo> {
public:
    LineInfo(PointInfoPtr begin, PointInfoPtr end, bool cubic)
        : m_begin(std::move(begin)), m_end(std::move(end)), m_cubic(cubic)
    {
    }
    virtual ~LineInfo() = default;

    // Splits the segment at `point` into `first` and `second`; returns the
    // new node between them.
    virtual PointInfoPtr SplitLineAt(QPointF point, LineInfoPtr& first, LineInfoPtr& second) = 0;
    virtual PointInfoPtr GetBeginPoint() const { return m_begin; }
    virtual PointInfoPtr GetEndPoint() const { return m_end; }
    // The first and the second control point of a curve; none for a line.
    virtual QVector<PointInfoPtr> GetControlPoints() const = 0;
    // Begin, control points, end.
    virtual QVector<PointInfoPtr> GetAllPoints() const = 0;
    virtual void SetBeginPoint(PointInfoPtr point) { m_begin = std::move(point); }
    virtual void SetEndPoint(PointInfoPtr point) { m_end = std::move(point); }
    virtual void SetC1Point(PointInfoPtr point) = 0;
    virtual void SetC2Point(PointInfoPtr point) = 0;
    // Draws the segment from the path's current position (its begin point).
    virtual void AddToPath(QPainterPath* path) const = 0;
    virtual void AddToSubpath(SubpathInfoPtr subpath, int index) const = 0;
    // Removes the segment at `index` of the subpath's list; an index outside
    // the list removes nothing.
    virtual void RemoveFromSubpath(SubpathInfoPtr subpath, int index) const;
    // A curve for a straight segment, a straight segment for a curve.
    virtual LineInfoPtr ToLineOrCurve() = 0;

    bool IsCubic() const { return m_cubic; }
    QColor GetColor() const { return m_color; }
    void SetColor(const QColor& color) { m_color = color; }

private:
    QColor m_color;
    PointInfoPtr m_begin;
    PointInfoPtr m_end;
    bool m_cubic;
};

class StraightLine : public LineInfo {
public:
    StraightLine(PointInfoPtr begin, PointInfoPtr end) : LineInfo(std::move(begin), std::move(end), false) {}

    // The new node lies exactly at `point`, which is not projected onto the
    // segment.
    PointInfoPtr SplitLineAt(QPointF point, LineInfoPtr& first, LineInfoPtr& second) override;
    QVector<PointInfoPtr> GetControlPoints() const override { return {}; }
    QVector<PointInfoPtr> GetAllPoints() const override { return {GetBeginPoint(), GetEndPoint()}; }
    void SetC1Point(PointInfoPtr) override {}
    void SetC2Point(PointInfoPtr) override {}
    void AddToPath(QPainterPath* path) const override;
    void AddToSubpath(SubpathInfoPtr, int) const override {}
    // A curve with control points at a third and two thirds of the way.
    LineInfoPtr ToLineOrCurve() override;
};

class CubicBezierCurve : public LineInfo {
public:
    CubicBezierCurve(PointInfoPtr begin, PointInfoPtr c1, PointInfoPtr c2, PointInfoPtr end)
        : LineInfo(std::move(begin), std::move(end), true), m_c1(std::move(c1)), m_c2(std::move(c2))
    {
    }

    // Splits at the sample of the curve (t = 0, 0.001, ... below 1) nearest
    // to `point`.
    PointInfoPtr SplitLineAt(QPointF point, LineInfoPtr& first, LineInfoPtr& second) override;
    QVector<PointInfoPtr> GetControlPoints() const override { return {m_c1, m_c2}; }
    QVector<PointInfoPtr> GetAllPoints() const override { return {GetBeginPoint(), m_c1, m_c2, GetEndPoint()}; }
    void SetC1Point(PointInfoPtr point) override { m_c1 = std::move(point); }
    void SetC2Point(PointInfoPtr point) override { m_c2 = std::move(point); }
    void AddToPath(QPainterPath* path) const override;
    void AddToSubpath(SubpathInfoPtr subpath, int index) const override;
    // A straight segment between the same begin and end objects.
    LineInfoPtr ToLineOrCurve() override;

    // The part of the curve from parameter 0 to t, over new point objects.
    LineInfoPtr SliceBezier(double t) const;

private:
    PointInfoPtr m_c1;
    PointInfoPtr m_c2;
};

} // namespace KWB
} // namespace Corvanta
