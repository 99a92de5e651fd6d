/*
 * Draws one table as a resizable item in a graphics scene, with column and row lines kept in the
 * grid's own coordinates, and edits it with the mouse. A press records which edges and lines are
 * near the cursor and may insert, remove or split at once; the moves that follow resize the grid,
 * drag a line or shift the whole grid, and the release reports clicks and changes by signals.
 * Splitting and merging carry lines over between two grids and convert their offsets. Much of this
 * depends on both line lists being ordered by position.
 */
#include "KWB/CustomExcelConversion/ExcelPreviewTableGrid.h"

#include "KWB/Model/DebugLogger.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneResizeEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {

// The grab distance at a parent scale of 1.
constexpr double kBaseTolerance = 5.0;
// How close a dragged line may come to its neighbours, and how far apart
// lines of two grids may lie and still count as aligned.
constexpr double kLineGap = 7.0;

// Stops at the first line at or past the limit, so the list has to be in ascending order. With a
// limit of 100, lines at 20, 60 and 120 give 20 and 60.
template <typename Line> QList<Line> Visible(const QList<Line>& lines, double limit, bool vertical)
{
    QList<Line> visible;
    for (const Line& line : lines) {
        const QLineF segment = line.toQLineF();
        if ((vertical ? segment.x1() : segment.y1()) >= limit)
            break;
        visible.append(line);
    }
    return visible;
}

// Compares the lines pairwise in list order once the counts agree. Columns at 50 and 100 match
// columns at 53 and 106, but not 53 and 108, because a difference of 8 is over the gap of 7. Two
// empty lists are aligned.
template <typename Line> bool Aligned(const QList<Line>& a, const QList<Line>& b, bool vertical)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        const QLineF first = a.at(i).toQLineF();
        const QLineF second = b.at(i).toQLineF();
        const double d = vertical ? first.x1() - second.x1() : first.y1() - second.y1();
        if (std::abs(d) > kLineGap)
            return false;
    }
    return true;
}

QLineF WithLength(const QLineF& line, double length)
{
    // A line whose ends coincide has no direction to stretch along, so it stays as it is.
    if (line.p1() == line.p2())
        return line;
    QLineF resized = line;
    resized.setLength(length);
    return resized;
}

} // namespace

// The number for the next grid. Init takes it and counts up, so the numbers follow the order of
// creation.
unsigned int ExcelPreviewTableGrid::m_counter = 1;

ExcelPreviewTableGrid::ExcelPreviewTableGrid(QGraphicsItem* parent) : QGraphicsWidget(parent)
{
    Init(parent);
}

// The place goes into the transform, not into pos(), which is what dragging the whole grid
// changes. Mapping to the parent takes both into account.
ExcelPreviewTableGrid::ExcelPreviewTableGrid(double x, double y, double width, double height, QGraphicsItem* parent)
    : QGraphicsWidget(parent)
{
    Init(parent);
    m_action = ACTION_MOVE_GRID;
    setTransform(QTransform::fromTranslate(x, y));
    resize(width, height);
}

ExcelPreviewTableGrid::~ExcelPreviewTableGrid() = default;

// Common part of both constructors. Without a parent there is no scale to read, so the tolerance
// waits for a later UpdateTolerance.
void ExcelPreviewTableGrid::Init(QGraphicsItem* parent)
{
    setWindowFlags(Qt::WindowFlags());
    setAcceptHoverEvents(true);
    setFlag(QGraphicsItem::ItemIsFocusable, true);
    setFocusPolicy(Qt::ClickFocus);
    m_designator = m_counter++;
    if (parent)
        UpdateTolerance();
}

// Divides the base distance by the parent's scale, so that the reach around edges and lines looks
// the same at any zoom: a scale of 2 gives 2.5 in the grid's coordinates. A scale that is zero,
// negative or not finite leaves the old value.
void ExcelPreviewTableGrid::UpdateTolerance()
{
    if (QGraphicsItem* parent = parentItem()) {
        const double scale = parent->scale();
        if (scale > 0 && std::isfinite(scale) && kBaseTolerance / scale != m_tolerance) {
            // boundingRect depends on the tolerance, so the scene has to be told before the value
            // changes, or it would go on using the old bounds.
            prepareGeometryChange();
            m_tolerance = kBaseTolerance / scale;
        }
    }
}

