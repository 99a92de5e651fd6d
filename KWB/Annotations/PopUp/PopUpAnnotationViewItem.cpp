#include "KWB/Annotations/PopUp/PopUpAnnotationViewItem.h"

#include "KWB/Annotations/AnnotationContentEditorWidget.h"
#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Annotations/PopUp/AnnotationReplayWidget.h"
#include "KWB/Annotations/PopUp/PopUpAnnotationViewItemPrediction.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <QCursor>
#include <QGraphicsProxyWidget>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace KWB {

PopUpAnnotationViewItem::PopUpAnnotationViewItem(PopUpAnnotationPtr annotation, MainDocViewPageItem* pageItem,
                                                 QGraphicsItem* parent)
    : AnnotationViewItem(annotation, pageItem, parent), m_popUp(std::move(annotation))
{
    MainDocView* view = pageItem ? pageItem->GetDocView() : nullptr;
    AnnotationController* controller = view ? view->GetAnnotationController() : nullptr;
    AnnotationPtr parentAnnotation;
    if (controller && m_popUp)
        if (AnnotationPtr found = m_popUp->GetParentAnnotation())
            parentAnnotation = controller->GetAnnotation(found->GetAnnotationInfo());
    if (!parentAnnotation) {
        ReadPageGeometry();
        return;
    }
    const QRectF border = GetBorderRect();
    m_contentEditor = new AnnotationContentEditorWidget(unsigned(std::max(0.0, std::floor(border.width()))),
                                                        unsigned(std::max(0.0, std::floor(border.height()))),
                                                        parentAnnotation, nullptr);
    m_proxy = new QGraphicsProxyWidget(this);
    m_proxy->setWidget(m_contentEditor);
    m_proxy->setPos(border.topLeft());
    setAcceptHoverEvents(true);
    ReadPageGeometry();
    SetPredictionItem(new PopUpAnnotationViewItemPrediction(m_popUp, this));

    connect(m_contentEditor, &AnnotationContentEditorWidget::Accepted, this, &PopUpAnnotationViewItem::SaveContentData);
    connect(m_contentEditor, &AnnotationContentEditorWidget::Accepted, this, &PopUpAnnotationViewItem::Hide);
    connect(m_contentEditor, &AnnotationContentEditorWidget::Rejected, this, &PopUpAnnotationViewItem::EmitClosePopUp);
    connect(m_contentEditor, &AnnotationContentEditorWidget::Rejected, this, &PopUpAnnotationViewItem::Hide);
    connect(m_contentEditor, qOverload<AnnotationPtr>(&AnnotationContentEditorWidget::RequestAddReplay), this,
            &PopUpAnnotationViewItem::EmitAddReplay);
    connect(m_contentEditor, qOverload<AnnotationReplayWidget*>(&AnnotationContentEditorWidget::DeleteReplay), this,
            qOverload<AnnotationReplayWidget*>(&PopUpAnnotationViewItem::EmitDeleteReplay));
    connect(m_contentEditor,
            qOverload<AnnotationReplayWidget*, AnnotationReplayWidget*>(&AnnotationContentEditorWidget::DeleteReplay),
            this, qOverload<AnnotationReplayWidget*, AnnotationReplayWidget*>(&PopUpAnnotationViewItem::EmitDeleteReplay));
}

PopUpAnnotationViewItem::~PopUpAnnotationViewItem() = default;

PopUpAnnotationViewItemPrediction* PopUpAnnotationViewItem::Preview() const
{
    return static_cast<PopUpAnnotationViewItemPrediction*>(GetAnnotationPredictionItem());
}

void PopUpAnnotationViewItem::ReadPageGeometry()
{
    const QGraphicsItem* source = GetParentPageItem();
    if (!source)
        source = parentItem();
    if (!source)
        return;
    m_scale = source->scale() > 0 ? source->scale() : 1.0;
    m_rotation = int(source->rotation());
    m_margin = 5.0 / m_scale;
}

QRectF PopUpAnnotationViewItem::boundingRect() const
{
    return GetBorderRect().adjusted(-m_margin, -m_margin, m_margin, m_margin);
}

QPainterPath PopUpAnnotationViewItem::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void PopUpAnnotationViewItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    ReadPageGeometry();
    QPen pen(m_popUp ? m_popUp->GetColor() : QColor(Qt::black), 2, Qt::SolidLine, Qt::RoundCap);
    pen.setCosmetic(true);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setClipRect(boundingRect().adjusted(-1, -1, 1, 1), Qt::ReplaceClip);
    painter->fillRect(GetBorderRect(), Qt::white);
    painter->setPen(pen);
    painter->drawRect(GetBorderRect());
}

void PopUpAnnotationViewItem::Resize(double width, double height)
{
    prepareGeometryChange();
    AnnotationViewItem::Resize(width, height);
    if (m_contentEditor)
        m_contentEditor->resize(int(width), int(height));
}

