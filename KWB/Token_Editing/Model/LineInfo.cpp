/*
 * Splits, converts and draws the segments of an edited subpath. The curve operations rest on one
 * de Casteljau evaluation, whose intermediate points are the control points of the two parts.
 * Splits and conversions reuse the old begin and end objects, while SliceBezier copies positions
 * into fresh points. GetPainterPath strings the segments together, each drawing on from where the
 * previous one stopped.
 */
#include "KWB/Token_Editing/Model/LineInfo.h"

#include "KWB/Token_Editing/Model/SubpathInfo.h"

#include <cmath>
#include <limits>

namespace Corvanta {
namespace KWB {

namespace {

QPointF Between(QPointF a, QPointF b, double t)
{
    return QPointF(a.x() + t * (b.x() - a.x()), a.y() + t * (b.y() - a.y()));
}

// The de Casteljau points of a curve at t.
struct Casteljau {
    // q1 and r control the part before b, s and p23 the part after it. On one axis, 0, 3, 6, 9 at
    // t = 0.5 give q1 = 1.5, r = 3, b = 4.5, s = 6 and p23 = 7.5.
    Casteljau(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double t)
    {
        q1 = Between(p0, p1, t);
        const QPointF p12 = Between(p1, p2, t);
        p23 = Between(p2, p3, t);
        r = Between(q1, p12, t);
        s = Between(p12, p23, t);
        b = Between(r, s, t);
    }
    QPointF q1, p23, r, s, b;
};

// The distance in whole units: each axis difference cut toward zero.
double WholeUnitDistance(QPointF a, QPointF b)
{
    // Differences of 3.7 and -4.2 become 3 and -4 and give 25: the result is a square, fit for
    // comparing only.
    const double dx = std::trunc(a.x() - b.x()), dy = std::trunc(a.y() - b.y());
    return dx * dx + dy * dy;
}

} // namespace

void LineInfo::RemoveFromSubpath(SubpathInfoPtr subpath, int index) const
{
    if (subpath && index >= 0 && index < subpath->segments.size())
        subpath->segments.removeAt(index);
}

PointInfoPtr StraightLine::SplitLineAt(QPointF point, LineInfoPtr& first, LineInfoPtr& second)
{
    PointInfoPtr node = MakeNode(point);
    // Both halves hold the same node object, so moving it keeps them joined.
    first = std::make_shared<StraightLine>(GetBeginPoint(), node);
    second = std::make_shared<StraightLine>(node, GetEndPoint());
    return node;
}

void StraightLine::AddToPath(QPainterPath* path) const
{
    path->lineTo(GetEndPoint()->GetPosition());
}

LineInfoPtr StraightLine::ToLineOrCurve()
{
    const QPointF begin = GetBeginPoint()->GetPosition();
    // From (0, 0) to (9, 3) the control points are (3, 1) and (6, 2), so the curve still traces
    // the straight line.
    const QPointF d = (GetEndPoint()->GetPosition() - begin) / 3;
    return std::make_shared<CubicBezierCurve>(GetBeginPoint(), MakeControl(begin + d), MakeControl(begin + 2 * d),
                                              GetEndPoint());
}

PointInfoPtr CubicBezierCurve::SplitLineAt(QPointF point, LineInfoPtr& first, LineInfoPtr& second)
{
    const QPointF p0 = GetBeginPoint()->GetPosition(), p1 = m_c1->GetPosition(), p2 = m_c2->GetPosition(),
                  p3 = GetEndPoint()->GetPosition();
    Casteljau best(p0, p1, p2, p3, 0);
    double bestDistance = std::numeric_limits<double>::infinity();
    for (double t = 0; t <= 1.0; t += 0.001) {
        const Casteljau sample(p0, p1, p2, p3, t);
        const double distance = WholeUnitDistance(sample.b, point);
        // Samples less than one unit away on both axes all score 0, and the strict comparison
        // keeps the earliest of them.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = sample;
        }
    }
    PointInfoPtr node = MakeNode(best.b);
    first = std::make_shared<CubicBezierCurve>(GetBeginPoint(), MakeControl(best.q1), MakeControl(best.r), node);
    second = std::make_shared<CubicBezierCurve>(node, MakeControl(best.s), MakeControl(best.p23), GetEndPoint());
    return node;
}

void CubicBezierCurve::AddToPath(QPainterPath* path) const
{
    path->cubicTo(m_c1->GetPosition(), m_c2->GetPosition(), GetEndPoint()->GetPosition());
}

void CubicBezierCurve::AddToSubpath(SubpathInfoPtr subpath, int index) const
{
    // Counts two control points for each earlier segment: index 3 passes 6 and 7.
    m_c1->AddToSubpath(subpath, 2 * index);
    m_c2->AddToSubpath(subpath, 2 * index + 1);
}

LineInfoPtr CubicBezierCurve::ToLineOrCurve()
{
    // The control points are dropped, so converting back gives the even thirds, not the former
    // curve.
    return std::make_shared<StraightLine>(GetBeginPoint(), GetEndPoint());
}

LineInfoPtr CubicBezierCurve::SliceBezier(double t) const
{
    const QPointF p0 = GetBeginPoint()->GetPosition();
    const Casteljau c(p0, m_c1->GetPosition(), m_c2->GetPosition(), GetEndPoint()->GetPosition(), t);
    return std::make_shared<CubicBezierCurve>(MakeNode(p0), MakeControl(c.q1), MakeControl(c.r), MakeNode(c.b));
}

QPainterPath SubpathInfo::GetPainterPath() const
{
    QPainterPath path;
    if (segments.isEmpty())
        return path;
    // Only the first begin point is read; a later segment starts at the previous end, whatever its
    // own begin point says.
    path.moveTo(segments.first()->GetBeginPoint()->GetPosition());
    for (const LineInfoPtr& segment : segments)
        segment->AddToPath(&path);
    return path;
}

} // namespace KWB
} // namespace Corvanta
