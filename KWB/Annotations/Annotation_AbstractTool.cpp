/*
 * Gives an annotation tool its right-click menu for switching tools and its mapping between its
 * own coordinates and page user space. The page item, looked up during construction, decides both:
 * without it no menu is built and every mapping returns its argument. A chosen menu entry travels
 * from its action through a signal mapper to EmitToolChangedSignal, which announces the entry's
 * number as ToolChanged. The menu opens on the release of a right click that hardly moved, not on
 * the context-menu event.
 */
#include "KWB/Annotations/Annotation_AbstractTool.h"

#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Widgets/Menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QSignalMapper>

namespace Corvanta {
namespace KWB {

namespace {

// One menu entry: the number emitted when it is chosen, and its untranslated label, which also
// serves as the translation key.
struct ToolEntry {
    int value;
    const char* text;
};

// The top-level entries before and after the "Stamp" sub-menu.
const ToolEntry kFirstEntries[] = {
    {1, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Caret")},
    {2, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create File Attachment")},
    {3, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Free Text")},
    {4, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Free Text With Callouts")},
    {5, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Circle")},
    {6, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Ink")},
    {7, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Line")},
    {8, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Polygon")},
    {9, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Poly line")},
    {10, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Square")},
};
// Numbering resumes at 33 because 11 to 32 belong to the stamp tables. "Select tool" is no
// creation entry, yet it takes the same route to ToolChanged.
const ToolEntry kLastEntries[] = {
    {33, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Highlight")},
    {34, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Link")},
    {35, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Movie")},
    {36, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Sound")},
    {37, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Squiggly")},
    {38, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Sticky note")},
    {39, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Strikeout")},
    {40, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Underline")},
    {41, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Screen")},
    {42, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Select tool")},
};
// The stamp sub-menus in menu order (the tool value is the stamp type
// minus 3; 18 has no entry).
const ToolEntry kBusinessStamps[] = {
    {11, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Approved")},
    {19, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Not Approved")},
    {14, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Draft")},
    {15, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Final")},
    {12, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Completed")},
    {13, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Confidential")},
    {17, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create For Public Release")},
    {20, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Not For Public Release")},
    {16, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create For Comment")},
    {22, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Void")},
    {21, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Preliminary Results")},
};
const ToolEntry kSignHereStamps[] = {
    {27, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Witness")},
    {25, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Initial")},
    {26, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Sign Here")},
    {24, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Accepted")},
    {23, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Rejected")},
};
// Two labels also occur among the business stamps, so only the number tells them apart: "Create
// Approved" is 28 here and 11 there, "Create Confidential" 29 and 13.
const ToolEntry kDynamicStamps[] = {
    {32, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Revised")},
    {31, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Reviewed")},
    {30, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Received")},
    {28, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Approved")},
    {29, QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Create Confidential")},
};

} // namespace

// Expects the tool's parent to be a direct child of the page item, since the page item is sought
// as the grandparent. A grandparent that is no graphics object, or one of another class, yields
// null and the tool gets no menu.
Annotation_AbstractTool::Annotation_AbstractTool(QGraphicsItem* parent) : QGraphicsObject(parent)
{
    if (parent && parent->parentItem())
        m_pageItem = dynamic_cast<MainDocViewPageItem*>(parent->parentItem()->toGraphicsObject());
    if (m_pageItem)
        BuildContextMenu();
}

// Defaulted here, where Menu is a complete type, as deleting the owned menus requires.
Annotation_AbstractTool::~Annotation_AbstractTool() = default;

void Annotation_AbstractTool::BuildContextMenu()
{
    // One mapper serves every menu level, so all entries end in a single connection; as a child of
    // the tool it is deleted with it.
    auto* mapper = new QSignalMapper(this);
    auto fill = [&](Menu* menu, const ToolEntry* begin, const ToolEntry* end) {
        for (const ToolEntry* entry = begin; entry != end; ++entry) {
            // The actions have no QObject parent and adding one to a menu does not pass ownership,
            // so m_actions must keep them alive as long as the menus show them. The label is
            // translated here, once, under the context the tables were marked with.
            m_actions.push_back(std::make_unique<QAction>(
                QCoreApplication::translate("Corvanta::KWB::Annotation_AbstractTool", entry->text), nullptr));
            QAction* action = m_actions.back().get();
            menu->addAction(action);
            mapper->setMapping(action, entry->value);
            // Picks the map() overload without arguments, which finds the number through the
            // sender; the action must therefore be connected to the mapper directly.
            connect(action, &QAction::triggered, mapper, qOverload<>(&QSignalMapper::map));
        }
    };
    auto subMenu = [&](const char* title) {
        m_subMenus.push_back(std::make_unique<Menu>(
            QCoreApplication::translate("Corvanta::KWB::Annotation_AbstractTool", title), nullptr));
        // The raw pointer stays valid when m_subMenus grows, because only the owning pointers
        // move, not the menus.
        return m_subMenus.back().get();
    };
    m_contextMenu = std::make_unique<Menu>();
    Menu* stamps = subMenu(QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Stamp"));
    Menu* business = subMenu(QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Business Stamps"));
    Menu* signHere = subMenu(QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Sign Here Stamps"));
    Menu* dynamic = subMenu(QT_TRANSLATE_NOOP("Corvanta::KWB::Annotation_AbstractTool", "Dynamic Stamps"));
    fill(m_contextMenu.get(), std::begin(kFirstEntries), std::end(kFirstEntries));
    // The position of this call sets the place of "Stamp": eleventh, after the ten first entries
    // and before the ten last ones.
    m_contextMenu->addMenu(stamps);
    fill(m_contextMenu.get(), std::begin(kLastEntries), std::end(kLastEntries));
    stamps->addMenu(business);
    stamps->addMenu(signHere);
    stamps->addMenu(dynamic);
    fill(business, std::begin(kBusinessStamps), std::end(kBusinessStamps));
    fill(signHere, std::begin(kSignHereStamps), std::end(kSignHereStamps));
    fill(dynamic, std::begin(kDynamicStamps), std::end(kDynamicStamps));
    connect(mapper, &QSignalMapper::mappedInt, this, &Annotation_AbstractTool::EmitToolChangedSignal);
}

void Annotation_AbstractTool::HideContextMenu()
{
    if (m_contextMenu)
        m_contextMenu->hide();
}

// Blocks until the menu closes; a choice emits ToolChanged before this returns. Does nothing when
// no menu was built.
void Annotation_AbstractTool::ShowContextMenu(QPointF screenPos)
{
    if (m_contextMenu)
        m_contextMenu->exec(screenPos.toPoint());
}

// The cast checks no range; the tables supply 1 to 42 without 18.
void Annotation_AbstractTool::EmitToolChangedSignal(int value)
{
    emit ToolChanged(ANNOTATION_TOOL(value));
}

// The empty overrides suppress the repaint that QGraphicsItem requests by default on hover enter
// and leave.
void Annotation_AbstractTool::hoverEnterEvent(QGraphicsSceneHoverEvent*) {}
void Annotation_AbstractTool::hoverMoveEvent(QGraphicsSceneHoverEvent*) {}
void Annotation_AbstractTool::hoverLeaveEvent(QGraphicsSceneHoverEvent*) {}

void Annotation_AbstractTool::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        m_rightPressPosition = event->pos();
    // Accepting the press makes this item the mouse grabber; otherwise the matching release would
    // not arrive here.
    event->accept();
}

void Annotation_AbstractTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
}

void Annotation_AbstractTool::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // Both positions are in item coordinates. Press at (10, 10) and release at (10.6, 10.6) is
    // about 0.85 apart and opens the menu; release at (11, 10) is exactly 1.0 and does not.
    if (event->button() == Qt::RightButton && QLineF(m_rightPressPosition, event->pos()).length() < 1.0)
        ShowContextMenu(event->screenPos());
    event->accept();
}

void Annotation_AbstractTool::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    // Accepted without showing anything, so the event does not pass to items beneath; the release
    // handler opens the menu.
    event->accept();
}

// ---- Page user space -------------------------------------------------------

QPointF Annotation_AbstractTool::MapToUserSpace(const QPointF& point) const
{
    // The point goes into the page item's coordinates first, because the page item's mapping
    // starts from there.
    return m_pageItem ? m_pageItem->MapToUserSpace(mapToItem(m_pageItem, point)) : point;
}

QPointF Annotation_AbstractTool::MapFromUserSpace(const QPointF& point) const
{
    // The inverse order: out of user space into the page item, then into this item.
    return m_pageItem ? mapFromItem(m_pageItem, m_pageItem->MapFromUserSpace(point)) : point;
}

QRectF Annotation_AbstractTool::MapToUserSpace(const QRectF& rect) const
{
    // Two opposite corners are mapped, and a rotated page can swap them. Under a half turn about
    // the origin, (10, 20) and (40, 60) become (-10, -20) and (-40, -60), a size of -30 by -40;
    // normalizing gives top-left (-40, -60) and size 30 by 40.
    return QRectF(MapToUserSpace(rect.topLeft()), MapToUserSpace(rect.topLeft() + QPointF(rect.width(), rect.height())))
        .normalized();
}

QRectF Annotation_AbstractTool::MapFromUserSpace(const QRectF& rect) const
{
    return QRectF(MapFromUserSpace(rect.topLeft()),
                  MapFromUserSpace(rect.topLeft() + QPointF(rect.width(), rect.height())))
        .normalized();
}

QVector<QPointF> Annotation_AbstractTool::MapToUserSpace(const QVector<QPointF>& points) const
{
    // Point order is kept, and an empty list gives an empty list.
    QVector<QPointF> mapped;
    mapped.reserve(points.size());
    for (const QPointF& point : points)
        mapped.append(MapToUserSpace(point));
    return mapped;
}

QVector<QPointF> Annotation_AbstractTool::MapFromUserSpace(const QVector<QPointF>& points) const
{
    QVector<QPointF> mapped;
    mapped.reserve(points.size());
    for (const QPointF& point : points)
        mapped.append(MapFromUserSpace(point));
    return mapped;
}

QTransform Annotation_AbstractTool::MapToUserSpace(const QTransform& transform) const
{
    // Unlike the point overloads, this applies the page item's mapping alone; this item's own
    // offset from the page is not included.
    return m_pageItem ? m_pageItem->MapToUserSpace(transform) : transform;
}

QTransform Annotation_AbstractTool::MapFromUserSpace(const QTransform& transform) const
{
    return m_pageItem ? m_pageItem->MapFromUserSpace(transform) : transform;
}

} // namespace KWB
} // namespace Corvanta
