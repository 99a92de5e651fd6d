/*
 * Keeps the derived geometry of an open shape in step with its vertices, ending styles and pen,
 * and turns mouse gestures into change requests. Data runs one way: ShapeVertices() feeds
 * ComputeEndings(), vertices and endings feed ShapeBox(), and that box becomes the rectangles that
 * boundingRect() and paint() use, so endings have to be recomputed before the rectangle. A press
 * stores what was hit, a move shifts the preview, and a release compares the preview with the item
 * and passes the difference on as a request.
 */
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapeViewItem.h"

#include "KWB/Annotations/AnnotationViewPrediciton.h"
#include "KWB/Annotations/Model/OpenShapeModelSupport.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapePainting.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QPainter>

namespace Corvanta {
namespace KWB {

using namespace OpenShapePainting;

namespace {

const double kEndingSize = 9.0;
const double kClipMargin = 5.0;

} // namespace

void OpenShapeViewItem::SetLineEnding(unsigned int index, KWB::Annotations::LINE_ENDING_STYLE style)
{
    // The index is unsigned, so this one test also drops a negative value converted by the caller.
    if (index > 1)
        return;
    if (index == 0)
        m_startStyle = style;
    else
        m_endStyle = style;
    EndingsChanged();
    update();
}

void OpenShapeViewItem::SetLineEndings(KWB::Annotations::LINE_ENDING_STYLE firstEndStyle,
                                       KWB::Annotations::LINE_ENDING_STYLE secondEndStyle)
{
    m_startStyle = firstEndStyle;
    m_endStyle = secondEndStyle;
    EndingsChanged();
    update();
}

void OpenShapeViewItem::ComputeEndings()
{
    m_startPoints.clear();
    m_endPoints.clear();
    const QVector<QPointF> vertices = ShapeVertices();
    const int n = vertices.size();
    if (n < 2)
        return;
    const double width = GetPenThickness();
    // Both segments run from the shape's end inward. With vertices A, B, C the start ending gets
    // A-B and the end ending gets C-B; with two vertices the same segment is used in both
    // directions.
    m_startPoints =
        Annotation_Utils::CalculateLineEndingPoints(QLineF(vertices[0], vertices[1]), m_startStyle, width, kEndingSize);
    m_endPoints = Annotation_Utils::CalculateLineEndingPoints(QLineF(vertices[n - 1], vertices[n - 2]), m_endStyle,
                                                              width, kEndingSize);
}

QRectF OpenShapeViewItem::ShapeBox() const
{
    QVector<QPointF> points = ShapeVertices();
    AppendEndingExtent(points, m_startPoints, m_startStyle);
    AppendEndingExtent(points, m_endPoints, m_endStyle);
    return GrownBox(points, GetPenThickness());
}

void OpenShapeViewItem::SetShapeRect(const QRectF& rect)
{
    prepareGeometryChange();
    m_shapeRect = rect;
    // With a sensitivity of 8 the outer rectangle lies 4 outside the shape rectangle while
    // boundingRect() reaches 8, so the selection frame stays within the item's bounds.
    const double half = GetSensitivity() / 2.0;
    m_outerRect = rect.adjusted(-half, -half, half, half);
}

void OpenShapeViewItem::AdjustToShapeRect(const QRectF& rect)
{
    // Has to precede SetShapeRect(), which overwrites the rectangle these differences are taken
    // from. Each edge moves by its own amount: a left edge going from 10 to 7 gives -3, a right
    // edge going from 50 to 54 gives 4.
    AdjustBorderRect(rect.left() - m_shapeRect.left(), rect.top() - m_shapeRect.top(),
                     rect.right() - m_shapeRect.right(), rect.bottom() - m_shapeRect.bottom());
    SetShapeRect(rect);
}

void OpenShapeViewItem::EndingsChanged()
{
    ComputeEndings();
    RenewShapeRect();
}

void OpenShapeViewItem::VerticesChanged()
{
    ComputeEndings();
    RenewShapeRect();
    ResetPreview();
    UpdateShape();
    update();
}

QRectF OpenShapeViewItem::boundingRect() const
{
    const double s = GetSensitivity();
    return m_shapeRect.adjusted(-s, -s, s, s);
}

QPainterPath OpenShapeViewItem::shape() const
{
    return m_shape;
}

void OpenShapeViewItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QVector<QPointF> vertices = ShapeVertices();
    // Leaves before save(), so the early return needs no matching restore().
    if (vertices.size() < 2)
        return;
    painter->save();
    painter->setClipRect(m_shapeRect.adjusted(-kClipMargin, -kClipMargin, kClipMargin, kClipMargin), Qt::ReplaceClip);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(GetLinePen());
    painter->setBrush(Qt::NoBrush);
    PaintBody(*painter);
    const QBrush fill = FillBrush(GetFillColor(), GetOpacity());
    DrawEnding(*painter, m_startPoints, m_startStyle, fill);
    DrawEnding(*painter, m_endPoints, m_endStyle, fill);
    if (IsSelected()) {
        painter->setPen(HandlePen());
        painter->drawPoints(vertices.constData(), vertices.size());
        DrawSelectionFrame(*painter, m_outerRect);
    }
    painter->restore();
}

void OpenShapeViewItem::SetPenThickness(double width)
{
    // Comes first because ComputeEndings() and ShapeBox() both read GetPenThickness().
    StrokedShapeViewItem::SetPenThickness(width);
    ComputeEndings();
    RenewShapeRect();
    UpdateShape();
    update();
}

void OpenShapeViewItem::SetBorderRect(QRectF rectInUserSpace)
{
    AnnotationViewItem::SetBorderRect(rectInUserSpace);
    // The argument is in user space, so the preview is given GetBorderRect() instead, read after
    // the base call and mapped from this item's coordinates into the preview's own.
    if (AnnotationViewPrediciton* preview = GetAnnotationPredictionItem())
        preview->SetBoundingRect(preview->mapRectFromItem(this, GetBorderRect()));
    RenewShapeRect();
    UpdateShape();
    update();
}

void OpenShapeViewItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    const QVector<QPointF> vertices = ShapeVertices();
    PointCursor(FirstPointNear(vertices, event->pos().x(), event->pos().y()) < unsigned(vertices.size()));
}

void OpenShapeViewItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    const QVector<QPointF> vertices = ShapeVertices();
    const unsigned int near = FirstPointNear(vertices, event->pos().x(), event->pos().y());
    // FirstPointNear() gives the vertex count when nothing is near: with three vertices, 0 to 2 is
    // a hit and 3 is a miss.
    const bool onVertex = near < unsigned(vertices.size());
    // Both fields change together and only for a recorded press, so an unrecorded one leaves the
    // previous pair in place.
    if (RecordPress(event, onVertex)) {
        m_vertexPress = onVertex;
        m_pressedVertex = near;
    }
    StrokedShapeViewItem::mousePressEvent(event);
}

void OpenShapeViewItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    AnnotationViewPrediciton* preview = GetAnnotationPredictionItem();
    // The comparison is exact: a move with the left and another button held down does not drag.
    if (!preview || !IsInEditState() || !IsSelected() || event->buttons() != Qt::LeftButton)
        return;
    SetTooltipVisible(false);
    // The step since the previous move event, not the distance from the press, because the preview
    // already holds the earlier steps.
    const QPointF d = event->pos() - event->lastPos();
    if (m_vertexPress) {
        DragPreviewVertex(m_pressedVertex, d);
    } else {
        preview->SetVisible(true);
        TranslateWithinPage(*preview, GetParentPageItem(), d);
    }
    preview->update();
    event->accept();
}

void OpenShapeViewItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (AnnotationViewPrediciton* preview = GetAnnotationPredictionItem()) {
        preview->SetVisible(false);
        // Has to be read before ResetPreview(), which would otherwise replace the dragged
        // positions with the item's own.
        const QVector<QPointF> now = PreviewVertices();
        // Whatever the gesture came to, the preview is back on the item's
        // vertices.
        ResetPreview();
        const QVector<QPointF> vertices = ShapeVertices();
        const bool qualifies = EndsDrag(event) && !vertices.isEmpty();
        if (qualifies && !m_vertexPress) {
            // A whole-shape drag shifts all vertices equally, so the first one stands for the
            // move. Without preview vertices the move comes out as zero.
            const QPointF moved = now.isEmpty() ? vertices[0] : now[0];
            // Subtracting two mapped points cancels the origin of user space and leaves a pure
            // displacement.
            emit ItemMoved(this, MapToUserSpace(moved) - MapToUserSpace(vertices[0]));
        } else if (qualifies && !OpenShapeModel::SamePoints(now, vertices)) {
            VerticesDragged(now);
        }
    }
    StrokedShapeViewItem::mouseReleaseEvent(event);
}

} // namespace KWB
} // namespace Corvanta
