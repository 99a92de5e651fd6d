/*
 * Draws one section of the custom spreadsheet mode over its page item and lets the user edit it
 * with the mouse. Column and row lines are kept sorted in item coordinates, and the first and last
 * row lines are the section's top and bottom. A drag moves only the item's own line; on release
 * the line goes back and a signal carries the wanted position in user space. Slots such as
 * AddNewVerticalLine and SetLinePosition then bring positions in user space back into the item.
 * The span of kept columns is read from the page, so the page has to be changed before the item
 * is.
 */
#include "KWB/CustomExcelConversion/CECTableGraphicsItem.h"

#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Widgets/Menu.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <exception>

namespace Corvanta {
namespace KWB {

CECTableGraphicsItem::CECTableGraphicsItem(MainDocViewPageItem* pageItem, QGraphicsItem* parent)
    : QObject(nullptr), QGraphicsItem(parent), m_pageItem(pageItem)
{
    if (const auto page = Page())
        m_customRowLines = page->IsCustomHorizontalLinesEnabled(nullptr);
    setFlag(ItemSendsGeometryChanges, true);
    setAcceptHoverEvents(true);
    SetupContextMenu();
}

CECTableGraphicsItem::~CECTableGraphicsItem() = default;

void CECTableGraphicsItem::SetupContextMenu()
{
    m_contextMenu = std::make_unique<Menu>(nullptr);
    // The menu owns the group and the actions: they go with the item.
    auto* group = new QActionGroup(m_contextMenu.get());
    group->setExclusive(true);
    m_defaultAction = new QAction(tr("Default format for column"), m_contextMenu.get());
    m_textAction = new QAction(tr("Text format for column"), m_contextMenu.get());
    m_skipAction = new QAction(tr("Skip column"), m_contextMenu.get());
    const QList<QAction*> actions{m_defaultAction, m_textAction, m_skipAction};
    // The place in the list is sent on as the column type by MapColumnSignal, which casts it to
    // CEC::ColumnType. The order of the actions must therefore follow the values of that enum.
    for (int type = 0; type < actions.size(); ++type) {
        QAction* action = actions[type];
        action->setCheckable(true);
        group->addAction(action);
        m_contextMenu->addAction(action);
        connect(action, &QAction::triggered, this, [this, type] { MapColumnSignal(type); });
    }
}

std::shared_ptr<BasicConversionPage> CECTableGraphicsItem::Page() const
{
    return m_pageItem ? std::dynamic_pointer_cast<BasicConversionPage>(m_pageItem->GetPage()) : nullptr;
}

// Tells whether user x runs along the page item's x axis. At a rotation of 90 or 270 the two axes
// change places, and the four conversions below take the other mapping. Without a page the
// rotation counts as 0.
bool CECTableGraphicsItem::Straight() const
{
    const auto page = Page();
    const quint32 rotation = page ? page->GetVUDRotation(nullptr) : 0;
    return rotation == 0 || rotation == 180;
}

// Divides the page item's scale out again, so that line widths and mouse tolerances stay the same
// size on screen at every zoom. A scaled size of 10 gives 5 units at scale 2. A scale of 0 or less
// is treated as 1 to keep the division valid.
double CECTableGraphicsItem::Units(int uiPixels) const
{
    const double zoom = m_pageItem ? m_pageItem->scale() : 1.0;
    return GetUIScaledSize(uiPixels) / (zoom > 0 ? zoom : 1.0);
}

// Converts a column position from user space. The value is placed on the page item's x axis, or on
// its y axis when the page is turned, and the point is then mapped into this item. The other
// coordinate is 0 because only one axis carries information. Without a page item the value passes
// through unchanged.
double CECTableGraphicsItem::ItemX(double v) const
{
    if (!m_pageItem)
        return v;
    const QPointF p = Straight() ? QPointF(m_pageItem->MapFromUserSpaceX(v), 0)
                                 : QPointF(0, m_pageItem->MapFromUserSpaceY(v));
    return mapFromItem(m_pageItem, p).x();
}

double CECTableGraphicsItem::ItemY(double v) const
{
    if (!m_pageItem)
        return v;
    const QPointF p = Straight() ? QPointF(0, m_pageItem->MapFromUserSpaceY(v))
                                 : QPointF(m_pageItem->MapFromUserSpaceX(v), 0);
    return mapFromItem(m_pageItem, p).y();
}

// The reverse of ItemX. The cast cuts the fraction off towards zero, so 12.9 becomes 12, and a
// trip to item coordinates and back need not give exactly the same number.
qint32 CECTableGraphicsItem::UserX(double x) const
{
    if (!m_pageItem)
        return qint32(x);
    const QPointF p = mapToItem(m_pageItem, QPointF(x, 0));
    return qint32(Straight() ? m_pageItem->MapToUserSpaceX(p.x()) : m_pageItem->MapToUserSpaceY(p.y()));
}

qint32 CECTableGraphicsItem::UserY(double y) const
{
    if (!m_pageItem)
        return qint32(y);
    const QPointF p = mapToItem(m_pageItem, QPointF(0, y));
    return qint32(Straight() ? m_pageItem->MapToUserSpaceY(p.y()) : m_pageItem->MapToUserSpaceX(p.x()));
}

void CECTableGraphicsItem::RepaintPage()
{
    if (m_pageItem)
        m_pageItem->update();
    update();
}

void CECTableGraphicsItem::SetMode(CEC::Tool tool)
{
    m_mode = tool;
    // With hover events off, hoverMoveEvent no longer runs and could not replace the last shape,
    // so the cursor is reset here as well.
    if (tool == CEC::ToolDeleteColumn || tool == CEC::ToolDeleteRow || tool == CEC::ToolEditFooter ||
        tool == CEC::ToolEditHeader) {
        setAcceptHoverEvents(false);
        unsetCursor();
    } else {
        setAcceptHoverEvents(true);
    }
}

void CECTableGraphicsItem::ConnectToModel()
{
    // A second call does nothing until DisconnectFromModel has cleared the flag, so one added line
    // is not inserted twice.
    if (m_connected || !m_pageItem)
        return;
    m_connected = true;
    connect(m_pageItem, &MainDocViewPageItem::CECNewVerticalLineAdded, this,
            &CECTableGraphicsItem::AddNewVerticalLine, Qt::UniqueConnection);
    connect(m_pageItem, &MainDocViewPageItem::CECNewHorizontalLineAdded, this,
            &CECTableGraphicsItem::AddNewHorizontalLine, Qt::UniqueConnection);
    // RemoveLine has two overloads. The one chosen here takes the section and the page's line
    // index, and it translates that index for the other one, which works on the item's own lists.
    connect(m_pageItem, &MainDocViewPageItem::CECLineDeleted, this,
            qOverload<quint64, CEC::LineType, quint64>(&CECTableGraphicsItem::RemoveLine), Qt::UniqueConnection);
}

void CECTableGraphicsItem::DisconnectFromModel()
{
    if (!m_pageItem)
        return;
    m_connected = false;
    disconnect(m_pageItem, &MainDocViewPageItem::CECNewVerticalLineAdded, this,
               &CECTableGraphicsItem::AddNewVerticalLine);
    disconnect(m_pageItem, &MainDocViewPageItem::CECNewHorizontalLineAdded, this,
               &CECTableGraphicsItem::AddNewHorizontalLine);
    disconnect(m_pageItem, &MainDocViewPageItem::CECLineDeleted, this,
               qOverload<quint64, CEC::LineType, quint64>(&CECTableGraphicsItem::RemoveLine));
}

// Spans all column lines, skipped columns included, and adds the mouse tolerance on each side so
// that the outer lines can still be caught from just outside. With fewer than two lines in either
// direction there is no cell and the rectangle is empty.
QRectF CECTableGraphicsItem::boundingRect() const
{
    if (m_columnLines.size() < 2 || m_rowLines.size() < 2)
        return QRectF(0, 0, 0, 0);
    const double m = Units(s_mouseTolerance);
    const double left = m_columnLines.first().position;
    const double right = m_columnLines.last().position;
    return QRectF(left - m, m_rowLines.first() - m, right - left + 2 * m, m_rowLines.last() - m_rowLines.first() + 2 * m);
}

// Spans only the kept columns, from the left to the right start index, without a margin. It is the
// area searched for tokens. Indices that do not form a span, such as a right index of 0, give an
// empty rectangle.
QRectF CECTableGraphicsItem::GetRect() const
{
    const auto n = quint64(m_columnLines.size());
    if (m_leftStartIndex >= n || m_rightStartIndex >= n || m_leftStartIndex >= m_rightStartIndex ||
        m_rowLines.size() < 2)
        return QRectF(0, 0, 0, 0);
    const double left = m_columnLines[int(m_leftStartIndex)].position;
    const double right = m_columnLines[int(m_rightStartIndex)].position;
    return QRectF(left, m_rowLines.first(), right - left, m_rowLines.last() - m_rowLines.first());
}

void CECTableGraphicsItem::AddHorizontalLine(double y)
{
    // The new line may become the first or the last one and so change boundingRect, which the
    // scene must be told before the change.
    prepareGeometryChange();
    m_rowLines.append(y);
    std::sort(m_rowLines.begin(), m_rowLines.end());
    update();
}

void CECTableGraphicsItem::AddVerticalLine(CEC::VertLine line)
{
    prepareGeometryChange();
    m_columnLines.append(line);
    // Painting and hit testing rely on ascending positions. The stable sort leaves lines that
    // compare equal in the order they were added.
    std::stable_sort(m_columnLines.begin(), m_columnLines.end());
    // The indices come from the page and not from the list just sorted, so they fit only if the
    // page already holds the new line.
    CalculateLeftAndRightOffset();
    update();
}

void CECTableGraphicsItem::ClearLines(CEC::LineType type)
{
    prepareGeometryChange();
    if (type == CEC::HorizontalLine) {
        m_rowLines.clear();
    } else {
        m_columnLines.clear();
        m_leftStartIndex = 0;
        m_rightStartIndex = 0;
    }
}

void CECTableGraphicsItem::RemoveLine(CEC::LineType type, double index)
{
    const int count = GetLineCount(type);
    // The first and last lines bound the table and cannot be removed: of four lines only 1 and 2
    // pass. Written as a negation, the test also turns away an index that is not a number.
    if (!(index > 0 && index < count - 1))
        return;
    const int i = int(index);
    prepareGeometryChange();
    if (type == CEC::HorizontalLine) {
        m_rowLines.removeAt(i);
    } else {
        m_columnLines.removeAt(i);
        CalculateLeftAndRightOffset();
    }
    update();
}

int CECTableGraphicsItem::GetLineCount(CEC::LineType type) const
{
    return type == CEC::HorizontalLine ? m_rowLines.size() : m_columnLines.size();
}

double CECTableGraphicsItem::GetLinePos(CEC::LineType type, unsigned int index)
{
    if (type == CEC::HorizontalLine)
        return index < unsigned(m_rowLines.size()) ? m_rowLines[int(index)] : 0.0;
    return index < unsigned(m_columnLines.size()) ? double(m_columnLines[int(index)].position) : 0.0;
}

// Finds the first line beyond the coordinate and returns the cell before it, which needs sorted
// lines. With lines at 0, 10 and 20, a coordinate of 12 gives cell 1, and so does exactly 10. A
// coordinate before the first line, or at or after the last, gives -1.
int CECTableGraphicsItem::ColumnOrRowUnderCursor(CEC::LineType type, double coordinate)
{
    if (type == CEC::HorizontalLine) {
        for (int k = 0; k < m_rowLines.size(); ++k)
            if (m_rowLines[k] > coordinate)
                return k - 1;
        return -1;
    }
    if (type == CEC::VerticalLine) {
        for (int i = 0; i < m_columnLines.size(); ++i)
            if (m_columnLines[i].position > coordinate)
                return i - 1;
    }
    return -1;
}

std::pair<int, int> CECTableGraphicsItem::IndicesUnderMouse(QPointF pos)
{
    const double t = Units(s_mouseTolerance);
    const int n = m_columnLines.size();
    const int m = m_rowLines.size();
    int column = -1;
    if (n >= 2)
        for (int i = 1; i < n; ++i)
            if (m_columnLines[i].position - t < pos.x() && pos.x() < m_columnLines[i].position + t) {
                column = i;
                break;
            }
    int row = -1;
    if (!(n >= 2 && pos.x() <= m_columnLines[1].position - t))
        for (int k = 0; k < m; ++k)
            if (m_rowLines[k] - t < pos.y() && pos.y() < m_rowLines[k] + t) {
                row = k;
                break;
            }
    if (column == -1)
        return {-1, row};
    if ((column == 1 || column == n - 1) && (row == 0 || row == m - 1))
        return {column, row};
    return {column, -1};
}

// Reads the borders of the kept columns from the page. In a skipped section, or without a page,
// the old indices stay.
void CECTableGraphicsItem::CalculateLeftAndRightOffset()
{
    const auto page = Page();
    if (!page || page->IsSectionSkipped(m_sectionNumber, nullptr))
        return;
    m_leftStartIndex = page->GetVerticalLeftOffset(m_sectionNumber);
    const quint64 count = page->GetNumberOfVerticalLines(m_sectionNumber, nullptr);
    // A left offset on the very last line means that no column is kept. A right index of 0 then
    // makes GetRect empty: with 5 lines, left is 4 and right is 0.
    if (count > 0 && m_leftStartIndex == count - 1) {
        m_rightStartIndex = 0;
        return;
    }
    const quint64 r = page->GetVerticalRightOffset(m_sectionNumber);
    m_rightStartIndex = page->GetVerticalLineColumnType(m_sectionNumber, r, nullptr) == CEC::SkippedColumn ? r : r + 1;
}

void CECTableGraphicsItem::UpdateTokensRectangles()
{
    if (!m_pageItem || m_pageItem->IsOcrPage())
        return;
    const auto page = Page();
    if (!page)
        return;
    // The page is asked in user space, so the area goes from this item to the page item and then
    // to user space. The rectangles found come back the opposite way before they are stored.
    const QRectF area = m_pageItem->MapToUserSpace(mapRectToItem(m_pageItem, GetRect()));
    QList<QRectF> found;
    try {
        found = page->GetCECTokens(area);
    } catch (const Error& error) {
        // Any failure, logged: drawing only, the area shows no token frames;
        // the conversion reads the page for itself.
        KWB_LOG << Message("tokens unreadable:") << Message(error);
        found.clear();
    } catch (const std::exception& error) {
        KWB_LOG << Message("tokens unreadable:") << Message(error.what());
        found.clear();
    }
    // The old frames are dropped only here, after the reading is over, so an early return above
    // leaves them in place.
    m_tokenRects.clear();
    for (const QRectF& rect : found)
        m_tokenRects.append(mapRectFromItem(m_pageItem, m_pageItem->MapFromUserSpace(rect)));
    update();
}

void CECTableGraphicsItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_columnLines.size() < 2 || m_rowLines.size() < 2 || !m_pageItem)
        return;
    const double w = Units(s_lineWidth);
    const double zoom = m_pageItem->scale() > 0 ? m_pageItem->scale() : 1.0;
    // The side of a square handle is the sum of three sizes, each scaled on its own and then freed
    // from the zoom. Without UI scaling at zoom 1 it is 5, and h is 2.5.
    const double d = (GetUIScaledSize(2) + GetUIScaledSize(1) + GetUIScaledSize(2)) / zoom;
    const double h = 0.5 * d;
    QColor c = m_pageItem->GetCECRangeBackgroundColor();
    c.setAlpha(191);
    painter->setPen(Qt::NoPen);
    if (!m_pageItem->IsOcrPage()) {
        const QColor tokenColor(0, 100, 162, 102);
        for (const QRectF& rect : m_tokenRects)
            painter->fillRect(rect, tokenColor);
    }
    const QPen solid(QBrush(c), w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter->setPen(solid);
    const double top = m_rowLines.first();
    const double bottom = m_rowLines.last();
    const QRectF pageRect = m_pageItem->boundingRect();
    QVector<QLineF> segments;
    // An upper bound: each column line adds at most one segment per row line and one vertical
    // segment, so 4 row lines and 3 column lines need no more than 15.
    segments.reserve((m_rowLines.size() + 1) * m_columnLines.size());
    for (int j = 0; j < m_columnLines.size(); ++j) {
        const double x = m_columnLines[j].position;
        if (m_columnLines[j].columnType == CEC::SkippedColumn) {
            if (j > 0 && m_columnLines[j - 1].columnType != CEC::SkippedColumn)
                segments.append(QLineF(x, top, x, bottom));
            continue;
        }
        const double next = j + 1 < m_columnLines.size() ? m_columnLines[j + 1].position : pageRect.x() + pageRect.width();
        // While a top or bottom border is being dragged, it can pass inner row lines, because Drag
        // does not sort the list. Rows left outside the borders are not drawn.
        for (double y : m_rowLines)
            if (top <= y && y <= bottom)
                segments.append(QLineF(x, y, next, y));
        segments.append(QLineF(x, top, x, bottom));
    }
    painter->drawLines(segments);
    if (m_leftStartIndex < quint64(m_columnLines.size()) && m_rightStartIndex < quint64(m_columnLines.size())) {
        const qint32 xl = m_columnLines[int(m_leftStartIndex)].position;
        const qint32 xr = m_columnLines[int(m_rightStartIndex)].position;
        const qint32 xm = (xl + xr) / 2;
        const double ym = (top + bottom) * 0.5;
        // Handles sit on the four corners and the four side midpoints of the span of kept columns,
        // not of the whole table.
        const QPointF centres[] = {{double(xl), top},    {double(xr), top}, {double(xl), bottom}, {double(xr), bottom},
                                   {double(xm), top},    {double(xm), bottom}, {double(xl), ym},  {double(xr), ym}};
        for (const QPointF& centre : centres)
            painter->fillRect(QRectF(centre.x() - h, centre.y() - h, d, d), c);
    }
}

void CECTableGraphicsItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    const QPointF pos = event->pos();
    if (m_mode != CEC::ToolDrawTable && m_mode != CEC::ToolColumnLines && m_mode != CEC::ToolRowLines &&
        m_mode != CEC::ToolNone) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    const int n = m_columnLines.size();
    const double t = Units(s_mouseTolerance);
    // Outside the kept columns, widened by the tolerance, the plain arrow stays. The index tests
    // come first because they guard the two look-ups after them.
    if (m_leftStartIndex >= quint64(n) || m_rightStartIndex >= quint64(n) ||
        !(m_columnLines[int(m_leftStartIndex)].position - t < pos.x() &&
          pos.x() < m_columnLines[int(m_rightStartIndex)].position + t)) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    const auto [i, k] = IndicesUnderMouse(pos);
    const int m = m_rowLines.size();
    const auto page = Page();
    const quint32 vud = page ? page->GetVUDRotation(nullptr) : 0;
    // A quarter turn swaps the axes on screen, and two of them cancel out. A page at 90 degrees in
    // an unturned item is turned; with the item at 90 degrees as well, it is not.
    const bool turned = (vud % 180 != 0) != (int(m_pageItem ? m_pageItem->rotation() : 0) % 180 != 0);
    const int left = int(m_leftStartIndex);
    const int right = int(m_rightStartIndex);
    // Opposite corners share one diagonal shape. After the corners come the column lines, then the
    // top and bottom borders. An inner row line shows a resize cursor only with custom row lines
    // enabled, which matches the lines Drag is willing to move.
    Qt::CursorShape shape = Qt::ArrowCursor;
    if ((i == left && k == 0) || (i == right && k == m - 1))
        shape = turned ? Qt::SizeBDiagCursor : Qt::SizeFDiagCursor;
    else if ((i == right && k == 0) || (i == left && k == m - 1))
        shape = turned ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    else if (i != -1)
        shape = turned ? Qt::SizeVerCursor : Qt::SizeHorCursor;
    else if (k == 0 || k == m - 1)
        shape = turned ? Qt::SizeHorCursor : Qt::SizeVerCursor;
    else if (k > 0 && page && page->IsCustomHorizontalLinesEnabled(nullptr))
        shape = turned ? Qt::SizeHorCursor : Qt::SizeVerCursor;
    setCursor(shape);
}

