/*
 * Draws a frame around the selected tokens of a page and turns mouse drags on it into move, scale,
 * rotate and skew requests. During a drag only gesture values change, on top of the base
 * transform; when it ends, a signal carries them in user space, and Update or RefreshFromToken
 * makes the result the new base. A click timer separates single clicks, which change the tool,
 * from double clicks. BoundingBox owns the frame and a sibling pivot item, and rotation and skew
 * turn about that pivot.
 */
#include "KWB/Token_Editing/BoundingBox.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Token_Editing/PageEditingController.h"
#include "KWB/Util/Model/Geometry.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <QApplication>
#include <QCursor>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QtMath>

#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {

// Bits, so that a corner is two edges at once: top left is 4 | 1 = 5. Zero means away from the
// edges.
enum Edge { LeftEdge = 1, RightEdge = 2, TopEdge = 4, BottomEdge = 8 };

// In scene units: a pointer that went no further than this clicked, anything beyond is a drag.
constexpr double kClickDistance = 1.0;

QTimer* NewClickTimer(QObject* owner)
{
    auto* timer = new QTimer(owner);
    timer->setSingleShot(true);
    // A little longer than the system's double-click time, so that the second press arrives before
    // the timeout: 400 ms gives 405.
    timer->setInterval(QApplication::doubleClickInterval() + 5);
    return timer;
}

double Distance(const QPointF& a, const QPointF& b)
{
    return QLineF(a, b).length();
}

// Upright: the rotation (normalised into [0, 2 pi)) within 45 degrees of 0
// or 180 degrees.
bool IsUpright(double rotation)
{
    const double a = Util::ToNormAbsAngleRad(rotation);
    // 30 degrees falls in the first range, 180 in the second and 330 in the third; 90 and 270 fall
    // in none. The lower bounds count as inside and the upper ones do not, so 315 is upright and
    // 45 is not.
    return a < M_PI / 4 || (a >= 3 * M_PI / 4 && a < 5 * M_PI / 4) || a >= 7 * M_PI / 4;
}

// Call it only from inside a catch block: it rethrows the exception being handled to learn its
// type, and with none in flight the bare throw ends the program.
void LogCaught(const char* what)
{
    try {
        throw;
    } catch (const Error& e) {
        KWB_LOG << Message(what) << Message(e);
    } catch (...) {
        KWB_LOG << Message(what) << Message("Some unknown exception is caught");
    }
}

} // namespace

// --- BoundingBoxRect -------------------------------------------------------------

BoundingBoxRect::BoundingBoxRect(PdfToken* token, BoundingBox* box, QGraphicsItem* parent, int mode,
                                 MainDocViewPageItem* item)
    : QGraphicsObject(parent), m_mode(TokenEditTool(mode)), m_pageItem(item), m_box(box), m_clickTimer(nullptr)
{
    setAcceptHoverEvents(true);
    setFlag(ItemClipsToShape, false);
    if (parent) {
        m_parentScale = parent->scale();
        // The reach is 5 units of the view whatever the zoom: a parent scale of 2 gives 2.5
        // page-item units. A scale of zero leaves the default in place.
        if (m_parentScale != 0)
            m_handleReach = 5 / m_parentScale;
    }
    // The frame owns its tokens from here on and deletes those it still holds in its destructor.
    m_tokens.append(token);
    // The frame of the one token; a token whose bounds cannot be read makes
    // no frame (the error goes to whoever makes the box).
    QRectF rect;
    double tx = 0, ty = 0;
    token->CalculateBoundingArea(rect, m_rotation, m_scaleX, m_scaleY, m_skewX, m_skewY, tx, ty);
    m_translateX = m_pageItem->MapFromUserSpaceX(tx);
    m_translateY = m_pageItem->MapFromUserSpaceY(ty);
    m_borderRect = m_pageItem->MapFromUserSpace(rect);
    setTransform(CalcTransform());

    m_clickTimer = NewClickTimer(this);
    connect(m_clickTimer, &QTimer::timeout, this, &BoundingBoxRect::OnMouseClickTimerTimeout);
    m_pen = QPen(QColor(Qt::blue), m_penWidth, Qt::SolidLine, Qt::RoundCap);
    // A cosmetic pen keeps its width on the screen whatever the item's transform, which here
    // includes the token's own scale.
    m_pen.setCosmetic(true);
    m_fillColor = QColor(255, 255, 255, 30);
}

BoundingBoxRect::~BoundingBoxRect()
{
    disconnect(m_clickTimer, nullptr, this, nullptr);
    delete m_clickTimer;
    qDeleteAll(m_tokens);
}

