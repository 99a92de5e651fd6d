#include "KWB/Annotations/Squiggly/SquigglyAnnotationViewItem.h"

#include "KWB/Annotations/AnnotationUtils.h"
#include "KWB/Annotations/TextMarkup/TextMarkupViewItemSupport.h"
#include "KWB/Annotations/Underline/UnderlineOptionsDialog.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace Corvanta {
namespace KWB {

SquigglyAnnotationViewItem::SquigglyAnnotationViewItem(std::shared_ptr<SquigglyAnnotation> annotation,
                                                       MainDocViewPageItem* pageItem, QGraphicsItem* parent)
    : MarkupAnnotationViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent),
      m_annotation(std::move(annotation))
{
    static const int itemType = qRegisterMetaType<SquigglyAnnotationViewItem*>("KWB::SquigglyAnnotationViewItem*");
    static const int recordType =
        qRegisterMetaType<InDialogTextMarkupAnnotationProperties>("KWB::InDialogTextMarkupAnnotationProperties");
    (void)itemType;
    (void)recordType;
    const QRectF r = GetBorderRect();
    m_wave = Annotation_Utils::CreateSquigglyPath(QPointF(r.x(), r.y() + r.height()),
                                                  QPointF(r.x() + r.width(), r.y() + r.height()), 2.0, 1.0);
    if (m_annotation)
        connect(m_annotation.get(), &Annotation::AnnotationColorChanged, this, &SquigglyAnnotationViewItem::SetColor);
}

SquigglyAnnotationViewItem::~SquigglyAnnotationViewItem()
{
    m_annotation.reset();
}

void SquigglyAnnotationViewItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    (void)option;
    (void)widget;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setClipRect(boundingRect(), Qt::ReplaceClip);
    painter->setPen(TextMarkupItems::LinePen(TextMarkupItems::PaintColor(GetColor(), GetOpacity())));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(m_wave);
    painter->restore();
}

QRectF SquigglyAnnotationViewItem::boundingRect() const
{
    return MarkupAnnotationViewItem::boundingRect();
}

void SquigglyAnnotationViewItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    TextMarkupItems::HoverEnter(*this, event);
}

void SquigglyAnnotationViewItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    SetTooltipVisible(false);
}

void SquigglyAnnotationViewItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    emit DoubleClicked(this, event);
}

void SquigglyAnnotationViewItem::ShowPropertiesDialog()
{
    InDialogTextMarkupAnnotationProperties before, after;
    if (TextMarkupItems::RunTextMarkupDialog<UnderlineOptionsDialog>(*this, before, after))
        emit InDialogPropertiesChanged(this, before, after);
}

} // namespace KWB
} // namespace Corvanta
