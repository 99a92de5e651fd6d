/*
 * Places one annotation on its page and keeps the two in step. The constructor maps the model
 * rectangle through the page item, puts its position into the transform and its size into
 * m_borderRect; later coordinate and state changes arrive through the annotation's signals, scale
 * and rotation changes through the page item's. Clicks, keys and menu choices leave as signals,
 * whereas the SetStatus slots write to the annotation directly. The context menu is built on first
 * request, so a state announced earlier is held until then.
 */
#include "KWB/Annotations/AnnotationViewItem.h"

#include "KWB/Annotations/AnnotationTooltipDisplay.h"
#include "KWB/Annotations/AnnotationViewPrediciton.h"
#include "KWB/Annotations/Model/StickyNoteAnnotation.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Widgets/Menu.h"

#include <QAction>
#include <QActionGroup>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QLineF>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {

// The argument types of the items' signals under the names they are spelt
// with, for queued connections and spies.
void RegisterItemSignalTypes()
{
    // A static local runs the lambda on the first call only, however many items are constructed.
    static const bool registered = [] {
        qRegisterMetaType<AnnotationViewItem*>("KWB::AnnotationViewItem*");
        qRegisterMetaType<QGraphicsSceneMouseEvent*>("QGraphicsSceneMouseEvent*");
        qRegisterMetaType<QKeyEvent*>("QKeyEvent*");
        qRegisterMetaType<StickyNoteState>("KWB::StickyNoteState");
        qRegisterMetaType<DashPattern>("KWB::DashPattern");
        return true;
    }();
    (void)registered;
}

// The five status entries: their texts and review states, in menu order.
struct StatusEntry {
    const char* text;
    StickyNoteState state;
};
// QT_TRANSLATE_NOOP only marks the texts for extraction; tr() translates them when the menu is
// built. A row's index is also its action's index in m_statusActions, so the two have to stay
// parallel.
const StatusEntry kStatusEntries[5] = {
    {QT_TRANSLATE_NOOP("Corvanta::KWB::AnnotationViewItem", "None"), STATE_NONE},
    {QT_TRANSLATE_NOOP("Corvanta::KWB::AnnotationViewItem", "Accepted"), STATE_ACCEPTED},
    {QT_TRANSLATE_NOOP("Corvanta::KWB::AnnotationViewItem", "Cancelled"), STATE_CANCELLED},
    {QT_TRANSLATE_NOOP("Corvanta::KWB::AnnotationViewItem", "Completed"), STATE_COMPLETED},
    {QT_TRANSLATE_NOOP("Corvanta::KWB::AnnotationViewItem", "Rejected"), STATE_REJECTED},
};

// The entry of the state; -1 for a state without one.
int StatusEntryOf(StickyNoteState state)
{
    for (int i = 0; i < 5; ++i)
        if (kStatusEntries[i].state == state)
            return i;
    return -1;
}

