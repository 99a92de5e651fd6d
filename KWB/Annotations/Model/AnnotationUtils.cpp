#include "KWB/Annotations/Model/AnnotationUtils.h"

#include "KWB/Util/Model/Geometry.h"

#include <QFontMetricsF>
#include <QtMath>

#include <cmath>

namespace Corvanta {
namespace KWB {
namespace Annotation_Utils {

namespace {

using Annotations::LINE_ENDING_STYLE;

bool IsZeroLength(const QLineF& line)
{
    return qFuzzyCompare(line.x1(), line.x2()) && qFuzzyCompare(line.y1(), line.y2());
}

// The second point moved to p1 + length along the line; a zero-length
// line stays as it is.
QLineF WithLength(QLineF line, double length)
{
    if (IsZeroLength(line))
        return line;
    const double current = line.length();
    line.setP2(line.p1() + (line.p2() - line.p1()) * (length / current));
    return line;
}

// The second point moved to p1 + |line| at `angle` (absolute).
QLineF WithAngle(QLineF line, double angle)
{
    const double radians = qDegreesToRadians(angle);
    const double length = line.length();
    line.setP2(line.p1() + QPointF(std::cos(radians) * length, -std::sin(radians) * length));
    return line;
}

QLineF Normal(const QLineF& line)
{
    return QLineF(line.p1(), line.p1() + QPointF(line.dy(), -line.dx()));
}

// Both points moved back by half the direction, the old p1 the midpoint.
QLineF CentredOnP1(QLineF line)
{
    line.translate(-(line.p2() - line.p1()) / 2.0);
    return line;
}

bool IsClosed(LINE_ENDING_STYLE style)
{
    return style == Annotations::Square || style == Annotations::Diamond || style == Annotations::ClosedArrow ||
           style == Annotations::RClosedArrow;
}

QRectF CircleSquare(const QPointF& centre, double side)
{
    return QRectF(centre.x() - side / 2.0, centre.y() - side / 2.0, side, side);
}

// The circle's entries [centre, radii] become [centre, centre - radii,
// centre + radii], the corners of its box.
void CircleToBox(QVector<QPointF>& points)
{
    if (points.size() < 2)
        return;
    const QPointF centre = points[points.size() - 2];
    const QPointF radii = points.last();
    points.last() = centre - radii;
    points.append(centre + radii);
}

} // namespace

QVector<QPointF> CalculateLineEndingPoints(const QLineF& line, const LINE_ENDING_STYLE& style, const double& width,
                                           const double& size)
{
    const double L = 2.0 * width + size;
    const double theta = line.angle();
    const QPointF p1 = line.p1();
    switch (style) {
    case Annotations::Square: {
        QLineF a = CentredOnP1(WithLength(WithAngle(line, 90.0), L));
        QLineF b = a;
        const QLineF n = Normal(b);
        const QPointF offset = (n.p2() - n.p1()) / 2.0;
        a.translate(-offset);
        b.translate(offset);
        return {a.p1(), a.p2(), b.p2(), b.p1()};
    }
    case Annotations::Circle:
        return {p1, QPointF(2.0 * width + 5.0, 2.0 * width + 5.0)};
    case Annotations::Diamond: {
        const QLineF a = CentredOnP1(WithLength(WithAngle(line, 90.0), L));
        const QLineF b = CentredOnP1(WithLength(WithAngle(line, 0.0), L));
        return {a.p1(), b.p1(), a.p2(), b.p2()};
    }
    case Annotations::OpenArrow:
    case Annotations::ClosedArrow:
    case Annotations::ROpenArrow:
    case Annotations::RClosedArrow: {
        const bool reversed = style == Annotations::ROpenArrow || style == Annotations::RClosedArrow;
        const QLineF a = WithAngle(WithLength(line, L), theta + (reversed ? 150.0 : 30.0));
        const QLineF b = WithAngle(WithLength(line, L), theta + (reversed ? 210.0 : -30.0));
        return {a.p2(), p1, b.p2()};
    }
    case Annotations::Butt: {
        const QLineF n = CentredOnP1(WithLength(Normal(line), L));
        return {n.p1(), n.p2()};
    }
    case Annotations::Slash: {
        QLineF n = WithLength(Normal(line), L);
        n = CentredOnP1(WithAngle(n, n.angle() + 20.0));
        return {n.p1(), n.p2()};
    }
    case Annotations::None:
    default:
        return {};
    }
}

QPainterPath CalculateLineEndingPath(const QLineF& line, const LINE_ENDING_STYLE& style, const double& width,
                                     const double& size)
{
    if (style == Annotations::Circle)
        return Util::ConvertEllipseToCubicCurves(CircleSquare(line.p1(), 2.0 * width + 5.0));
    const QVector<QPointF> points = CalculateLineEndingPoints(line, style, width, size);
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.first());
    for (int i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    if (IsClosed(style))
        path.closeSubpath();
    return path;
}

QRectF CalculateBoundingRect(QVector<QPointF> points, LINE_ENDING_STYLE beginStyle, LINE_ENDING_STYLE endStyle,
                             double width)
{
    if (points.size() < 2)
        return QRectF(0, 0, 0, 0);
    const double size = 9.0;
    QVector<QPointF> endings = CalculateLineEndingPoints(QLineF(points[0], points[1]), beginStyle, width, size);
    if (beginStyle == Annotations::Circle)
        CircleToBox(endings);
    QVector<QPointF> end =
        CalculateLineEndingPoints(QLineF(points.last(), points[points.size() - 2]), endStyle, width, size);
    if (endStyle == Annotations::Circle)
        CircleToBox(end);
    endings += end;
    points += endings;
    const QRectF box = Util::CalculateBoundingRect(points);
    return QRectF(box.x() - width, box.y() - width, box.width() + 2.0 * width, box.height() + 2.0 * width);
}

void CreateCloudSection(const QPolygonF& polygon, const unsigned& start, const unsigned& end, const double& width,
                        bool cornerFitting, QVector<double>& startAngles, QVector<double>& spanAngles,
                        QVector<QRectF>& squares)
{
    const unsigned count = unsigned(polygon.size());
    if (start >= count || end >= count)
        return;
    const QLineF edge(polygon[int(start)], polygon[int(end)]);
    const double radius = width * 0.5 + 20.0;
    const double step = 0.75 * radius;
    double startAngle = edge.angle() + 40.0;
    if (startAngle >= 360.0)
        startAngle -= 360.0;
    startAngle *= 16.0;
    const auto square = [radius](const QPointF& centre) {
        return QRectF(QPointF(centre.x() - radius, centre.y() - radius),
                      QPointF(centre.x() + radius, centre.y() + radius))
            .normalized();
    };

    double span = 1120.0;
    if (cornerFitting) {
        const unsigned previous = start == 0 ? count - 1 : start - 1;
        const double phi = edge.angleTo(QLineF(polygon[int(start)], polygon[int(previous)]));
        span = (phi + 67.0 - 180.0) * 16.0;
    }
    startAngles.append(startAngle);
    spanAngles.append(span);
    squares.append(square(edge.p1()));

    // A degenerate radius (a negative width) would make the step zero.
    const double arcs = step > 0.0 ? std::floor(edge.length() / step) : 0.0;
    if (!(arcs >= 1.0) || !std::isfinite(arcs))
        return;
    const QPointF unit = (edge.p2() - edge.p1()) / edge.length();
    for (int k = 1; k <= int(arcs); ++k) {
        startAngles.append(startAngle);
        spanAngles.append(1120.0);
        squares.append(square(edge.p1() + unit * (k * step)));
    }
}

QVector<QPair<QString, QPointF>> BrakeText(QString text, QFont font)
{
    const QFontMetricsF metrics(font);
    QVector<QPair<QString, QPointF>> lines;
    const QStringList parts = text.split(QLatin1Char('\n'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    for (int i = 0; i < parts.size(); ++i) {
        const QRectF box = metrics.boundingRect(parts[i]);
        lines.append(qMakePair(parts[i], i == 0 ? QPointF(0.0, -box.top()) : QPointF(0.0, box.height())));
    }
    return lines;
}

QPainterPath CreateSquigglyPath(const QPointF& from, const QPointF& to, double spacing, double amplitude)
{
    QPainterPath path;
    if (std::abs(from.x() - to.x()) <= 1e-12 && std::abs(from.y() - to.y()) <= 1e-12)
        return path;
    const QLineF line(from, to);
    const double length = line.length();
    const QPointF unit = (to - from) / length;
    const QPointF normal = QPointF(unit.y(), -unit.x()) * amplitude;
    path.moveTo(from + normal);
    // Spacing that is zero, negative or not a number draws no wave.
    const double count = spacing > 0.0 ? std::floor(length / (0.5 * spacing)) : 0.0;
    if (!std::isfinite(count) || !(count >= 1.0))
        return path;
    for (int i = 0; i < int(count); ++i) {
        const bool even = i % 2 == 0;
        const double distance = (i + (even ? 0.5 : 1.0)) * spacing;
        path.lineTo(from + unit * distance + (even ? -1.0 : 1.0) * normal);
    }
    return path;
}

} // namespace Annotation_Utils
} // namespace KWB
} // namespace Corvanta
