#pragma once
// The line tool (tool 7): a left drag longer than 5 units becomes a line
// annotation from the press point to the release point; a shorter one
// creates nothing and stays drawn until the next drag.

#include "KWB/Annotations/CreationToolGestures.h"

#include <QLineF>

namespace Corvanta {
namespace KWB {

class CreateLineAnnotationTool : public CreateAnnotation {
    Q_OBJECT
public:
    explicit CreateLineAnnotationTool(QGraphicsItem* parent);

    QRectF boundingRect() const override { return m_bounds; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

    QLineF GetLine() const { return m_line; }

private:
    QRectF m_bounds;
    QPointF m_pressPoint;
    QLineF m_line;
    QPen m_pen;
};

} // namespace KWB
} // namespace Corvanta
