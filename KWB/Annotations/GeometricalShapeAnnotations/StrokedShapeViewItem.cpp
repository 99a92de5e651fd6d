/*
 * Keeps a ready-made line pen in step with the style values held by the base classes. Each style
 * setter stores its value through the base class first and rebuilds the pen afterwards, because
 * the rebuild reads the values back through the getters. The mouse helpers work as a pair:
 * RecordPress stores the press position and EndsDrag measures the release against it, so EndsDrag
 * has a meaning only after a press that was recorded.
 */
#include "KWB/Annotations/GeometricalShapeAnnotations/StrokedShapeViewItem.h"

#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapePainting.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QLineF>

namespace Corvanta {
namespace KWB {

namespace {

const double kDragThreshold = 1.0;

} // namespace

// The line pen stays a default QPen until RenewPen first runs; only the handle pen is complete
// here.
StrokedShapeViewItem::StrokedShapeViewItem(MarkupAnnotationPtr annotation, MainDocViewPageItem* pageItem,
                                           QGraphicsItem* parent)
    : GeometricalShapeAnnotationViewItem(std::move(annotation), pageItem, parent),
      m_handlePen(QBrush(Qt::blue), 7, Qt::SolidLine, Qt::SquareCap)
{
}

// The order of the points decides, not the distance: with a sensitivity of 5 and points 4 and 1
// units away, the index of the first is returned. An empty vector gives 0, so compare the result
// with the size before indexing.
unsigned int StrokedShapeViewItem::FirstPointNear(const QVector<QPointF>& points, double x, double y) const
{
    const QPointF at(x, y);
    const double s = GetSensitivity();
    for (int i = 0; i < points.size(); ++i)
        if (QLineF(at, points[i]).length() < s)
            return unsigned(i);
    return unsigned(points.size());
}

void StrokedShapeViewItem::RenewPen()
{
    m_linePen = OpenShapePainting::LinePen(GetColor(), GetOpacity(), GetPenThickness(), GetLineDashPattern());
}

// The qualified calls go past this class's own overrides, so the pen is built once, after all
// values are stored, and not once per setter.
void StrokedShapeViewItem::ShowStyle(double width, const DashPattern& dash, double opacity, const QColor& color,
                                     const QColor& fill)
{
    GeometricalShapeAnnotationViewItem::SetPenThickness(width);
    GeometricalShapeAnnotationViewItem::SetLineDashPattern(dash);
    MarkupAnnotationViewItem::SetOpacity(opacity);
    AnnotationViewItem::SetColor(color);
    GeometricalShapeAnnotationViewItem::SetFillColor(fill);
    RenewPen();
}

void StrokedShapeViewItem::SetColor(QColor color)
{
    AnnotationViewItem::SetColor(color);
    RenewPen();
    update();
}

void StrokedShapeViewItem::SetOpacity(double opacity)
{
    MarkupAnnotationViewItem::SetOpacity(opacity);
    RenewPen();
    update();
}

void StrokedShapeViewItem::SetLineDashPattern(KWB::DashPattern dashPattern)
{
    GeometricalShapeAnnotationViewItem::SetLineDashPattern(dashPattern);
    RenewPen();
    update();
}

void StrokedShapeViewItem::SetPenThickness(double width)
{
    GeometricalShapeAnnotationViewItem::SetPenThickness(width);
    RenewPen();
}

void StrokedShapeViewItem::PointCursor(bool onPoint)
{
    setCursor(onPoint && hasFocus() ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

// On false the earlier drag start is kept, so callers must not go on with a drag then.
bool StrokedShapeViewItem::RecordPress(const QGraphicsSceneMouseEvent* event, bool onPoint)
{
    if (!IsSelected() || event->button() != Qt::LeftButton)
        return false;
    m_dragStart = event->pos();
    if (!onPoint)
        setCursor(Qt::SizeAllCursor);
    return true;
}

// The distance must exceed the threshold: a press at (10, 10) released at (10, 11) is still a
// click, released at (12, 10) it ends a drag.
bool StrokedShapeViewItem::EndsDrag(const QGraphicsSceneMouseEvent* event) const
{
    return IsInEditState() && IsSelected() && event->button() == Qt::LeftButton &&
           QLineF(event->pos(), m_dragStart).length() > kDragThreshold;
}

} // namespace KWB
} // namespace Corvanta