// Larger than the border by the tolerance, so that an edge can also be grabbed from just outside.
QRectF ExcelPreviewTableGrid::boundingRect() const
{
    return m_borderRect.adjusted(-m_tolerance, -m_tolerance, m_tolerance, m_tolerance);
}

// The full rectangle counts as the item's shape, so the mouse is also noticed between the lines.
QPainterPath ExcelPreviewTableGrid::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void ExcelPreviewTableGrid::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // The parent's scale can change between two paints, so the tolerance is brought up to date
    // here.
    UpdateTolerance();
    QColor fill = m_colour;
    fill.setAlpha(30);
    if (m_selected) {
        fill = QColor(Qt::blue);
        fill.setAlpha(40);
    }
    painter->save();
    painter->setClipRect(boundingRect().adjusted(-1, -1, 1, 1));
    const double width = m_borderRect.width();
    const double height = m_borderRect.height();
    painter->fillRect(QRectF(0, 0, width, height), fill);
    QPen pen(QColor(Qt::red), m_lineWidth, Qt::SolidLine, Qt::RoundCap);
    // A cosmetic pen keeps its width on the screen whatever the zoom.
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(m_borderRect);
    // Lines on or outside the border stay in the list and are just not drawn. A grid made smaller
    // and then larger again without Ctrl shows them again.
    for (const VerticalLine& line : m_columnLines) {
        const QLineF segment = line.toQLineF();
        if (segment.x1() > m_borderRect.left() && segment.x1() < width)
            painter->drawLine(segment);
    }
    for (const HorizontalLine& line : m_rowLines) {
        const QLineF segment = line.toQLineF();
        if (segment.y1() > m_borderRect.top() && segment.y1() < height)
            painter->drawLine(segment);
    }
    painter->restore();
}

// Reduces the stored value to one known action. A value that matches no case, such as a
// combination of flags not listed here, counts as ACTION_NONE; code interested in a single flag
// tests m_action directly.
ExcelPreviewTableGrid::ACTION_MASK ExcelPreviewTableGrid::Action() const
{
    switch (m_action) {
    case ACTION_NONE:
    case ACTION_REMOVE_LINE:
    case ACTION_MOVE_LINE:
    case ACTION_MOVE_GRID:
    case ACTION_INSERT_ROW_LINE:
    case ACTION_INSERT_COLUMN_LINE:
    case ACTION_SPLIT_HORIZONTAL:
    case ACTION_SELECT:
        return static_cast<ACTION_MASK>(m_action);
    default:
        return ACTION_NONE;
    }
}

QList<VerticalLine> ExcelPreviewTableGrid::VisibleVerticalLines() const
{
    return Visible(m_columnLines, m_borderRect.left() + m_borderRect.width(), true);
}

QList<HorizontalLine> ExcelPreviewTableGrid::VisibleHorizontalLines() const
{
    return Visible(m_rowLines, m_borderRect.top() + m_borderRect.height(), false);
}

// Maps two corners only, so it gives the real border as long as the grid is not rotated against
// its parent. Results of two grids can be compared only if both have the same parent.
QRectF ExcelPreviewTableGrid::borderRectMappedToParent() const
{
    return QRectF(mapToParent(m_borderRect.topLeft()), mapToParent(m_borderRect.bottomRight()));
}

// Adds a line across the full width. One that equals an existing line is dropped. The list is
// sorted again because the cut-off in Visible and the neighbour limits in DragLine need the order;
// an index taken before the call may then point to another line.
void ExcelPreviewTableGrid::InsertRowLine(double y)
{
    const HorizontalLine line(m_borderRect.left(), m_borderRect.left() + m_borderRect.width(), y);
    if (m_rowLines.contains(line))
        return;
    m_rowLines.append(line);
    std::stable_sort(m_rowLines.begin(), m_rowLines.end());
}

void ExcelPreviewTableGrid::InsertColumnLine(double x)
{
    const VerticalLine line(x, m_borderRect.top(), m_borderRect.top() + m_borderRect.height());
    if (m_columnLines.contains(line))
        return;
    m_columnLines.append(line);
    std::stable_sort(m_columnLines.begin(), m_columnLines.end());
}

