/*
 * Draws the editing marks from the editor's state as it stands at each paint: node squares first,
 * then the dashed outline, then the control handles of the pressed segment. The area comes from
 * the editor as well, so EditorGeometryChanging has to be called before that area changes.
 * TranslatePointLocally changes the given point in place and then repaints.
 */
#include "KWB/Token_Editing/VectorViewPrediction.h"

#include "KWB/Token_Editing/VectorTokenEdit.h"

#include <QPainter>

namespace Corvanta {
namespace KWB {

VectorViewPrediction::VectorViewPrediction(QList<SubpathInfoPtr> subpaths, VectorTokenEdit* editor)
    : QGraphicsObject(editor), m_subpaths(std::move(subpaths)), m_bounds(editor ? editor->boundingRect() : QRectF()),
      m_editor(editor)
{
}

QRectF VectorViewPrediction::boundingRect() const
{
    return m_editor ? m_editor->boundingRect() : m_bounds;
}

QPainterPath VectorViewPrediction::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void VectorViewPrediction::TranslatePointLocally(PointInfoPtr point, QPointF delta)
{
    if (point)
        point->Translate(delta);
    update();
}

void VectorViewPrediction::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!m_editor)
        return;
    QPen pen(Qt::black, 1);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    const QRectF clip = m_editor->boundingRect();
    // Grown by 1 on every side so that lines on the border are not cut: an area of 100 × 50 at
    // (10, 10) clips to 102 × 52 at (9, 9).
    painter->setClipRect(QRectF(clip.x() - 1, clip.y() - 1, clip.width() + 2, clip.height() + 2));
    const auto square = [&](const PointInfoPtr& point) {
        painter->drawRect(QRectF(point->GetLeft(), point->GetTop(), point->GetSide(), point->GetSide()));
    };
    QPainterPath outline;
    for (const SubpathInfoPtr& subpath : m_editor->GetSubpaths()) {
        // Each subpath's outline replaces the previous one.
        outline = subpath->GetPainterPath();
        // A subpath that has only its start point has no segment whose ends would draw the square.
        if (!subpath->noStartPoint && subpath->segments.isEmpty() && subpath->startPoint)
            square(subpath->startPoint);
        painter->setPen(QPen(Qt::black, 1, Qt::SolidLine));
        // Neighbours share a node, so an open run of 3 segments draws 6 squares in 4 places.
        for (const LineInfoPtr& segment : subpath->segments) {
            square(segment->GetBeginPoint());
            square(segment->GetEndPoint());
        }
    }
    pen.setStyle(Qt::DashLine);
    painter->setPen(pen);
    painter->drawPath(outline);
    const LineInfoPtr pressed = m_editor->GetPressedSegment();
    if (m_editor->ShowsControlHandles() && pressed) {
        pen.setStyle(Qt::SolidLine);
        painter->setPen(pen);
        for (const PointInfoPtr& control : pressed->GetControlPoints())
            square(control);
    }
}

} // namespace KWB
} // namespace Corvanta
