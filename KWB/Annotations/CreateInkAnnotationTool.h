#pragma once
// The ink tool (tool 6): a left drag records every pointer position; each
// release offers "Complete" (one ink annotation of all points recorded) and
// "Cancel". A dismissed menu keeps the points, so the next stroke joins the
// previous one.

#include "KWB/Annotations/CreationToolGestures.h"

#include <QPolygonF>

namespace Corvanta {
namespace KWB {

class CreateInkAnnotationTool : public PointListCreationTool {
    Q_OBJECT
public:
    explicit CreateInkAnnotationTool(QGraphicsItem* parent);

    QRectF boundingRect() const override { return m_bounds; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

    QPolygonF GetInkLine() const { return m_points; }

public slots:
    void CompleteInk();
    void CancelInk();

protected:
    bool HasPoints() const override { return !m_points.isEmpty(); }
    void CompleteShape() override { CompleteInk(); }
    void CancelShape() override { CancelInk(); }

private:
    QRectF m_bounds;
    QPolygonF m_points;
};

} // namespace KWB
} // namespace Corvanta
