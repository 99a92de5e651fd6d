#include "KWB/Annotations/GeometricalShapeAnnotations/SquareAndCircleAnnotationViewItem.h"

#include "KWB/Annotations/GeometricalShapeAnnotations/ClosedShapeDialogRun.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapePainting.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {

const double kMinimumSide = 5.0;
const double kDragThreshold = 1.0;

} // namespace

SquareAndCirclePrediction::SquareAndCirclePrediction(bool ellipse, QGraphicsItem* parent)
    : AnnotationViewPrediciton(parent), m_ellipse(ellipse)
{
}

void SquareAndCirclePrediction::Resize(double width, double height)
{
    prepareGeometryChange();
    m_rect.setSize(QSizeF(width, height));
    update();
}

void SquareAndCirclePrediction::SetBoundingRect(const QRectF& rect)
{
    prepareGeometryChange();
    m_rect = rect;
    update();
}

QRectF SquareAndCirclePrediction::boundingRect() const
{
    return m_rect.adjusted(-1, -1, 1, 1);
}

void SquareAndCirclePrediction::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    QPen pen(Qt::blue);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    if (m_ellipse)
        painter->drawEllipse(m_rect);
    else
        painter->drawRect(m_rect);
}

SquareAndCircleAnnotationViewItem::SquareAndCircleAnnotationViewItem(std::shared_ptr<SquareAndCircleAnnotation> model,
                                                                     bool ellipse, MainDocViewPageItem* pageItem,
                                                                     QGraphicsItem* parent)
    : GeometricalShapeAnnotationViewItem(std::static_pointer_cast<MarkupAnnotation>(model), pageItem, parent),
      m_ellipse(ellipse), m_model(std::move(model))
{
    m_shapeRect = MapFromUserSpace(m_model->GetInnerRect());
    GeometricalShapeAnnotationViewItem::SetPenThickness(m_model->GetLineWidth());
    GeometricalShapeAnnotationViewItem::SetLineDashPattern(m_model->GetLineDashPattern());
    AnnotationViewItem::SetColor(m_model->GetColor());
    GeometricalShapeAnnotationViewItem::SetFillColor(m_model->GetInnerColor());
    MarkupAnnotationViewItem::SetOpacity(m_model->GetOpacity());
    UpdateShape();
    m_prediction = new SquareAndCirclePrediction(ellipse, this);
    m_prediction->SetVisible(false);
    SetPredictionItem(m_prediction);
    ResetPreview();

    SquareAndCircleAnnotation* shape = m_model.get();
    using Item = SquareAndCircleAnnotationViewItem;
    connect(shape, &SquareAndCircleAnnotation::LineWidthChanged, this, &Item::SetPenThickness);
    connect(shape, &SquareAndCircleAnnotation::LineDashPatternChanged, this, &Item::SetLineDashPattern);
    connect(shape, &SquareAndCircleAnnotation::InnerColorChanged, this, &Item::SetFillColor);
    connect(shape, &SquareAndCircleAnnotation::InnerRectChanged, this, &Item::SetInnerRect);
    connect(shape, &Annotation::AnnotationColorChanged, this, &Item::SetColor);
    connect(shape, &MarkupAnnotation::OpacityChanged, this, &Item::SetOpacity);
}

QPainterPath SquareAndCircleAnnotationViewItem::OutlineOf(const QRectF& rect) const
{
    QPainterPath path;
    if (m_ellipse)
        path.addEllipse(rect);
    else
        path.addRect(rect);
    return path;
}

void SquareAndCircleAnnotationViewItem::ResetPreview()
{
    m_prediction->setTransform(QTransform());
    m_prediction->SetBoundingRect(m_prediction->mapRectFromItem(this, m_shapeRect));
}

// An unfilled shape is hit on a band of twice the pen around its outline, a
// filled one anywhere inside; a selected one also on its handles' band.
void SquareAndCircleAnnotationViewItem::UpdateShape()
{
    const double t = std::max(1, GetPenThickness());
    const QColor fill = GetFillColor();
    if (fill.isValid() && fill.alpha() != 0) {
        m_unselectedShape = OutlineOf(m_shapeRect);
    } else {
        m_unselectedShape = OutlineOf(m_shapeRect.adjusted(-t, -t, t, t));
        m_unselectedShape.addPath(OutlineOf(m_shapeRect.adjusted(t, t, -t, -t)));
        m_unselectedShape.setFillRule(Qt::OddEvenFill);
    }
    QPainterPath selected;
    selected.addRect(boundingRect());
    selected.addRect(m_shapeRect);
    selected.addPath(m_unselectedShape);
    selected.setFillRule(Qt::OddEvenFill);
    m_selectedShape = selected;
}

