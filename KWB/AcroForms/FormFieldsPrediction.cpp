#include "KWB/AcroForms/FormFieldsPrediction.h"

#include "KWB/AcroForms/EditHoverIndicatorBorder.h"
#include "KWB/AcroForms/FormFieldsControler.h"
#include "KWB/Views/BasicPageItem.h"

#include <QBrush>
#include <QCursor>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPen>

namespace Corvanta {
namespace KWB {

namespace {

// Zones in the order a hover move tests them.
constexpr int HoverOrder[8] = {0, 1, 2, 7, 3, 6, 5, 4};

QRectF PageBounds(const FormFieldsControler* controller)
{
    const BasicPageItem* page = controller ? controller->GetPageItem() : nullptr;
    return page ? page->boundingRect() : QRectF();
}

} // namespace

FormFieldsPrediction::FormFieldsPrediction(FormFieldsControler* controller, QGraphicsItem* parent)
    : QObject(controller), QGraphicsRectItem(parent), m_controller(controller)
{
    setAcceptHoverEvents(true);
    setFlag(QGraphicsItem::ItemIsFocusable, true);
    SetColor(Qt::transparent, Qt::transparent);
}

void FormFieldsPrediction::SetColor(QColor fill, QColor pen)
{
    setBrush(QBrush(fill, Qt::SolidPattern));
    QPen outline(pen);
    outline.setJoinStyle(Qt::RoundJoin);
    setPen(outline);
}

void FormFieldsPrediction::SetGeometry(const QRectF& rect)
{
    if (rect == m_geometry && rect == this->rect())
        return;
    prepareGeometryChange();
    setRect(rect);
    m_geometry = rect;
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    m_startPosition = QPointF(x, y);
    m_left = x;
    m_top = y;
    m_right = x + w;
    m_bottom = y + h;
    m_zones[0] = QRectF(x, y, 3, 3);
    m_zones[1] = QRectF(x, y + h / 2 - 2, 2, 4);
    m_zones[2] = QRectF(x, y + h - 3, 3, 3);
    m_zones[3] = QRectF(x + w / 2 - 2, y + h - 2, 4, 2);
    m_zones[4] = QRectF(x + w - 3, y + h - 3, 3, 3);
    m_zones[5] = QRectF(x + w - 2, y + h / 2 - 2, 2, 4);
    m_zones[6] = QRectF(x + w - 3, y, 3, 3);
    m_zones[7] = QRectF(x + w / 2 - 2, y, 4, 2);
}

void FormFieldsPrediction::SetSelected(bool selected)
{
    m_selected = selected;
    if (m_hoverFrame)
        m_hoverFrame->SetSelected(selected);
}

void FormFieldsPrediction::SetFocus(bool focus)
{
    m_focus = focus;
    if (m_hoverFrame)
        m_hoverFrame->SetFocus(focus);
}

QPointF FormFieldsPrediction::CurrentTopLeftPoint() const
{
    return mapToParent(rect().topLeft());
}

int FormFieldsPrediction::ZoneAt(QPointF point) const
{
    for (int zone : HoverOrder)
        if (m_zones[zone].contains(point))
            return zone;
    return Inside;
}

Qt::CursorShape FormFieldsPrediction::CursorOf(int zone, unsigned int rotation)
{
    static constexpr Qt::CursorShape Upright[8] = {Qt::SizeFDiagCursor, Qt::SplitHCursor, Qt::SizeBDiagCursor,
                                                   Qt::SplitVCursor,    Qt::SizeFDiagCursor, Qt::SplitHCursor,
                                                   Qt::SizeBDiagCursor, Qt::SplitVCursor};
    static constexpr Qt::CursorShape Sideways[8] = {Qt::SizeBDiagCursor, Qt::SplitVCursor, Qt::SizeFDiagCursor,
                                                    Qt::SplitHCursor,    Qt::SizeBDiagCursor, Qt::SplitVCursor,
                                                    Qt::SizeFDiagCursor, Qt::SplitHCursor};
    if (zone < 0 || zone >= Inside)
        return Qt::ArrowCursor;
    return (rotation % 180) == 0 ? Upright[zone] : Sideways[zone];
}

void FormFieldsPrediction::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    m_zone = ZoneAt(event->pos());
    setCursor(CursorOf(m_zone, m_controller ? m_controller->GetPageRotation() : 0));
    QGraphicsRectItem::hoverMoveEvent(event);
}

void FormFieldsPrediction::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    if (m_hoverFrame)
        m_hoverFrame->SetHover(true);
    QGraphicsRectItem::hoverEnterEvent(event);
}

void FormFieldsPrediction::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    if (m_hoverFrame)
        m_hoverFrame->SetHover(false);
    QGraphicsRectItem::hoverLeaveEvent(event);
}

