#pragma once
// A tool that turns mouse gestures on a page into annotations. The
// annotation controller makes one per page as a child of the page item's
// layer 0; the page item's annotation mouse handler forwards hover, press,
// move and release events to these handlers, which are public for that
// reason. Layer and tool sit at the page item's origin, so event positions
// are the tool's coordinates.
//
// The base keeps the tool context menu (a right click, press and release
// less than 1 unit apart, opens it; choosing an entry emits ToolChanged with
// its tool value) and maps between tool coordinates and page user space
// (page-item coordinates divided by the page item's pixels per unit). A tool
// whose parent is not a layer of a page item has neither menu nor mapping.
// GUI thread only.

#include "KWB/Actions/Model/ToolValues.h"

#include <QGraphicsObject>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>
#include <QVector>

#include <memory>
#include <vector>

class QAction;

namespace Corvanta {
namespace KWB {

class MainDocViewPageItem;
class Menu;

class Annotation_AbstractTool : public QGraphicsObject {
    Q_OBJECT
public:
    explicit Annotation_AbstractTool(QGraphicsItem* parent = nullptr);
    ~Annotation_AbstractTool() override;

    // Every tool draws its own preview; the base draws nothing.
    QRectF boundingRect() const override { return QRectF(); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

    MainDocViewPageItem* GetPageItem() const { return m_pageItem; }
    // The top-level tool menu; null without a page item.
    Menu* GetContextMenu() const { return m_contextMenu.get(); }

    QPointF MapToUserSpace(const QPointF& point) const;
    QRectF MapToUserSpace(const QRectF& rect) const;
    QVector<QPointF> MapToUserSpace(const QVector<QPointF>& points) const;
    QTransform MapToUserSpace(const QTransform& transform) const;
    QPointF MapFromUserSpace(const QPointF& point) const;
    QRectF MapFromUserSpace(const QRectF& rect) const;
    QVector<QPointF> MapFromUserSpace(const QVector<QPointF>& points) const;
    QTransform MapFromUserSpace(const QTransform& transform) const;

public slots:
    virtual void HideContextMenu();
    // Runs the menu modally at the screen position (rounded); returns when it
    // closes.
    virtual void ShowContextMenu(QPointF screenPos);

    void EmitToolChangedSignal(int value);

public:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;

signals:
    void ToolChanged(KWB::ANNOTATION_TOOL tool);

protected:
    // The position of the last right press (the screen tool keeps its left
    // presses here too).
    QPointF m_rightPressPosition;

private:
    void BuildContextMenu();

    MainDocViewPageItem* m_pageItem = nullptr;
    // Menus and actions go with the tool. The sub-menus are owned here, not
    // by their parent menu, and are destroyed before it.
    std::unique_ptr<Menu> m_contextMenu;
    std::vector<std::unique_ptr<Menu>> m_subMenus;
    std::vector<std::unique_ptr<QAction>> m_actions;
};

} // namespace KWB
} // namespace Corvanta
