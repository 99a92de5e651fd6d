#pragma once
// The selection tool of a page: a left click reports its position, a left
// drag the area dragged out (drawn as a dashed band while it lasts), both in
// page coordinates (user space with y down: page-item coordinates divided by
// the pixels per unit). A release within 1.0 scene units of the press is a
// click.

#include "KWB/Token_Editing/TokenEditAbstractTool.h"

#include <QPointF>
#include <QRectF>

class QGraphicsSceneMouseEvent;

namespace Corvanta {
namespace KWB {

class MainDocViewPageItem;

class TokenEditSelectTool : public TokenEditAbstractTool {
    Q_OBJECT

public:
    TokenEditSelectTool(MainDocViewPageItem* item, QGraphicsItem* layer);
    ~TokenEditSelectTool() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

signals:
    void AreaSelectionChanged(QGraphicsSceneMouseEvent* event, QPointF position);
    void AreaSelectionChanged(QGraphicsSceneMouseEvent* event, QRectF area);

private:
    MainDocViewPageItem* m_item;
    bool m_pressed = false;
    QPointF m_start; // page-item coordinates
    QPointF m_end;   // page-item coordinates
    QPointF m_sceneStart;
};

} // namespace KWB
} // namespace Corvanta
