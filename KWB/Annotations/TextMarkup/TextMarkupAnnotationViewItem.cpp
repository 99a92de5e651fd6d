/*
 * Paints the text markups and answers their hover, double click and properties dialog. Painting
 * reads the colour and opacity held by the item, and the connection made in the constructor
 * carries the model's colour changes to it. An accepted dialog leaves as a signal with the old and
 * new records.
 */
#include "KWB/Annotations/TextMarkup/TextMarkupAnnotationViewItem.h"

#include "KWB/Annotations/Model/AnnotationUtils.h"
#include "KWB/Annotations/Dialogs/MarkupAnnotationOptionsDialog.h"
#include "KWB/Annotations/TextMarkup/TextMarkupViewItemSupport.h"
#include "KWB/Annotations/Underline/UnderlineOptionsDialog.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace Corvanta {
namespace KWB {

// The base takes a copy of the pointer and m_model then takes the original. Bases are initialized
// before members, so the move can't empty the pointer before the base has read it.
TextMarkupAnnotationViewItem::TextMarkupAnnotationViewItem(Kind kind, MarkupAnnotationPtr annotation,
                                                           MainDocViewPageItem* pageItem, QGraphicsItem* parent)
    : MarkupAnnotationViewItem(annotation, pageItem, parent), m_kind(kind), m_model(std::move(annotation))
{
    // Queued connections need the signal's argument types registered under these names. The
    // function-local statics do it once, when the first item is made.
    static const int itemType = qRegisterMetaType<TextMarkupAnnotationViewItem*>("KWB::TextMarkupAnnotationViewItem*");
    static const int recordType =
        qRegisterMetaType<InDialogTextMarkupAnnotationProperties>("KWB::InDialogTextMarkupAnnotationProperties");
    (void)itemType;
    (void)recordType;
    if (m_kind == Kind::Squiggly) {
        // The wave joins the two bottom corners, with y growing downwards: a rectangle at (10, 20)
        // of 100 by 12 gives (10, 32) to (110, 32).
        const QRectF r = GetBorderRect();
        m_wave = Annotation_Utils::CreateSquigglyPath(QPointF(r.x(), r.y() + r.height()),
                                                      QPointF(r.x() + r.width(), r.y() + r.height()), 2.0, 1.0);
    }
    if (m_model)
        connect(m_model.get(), &Annotation::AnnotationColorChanged, this, &TextMarkupAnnotationViewItem::SetColor);
}

TextMarkupAnnotationViewItem::~TextMarkupAnnotationViewItem()
{
    m_model.reset();
}

void TextMarkupAnnotationViewItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    const QColor paint = TextMarkupItems::PaintColor(GetColor(), GetOpacity());
    const QRectF r = GetBorderRect();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    switch (m_kind) {
    case Kind::Highlight:
        // ReplaceClip sets aside the clip the painter arrived with instead of intersecting with
        // it; restore() brings that clip back. The margin of 1 leaves room for antialiased edges.
        painter->setClipRect(boundingRect().adjusted(-1, -1, 1, 1), Qt::ReplaceClip);
        painter->fillRect(r, paint);
        break;
    case Kind::Underline:
        painter->setPen(TextMarkupItems::LinePen(paint));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r);
        break;
    case Kind::Squiggly:
        painter->setClipRect(boundingRect(), Qt::ReplaceClip);
        painter->setPen(TextMarkupItems::LinePen(paint));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(m_wave);
        break;
    case Kind::StrikeOut:
        painter->setClipRect(boundingRect().adjusted(-1, -1, 1, 1), Qt::ReplaceClip);
        painter->setPen(TextMarkupItems::LinePen(paint));
        // Half the height down: with y 20 and height 12 the line runs at y 26.
        painter->drawLine(QPointF(r.x(), r.y() + 0.5 * r.height()),
                          QPointF(r.x() + r.width(), r.y() + 0.5 * r.height()));
        break;
    }
    // Restored before the base paints, so that the base starts from the caller's pen, brush and
    // hints and not from those set here.
    painter->restore();
    if (m_kind == Kind::Underline)
        MarkupAnnotationViewItem::paint(painter, option, widget);
}

void TextMarkupAnnotationViewItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    TextMarkupItems::HoverEnter(*this, event);
}

void TextMarkupAnnotationViewItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    SetTooltipVisible(false);
}

void TextMarkupAnnotationViewItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    emit DoubleClicked(this, event);
}

void TextMarkupAnnotationViewItem::ShowPropertiesDialog()
{
    // Both records are filled only when the dialog is accepted. A cancelled dialog or an item
    // without a model gives false, and then no signal goes out.
    InDialogTextMarkupAnnotationProperties before, after;
    const bool accepted =
        m_kind == Kind::Highlight || m_kind == Kind::StrikeOut
            ? TextMarkupItems::RunTextMarkupDialog<MarkupAnnotationOptionsDialog>(*this, before, after)
            : TextMarkupItems::RunTextMarkupDialog<UnderlineOptionsDialog>(*this, before, after);
    if (accepted)
        emit InDialogPropertiesChanged(this, before, after);
}

} // namespace KWB
} // namespace Corvanta
