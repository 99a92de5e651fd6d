#pragma once
// A tool of the custom spreadsheet mode on one page. The page item's custom
// spreadsheet mouse handler forwards hover, press, move and release events
// to these handlers, which are public for that reason.
//
// Placeholder: the handlers do nothing; the custom spreadsheet page editing
// fills it in place.

#include <QGraphicsObject>

namespace Corvanta {
namespace KWB {

class BaseCECTool : public QGraphicsObject {
    Q_OBJECT
public:
    explicit BaseCECTool(QGraphicsItem* parent = nullptr) : QGraphicsObject(parent) {}
    ~BaseCECTool() override = default;

    QRectF boundingRect() const override { return QRectF(); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override { QGraphicsObject::hoverEnterEvent(event); }
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override { QGraphicsObject::hoverMoveEvent(event); }
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override { QGraphicsObject::hoverLeaveEvent(event); }
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override { QGraphicsObject::mousePressEvent(event); }
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override { QGraphicsObject::mouseMoveEvent(event); }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override { QGraphicsObject::mouseReleaseEvent(event); }
};

} // namespace KWB
} // namespace Corvanta