// Looks the line up afresh from the event's position and does not use m_lineIndex. One call
// removes at most one line, and where two cross it is the column line.
void ExcelPreviewTableGrid::RemoveLineUnderACursor(QGraphicsSceneMouseEvent* event)
{
    const QPointF p = event->pos();
    const int column = VLineUnderACursor(p.x(), p.y());
    if (column >= 0) {
        m_columnLines.removeAt(column);
        update();
        return;
    }
    const int row = HLineUnderACursor(p.x(), p.y());
    if (row >= 0) {
        m_rowLines.removeAt(row);
        update();
    }
}

// Shifts all column lines by the same amount, those outside the border included, so their order is
// kept.
void ExcelPreviewTableGrid::MoveVLines(double dx)
{
    for (VerticalLine& line : m_columnLines) {
        const QLineF s = line.toQLineF();
        line = VerticalLine(QPointF(s.x1() + dx, s.y1()), QPointF(s.x2() + dx, s.y2()));
    }
}

void ExcelPreviewTableGrid::MoveHLines(double dy)
{
    for (HorizontalLine& line : m_rowLines) {
        const QLineF s = line.toQLineF();
        line = HorizontalLine(QPointF(s.x1(), s.y1() + dy), QPointF(s.x2(), s.y2() + dy));
    }
}

// Does not sort afterwards, so the caller has to choose an x that keeps the order, or move all the
// lines alike. The index must be valid.
void ExcelPreviewTableGrid::SetColumnLineX(int index, double x)
{
    const QLineF s = m_columnLines.at(index).toQLineF();
    m_columnLines[index] = VerticalLine(QPointF(x, s.y1()), QPointF(x, s.y2()));
}

void ExcelPreviewTableGrid::SetRowLineY(int index, double y)
{
    const QLineF s = m_rowLines.at(index).toQLineF();
    m_rowLines[index] = HorizontalLine(QPointF(s.x1(), y), QPointF(s.x2(), y));
}

// Hover and mouse events hold their position in different classes, so the event type decides the
// cast. Another type gives 0 and leaves m_lineIndex alone.
unsigned int ExcelPreviewTableGrid::AreaUnderCursor(QGraphicsSceneEvent* event)
{
    QPointF p;
    switch (event->type()) {
    case QEvent::GraphicsSceneHoverEnter:
    case QEvent::GraphicsSceneHoverMove:
    case QEvent::GraphicsSceneHoverLeave:
        p = static_cast<QGraphicsSceneHoverEvent*>(event)->pos();
        break;
    case QEvent::GraphicsSceneMousePress:
    case QEvent::GraphicsSceneMouseMove:
    case QEvent::GraphicsSceneMouseRelease:
    case QEvent::GraphicsSceneMouseDoubleClick:
        p = static_cast<QGraphicsSceneMouseEvent*>(event)->pos();
        break;
    default:
        return 0;
    }
    return LineUndersACursor(p.x(), p.y());
}

// Returns the edges and the line within reach as flags, and keeps the line's index in m_lineIndex
// for DragLine. With a width of 200 and a tolerance of 5, an x of 197 sets AREA_RIGHT; near a
// corner two edge flags are set. Column lines are tried first, so at a crossing the row line is
// not reported. With no line near, the index is -1.
unsigned int ExcelPreviewTableGrid::LineUndersACursor(double x, double y)
{
    const double t = m_tolerance;
    unsigned int area = 0;
    if (x < m_borderRect.left() + t)
        area |= AREA_LEFT;
    if (x > m_borderRect.left() + m_borderRect.width() - t)
        area |= AREA_RIGHT;
    if (y < m_borderRect.top() + t)
        area |= AREA_TOP;
    if (y > m_borderRect.top() + m_borderRect.height() - t)
        area |= AREA_BOTTOM;
    m_lineIndex = VLineUnderACursor(x, y);
    if (m_lineIndex >= 0)
        return area | AREA_COLUMN_LINE;
    m_lineIndex = HLineUnderACursor(x, y);
    if (m_lineIndex >= 0)
        return area | AREA_ROW_LINE;
    return area;
}

// Column lines are taken to span the grid, so y plays no part. The first line in the list within
// reach wins, even if the next one is closer; a distance of exactly the tolerance is out of reach.
int ExcelPreviewTableGrid::VLineUnderACursor(double x, double) const
{
    for (int i = 0; i < m_columnLines.size(); ++i) {
        const double lineX = m_columnLines.at(i).toQLineF().x1();
        if (lineX - m_tolerance < x && x < lineX + m_tolerance)
            return i;
    }
    return -1;
}

