#pragma once
// The overlay of the path editor, a child item of the editor: the handle
// squares of every node, the dashed outline of the path and, once a curve is
// selected, the handles of its control points. It draws the editor's current
// subpaths and covers the editor's area as it grows and shrinks.

#include "KWB/Token_Editing/Model/SubpathInfo.h"

#include <QGraphicsObject>
#include <QList>

namespace Corvanta {
namespace KWB {

class VectorTokenEdit;

class VectorViewPrediction : public QGraphicsObject {
public:
    VectorViewPrediction(QList<SubpathInfoPtr> subpaths, VectorTokenEdit* editor);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QRectF boundingRect() const override;
    // The editor's area is about to change.
    void EditorGeometryChanging() { prepareGeometryChange(); }
    QPainterPath shape() const override;

    // Moves the point and its handle by `delta` and repaints the overlay.
    void TranslatePointLocally(PointInfoPtr point, QPointF delta);

private:
    QList<SubpathInfoPtr> m_subpaths;
    QRectF m_bounds;
    VectorTokenEdit* m_editor;
};

} // namespace KWB
} // namespace Corvanta
