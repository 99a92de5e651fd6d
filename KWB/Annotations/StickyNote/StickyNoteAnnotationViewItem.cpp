#include "KWB/Annotations/StickyNote/StickyNoteAnnotationViewItem.h"

#include "KWB/Annotations/Model/StickyNoteAnnotationIconImageGenerator.h"
#include "KWB/Annotations/StickyNote/StickyNoteAnnotationPrediction.h"
#include "KWB/Annotations/StickyNote/StickyNoteAnnotationPropertyDialog.h"
#include "KWB/Annotations/TextMarkup/TextMarkupViewItemSupport.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {

// The edge moved by `step`, kept within [low, high]; the movement made.
double ClampedStep(double edge, double step, double low, double high)
{
    return std::max(low, std::min(edge + step, high)) - edge;
}

} // namespace

StickyNoteAnnotationViewItem::StickyNoteAnnotationViewItem(std::shared_ptr<StickyNoteAnnotation> annotation,
                                                           MainDocViewPageItem* pageItem, QGraphicsItem* parent)
    : MarkupAnnotationViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent),
      m_annotation(std::move(annotation))
{
    static const int itemType = qRegisterMetaType<StickyNoteAnnotationViewItem*>("KWB::StickyNoteAnnotationViewItem*");
    static const int recordType =
        qRegisterMetaType<InDialogStickyNoteAnnotationProperties>("KWB::InDialogStickyNoteAnnotationProperties");
    (void)itemType;
    (void)recordType;
    setAcceptHoverEvents(true);
    setFlag(QGraphicsItem::ItemIsFocusable, true);
    TurnAboutTopLeft(-GetPageRotation());
    m_preview = new StickyNoteAnnotationPrediction(m_annotation, this);
    m_preview->hide();
    SetPredictionItem(m_preview);
    if (m_annotation) {
        m_iconType = m_annotation->GetIconType();
        connect(m_annotation.get(), &Annotation::AnnotationColorChanged, this, &StickyNoteAnnotationViewItem::SetColor);
        connect(m_annotation.get(), &StickyNoteAnnotation::IconTypeChanged, this,
                &StickyNoteAnnotationViewItem::SetIcon);
    }
    RegenerateIcon();
}

StickyNoteAnnotationViewItem::~StickyNoteAnnotationViewItem()
{
    m_annotation.reset();
}

void StickyNoteAnnotationViewItem::TurnAboutTopLeft(double degrees)
{
    if (degrees == 0.0)
        return;
    const QPointF corner = GetBorderRect().topLeft();
    QTransform turn;
    turn.translate(corner.x(), corner.y());
    turn.rotate(degrees);
    turn.translate(-corner.x(), -corner.y());
    setTransform(turn, true);
}

void StickyNoteAnnotationViewItem::RegenerateIcon()
{
    m_icon = StickyNoteAnnotationIconImageGenerator::GenerateIcon(m_iconType, GetColor());
}

void StickyNoteAnnotationViewItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    painter->save();
    QPen pen;
    pen.setWidth(2);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setClipRect(boundingRect().adjusted(-5, -5, 5, 5), Qt::ReplaceClip);
    painter->setOpacity(GetOpacity());
    const QRectF border = GetBorderRect();
    const QRect target(int(std::floor(border.x() + 0.5)), int(std::floor(border.y() + 0.5)),
                       int(std::floor(border.width() + 0.5)), int(std::floor(border.height() + 0.5)));
    painter->drawPixmap(target, m_icon, m_icon.rect());
    painter->drawRect(border);
    painter->restore();
    MarkupAnnotationViewItem::paint(painter, option, widget);
}

void StickyNoteAnnotationViewItem::Resize(double width, double height)
{
    MarkupAnnotationViewItem::Resize(width, height);
}

void StickyNoteAnnotationViewItem::SetIcon(Annotations::STICKY_NOTE_ICON_TYPE iconType)
{
    m_iconType = iconType;
    RegenerateIcon();
    update();
}

void StickyNoteAnnotationViewItem::SetColor(QColor color)
{
    MarkupAnnotationViewItem::SetColor(color);
    RegenerateIcon();
    update();
}

void StickyNoteAnnotationViewItem::SetBorderRect(QRectF rectInUserSpace)
{
    MarkupAnnotationViewItem::SetBorderRect(rectInUserSpace);
    if (m_preview)
        m_preview->SetBoundingRect(mapRectToItem(m_preview, GetBorderRect()));
}