int ExcelPreviewTableGrid::HLineUnderACursor(double, double y) const
{
    for (int i = 0; i < m_rowLines.size(); ++i) {
        const double lineY = m_rowLines.at(i).toQLineF().y1();
        if (lineY - m_tolerance < y && y < lineY + m_tolerance)
            return i;
    }
    return -1;
}

void ExcelPreviewTableGrid::SetLineWidth(unsigned int newWidth)
{
    m_lineWidth = newWidth;
    update();
}

void ExcelPreviewTableGrid::SetAction(ACTION_MASK action)
{
    m_action = action;
    // A selection survives only a change to an action that moves grids or selects them.
    if (!(action & (ACTION_MOVE_GRID | ACTION_SELECT)))
        m_selected = false;
    update();
}

void ExcelPreviewTableGrid::ClearSelection()
{
    m_selected = false;
    update();
}

void ExcelPreviewTableGrid::resizeEvent(QGraphicsSceneResizeEvent* event)
{
    // The bounds come from m_borderRect, so the scene is told before it changes.
    prepareGeometryChange();
    const QSizeF size = event->newSize();
    m_borderRect = QRectF(0, 0, size.width(), size.height());
    // Lines get the new length but keep their positions. Scaling the positions is left to
    // mouseMoveEvent, which does it under Ctrl.
    for (VerticalLine& line : m_columnLines) {
        const QLineF s = WithLength(line.toQLineF(), size.height());
        line = VerticalLine(s.p1(), s.p2());
    }
    for (HorizontalLine& line : m_rowLines) {
        const QLineF s = WithLength(line.toQLineF(), size.width());
        line = HorizontalLine(s.p1(), s.p2());
    }
    QGraphicsWidget::resizeEvent(event);
}

// Brings the parent's rotation to whole degrees from 0 to 359 and looks for a quarter turn either
// way. The remainder of a negative number is negative in C++: -90 stays -90 and becomes 270 by
// adding 360.
bool ExcelPreviewTableGrid::ParentTurnedSideways() const
{
    const QGraphicsItem* parent = parentItem();
    if (!parent)
        return false;
    int degrees = static_cast<int>(parent->rotation()) % 360;
    if (degrees < 0)
        degrees += 360;
    return degrees == 90 || degrees == 270;
}

// Cursor shapes are fixed to the screen while the edges turn with the parent, so under a sideways
// parent each resize shape is swapped for its counterpart. Edges and corners come before the
// action, because an edge can be dragged whatever the action is.
void ExcelPreviewTableGrid::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    const unsigned int area = AreaUnderCursor(event);
    const bool sideways = ParentTurnedSideways();
    const bool left = area & AREA_LEFT, right = area & AREA_RIGHT, top = area & AREA_TOP, bottom = area & AREA_BOTTOM;
    Qt::CursorShape shape = Qt::ArrowCursor;
    if ((left && top) || (right && bottom)) {
        shape = sideways ? Qt::SizeBDiagCursor : Qt::SizeFDiagCursor;
    } else if ((right && top) || (left && bottom)) {
        shape = sideways ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    } else if (top || bottom) {
        shape = sideways ? Qt::SizeHorCursor : Qt::SizeVerCursor;
    } else if (left || right) {
        shape = sideways ? Qt::SizeVerCursor : Qt::SizeHorCursor;
    } else {
        switch (Action()) {
        case ACTION_NONE:
            QGraphicsWidget::hoverMoveEvent(event);
            return;
        case ACTION_REMOVE_LINE:
        case ACTION_MOVE_LINE:
            if (area & AREA_COLUMN_LINE)
                shape = sideways ? Qt::SizeVerCursor : Qt::SizeHorCursor;
            else if (area & AREA_ROW_LINE)
                shape = sideways ? Qt::SizeHorCursor : Qt::SizeVerCursor;
            break;
        case ACTION_MOVE_GRID:
            shape = Qt::SizeAllCursor;
            break;
        default:
            break;
        }
    }
    setCursor(shape);
    QGraphicsWidget::hoverMoveEvent(event);
}

