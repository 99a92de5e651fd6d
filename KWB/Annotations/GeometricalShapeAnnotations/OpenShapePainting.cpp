/*
 * Turns an annotation's values into Qt pens, brushes and paths, draws the endings and selection
 * frame with them, and keeps dragged previews on the page. The functions hold no state of their
 * own. An ending is a bare point list whose meaning depends on its style: vertices for polygons
 * and polylines, but centre and radii for Circle. Points and style must therefore be passed on as
 * a matching pair.
 */
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapePainting.h"

#include "KWB/Util/Model/Geometry.h"

#include <QGraphicsItem>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace KWB {
namespace OpenShapePainting {

using Annotations::LINE_ENDING_STYLE;

bool IsClosedEnding(LINE_ENDING_STYLE style)
{
    return style == Annotations::Square || style == Annotations::Diamond || style == Annotations::ClosedArrow ||
           style == Annotations::RClosedArrow;
}

static bool IsOpenEnding(LINE_ENDING_STYLE style)
{
    // These are stroked without a fill. None and Circle belong to neither group, so callers handle
    // Circle separately and None falls through.
    return style == Annotations::OpenArrow || style == Annotations::Butt || style == Annotations::ROpenArrow ||
           style == Annotations::Slash;
}

void AppendEndingExtent(QVector<QPointF>& points, const QVector<QPointF>& ending, LINE_ENDING_STYLE style)
{
    // The second point holds radii, not a position. Centre (10, 10) with radii (3, 3) gives the
    // corners (7, 7) and (13, 13); appended as it is, (3, 3) would stretch the box towards the
    // origin.
    if (style == Annotations::Circle && ending.size() >= 2) {
        points.append(ending[0] - ending[1]);
        points.append(ending[0] + ending[1]);
        return;
    }
    points += ending;
}

QRectF GrownBox(const QVector<QPointF>& points, double margin)
{
    if (points.isEmpty())
        return QRectF();
    const QRectF box = Util::CalculateBoundingRect(points);
    // The margin also gives a flat line some area: (0, 0) to (10, 0) with margin 2 becomes (-2,
    // -2) to (12, 2).
    return box.adjusted(-margin, -margin, margin, margin);
}

void ApplyDashPattern(QPen& pen, const DashPattern& pattern)
{
    const QVector<double>& dashes = pattern.dashes;
    bool drawable = !dashes.isEmpty() && dashes.size() % 2 == 0;
    double total = 0.0;
    for (const double dash : dashes) {
        if (!std::isfinite(dash) || dash < 0.0)
            drawable = false;
        else
            total += dash;
    }
    // The pattern [1 0] means a line without gaps. It is caught here because the replacement of
    // zeros below would otherwise cut hairline gaps into it.
    const bool solid = dashes.size() == 2 && dashes[0] == 1.0 && dashes[1] == 0.0;
    if (!drawable || solid || !(total > 0.0)) {
        pen.setStyle(Qt::SolidLine);
        return;
    }
    QVector<qreal> qtDashes;
    qtDashes.reserve(dashes.size());
    // Qt refuses zero entries; a hair stands in for them.
    for (const double dash : dashes)
        qtDashes.append(dash > 0.0 ? dash : 1e-3);
    // Qt measures dashes in pen widths, so an entry of 3 is 6 pixels long with a pen 2 wide. The
    // call also switches the pen to a custom dash style.
    pen.setDashPattern(qtDashes);
    pen.setDashOffset(std::isfinite(pattern.phase) ? pattern.phase : 0.0);
}

QPen LinePen(const QColor& color, double opacity, int thickness, const DashPattern& pattern)
{
    QPen pen;
    // A cosmetic pen keeps its width in device pixels at any zoom, and Qt still draws a width of 0
    // as one pixel.
    pen.setCosmetic(true);
    pen.setWidth(thickness);
    pen.setCapStyle(Qt::RoundCap);
    QColor shown = color;
    // Qt::transparent is black with alpha 0, so giving it an opacity of 0.5 would show a
    // half-black line. For other colours the opacity is clamped, 1.7 to 1.0, and a non-finite one
    // counts as opaque.
    if (shown != QColor(Qt::transparent))
        shown.setAlphaF(std::isfinite(opacity) ? qBound(0.0, opacity, 1.0) : 1.0);
    pen.setColor(shown);
    ApplyDashPattern(pen, pattern);
    return pen;
}

QBrush FillBrush(const QColor& fill, double opacity)
{
    if (!fill.isValid() || fill == QColor(Qt::transparent))
        return QBrush(Qt::NoBrush);
    QColor shown = fill;
    // The opacity replaces the colour's own alpha and is not multiplied with it.
    shown.setAlphaF(std::isfinite(opacity) ? qBound(0.0, opacity, 1.0) : 1.0);
    return QBrush(shown, Qt::SolidPattern);
}

QPainterPath EndingPath(const QVector<QPointF>& ending, LINE_ENDING_STYLE style)
{
    QPainterPath path;
    // The polygon need not repeat its first point, since filling closes a path implicitly.
    if (IsClosedEnding(style) && !ending.isEmpty())
        path.addPolygon(QPolygonF(ending));
    else if (style == Annotations::Circle && ending.size() >= 2)
        path.addEllipse(ending[0], ending[1].x(), ending[1].y());
    return path;
}

void DrawEnding(QPainter& painter, const QVector<QPointF>& ending, LINE_ENDING_STYLE style, const QBrush& fill)
{
    if (ending.isEmpty())
        return;
    if (IsClosedEnding(style)) {
        if (fill.style() != Qt::NoBrush)
            painter.fillPath(EndingPath(ending, style), fill);
        // drawPolygon also fills with the painter's current brush, so the painter should carry
        // none; `fill` has already been painted beneath the outline.
        painter.drawPolygon(ending.constData(), ending.size(), Qt::OddEvenFill);
    } else if (IsOpenEnding(style)) {
        painter.drawPolyline(ending.constData(), ending.size());
    } else if (style == Annotations::Circle && ending.size() >= 2) {
        if (fill.style() != Qt::NoBrush)
            painter.fillPath(EndingPath(ending, style), fill);
        painter.drawEllipse(ending[0], ending[1].x(), ending[1].y());
    }
}

void DrawSelectionFrame(QPainter& painter, const QRectF& outer)
{
    QPen frame(Qt::blue);
    frame.setCosmetic(true);
    frame.setWidth(1);
    frame.setStyle(Qt::DashLine);
    frame.setCapStyle(Qt::RoundCap);
    painter.setPen(frame);
    // Without this the rectangle would be filled over the shape. Pen and brush are not restored,
    // so later drawing has to set its own.
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(outer);
}

QPointF ClampToPage(const QGraphicsItem& preview, const QGraphicsItem* pageItem, const QPointF& point)
{
    if (!pageItem)
        return point;
    const QRectF page = pageItem->boundingRect();
    // Three corners suffice as long as the page's axes keep their directions in preview
    // coordinates, x growing to the right and y downwards.
    const QPointF topLeft = preview.mapFromItem(pageItem, page.topLeft());
    const QPointF topRight = preview.mapFromItem(pageItem, page.topRight());
    const QPointF bottomLeft = preview.mapFromItem(pageItem, page.bottomLeft());
    QPointF clamped = point;
    clamped.setX(std::max(topLeft.x(), std::min(topRight.x(), clamped.x())));
    clamped.setY(std::max(topLeft.y(), std::min(bottomLeft.y(), clamped.y())));
    return clamped;
}

void TranslateWithinPage(QGraphicsItem& preview, const QGraphicsItem* pageItem, const QPointF& d)
{
    if (!pageItem) {
        preview.setTransform(QTransform::fromTranslate(d.x(), d.y()), true);
        return;
    }
    const QRectF P = pageItem->boundingRect();
    // The box is measured in page coordinates and includes the earlier steps. The edge leading the
    // movement is clamped: with the page ending at 800 and the box at 790, a step of 25 down
    // becomes 10.
    const QRectF R = preview.mapRectToItem(pageItem, preview.boundingRect());
    double dy;
    if (d.y() < 0)
        dy = std::max(P.top(), std::min(P.bottom(), R.top() + d.y())) - R.top();
    else
        dy = std::max(P.top(), std::min(P.bottom(), R.bottom() + d.y())) - R.bottom();
    double dx;
    if (d.x() < 0)
        dx = std::max(P.left(), std::min(P.right(), R.left() + d.x())) - R.left();
    else
        dx = std::max(P.left(), std::min(P.right(), R.right() + d.x())) - R.right();
    // A preview already wider than the page is not pushed back.
    if ((d.y() < 0 && dy > 0) || (d.y() >= 0 && dy < 0))
        dy = 0;
    // With the page ending at 600 and the box at 620, a step of 5 to the right would clamp to -20,
    // against the drag, so it becomes 0.
    if ((d.x() < 0 && dx > 0) || (d.x() >= 0 && dx < 0))
        dx = 0;
    // Passing true combines the step with the existing transform, so `d` must be the movement
    // since the last call, not since the press.
    preview.setTransform(QTransform::fromTranslate(0, dy), true);
    preview.setTransform(QTransform::fromTranslate(dx, 0), true);
}


} // namespace OpenShapePainting
} // namespace KWB
} // namespace Corvanta
