#pragma once
// The drag preview of an ink annotation: its border rectangle and strokes,
// drawn thin and blue in the preview's own coordinates while the page item
// is moved or scaled. Scaling is a homothety about a pivot point with a
// factor per axis; the rectangle can be moved alone, the strokes and the
// pivot keeping their place on the page, so that a drag of the left or top
// edge keeps the opposite edge fixed. An axis of no extent keeps the factor
// 1. GUI thread only.

#include "KWB/Annotations/AnnotationViewPrediciton.h"
#include "KWB/Annotations/Model/DashPattern.h"
#include "KWB/Annotations/Model/InkAnnotation.h"

#include <QRectF>

#include <memory>

namespace Corvanta {
namespace KWB {

class InkAnnotationPrediction : public AnnotationViewPrediciton {
    Q_OBJECT
public:
    // Starts as a copy of the annotation when the parent is an ink page
    // item; empty otherwise.
    InkAnnotationPrediction(std::shared_ptr<InkAnnotation> annotation, QGraphicsObject* parent);
    ~InkAnnotationPrediction() override = default;

    // New size, top-left corner kept; the strokes scaled about the pivot.
    void Resize(double width, double height) override;
    // The rectangle only; the strokes stay.
    void SetBoundingRect(const QRectF& rect) override;
    void SetPivotPointHomot(const QPointF& point) { m_pivot = point; }
    QPointF GetPivotPointHomot() const { return m_pivot; }
    // Moves the item by (dx, dy) of its parent's units; the strokes and the
    // pivot stay where they are on the page.
    void TranslateBorderRectOnly(double dx, double dy);
    void SetLines(const QVector<Line>& lines);
    QVector<Line> GetLines() const { return m_lines; }
    DashPattern GetDashPattern() const { return m_dashPattern; }
    double GetHorizontalFactor() const { return m_sx; }
    double GetVerticalFactor() const { return m_sy; }

    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

public slots:
    // Kept; it takes no part in the drawing.
    void SetDashPattern(KWB::DashPattern dashPattern) { m_dashPattern = dashPattern; }

private:
    QVector<Line> m_lines;
    DashPattern m_dashPattern;
    QRectF m_rect;
    std::shared_ptr<InkAnnotation> m_annotation;
    QPointF m_pivot;
    double m_sx = 1.0;
    double m_sy = 1.0;
};

} // namespace KWB
} // namespace Corvanta
