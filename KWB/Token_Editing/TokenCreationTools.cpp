/*
 * Turns left-button gestures into token creation records. The drag tools keep the press point,
 * rebuild their preview on a move and convert it on release; the path tool gathers points over
 * several presses and converts them when a menu action fires. Geometry is mapped to user space
 * before the preview is cleared, and the preview is cleared before CreateToken is emitted, so a
 * connected slot finds the tool idle.
 */
#include "KWB/Token_Editing/TokenCreationTools.h"

#include "KWB/Util/Model/Geometry.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Widgets/Menu.h"

#include <QAction>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {

// Widens the clip by one unit on each side so that a stroke along the edge is not cut: (10, 20,
// 30, 40) becomes (9, 19, 32, 42).
QRectF Grown(const QRectF& r)
{
    return QRectF(r.x() - 1, r.y() - 1, r.width() + 2, r.height() + 2);
}

} // namespace

AbstractCreateTokenTool::AbstractCreateTokenTool(MainDocViewPageItem* item, QGraphicsItem* parent)
    : TokenEditAbstractTool(item, parent)
{
}

QPen AbstractCreateTokenTool::RubberBandPen()
{
    QPen pen;
    pen.setColor(Qt::red);
    pen.setStyle(Qt::SolidLine);
    pen.setCosmetic(true);
    return pen;
}

// QGraphicsItem requires prepareGeometryChange before boundingRect() returns a new value, hence
// the order. The final update also covers a preview that changes within equal bounds, such as a
// line flipped to the other diagonal.
void AbstractCreateTokenTool::SetBounds(QRectF* field, const QRectF& bounds)
{
    prepareGeometryChange();
    *field = bounds;
    update();
}

// --- line --------------------------------------------------------------------

CreateLineTokenTool::CreateLineTokenTool(MainDocViewPageItem* item, QGraphicsItem* parent)
    : AbstractCreateTokenTool(item, parent), m_pen(RubberBandPen())
{
}

void CreateLineTokenTool::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setClipRect(Grown(m_bounds));
    painter->setPen(m_pen);
    painter->drawLine(m_line);
}

void CreateLineTokenTool::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        m_press = event->pos();
}

void CreateLineTokenTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    // An exact comparison: a move with a second button held leaves the line as it was.
    if (event->buttons() != Qt::LeftButton)
        return;
    m_line = QLineF(m_press, event->pos());
    // Dragging up or left gives a negative extent, which normalized() turns round: from (50, 40)
    // to (20, 60) the bounds are (20, 40, 30, 20).
    SetBounds(&m_bounds, QRectF(m_line.p1(), m_line.p2()).normalized());
}

void CreateLineTokenTool::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    // The length is that of the last move, not of the release position. A length of exactly 5,
    // such as (0, 0) to (3, 4), is not emitted.
    if (event->button() != Qt::LeftButton || !(m_line.length() > 5))
        return;
    const QLineF line(m_pageItem->MapToUserSpace(m_line.p1()), m_pageItem->MapToUserSpace(m_line.p2()));
    const QRectF rect = m_pageItem->MapToUserSpace(QRectF(m_line.p1(), m_line.p2()).normalized());
    m_line = QLineF();
    SetBounds(&m_bounds, QRectF());
    emit CreateToken(new LineTokenCreationData(line, rect));
}

// --- rectangle and ellipse ----------------------------------------------------

CreateBoxTokenTool::CreateBoxTokenTool(MainDocViewPageItem* item, QGraphicsItem* parent)
    : AbstractCreateTokenTool(item, parent), m_pen(RubberBandPen())
{
}

void CreateBoxTokenTool::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setClipRect(Grown(m_bounds));
    painter->setPen(m_pen);
    painter->setBrush(Qt::NoBrush);
    Draw(painter, m_bounds);
}

void CreateBoxTokenTool::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        m_press = event->pos();
}

void CreateBoxTokenTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    if (event->buttons() != Qt::LeftButton)
        return;
    SetBounds(&m_bounds, QRectF(m_press, event->pos()).normalized());
}