void StickyNoteAnnotationViewItem::UpdateTotalRotation()
{
    MainDocViewPageItem* page = GetParentPageItem();
    if (!page)
        return;
    const double change = page->rotation() - GetPageRotation();
    MarkupAnnotationViewItem::UpdateTotalRotation();
    TurnAboutTopLeft(-change);
}

void StickyNoteAnnotationViewItem::ShowModelAppearance()
{
    if (m_annotation)
        m_iconType = m_annotation->GetIconType();
    MarkupAnnotationViewItem::ShowModelAppearance();
    RegenerateIcon();
    update();
}

void StickyNoteAnnotationViewItem::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    if (m_annotation && !m_annotation->GetAnnotationContent().isEmpty())
        SetTooltipVisible(true);
}

void StickyNoteAnnotationViewItem::hoverMoveEvent(QGraphicsSceneHoverEvent*) {}

void StickyNoteAnnotationViewItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    SetTooltipVisible(false);
}

void StickyNoteAnnotationViewItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPosition = event->scenePos();
    MarkupAnnotationViewItem::mousePressEvent(event);
}

void StickyNoteAnnotationViewItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    MainDocViewPageItem* page = GetParentPageItem();
    if (!IsInEditState() || !IsSelected() || event->buttons() != Qt::LeftButton || !page || !m_preview)
        return;
    SetTooltipVisible(false);
    m_preview->show();
    // The step and the page's edges in the page item's coordinates, so the
    // preview stops at the edge however the page is turned.
    const QPointF step = mapToItem(page, event->pos()) - mapToItem(page, event->lastPos());
    const QRectF r = m_preview->mapRectToItem(page, m_preview->boundingRect());
    const QRectF p = page->boundingRect();
    const double dy = step.y() < 0 ? ClampedStep(r.top(), step.y(), p.top(), p.bottom())
                                   : ClampedStep(r.bottom(), step.y(), p.top(), p.bottom());
    const double dx = step.x() < 0 ? ClampedStep(r.left(), step.x(), p.left(), p.right())
                                   : ClampedStep(r.right(), step.x(), p.left(), p.right());
    const QPointF inPreviewParent = mapFromItem(page, QPointF(dx, dy)) - mapFromItem(page, QPointF(0, 0));
    m_preview->setTransform(m_preview->transform() *
                            QTransform::fromTranslate(inPreviewParent.x(), inPreviewParent.y()));
    m_preview->update();
    event->accept();
}

void StickyNoteAnnotationViewItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_preview) {
        m_preview->hide();
        if (IsInEditState() && IsSelected() && event->button() == Qt::LeftButton &&
            QLineF(m_pressPosition, event->scenePos()).length() >= 1.0) {
            const QPointF corner = m_preview->mapToItem(this, m_preview->boundingRect().topLeft());
            const QPointF offset = MapToUserSpace(corner) - MapToUserSpace(GetBorderRect().topLeft());
            m_preview->setTransform(QTransform());
            m_preview->SetBoundingRect(GetBorderRect());
            emit ItemMoved(this, offset);
        }
    }
    MarkupAnnotationViewItem::mouseReleaseEvent(event);
}

void StickyNoteAnnotationViewItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    emit DoubleClicked(this, event);
}

void StickyNoteAnnotationViewItem::ShowPropertiesDialog()
{
    if (!m_annotation)
        return;
    StickyNoteAnnotationPropertyDialog dialog;
    connect(&dialog, &StickyNoteAnnotationPropertyDialog::IconChanged, this, &StickyNoteAnnotationViewItem::SetIcon);
    StickyNoteAnnotationPropertyDialog::Values before, after;
    before.icon = m_annotation->GetIconType();
    const auto fill = [&](StickyNoteAnnotationPropertyDialog& d) {
        for (quint32 i = 0; i < Annotations::kStickyNoteIconCount; ++i)
            d.AddIconChoice(Annotations::STICKY_NOTE_ICON_TYPE(i));
        d.SetCurrentIcon(m_iconType);
    };
    if (!TextMarkupItems::RunDialog(*this, dialog, fill, before, after))
        return;
    emit InDialogPropertiesChanged(
        this,
        InDialogStickyNoteAnnotationProperties(before.color, before.opacity, before.icon, before.title, before.subject),
        InDialogStickyNoteAnnotationProperties(after.color, after.opacity, after.icon, after.title, after.subject));
}

} // namespace KWB
} // namespace Corvanta