void CECTableGraphicsItem::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    // Kept beyond this event, because MapColumnSignal looks the column up again from this position
    // once an action is chosen.
    m_contextMenuPos = event->pos();
    const double x = m_contextMenuPos.x();
    const auto page = Page();
    for (int i = 0; i + 1 < m_columnLines.size(); ++i) {
        if (!(m_columnLines[i].position <= x && x < m_columnLines[i + 1].position))
            continue;
        const CEC::ColumnType type =
            page ? page->GetVerticalLineColumnType(m_sectionNumber, quint64(i), nullptr) : m_columnLines[i].columnType;
        // The outermost kept columns may not be skipped from the menu. With a left index of 1 and
        // a right index of 4 these are columns 1 and 3, the second because its closing line is 4.
        const bool border = quint64(i) == m_leftStartIndex || quint64(i) + 1 == m_rightStartIndex;
        m_skipAction->setEnabled(!border);
        // setChecked only moves the tick. It does not emit triggered, so opening the menu sends no
        // change of type.
        if (type == CEC::TextColumn)
            m_textAction->setChecked(true);
        else if (type == CEC::SkippedColumn && !border)
            m_skipAction->setChecked(true);
        else if (type == CEC::GeneralColumn)
            m_defaultAction->setChecked(true);
        break;
    }
    m_contextMenu->exec(event->screenPos());
    event->accept();
}

