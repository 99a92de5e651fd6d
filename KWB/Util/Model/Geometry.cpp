/*
 * Converts rectangles, points, matrices and paths by negating y, and adds helpers for ellipses,
 * coverage, dash arrays and angles. Negation undoes itself, so the overloads of the flip pair up
 * as inverses, and both path converters apply the same sign to control points as to end points.
 * The coverage test works on its own edge-based boxes instead of QRectF, cutting a work list of
 * uncovered pieces until it is empty or the rectangles run out. The functions share no mutable
 * state and can be called in any order.
 */
#include "KWB/Util/Model/Geometry.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Corvanta {
namespace KWB {
namespace Util {

namespace {

constexpr double kTwoPi = 6.283185307179586;

} // namespace

QRectF FlipY(const DOD::DAL::RectangleDoubles& rect)
{
    // The PDF top edge y2 becomes the smaller scene y, hence the rectangle's origin: (10, 20, 110,
    // 70) gives x 10, y -70, width 100, height 50.
    return QRectF(rect.x1, -rect.y2, rect.x2 - rect.x1, rect.y2 - rect.y1);
}

DOD::DAL::RectangleDoubles FlipY(const QRectF& rect)
{
    DOD::DAL::RectangleDoubles out;
    out.x1 = rect.x();
    out.y1 = -(rect.y() + rect.height());
    out.x2 = rect.x() + rect.width();
    out.y2 = -rect.y();
    return out;
}

DOD::DAL::Point FlipY(const DOD::DAL::Point& point)
{
    return DOD::DAL::Point{point.x, -point.y};
}

QPointF FlipY(const QPointF& point)
{
    return QPointF(point.x(), -point.y());
}

QRectF FlipY(double width, double height)
{
    return QRectF(0, -height, width, height);
}

QTransform FlipY(const DOD::Matrix& m)
{
    // QTransform multiplies row vectors, so the left operand acts first; swapping the factors
    // would flip before the PDF matrix. A shift by (10, 20) becomes (1, 0, 0, -1, 10, -20), taking
    // (1, 2) to (11, -22).
    return QTransform(m.a, m.b, 0, m.c, m.d, 0, m.e, m.f, 1) * QTransform::fromScale(1, -1);
}

DOD::Matrix FlipY(const QTransform& transform)
{
    // A second flip cancels the one made by the other overload, so a matrix sent there and back
    // returns unchanged. Only the affine part is carried over; a projective third column would be
    // lost.
    const QTransform t = transform * QTransform::fromScale(1, -1);
    return DOD::Matrix(t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy());
}

DOD::DAL::Path ToDODPath(const QPainterPath& path)
{
    DOD::DAL::Path out;
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            out.MoveTo(e.x, -e.y);
            break;
        case QPainterPath::LineToElement: {
            const QPainterPath::Element first = path.elementAt(0);
            // Exact comparison with element 0, the start of the whole path. A later subpath's line
            // back to its own start stays a line unless that start is the same point.
            if (i > 0 && e.x == first.x && e.y == first.y)
                out.CloseSubPath();
            else
                out.LineTo(e.x, -e.y);
            break;
        }
        case QPainterPath::CurveToElement:
            // Qt stores a cubic as three elements: the first control point here, then the second
            // control point and the end as data elements. The index skips those two, as they are
            // consumed here. With just one element left, the first control point serves as both.
            if (i + 2 < count && path.elementAt(i + 2).type == QPainterPath::CurveToDataElement) {
                const QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
                out.CubicTo({e.x, -e.y}, {c2.x, -c2.y}, {end.x, -end.y});
                i += 2;
            } else if (i + 1 < count) {
                const QPainterPath::Element end = path.elementAt(i + 1);
                out.CubicTo({e.x, -e.y}, {e.x, -e.y}, {end.x, -end.y});
                i += 1;
            }
            break;
        // Data elements belong to the curve before them and draw nothing on their own.
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    return out;
}

QPainterPath FromDODPath(const DOD::DAL::Path& path)
{
    QPainterPath out;
    for (unsigned i = 0; i < path.ElementCount(); ++i) {
        const auto element = path.ElementAt(i);
        // The type tag decides the downcast, so each case must name the class that the element
        // really has.
        switch (element->GetElemntType()) {
        case DOD::DAL::MoveToElement: {
            const auto& p = static_cast<const DOD::DAL::ElementMoveTo&>(*element).m_point;
            out.moveTo(p.x, -p.y);
            break;
        }
        case DOD::DAL::LineToElement: {
            const auto& p = static_cast<const DOD::DAL::ElementLineTo&>(*element).m_point;
            out.lineTo(p.x, -p.y);
            break;
        }
        case DOD::DAL::CubicToElement: {
            const auto& c = static_cast<const DOD::DAL::ElementCubicTo&>(*element);
            out.cubicTo(c.m_control1.x, -c.m_control1.y, c.m_control2.x, -c.m_control2.y, c.m_endPoint.x,
                        -c.m_endPoint.y);
            break;
        }
        case DOD::DAL::CloseSubPathElement:
            out.closeSubpath();
            break;
        }
    }
    return out;
}

QPainterPath ConvertEllipseToCubicCurves(const QRectF& r)
{
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    const double cx = x + w / 2, cy = y + h / 2;
    // Control points lie this far from the axes' middles: for width 100 and height 50, kx is 27.6
    // and ky 13.8, so from the origin the first curve runs from (0, 25) through (0, 11.2) and
    // (22.4, 0) to (50, 0).
    const double k = 0.552, kx = k * w / 2, ky = k * h / 2;
    QPainterPath path;
    path.moveTo(x, cy);
    path.cubicTo(x, cy - ky, cx - kx, y, cx, y);
    path.cubicTo(cx + kx, y, x + w, cy - ky, x + w, cy);
    path.cubicTo(x + w, cy + ky, cx + kx, y + h, cx, y + h);
    path.cubicTo(cx - kx, y + h, x, cy + ky, x, cy);
    path.closeSubpath();
    return path;
}

namespace {

// Rectangles as edges; containment includes the edges.
struct Box {
    double x, y, r, b;
};

Box ToBox(const QRectF& q)
{
    // Normalizing first guarantees x <= r and y <= b, which the comparisons in Covers rely on,
    // even for rectangles of negative width or height.
    const QRectF n = q.normalized();
    return Box{n.x(), n.y(), n.x() + n.width(), n.y() + n.height()};
}

bool Contains(const Box& box, double px, double py)
{
    return box.x <= px && px <= box.r && box.y <= py && py <= box.b;
}

Box Part(double x1, double y1, double x2, double y2)
{
    return Box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

} // namespace

bool Covers(const QList<QRectF>& rects, QRectF target)
{
    if (rects.isEmpty())
        return false;
    std::vector<Box> work{ToBox(target)};
    for (const QRectF& rect : rects) {
        const Box R = ToBox(rect);
        std::size_t i = 0;
        // The index stays put after an erase, since the next piece has moved into the slot. New
        // pieces go to the end and meet the same rectangle again; they share no area with it, so
        // they are dropped or passed over and the loop ends.
        while (i < work.size()) {
            const Box P = work[i];
            // Both boxes are axis-aligned, so containing the four corners means containing the
            // whole piece.
            if (Contains(R, P.x, P.y) && Contains(R, P.r, P.y) && Contains(R, P.x, P.b) && Contains(R, P.r, P.b)) {
                work.erase(work.begin() + std::ptrdiff_t(i));
                continue;
            }
            // Strictly positive on both axes: boxes that merely touch are not cut, and neither is
            // a piece without area.
            const bool overlaps =
                std::min(R.r, P.r) - std::max(R.x, P.x) > 0 && std::min(R.b, P.b) - std::max(R.y, P.y) > 0;
            if (!overlaps) {
                ++i;
                continue;
            }
            work.erase(work.begin() + std::ptrdiff_t(i));
            // Corner pieces, one for each corner of R inside P. With P (0, 0, 10, 10) and R (2, 3,
            // 6, 7) these are (0, 0, 2, 3), (6, 0, 10, 3), (0, 7, 2, 10) and (6, 7, 10, 10).
            if (Contains(P, R.x, R.y))
                work.push_back(Part(P.x, P.y, R.x, R.y));
            if (Contains(P, R.r, R.y))
                work.push_back(Part(R.r, P.y, P.r, R.y));
            if (Contains(P, R.x, R.b))
                work.push_back(Part(P.x, R.b, R.x, P.b));
            if (Contains(P, R.r, R.b))
                work.push_back(Part(R.r, R.b, P.r, P.b));
            // Strips beside R, clamped to P where R sticks out. The same example adds (2, 0, 6,
            // 3), (2, 7, 6, 10), (0, 3, 2, 7) and (6, 3, 10, 7), so the eight pieces hold 84 of
            // the 100 units, all but R's 16.
            if (P.y < R.y && R.y < P.b)
                work.push_back(Part(std::max(R.x, P.x), P.y, std::min(R.r, P.r), R.y));
            if (P.y < R.b && R.b < P.b)
                work.push_back(Part(std::max(R.x, P.x), R.b, std::min(R.r, P.r), P.b));
            if (P.x < R.x && R.x < P.r)
                work.push_back(Part(P.x, std::max(R.y, P.y), R.x, std::min(R.b, P.b)));
            if (P.x < R.r && R.r < P.r)
                work.push_back(Part(R.r, std::max(R.y, P.y), P.r, std::min(R.b, P.b)));
        }
    }
    return work.empty();
}

QRectF CalculateBoundingRect(const QVector<QPointF>& points)
{
    return QPolygonF(points).boundingRect();
}

QVector<double> MapDashPatternFromPDFToQt(const QVector<double>& pattern)
{
    // Qt expects dash and gap entries in pairs. Doubling [2, 1, 3] keeps the PDF cycle, where
    // dashes and gaps swap roles on the second pass. The values are not scaled.
    if (pattern.size() % 2 == 0)
        return pattern;
    return pattern + pattern;
}

double ToNormAbsAngleRad(double angle)
{
    if (!std::isfinite(angle))
        return std::numeric_limits<double>::quiet_NaN();
    if (angle >= 0 && angle < kTwoPi)
        return angle;
    // fmod keeps the sign of the angle, so -pi/2 stays negative and one added turn makes it 3
    // pi/2.
    double r = std::fmod(angle, kTwoPi);
    if (r < 0)
        r += kTwoPi;
    // Adding a turn to a tiny negative remainder can round to exactly 2 pi, which lies outside the
    // half-open range; this brings it to 0.
    if (r >= kTwoPi)
        r -= kTwoPi;
    return r;
}

double ToNormRelAngleRad(double angle)
{
    if (!std::isfinite(angle))
        return std::numeric_limits<double>::quiet_NaN();
    if (angle >= -kTwoPi && angle < kTwoPi)
        return angle;
    // The sign survives here on purpose: 5 pi gives pi and -5 pi gives -pi, while -4 pi leaves no
    // remainder and becomes -2 pi.
    double r = std::fmod(angle, kTwoPi);
    if (angle < 0) {
        // Adding whole turns stops at the first value from -2 pi up.
        if (r >= 0)
            r = -kTwoPi;
        else if (r < -kTwoPi)
            r += kTwoPi;
    } else if (r >= kTwoPi) {
        r -= kTwoPi;
    }
    return r;
}

} // namespace Util
} // namespace KWB
} // namespace Corvanta