QTransform BoundingBoxRect::CalcTransform() const
{
    // Qt applies the last call to a point first: shear, then scale, rotation and shift. Gesture
    // values are added to the base, but scale factors multiply it: a base of 2 and a factor of 1.5
    // give 3. Skews are stored as angles, hence the tangents.
    QTransform t;
    t.translate(m_translateX + m_translateDeltaX, m_translateY + m_translateDeltaY);
    t.rotateRadians(m_rotation + m_rotationDelta);
    t.scale(m_scaleX * m_scaleFactorX, m_scaleY * m_scaleFactorY);
    t.shear(std::tan(m_skewX + m_skewDeltaX), std::tan(m_skewY + m_skewDeltaY));
    return t;
}

QRectF BoundingBoxRect::RectInParentsCoords() const
{
    return mapRectToParent(m_borderRect);
}

QRectF BoundingBoxRect::UserSpaceBounds() const
{
    // The upright box around the frame as it now stands, gesture included; taken at press and at
    // release, it tells which areas a request affects.
    return m_pageItem->MapToUserSpace(mapRectToParent(m_borderRect));
}

void BoundingBoxRect::SetScrolling(bool enabled) const
{
    // Off at the press and on again at the release, so that a drag does not also scroll the view.
    // The page item may have no view.
    if (MainDocView* view = m_pageItem->GetDocView())
        view->SetScrollingEnabled(enabled);
}

void BoundingBoxRect::SetTokenEditTool(TokenEditTool tool)
{
    switch (int(tool)) {
    case TokenEditNone:
        m_mode = tool;
        setCursor(Qt::ArrowCursor);
        break;
    case TokenEditMoveScale:
        m_mode = tool;
        setCursor(Qt::SizeAllCursor);
        break;
    case TokenEditRotate:
        m_mode = tool;
        setCursor(Qt::OpenHandCursor);
        break;
    case TokenEditSkew:
        m_mode = tool;
        setCursor(Qt::SplitHCursor);
        break;
    case 5:
    case 6:
    case 7:
        m_mode = tool;
        setCursor(Qt::ArrowCursor);
        break;
    default:
        // An unknown value leaves both tool and cursor as they were.
        break;
    }
}

void BoundingBoxRect::ResetGesture()
{
    // Zero for what is added, one for what is multiplied. The item keeps its present transform
    // until ApplyTransform runs.
    m_translateDeltaX = m_translateDeltaY = 0;
    m_rotationDelta = 0;
    m_scaleFactorX = m_scaleFactorY = 1;
    m_skewDeltaX = m_skewDeltaY = 0;
}

void BoundingBoxRect::ApplyTransform()
{
    setTransform(CalcTransform());
}

bool BoundingBoxRect::RefreshFromToken()
{
    if (m_tokens.isEmpty())
        return false;
    // Read into locals first: if the token throws, no member has changed and the old frame stays
    // whole.
    QRectF rect;
    double rotation, sx, sy, kx, ky, tx, ty;
    try {
        m_tokens.front()->CalculateBoundingArea(rect, rotation, sx, sy, kx, ky, tx, ty);
    } catch (...) {
        LogCaught("The selected token's bounds cannot be read; the frame stays as it was:");
        return false;
    }
    // The token's own values already hold the finished change, so a gesture kept on top would
    // count it twice.
    ResetGesture();
    m_rotation = rotation;
    m_scaleX = sx;
    m_scaleY = sy;
    m_skewX = kx;
    m_skewY = ky;
    m_translateX = m_pageItem->MapFromUserSpaceX(tx);
    m_translateY = m_pageItem->MapFromUserSpaceY(ty);
    // Has to come before the new transform and rectangle, because the scene needs the old bounds
    // to find and clear the old place.
    prepareGeometryChange();
    ApplyTransform();
    m_borderRect = m_pageItem->MapFromUserSpace(rect).normalized();
    return true;
}

void BoundingBoxRect::CalculateBorderArea()
{
    RefreshFromToken();
}

void BoundingBoxRect::CalculateBorderRect()
{
    prepareGeometryChange();
    QRectF united;
    for (PdfToken* token : m_tokens) {
        try {
            united = united.united(m_pageItem->MapFromUserSpace(token->GetBoundingRectangle()));
        } catch (...) {
            LogCaught("A selected token's bounds cannot be read; it is left out of the frame:");
        }
    }
    united = united.normalized();
    ResetGesture();
    // The size goes into the rectangle and the position into the shift: a union at (100, 50) of 80
    // by 20 gives a rectangle (0, 0, 80, 20) moved by (100, 50). Several tokens share no rotation
    // or skew, so the frame starts upright.
    m_borderRect = QRectF(0, 0, united.width(), united.height());
    m_translateX = united.x();
    m_translateY = united.y();
    m_rotation = 0;
    m_scaleX = m_scaleY = 1;
    m_skewX = m_skewY = 0;
    ApplyTransform();
}

