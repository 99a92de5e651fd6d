#pragma once
// An invisible graphics item that only carries child items (one layer of a
// page item). GUI thread only.

#include <QGraphicsItem>

namespace Corvanta {
namespace KWB {

class LayerItem : public QGraphicsItem {
public:
    explicit LayerItem(QGraphicsItem* parent = nullptr) : QGraphicsItem(parent) {}
    QRectF boundingRect() const override { return QRectF(0, 0, 0, 0); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
};

} // namespace KWB
} // namespace Corvanta
