/*
 * Keeps a line, its two ending outlines and their enclosing rectangle in step while the user
 * drags. The endings depend on the line, the styles and the line width, and the rectangle depends
 * on the endings, so every full rebuild runs in that order. Painting uses only these stored
 * results.
 */
#include "KWB/Annotations/GeometricalShapeAnnotations/Line/LineAnnotationPrediction.h"

#include "KWB/Annotations/GeometricalShapeAnnotations/Line/LineAnnotationViewItem.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapePainting.h"

#include <QPainter>

namespace Corvanta {
namespace KWB {

using namespace OpenShapePainting;

LineAnnotationPrediction::LineAnnotationPrediction(std::shared_ptr<LineAnnotation> model, QGraphicsItem* parent)
    : OpenShapePrediction(parent), m_model(std::move(model))
{
    // Without a model the preview keeps an empty line and the None endings, and follows no
    // signals.
    if (!m_model)
        return;
    const QVector<QPointF> points = m_model->GetLineCoordinates();
    // The cast succeeds only once the parent's own constructor body has begun; called from a base
    // constructor it would give null and the line would stay empty.
    auto* item = dynamic_cast<LineAnnotationViewItem*>(parent);
    if (item && points.size() == 2)
        m_line = QLineF(mapFromItem(item, item->MapFromUserSpace(points[0])),
                        mapFromItem(item, item->MapFromUserSpace(points[1])));
    // Must come before ComputeEnding, which reads both styles.
    ReadStyle(*m_model, m_startStyle, m_endStyle);
    ComputeEnding(0);
    ComputeEnding(1);
    m_boundingRect = CalculateLineBoundingRect();
    connect(m_model.get(), &LineAnnotation::LineDashPatternChanged, this, &LineAnnotationPrediction::SetDashPattern);
    connect(m_model.get(), &LineAnnotation::EndingStyleChanged, this, &LineAnnotationPrediction::SetLineEndingStyle);
}

// An ending is worked out at the first point of the line it is given, so the far end passes the
// line reversed: for (0,0) to (100,0) it passes (100,0) to (0,0).
void LineAnnotationPrediction::ComputeEnding(unsigned char end)
{
    if (end == 0)
        m_startPoints = Annotation_Utils::CalculateLineEndingPoints(m_line, m_startStyle, m_lineWidth, 9.0);
    else
        m_endPoints = Annotation_Utils::CalculateLineEndingPoints(QLineF(m_line.p2(), m_line.p1()), m_endStyle,
                                                                  m_lineWidth, 9.0);
}

// Works on a fresh set of points and leaves the stored outlines alone. The points are appended, so
// the caller's earlier entries stay.
Annotations::LINE_ENDING_STYLE LineAnnotationPrediction::CalculateLineEndingPoints(unsigned char end,
                                                                                   QVector<QPointF>& points) const
{
    const Annotations::LINE_ENDING_STYLE style = end == 0 ? m_startStyle : m_endStyle;
    const QLineF line = end == 0 ? m_line : QLineF(m_line.p2(), m_line.p1());
    points += Annotation_Utils::CalculateLineEndingPoints(line, style, m_lineWidth, m_extraEndingLength);
    return style;
}

QRectF LineAnnotationPrediction::CalculateLineBoundingRect() const
{
    QVector<QPointF> points{m_line.p1(), m_line.p2()};
    AppendEndingExtent(points, m_startPoints, m_startStyle);
    AppendEndingExtent(points, m_endPoints, m_endStyle);
    return GrownBox(points, 0.0);
}

void LineAnnotationPrediction::SetBoundingRect(const QRectF& rect)
{
    // The scene must be told before the stored rectangle changes, or it may leave traces of the
    // old area.
    prepareGeometryChange();
    m_boundingRect = rect;
}

void LineAnnotationPrediction::SetLine(QLineF line)
{
    m_line = line;
    ComputeEnding(0);
    ComputeEnding(1);
    // Only m_boundingRect has to wait for this call; the line and the endings may change earlier
    // because the rectangle is stored separately.
    prepareGeometryChange();
    m_boundingRect = CalculateLineBoundingRect();
}

void LineAnnotationPrediction::SetLineEndingStyle(KWB::Annotations::LINE_ENDING_STYLE first,
                                                  KWB::Annotations::LINE_ENDING_STYLE second)
{
    m_startStyle = first;
    m_endStyle = second;
    // With None the earlier points stay in the member, so they must be read together with the
    // style, as paint and the bounding box do.
    if (first != Annotations::None)
        ComputeEnding(0);
    if (second != Annotations::None)
        ComputeEnding(1);
    update();
}

void LineAnnotationPrediction::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    StartPainting(*painter, true);
    painter->drawLine(m_line);
    DrawEnding(*painter, m_startPoints, m_startStyle, QBrush(Qt::NoBrush));
    DrawEnding(*painter, m_endPoints, m_endStyle, QBrush(Qt::NoBrush));
}

} // namespace KWB
} // namespace Corvanta