QRectF BoundingBoxRect::boundingRect() const
{
    // The transform multiplies the margin again, so it is divided here: a reach of 5 with a scale
    // of 0.1 is 50 item units, and 5 once shown. A zero scale counts as 1 to avoid the division.
    const double sx = m_scaleX != 0 ? std::abs(m_scaleX) : 1;
    const double sy = m_scaleY != 0 ? std::abs(m_scaleY) : 1;
    return m_borderRect.adjusted(-m_handleReach / sx, -m_handleReach / sy, m_handleReach / sx, m_handleReach / sy);
}

QPainterPath BoundingBoxRect::shape() const
{
    QPainterPath path;
    // Includes the margin, so that a press just outside the border still takes hold of an edge.
    path.addRect(boundingRect());
    return path;
}

void BoundingBoxRect::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (QGraphicsItem* parent = parentItem()) {
        // Read again at each paint because the zoom may have changed since; at a scale of 4 the
        // reach falls to 1.25.
        m_parentScale = parent->scale();
        if (m_parentScale != 0)
            m_handleReach = 5 / m_parentScale;
    }
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setClipRect(boundingRect().adjusted(-1, -1, 1, 1), Qt::ReplaceClip);
    painter->fillRect(m_borderRect, m_fillColor);
    painter->setPen(m_pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(m_borderRect);
}

int BoundingBoxRect::AreaUnderCursor(double x, double y) const
{
    const double L = m_borderRect.left(), T = m_borderRect.top();
    const double R = L + m_borderRect.width(), B = T + m_borderRect.height();
    const double a = Util::ToNormAbsAngleRad(m_rotation);
    double cL = 0, cR = 0, cT = 0, cB = 0;
    // The limits are 45, 315, 135 and 225 degrees in radians. The quarter turn the frame is
    // nearest to decides which edges get their band shifted by one unit.
    if (a < 0.7853981633974483 || a >= 5.497787143782138) {
        cL = 1;
        cT = 1;
    } else if (a < 2.356194490192345) {
        cL = 1;
        cB = -1;
    } else if (a < 3.9269908169872414) {
        cB = -1;
    } else {
        cR = -1;
        cT = 1;
    }
    // Distances are multiplied by the base scale to compare with the reach. With scale 2, left
    // edge 10, shift 1 and reach 5, x = 12 gives |24 - 20 + 1| = 5 and hits; x = 13 gives 7 and
    // misses. A very small frame can set opposite bits together; a scaling drag then prefers top
    // over bottom and left over right.
    const double h = m_handleReach;
    int zone = 0;
    if (h >= std::abs(m_scaleX * x - m_scaleX * L + cL))
        zone |= LeftEdge;
    if (h >= std::abs(m_scaleX * x - m_scaleX * R + cR))
        zone |= RightEdge;
    if (h >= std::abs(m_scaleY * y - m_scaleY * T + cT))
        zone |= TopEdge;
    if (h >= std::abs(m_scaleY * y - m_scaleY * B + cB))
        zone |= BottomEdge;
    return zone;
}

void BoundingBoxRect::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    const int zone = AreaUnderCursor(event->pos().x(), event->pos().y());
    // On a frame lying on its side the item's horizontal edges look vertical, so each cursor is
    // swapped for its counterpart.
    const bool upright = IsUpright(m_rotation);
    switch (m_mode) {
    case TokenEditSkew:
        if (zone & (LeftEdge | RightEdge))
            setCursor(upright ? Qt::SplitVCursor : Qt::SplitHCursor);
        else if (zone & (TopEdge | BottomEdge))
            setCursor(upright ? Qt::SplitHCursor : Qt::SplitVCursor);
        break;
    case TokenEditRotate:
        setCursor(Qt::OpenHandCursor);
        break;
    case TokenEditMoveScale: {
        // Both bits must be set. Corners are tested before single edges, because a corner also
        // satisfies the edge tests.
        const auto all = [zone](int bits) { return (zone & bits) == bits; };
        if (all(TopEdge | LeftEdge) || all(BottomEdge | RightEdge))
            setCursor(upright ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
        else if (all(TopEdge | RightEdge) || all(BottomEdge | LeftEdge))
            setCursor(upright ? Qt::SizeBDiagCursor : Qt::SizeFDiagCursor);
        else if (zone & (TopEdge | BottomEdge))
            setCursor(upright ? Qt::SizeVerCursor : Qt::SizeHorCursor);
        else if (zone & (LeftEdge | RightEdge))
            setCursor(upright ? Qt::SizeHorCursor : Qt::SizeVerCursor);
        else
            setCursor(Qt::SizeAllCursor);
        break;
    }
    default:
        setCursor(Qt::ArrowCursor);
        break;
    }
}

