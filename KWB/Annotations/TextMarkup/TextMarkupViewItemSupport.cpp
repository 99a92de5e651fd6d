/*
 * Derives the colour and pen for painting text markups, and decides whether a hover shows the tool
 * tip.
 */
#include "KWB/Annotations/TextMarkup/TextMarkupViewItemSupport.h"

#include <QGraphicsSceneHoverEvent>

namespace Corvanta {
namespace KWB {
namespace TextMarkupItems {

QColor PaintColor(const QColor& displayed, double opacity)
{
    // Without this test the alpha set below would turn transparent into black: at opacity 1.0 it
    // would paint solid.
    if (displayed == QColor(Qt::transparent))
        return displayed;
    QColor paint = displayed;
    paint.setAlphaF(qBound(0.0, opacity, 1.0));
    return paint;
}

QPen LinePen(const QColor& paint)
{
    QPen pen(paint);
    // A cosmetic pen keeps its width on screen at every zoom.
    pen.setCosmetic(true);
    pen.setWidth(1);
    pen.setStyle(Qt::SolidLine);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

void HoverEnter(AnnotationViewItem& item, QGraphicsSceneHoverEvent* event)
{
    if (event && (event->modifiers() & Qt::ControlModifier))
        return;
    const AnnotationPtr model = item.GetAnnotation();
    if (model && !model->GetAnnotationContent().isEmpty())
        item.SetTooltipVisible(true);
}

} // namespace TextMarkupItems
} // namespace KWB
} // namespace Corvanta