void ExcelPreviewTableGrid::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Accepting the press makes the grid the mouse grabber, so the moves and the release that
    // follow come here.
    event->accept();
    // The size at the press is the base that Ctrl resizing divides by.
    m_pressWidth = static_cast<int>(size().width());
    m_pressHeight = static_cast<int>(size().height());
    if (event->button() == Qt::LeftButton) {
        m_pressPosition = event->pos();
        // Kept until the next left press, so a drag holds on to the edge or line it began with
        // even when the cursor runs ahead of it.
        m_area = AreaUnderCursor(event);
        // Ctrl resizing scales the lines along with the grid. Each move starts from these copies
        // and not from the last result, so rounding does not add up over a drag.
        if (event->modifiers() & Qt::ControlModifier) {
            if (m_area & (AREA_LEFT | AREA_RIGHT))
                m_savedColumnLines = m_columnLines;
            if (m_area & (AREA_TOP | AREA_BOTTOM))
                m_savedRowLines = m_rowLines;
        }
        switch (Action()) {
        case ACTION_REMOVE_LINE:
            if (m_area & (AREA_ROW_LINE | AREA_COLUMN_LINE))
                RemoveLineUnderACursor(event);
            break;
        case ACTION_INSERT_ROW_LINE:
            // A line goes in only where no edge or line is within reach, so it starts at least the
            // tolerance away from all of them.
            if (m_area == 0) {
                InsertRowLine(event->pos().y());
                update();
            }
            break;
        case ACTION_INSERT_COLUMN_LINE:
            if (m_area == 0) {
                InsertColumnLine(event->pos().x());
                update();
            }
            break;
        case ACTION_SPLIT_HORIZONTAL:
            HorizontalSplit(event->pos().y());
            break;
        default:
            break;
        }
    } else if (event->button() == Qt::RightButton) {
        // Unless the grid is in moving mode, a right click removes the line under the cursor,
        // whatever the action.
        if (!(m_action & ACTION_MOVE_GRID))
            RemoveLineUnderACursor(event);
    }
}

// Moves the line found at the press to the cursor while it stays more than the gap away from its
// neighbours, or from the border at either end of the list. With lines at 50, 100 and 150, the
// middle one moves between 57 and 143; beyond that it stays where it last was. The lines thus keep
// their order and the index stays valid during the drag.
void ExcelPreviewTableGrid::DragLine(double cursor, bool rows)
{
    const int count = rows ? m_rowLines.size() : m_columnLines.size();
    const int k = m_lineIndex;
    if (k < 0 || k >= count)
        return;
    auto position = [&](int i) {
        return rows ? m_rowLines.at(i).toQLineF().y1() : m_columnLines.at(i).toQLineF().x1();
    };
    const double start = rows ? m_borderRect.top() : m_borderRect.left();
    const double extent = rows ? m_borderRect.height() : m_borderRect.width();
    // The limits are cut to whole units, so a neighbour at 50.6 counts as 50.
    const int low = static_cast<int>(k == 0 ? start : position(k - 1));
    const int high = static_cast<int>(k == count - 1 ? start + extent : position(k + 1));
    if (low + kLineGap < cursor && cursor < high - kLineGap) {
        if (rows)
            SetRowLineY(k, cursor);
        else
            SetColumnLineX(k, cursor);
        update();
        m_changed = true;
    }
}

