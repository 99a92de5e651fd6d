/*
 * Keeps one rectangle in the item's own coordinates that serves both as the painted outline and as
 * the bounding rectangle, so both setters announce the geometry change before they touch it.
 */
#include "KWB/Annotations/PopUp/PopUpAnnotationViewItemPrediction.h"

#include "KWB/Annotations/PopUp/PopUpAnnotationViewItem.h"

#include <QPainter>

namespace Corvanta {
namespace KWB {

PopUpAnnotationViewItemPrediction::PopUpAnnotationViewItemPrediction(PopUpAnnotationPtr annotation,
                                                                     QGraphicsItem* parent)
    : AnnotationViewPrediciton(parent), m_annotation(std::move(annotation))
{
    auto* item = dynamic_cast<PopUpAnnotationViewItem*>(parent);
    // The note's rectangle is in user space: the parent maps it first, then mapRectFromParent
    // brings it into this item's coordinates. Without a note item or annotation it stays empty.
    if (item && m_annotation)
        m_rect = mapRectFromParent(item->MapFromUserSpace(m_annotation->GetBoundingRect()));
}

void PopUpAnnotationViewItemPrediction::Resize(double width, double height)
{
    prepareGeometryChange();
    m_rect.setWidth(width);
    m_rect.setHeight(height);
}

void PopUpAnnotationViewItemPrediction::SetBoundingRect(const QRectF& rect)
{
    prepareGeometryChange();
    m_rect = rect;
}

void PopUpAnnotationViewItemPrediction::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setPen(QPen(Qt::blue, 1));
    painter->setClipRect(m_rect.adjusted(-1, -1, 1, 1));
    painter->drawRect(m_rect);
}

} // namespace KWB
} // namespace Corvanta
