#pragma once
// A tool of the custom spreadsheet mode on one page: a graphics child of the
// page item's tables layer, whose coordinates are the page item's. The page
// item's custom spreadsheet mouse handler forwards hover, press, move and
// release events to these handlers, which are public for that reason; here
// they do nothing. The mappings add the step between the tool and the page
// item to the page item's user-space mappings.

#include "KWB/Actions/Model/ToolValues.h"

#include <QGraphicsObject>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <QVector>

namespace Corvanta {
namespace KWB {

class MainDocViewPageItem;

class BaseCECTool : public QGraphicsObject {
    Q_OBJECT
public:
    explicit BaseCECTool(CEC::Tool type = CEC::ToolNone, MainDocViewPageItem* item = nullptr,
                         QGraphicsItem* parent = nullptr);
    ~BaseCECTool() override = default;

    CEC::Tool GetToolType() const { return m_type; }
    MainDocViewPageItem* GetPageItem() const { return m_item; }

    QRectF boundingRect() const override { return QRectF(); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

    void hoverEnterEvent(QGraphicsSceneHoverEvent*) override {}
    void hoverMoveEvent(QGraphicsSceneHoverEvent*) override {}
    void hoverLeaveEvent(QGraphicsSceneHoverEvent*) override {}
    void mousePressEvent(QGraphicsSceneMouseEvent*) override {}
    void mouseMoveEvent(QGraphicsSceneMouseEvent*) override {}
    void mouseReleaseEvent(QGraphicsSceneMouseEvent*) override {}

    QPointF MapFromUserSpace(const QPointF& point) const;
    QRectF MapFromUserSpace(const QRectF& rect) const;
    QVector<QPointF> MapFromUserSpace(const QVector<QPointF>& points) const;
    QTransform MapFromUserSpace(const QTransform& transform) const;
    QPointF MapToUserSpace(const QPointF& point) const;
    QRectF MapToUserSpace(const QRectF& rect) const;
    QVector<QPointF> MapToUserSpace(const QVector<QPointF>& points) const;
    QTransform MapToUserSpace(const QTransform& transform) const;

private:
    MainDocViewPageItem* m_item;
    CEC::Tool m_type;
};

} // namespace KWB
} // namespace Corvanta
