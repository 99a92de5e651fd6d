#pragma once
// The tool of value 43: it does nothing with the mouse but offer the tool
// menu on a right click.

#include "KWB/Annotations/Annotation_AbstractTool.h"

namespace Corvanta {
namespace KWB {

class NoOperationAnnotationTool : public Annotation_AbstractTool {
    Q_OBJECT
public:
    explicit NoOperationAnnotationTool(QGraphicsItem* parent) : Annotation_AbstractTool(parent) {}
    ~NoOperationAnnotationTool() override = default;

    QRectF boundingRect() const override { return QRectF(); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override { Annotation_AbstractTool::mousePressEvent(event); }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override
    {
        Annotation_AbstractTool::mouseReleaseEvent(event);
    }
};

} // namespace KWB
} // namespace Corvanta
