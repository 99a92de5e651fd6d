/*
 * Paints an underline annotation as an outlined rectangle and handles its hover, double click and
 * properties dialog. The base item supplies the rectangle, colour and opacity, and TextMarkupItems
 * the pen, tool tip rule and dialog run. Accepted values leave through InDialogPropertiesChanged.
 */
#include "KWB/Annotations/Underline/UnderlineAnnotationViewItem.h"

#include "KWB/Annotations/TextMarkup/TextMarkupViewItemSupport.h"
#include "KWB/Annotations/Underline/UnderlineOptionsDialog.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace Corvanta {
namespace KWB {

// The cast works on a copy of the pointer, and the base is initialized before m_annotation, so the
// later move leaves the base with a valid pointer.
UnderlineAnnotationViewItem::UnderlineAnnotationViewItem(std::shared_ptr<UnderlineAnnotation> annotation,
                                                         MainDocViewPageItem* pageItem, QGraphicsItem* parent)
    : MarkupAnnotationViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent),
      m_annotation(std::move(annotation))
{
    static const int itemType = qRegisterMetaType<UnderlineAnnotationViewItem*>("KWB::UnderlineAnnotationViewItem*");
    static const int recordType =
        qRegisterMetaType<InDialogTextMarkupAnnotationProperties>("KWB::InDialogTextMarkupAnnotationProperties");
    (void)itemType;
    (void)recordType;
    // A null annotation is left unconnected. Otherwise a colour change in the model, such as one
    // made by undo, updates the displayed colour.
    if (m_annotation)
        connect(m_annotation.get(), &Annotation::AnnotationColorChanged, this, &UnderlineAnnotationViewItem::SetColor);
}

UnderlineAnnotationViewItem::~UnderlineAnnotationViewItem()
{
    // Gives up this item's share before the base destructor runs; the annotation lives on while
    // others hold it.
    m_annotation.reset();
}

void UnderlineAnnotationViewItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(TextMarkupItems::LinePen(TextMarkupItems::PaintColor(GetColor(), GetOpacity())));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(GetBorderRect());
    // The base paints after the restore, so its frame lies over the outline and doesn't inherit
    // this pen or the antialiasing hint.
    painter->restore();
    MarkupAnnotationViewItem::paint(painter, option, widget);
}

QRectF UnderlineAnnotationViewItem::boundingRect() const
{
    return MarkupAnnotationViewItem::boundingRect();
}

void UnderlineAnnotationViewItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    TextMarkupItems::HoverEnter(*this, event);
}

void UnderlineAnnotationViewItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    // Hides the tip whether or not the hover had shown it, so Control needs no check here.
    SetTooltipVisible(false);
}

void UnderlineAnnotationViewItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    emit DoubleClicked(this, event);
}

void UnderlineAnnotationViewItem::ShowPropertiesDialog()
{
    InDialogTextMarkupAnnotationProperties before, after;
    // False on cancel or without a model; the records are then still default-made and must not be
    // sent.
    if (TextMarkupItems::RunTextMarkupDialog<UnderlineOptionsDialog>(*this, before, after))
        emit InDialogPropertiesChanged(this, before, after);
}

} // namespace KWB
} // namespace Corvanta
