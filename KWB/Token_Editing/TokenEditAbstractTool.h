#pragma once
// A tool of page-content editing on one page, on the page item's
// token-editing layer. The page item's token-edit mouse handler forwards its
// hover, press, move, release and double-click events, with positions in
// page-item coordinates, to these handlers, which are public for that
// reason. The tool itself covers no area, so the scene never picks it.

#include <QGraphicsObject>

namespace Corvanta {
namespace KWB {

class TokenEditAbstractTool : public QGraphicsObject {
    Q_OBJECT

public:
    explicit TokenEditAbstractTool(QGraphicsItem* parent = nullptr);
    ~TokenEditAbstractTool() override;

    QRectF boundingRect() const override { return QRectF(); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override { QGraphicsObject::hoverEnterEvent(event); }
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override { QGraphicsObject::hoverMoveEvent(event); }
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override { QGraphicsObject::hoverLeaveEvent(event); }
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override { QGraphicsObject::mousePressEvent(event); }
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override { QGraphicsObject::mouseMoveEvent(event); }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override { QGraphicsObject::mouseReleaseEvent(event); }
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override
    {
        QGraphicsObject::mouseDoubleClickEvent(event);
    }
};

} // namespace KWB
} // namespace Corvanta