void BoundingBoxRect::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    SetScrolling(false);
    if (event->button() == Qt::LeftButton) {
        // 1 is a first press, 2 a double click, 0 no click pending. The release and the timeout
        // both look at this value, and whichever completes the click sets it back to 0.
        m_clickState = 1;
        m_released = false;
        m_clickTimer->start();
        ResetGesture();
        m_pressPos = event->scenePos();
        // Zone and bounds are fixed at the press: the zone decides for the whole drag between
        // moving and scaling, and the bounds are the old area sent with the request.
        m_pressZone = AreaUnderCursor(event->pos().x(), event->pos().y());
        m_pressBounds = UserSpaceBounds();
        if (m_mode == TokenEditRotate && m_pivot)
            m_rotationLine = QLineF(m_pivot->scenePos(), m_pressPos);
    }
    event->accept();
}

void BoundingBoxRect::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // Jitter while the click time still runs is no drag. Once the timer has ended, or the pointer
    // has gone further, moves count.
    if (m_clickTimer->isActive() && Distance(event->scenePos(), m_pressPos) <= kClickDistance) {
        event->ignore();
        return;
    }
    if (event->buttons() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    QGraphicsItem* parent = parentItem();
    // Steps are measured in the parent's units, since the item's own units shift with each step of
    // the drag.
    const QPointF cur = parent ? parent->mapFromScene(event->scenePos()) : event->scenePos();
    const QPointF last = parent ? parent->mapFromScene(event->lastScenePos()) : event->lastScenePos();
    switch (m_mode) {
    case TokenEditRotate: {
        if (!m_pivot)
            break;
        const QLineF line(m_pivot->scenePos(), event->scenePos());
        double angle = line.angleTo(m_rotationLine);
        // angleTo answers counterclockwise in [0, 360). A small step the other way comes as 350
        // and is turned into -10, so the frame does not swing almost full circle.
        if (angle >= 180)
            angle -= 360;
        Rotate(angle / 180 * M_PI, GetPivotInPage());
        // Each step starts from the last line, so the angles add up and a drag may go round more
        // than once.
        m_rotationLine = line;
        break;
    }
    case TokenEditSkew: {
        if (m_pressZone == 0)
            break;
        const QPointF p = GetPivotInPage();
        // A step on the pivot's own line has no defined skew: it changes
        // nothing.
        if (m_pressZone & (TopEdge | BottomEdge)) {
            // The step divided by the distance from the pivot is the change of slope: with the
            // pivot at y = 100, a pointer at y = 50 going 5 to the right gives 5 / -50 = -0.1.
            const double divisor = last.y() - p.y();
            if (divisor != 0)
                Skew((cur.x() - last.x()) / divisor, 0, p);
        } else {
            const double divisor = last.x() - p.x();
            if (divisor != 0)
                Skew(0, (cur.y() - last.y()) / divisor, p);
        }
        break;
    }
    case TokenEditMoveScale:
        if (m_pressZone == 0) {
            m_moveToolActive = true;
            m_scaleToolActive = false;
            Translate(cur.x() - last.x(), cur.y() - last.y());
        } else {
            m_moveToolActive = false;
            m_scaleToolActive = true;
            const QRectF e = mapRectToParent(m_borderRect);
            const int z = m_pressZone;
            // A step that brings the pointer within 20 units of the opposite edge is skipped,
            // which keeps the frame from collapsing or turning over. With the left side at 100,
            // dragging the right edge to 115 does nothing.
            if (((z & LeftEdge) && cur.x() > e.right() - 20) || ((z & RightEdge) && cur.x() < e.left() + 20) ||
                ((z & TopEdge) && cur.y() > e.bottom() - 20) || ((z & BottomEdge) && cur.y() < e.top() + 20))
                break;
            const bool horizontal = z & (LeftEdge | RightEdge);
            const bool vertical = z & (TopEdge | BottomEdge);
            // A single edge scales across itself only; a corner scales both ways.
            const double dx = (vertical && !horizontal) ? 0 : cur.x() - last.x();
            const double dy = (horizontal && !vertical) ? 0 : cur.y() - last.y();
            const QRectF& r = m_borderRect;
            // The point that stays put is the pivot with Shift held, otherwise the opposite corner
            // or the middle of the opposite edge. It is kept in item units, so the release can map
            // it to the page again.
            if (event->modifiers() & Qt::ShiftModifier) {
                m_scaleAnchor = GetPivotInItem();
            } else if (z & TopEdge) {
                m_scaleAnchor = (z & LeftEdge)    ? QPointF(r.x() + r.width(), r.y() + r.height())
                                : (z & RightEdge) ? QPointF(r.x(), r.y() + r.height())
                                                  : QPointF(r.x() + r.width() / 2, r.y() + r.height());
            } else if (z & BottomEdge) {
                m_scaleAnchor = (z & LeftEdge)    ? QPointF(r.x() + r.width(), r.y())
                                : (z & RightEdge) ? QPointF(r.x(), r.y())
                                                  : QPointF(r.x() + r.width() / 2, r.y());
            } else if (z & LeftEdge) {
                m_scaleAnchor = QPointF(r.x() + r.width(), r.y() + r.height() / 2);
            } else {
                m_scaleAnchor = QPointF(r.x(), r.y() + r.height() / 2);
            }
            const QPointF a = mapToParent(m_scaleAnchor);
            // Chosen so that the dragged point follows the pointer: anchor at 100 and pointer from
            // 200 to 210 give 1 + 10 / 100 = 1.1. A pointer level with the anchor gives 1 and no
            // division by zero.
            const double fx = (dx != 0 && last.x() != a.x()) ? 1 + dx / (last.x() - a.x()) : 1;
            const double fy = (dy != 0 && last.y() != a.y()) ? 1 + dy / (last.y() - a.y()) : 1;
            Scale(fx, fy, a);
        }
        break;
    default:
        break;
    }
    event->accept();
}