// Only announces the choice. The item's own copy of the type changes in SetColumnType. If the
// click was outside all columns, nothing is emitted.
void CECTableGraphicsItem::MapColumnSignal(int columnType)
{
    const double x = m_contextMenuPos.x();
    for (int i = 0; i + 1 < m_columnLines.size(); ++i)
        if (m_columnLines[i].position <= x && x < m_columnLines[i + 1].position) {
            emit ColumnTypeChanged(m_sectionNumber, quint32(i), CEC::ColumnType(columnType));
            return;
        }
}

void CECTableGraphicsItem::SetColumnType(quint64 sectionNum, quint32 columnNum, CEC::ColumnType columnType)
{
    if (sectionNum != m_sectionNumber || columnNum >= quint32(m_columnLines.size()))
        return;
    m_columnLines[int(columnNum)].columnType = columnType;
    // The new type can move the border of the kept columns. The indices must be renewed before the
    // tokens are read, since the token area is GetRect, which is built from them.
    CalculateLeftAndRightOffset();
    KWB_LOG;
    UpdateTokensRectangles();
    RepaintPage();
}

void CECTableGraphicsItem::SetSectionTopPosition(quint64 sectionNum, qint32 newPos)
{
    if (m_rowLines.size() >= 2) {
        if (sectionNum == m_sectionNumber) {
            prepareGeometryChange();
            m_rowLines.first() = ItemY(newPos);
        }
        const auto page = Page();
        const quint64 last = page ? page->GetNumberOfSections(nullptr) : 0;
        // Neighbouring sections share a border, so the last row line here follows the top of the
        // next section. In section 1 of four, a new top of section 2 moves this item's bottom. The
        // last section has no neighbour below.
        if (last > 0 && m_sectionNumber != last - 1 && sectionNum == m_sectionNumber + 1) {
            prepareGeometryChange();
            m_rowLines.last() = ItemY(newPos);
        }
    }
    KWB_LOG;
    UpdateTokensRectangles();
    RepaintPage();
}