QPainterPath SquareAndCircleAnnotationViewItem::shape() const
{
    return IsSelected() ? m_selectedShape : m_unselectedShape;
}

void SquareAndCircleAnnotationViewItem::SetSelected(bool selected)
{
    prepareGeometryChange();
    GeometricalShapeAnnotationViewItem::SetSelected(selected);
}

void SquareAndCircleAnnotationViewItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                                              QWidget* widget)
{
    painter->save();
    painter->setClipRect(boundingRect().adjusted(-5, -5, 5, 5), Qt::ReplaceClip);
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QBrush fill = OpenShapePainting::FillBrush(GetFillColor(), GetOpacity());
    if (fill.style() != Qt::NoBrush)
        painter->fillPath(OutlineOf(m_shapeRect), fill);
    QPen pen = OpenShapePainting::LinePen(GetColor(), GetOpacity(), GetPenThickness(), GetLineDashPattern());
    pen.setCosmetic(false);
    pen.setWidthF(GetPenThickness());
    if (GetPenThickness() > 0) {
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(OutlineOf(m_shapeRect));
    }
    if (IsSelected()) {
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(QPen(QBrush(Qt::blue), 7, Qt::SolidLine, Qt::SquareCap));
        const QRectF b = GetBorderRect();
        const QPointF handles[8] = {b.topLeft(),
                                    b.topRight(),
                                    b.bottomLeft(),
                                    b.bottomRight(),
                                    QPointF(b.left(), b.center().y()),
                                    QPointF(b.right(), b.center().y()),
                                    QPointF(b.center().x(), b.top()),
                                    QPointF(b.center().x(), b.bottom())};
        painter->drawPoints(handles, 8);
    }
    painter->restore();
    GeometricalShapeAnnotationViewItem::paint(painter, option, widget);
}

int SquareAndCircleAnnotationViewItem::AreaUnderCursor(double x, double y) const
{
    const QRectF b = GetBorderRect();
    const double m = GetSensitivity();
    const struct {
        QPointF at;
        int bits;
    } handles[] = {{{b.right(), b.center().y()}, 2}, {{b.left(), b.center().y()}, 1},
                   {{b.center().x(), b.top()}, 4},   {{b.center().x(), b.bottom()}, 8},
                   {b.topLeft(), 5},                 {b.topRight(), 6},
                   {b.bottomLeft(), 9},              {b.bottomRight(), 10}};
    int bits = 0;
    for (const auto& handle : handles)
        if (QLineF(handle.at, QPointF(x, y)).length() < m)
            bits |= handle.bits;
    return bits;
}

void SquareAndCircleAnnotationViewItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    if (!hasFocus()) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    const int a = AreaUnderCursor(event->pos().x(), event->pos().y());
    const double r = std::fmod(std::fmod(GetPageRotation(), 360.0) + 360.0, 360.0);
    const bool turned = (r >= 45 && r < 135) || (r >= 225 && r < 315);
    Qt::CursorShape cursor = Qt::ArrowCursor;
    if ((a & 5) == 5 || (a & 10) == 10)
        cursor = turned ? Qt::SizeBDiagCursor : Qt::SizeFDiagCursor;
    else if ((a & 6) == 6 || (a & 9) == 9)
        cursor = turned ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    else if (a & 12)
        cursor = turned ? Qt::SizeHorCursor : Qt::SizeVerCursor;
    else if (a & 3)
        cursor = turned ? Qt::SizeVerCursor : Qt::SizeHorCursor;
    setCursor(cursor);
}

void SquareAndCircleAnnotationViewItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_dragMode = 0;
    if (event->button() == Qt::LeftButton && IsSelected()) {
        m_dragMode = AreaUnderCursor(event->pos().x(), event->pos().y());
        m_pressPosition = event->pos();
        if (m_dragMode == 0)
            setCursor(Qt::SizeAllCursor);
    }
    GeometricalShapeAnnotationViewItem::mousePressEvent(event);
}

void SquareAndCircleAnnotationViewItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!IsInEditState() || !IsSelected() || event->buttons() != Qt::LeftButton)
        return;
    SetTooltipVisible(false);
    m_prediction->SetVisible(true);
    const QPointF d = event->pos() - event->lastPos();
    if (m_dragMode == 0) {
        OpenShapePainting::TranslateWithinPage(*m_prediction, GetParentPageItem(), d);
    } else {
        const QGraphicsItem* page = GetParentPageItem();
        const QRectF area = page ? page->boundingRect() : QRectF(-1e9, -1e9, 2e9, 2e9);
        auto edge = [&](QPointF corner) { return page ? m_prediction->mapFromItem(page, corner) : corner; };
        if ((m_dragMode & 2) && d.x() != 0) {
            const QRectF p = m_prediction->GetRect();
            const double right = std::max(p.left() + kMinimumSide, std::min(edge(area.topRight()).x(), p.right() + d.x()));
            m_prediction->Resize(right - p.left(), p.height());
        }
        if ((m_dragMode & 1) && d.x() != 0) {
            const QRectF p = m_prediction->GetRect();
            const double left = std::max(edge(area.topLeft()).x(), std::min(p.right() - kMinimumSide, p.left() + d.x()));
            m_prediction->SetBoundingRect(QRectF(QPointF(left, p.top()), p.bottomRight()));
        }
        if ((m_dragMode & 4) && d.y() != 0) {
            const QRectF p = m_prediction->GetRect();
            const double top = std::max(edge(area.topLeft()).y(), std::min(p.bottom() - kMinimumSide, p.top() + d.y()));
            m_prediction->SetBoundingRect(QRectF(QPointF(p.left(), top), p.bottomRight()));
        }
        if ((m_dragMode & 8) && d.y() != 0) {
            const QRectF p = m_prediction->GetRect();
            const double bottom =
                std::max(p.top() + kMinimumSide, std::min(edge(area.bottomLeft()).y(), p.bottom() + d.y()));
            m_prediction->Resize(p.width(), bottom - p.top());
        }
    }
    m_prediction->update();
    event->accept();
}

void SquareAndCircleAnnotationViewItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    m_prediction->SetVisible(false);
    const QRectF shown = m_prediction->mapRectToItem(this, m_prediction->GetRect());
    ResetPreview();
    const bool qualifies = IsInEditState() && IsSelected() && event->button() == Qt::LeftButton &&
                           QLineF(event->pos(), m_pressPosition).length() > kDragThreshold;
    if (qualifies && m_dragMode == 0) {
        emit ItemMoved(this, MapToUserSpace(shown.topLeft()) - MapToUserSpace(m_shapeRect.topLeft()));
    } else if (qualifies) {
        const QRectF old = m_model->GetBoundingRect();
        const QRectF inner = m_model->GetInnerRect();
        const QRectF wanted = MapToUserSpace(shown);
        // The previewed shape becomes the new inner rectangle: /RD stays.
        const QRectF rect = wanted.adjusted(-(inner.x() - old.x()), -(inner.y() - old.y()),
                                            old.right() - inner.right(), old.bottom() - inner.bottom());
        emit BoundingRectChanged(this, old, rect);
    }
    GeometricalShapeAnnotationViewItem::mouseReleaseEvent(event);
}

void SquareAndCircleAnnotationViewItem::ShowPropertiesDialog()
{
    InDialogClosedShapeProperties before, after;
    const bool accepted = RunClosedShapeDialog(*this, *m_model, before, after);
    GeometricalShapeAnnotationViewItem::SetPenThickness(m_model->GetLineWidth());
    GeometricalShapeAnnotationViewItem::SetLineDashPattern(m_model->GetLineDashPattern());
    GeometricalShapeAnnotationViewItem::SetFillColor(m_model->GetInnerColor());
    UpdateShape();
    if (accepted)
        EmitPropertiesChanged(before, after);
    update();
}

void SquareAndCircleAnnotationViewItem::SetInnerRect(QRectF innerRectInUserSpace)
{
    prepareGeometryChange();
    m_shapeRect = MapFromUserSpace(innerRectInUserSpace);
    ResetPreview();
    UpdateShape();
    update();
}

void SquareAndCircleAnnotationViewItem::SetBorderRect(QRectF rectInUserSpace)
{
    GeometricalShapeAnnotationViewItem::SetBorderRect(rectInUserSpace);
    prepareGeometryChange();
    m_shapeRect = MapFromUserSpace(m_model->GetInnerRect());
    ResetPreview();
    UpdateShape();
    update();
}

void SquareAndCircleAnnotationViewItem::SetFillColor(QColor color)
{
    GeometricalShapeAnnotationViewItem::SetFillColor(color);
    UpdateShape();
}

} // namespace KWB
} // namespace Corvanta
