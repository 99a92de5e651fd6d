/*
 * Holds the preview's vertices in its own coordinates together with their cached bounds, and draws
 * them as a closed outline. Whatever changes the vertices has to call RenewBounds() afterwards,
 * since boundingRect() and the clip in paint() read the cache and not the vertices.
 */
#include "KWB/Annotations/GeometricalShapeAnnotations/Polygon/PolygonAnnotationPrediction.h"

#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapePainting.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Polygon/PolygonAnnotationViewItem.h"

#include <QPainter>

namespace Corvanta {
namespace KWB {

PolygonAnnotationPrediction::PolygonAnnotationPrediction(std::shared_ptr<PolygonAnnotation> model,
                                                         QGraphicsItem* parent)
    : AnnotationViewPrediciton(parent), m_model(std::move(model))
{
    m_pen = QPen(Qt::blue);
    m_pen.setWidth(1);
    m_pen.setCapStyle(Qt::SquareCap);
    if (!m_model)
        return;
    // With any other parent the vertices stay empty, and paint() draws nothing until SetPolygon()
    // supplies some.
    if (auto* item = dynamic_cast<PolygonAnnotationViewItem*>(parent)) {
        m_borderRect = mapRectFromParent(item->GetBorderRect());
        // Vertices pass through two mappings: from user space to the page item's coordinates, then
        // from the parent item to this one.
        for (const QPointF& vertex : item->MapFromUserSpace(QVector<QPointF>(m_model->GetPolygon())))
            m_vertices.append(mapFromParent(vertex));
    }
    RenewBounds();
    m_dashPattern = m_model->GetLineDashPattern();
    OpenShapePainting::ApplyDashPattern(m_pen, m_dashPattern);
    connect(m_model.get(), &PolygonAnnotation::LineDashPatternChanged, this,
            &PolygonAnnotationPrediction::SetDashPattern);
}

void PolygonAnnotationPrediction::RenewBounds()
{
    m_vertexBounds = m_vertices.isEmpty() ? QRectF() : m_vertices.boundingRect();
}

QRectF PolygonAnnotationPrediction::boundingRect() const
{
    // For vertices spanning 0 to 100 this gives -5 to 105, and the clip in paint() reaches one
    // unit further, -6 to 106.
    return m_vertexBounds.adjusted(-5.0, -5.0, 5.0, 5.0);
}

void PolygonAnnotationPrediction::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_vertices.isEmpty())
        return;
    painter->save();
    painter->setClipRect(boundingRect().adjusted(-1.0, -1.0, 1.0, 1.0), Qt::ReplaceClip);
    painter->setPen(m_pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPolygon(m_vertices, Qt::OddEvenFill);
    painter->restore();
}

QPointF PolygonAnnotationPrediction::GetPolygonPoint(unsigned int index) const
{
    return index < unsigned(m_vertices.size()) ? m_vertices[int(index)] : QPointF();
}

void PolygonAnnotationPrediction::SetPoint(unsigned int index, const QPointF& point)
{
    if (index >= unsigned(m_vertices.size()))
        return;
    m_vertices[int(index)] = point;
    // The vertex may be written before this call because boundingRect() depends only on
    // m_vertexBounds, which still holds the old extent here. The call has to come before
    // RenewBounds(), or the scene would not learn of the old area in time.
    prepareGeometryChange();
    RenewBounds();
}

void PolygonAnnotationPrediction::SetBoundingRect(const QRectF& rect)
{
    prepareGeometryChange();
    // Only stored for GetBorderRect(); the painted outline and its bounds come from the vertices.
    m_borderRect = rect;
}

void PolygonAnnotationPrediction::SetPolygon(QPolygonF polygon)
{
    m_vertices = std::move(polygon);
    prepareGeometryChange();
    RenewBounds();
}

void PolygonAnnotationPrediction::SetDashPattern(KWB::DashPattern dashPattern)
{
    m_dashPattern = dashPattern;
    OpenShapePainting::ApplyDashPattern(m_pen, m_dashPattern);
}

} // namespace KWB
} // namespace Corvanta
