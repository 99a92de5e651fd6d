#pragma once
// The polyline tool (tool 9): each left click fixes the point that follows
// the pointer and starts a new one; "Complete" from the right-click menu
// makes a polyline annotation of the points (the moving point dropped when
// it sits on the last vertex), "Cancel" drops them.

#include "KWB/Annotations/CreationToolGestures.h"

#include <QPolygonF>

namespace Corvanta {
namespace KWB {

class CreatePolyLineAnnotationTool : public PointListCreationTool {
    Q_OBJECT
public:
    explicit CreatePolyLineAnnotationTool(QGraphicsItem* parent);

    QRectF boundingRect() const override { return m_bounds; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;

    QPolygonF GetPolyLine() const { return m_points; }

public slots:
    void CompletePolyLine();
    void CancelPolyLine();

protected:
    bool HasPoints() const override { return !m_points.isEmpty(); }
    void CompleteShape() override { CompletePolyLine(); }
    void CancelShape() override { CancelPolyLine(); }

private:
    void UpdateBounds();

    QRectF m_bounds;
    QPolygonF m_points;
};

} // namespace KWB
} // namespace Corvanta