void CECTableGraphicsItem::SetSectionBottomPosition(quint64 sectionNum, qint32 newPos)
{
    if (m_rowLines.size() >= 2) {
        if (sectionNum == m_sectionNumber) {
            prepareGeometryChange();
            m_rowLines.last() = ItemY(newPos);
        }
        // The mirrored case: the bottom of the section before is the top of this one. Section 0
        // has no section before it, and testing that first also keeps a wrapped sectionNum + 1
        // from matching it.
        if (m_sectionNumber != 0 && m_sectionNumber == sectionNum + 1) {
            prepareGeometryChange();
            m_rowLines.first() = ItemY(newPos);
        }
    }
    KWB_LOG;
    UpdateTokensRectangles();
    RepaintPage();
}

void CECTableGraphicsItem::SetLinePosition(quint64 sectionNum, CEC::LineType lineType, quint32 lineIndex, qint32 newPos)
{
    if (sectionNum != m_sectionNumber)
        return;
    if (lineType == CEC::VerticalLine) {
        if (lineIndex >= quint32(m_columnLines.size()))
            return;
        // The token area depends on the two border lines only. Moving one of them calls for a new
        // reading of the tokens, while moving an inner line needs just a repaint.
        const bool edge = lineIndex == m_leftStartIndex || lineIndex == m_rightStartIndex;
        if (edge)
            prepareGeometryChange();
        m_columnLines[int(lineIndex)].position = qint32(ItemX(newPos));
        if (edge) {
            KWB_LOG;
            UpdateTokensRectangles();
            RepaintPage();
        } else {
            update();
        }
        return;
    }
    if (lineIndex + 1 >= quint32(m_rowLines.size()))
        return;
    m_rowLines[int(lineIndex) + 1] = ItemY(newPos);
    update();
}