void ExcelPreviewTableGrid::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // Holding a second button along with the left one suspends the drag.
    if (event->buttons() != Qt::LeftButton)
        return;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const QPointF cursor = event->pos();
    const QPointF previous = event->lastPos();
    // Lines without a copy saved at a Ctrl press keep their places.
    const int savedColumns = std::min(m_columnLines.size(), m_savedColumnLines.size());
    const int savedRows = std::min(m_rowLines.size(), m_savedRowLines.size());
    auto savedX = [&](int i) { return m_savedColumnLines.at(i).toQLineF().x1(); };
    auto savedY = [&](int i) { return m_savedRowLines.at(i).toQLineF().y1(); };

    // The edges are tested one by one without else, because a corner has to resize in both
    // directions.
    if (m_area & AREA_RIGHT) {
        if (ctrl && m_pressWidth != 0) {
            // With a width of 200 at the press and the cursor at 300 the factor is 1.5, and a line
            // saved at 80 goes to 120.
            const double f = std::abs(static_cast<int>(cursor.x())) / static_cast<double>(m_pressWidth);
            for (int i = 0; i < savedColumns; ++i)
                SetColumnLineX(i, savedX(i) * f);
        }
        resize(cursor.x(), size().height());
        update();
        m_changed = true;
    }
    // Dragging this edge moves the origin by dx and takes dx off the width, which keeps the right
    // edge in place. Lines are measured from the origin, so without Ctrl they shift the other way
    // to stay put on the page: with dx at 10, a line at 80 goes to 70.
    if (m_area & AREA_LEFT) {
        const double dx = cursor.x() - previous.x();
        const double newWidth = size().width() - dx;
        if (ctrl) {
            if (m_pressWidth != 0)
                for (int i = 0; i < savedColumns; ++i)
                    SetColumnLineX(i, newWidth / m_pressWidth * savedX(i));
        } else {
            MoveVLines(-dx);
        }
        // The second argument adds the shift to the present transform; replacing it would lose the
        // place the grid already has.
        setTransform(QTransform::fromTranslate(dx, 0), true);
        resize(newWidth, size().height());
        update();
        m_changed = true;
    }
    // The same as for the left edge, along y: the bottom edge stays where it is.
    if (m_area & AREA_TOP) {
        const double dy = cursor.y() - previous.y();
        const double newHeight = size().height() - dy;
        if (ctrl) {
            if (m_pressHeight != 0)
                for (int i = 0; i < savedRows; ++i)
                    SetRowLineY(i, newHeight / m_pressHeight * savedY(i));
        } else {
            MoveHLines(-dy);
        }
        setTransform(QTransform::fromTranslate(0, dy), true);
        resize(size().width(), newHeight);
        update();
        m_changed = true;
    }
    if (m_area & AREA_BOTTOM) {
        if (ctrl && m_pressHeight != 0) {
            const double f = std::abs(static_cast<int>(cursor.y())) / static_cast<double>(m_pressHeight);
            for (int i = 0; i < savedRows; ++i)
                SetRowLineY(i, std::floor(savedY(i) * f));
        }
        // The border starts at 0, so the cursor's y is the new height as it stands.
        resize(size().width(), cursor.y());
        update();
        m_changed = true;
    }
    if (Action() == ACTION_MOVE_LINE) {
        if (m_area & AREA_ROW_LINE)
            DragLine(cursor.y(), true);
        else if (m_area & AREA_COLUMN_LINE)
            DragLine(cursor.x(), false);
    }
    // A press on an edge means a resize even in this mode, so only a press inside moves the grid.
    if (Action() == ACTION_MOVE_GRID && !(m_area & (AREA_LEFT | AREA_RIGHT | AREA_TOP | AREA_BOTTOM))) {
        setCursor(Qt::SizeAllCursor);
        // pos() is in the parent's coordinates, so both points are mapped there before their
        // difference is added.
        setPos(pos() + mapToParent(cursor) - mapToParent(previous));
        m_changed = true;
    }
}

// Tells a click from a drag by the distance from the press. The limit shrinks with the tolerance:
// at 2.5 it is 2 * 2.5 / 5 = 1 unit. The selection is switched before the signal, so a receiver
// sees the new state.
void ExcelPreviewTableGrid::MouseClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (QLineF(event->pos(), m_pressPosition).length() >= 2.0 * m_tolerance / kBaseTolerance)
        return;
    if (m_action & ACTION_SELECT) {
        m_selected = !m_selected;
        update();
    }
    emit Clicked(this);
}

void ExcelPreviewTableGrid::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    MouseClickEvent(event);
    // However many moves a drag had, it ends in one GridChanged, sent after a possible Clicked.
    if (m_changed) {
        m_changed = false;
        emit GridChanged();
    }
}

// The base class would handle a double click as one more press, which could insert a line or split
// the grid a second time. Ignoring it lets the event go on to other items.
void ExcelPreviewTableGrid::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    event->ignore();
}

// Puts a new grid beside this one: under the same parent, or in the same scene if there is no
// parent. The new grid was built without a parent, so its tolerance is worked out only now. With
// neither parent nor scene it stays unattached.
void ExcelPreviewTableGrid::AdoptParentOf(ExcelPreviewTableGrid* grid) const
{
    if (QGraphicsItem* parent = parentItem()) {
        grid->setParentItem(parent);
        grid->UpdateTolerance();
    } else if (QGraphicsScene* own = scene()) {
        own->addItem(grid);
    }
}

