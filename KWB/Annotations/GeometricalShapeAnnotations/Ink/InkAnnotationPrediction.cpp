/*
 * Keeps a copy of an ink annotation's rectangle and strokes in the preview's own coordinates and
 * changes that copy during a drag, not the model. The page item moves or resizes it step by step,
 * reads the result at release and then sets it back.
 */
#include "KWB/Annotations/GeometricalShapeAnnotations/Ink/InkAnnotationPrediction.h"

#include "KWB/Annotations/GeometricalShapeAnnotations/Ink/InkAnnotationViewItem.h"

#include <QPainter>

namespace Corvanta {
namespace KWB {

InkAnnotationPrediction::InkAnnotationPrediction(std::shared_ptr<InkAnnotation> annotation, QGraphicsObject* parent)
    : AnnotationViewPrediciton(parent), m_annotation(std::move(annotation))
{
    if (!m_annotation)
        return;
    // The item passes itself from the body of its own constructor, where the cast already finds
    // its type.
    if (auto* item = qobject_cast<InkAnnotationViewItem*>(parent)) {
        m_rect = mapRectFromItem(item, item->MapFromUserSpace(m_annotation->GetBoundingRect()));
        const QVector<Line> lines = m_annotation->GetLines();
        m_lines.reserve(lines.size());
        for (const Line& line : lines)
            m_lines.append(mapFromItem(item, QPolygonF(item->MapFromUserSpace(line))));
    }
    m_dashPattern = m_annotation->GetLineDashPattern();
    connect(m_annotation.get(), &InkAnnotation::LineDashPatternChanged, this,
            &InkAnnotationPrediction::SetDashPattern);
}

// Scales the strokes as they stand, so successive calls multiply while m_sx and m_sy hold the last
// factors. From 100 to 150 wide the factor is 1.5: with the pivot at 10, a point at 30 goes to 40.
void InkAnnotationPrediction::Resize(double width, double height)
{
    // An axis without extent cannot be scaled: it keeps its points.
    m_sx = m_rect.width() != 0 ? width / m_rect.width() : 1.0;
    m_sy = m_rect.height() != 0 ? height / m_rect.height() : 1.0;
    prepareGeometryChange();
    m_rect.setWidth(width);
    m_rect.setHeight(height);
    for (Line& line : m_lines)
        for (QPointF& p : line)
            p = QPointF(m_pivot.x() + (p.x() - m_pivot.x()) * m_sx, m_pivot.y() + (p.y() - m_pivot.y()) * m_sy);
    update();
}

void InkAnnotationPrediction::SetBoundingRect(const QRectF& rect)
{
    prepareGeometryChange();
    m_rect = rect;
}

// The transform carries the item by d and the subtraction takes d off again: with dx 5, a point at
// 12 becomes 7 and still shows at 12.
void InkAnnotationPrediction::TranslateBorderRectOnly(double dx, double dy)
{
    setTransform(QTransform::fromTranslate(dx, dy), true);
    const QPointF d(dx, dy);
    m_pivot -= d;
    for (Line& line : m_lines)
        for (QPointF& p : line)
            p -= d;
    update();
}

void InkAnnotationPrediction::SetLines(const QVector<Line>& lines)
{
    m_lines = lines;
    update();
}

void InkAnnotationPrediction::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->drawRects(&m_rect, 1);
    painter->setClipRect(m_rect.adjusted(-1, -1, 1, 1), Qt::ReplaceClip);
    painter->setPen(QPen(QBrush(Qt::blue), 1, Qt::SolidLine));
    for (const Line& line : m_lines)
        painter->drawPolyline(line.constData(), line.size());
}

} // namespace KWB
} // namespace Corvanta