void CECTableGraphicsItem::AddNewVerticalLine(quint64 sectionNum, CEC::ColumnType columnType, qint32 posInUserSpace)
{
    if (sectionNum != m_sectionNumber)
        return;
    AddVerticalLine({qint32(ItemX(posInUserSpace)), columnType});
}

void CECTableGraphicsItem::AddNewHorizontalLine(quint64 sectionNum, qint32 posInUserSpace)
{
    if (sectionNum != m_sectionNumber)
        return;
    AddHorizontalLine(ItemY(posInUserSpace));
}

void CECTableGraphicsItem::RemoveLine(quint64 sectionNum, CEC::LineType lineType, quint64 lineIndex)
{
    if (sectionNum != m_sectionNumber)
        return;
    if (lineType == CEC::HorizontalLine)
        RemoveLine(CEC::HorizontalLine, double(lineIndex) + 1);
    else
        RemoveLine(lineType, double(lineIndex));
}

// Mouse editing.

void CECTableGraphicsItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_pressPos = event->pos();
    switch (m_mode) {
    case CEC::ToolDrawTable:
    case CEC::ToolNone:
        NoOpModeMousePressEvent(event);
        break;
    case CEC::ToolColumnLines:
    case CEC::ToolRowLines:
        AddMoveModeMousePressEvent(event);
        break;
    case CEC::ToolEraseColumnLine:
    case CEC::ToolEraseRowLine:
        EraseLineModeMousePressEvent(event);
        break;
    case CEC::ToolDeleteColumn:
    case CEC::ToolDeleteRow:
        DeleteRowColumnMousePressEvent(event);
        break;
    case CEC::ToolDeleteTable:
        DeleteTableMousePressEvent(event);
        break;
    default:
        break;
    }
    // Accepting the press makes the scene send the following move and release events to this item.
    // Tools that have no case above take the press without acting on it.
    event->accept();
}

void CECTableGraphicsItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_mode == CEC::ToolDrawTable || m_mode == CEC::ToolNone)
        NoOpModeMouseMoveEvent(event);
    else if (m_mode == CEC::ToolColumnLines || m_mode == CEC::ToolRowLines)
        AddMoveModeMouseMoveEvent(event);
}

void CECTableGraphicsItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_mode == CEC::ToolDrawTable || m_mode == CEC::ToolNone)
        NoOpModeMouseReleaseEvent(event);
    else if (m_mode == CEC::ToolColumnLines || m_mode == CEC::ToolRowLines)
        AddMoveModeMouseReleaseEvent(event);
}

// Records which lines a press has caught, where they stood, and how far they may be dragged. The
// limits start as the whole page item in this item's coordinates and are then narrowed to the
// neighbouring lines. Drag clamps to them, and Drop uses the start positions to put the lines
// back.
void CECTableGraphicsItem::Grab(QGraphicsSceneMouseEvent* event)
{
    const auto page = Page();
    if (!page || !m_pageItem)
        return;
    // Read anew at the press, so that Drag and Drop judge inner row lines by the setting in force
    // when the drag began.
    m_customRowLines = page->IsCustomHorizontalLinesEnabled(nullptr);
    const auto [i, k] = IndicesUnderMouse(event->pos());
    m_pressedColumn = i;
    m_pressedRow = k;
    const QRectF limits = m_pageItem->mapRectToItem(this, m_pageItem->boundingRect());
    m_minY = limits.top();
    m_maxY = limits.bottom();
    m_minX = limits.left();
    m_maxX = limits.x() + limits.width();
    const quint32 rotation = page->GetVUDRotation(nullptr);
    const bool known = rotation == 0 || rotation == 90 || rotation == 180 || rotation == 270;
    const int m = m_rowLines.size();
    const int n = m_columnLines.size();
    if (k != -1 && !page->IsSectionSkipped(m_sectionNumber, nullptr)) {
        // One point in user units is the smallest gap kept to a neighbouring line.
        const double p = page->MapPointsToUserUnits(1.0);
        m_dragging = true;
        m_rowStart = m_rowLines[k];
        // Keeps the distance between line and mouse, so the line does not jump at the first move.
        // With a line at 100 caught at 98 the offset is 2, and a mouse at 110 puts the line at
        // 112.
        m_dragOffsetY = m_rowLines[k] - event->pos().y();
        const quint64 sections = page->GetNumberOfSections(nullptr);
        // Only sections with a neighbour on both sides get narrower limits. In the first and the
        // last section a row line may travel over the whole page item.
        if (m_sectionNumber != 0 && m_sectionNumber + 1 != sections) {
            const quint64 s = m_sectionNumber;
            double a;
            if (k == 1 || k == m - 1)
                a = page->GetSectionTopPos(s, nullptr);
            else if (k == 0)
                a = page->GetSectionTopPos(s - 1, nullptr);
            else
                a = page->GetHorizontalLinePos(s, quint64(k - 2), nullptr);
            double b;
            if (k == 0 || k == m - 2)
                b = page->GetSectionBottomPos(s, nullptr);
            else if (k == m - 1)
                b = page->GetSectionBottomPos(s + 1, nullptr);
            else
                b = page->GetHorizontalLinePos(s, quint64(k), nullptr);
            // User space may run in either direction, so the gap is applied inwards in both cases.
            // With a gap of 1, 100 and 200 become 101 and 199, while 200 and 100 become 199 and
            // 101.
            if (b > a) {
                b = std::trunc(b - p);
                a = std::trunc(a + p);
            } else if (b < a) {
                b = std::trunc(b + p);
                a = std::trunc(a - p);
            }
            if (known) {
                m_minY = ItemY(a);
                m_maxY = ItemY(b);
            }
        }
    }
    if (i != -1) {
        double p = page->MapPointsToUserUnits(1.0);
        if (page->GetNumberOfVerticalLines(m_sectionNumber, nullptr) >= 3 &&
            page->GetVerticalLinePos(m_sectionNumber, 2, nullptr) < page->GetVerticalLinePos(m_sectionNumber, 1, nullptr))
            p = -p;
        m_dragging = true;
        m_columnStart = m_columnLines[i].position;
        m_dragOffsetX = m_columnLines[i].position - event->pos().x();
        if (i > 0) {
            const double a = std::trunc(page->GetVerticalLinePos(m_sectionNumber, quint64(i - 1), nullptr) + p);
            if (known)
                m_minX = ItemX(a);
        }
        // The last column line has no neighbour on its right and keeps the page item's edge as its
        // limit.
        if (i < n - 1) {
            const double b = std::trunc(page->GetVerticalLinePos(m_sectionNumber, quint64(i + 1), nullptr) - p);
            if (known)
                m_maxX = ItemX(b);
        }
    }
    // An item turned in the view may give the limits the other way round.
    if (m_minX > m_maxX)
        std::swap(m_minX, m_maxX);
    if (m_minY > m_maxY)
        std::swap(m_minY, m_maxY);
}

