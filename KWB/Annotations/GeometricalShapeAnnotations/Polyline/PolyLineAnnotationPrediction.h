#pragma once
// The drag preview of a polyline annotation: a thin blue chain through the
// vertices with both endings, in its parent page item's coordinates (its
// own transform adds the translation of a whole-polyline drag). It reads
// its first state from the model, follows the model's width, dash pattern
// and endings; the page item feeds it the vertices. Indexes past the last
// vertex are ignored. GUI thread only.

#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapePrediction.h"
#include "KWB/Annotations/Model/PolyLineAnnotation.h"

#include <memory>

namespace Corvanta {
namespace KWB {

class PolyLineAnnotationPrediction : public OpenShapePrediction {
    Q_OBJECT
public:
    PolyLineAnnotationPrediction(std::shared_ptr<PolyLineAnnotation> annotation, QGraphicsItem* parent);
    ~PolyLineAnnotationPrediction() override = default;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    QVector<QPointF> GetPolyLine() const { return m_vertices; }
    // (0, 0) for an index past the last vertex.
    QPointF GetPoint(unsigned int index) const;
    QVector<QPointF> GetFirstEnding() const { return m_firstEnding; }
    QVector<QPointF> GetSecondEnding() const { return m_secondEnding; }

    // Nothing for an index past the last vertex.
    void SetPoint(unsigned int index, const QPointF& point);
    void SetPolyLine(QVector<QPointF> vertices);
    void SetBoundingRect(const QRectF& rect) override;

public slots:
    void SetLineEndingStyle(KWB::Annotations::LINE_ENDING_STYLE first, KWB::Annotations::LINE_ENDING_STYLE second);
    void SetLineWidth(qreal width);

private:
    void ComputeFirst();
    void ComputeSecond();

    QVector<QPointF> m_vertices;
    QVector<QPointF> m_firstEnding;
    QVector<QPointF> m_secondEnding;
    Annotations::LINE_ENDING_STYLE m_firstStyle = Annotations::None;
    Annotations::LINE_ENDING_STYLE m_secondStyle = Annotations::None;
    std::shared_ptr<PolyLineAnnotation> m_annotation;
};

} // namespace KWB
} // namespace Corvanta