void CreateBoxTokenTool::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // MakeRecord receives m_bounds by reference, so it has to run before the bounds are reset.
    TokenCreationData* record = MakeRecord(m_bounds);
    SetBounds(&m_bounds, QRectF());
    emit CreateToken(record);
}

void CreateSquareTokenTool::Draw(QPainter* painter, const QRectF& bounds) const
{
    painter->drawRect(bounds);
}

TokenCreationData* CreateSquareTokenTool::MakeRecord(const QRectF& bounds) const
{
    return new TokenCreationData(TokenTypeVector, m_pageItem->MapToUserSpace(bounds));
}

void CreateCircleTokenTool::Draw(QPainter* painter, const QRectF& bounds) const
{
    painter->drawEllipse(bounds);
}

TokenCreationData* CreateCircleTokenTool::MakeRecord(const QRectF& bounds) const
{
    const QPainterPath ellipse = m_pageItem->MapToUserSpace(Util::ConvertEllipseToCubicCurves(bounds));
    return new CircleTokenCreationData(ellipse, m_pageItem->MapToUserSpace(bounds));
}

// --- free path ----------------------------------------------------------------

CreateVectorTokenTool::CreateVectorTokenTool(MainDocViewPageItem* item, QGraphicsItem* parent)
    : AbstractCreateTokenTool(item, parent), m_menu(new Menu()), m_pen(RubberBandPen())
{
    // The actions are children of the menu and go with it; the menu has no parent, so the
    // destructor deletes it.
    m_complete = new QAction(tr("Complete"), m_menu);
    m_cancel = new QAction(tr("Cancel"), m_menu);
    m_menu->addAction(m_complete);
    m_menu->addAction(m_cancel);
    connect(m_complete, &QAction::triggered, this, &CreateVectorTokenTool::CompleteVectorToken);
    connect(m_cancel, &QAction::triggered, this, &CreateVectorTokenTool::CancelCreation);
    setAcceptHoverEvents(true);
}

CreateVectorTokenTool::~CreateVectorTokenTool()
{
    delete m_menu;
}

void CreateVectorTokenTool::PointsChanged()
{
    SetBounds(&m_bounds, m_points.boundingRect());
}

void CreateVectorTokenTool::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setPen(m_pen);
    painter->drawPolyline(m_points);
}

void CreateVectorTokenTool::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    if (m_points.isEmpty())
        return;
    // The last point is the loose end that follows the pointer; the points before it are fixed.
    m_points.last() = event->pos();
    PointsChanged();
}

void CreateVectorTokenTool::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // The first press adds its position twice, as fixed start and as loose end. A press at A gives
    // A, A; hovering to B gives A, B; a press there gives A, B, B, whose last point follows the
    // pointer again.
    if (m_points.isEmpty())
        m_points.append(event->pos());
    m_points.append(event->pos());
    PointsChanged();
}

void CreateVectorTokenTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    update();
}

void CreateVectorTokenTool::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    ShowContextMenu(event->screenPos());
    event->accept();
}

void CreateVectorTokenTool::ShowContextMenu(QPointF screenPos)
{
    m_menu->exec(screenPos.toPoint());
}

void CreateVectorTokenTool::HideContextMenu()
{
    m_menu->hide();
}

void CreateVectorTokenTool::CompleteVectorToken()
{
    // Without a pointer move after the last press the loose end still lies on the last fixed point
    // and is dropped: A, B, B becomes A, B. After a move it stays as a vertex.
    const int n = m_points.size();
    if (n >= 2 && std::abs(m_points[n - 1].x() - m_points[n - 2].x()) <= 1e-12 &&
        std::abs(m_points[n - 1].y() - m_points[n - 2].y()) <= 1e-12)
        m_points.removeLast();
    const QPolygonF points = m_pageItem->MapToUserSpace(mapToItem(m_pageItem, m_points));
    m_points.clear();
    PointsChanged();
    emit CreateToken(new VectorTokenCreationData(points));
}

void CreateVectorTokenTool::CancelCreation()
{
    // With no points left, hovering does nothing and the next press starts a new path.
    m_points.clear();
    PointsChanged();
}

} // namespace KWB
} // namespace Corvanta
