#pragma once
// The selection box of page-content editing.
//
// Placeholder: an empty graphics object; the page-content editing component
// fills it in place.

#include <QGraphicsObject>

namespace Corvanta {
namespace KWB {

class BoundingBox : public QGraphicsObject {
    Q_OBJECT
public:
    explicit BoundingBox(QGraphicsItem* parent = nullptr) : QGraphicsObject(parent) {}
    ~BoundingBox() override = default;

    QRectF boundingRect() const override { return QRectF(); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
};

} // namespace KWB
} // namespace Corvanta
