#pragma once
// The select tool (tool 42, and whatever tool is chosen twice): it creates
// nothing; a left click that reaches it (released less than 1 unit from the
// press, unless exactly Control is held) clears the controller's annotation
// selection. A right click offers the tool menu.

#include "KWB/Annotations/Annotation_AbstractTool.h"

#include <QPointF>

namespace Corvanta {
namespace KWB {

class AnnotationController;

class SelectAnnotationTool : public Annotation_AbstractTool {
    Q_OBJECT
public:
    SelectAnnotationTool(AnnotationController* controller, QGraphicsItem* parent);
    ~SelectAnnotationTool() override = default;

    QRectF boundingRect() const override { return QRectF(); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

signals:
    // Never emitted by the tool's own handlers; the controller connects it.
    void MouseClicked(QPointF position);

private:
    QPointF m_leftPressPosition;
    AnnotationController* m_controller;
};

} // namespace KWB
} // namespace Corvanta