void BoundingBoxRect::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    SetScrolling(true);
    m_releasePos = event->scenePos();
    if (event->button() == Qt::LeftButton) {
        m_released = true;
        if (m_clickState == 2) {
            m_clickTimer->stop();
            m_clickState = 0;
            // Double clicks open a single text, image or vector token. The distance is measured
            // from the first press, since the double-click event does not set m_pressPos.
            if (Distance(m_releasePos, m_pressPos) <= kClickDistance && m_mode != TokenEditSelect &&
                m_tokens.size() == 1) {
                const TokenType type = m_tokens.front()->GetTokenInfo().type;
                if (type == TokenTypeText || type == TokenTypeImage || type == TokenTypeVector)
                    m_box->OnMouseDoubleClick();
            }
        } else if (m_clickState == 1 && !m_clickTimer->isActive()) {
            m_clickState = 0;
            OnMouseSingleClick();
        }
    }
    event->accept();
}

void BoundingBoxRect::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        // Stopping the timer keeps the first click from also counting as a single click, which
        // would change the tool.
        m_clickTimer->stop();
        m_clickState = 2;
        m_released = false;
    }
    event->accept();
}

void BoundingBoxRect::OnMouseClickTimerTimeout()
{
    // With the button still down nothing is done here; mouseReleaseEvent completes it.
    if (m_released && m_clickState == 1) {
        m_clickState = 0;
        OnMouseSingleClick();
    }
}

void BoundingBoxRect::OnMouseSingleClick()
{
    const double moved = Distance(m_pressPos, m_releasePos);
    const QVector<QRectF> rectsToUpdate{m_pressBounds, UserSpaceBounds()};
    // Drags end here too, despite the name. Each request carries the areas before and after, with
    // points and shifts turned into user space; angles and factors go as they are.
    if (moved > kClickDistance) {
        switch (m_mode) {
        case TokenEditMoveScale:
            if (m_pressZone != 0)
                emit ScaleRequest(rectsToUpdate, m_pageItem->MapToUserSpace(mapToParent(m_scaleAnchor)), m_scaleFactorX,
                                  m_scaleFactorY);
            else
                emit TranslateRequest(rectsToUpdate, m_pageItem->MapToUserSpaceX(m_translateDeltaX),
                                      m_pageItem->MapToUserSpaceY(m_translateDeltaY));
            break;
        case TokenEditSkew:
            emit SkewRequest(rectsToUpdate, m_pageItem->MapToUserSpace(GetPivotInPage()), m_skewDeltaX, m_skewDeltaY);
            break;
        case TokenEditRotate:
            emit RotateRequest(rectsToUpdate, m_pageItem->MapToUserSpace(GetPivotInPage()), m_rotationDelta);
            break;
        default:
            break;
        }
        return;
    }
    // A click without movement steps through the tools: move and scale, rotate, skew, and back
    // again. From any other tool the step goes to TokenEditNone and is logged.
    TokenEditTool next = TokenEditNone;
    switch (m_mode) {
    case TokenEditMoveScale:
        next = TokenEditRotate;
        break;
    case TokenEditRotate:
        next = TokenEditSkew;
        break;
    case TokenEditSkew:
        next = TokenEditMoveScale;
        break;
    default:
        KWB_LOG << Message("BoundingBoxRect::OnMouseSingleClickOrDrag() - Illegal tool?");
        break;
    }
    if (PageEditingController* controller = m_pageItem->GetEditingController())
        controller->SetTool(next);
}

