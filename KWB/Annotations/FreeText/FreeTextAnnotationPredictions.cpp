/*
 * Draws the blue preview outlines of a free text drag and works out how much room they need. The
 * view item feeds the first class a text box and callout points in the preview's own coordinates;
 * each such change recomputes the bounding rectangle, which paint also takes as the base of its
 * clip. The second class keeps one rectangle that serves as outline, bounds and clip. Nothing here
 * changes the annotation.
 */
#include "KWB/Annotations/FreeText/FreeTextAnnotationPredictions.h"

#include "KWB/Annotations/Model/FreeTextAnnotation.h"
#include "KWB/Annotations/FreeText/FreeTextAnnotationViewItem.h"
#include "KWB/Util/Model/Geometry.h"

#include <QPainter>
#include <QPen>

namespace Corvanta {
namespace KWB {

QVector<QPointF> FreeTextEndingExtentPoints(const QVector<QPointF>& callout, Annotations::LINE_ENDING_STYLE style,
                                            double width)
{
    // The ending takes its direction from the first segment, so a callout with fewer than two
    // points has no ending to measure.
    if (callout.size() < 2)
        return {};
    QVector<QPointF> points =
        Annotation_Utils::CalculateLineEndingPoints(QLineF(callout[0], callout[1]), style, width, 9.0);
    // A circle comes back as centre and radii, and radii are no position to build bounds from:
    // centre (50, 40) with radii (4, 4) becomes the corners (46, 36) and (54, 44).
    if (style == Annotations::Circle && points.size() == 2) {
        const QPointF centre = points[0], radii = points[1];
        points = {centre - radii, centre + radii};
    }
    return points;
}

FreeTextAnnotationViewItemPrediction::FreeTextAnnotationViewItemPrediction(
    std::shared_ptr<FreeTextAnnotation> annotation, QGraphicsItem* parent)
    : AnnotationViewPrediciton(parent), m_annotation(std::move(annotation))
{
    if (!m_annotation)
        return;
    // The geometry is read through the free text view item, which maps user space to its own
    // coordinates; with another parent the box and callout stay empty until they are set.
    if (auto* item = dynamic_cast<FreeTextAnnotationViewItem*>(parent)) {
        m_editRect = mapRectFromParent(item->MapFromUserSpace(m_annotation->GetTextEditRect()));
        for (const QPointF& point : item->MapFromUserSpace(m_annotation->GetCalloutCoordinates()))
            m_calloutLine.append(mapFromParent(point));
        QVector<QPointF> points = m_calloutLine;
        points << m_editRect.topLeft() << m_editRect.bottomRight();
        m_boundingRect = Util::CalculateBoundingRect(points);
    }
    m_dashPattern = m_annotation->GetDashPattern();
    m_lineWidth = m_annotation->GetLineWidth();
    m_endingStyle = m_annotation->GetCalloutEndingStyle();
}

void FreeTextAnnotationViewItemPrediction::SetVisible(bool visible)
{
    m_editRectVisible = visible;
    m_calloutLineVisible = visible;
}

void FreeTextAnnotationViewItemPrediction::SetEditRect(const QRectF& rect)
{
    m_editRect = rect;
    UpdateBoundingRect();
}

void FreeTextAnnotationViewItemPrediction::SetCalloutLine(QVector<QPointF> points)
{
    m_calloutLine = std::move(points);
    UpdateBoundingRect();
}

void FreeTextAnnotationViewItemPrediction::TranslatePointLocaly(unsigned int index, QPointF delta)
{
    // The index counts from zero. The view item passes its one-based point number minus 1u, so a
    // number of 0 would wrap to a huge value and be dropped here.
    if (index >= unsigned(m_calloutLine.size()))
        return;
    m_calloutLine[int(index)] += delta;
    UpdateBoundingRect();
}

void FreeTextAnnotationViewItemPrediction::UpdateBoundingRect()
{
    // Qt must hear of the change while boundingRect() still returns the old rectangle, or traces
    // of the old outline can stay on the screen.
    prepareGeometryChange();
    m_boundingRect = CalculateBoundingRect();
}

QRectF FreeTextAnnotationViewItemPrediction::CalculateBoundingRect() const
{
    QVector<QPointF> points = m_calloutLine;
    points += FreeTextEndingExtentPoints(m_calloutLine, m_endingStyle, m_lineWidth);
    points << m_editRect.topLeft() << m_editRect.bottomRight();
    return Util::CalculateBoundingRect(points);
}

void FreeTextAnnotationViewItemPrediction::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    // The pen is one unit wide and centred on the outline, so half of it lies outside the bounds;
    // the clip is one unit larger to let it through.
    painter->setClipRect(m_boundingRect.adjusted(-1, -1, 1, 1), Qt::ReplaceClip);
    QPen pen(QColor(Qt::blue));
    pen.setWidthF(1.0);
    const QVector<double> qtDashes = Util::MapDashPatternFromPDFToQt(m_dashPattern.dashes);
    bool usable = qtDashes.size() >= 2;
    // A list with fewer than two entries or with a negative one leaves the pen solid, as does the
    // pair 1, 0, a dash without a gap.
    for (const double d : qtDashes)
        usable = usable && d >= 0.0;
    if (usable && qtDashes != QVector<double>{1.0, 0.0}) {
        pen.setDashPattern(QVector<qreal>(qtDashes.begin(), qtDashes.end()));
        pen.setDashOffset(m_dashPattern.phase);
    }
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    if (m_editRectVisible)
        painter->drawRect(m_editRect);
    if (m_calloutLineVisible && (m_calloutLine.size() == 2 || m_calloutLine.size() == 3)) {
        painter->drawPolyline(QPolygonF(m_calloutLine));
        // Painting needs the raw points: drawEllipse takes a centre and radii, not the box corners
        // that FreeTextEndingExtentPoints makes of them.
        const QVector<QPointF> points = Annotation_Utils::CalculateLineEndingPoints(
            QLineF(m_calloutLine[0], m_calloutLine[1]), m_endingStyle, m_lineWidth, 9.0);
        switch (m_endingStyle) {
        case Annotations::Square:
        case Annotations::Diamond:
        case Annotations::ClosedArrow:
        case Annotations::RClosedArrow: painter->drawPolygon(QPolygonF(points)); break;
        case Annotations::OpenArrow:
        case Annotations::Butt:
        case Annotations::ROpenArrow:
        case Annotations::Slash: painter->drawPolyline(QPolygonF(points)); break;
        case Annotations::Circle:
            if (points.size() == 2)
                painter->drawEllipse(points[0], points[1].x(), points[1].y());
            break;
        default: break;
        }
    }
    painter->restore();
}

FreeTextAnnotationEditAreaPrediction::FreeTextAnnotationEditAreaPrediction(QGraphicsItem* parent)
    : QGraphicsItem(parent)
{
}

void FreeTextAnnotationEditAreaPrediction::SetBoundingRect(const QRectF& rect)
{
    prepareGeometryChange();
    m_rect = rect;
}

void FreeTextAnnotationEditAreaPrediction::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setClipRect(m_rect.adjusted(-1, -1, 1, 1), Qt::ReplaceClip);
    painter->setPen(QPen(QColor(Qt::blue), 1.0));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(m_rect);
    painter->restore();
}

} // namespace KWB
} // namespace Corvanta
