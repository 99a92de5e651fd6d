#pragma once
// The selection of several annotations of one page, dragged together.
//
// The members are the group's child items that are annotation page items;
// each member's preview lives in the group's preview group while the member
// is in the group. During a left drag only the preview follows the pointer,
// and it stops at the page's edge (at most one step beyond it); the release
// reports one translation in model space (GroupMoved), which the controller
// applies to every member as one undoable move. A Ctrl-click on a member
// reports the member (ItemClickedWithCtrlOn); keys are passed on
// (KeyPressed). A group without members or without a page item answers
// empty results and reports no move. GUI thread only.

#include <QGraphicsItemGroup>
#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

class QKeyEvent;

namespace Corvanta {
namespace KWB {

class AnnotationViewItem;
class MainDocViewPageItem;

// The previews of the members.
class AnnotationGroupPrediction : public QGraphicsItemGroup {
public:
    explicit AnnotationGroupPrediction(QGraphicsItem* parent) : QGraphicsItemGroup(parent) {}
    // SetVisible of every member preview, then the group itself.
    void SetVisible(bool visible);
};

class AnnotationGroupItem : public QObject, public QGraphicsItemGroup {
    Q_OBJECT

public:
    AnnotationGroupItem(MainDocViewPageItem* pageItem, QGraphicsItem* parent);
    ~AnnotationGroupItem() override;

    // Keeps the item's scene position; its preview joins the preview group.
    void AddItemToGroup(AnnotationViewItem* item);
    // The item and its preview leave; the preview is a child of the item
    // again, its top-left corner on the item's border rectangle's.
    void RemoveItemFromGroup(AnnotationViewItem* item);
    QList<AnnotationViewItem*> GetChildItems() const;
    // The members' border rectangles in their page item, united.
    QRectF GetBorderRect() const;
    // The first member (child order) whose shape holds the point, given in
    // the group's coordinates; null when none does.
    AnnotationViewItem* ItemAt(double x, double y) const;
    AnnotationGroupPrediction* GetPrediction() const { return m_prediction; }
    MainDocViewPageItem* GetPageItem() const { return m_pageItem; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    // The members' shapes in the group's coordinates, united.
    QPainterPath shape() const override;

signals:
    void KeyPressed(QKeyEvent* event);
    void GroupMoved(KWB::AnnotationGroupItem* invoker, QPointF translatioVector);
    void ItemClickedWithCtrlOn(KWB::AnnotationViewItem*);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    MainDocViewPageItem* m_pageItem;
    QPointF m_pressPosition;
    QPointF m_releasePosition;
    AnnotationGroupPrediction* m_prediction;
};

} // namespace KWB
} // namespace Corvanta