template <typename Change> void BoundingBoxRect::KeepFixed(const QPointF& pagePoint, Change change)
{
    prepareGeometryChange();
    bool invertible = false;
    // Finds the item point lying under the fixed page point, lets `change` alter the gesture, then
    // shifts the frame by however far that point went. If the page point is (100, 100) and its
    // item point lands on (90, 105), the shift grows by (10, -5). Without an inverse the change is
    // made uncorrected.
    const QPointF q = CalcTransform().inverted(&invertible).map(pagePoint);
    change();
    if (invertible) {
        const QPointF moved = CalcTransform().map(q);
        m_translateDeltaX += pagePoint.x() - moved.x();
        m_translateDeltaY += pagePoint.y() - moved.y();
    }
    ApplyTransform();
    update();
}

void BoundingBoxRect::Translate(double dx, double dy)
{
    prepareGeometryChange();
    m_translateDeltaX += dx;
    m_translateDeltaY += dy;
    ApplyTransform();
    update();
    // A centred pivot travels with the frame; a freely placed one stays where it is on the page.
    if (IsPivotCentered())
        CenterPivot();
}

void BoundingBoxRect::Rotate(double angle, const QPointF& pivot)
{
    KeepFixed(pivot, [&] { m_rotationDelta += angle; });
}

void BoundingBoxRect::Scale(double fx, double fy, const QPointF& pivot)
{
    KeepFixed(pivot, [&] {
        m_scaleFactorX *= fx;
        m_scaleFactorY *= fy;
    });
}

void BoundingBoxRect::Skew(double kx, double ky, const QPointF& pivot)
{
    KeepFixed(pivot, [&] {
        // Slopes add up, angles do not. From no skew, two steps of 0.1 give atan(0.2) = 0.1974,
        // not twice atan(0.1) = 0.1993. The base is subtracted because CalcTransform adds it
        // again.
        if (kx != 0)
            m_skewDeltaX = std::atan(kx + std::tan(m_skewX + m_skewDeltaX)) - m_skewX;
        if (ky != 0)
            m_skewDeltaY = std::atan(ky + std::tan(m_skewY + m_skewDeltaY)) - m_skewY;
    });
}

QPointF BoundingBoxRect::GetPivotInItem() const
{
    // Without a pivot, the centre of the frame serves as the fixed point.
    if (!m_pivot)
        return m_borderRect.center();
    return mapFromItem(m_pivot, QPointF(0, 0));
}

QPointF BoundingBoxRect::GetPivotInPage() const
{
    return mapToParent(GetPivotInItem());
}

void BoundingBoxRect::AdjustBorderRect(double dx1, double dy1, double dx2, double dy2)
{
    prepareGeometryChange();
    // setX and setY move one edge and leave the opposite one in place, so each side shifts on its
    // own: from 0 to 100, dx1 = -5 and dx2 = 5 give -5 to 105, a width of 110.
    m_borderRect.setX(m_borderRect.x() + dx1);
    m_borderRect.setY(m_borderRect.y() + dy1);
    m_borderRect.setRight(m_borderRect.right() + dx2);
    m_borderRect.setBottom(m_borderRect.bottom() + dy2);
    update();
}

void BoundingBoxRect::SetBorderRect(QRectF rect)
{
    prepareGeometryChange();
    m_borderRect = rect;
    update();
}

void BoundingBoxRect::AddToken(PdfToken* token)
{
    if (!token)
        return;
    // A second token object with equal token info is a duplicate and is deleted, so the caller
    // must not use its pointer after this call.
    for (PdfToken* held : m_tokens) {
        if (held == token || held->GetTokenInfo() == token->GetTokenInfo()) {
            if (held != token)
                delete token; // the box owns what it is given
            return;
        }
    }
    m_tokens.append(token);
    // The frame becomes the upright union of the tokens, even if a single token had it rotated
    // before.
    CalculateBorderRect();
    update();
    if (IsPivotCentered())
        CenterPivot();
}

