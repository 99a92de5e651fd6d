#include "KWB/Annotations/GeometricalShapeAnnotations/Polyline/PolyLineAnnotationViewItem.h"

#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapeDialogRun.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapeModelSupport.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapePainting.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Polyline/PolyLineAnnotationPrediction.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPathStroker>

namespace Corvanta {
namespace KWB {

using namespace OpenShapePainting;

namespace {

const double kEndingSize = 9.0;
const double kClipMargin = 5.0;

} // namespace

PolyLineAnnotationViewItem::PolyLineAnnotationViewItem(std::shared_ptr<PolyLineAnnotation> annotation,
                                                       MainDocViewPageItem* pageItem, QGraphicsItem* parent)
    : OpenShapeViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent),
      m_model(std::move(annotation))
{
    m_vertices = MapFromUserSpace(m_model->GetPolyLine());
    m_model->GetLineEnding(m_startStyle, m_endStyle);
    ShowModelStyle(*m_model);
    ComputeEndings();
    RenewPolylineRect();
    UpdateShape();

    m_prediction = new PolyLineAnnotationPrediction(m_model, this);
    m_prediction->SetVisible(false);
    SetPredictionItem(m_prediction);

    using Item = PolyLineAnnotationViewItem;
    connect(m_model.get(), &PolyLineAnnotation::PolyLinePositionChanged, this, &Item::SetPolyLinePoints);
    FollowModelStyle(m_model.get(), &PolyLineAnnotation::LineEndingStyleChanged);
}

PolyLineAnnotationViewItem::~PolyLineAnnotationViewItem() = default;

// Both ends from the current vertices; a None end (and a polyline of fewer
// than two vertices) has no points, so the rectangle no longer encloses an
// ending shown before.
void PolyLineAnnotationViewItem::ComputeEndings()
{
    m_startPoints.clear();
    m_endPoints.clear();
    m_startPath = QPainterPath();
    m_endPath = QPainterPath();
    const int n = m_vertices.size();
    if (n < 2)
        return;
    const double width = GetPenThickness();
    m_startPoints = Annotation_Utils::CalculateLineEndingPoints(QLineF(m_vertices[0], m_vertices[1]), m_startStyle,
                                                                width, kEndingSize);
    m_endPoints = Annotation_Utils::CalculateLineEndingPoints(QLineF(m_vertices[n - 1], m_vertices[n - 2]), m_endStyle,
                                                              width, kEndingSize);
    m_startPath = EndingPath(m_startPoints, m_startStyle);
    m_endPath = EndingPath(m_endPoints, m_endStyle);
}

QRectF PolyLineAnnotationViewItem::CalculatePolylineBoundingRect() const
{
    QVector<QPointF> points = m_vertices;
    AppendEndingExtent(points, m_startPoints, m_startStyle);
    AppendEndingExtent(points, m_endPoints, m_endStyle);
    return GrownBox(points, GetPenThickness());
}

void PolyLineAnnotationViewItem::RenewPolylineRect()
{
    prepareGeometryChange();
    m_polylineRect = CalculatePolylineBoundingRect();
    const double half = GetSensitivity() / 2.0;
    m_outerRect = m_polylineRect.adjusted(-half, -half, half, half);
}

void PolyLineAnnotationViewItem::UpdateBorderRect()
{
    const double t = GetPenThickness();
    const QRectF r = CalculatePolylineBoundingRect().adjusted(-t, -t, t, t);
    AdjustBorderRect(r.left() - m_polylineRect.left(), r.top() - m_polylineRect.top(),
                     r.right() - m_polylineRect.right(), r.bottom() - m_polylineRect.bottom());
    prepareGeometryChange();
    m_polylineRect = r;
    const double half = GetSensitivity() / 2.0;
    m_outerRect = r.adjusted(-half, -half, half, half);
}

void PolyLineAnnotationViewItem::TranslatePointLocaly(unsigned int index, double dx, double dy)
{
    TranslatePointLocaly(index, QPointF(dx, dy));
}

void PolyLineAnnotationViewItem::TranslatePointLocaly(unsigned int index, QPointF d)
{
    if (index < unsigned(m_vertices.size()))
        m_vertices[int(index)] += d;
}

void PolyLineAnnotationViewItem::UpdateShape()
{
    m_shape = QPainterPath();
    if (m_vertices.size() < 2)
        return;
    QPainterPath path;
    path.moveTo(m_vertices[0]);
    for (int i = 1; i < m_vertices.size(); ++i)
        path.lineTo(m_vertices[i]);
    QPainterPathStroker stroker;
    stroker.setWidth(3.0 * GetPenThickness());
    m_shape = stroker.createStroke(path);
}

QRectF PolyLineAnnotationViewItem::boundingRect() const
{
    const double s = GetSensitivity();
    return m_polylineRect.adjusted(-s, -s, s, s);
}

QPainterPath PolyLineAnnotationViewItem::shape() const
{
    return m_shape;
}

void PolyLineAnnotationViewItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_vertices.size() < 2)
        return;
    painter->save();
    painter->setClipRect(m_polylineRect.adjusted(-kClipMargin, -kClipMargin, kClipMargin, kClipMargin),
                         Qt::ReplaceClip);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(GetLinePen());
    painter->setBrush(Qt::NoBrush);
    painter->drawPolyline(m_vertices.constData(), m_vertices.size());
    const QBrush fill = FillBrush(GetFillColor(), GetOpacity());
    DrawEnding(*painter, m_startPoints, m_startStyle, fill);
    DrawEnding(*painter, m_endPoints, m_endStyle, fill);
    if (IsSelected()) {
        painter->setPen(HandlePen());
        painter->drawPoints(m_vertices.constData(), m_vertices.size());
        DrawSelectionFrame(*painter, m_outerRect);
    }
    painter->restore();
}

