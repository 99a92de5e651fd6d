#pragma once
// The selection tool of a page: a left click reports its position, a left
// drag the area dragged out (drawn as a dashed band while it lasts), both in
// page coordinates (user space with y down). A release within 1 page-item
// unit of the press is a click at the press position; otherwise the area of
// the last move is reported. Every press, move and release is taken.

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

    TokenEditTool GetToolType() const override { return TokenEditSelect; }
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

signals:
    void AreaSelectionChanged(QGraphicsSceneMouseEvent* event, QPointF position);
    void AreaSelectionChanged(QGraphicsSceneMouseEvent* event, QRectF area);

private:
    bool m_pressed = false;
    QPointF m_start; // page-item coordinates
    QPointF m_end;   // page-item coordinates
};

} // namespace KWB
} // namespace Corvanta