void PopUpAnnotationViewItem::TranslateLocaly(double dx, double dy)
{
    AnnotationViewItem::TranslateLocaly(dx, dy);
}

void PopUpAnnotationViewItem::Translate(double dx, double dy)
{
    AnnotationViewItem::Translate(dx, dy);
}

int PopUpAnnotationViewItem::AreaUnderCursor(double x, double y) const
{
    const QRectF r = GetBorderRect();
    int flags = AreaNone;
    if (x < r.x() + m_margin)
        flags += AreaLeft;
    if (x > r.x() + r.width() - m_margin)
        flags += AreaRight;
    if (y < r.y() + m_margin)
        flags += AreaTop;
    if (y > r.y() + r.height() - m_margin)
        flags += AreaBottom;
    return flags;
}

void PopUpAnnotationViewItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    ReadPageGeometry();
    const int flags = AreaUnderCursor(event->pos().x(), event->pos().y());
    const int rotation = ((m_rotation % 360) + 360) % 360;
    const bool sideways = (rotation >= 45 && rotation <= 134) || (rotation >= 225 && rotation <= 314);
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (flags == AreaLeft + AreaTop || flags == AreaRight + AreaBottom)
        shape = sideways ? Qt::SizeBDiagCursor : Qt::SizeFDiagCursor;
    else if (flags == AreaRight + AreaTop || flags == AreaLeft + AreaBottom)
        shape = sideways ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    else if (flags & (AreaTop | AreaBottom))
        shape = sideways ? Qt::SizeHorCursor : Qt::SizeVerCursor;
    else if (flags & (AreaLeft | AreaRight))
        shape = sideways ? Qt::SizeVerCursor : Qt::SizeHorCursor;
    setCursor(shape);
}

void PopUpAnnotationViewItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !Preview())
        return;
    m_pressedArea = AreaUnderCursor(event->pos().x(), event->pos().y());
    m_pressPosition = event->pos();
    if (m_pressedArea == AreaNone)
        setCursor(Qt::SizeAllCursor);
    event->accept();
}

void PopUpAnnotationViewItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    PopUpAnnotationViewItemPrediction* preview = Preview();
    MainDocViewPageItem* pageItem = GetParentPageItem();
    if (!preview || !pageItem || event->buttons() != Qt::LeftButton)
        return;
    const double dx = event->pos().x() - event->lastPos().x();
    const double dy = event->pos().y() - event->lastPos().y();
    const QRectF page = pageItem->boundingRect();
    preview->SetVisible(true);
    if (m_pressedArea == AreaNone) {
        const QRectF r = preview->mapRectToItem(pageItem, preview->boundingRect());
        double ty;
        if (dy < 0)
            ty = std::max(std::min(r.top() + dy, page.bottom()), page.top()) - r.top();
        else
            ty = std::max(std::min(r.bottom() + dy, page.bottom()), page.top()) - r.bottom();
        double tx;
        if (dx < 0)
            tx = std::max(std::min(r.left() + dx, page.right()), page.left()) - r.left();
        else
            tx = std::max(std::min(r.right() + dx, page.right()), page.left()) - r.right();
        preview->setTransform(QTransform::fromTranslate(0, ty), true);
        preview->setTransform(QTransform::fromTranslate(tx, 0), true);
    }
    if ((m_pressedArea & AreaRight) && dx != 0) {
        const QRectF r = preview->boundingRect();
        const double pageRight = preview->mapFromItem(pageItem, page.topRight()).x();
        const double right = std::max(std::min(r.right() + dx, pageRight), r.left() + 5);
        preview->Resize(right - r.left(), r.height());
    }
    if ((m_pressedArea & AreaLeft) && dx != 0) {
        const QRectF r = preview->boundingRect();
        const double pageLeft = preview->mapFromItem(pageItem, page.topLeft()).x();
        const double left = std::max(std::min(r.left() + dx, r.right() - 5), pageLeft);
        preview->setTransform(QTransform::fromTranslate(left - r.left(), 0), true);
        preview->Resize(r.right() - left, r.height());
    }
    if ((m_pressedArea & AreaTop) && dy != 0) {
        const QRectF r = preview->boundingRect();
        const double pageTop = preview->mapFromItem(pageItem, page.topLeft()).y();
        const double top = std::max(std::min(r.top() + dy, r.bottom() - 5), pageTop);
        preview->setTransform(QTransform::fromTranslate(0, top - r.top()), true);
        preview->Resize(r.width(), r.bottom() - top);
    }
    if ((m_pressedArea & AreaBottom) && dy != 0) {
        const QRectF r = preview->boundingRect();
        const double pageBottom = preview->mapFromItem(pageItem, page.bottomLeft()).y();
        const double bottom = std::max(std::min(r.bottom() + dy, pageBottom), r.top() + 5);
        preview->Resize(r.width(), bottom - r.top());
    }
    preview->update();
    event->accept();
}

void PopUpAnnotationViewItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    PopUpAnnotationViewItemPrediction* preview = Preview();
    if (!preview)
        return;
    preview->SetVisible(false);
    if (event->button() != Qt::LeftButton)
        return;
    if (QLineF(m_pressPosition, event->pos()).length() <= 1.0)
        return;
    const QRectF previewInItem = preview->mapRectToParent(preview->boundingRect());
    if (m_pressedArea != AreaNone) {
        const QRectF newRect = MapToUserSpace(previewInItem);
        preview->SetBoundingRect(preview->mapRectFromParent(GetBorderRect()));
        const QRectF oldRect = m_popUp ? m_popUp->GetBoundingRect() : QRectF();
        emit BoundingRectChanged(this, oldRect, newRect);
    } else {
        const QPointF offset = MapToUserSpace(previewInItem.topLeft()) - MapToUserSpace(GetBorderRect().topLeft());
        preview->SetBoundingRect(preview->mapRectFromParent(GetBorderRect()));
        emit ItemMoved(this, offset);
    }
    event->accept();
}

void PopUpAnnotationViewItem::SetBorderRect(QRectF rectInUserSpace)
{
    AnnotationViewItem::SetBorderRect(rectInUserSpace);
    const QRectF border = GetBorderRect();
    if (PopUpAnnotationViewItemPrediction* preview = Preview())
        preview->SetBoundingRect(preview->mapRectFromParent(border));
    if (m_proxy) {
        const QPointF d = m_proxy->mapFromParent(border.topLeft()) - m_proxy->boundingRect().topLeft();
        m_proxy->setTransform(QTransform::fromTranslate(d.x(), d.y()), true);
    }
    if (m_contentEditor) {
        const QSize size(int(std::max(0.0, std::floor(border.width()))), int(std::max(0.0, std::floor(border.height()))));
        m_contentEditor->setMinimumSize(size);
        m_contentEditor->setMaximumSize(size);
    }
}

void PopUpAnnotationViewItem::Hide()
{
    hide();
}

void PopUpAnnotationViewItem::Show()
{
    show();
}

void PopUpAnnotationViewItem::Update(QRectF rect)
{
    update(rect.isEmpty() ? boundingRect() : rect);
}

void PopUpAnnotationViewItem::EmitClosePopUp()
{
    emit ClosePopUp(this);
}

void PopUpAnnotationViewItem::EmitAddReplay(AnnotationPtr annotation)
{
    emit RequestAddReplay(this, annotation);
}

void PopUpAnnotationViewItem::EmitDeleteReplay(AnnotationReplayWidget* replay)
{
    emit DeleteReplay(this, replay);
}

void PopUpAnnotationViewItem::EmitDeleteReplay(AnnotationReplayWidget* parentReplay, AnnotationReplayWidget* replay)
{
    emit DeleteReplay(this, parentReplay, replay);
}

void PopUpAnnotationViewItem::SaveContentData()
{
    if (!m_contentEditor)
        return;
    AnnotationPtr annotation = m_contentEditor->GetAnnotation();
    if (!annotation)
        return;
    QMap<AnnotationInfo, QPair<QString, QString>> changed;
    const QString stored = annotation->GetAnnotationContent();
    const QString edited = m_contentEditor->GetContentText();
    if (edited != stored)
        changed.insert(annotation->GetAnnotationInfo(), qMakePair(stored, edited));
    m_contentEditor->SetContentText(stored);
    for (AnnotationReplayWidget* widget : m_contentEditor->GetReplays()) {
        if (!widget)
            continue;
        GetChangedContent(widget, changed);
        ResetReplayAccoringToModel(widget);
    }
    emit SaveContent(this, changed);
}

void PopUpAnnotationViewItem::GetChangedContent(AnnotationReplayWidget* widget,
                                               QMap<AnnotationInfo, QPair<QString, QString>>& map) const
{
    if (!widget || !widget->GetAnnotation())
        return;
    const QString stored = widget->GetAnnotation()->GetAnnotationContent();
    const QString edited = widget->GetContentText();
    if (edited != stored)
        map.insert(widget->GetAnnotation()->GetAnnotationInfo(), qMakePair(stored, edited));
    for (AnnotationReplayWidget* child : widget->GetChildren())
        GetChangedContent(child, map);
}

void PopUpAnnotationViewItem::ResetReplayAccoringToModel(AnnotationReplayWidget* widget)
{
    if (!widget || !widget->GetAnnotation())
        return;
    widget->SetContentText(widget->GetAnnotation()->GetAnnotationContent());
    for (AnnotationReplayWidget* child : widget->GetChildren())
        ResetReplayAccoringToModel(child);
}

} // namespace KWB
} // namespace Corvanta