int PolyLineAnnotationViewItem::AreaUnderCursor(double x, double y) const
{
    return PointIndex(x, y) < unsigned(m_vertices.size()) ? 3 : 2;
}

unsigned int PolyLineAnnotationViewItem::PointIndex(double x, double y) const
{
    return FirstPointNear(m_vertices, x, y);
}

void PolyLineAnnotationViewItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    PointCursor(AreaUnderCursor(event->pos().x(), event->pos().y()) == 3);
}

void PolyLineAnnotationViewItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    const QPointF at = event->pos();
    if (RecordPress(event, AreaUnderCursor(at.x(), at.y()) == 3)) {
        m_pressArea = AreaUnderCursor(at.x(), at.y());
        m_pressedVertex = PointIndex(at.x(), at.y());
    }
    OpenShapeViewItem::mousePressEvent(event);
}

void PolyLineAnnotationViewItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!IsInEditState() || !IsSelected() || event->buttons() != Qt::LeftButton)
        return;
    SetTooltipVisible(false);
    const QPointF d = event->pos() - event->lastPos();
    if (m_pressArea == 2) {
        m_prediction->SetVisible(true);
        TranslateWithinPage(*m_prediction, GetParentPageItem(), d);
    } else if (m_pressArea == 3 && m_pressedVertex < unsigned(m_prediction->GetPolyLine().size())) {
        m_prediction->SetVisible(true);
        const QPointF moved =
            ClampToPage(*m_prediction, GetParentPageItem(), m_prediction->GetPoint(m_pressedVertex) + d);
        m_prediction->SetPoint(m_pressedVertex, moved);
    }
    m_prediction->update();
    event->accept();
}

void PolyLineAnnotationViewItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    m_prediction->SetVisible(false);
    QVector<QPointF> now = m_prediction->GetPolyLine();
    for (QPointF& vertex : now)
        vertex = m_prediction->mapToItem(this, vertex);
    // Whatever the gesture came to, the preview is back on the item's vertices.
    m_prediction->setTransform(QTransform());
    m_prediction->SetPolyLine(m_vertices);
    const bool qualifies = EndsDrag(event) && !m_vertices.isEmpty();
    if (qualifies && m_pressArea == 2) {
        const QPointF moved = now.isEmpty() ? m_vertices[0] : now[0];
        const QPointF offset = MapToUserSpace(moved) - MapToUserSpace(m_vertices[0]);
        emit ItemMoved(this, offset);
    } else if (qualifies && m_pressArea == 3) {
        if (!OpenShapeModel::SamePoints(now, m_vertices)) {
            const QRectF oldRect = m_model->GetBoundingRect();
            const QVector<QPointF> oldVertices = m_model->GetPolyLine();
            const QRectF newRect = MapToUserSpace(
                Annotation_Utils::CalculateBoundingRect(now, m_startStyle, m_endStyle, GetPenThickness()));
            const QVector<QPointF> newVertices = MapToUserSpace(now);
            emit PolyLineCoordindatesChanged(this, oldRect, oldVertices, newRect, newVertices);
        }
    }
    OpenShapeViewItem::mouseReleaseEvent(event);
}

void PolyLineAnnotationViewItem::ShowModelValues()
{
    ShowModelStyle(*m_model);
    Annotations::LINE_ENDING_STYLE start, end;
    m_model->GetLineEnding(start, end);
    SetLineEndings(start, end);
    UpdateShape();
}

void PolyLineAnnotationViewItem::ShowPropertiesDialog()
{
    InDialogOpenShapeProperties old, chosen;
    QRectF oldRect, newRect;
    const auto extent = [this] { return CalculatePolylineBoundingRect(); };
    if (RunOpenShapeProperties(this, *m_model, m_startStyle, m_endStyle, extent, [this] { ShowModelValues(); }, old,
                               chosen, oldRect, newRect))
        emit InDialogPropertiesChanged(this, old, oldRect, chosen, newRect);
    else
        update();
}

void PolyLineAnnotationViewItem::EndingsChanged()
{
    ComputeEndings();
    RenewPolylineRect();
}

void PolyLineAnnotationViewItem::SetPenThickness(double width)
{
    OpenShapeViewItem::SetPenThickness(width);
    ComputeEndings();
    RenewPolylineRect();
    UpdateShape();
    update();
}

void PolyLineAnnotationViewItem::SetPolyLinePoints(QVector<QPointF> lineInUserSpace)
{
    m_vertices = MapFromUserSpace(lineInUserSpace);
    ComputeEndings();
    UpdateShape();
    RenewPolylineRect();
    m_prediction->setTransform(QTransform());
    m_prediction->SetPolyLine(m_vertices);
    update();
}

void PolyLineAnnotationViewItem::SetBorderRect(QRectF rectInUserSpace)
{
    AnnotationViewItem::SetBorderRect(rectInUserSpace);
    m_prediction->SetBoundingRect(m_prediction->mapRectFromItem(this, GetBorderRect()));
    RenewPolylineRect();
    UpdateShape();
    update();
}

} // namespace KWB
} // namespace Corvanta
