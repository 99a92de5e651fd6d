/*
 * Keeps the vertices and both line endings of the polyline shown during a drag, and paints them.
 * The endings are derived data: they depend on the two outermost vertices at their end, the style
 * and the line width. SetPoint therefore recalculates just the ending it affects, while
 * SetPolyLine replaces the whole chain. Vertices are held in the preview's own coordinates, so a
 * caller must map them there first.
 */
#include "KWB/Annotations/GeometricalShapeAnnotations/Polyline/PolyLineAnnotationPrediction.h"

#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapePainting.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Polyline/PolyLineAnnotationViewItem.h"
#include "KWB/Util/Model/Geometry.h"

#include <QPainter>

namespace Corvanta {
namespace KWB {

using namespace OpenShapePainting;

PolyLineAnnotationPrediction::PolyLineAnnotationPrediction(std::shared_ptr<PolyLineAnnotation> annotation,
                                                           QGraphicsItem* parent)
    : OpenShapePrediction(parent), m_annotation(std::move(annotation))
{
    if (!m_annotation)
        return;
    // Under any other parent the vertices stay empty. Mapping takes two steps: from user space to
    // the page item's coordinates, then from those to the preview's own.
    if (auto* item = dynamic_cast<PolyLineAnnotationViewItem*>(parent)) {
        m_vertices = item->MapFromUserSpace(m_annotation->GetPolyLine());
        for (QPointF& vertex : m_vertices)
            vertex = mapFromParent(vertex);
    }
    // The styles are read before the rectangle and the endings, which are both calculated from
    // them.
    ReadStyle(*m_annotation, m_firstStyle, m_secondStyle);
    m_boundingRect = Annotation_Utils::CalculateBoundingRect(m_vertices, m_firstStyle, m_secondStyle, m_lineWidth);
    // An ending needs a segment for its direction, hence at least two vertices; with both styles
    // None there is nothing to calculate.
    if (m_vertices.size() >= 2 && !(m_firstStyle == Annotations::None && m_secondStyle == Annotations::None)) {
        ComputeFirst();
        ComputeSecond();
    }
    using Self = PolyLineAnnotationPrediction;
    connect(m_annotation.get(), &PolyLineAnnotation::LineWidthChanged, this, &Self::SetLineWidth);
    connect(m_annotation.get(), &PolyLineAnnotation::LineDashPatternChanged, this, &Self::SetDashPattern);
    connect(m_annotation.get(), &PolyLineAnnotation::LineEndingStyleChanged, this, &Self::SetLineEndingStyle);
}

// The line starts at the end vertex and runs to its neighbour, which gives the ending its
// direction.
void PolyLineAnnotationPrediction::ComputeFirst()
{
    m_firstEnding = m_vertices.size() < 2 ? QVector<QPointF>()
                                          : Annotation_Utils::CalculateLineEndingPoints(
                                                QLineF(m_vertices[0], m_vertices[1]), m_firstStyle, m_lineWidth, 9.0);
}

void PolyLineAnnotationPrediction::ComputeSecond()
{
    const int n = m_vertices.size();
    // The segment is taken backwards, from the last vertex to the one before it, so that it too
    // starts at the end being decorated.
    m_secondEnding = n < 2 ? QVector<QPointF>()
                           : Annotation_Utils::CalculateLineEndingPoints(QLineF(m_vertices[n - 1], m_vertices[n - 2]),
                                                                         m_secondStyle, m_lineWidth, 9.0);
}

QPointF PolyLineAnnotationPrediction::GetPoint(unsigned int index) const
{
    return index < unsigned(m_vertices.size()) ? m_vertices[int(index)] : QPointF();
}

void PolyLineAnnotationPrediction::SetPoint(unsigned int index, const QPointF& point)
{
    const unsigned n = unsigned(m_vertices.size());
    if (index >= n)
        return;
    m_vertices[int(index)] = point;
    // Vertices 0 and 1 fix the first ending, the last two the second. With 5 vertices, index 1
    // renews the first, index 3 the second (3 + 2 >= 5) and index 2 neither; with 2 vertices
    // either index renews both.
    if (index <= 1) {
        if (n < 2 || m_firstStyle == Annotations::None)
            m_firstEnding.clear();
        else
            ComputeFirst();
    }
    if (index + 2 >= n) {
        if (n < 2 || m_secondStyle == Annotations::None)
            m_secondEnding.clear();
        else
            ComputeSecond();
    }
    prepareGeometryChange();
    m_boundingRect = Annotation_Utils::CalculateBoundingRect(m_vertices, m_firstStyle, m_secondStyle, m_lineWidth);
}

void PolyLineAnnotationPrediction::SetPolyLine(QVector<QPointF> vertices)
{
    m_vertices = std::move(vertices);
    if (m_vertices.size() >= 2 && !(m_firstStyle == Annotations::None && m_secondStyle == Annotations::None)) {
        ComputeFirst();
        ComputeSecond();
    }
    prepareGeometryChange();
    m_boundingRect = m_vertices.isEmpty() ? QRectF() : Util::CalculateBoundingRect(m_vertices);
}

// The argument is not used: SetPoint and SetPolyLine derive this preview's rectangle from its
// vertices.
void PolyLineAnnotationPrediction::SetBoundingRect(const QRectF&)
{
    prepareGeometryChange();
}

void PolyLineAnnotationPrediction::SetLineEndingStyle(KWB::Annotations::LINE_ENDING_STYLE first,
                                                      KWB::Annotations::LINE_ENDING_STYLE second)
{
    // Both members are stored first because ComputeFirst and ComputeSecond read the style from
    // them.
    m_firstStyle = first;
    m_secondStyle = second;
    if (m_vertices.size() >= 2 && !(first == Annotations::None && second == Annotations::None)) {
        ComputeFirst();
        ComputeSecond();
    }
}

void PolyLineAnnotationPrediction::SetLineWidth(qreal width)
{
    m_lineWidth = width;
}

void PolyLineAnnotationPrediction::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    StartPainting(*painter, false);
    painter->drawPolyline(m_vertices.constData(), m_vertices.size());
    // The empty brush leaves the endings unfilled.
    DrawEnding(*painter, m_firstEnding, m_firstStyle, QBrush(Qt::NoBrush));
    DrawEnding(*painter, m_secondEnding, m_secondStyle, QBrush(Qt::NoBrush));
}

} // namespace KWB
} // namespace Corvanta
