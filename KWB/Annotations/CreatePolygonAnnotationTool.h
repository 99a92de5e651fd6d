#pragma once
// The polygon tool (tool 8): left clicks fix vertices while the pointer
// drags a moving point behind them; a click less than 4 units from the
// first vertex, once three are fixed, or "Complete" from the right-click
// menu closes the shape into a polygon annotation. "Cancel" drops it.

#include "KWB/Annotations/CreationToolGestures.h"

#include <QPolygonF>

namespace Corvanta {
namespace KWB {

class CreatePolygonAnnotationTool : public PointListCreationTool {
    Q_OBJECT
public:
    explicit CreatePolygonAnnotationTool(QGraphicsItem* parent);

    QRectF boundingRect() const override { return m_bounds.adjusted(-10, -10, 10, 10); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;

    QPolygonF GetPolygon() const { return m_points; }

public slots:
    void CompletePolygon();
    void CancelPolygon();

protected:
    bool HasPoints() const override { return !m_points.isEmpty(); }
    void CompleteShape() override { CompletePolygon(); }
    void CancelShape() override { CancelPolygon(); }

private:
    void UpdateBounds();

    QRectF m_bounds;
    QPolygonF m_points;
    int m_fixed = 0;
};

} // namespace KWB
} // namespace Corvanta
