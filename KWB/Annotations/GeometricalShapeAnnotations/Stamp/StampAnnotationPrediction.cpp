/*
 * Paints a dashed rectangle that its owner resizes and shows or hides during a drag.
 */
#include "KWB/Annotations/GeometricalShapeAnnotations/Stamp/StampAnnotationPrediction.h"

#include <QPainter>
#include <QPen>

namespace Corvanta {
namespace KWB {

StampAnnotationPrediction::StampAnnotationPrediction(QGraphicsItem* parent) : AnnotationViewPrediciton(parent) {}

StampAnnotationPrediction::~StampAnnotationPrediction() = default;

void StampAnnotationPrediction::SetBoundingRect(const QRectF& rect)
{
    // Qt's scene index needs this call before boundingRect() changes, or old pixels can stay
    // behind.
    prepareGeometryChange();
    m_rect = rect;
}

void StampAnnotationPrediction::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // ReplaceClip drops the incoming clip; the margin of 2 leaves room for the outer half of the
    // pen.
    painter->setClipRect(m_rect.adjusted(-2, -2, 2, 2), Qt::ReplaceClip);
    QPen pen(Qt::blue);
    pen.setStyle(Qt::DashLine);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(m_rect);
    painter->restore();
}

} // namespace KWB
} // namespace Corvanta
