#pragma once
// The draw-table tool: a left drag shows a rubber band limited to the
// section of the page in which the press lay; the release asks for a new
// table with that rectangle in the page's user space.

#include "KWB/CustomExcelConversion/Tools/BaseCECTool.h"

namespace Corvanta {
namespace KWB {

class DrawTableTool : public BaseCECTool {
    Q_OBJECT
public:
    DrawTableTool(MainDocViewPageItem* item, QGraphicsItem* parent);

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    QRectF GetDrawnRect() const { return m_drawnRect; }
    QRectF GetLimitRect() const { return m_limitRect; }

signals:
    void AddNewCECTable(QRectF selectionRect);

private:
    QPointF m_startPoint;
    QRectF m_drawnRect;
    QRectF m_limitRect;
    QRectF m_rawRect;
};

} // namespace KWB
} // namespace Corvanta
