#pragma once
// A tool that turns mouse gestures on a page into an annotation. The page
// item's annotation mouse handler forwards hover, press, move and release
// events to these handlers, which are public for that reason.
//
// The handlers do nothing here; the tools override those they use. A tool
// may ask for another tool (from its context menu) through ToolChanged.

#include "KWB/Actions/ToolValues.h"

#include <QGraphicsObject>

namespace Corvanta {
namespace KWB {

class Annotation_AbstractTool : public QGraphicsObject {
    Q_OBJECT
public:
    explicit Annotation_AbstractTool(QGraphicsItem* parent = nullptr) : QGraphicsObject(parent) {}
    ~Annotation_AbstractTool() override = default;

    QRectF boundingRect() const override { return QRectF(); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override { QGraphicsObject::hoverEnterEvent(event); }
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override { QGraphicsObject::hoverMoveEvent(event); }
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override { QGraphicsObject::hoverLeaveEvent(event); }
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override { QGraphicsObject::mousePressEvent(event); }
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override { QGraphicsObject::mouseMoveEvent(event); }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override { QGraphicsObject::mouseReleaseEvent(event); }

signals:
    void ToolChanged(ANNOTATION_TOOL tool);
};

} // namespace KWB
} // namespace Corvanta