void BoundingBoxRect::RemoveToken(PdfToken* token)
{
    const int at = m_tokens.indexOf(token);
    if (at < 0)
        return;
    // Taken out of the list but not deleted: the token is no longer this frame's to free.
    m_tokens.remove(at);
    if (m_tokens.isEmpty()) {
        KWB_LOG << Message("No more tokens! Who deletes the BoundingBox?");
        return;
    }
    CalculateBorderRect();
    update();
    if (IsPivotCentered())
        CenterPivot();
}

void BoundingBoxRect::ReplaceTokens(const QVector<PdfToken*>& tokens)
{
    // Tokens present in both lists survive; the others are deleted, and the new list is owned from
    // here on. The frame itself is not recomputed.
    for (PdfToken* old : m_tokens)
        if (!tokens.contains(old))
            delete old;
    m_tokens = tokens;
}

void BoundingBoxRect::Update()
{
    if (m_tokens.size() < 2) {
        CalculateBorderArea();
    } else {
        // Folds the gesture into the base, so the total stays the same: a base of 1 with factor
        // 1.5 becomes a base of 1.5 with factor 1. CalculateBorderRect would instead set a rotated
        // group upright.
        m_rotation += m_rotationDelta;
        m_scaleX *= m_scaleFactorX;
        m_scaleY *= m_scaleFactorY;
        m_skewX += m_skewDeltaX;
        m_skewY += m_skewDeltaY;
        m_translateX += m_translateDeltaX;
        m_translateY += m_translateDeltaY;
        ResetGesture();
    }
    prepareGeometryChange();
    update();
    if (IsPivotCentered())
        CenterPivot();
}

void BoundingBoxRect::UpdateAfterUndoRedo()
{
    // The gesture values say nothing about an undone change, so the frame is read from the tokens
    // again; a group comes back upright.
    if (m_tokens.size() < 2)
        CalculateBorderArea();
    else
        CalculateBorderRect();
    update();
    UpdatePivotAfterUndoRedo();
}

void BoundingBoxRect::UpdatePivotAfterUndoRedo()
{
    if (IsPivotCentered())
        CenterPivot();
    if (m_pivot)
        m_pivot->update();
}

void BoundingBoxRect::CenterPivot()
{
    if (!m_pivot)
        return;
    // The pivot is a sibling of the frame, not its child, so the centre is mapped to the shared
    // parent. The new transform replaces any dragging done before.
    const QPointF centre = mapToParent(m_borderRect.center());
    m_pivot->setTransform(QTransform::fromTranslate(centre.x(), centre.y()));
    m_pivot->update();
}

void BoundingBoxRect::SetPivotToCenter()
{
    m_pivotPlacement = PivotCentered;
    CenterPivot();
}

void BoundingBoxRect::SetPivotFree()
{
    // Measured in page-item units: the box's own units carry the token's
    // scale (a path drawn at a tenth of a point would snap from afar).
    if (Distance(GetPivotInPage(), mapToParent(m_borderRect.center())) < 5.0) {
        m_pivotPlacement = PivotCentered;
        CenterPivot();
    } else {
        m_pivotPlacement = PivotFree;
    }
}

// --- PivotItem -------------------------------------------------------------------

PivotItem::PivotItem(QGraphicsItem* parent, QGraphicsItem* pageItem, BoundingBoxRect* frame)
    : QGraphicsObject(parent), m_frame(frame), m_pageItem(pageItem)
{
    setAcceptHoverEvents(true);
    m_clickTimer = NewClickTimer(this);
    connect(m_clickTimer, &QTimer::timeout, this, &PivotItem::OnMouseClickTimerTimeout);
}

PivotItem::~PivotItem()
{
    disconnect(m_clickTimer, nullptr, this, nullptr);
    delete m_clickTimer;
}

double PivotItem::PageScale() const
{
    const double s = m_pageItem ? m_pageItem->scale() : 1.0;
    // Callers divide by this, so a zero scale is answered as 1.
    return s != 0 ? s : 1.0;
}

void PivotItem::SetScrolling(bool enabled) const
{
    if (MainDocView* view = m_frame->GetMainDocViewPageItem()->GetDocView())
        view->SetScrollingEnabled(enabled);
}

void PivotItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const double s = PageScale();
    if (m_pageItem) {
        // boundingRect depends on the radius, so the scene is told before it changes. The circle
        // keeps its size on the view: a scale of 2 gives a radius of 2.5.
        prepareGeometryChange();
        m_radiusX = m_radiusY = 5 / s;
    }
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPainterPath clip;
    clip.addEllipse(m_center, m_radiusX + 1 / s, m_radiusX + 1 / s);
    painter->setClipPath(clip, Qt::ReplaceClip);
    painter->fillRect(QRectF(m_center, QSizeF(m_radiusX, m_radiusY)), QColor(255, 255, 255, 30));
    QPen pen(QColor(Qt::black), 1, Qt::SolidLine, Qt::RoundCap);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(m_center, m_radiusX, m_radiusX);
}

QPainterPath PivotItem::shape() const
{
    QPainterPath path;
    path.addEllipse(m_center, m_radiusX, m_radiusX);
    return path;
}

QRectF PivotItem::boundingRect() const
{
    const double s = PageScale();
    // One view unit is left around the circle for the pen: with radius 2.5 and scale 2 the
    // rectangle starts at -3 and is 6 wide.
    return QRectF(m_center.x() - m_radiusX - 1 / s, m_center.y() - m_radiusX - 1 / s, 2 * m_radiusX + 2 / s,
                  m_radiusX + m_radiusY + 2 / s);
}

void PivotItem::hoverMoveEvent(QGraphicsSceneHoverEvent*)
{
    setCursor(Qt::ArrowCursor);
}

void PivotItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    SetScrolling(false);
    if (event->button() == Qt::LeftButton) {
        // The same click states as in the frame, with other results: a double click centres the
        // pivot, a single click or a drag leaves it free or snaps it.
        m_clickState = 1;
        m_released = false;
        m_clickTimer->start();
        m_pressPos = event->scenePos();
    }
    event->accept();
}

void PivotItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->buttons() == Qt::LeftButton) {
        // The pivot's transform is only ever a shift, so a step in its own units equals one in the
        // parent's; `true` adds it to the shift so far.
        const QPointF delta = event->pos() - event->lastPos();
        setTransform(QTransform::fromTranslate(delta.x(), delta.y()), true);
        update();
        event->accept();
    }
}

void PivotItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    SetScrolling(true);
    if (event->button() == Qt::LeftButton) {
        m_released = true;
        if (m_clickState == 2) {
            m_clickTimer->stop();
            m_clickState = 0;
            if (Distance(event->scenePos(), m_pressPos) <= kClickDistance) {
                m_frame->SetPivotToCenter();
                update();
            }
        } else if (m_clickState == 1 && !m_clickTimer->isActive()) {
            m_clickState = 0;
            m_frame->SetPivotFree();
            update();
        }
    }
    event->accept();
}

void PivotItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        // Keeps the first click from running SetPivotFree before the double click has centred the
        // pivot.
        m_clickTimer->stop();
        m_clickState = 2;
        m_released = false;
    }
    event->accept();
}

void PivotItem::OnMouseClickTimerTimeout()
{
    if (m_released && m_clickState == 1) {
        m_clickState = 0;
        m_frame->SetPivotFree();
        update();
    }
}

// --- BoundingBox -----------------------------------------------------------------

BoundingBox::BoundingBox(PdfToken* token, MainDocViewPageItem* item, QGraphicsItem* parent, int mode)
    : QObject(nullptr), m_pageItem(item)
{
    // The order matters: the pivot is built with a pointer to the frame, and SetPivotToCenter can
    // place it only after SetPivot has made it known.
    m_frame = new BoundingBoxRect(token, this, parent, mode, item);
    m_pivot = new PivotItem(parent, item, m_frame);
    m_frame->SetPivot(m_pivot);
    m_frame->SetPivotToCenter();
    m_frame->update();
    m_pivot->update();
}

BoundingBox::~BoundingBox()
{
    // The pivot goes first because it points to the frame; deleting the frame also deletes the
    // tokens it still holds.
    delete m_pivot.data();
    delete m_frame.data();
    m_textEditState.reset();
}

void BoundingBox::AddToken(PdfToken* token)
{
    m_frame->AddToken(token);
    // Counted after the call, since a null or duplicate token adds nothing. The flag stays set
    // when RemoveToken brings the count back to one.
    if (m_frame->GetTokens().size() > 1)
        m_shouldFlattenTokens = true;
}

void BoundingBox::RemoveToken(PdfToken* token)
{
    m_frame->RemoveToken(token);
}

} // namespace KWB
} // namespace Corvanta