bool IsFinite(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

// Equal up to the rounding of the mappings (a model rectangle mapped back
// into the item it placed lands within a few ulps of its border rectangle).
bool NearlyEqual(double a, double b)
{
    // The tolerance is relative with a floor: values near 500 may differ by 5e-7, values below 1
    // by 1e-9. Without the floor, a comparison with 0 would demand near equality in relative terms
    // and fail on rounding noise.
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

bool NearlyEqual(const QRectF& a, const QRectF& b)
{
    return NearlyEqual(a.x(), b.x()) && NearlyEqual(a.y(), b.y()) && NearlyEqual(a.width(), b.width()) &&
           NearlyEqual(a.height(), b.height());
}

} // namespace

AnnotationViewItem::AnnotationViewItem(AnnotationPtr annotation, MainDocViewPageItem* pageItem, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_annotation(std::move(annotation)), m_pageItem(pageItem)
{
    RegisterItemSignalTypes();
    setFlag(QGraphicsItem::ItemIsFocusable, true);
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    setAcceptHoverEvents(true);
    // Without a page item, model coordinates are used unmapped, here and in the mapping methods.
    if (m_pageItem) {
        m_pageScale = m_pageItem->scale();
        m_pageRotation = m_pageItem->rotation();
    }
    // The margin around the border is 5 units at scale 1 and 1.25 at scale 4, so it stays equally
    // wide on screen as the page is zoomed.
    m_sensitivity = m_pageScale > 0 ? 5.0 / m_pageScale : 5.0;
    QRectF placed;
    if (m_annotation) {
        m_color = m_annotation->GetColor();
        const QRectF model = m_annotation->GetBoundingRect();
        placed = m_pageItem ? m_pageItem->MapFromUserSpace(model) : model;
        // A rectangle beyond what the mapping can hold places the item at
        // its parent's origin, empty.
        if (!IsFinite(placed))
            placed = QRectF();
    }
    // The item's coordinates start at its own top-left corner: a placed rectangle at (100, 50) of
    // size 80 by 20 becomes a border of (0, 0, 80, 20) and a translation by (100, 50).
    m_borderRect = QRectF(0, 0, placed.width(), placed.height());
    UpdateSelectionRect();
    setTransform(QTransform::fromTranslate(placed.x(), placed.y()));
    if (m_annotation) {
        // With this item as the receiver, Qt drops the connections when either side is destroyed.
        connect(m_annotation.get(), &Annotation::AnnotationCoordinatesChanged, this,
                &AnnotationViewItem::SetBorderRect);
        connect(m_annotation.get(), &Annotation::StateChanged, this, &AnnotationViewItem::SetState);
    }
    if (m_pageItem) {
        connect(m_pageItem, &QGraphicsObject::scaleChanged, this, &AnnotationViewItem::UpdateSensitivity);
        connect(m_pageItem, &QGraphicsObject::rotationChanged, this, &AnnotationViewItem::UpdateTotalRotation);
    }
}

AnnotationViewItem::~AnnotationViewItem()
{
    // The tool tip is a child of this item's parent, not of the item, so it would otherwise stay
    // on the page.
    delete m_tooltip.data();
}

void AnnotationViewItem::CreateContextMenu()
{
    // The menus have no parent widget and are held by the unique pointers; the actions belong to
    // this item, and adding them to a menu does not change that.
    m_menu = std::make_unique<Menu>(nullptr);
    m_statusMenu = std::make_unique<Menu>(tr("Set Status"), nullptr);
    m_openPopUpAction = new QAction(tr("Open Pop-Up Note"), this);
    m_replyAction = new QAction(tr("Reply"), this);
    m_deleteAction = new QAction(tr("Delete"), this);
    m_openAllAction = new QAction(tr("Open all Pop-Ups"), this);
    m_minimizeAllAction = new QAction(tr("Minimize All Pop-Ups"), this);
    m_propertiesAction = new QAction(tr("Properties ..."), this);
    m_statusGroup = new QActionGroup(this);
    // Exclusive, so checking one status entry unchecks the previous one; ShowState relies on this.
    m_statusGroup->setExclusive(true);
    for (int i = 0; i < 5; ++i) {
        QAction* action = new QAction(tr(kStatusEntries[i].text), this);
        action->setCheckable(true);
        m_statusGroup->addAction(action);
        m_statusMenu->addAction(action);
        const int state = kStatusEntries[i].state;
        // triggered fires when the user picks an entry, not on setChecked, so showing a state from
        // the model does not send out a new request.
        connect(action, &QAction::triggered, this, [this, state] { EmitStateChanged(state); });
        m_statusActions[i] = action;
    }
    m_menu->addAction(m_openPopUpAction);
    m_menu->addSeparator();
    m_menu->addAction(m_replyAction);
    m_menu->addAction(m_deleteAction);
    m_menu->addSeparator();
    m_menu->addMenu(m_statusMenu.get());
    m_menu->addSeparator();
    m_menu->addAction(m_openAllAction);
    m_menu->addAction(m_minimizeAllAction);
    m_menu->addSeparator();
    m_menu->addAction(m_propertiesAction);
    connect(m_openPopUpAction, &QAction::triggered, this, [this] { OpenPopNote(); });
    connect(m_replyAction, &QAction::triggered, this, [this] { Replay(); });
    connect(m_deleteAction, &QAction::triggered, this, [this] { Delete(); });
    connect(m_openAllAction, &QAction::triggered, this, &AnnotationViewItem::OpenAllPopup);
    connect(m_minimizeAllAction, &QAction::triggered, this, &AnnotationViewItem::MinimizeAllPopup);
    connect(m_propertiesAction, &QAction::triggered, this, [this] { ShowPropertiesDialog(); });
}

void AnnotationViewItem::HideNoteEntries()
{
    // Works on existing actions only; a call before the menu is built has no later effect, as new
    // actions start visible.
    if (m_openPopUpAction)
        m_openPopUpAction->setVisible(false);
    if (m_replyAction)
        m_replyAction->setVisible(false);
}

void AnnotationViewItem::SetSelected(bool selected)
{
    // This flag is separate from QGraphicsItem's own selection; paint and contextMenuEvent go by
    // it.
    m_selected = selected;
    update();
}

void AnnotationViewItem::SetEditable(bool editable)
{
    // Setting the current value again emits nothing.
    if (m_inEditState == editable)
        return;
    m_inEditState = editable;
    emit EditStateChanged(editable);
}

void AnnotationViewItem::Resize(double width, double height)
{
    // boundingRect() is computed from m_borderRect, so the scene has to be told before the
    // rectangle changes, or its index would keep the old area.
    prepareGeometryChange();
    m_borderRect.setWidth(width);
    m_borderRect.setHeight(height);
}

void AnnotationViewItem::AdjustBorderRect(double dLeft, double dTop, double dRight, double dBottom)
{
    prepareGeometryChange();
    m_borderRect.adjust(dLeft, dTop, dRight, dBottom);
}

void AnnotationViewItem::TranslateLocaly(double dx, double dy)
{
    // Multiplied from the left, the step is applied before the existing transform and thus in the
    // item's own units: under a scaling by 2, a dx of 10 moves the item by 20 in its parent.
    setTransform(QTransform::fromTranslate(dx, dy) * transform());
}

void AnnotationViewItem::Translate(double dx, double dy)
{
    // Multiplied from the right, the step comes after the existing transform and is in the
    // parent's units: a dx of 10 moves the item by 10 whatever its scaling.
    setTransform(transform() * QTransform::fromTranslate(dx, dy));
}

QPointF AnnotationViewItem::MapFromUserSpace(const QPointF& point) const
{
    if (!m_pageItem)
        return point;
    // Two steps: the page item turns user space into its own coordinates, then mapFromItem brings
    // these into the item's. MapToUserSpace runs them in reverse.
    return mapFromItem(m_pageItem, m_pageItem->MapFromUserSpace(point));
}

QRectF AnnotationViewItem::MapFromUserSpace(const QRectF& rect) const
{
    if (!m_pageItem)
        return rect;
    // A rotation can swap the corners, so the result is normalized: corners mapped to (30, 10) and
    // (10, 40) give the rectangle at (10, 10), 20 wide and 30 high.
    return QRectF(MapFromUserSpace(rect.topLeft()), MapFromUserSpace(rect.bottomRight())).normalized();
}

QVector<QPointF> AnnotationViewItem::MapFromUserSpace(const QVector<QPointF>& points) const
{
    QVector<QPointF> mapped;
    mapped.reserve(points.size());
    for (const QPointF& p : points)
        mapped.append(MapFromUserSpace(p));
    return mapped;
}

QTransform AnnotationViewItem::MapFromUserSpace(const QTransform& transform) const
{
    // The transform, path and element overloads return the page item's result as it is, without
    // the further step into this item's coordinates that points and rectangles get. The same holds
    // for their MapToUserSpace counterparts.
    return m_pageItem ? m_pageItem->MapFromUserSpace(transform) : transform;
}

QPainterPath AnnotationViewItem::MapFromUserSpace(const QPainterPath& path) const
{
    return m_pageItem ? m_pageItem->MapFromUserSpace(path) : path;
}

QPainterPath::Element AnnotationViewItem::MapFromUserSpace(const QPainterPath::Element& element) const
{
    return m_pageItem ? m_pageItem->MapFromUserSpace(element) : element;
}

QPointF AnnotationViewItem::MapToUserSpace(const QPointF& point) const
{
    if (!m_pageItem)
        return point;
    return m_pageItem->MapToUserSpace(mapToItem(m_pageItem, point));
}

QRectF AnnotationViewItem::MapToUserSpace(const QRectF& rect) const
{
    if (!m_pageItem)
        return rect;
    return QRectF(MapToUserSpace(rect.topLeft()), MapToUserSpace(rect.bottomRight())).normalized();
}

QVector<QPointF> AnnotationViewItem::MapToUserSpace(const QVector<QPointF>& points) const
{
    QVector<QPointF> mapped;
    mapped.reserve(points.size());
    for (const QPointF& p : points)
        mapped.append(MapToUserSpace(p));
    return mapped;
}

QTransform AnnotationViewItem::MapToUserSpace(const QTransform& transform) const
{
    return m_pageItem ? m_pageItem->MapToUserSpace(transform) : transform;
}

QPainterPath AnnotationViewItem::MapToUserSpace(const QPainterPath& path) const
{
    return m_pageItem ? m_pageItem->MapToUserSpace(path) : path;
}

QPainterPath::Element AnnotationViewItem::MapToUserSpace(const QPainterPath::Element& element) const
{
    return m_pageItem ? m_pageItem->MapToUserSpace(element) : element;
}

Menu* AnnotationViewItem::GetContextMenu() const
{
    // Building the menu is hidden behind a const getter, hence the cast. The status actions have
    // to exist before a state that SetState stored earlier can be shown.
    if (!m_menu) {
        auto* self = const_cast<AnnotationViewItem*>(this);
        self->CreateContextMenu();
        self->ExtendContextMenu(*m_menu);
        if (m_statusKnown)
            self->ShowState(m_announcedState);
    }
    // If no state was announced, it is read from the annotation once; afterwards SetState alone
    // keeps the marks current. Without an annotation the state is STATE_UNREADABLE, which matches
    // no row and leaves all entries unchecked.
    if (!m_statusKnown) {
        m_statusKnown = true;
        const StickyNoteState current = m_annotation ? m_annotation->GetAnnotationState() : STATE_UNREADABLE;
        for (int i = 0; i < 5; ++i)
            if (m_statusActions[i])
                m_statusActions[i]->setChecked(kStatusEntries[i].state == current);
    }
    return m_menu.get();
}

void AnnotationViewItem::ShowContextMenu(const QPoint& screenPos)
{
    // exec runs its own event loop and returns when the menu has closed.
    if (Menu* menu = GetContextMenu())
        menu->exec(screenPos);
}

void AnnotationViewItem::SetTooltipVisible(bool visible)
{
    if (!visible) {
        // Destruction waits for the event loop, but the pointer is cleared at once, so
        // IsTooltipVisible answers false straight away.
        if (m_tooltip)
            m_tooltip->deleteLater();
        m_tooltip = nullptr;
        return;
    }
    delete m_tooltip.data();
    m_tooltip = nullptr;
    // The tool tip shares this item's parent, so its place is given in parent coordinates: an item
    // at (100, 50) with a border 80 by 20 has its lower left corner at (100, 70) and the tool tip
    // at (110, 80).
    const QPointF corner = mapToParent(m_borderRect.bottomLeft()) + QPointF(10, 10);
    const QDateTime date = m_annotation ? m_annotation->GetModificationDate() : QDateTime();
    const QString text = m_annotation ? m_annotation->GetAnnotationContent() : QString();
    m_tooltip = new AnnotationTooltipDisplay(corner.x(), corner.y(), date, text, parentItem());
}

bool AnnotationViewItem::IsTooltipVisible() const
{
    return m_tooltip && m_tooltip->isVisible();
}

void AnnotationViewItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // An unselected item draws nothing here; the selection frame is all this method adds.
    if (!m_selected)
        return;
    painter->save();
    painter->setClipRect(boundingRect().adjusted(-1, -1, 1, 1), Qt::ReplaceClip);
    QPen pen(QColor(Qt::blue));
    // A cosmetic pen stays one pixel wide at any zoom.
    pen.setCosmetic(true);
    pen.setWidth(1);
    pen.setStyle(Qt::DashLine);
    pen.setCapStyle(Qt::RoundCap);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(m_selectionRect);
    painter->restore();
}

QRectF AnnotationViewItem::boundingRect() const
{
    return m_borderRect.adjusted(-m_sensitivity, -m_sensitivity, m_sensitivity, m_sensitivity);
}

QPainterPath AnnotationViewItem::shape() const
{
    QPainterPath path;
    // The margin counts as part of the shape, so a click slightly outside a thin or tiny border
    // still hits the item.
    path.addRect(boundingRect());
    return path;
}

void AnnotationViewItem::Delete()
{
    // Only asks for the deletion; the item and its annotation are untouched here.
    emit DeleteRequested(this);
}

void AnnotationViewItem::RequestState(StickyNoteState state)
{
    if (!m_annotation)
        return;
    // Both handlers log and carry on, because an exception that leaves a slot would pass through
    // Qt's event handling, which does not support it.
    try {
        // The reply that holds the state is the caller's.
        std::unique_ptr<StickyNoteAnnotation> reply(m_annotation->SetAnnotationState(state));
    } catch (const Error& error) {
        KWB_LOG << Message(error);
    } catch (...) {
        KWB_LOG << Message("Some unknown exception is caught");
    }
}

void AnnotationViewItem::SetStatusNone()
{
    // This slot and the four after it change the annotation itself, unlike the menu entries, which
    // emit StateChanged.
    RequestState(STATE_NONE);
}
void AnnotationViewItem::SetStatusAccept()
{
    RequestState(STATE_ACCEPTED);
}
void AnnotationViewItem::SetStatusCancelled()
{
    RequestState(STATE_CANCELLED);
}
void AnnotationViewItem::SetStatusCompleted()
{
    RequestState(STATE_COMPLETED);
}
void AnnotationViewItem::SetStatusRejected()
{
    RequestState(STATE_REJECTED);
}

void AnnotationViewItem::SetBorderRect(QRectF rectInUserSpace)
{
    // The rectangle is mapped into the item's present coordinates, so a move shows up in the
    // border while the transform stays: with unit scale, an annotation shifted right by 10 turns
    // (0, 0, 80, 20) into (10, 0, 80, 20). A result that is not finite keeps the old border, and
    // one equal up to rounding causes no repaint.
    const QRectF mapped = MapFromUserSpace(rectInUserSpace);
    if (!IsFinite(mapped) || NearlyEqual(mapped, m_borderRect))
        return;
    prepareGeometryChange();
    m_borderRect = mapped;
    // Has to follow the new border, from which the selection frame is derived.
    UpdateSelectionRect();
    update();
}

void AnnotationViewItem::SetColor(QColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void AnnotationViewItem::SetBorderDashPattern(KWB::DashPattern dashPattern)
{
    if (dashPattern == m_borderDashPattern)
        return;
    m_borderDashPattern = dashPattern;
    update();
}

void AnnotationViewItem::SetBorderLineWidth(double width)
{
    if (width == m_borderLineWidth)
        return;
    m_borderLineWidth = width;
    update();
}

void AnnotationViewItem::EmitStateChanged(int state)
{
    // Menu choices end here; the receiver decides whether the annotation changes.
    emit StateChanged(this, StickyNoteState(state));
}

void AnnotationViewItem::SetState(KWB::StickyNoteState state)
{
    // From now on GetContextMenu no longer reads the state from the annotation, so the announced
    // one is not overwritten.
    m_statusKnown = true;
    if (!m_menu) {
        // Shown when the menu is built; a state without an entry leaves the
        // entries as they are.
        if (state == STATE_UNREADABLE || StatusEntryOf(state) >= 0)
            m_announcedState = state;
        return;
    }
    ShowState(state);
}

void AnnotationViewItem::ShowState(StickyNoteState state)
{
    // The actions are used without a null test, so the menu has to exist; both callers see to
    // that. An unreadable state clears every mark, while a state without an entry leaves the marks
    // alone.
    if (state == STATE_UNREADABLE) {
        for (QAction* action : m_statusActions)
            action->setChecked(false);
        return;
    }
    for (int i = 0; i < 5; ++i)
        if (kStatusEntries[i].state == state)
            m_statusActions[i]->setChecked(true);
}

void AnnotationViewItem::UpdateSensitivity()
{
    if (!m_pageItem)
        return;
    // The margin is part of boundingRect(), so the announcement comes before it changes. Zooming
    // from 1 to 2 takes it from 5 to 2.5, and the selection frame follows.
    prepareGeometryChange();
    m_pageScale = m_pageItem->scale();
    m_sensitivity = m_pageScale > 0 ? 5.0 / m_pageScale : 5.0;
    UpdateSelectionRect();
    update();
}

void AnnotationViewItem::UpdateTotalRotation()
{
    if (!m_pageItem)
        return;
    // Rotation does not enter the bounding rectangle, so a repaint is enough.
    m_pageRotation = m_pageItem->rotation();
    update();
}

void AnnotationViewItem::UpdateSelectionRect()
{
    // Half the margin puts the frame midway between the border and the bounding rectangle: with a
    // margin of 5 it runs 2.5 outside the border and stays inside the area the scene repaints.
    const double half = m_sensitivity / 2;
    m_selectionRect = m_borderRect.adjusted(-half, -half, half, half);
}

void AnnotationViewItem::keyPressEvent(QKeyEvent* event)
{
    emit KeyPresssed(this, event);
}

void AnnotationViewItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // The event stays accepted, which makes this item the mouse grabber, so the matching release
    // arrives here too.
    m_pressPosition = event->scenePos();
}

void AnnotationViewItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A release less than one scene unit from the press is a click: an offset of (0.6, 0.6) is
    // about 0.85 away and counts, (0.8, 0.8) is about 1.13 away and does not.
    if (QLineF(event->scenePos(), m_pressPosition).length() < 1.0)
        MouseClickEvent(event);
}

void AnnotationViewItem::MouseClickEvent(QGraphicsSceneMouseEvent* event)
{
    emit Clicked(this, event);
}

void AnnotationViewItem::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    if (m_selected)
        if (Menu* menu = GetContextMenu())
            menu->exec(event->screenPos());
    // Accepted even when no menu was shown, so the request does not pass on to an item below.
    event->accept();
}

} // namespace KWB
} // namespace Corvanta
