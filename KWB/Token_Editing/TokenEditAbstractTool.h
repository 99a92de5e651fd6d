#pragma once
// A tool of page-content editing on one page, a child of one of the page
// item's layers at the layer's origin (the layers have no transform, so the
// tool's coordinates are the page item's). The page item's token-edit mouse
// handler forwards its hover, press, move, release and double-click events to
// these handlers, which are public for that reason.

#include "KWB/Token_Editing/Model/TokenInfo.h"

#include <QGraphicsObject>

namespace Corvanta {
namespace KWB {

class MainDocViewPageItem;

class TokenEditAbstractTool : public QGraphicsObject {
    Q_OBJECT

public:
    explicit TokenEditAbstractTool(MainDocViewPageItem* item = nullptr, QGraphicsItem* parent = nullptr);
    ~TokenEditAbstractTool() override;

    virtual TokenEditTool GetToolType() const = 0;
    MainDocViewPageItem* GetPageItem() const { return m_pageItem; }

    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override { QGraphicsObject::hoverEnterEvent(event); }
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override { QGraphicsObject::hoverMoveEvent(event); }
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override { QGraphicsObject::hoverLeaveEvent(event); }
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override { QGraphicsObject::mousePressEvent(event); }
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override { QGraphicsObject::mouseMoveEvent(event); }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override { QGraphicsObject::mouseReleaseEvent(event); }
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override
    {
        QGraphicsObject::mouseDoubleClickEvent(event);
    }

protected:
    MainDocViewPageItem* m_pageItem;
};

} // namespace KWB
} // namespace Corvanta