void FormFieldsPrediction::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_changed = false;
    m_menu = true;
    event->accept();
    if (!m_controller)
        return;
    const QPointF pressed = mapToParent(event->pos());
    if (m_zone != Inside) {
        m_controller->SetScrollingEnabled(false);
        SetColor(QColor(204, 224, 236), QColor(153, 193, 218));
        m_controller->UpdateSelection(event->button(), true, m_selected, this, QPointF(), QPointF());
        return;
    }
    // A right press in the focused field keeps the selection for the menu.
    if (m_focus && event->button() == Qt::RightButton)
        return;
    m_controller->UpdateSelection(event->button(), false, m_selected, this, m_startPosition, pressed);
}

void FormFieldsPrediction::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    m_changed = true;
    if (m_zone == Inside)
        return;
    const QPointF p = event->pos();
    QRectF next;
    switch (m_zone) {
    case 0: next = QRectF(p, QPointF(m_right, m_bottom)); break;
    case 1: next = QRectF(QPointF(p.x(), m_top), QPointF(m_right, m_bottom)); break;
    case 2: next = QRectF(p, QPointF(m_right, m_top)); break;
    case 3: next = QRectF(QPointF(m_left, m_top), QPointF(m_right, p.y())); break;
    case 4: next = QRectF(QPointF(m_left, m_top), p); break;
    case 5: next = QRectF(QPointF(m_left, m_top), QPointF(p.x(), m_bottom)); break;
    case 6: next = QRectF(QPointF(m_left, m_bottom), p); break;
    case 7: next = QRectF(QPointF(m_left, p.y()), QPointF(m_right, m_bottom)); break;
    default: return;
    }
    next = next.normalized();
    const QRectF bounds = PageBounds(m_controller);
    if (!bounds.contains(p))
        next = next.intersected(bounds);
    if (next != rect()) {
        prepareGeometryChange();
        setRect(next);
    }
}

void FormFieldsPrediction::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    if (m_zone == Inside || !m_controller)
        return;
    m_controller->SetScrollingEnabled(true);
    SetColor(Qt::transparent, Qt::transparent);
    if (m_changed) {
        const QRectF resized = rect();
        prepareGeometryChange();
        setRect(m_geometry);
        m_controller->EmitFormFieldHasToResize(m_orderNumber, resized);
    }
}

void FormFieldsPrediction::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    event->accept();
    if (m_changed || !m_menu)
        return;
    m_menu = false;
    setCursor(Qt::ArrowCursor);
    if (m_controller)
        m_controller->ShowFormFieldContextMenu(event->screenPos());
}

void FormFieldsPrediction::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    if (m_controller)
        m_controller->EmitShowPropertiesDialog();
}

PredictionGroupItem::PredictionGroupItem(FormFieldsControler* controller, QGraphicsItem* parent)
    : QGraphicsItemGroup(parent), m_controller(controller)
{
    setZValue(1000);
}

void PredictionGroupItem::SetGeometry(const QRectF& rect)
{
    setPos(rect.topLeft());
    m_selection = rect;
    m_top = rect.top();
    m_bottom = rect.bottom();
    m_left = rect.left();
    m_right = rect.right();
}

void PredictionGroupItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    if (!m_movable || !m_controller)
        return;
    m_moved = true;
    const BasicPageItem* page = m_controller->GetPageItem();
    if (!page)
        return;
    const QPointF p = page->mapFromScene(event->scenePos());
    const QPointF d = p - m_last;
    m_displacement += d;
    const QRectF b = page->boundingRect();
    m_rightPassed = m_right + m_displacement.x() >= b.right();
    m_leftPassed = b.left() >= m_left + m_displacement.x();
    m_topPassed = b.top() >= m_top + m_displacement.y();
    m_bottomPassed = m_bottom + m_displacement.y() >= b.bottom();
    const double w = m_selection.width(), h = m_selection.height();
    QPointF at = pos();
    if (m_rightPassed && m_topPassed) {
        at = QPointF(b.right() - w, b.top());
    } else if (m_rightPassed && m_bottomPassed) {
        at = QPointF(b.right() - w, b.bottom() - h);
    } else if (m_rightPassed) {
        at = QPointF(b.right() - w, at.y() + d.y());
    } else if (m_leftPassed && m_topPassed) {
        at = QPointF(b.left(), b.top());
    } else if (m_leftPassed && m_bottomPassed) {
        at = QPointF(b.left(), b.bottom() - h);
    } else if (m_leftPassed) {
        at = QPointF(b.left(), at.y() + d.y());
    } else if (m_topPassed) {
        at = QPointF(at.x() + d.x(), m_bottomPassed ? b.bottom() - h : b.top());
    } else if (m_bottomPassed) {
        at = QPointF(at.x() + d.x(), b.bottom() - h);
    } else {
        at += d;
    }
    setPos(at);
    m_rightPassed = m_leftPassed = m_topPassed = m_bottomPassed = false;
    m_last = p;
}

void PredictionGroupItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    m_displacement = QPointF();
    if (m_controller)
        m_controller->DestroyGroup(m_movable, m_moved);
    m_moved = false;
}

} // namespace KWB
} // namespace Corvanta