// Cuts the grid at y and leaves 2 units free on either side. With a height of 100 and y at 40,
// this grid keeps 38, and the new one starts at 42 with a height of 58. A row line at 70 becomes
// 28 in the new grid, the same place on the page.
ExcelPreviewTableGrid* ExcelPreviewTableGrid::HorizontalSplit(double y)
{
    const QPointF corner = mapToParent(m_borderRect.topLeft());
    const double w = size().width();
    const double h = size().height();
    auto* grid = new ExcelPreviewTableGrid(corner.x(), corner.y() + y + 2, w, h - y - 2, nullptr);
    resize(w, y - 2);
    const int seam = HLineUnderACursor(0, y);
    if (seam > 0)
        m_rowLines.removeAt(seam);
    // The index moves on only when nothing was removed, since the next line slides into the freed
    // place.
    for (int i = 0; i < m_rowLines.size();) {
        const double lineY = m_rowLines.at(i).toQLineF().y1();
        if (lineY > y) {
            grid->InsertRowLine(lineY - y - 2);
            m_rowLines.removeAt(i);
        } else {
            ++i;
        }
    }
    // Both parts share the left edge and the width, so column positions carry over unchanged.
    for (const VerticalLine& line : m_columnLines)
        grid->InsertColumnLine(line.toQLineF().x1());
    // The corner was worked out in this grid's parent coordinates, so the new grid has to be under
    // that parent before receivers of the signal look at it.
    AdoptParentOf(grid);
    ClearSelection();
    emit GridSplitted(this, grid);
    for (const ExcelPreviewTableGrid* part :
         {static_cast<const ExcelPreviewTableGrid*>(this), static_cast<const ExcelPreviewTableGrid*>(grid)}) {
        const QRectF r = part->borderRectMappedToParent();
        KWB_LOG << Message(r.left()) << Message(r.top()) << Message(r.right()) << Message(r.bottom());
    }
    return grid;
}

// The same cut along x. With a width of 200 and x at 80, this grid keeps 78, the new one starts at
// 82 and is 118 wide, and a column line at 150 becomes 68 there.
ExcelPreviewTableGrid* ExcelPreviewTableGrid::VerticalSplit(double x)
{
    const QPointF corner = mapToParent(m_borderRect.topLeft());
    const double w = size().width();
    const double h = size().height();
    auto* grid = new ExcelPreviewTableGrid(corner.x() + x + 2, corner.y(), w - x - 2, h, nullptr);
    resize(x - 2, h);
    const int seam = VLineUnderACursor(x, 0);
    if (seam > 0)
        m_columnLines.removeAt(seam);
    for (int i = 0; i < m_columnLines.size();) {
        const double lineX = m_columnLines.at(i).toQLineF().x1();
        if (lineX > x) {
            grid->InsertColumnLine(lineX - x - 2);
            m_columnLines.removeAt(i);
        } else {
            ++i;
        }
    }
    for (const HorizontalLine& line : m_rowLines)
        grid->InsertRowLine(line.toQLineF().y1());
    AdoptParentOf(grid);
    emit GridSplitted(this, grid);
    return grid;
}

// Sorts the two by left edge first, so it does not matter which grid asks. The test rectangle
// allows a gap of up to d between them: next to a grid from 0 to 100, with d at 7, one 50 wide may
// start at 105 (155 against a limit of 157) but not at 110. The height check is needed because
// containment alone would also accept a much lower grid.
bool ExcelPreviewTableGrid::AlignedHorizontalyWithGrid(const ExcelPreviewTableGrid* other, double d) const
{
    const QRectF own = borderRectMappedToParent();
    const QRectF theirs = other->borderRectMappedToParent();
    const QRectF& l = theirs.left() < own.left() ? theirs : own;
    const QRectF& r = theirs.left() < own.left() ? own : theirs;
    const QRectF test(l.left(), l.top() - d, l.width() + d + r.width(), l.height() + 2 * d);
    return test.contains(r) && std::abs(l.height() - r.height()) <= 2 * d;
}

// The same test turned by a quarter: the upper grid is extended downwards, and the widths are
// compared.
bool ExcelPreviewTableGrid::AlignedVerticalyWithGrid(const ExcelPreviewTableGrid* other, double d) const
{
    const QRectF own = borderRectMappedToParent();
    const QRectF theirs = other->borderRectMappedToParent();
    const QRectF& l = theirs.top() < own.top() ? theirs : own;
    const QRectF& r = theirs.top() < own.top() ? own : theirs;
    const QRectF test(l.left() - d, l.top(), l.width() + 2 * d, l.height() + d + r.height());
    return test.contains(r) && std::abs(l.width() - r.width()) <= 2 * d;
}

