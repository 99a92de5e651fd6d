#include "KWB/Annotations/StrikeOut/StrikeOutAnnotationViewItem.h"

#include "KWB/Annotations/Dialogs/MarkupAnnotationOptionsDialog.h"
#include "KWB/Annotations/TextMarkup/TextMarkupViewItemSupport.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace Corvanta {
namespace KWB {

StrikeOutAnnotationViewItem::StrikeOutAnnotationViewItem(std::shared_ptr<StrikeOutAnnotation> annotation,
                                                         MainDocViewPageItem* pageItem, QGraphicsItem* parent)
    : MarkupAnnotationViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent),
      m_annotation(std::move(annotation))
{
    static const int itemType = qRegisterMetaType<StrikeOutAnnotationViewItem*>("KWB::StrikeOutAnnotationViewItem*");
    static const int recordType =
        qRegisterMetaType<InDialogTextMarkupAnnotationProperties>("KWB::InDialogTextMarkupAnnotationProperties");
    (void)itemType;
    (void)recordType;
    if (m_annotation)
        connect(m_annotation.get(), &Annotation::AnnotationColorChanged, this, &StrikeOutAnnotationViewItem::SetColor);
}

StrikeOutAnnotationViewItem::~StrikeOutAnnotationViewItem()
{
    m_annotation.reset();
}

void StrikeOutAnnotationViewItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    (void)option;
    (void)widget;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setClipRect(boundingRect().adjusted(-1, -1, 1, 1), Qt::ReplaceClip);
    painter->setPen(TextMarkupItems::LinePen(TextMarkupItems::PaintColor(GetColor(), GetOpacity())));
    const QRectF r = GetBorderRect();
    painter->drawLine(QPointF(r.x(), r.y() + 0.5 * r.height()), QPointF(r.x() + r.width(), r.y() + 0.5 * r.height()));
    painter->restore();
}

QRectF StrikeOutAnnotationViewItem::boundingRect() const
{
    return MarkupAnnotationViewItem::boundingRect();
}

void StrikeOutAnnotationViewItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    TextMarkupItems::HoverEnter(*this, event);
}

void StrikeOutAnnotationViewItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    SetTooltipVisible(false);
}

void StrikeOutAnnotationViewItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    emit DoubleClicked(this, event);
}

void StrikeOutAnnotationViewItem::ShowPropertiesDialog()
{
    InDialogTextMarkupAnnotationProperties before, after;
    if (TextMarkupItems::RunTextMarkupDialog<MarkupAnnotationOptionsDialog>(*this, before, after))
        emit InDialogPropertiesChanged(this, before, after);
}

} // namespace KWB
} // namespace Corvanta