void CECTableGraphicsItem::NoOpModeMousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Grab(event);
}

void CECTableGraphicsItem::AddMoveModeMousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A press on an existing line moves that line. Only when Grab has caught neither a column nor
    // a row line does the press go on to add a new one.
    Grab(event);
    if (m_pressedColumn != -1 || m_pressedRow != -1 || !m_pageItem)
        return;
    const QPointF onPage = mapToItem(m_pageItem, m_pressPos);
    const bool straight = Straight();
    if (m_mode == CEC::ToolRowLines) {
        // Cleared so that the press which adds a line does not also start a drag. The line itself
        // appears later through AddNewHorizontalLine, when the page item reports it.
        m_dragging = false;
        const qint32 y = qint32(straight ? m_pageItem->MapToUserSpaceY(onPage.y()) : m_pageItem->MapToUserSpaceX(onPage.x()));
        emit NewHorizontalLineAdded(m_sectionNumber, y);
    } else if (m_mode == CEC::ToolColumnLines) {
        m_dragging = false;
        // The new line splits the column under the mouse, and its right part takes over that
        // column's type. Outside all columns, or without a page, the general type is used.
        CEC::ColumnType type = CEC::GeneralColumn;
        const auto page = Page();
        for (int c = 0; c + 1 < m_columnLines.size(); ++c)
            if (m_columnLines[c].position <= m_pressPos.x() && m_pressPos.x() < m_columnLines[c + 1].position) {
                if (page)
                    type = page->GetVerticalLineColumnType(m_sectionNumber, quint64(c), nullptr);
                break;
            }
        const qint32 x = qint32(straight ? m_pageItem->MapToUserSpaceX(onPage.x()) : m_pageItem->MapToUserSpaceY(onPage.y()));
        emit NewVerticalLineAdded(m_sectionNumber, type, x);
    }
}

void CECTableGraphicsItem::Drag(QGraphicsSceneMouseEvent* event)
{
    // The left button has to be the only one held; while another is down as well, the line stands
    // still.
    if (!m_dragging || event->buttons() != Qt::LeftButton)
        return;
    const int m = m_rowLines.size();
    const int i = m_pressedColumn;
    const int k = m_pressedRow;
    if (i != -1 && i < m_columnLines.size()) {
        const double candidate = event->pos().x() + m_dragOffsetX;
        // Holds the line within the limits from Grab: with limits of 50 and 120, a candidate of
        // 130 gives 120. Grab has ordered the limits, so the two bounds cannot contradict each
        // other.
        const double x = std::max(std::min(m_maxX, candidate), m_minX);
        const bool edge = quint64(i) == m_leftStartIndex || quint64(i) == m_rightStartIndex;
        if (edge)
            prepareGeometryChange();
        m_columnLines[i].position = qint32(x);
        update();
        // Only a corner goes on to move the row line too. A column line caught elsewhere is
        // finished here.
        if (!edge || !(k == 0 || k == m - 1))
            return;
    }
    if (k == -1 || k >= m)
        return;
    const double candidate = event->pos().y() + m_dragOffsetY;
    const double y = std::max(std::min(m_maxY, candidate), m_minY);
    const bool edge = k == 0 || k == m - 1;
    if (edge)
        prepareGeometryChange();
    else if (!m_customRowLines)
        return;
    m_rowLines[k] = y;
    update();
}

