/*
 * Paints a highlight as one filled rectangle and reports user actions as signals. The colour shown
 * follows the model through a signal connection made in the constructor. A double click and an
 * accepted properties dialog change nothing here: both are only emitted, the dialog with the
 * values before and after it, so that the receiver can act on them.
 */
#include "KWB/Annotations/Highlight/HighlightAnnotationViewItem.h"

#include "KWB/Annotations/Dialogs/MarkupAnnotationOptionsDialog.h"
#include "KWB/Annotations/TextMarkup/TextMarkupViewItemSupport.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace Corvanta {
namespace KWB {

// The base class is initialised before the member, so the cast copies the pointer before std::move
// empties it.
HighlightAnnotationViewItem::HighlightAnnotationViewItem(std::shared_ptr<HighlightAnnotation> annotation,
                                                         MainDocViewPageItem* pageItem, QGraphicsItem* parent)
    : MarkupAnnotationViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent),
      m_annotation(std::move(annotation))
{
    // Function-local statics make the registration run once, with the first item built. The names
    // carry the KWB:: prefix because Qt looks up the argument types of queued and string-based
    // connections by their spelling.
    static const int itemType = qRegisterMetaType<HighlightAnnotationViewItem*>("KWB::HighlightAnnotationViewItem*");
    static const int recordType =
        qRegisterMetaType<InDialogTextMarkupAnnotationProperties>("KWB::InDialogTextMarkupAnnotationProperties");
    (void)itemType;
    (void)recordType;
    if (m_annotation)
        connect(m_annotation.get(), &Annotation::AnnotationColorChanged, this, &HighlightAnnotationViewItem::SetColor);
}

HighlightAnnotationViewItem::~HighlightAnnotationViewItem()
{
    m_annotation.reset();
}

void HighlightAnnotationViewItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    (void)option;
    (void)widget;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // ReplaceClip discards the clip set before, and the extra unit on each side leaves room for
    // antialiased edges. The save and restore around it give the painter its old clip back for
    // whatever is drawn next.
    painter->setClipRect(boundingRect().adjusted(-1, -1, 1, 1), Qt::ReplaceClip);
    painter->fillRect(GetBorderRect(), TextMarkupItems::PaintColor(GetColor(), GetOpacity()));
    painter->restore();
}

QRectF HighlightAnnotationViewItem::boundingRect() const
{
    return MarkupAnnotationViewItem::boundingRect();
}

void HighlightAnnotationViewItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    TextMarkupItems::HoverEnter(*this, event);
}

void HighlightAnnotationViewItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    SetTooltipVisible(false);
}

void HighlightAnnotationViewItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    emit DoubleClicked(this, event);
}

void HighlightAnnotationViewItem::ShowPropertiesDialog()
{
    // Both records start with default values and are sent only when the dialog helper returns
    // true.
    InDialogTextMarkupAnnotationProperties before, after;
    if (TextMarkupItems::RunTextMarkupDialog<MarkupAnnotationOptionsDialog>(*this, before, after))
        emit InDialogPropertiesChanged(this, before, after);
}

} // namespace KWB
} // namespace Corvanta