bool ExcelPreviewTableGrid::VerticalLinesAreAligned(const ExcelPreviewTableGrid* other) const
{
    return Aligned(VisibleVerticalLines(), other->VisibleVerticalLines(), true);
}

bool ExcelPreviewTableGrid::HorizontalLinesAreAligned(const ExcelPreviewTableGrid* other) const
{
    return Aligned(VisibleHorizontalLines(), other->VisibleHorizontalLines(), false);
}

// Grids side by side need matching row lines, and grids one above the other need matching column
// lines, because those lines run on through the merged table. A null grid, the grid itself, one
// lying inside this grid's border widened by the gap, and one under another parent are refused.
ExcelPreviewTableGrid::MERGE_MODE ExcelPreviewTableGrid::CanMergeWithGrid(const ExcelPreviewTableGrid* other) const
{
    if (!other || other == this)
        return MERGE_NONE;
    const QRectF grown = borderRectMappedToParent().adjusted(-kLineGap, -kLineGap, kLineGap, kLineGap);
    if (grown.contains(other->borderRectMappedToParent()) || parentItem() != other->parentItem())
        return MERGE_NONE;
    // Once two grids count as side by side the answer is final; the vertical test is not tried
    // when their row lines differ.
    if (AlignedHorizontalyWithGrid(other, kLineGap))
        return HorizontalLinesAreAligned(other) ? MERGE_HORIZONTAL : MERGE_NONE;
    if (AlignedVerticalyWithGrid(other, kLineGap))
        return VerticalLinesAreAligned(other) ? MERGE_VERTICAL : MERGE_NONE;
    return MERGE_NONE;
}

// Extends this grid over the other one and takes in its lines along the merge direction. When
// merging is not possible nothing changes. The other grid is not deleted here, so the caller has
// to deal with it.
ExcelPreviewTableGrid::MERGE_MODE ExcelPreviewTableGrid::Combine(ExcelPreviewTableGrid* other)
{
    const MERGE_MODE mode = CanMergeWithGrid(other);
    if (mode == MERGE_NONE)
        return mode;
    const QRectF own = borderRectMappedToParent();
    const QRectF theirs = other->borderRectMappedToParent();
    if (mode == MERGE_VERTICAL) {
        KWB_LOG << Message("Merge vertical");
        // The distance between the top edges converts the lower grid's offsets. With tops at 10
        // and 60, a row line is added at 50, where the lower grid begins, and its line at 20
        // becomes 70.
        const int d = static_cast<int>(own.top() - theirs.top());
        ExcelPreviewTableGrid* upper = d <= 0 ? this : other;
        const ExcelPreviewTableGrid* lower = d <= 0 ? other : this;
        const QList<HorizontalLine> lowerLines = lower->m_rowLines;
        upper->InsertRowLine(std::abs(d));
        for (const HorizontalLine& line : lowerLines)
            upper->InsertRowLine(line.toQLineF().y1() + std::abs(d));
        // The joint list is measured from the upper grid's top. If that is the other grid, this
        // one takes the list over, since its own origin moves up there below.
        if (upper != this)
            m_rowLines = upper->m_rowLines;
    } else {
        KWB_LOG << Message("merge horizontal");
        const int d = static_cast<int>(own.left() - theirs.left());
        ExcelPreviewTableGrid* left = d <= 0 ? this : other;
        const ExcelPreviewTableGrid* right = d <= 0 ? other : this;
        const QList<VerticalLine> rightLines = right->m_columnLines;
        left->InsertColumnLine(std::abs(d));
        for (const VerticalLine& line : rightLines)
            left->InsertColumnLine(line.toQLineF().x1() + std::abs(d));
        if (left != this)
            m_columnLines = left->m_columnLines;
    }
    // Both rectangles were read before any change. Resizing also stretches the joined lines to the
    // new size, and the shift then brings the origin to the common top left corner; it is zero if
    // this grid's corner is already there.
    const QRectF both = own.united(theirs);
    resize(both.width(), both.height());
    const QPointF shift = both.topLeft() - own.topLeft();
    setTransform(QTransform::fromTranslate(shift.x(), shift.y()), true);
    ClearSelection();
    update();
    return mode;
}

} // namespace KWB
} // namespace Corvanta
