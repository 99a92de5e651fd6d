#pragma once
// The drag preview of a line annotation: a thin blue outline of the line
// and its two endings, in its parent page item's coordinates (its own
// transform adds the translation of a whole-line drag). It reads its first
// state from the model, follows the model's dash pattern and endings, and
// takes the dragged line through SetLine. The line width is read once.
// GUI thread only.

#include "KWB/Annotations/Model/LineAnnotation.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapePrediction.h"

#include <QLineF>

#include <memory>

namespace Corvanta {
namespace KWB {

class LineAnnotationPrediction : public OpenShapePrediction {
    Q_OBJECT
public:
    LineAnnotationPrediction(std::shared_ptr<LineAnnotation> model, QGraphicsItem* parent);
    ~LineAnnotationPrediction() override = default;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The line and its endings (a Round one by its whole circle), no margin.
    QRectF CalculateLineBoundingRect() const;
    QLineF GetLineCoordinates() const { return m_line; }
    QVector<QPointF> GetStartEndingPoints() const { return m_startPoints; }
    QVector<QPointF> GetEndEndingPoints() const { return m_endPoints; }
    // Appends the ending's points (0 the start, else the end) for the
    // preview's own extra length, 10; answers the style used.
    Annotations::LINE_ENDING_STYLE CalculateLineEndingPoints(unsigned char end, QVector<QPointF>& points) const;

public slots:
    void SetBoundingRect(const QRectF& rect) override;
    void SetLine(QLineF line);
    void SetLineEndingStyle(KWB::Annotations::LINE_ENDING_STYLE first, KWB::Annotations::LINE_ENDING_STYLE second);

private:
    void ComputeEnding(unsigned char end);

    QLineF m_line;
    QVector<QPointF> m_startPoints;
    QVector<QPointF> m_endPoints;
    Annotations::LINE_ENDING_STYLE m_startStyle = Annotations::None;
    Annotations::LINE_ENDING_STYLE m_endStyle = Annotations::None;
    std::shared_ptr<LineAnnotation> m_model;
    const qreal m_extraEndingLength = 10.0;
};

} // namespace KWB
} // namespace Corvanta
