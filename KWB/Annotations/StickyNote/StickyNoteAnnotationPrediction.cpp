#include "KWB/Annotations/StickyNote/StickyNoteAnnotationPrediction.h"

#include "KWB/Annotations/StickyNote/StickyNoteAnnotationViewItem.h"

#include <QPainter>
#include <QPen>

namespace Corvanta {
namespace KWB {

StickyNoteAnnotationPrediction::StickyNoteAnnotationPrediction(std::shared_ptr<StickyNoteAnnotation> annotation,
                                                               QGraphicsItem* parent)
    : AnnotationViewPrediciton(parent), m_annotation(std::move(annotation))
{
    if (auto* note = dynamic_cast<StickyNoteAnnotationViewItem*>(parent))
        m_rect = mapRectFromParent(note->GetBorderRect());
}

StickyNoteAnnotationPrediction::~StickyNoteAnnotationPrediction() = default;

void StickyNoteAnnotationPrediction::SetBoundingRect(const QRectF& rect)
{
    prepareGeometryChange();
    m_rect = rect;
}

void StickyNoteAnnotationPrediction::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    painter->setClipRect(m_rect.adjusted(-1, -1, 1, 1), Qt::ReplaceClip);
    QPen pen(QColor(0, 0, 255));
    pen.setWidth(1);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(m_rect);
    painter->restore();
}

} // namespace KWB
} // namespace Corvanta
