#pragma once
// The drag preview of a polygon annotation: a thin blue closed outline
// through the vertices, in its own coordinates (its transform adds the
// translation of a whole-polygon drag). It reads its first vertices from
// its parent polygon page item and follows the model's dash pattern; the
// page item feeds it the vertices. Indexes past the last vertex are
// ignored. GUI thread only.

#include "KWB/Annotations/AnnotationViewPrediciton.h"
#include "KWB/Annotations/Model/DashPattern.h"
#include "KWB/Annotations/Model/PolygonAnnotation.h"

#include <QPen>
#include <QPolygonF>

#include <memory>

namespace Corvanta {
namespace KWB {

class PolygonAnnotationPrediction : public AnnotationViewPrediciton {
    Q_OBJECT
public:
    PolygonAnnotationPrediction(std::shared_ptr<PolygonAnnotation> model, QGraphicsItem* parent);
    ~PolygonAnnotationPrediction() override = default;

    // The vertex bounds grown by 5 on every side.
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    QPolygonF GetPolygonPoints() const { return m_vertices; }
    // (0, 0) past the last vertex.
    QPointF GetPolygonPoint(unsigned int index) const;
    // The vertices' bounding rectangle.
    QRectF GetBoundingRect() const { return m_vertexBounds; }
    // The page item's border rectangle, as last given.
    QRectF GetBorderRect() const { return m_borderRect; }
    QPen GetPen() const { return m_pen; }

    void SetPoint(unsigned int index, const QPointF& point);

public slots:
    void SetBoundingRect(const QRectF& rect) override;
    void SetPolygon(QPolygonF polygon);
    void SetDashPattern(KWB::DashPattern dashPattern);

private:
    void RenewBounds();

    QRectF m_borderRect;
    QRectF m_vertexBounds;
    QPolygonF m_vertices;
    DashPattern m_dashPattern;
    std::shared_ptr<PolygonAnnotation> m_model;
    QPen m_pen;
};

} // namespace KWB
} // namespace Corvanta
