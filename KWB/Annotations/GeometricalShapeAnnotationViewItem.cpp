#include "KWB/Annotations/GeometricalShapeAnnotationViewItem.h"

#include "KWB/Annotations/Dialogs/ClosedShapeOptionsDialog.h"

#include <QApplication>
#include <QGraphicsSceneHoverEvent>

#include <climits>
#include <cmath>

namespace Corvanta {
namespace KWB {

GeometricalShapeAnnotationViewItem::GeometricalShapeAnnotationViewItem(MarkupAnnotationPtr annotation,
                                                                       MainDocViewPageItem* pageItem,
                                                                       QGraphicsItem* parent)
    : MarkupAnnotationViewItem(annotation, pageItem, parent), m_shapeAnnotation(std::move(annotation))
{
}

int GeometricalShapeAnnotationViewItem::RunOptionsDialog(ClosedShapeOptionsDialog& dialog)
{
    const int thickness = m_penThickness;
    const DashPattern dash = m_lineDashPattern;
    const QColor fill = m_fillColor;
    using Item = GeometricalShapeAnnotationViewItem;
    const int result = RunWithPreview(
        dialog, {connect(&dialog, &ClosedShapeOptionsDialog::ThicknessChanged, this, &Item::SetPenThickness),
                 connect(&dialog, &ClosedShapeOptionsDialog::LineDashPatternChanged, this, &Item::SetLineDashPattern),
                 connect(&dialog, &ClosedShapeOptionsDialog::LineColorChanged, this, &Item::SetColor),
                 connect(&dialog, &ClosedShapeOptionsDialog::FillColorChanged, this, &Item::SetFillColor),
                 connect(&dialog, &ClosedShapeOptionsDialog::OpacityChanged, this, &Item::SetOpacity)});
    m_penThickness = thickness;
    m_lineDashPattern = dash;
    m_fillColor = fill;
    update();
    return result;
}

void GeometricalShapeAnnotationViewItem::SetPenThickness(double width)
{
    const double whole = std::trunc(width);
    m_penThickness = std::isfinite(whole) && whole >= INT_MIN && whole <= INT_MAX ? int(whole) : 0;
    update();
}

void GeometricalShapeAnnotationViewItem::SetLineDashPattern(KWB::DashPattern dashPattern)
{
    m_lineDashPattern = dashPattern;
    update();
}

void GeometricalShapeAnnotationViewItem::SetFillColor(QColor color)
{
    m_fillColor = color;
    update();
}

void GeometricalShapeAnnotationViewItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    if ((QApplication::keyboardModifiers() | event->modifiers()) & Qt::ControlModifier)
        return;
    if (m_shapeAnnotation && !m_shapeAnnotation->GetAnnotationContent().isEmpty())
        SetTooltipVisible(true);
}

void GeometricalShapeAnnotationViewItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    SetTooltipVisible(false);
}

void GeometricalShapeAnnotationViewItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    emit DoubleClicked(this, event);
}

} // namespace KWB
} // namespace Corvanta
