#pragma once
// The select tool (tool 42): a left click on the page that no annotation
// item takes (released less than 1 unit from the press, without Control)
// clears the annotation selection and announces the click.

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

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

signals:
    void MouseClicked(QPointF position);

private:
    AnnotationController* m_controller;
    QPointF m_pressPosition;
};

} // namespace KWB
} // namespace Corvanta
