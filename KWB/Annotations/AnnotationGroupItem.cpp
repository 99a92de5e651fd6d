/*
 * Keeps a multiple selection in two subtrees: the members hang under the group, their previews
 * under m_prediction, which is itself a child of the group. The press stores a scene position, the
 * moves shift m_prediction alone, and the release turns the shift of the first member's preview
 * into a model-space vector before m_prediction returns to its origin. No annotation is written
 * here; the signals carry the result out. Code that walks childItems() has to filter by type,
 * because the preview group sits among the members.
 */
#include "KWB/Annotations/AnnotationGroupItem.h"

#include "KWB/Annotations/AnnotationViewItem.h"
#include "KWB/Annotations/AnnotationViewPrediciton.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QLineF>

#include <cmath>

namespace Corvanta {
namespace KWB {

void AnnotationGroupPrediction::SetVisible(bool visible)
{
    for (QGraphicsItem* child : childItems())
        if (AnnotationViewPrediciton* preview = dynamic_cast<AnnotationViewPrediciton*>(child))
            preview->SetVisible(visible);
    setVisible(visible);
}

AnnotationGroupItem::AnnotationGroupItem(MainDocViewPageItem* pageItem, QGraphicsItem* parent)
    : QObject(nullptr), QGraphicsItemGroup(parent), m_pageItem(pageItem)
{
    // The static initializer registers the type once per process, under the spelling the signals
    // use.
    static const int groupType = qRegisterMetaType<AnnotationGroupItem*>("KWB::AnnotationGroupItem*");
    (void)groupType;
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    setFlag(QGraphicsItem::ItemIsFocusable, true);
    setSelected(true);
    setFocus(Qt::OtherFocusReason);
    setAcceptHoverEvents(true);
    // As a child of the group, the preview group shares its coordinates and is destroyed with it.
    m_prediction = new AnnotationGroupPrediction(this);
    m_prediction->hide();
}

AnnotationGroupItem::~AnnotationGroupItem()
{
    // The previews belong to their members: each goes back to its member
    // before the preview group (a child of this group) is destroyed.
    for (AnnotationViewItem* member : GetChildItems())
        if (AnnotationViewPrediciton* preview = member->GetAnnotationPredictionItem())
            if (preview->parentItem() == m_prediction)
                preview->setParentItem(member);
}

void AnnotationGroupItem::AddItemToGroup(AnnotationViewItem* item)
{
    if (!item)
        return;
    addToGroup(item);
    // The item may bring its preview along as a child; taking the preview out lets a drag move it
    // while the item stays put.
    if (AnnotationViewPrediciton* preview = item->GetAnnotationPredictionItem())
        m_prediction->addToGroup(preview);
}

void AnnotationGroupItem::RemoveItemFromGroup(AnnotationViewItem* item)
{
    if (!item || item->parentItem() != this)
        return;
    AnnotationViewPrediciton* preview = item->GetAnnotationPredictionItem();
    // Taken out while the item is still a member; removeFromGroup hands the preview to the preview
    // group's parent, which is this group.
    if (preview && preview->parentItem() == m_prediction)
        m_prediction->removeFromGroup(preview);
    removeFromGroup(item);
    if (!preview)
        return;
    // setParentItem keeps the local position, not the scene position, so the preview may jump
    // here. The lines below measure the gap in the item's coordinates and take it back: a corner
    // at (12, 7) against a border corner at (0, 0) gives moveBy(-12, -7).
    preview->setParentItem(item);
    const QPointF corner = item->mapFromItem(preview, preview->boundingRect().topLeft());
    const QPointF offset = corner - item->GetBorderRect().topLeft();
    preview->moveBy(-offset.x(), -offset.y());
}

QList<AnnotationViewItem*> AnnotationGroupItem::GetChildItems() const
{
    QList<AnnotationViewItem*> members;
    for (QGraphicsItem* child : childItems())
        if (AnnotationViewItem* member = dynamic_cast<AnnotationViewItem*>(child))
            members.append(member);
    return members;
}

QRectF AnnotationGroupItem::GetBorderRect() const
{
    QRectF united;
    // Uniting with the null start rectangle yields the other operand, so the origin is not drawn
    // into the result.
    for (AnnotationViewItem* member : GetChildItems())
        united |= member->mapRectToItem(member->GetParentPageItem(), member->GetBorderRect());
    return united;
}

AnnotationViewItem* AnnotationGroupItem::ItemAt(double x, double y) const
{
    for (AnnotationViewItem* member : GetChildItems())
        if (member->shape().contains(member->mapFromItem(this, QPointF(x, y))))
            return member;
    return nullptr;
}

// The members paint themselves as child items; the empty body also suppresses the selection
// rectangle QGraphicsItemGroup would draw.
void AnnotationGroupItem::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

QPainterPath AnnotationGroupItem::shape() const
{
    QPainterPath united;
    for (AnnotationViewItem* member : GetChildItems())
        united = united.united(member->mapToItem(this, member->shape()));
    return united;
}

void AnnotationGroupItem::keyPressEvent(QKeyEvent* event)
{
    emit KeyPressed(event);
}

void AnnotationGroupItem::hoverMoveEvent(QGraphicsSceneHoverEvent*)
{
    setCursor(Qt::ArrowCursor);
}

void AnnotationGroupItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        // An ignored press is offered to the items below. A left press stays accepted, which makes
        // the group the mouse grabber and brings it the moves and the release.
        event->ignore();
        return;
    }
    m_pressPosition = event->scenePos();
}

void AnnotationGroupItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // The comparison is exact: with a second button held as well, the preview stands still.
    if (event->buttons() != Qt::LeftButton)
        return;
    // Shown once per drag: every step would walk all member previews.
    if (!m_prediction->isVisible()) {
        m_prediction->SetVisible(true);
        setCursor(Qt::SizeAllCursor);
    }
    // The step in the page's coordinates decides the direction; the preview
    // moves by the same step in the group's coordinates, so that it follows
    // the pointer at any zoom.
    const QPointF groupStep = mapFromScene(event->scenePos()) - mapFromScene(event->lastScenePos());
    if (m_pageItem) {
        const QPointF pageStep =
            m_pageItem->mapFromScene(event->scenePos()) - m_pageItem->mapFromScene(event->lastScenePos());
        // Both rectangles are in page coordinates, so the edges compare directly with the sign of
        // pageStep.
        const QRectF r = m_prediction->mapRectToItem(m_pageItem, m_prediction->boundingRect());
        const QRectF p = m_pageItem->boundingRect();
        QPointF allowed;
        // Each axis is tested alone, and only against the edge it heads for, so a preview stopped
        // at one edge can still slide along it or turn back. With a page bottom of 600 and a
        // preview bottom of 598, a step of 10 passes whole and ends at 608; the next downward step
        // is refused, an upward one is not.
        if ((pageStep.y() < 0 && r.top() > p.top()) || (pageStep.y() > 0 && r.bottom() < p.bottom()))
            allowed.setY(groupStep.y());
        if ((pageStep.x() < 0 && r.left() > p.left()) || (pageStep.x() > 0 && r.right() < p.right()))
            allowed.setX(groupStep.x());
        // One move for both directions: each move re-indexes every preview.
        if (!allowed.isNull())
            m_prediction->moveBy(allowed.x(), allowed.y());
    } else {
        m_prediction->moveBy(groupStep.x(), groupStep.y());
    }
    event->accept();
}

void AnnotationGroupItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_releasePosition = event->scenePos();
    // Control has to be the sole modifier, and the pointer has to stay within one scene unit of
    // the press.
    if (event->modifiers() == Qt::ControlModifier && QLineF(m_pressPosition, m_releasePosition).length() < 1.0) {
        const QPointF at = mapFromScene(event->scenePos());
        if (AnnotationViewItem* member = ItemAt(at.x(), at.y())) {
            emit ItemClickedWithCtrlOn(member);
            event->accept();
        }
        return;
    }
    if (std::fabs(m_pressPosition.x() - m_releasePosition.x()) <= 1e-12 &&
        std::fabs(m_pressPosition.y() - m_releasePosition.y()) <= 1e-12)
        return;
    m_prediction->SetVisible(false);
    const QList<AnnotationViewItem*> members = GetChildItems();
    QPointF translation;
    if (!members.isEmpty()) {
        AnnotationViewItem* first = members.first();
        // The members move as one, so the first stands for all. Reading the preview instead of the
        // pointer keeps the stop at the page edge in the result: corners mapped to (110, 52) and
        // (100, 50) give a translation of (10, 2). This has to happen before the preview group is
        // set back to (0, 0).
        if (AnnotationViewPrediciton* preview = first->GetAnnotationPredictionItem()) {
            const QPointF moved = first->MapToUserSpace(first->mapFromItem(preview, preview->boundingRect().topLeft()));
            translation = moved - first->MapToUserSpace(first->GetBorderRect().topLeft());
        } else {
            // A member without a preview of its own: the preview group's
            // step, taken through the member into model space.
            translation = first->MapToUserSpace(first->mapFromItem(this, m_prediction->pos())) -
                          first->MapToUserSpace(first->mapFromItem(this, QPointF(0, 0)));
        }
    }
    // The preview lies on the members again.
    m_prediction->setPos(0, 0);
    // Emitted last, so that directly connected slots find the preview hidden and back at its
    // origin.
    if (!members.isEmpty())
        emit GroupMoved(this, translation);
    event->accept();
}

} // namespace KWB
} // namespace Corvanta
