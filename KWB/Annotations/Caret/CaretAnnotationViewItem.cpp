#include "KWB/Annotations/Caret/CaretAnnotationViewItem.h"

#include "KWB/Annotations/Caret/CaretAnnotationDialog.h"
#include "KWB/Annotations/TextMarkup/TextMarkupViewItemSupport.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace Corvanta {
namespace KWB {

namespace {

QColor WithAlpha(QColor color, double opacity)
{
    // A caret without a colour (transparent) is filled black at its opacity.
    color.setAlphaF(qBound(0.0, opacity, 1.0));
    return color;
}

} // namespace

CaretAnnotationViewItem::CaretAnnotationViewItem(std::shared_ptr<CaretAnnotation> annotation,
                                                 MainDocViewPageItem* pageItem, QGraphicsItem* parent)
    : MarkupAnnotationViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent),
      m_annotation(std::move(annotation))
{
    static const int itemType = qRegisterMetaType<CaretAnnotationViewItem*>("KWB::CaretAnnotationViewItem*");
    static const int recordType =
        qRegisterMetaType<InDialogCaretAnnotationProperties>("KWB::InDialogCaretAnnotationProperties");
    (void)itemType;
    (void)recordType;
    m_fillColor = WithAlpha(GetColor(), GetOpacity());
    if (!m_annotation)
        return;
    m_paragraphSymbol = m_annotation->IsParagraphSymbol();
    m_innerRect = MapFromUserSpace(m_annotation->GetInnerRect());
    m_caretPath = CaretPath(m_innerRect);
    connect(m_annotation.get(), &CaretAnnotation::ParagraphSymbolChanged, this,
            &CaretAnnotationViewItem::SetParagraphSymbol);
    connect(m_annotation.get(), &Annotation::AnnotationColorChanged, this, &CaretAnnotationViewItem::SetColor);
}

CaretAnnotationViewItem::~CaretAnnotationViewItem()
{
    m_annotation.reset();
}

QPainterPath CaretAnnotationViewItem::CaretPath(const QRectF& inner)
{
    const double x = inner.x();
    const double y = inner.y();
    const double w = inner.width();
    const double h = inner.height();
    QPainterPath path;
    path.moveTo(x + 0.5 * w, y);
    path.arcTo(QRectF(x - 0.5 * w, y - h, w, 2 * h), 0, -90);
    path.lineTo(x + w, y + h);
    path.arcTo(QRectF(x + 0.5 * w, y - h, w, 2 * h), 270, -90);
    path.moveTo(x + 0.5 * w, y);
    path.closeSubpath();
    return path;
}

void CaretAnnotationViewItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setClipRect(boundingRect().adjusted(-1, -1, 1, 1), Qt::ReplaceClip);
    painter->fillPath(m_caretPath, QBrush(m_fillColor));
    painter->restore();
}

void CaretAnnotationViewItem::SetColor(QColor color)
{
    MarkupAnnotationViewItem::SetColor(color);
    m_fillColor = WithAlpha(color, GetOpacity());
    update();
}

void CaretAnnotationViewItem::SetOpacity(double opacity)
{
    MarkupAnnotationViewItem::SetOpacity(opacity);
    m_fillColor = WithAlpha(GetColor(), opacity);
    update();
}

void CaretAnnotationViewItem::SetParagraphSymbol(bool showParagraphSymbol)
{
    m_paragraphSymbol = showParagraphSymbol;
}

void CaretAnnotationViewItem::ShowModelAppearance()
{
    MarkupAnnotationViewItem::ShowModelAppearance();
    if (m_annotation)
        m_paragraphSymbol = m_annotation->IsParagraphSymbol();
}

void CaretAnnotationViewItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    TextMarkupItems::HoverEnter(*this, event);
}

void CaretAnnotationViewItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    SetTooltipVisible(false);
}

void CaretAnnotationViewItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    emit DoubleClicked(this, event);
}

void CaretAnnotationViewItem::ShowPropertiesDialog()
{
    if (!m_annotation)
        return;
    CaretAnnotationDialog dialog;
    CaretAnnotationDialog::Values before, after;
    before.paragraphSymbol = m_annotation->IsParagraphSymbol();
    if (!TextMarkupItems::RunDialog(
            *this, dialog, [&](CaretAnnotationDialog& d) { d.SetParagraphSymbol(before.paragraphSymbol); }, before,
            after))
        return;
    emit InDialogPropertiesChanged(this,
                                   InDialogCaretAnnotationProperties(before.color, before.opacity,
                                                                     before.paragraphSymbol, before.title,
                                                                     before.subject),
                                   InDialogCaretAnnotationProperties(after.color, after.opacity, after.paragraphSymbol,
                                                                     after.title, after.subject));
}

} // namespace KWB
} // namespace Corvanta