void CECTableGraphicsItem::NoOpModeMouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    Drag(event);
}

void CECTableGraphicsItem::AddMoveModeMouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    Drag(event);
}

void CECTableGraphicsItem::Drop(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool wasDragging = m_dragging;
    m_dragging = false;
    if (!wasDragging)
        return;
    const int m = m_rowLines.size();
    // The lists may have become shorter since the press. An index that no longer fits is treated
    // as no line caught, which keeps the accesses below in range.
    const int i = m_pressedColumn < m_columnLines.size() ? m_pressedColumn : -1;
    const int k = m_pressedRow < m ? m_pressedRow : -1;
    double x = 0;
    double y = 0;
    // The dropped position is remembered and the line is put back before any signal goes out. The
    // item thus keeps the old state unless a slot sets the new position.
    if (i != -1) {
        prepareGeometryChange();
        x = m_columnLines[i].position;
        m_columnLines[i].position = qint32(m_columnStart);
        update();
    }
    if (k != -1) {
        prepareGeometryChange();
        y = m_rowLines[k];
        m_rowLines[k] = m_rowStart;
        update();
    }
    const quint64 s = m_sectionNumber;
    if (i != -1) {
        // A corner is reported in one signal with both flags joined, so column and border arrive
        // as a single change. The column index and x come first, then the row index and y. The top
        // border has no row index and sends the highest quint32; the bottom border sends m - 2,
        // which is 3 for 5 row lines.
        if (k == 0)
            emit LinePositionChanged(s, quint32(CEC::VerticalLine | CEC::SectionTop), quint32(i), UserX(x),
                                     quint32(-1), UserY(y));
        else if (k == m - 1)
            emit LinePositionChanged(s, quint32(CEC::VerticalLine | CEC::SectionBottom), quint32(i), UserX(x),
                                     quint32(m - 2), UserY(y));
        else
            emit LinePositionChanged(s, CEC::VerticalLine, quint32(i), UserX(x));
        return;
    }
    // Without a column line the borders are told apart by their flag alone and carry no index. An
    // inner row line is sent with the page's index, so entry 3 goes out as 2.
    if (k == 0)
        emit LinePositionChanged(s, CEC::SectionTop, quint32(-1), UserY(y));
    else if (k == m - 1)
        emit LinePositionChanged(s, CEC::SectionBottom, quint32(-1), UserY(y));
    else if (k > 0 && m_customRowLines)
        emit LinePositionChanged(s, CEC::HorizontalLine, quint32(k - 1), UserY(y));
}

void CECTableGraphicsItem::NoOpModeMouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    Drop(event);
}

void CECTableGraphicsItem::AddMoveModeMouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    Drop(event);
}

void CECTableGraphicsItem::EraseLineModeMousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const auto [i, k] = IndicesUnderMouse(event->pos());
    m_pressedColumn = i;
    m_pressedRow = k;
    const int m = m_rowLines.size();
    if (m_mode == CEC::ToolEraseColumnLine && i != -1 && m_leftStartIndex < quint64(i) && quint64(i) < m_rightStartIndex)
        emit RemoveLineSignal(m_sectionNumber, CEC::VerticalLine, quint64(i));
    else if (m_mode == CEC::ToolEraseRowLine && k > 0 && k < m - 1)
        emit RemoveLineSignal(m_sectionNumber, CEC::HorizontalLine, quint64(k - 1));
}

void CECTableGraphicsItem::DeleteRowColumnMousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_mode == CEC::ToolDeleteRow) {
        // Two lines enclose a single row, and the last row cannot be deleted this way. The same
        // limit holds for columns below.
        if (m_rowLines.size() < 3)
            return;
        const int r = ColumnOrRowUnderCursor(CEC::HorizontalLine, event->pos().y());
        // The press was above the first row line or not above the last one, so there is no row to
        // delete.
        if (r < 0)
            return;
        emit RemoveRowOrColumnSignal(this, CEC::HorizontalLine, quint64(r));
        return;
    }
    if (m_mode != CEC::ToolDeleteColumn || m_columnLines.size() < 3)
        return;
    const int c = ColumnOrRowUnderCursor(CEC::VerticalLine, event->pos().x());
    if (c < 0)
        return;
    // An index outside the list counts as not skipped, so the neighbours of the outer columns can
    // be asked without a range test.
    auto skipped = [this](int column) {
        return column >= 0 && column < m_columnLines.size() && m_columnLines[column].columnType == CEC::SkippedColumn;
    };
    // The first column goes only with a kept neighbour on its right; a
    // column between two skipped ones has nothing to merge with.
    if (c == 0 ? skipped(1) : (skipped(c - 1) && skipped(c + 1)))
        return;
    emit RemoveRowOrColumnSignal(this, CEC::VerticalLine, quint64(c));
}

// Only asks for the removal; the item and its lines stay as they are here.
void CECTableGraphicsItem::DeleteTableMousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit DeleteTableRequestSignal(m_sectionNumber);
}

} // namespace KWB
} // namespace Corvanta
