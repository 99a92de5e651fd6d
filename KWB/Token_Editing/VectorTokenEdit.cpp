/*
 * Edits the subpaths of a vector token with the mouse, in the editor's own coordinates. The
 * constructor converts a record from user space and GetToolInfo builds a new one back. A press
 * records what it hit; a release close to it starts a timer, whose timeout acts as a single click,
 * unless a double click stops it first. Neighbouring segments share their node objects, so
 * dragging one point moves both lines. Changes to the points are followed by a repaint of the
 * editor and its preview.
 */
#include "KWB/Token_Editing/VectorTokenEdit.h"

#include "KWB/Token_Editing/VectorBoundingBox.h"
#include "KWB/Token_Editing/VectorViewPrediction.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QHash>
#include <QLineF>
#include <QPainter>
#include <QPainterPathStroker>

#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {

// Leaves one unit on each side for strokes. Empty bounds at the origin give (-1, -1, 2, 2).
QRectF Grown(const QRectF& r)
{
    return QRectF(r.x() - 1, r.y() - 1, r.width() + 2, r.height() + 2);
}

// A coordinate the page can write: a non-finite one becomes 0.
double Writable(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

} // namespace

// With no path yet, the editor covers the area of the box's frame, so that the first click there
// reaches it and can add a point.
VectorTokenEdit::VectorTokenEdit(VectorBoundingBox* box, QGraphicsItem* parent) : QGraphicsObject(parent), m_box(box)
{
    // The timer is both a member and a child. Members are destroyed before the QObject base
    // deletes its children, so the timer has left the child list by then.
    m_clickTimer.setParent(this);
    m_clickTimer.setSingleShot(true);
    connect(&m_clickTimer, &QTimer::timeout, this, &VectorTokenEdit::mouseClickEvent);
    if (BoundingBoxRect* frame = m_box ? m_box->GetBoundingBoxRect() : nullptr)
        m_clipRect = Grown(mapRectFromItem(frame, frame->boundingRect()));
}

// Takes over the subpath objects of the record rather than copies: their segments get new points
// here, and later edits change them too. A caller that still needs the user-space path has to keep
// its own copy.
VectorTokenEdit::VectorTokenEdit(VectorTokenToolInfoPtr record, VectorBoundingBox* box, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_box(box)
{
    m_clickTimer.setParent(this);
    m_clickTimer.setSingleShot(true);
    connect(&m_clickTimer, &QTimer::timeout, this, &VectorTokenEdit::mouseClickEvent);
    MainDocViewPageItem* item = box ? box->GetMainDocViewPageItem() : nullptr;
    // User space goes to page-item coordinates, which are the parent layer's, and from there to
    // the editor's. A missing point counts as the user-space origin; without a page item the
    // position is taken as the parent's.
    const auto toEditor = [&](const PointInfoPtr& point) {
        const QPointF user = point ? point->GetPosition() : QPointF();
        return mapFromParent(item ? item->MapFromUserSpace(user) : user);
    };
    if (record) {
        for (const SubpathInfoPtr& subpath : record->subpaths) {
            if (!subpath)
                continue;
            m_subpaths.append(subpath);
            // New point objects in editor coordinates; each segment begins on
            // the node the previous one ends on, and a closed subpath's last
            // segment ends on the first one's begin.
            PointInfoPtr previousEnd, firstBegin;
            const int n = subpath->segments.size();
            for (int j = 0; j < n; ++j) {
                const LineInfoPtr& segment = subpath->segments[j];
                if (!segment)
                    continue;
                // A closed triangle of three segments gets three nodes, not six: the first segment
                // makes two, the second one, and the third reuses the end before it and the first
                // begin.
                PointInfoPtr begin = previousEnd ? previousEnd : MakeNode(toEditor(segment->GetBeginPoint()));
                if (!firstBegin)
                    firstBegin = begin;
                PointInfoPtr end = (subpath->closed && j == n - 1) ? firstBegin
                                                                   : MakeNode(toEditor(segment->GetEndPoint()));
                segment->SetBeginPoint(begin);
                segment->SetEndPoint(end);
                if (segment->IsCubic()) {
                    const QVector<PointInfoPtr> controls = segment->GetControlPoints();
                    // value() gives a null pointer for a control point that is not there, which
                    // toEditor accepts.
                    segment->SetC1Point(MakeControl(toEditor(controls.value(0))));
                    segment->SetC2Point(MakeControl(toEditor(controls.value(1))));
                }
                previousEnd = end;
            }
            // Segments that are missing are dropped: every segment left has
            // its points.
            subpath->segments.removeAll(LineInfoPtr());
            // The start has to be the same object as the first segment's begin, or it would keep
            // the old user-space position and stay behind when that node is dragged.
            if (firstBegin)
                subpath->startPoint = firstBegin;
        }
    }
    CalculateBoundingRect(QPointF());
}

VectorTokenEdit::~VectorTokenEdit() = default;

// Time in milliseconds that a click waits for a second one: a double-click interval of 400 gives
// 220.
int VectorTokenEdit::ClickInterval()
{
    return QApplication::doubleClickInterval() / 2 + 20;
}

QRectF VectorTokenEdit::boundingRect() const
{
    return m_box ? m_clipRect : QRectF();
}

// The whole rectangle takes the pointer, not just the outlines, because a click on empty ground
// adds a point.
QPainterPath VectorTokenEdit::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void VectorTokenEdit::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    for (const SubpathInfoPtr& subpath : m_subpaths) {
        if (subpath->noStartPoint)
            continue;
        QPen pen(subpath->color);
        // The width is cut to whole units: 2.7 draws as 2, and 0.5 as 0, which Qt draws one pixel
        // wide at any zoom.
        pen.setWidth(int(subpath->width));
        pen.setJoinStyle(Qt::PenJoinStyle(subpath->joinStyle));
        painter->setPen(pen);
        QBrush brush(subpath->color);
        brush.setStyle(Qt::NoBrush);
        painter->setBrush(brush);
        painter->setClipRect(m_clipRect);
        painter->drawPath(subpath->GetPainterPath());
    }
}

// Finds the first point whose square contains the position and records it with the segments before
// and after it, for RemovePressedNode. A node shared by two segments is found at the earlier one,
// as its end. A control point of a longer subpath matches neither branch, so the recorded
// neighbours keep their earlier values.
bool VectorTokenEdit::IsPressedInsidePoint(QPointF pos)
{
    m_openEnd = false;
    for (const SubpathInfoPtr& subpath : m_subpaths) {
        const QList<LineInfoPtr>& segments = subpath->segments;
        const int n = segments.size();
        for (int j = 0; j < n; ++j) {
            const LineInfoPtr& segment = segments[j];
            for (const PointInfoPtr& point : segment->GetAllPoints()) {
                if (!point->GetSquarePath().contains(pos))
                    continue;
                m_pressedSubpath = subpath;
                m_pressedPoint = point;
                m_pressedSegmentIndex = j;
                const bool first = j == 0, last = j == n - 1;
                const LineInfoPtr next = last ? LineInfoPtr() : segments[j + 1];
                const LineInfoPtr previous = first ? LineInfoPtr() : segments[j - 1];
                // With one segment, removing either node removes that segment. Otherwise the
                // neighbours wrap round in a closed subpath: in a triangle AB, BC, CA a press on A
                // is found as the begin of AB, so CA is before and AB after. In an open path AB,
                // BC the node C has BC before it, nothing after, and is an open end.
                if (n == 1) {
                    m_segmentBefore = segment;
                    m_segmentAfter.reset();
                    m_openEnd = true;
                } else if (point == segment->GetEndPoint()) {
                    m_segmentBefore = segment;
                    if (!last) {
                        m_segmentAfter = next;
                    } else if (subpath->closed) {
                        m_segmentAfter = segments.first();
                    } else {
                        m_segmentAfter.reset();
                        m_openEnd = true;
                    }
                } else if (point == segment->GetBeginPoint()) {
                    m_segmentAfter = segment;
                    if (!first) {
                        m_segmentBefore = previous;
                    } else if (subpath->closed) {
                        m_segmentBefore = segments.last();
                    } else {
                        m_segmentBefore.reset();
                        m_openEnd = true;
                    }
                }
                return true;
            }
        }
    }
    return false;
}

// Callers try IsPressedInsidePoint first, since nodes lie on the lines too. A hit sets
// m_pressedSegment and its index, which InsertNodeOnPressedSegment relies on.
bool VectorTokenEdit::IsPressedOnLine(QPointF pos)
{
    for (const SubpathInfoPtr& subpath : m_subpaths) {
        QPainterPathStroker stroker;
        // The target is 1.5 units wider than the line on each side: a line of width 3 is hit up to
        // 3 units from its centre.
        stroker.setWidth(subpath->width + 3);
        for (int j = 0; j < subpath->segments.size(); ++j) {
            const LineInfoPtr& segment = subpath->segments[j];
            QPainterPath path;
            path.moveTo(segment->GetBeginPoint()->GetPosition());
            segment->AddToPath(&path);
            if (stroker.createStroke(path).contains(pos)) {
                m_pressedSubpath = subpath;
                m_pressedSegment = segment;
                m_pressedSegmentIndex = j;
                return true;
            }
        }
    }
    return false;
}

// Fits the box's frame and the editor's clip to the points. Control points count as well, so the
// area can be larger than the visible curve.
void VectorTokenEdit::CalculateBoundingRect(QPointF extra)
{
    QPolygonF polygon;
    for (const SubpathInfoPtr& subpath : m_subpaths)
        for (const LineInfoPtr& segment : subpath->segments)
            for (const PointInfoPtr& point : segment->GetAllPoints())
                polygon.append(point->GetPosition());
    // A position of exactly (0, 0) means no extra point. Otherwise the area also takes in 20 units
    // around it: (100, 50) adds the corners (80, 30) and (120, 70).
    if (extra.x() != 0 || extra.y() != 0)
        polygon << extra << extra - QPointF(20, 20) << extra + QPointF(20, 20);
    const QRectF bounds = polygon.boundingRect();
    // The frame has coordinates of its own (a path's may be scaled): it
    // gets the same area of the page.
    if (BoundingBoxRect* frame = m_box ? m_box->GetBoundingBoxRect() : nullptr)
        frame->SetBorderRect(frame->mapRectFromItem(this, bounds));
    // Both the editor and its preview are told while m_clipRect still has its old value. The
    // constructor gets here before a preview is set, hence the null check.
    prepareGeometryChange();
    if (m_preview)
        m_preview->EditorGeometryChanging();
    m_clipRect = Grown(bounds);
}

void VectorTokenEdit::AppendPolylinePoint(QPointF pos)
{
    if (m_subpaths.isEmpty()) {
        auto subpath = std::make_shared<SubpathInfo>();
        subpath->color = Qt::red;
        subpath->width = 3;
        m_subpaths.append(subpath);
    }
    const PointInfoPtr node = MakeNode(pos);
    const SubpathInfoPtr& subpath = m_subpaths.last();
    // Points A, B and C arrive in three states: A becomes the start, B makes the segment from A to
    // B, and C the segment from B to C, which shares the node object B with the one before.
    if (subpath->noStartPoint) {
        subpath->startPoint = node;
        subpath->closed = false;
        subpath->noStartPoint = false;
    } else if (subpath->segments.isEmpty()) {
        subpath->segments.append(std::make_shared<StraightLine>(subpath->startPoint, node));
    } else {
        subpath->segments.append(std::make_shared<StraightLine>(subpath->segments.last()->GetEndPoint(), node));
    }
    CalculateBoundingRect(pos);
    update();
    UpdatePreview();
}

// Builds a deep copy in user space, so later edits do not reach the result. Without a page item
// there is no mapping and the record is empty.
VectorTokenToolInfoPtr VectorTokenEdit::GetToolInfo() const
{
    auto info = std::make_shared<VectorTokenToolInfo>();
    MainDocViewPageItem* item = m_box ? m_box->GetMainDocViewPageItem() : nullptr;
    if (!item)
        return info;
    info->templateKind = m_box->GetTemplateKind();
    // One new object per point object of the editor, so that what the
    // editor shares stays shared.
    QHash<const PointInfo*, PointInfoPtr> mapped;
    const auto toUser = [&](const PointInfoPtr& point) {
        // The lookup is by address, not by position: two separate points at the same place stay
        // separate, and a node shared by two segments is converted once.
        PointInfoPtr& slot = mapped[point.get()];
        if (!slot) {
            const QPointF user = item->MapToUserSpace(mapToParent(point->GetPosition()));
            const QPointF p(Writable(user.x()), Writable(user.y()));
            slot = point->IsControlPoint() ? MakeControl(p) : MakeNode(p);
        }
        return slot;
    };
    for (const SubpathInfoPtr& subpath : m_subpaths) {
        // A lone start point gives no subpath. This check also guarantees the first segment that
        // startPoint is taken from below.
        if (subpath->noStartPoint || subpath->segments.isEmpty())
            continue;
        auto copy = std::make_shared<SubpathInfo>();
        copy->closed = subpath->closed;
        copy->noStartPoint = false;
        copy->width = subpath->width;
        copy->color = subpath->color;
        copy->joinStyle = subpath->joinStyle;
        copy->segments.reserve(subpath->segments.size());
        for (const LineInfoPtr& segment : subpath->segments) {
            if (segment->IsCubic()) {
                const QVector<PointInfoPtr> c = segment->GetControlPoints();
                copy->segments.append(std::make_shared<CubicBezierCurve>(
                    toUser(segment->GetBeginPoint()), toUser(c[0]), toUser(c[1]), toUser(segment->GetEndPoint())));
            } else {
                copy->segments.append(
                    std::make_shared<StraightLine>(toUser(segment->GetBeginPoint()), toUser(segment->GetEndPoint())));
            }
        }
        copy->startPoint = copy->segments.first()->GetBeginPoint();
        info->subpaths.append(copy);
    }
    return info;
}

void VectorTokenEdit::SetWidth(int, double)
{
    update();
}
void VectorTokenEdit::SetAllWidth(double)
{
    update();
}
void VectorTokenEdit::SetColor(int, QColor)
{
    update();
}
void VectorTokenEdit::SetAllColor(QColor)
{
    update();
}
void VectorTokenEdit::SetLineJoin(int, LineJoinStyle)
{
    update();
}
void VectorTokenEdit::SetLineCap(int, LineCapStyle)
{
    update();
}

void VectorTokenEdit::SetScrolling(bool enabled) const
{
    if (m_box)
        m_box->SetScrollingEnabled(enabled);
}

void VectorTokenEdit::UpdatePreview()
{
    if (m_preview)
        m_preview->update();
}

// Page scrolling is off until the release, so that a drag moves the node and not the page. The hit
// found here stays in force for the later move, click and double click.
void VectorTokenEdit::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    SetScrolling(false);
    m_pressPos = m_lastPos = event->pos();
    if (IsPressedInsidePoint(event->pos())) {
        m_pointPressed = true;
        if (m_pressedPoint->IsControlPoint())
            m_showControlHandles = true;
    } else {
        m_pointPressed = false;
    }
    event->accept();
}

void VectorTokenEdit::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_clickPending)
        return;
    m_previousPos = m_lastPos;
    m_lastPos = event->pos();
    // This runs before the node moves; the 20 units around the pointer make room for its new
    // place.
    CalculateBoundingRect(event->pos());
    if (m_pointPressed && m_pressedPoint) {
        // The node moves by the last step and does not jump to the pointer when it was grabbed off
        // centre: a press at (10, 10), then moves to (13, 11) and (15, 11), shift it by (3, 1) and
        // (2, 0).
        m_pressedPoint->Translate(m_lastPos - m_previousPos);
        UpdatePreview();
    }
    update();
}

void VectorTokenEdit::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // A release less than 2 units from the press is a click: (1, 1) away is about 1.41 and counts,
    // (2, 0) does not. The release that follows a double click must not start another one, which
    // the flag prevents.
    if (QLineF(m_pressPos, event->pos()).length() < 2) {
        if (m_doubleClicked) {
            m_doubleClicked = false;
        } else {
            m_clickTimer.start(ClickInterval());
            m_clickPending = true;
        }
    }
    SetScrolling(true);
}

// Runs when no second click came in time. A click on a point changes nothing, one on a line shows
// the control handles if it is a curve and hides them if not, and one elsewhere extends the last
// subpath.
void VectorTokenEdit::mouseClickEvent()
{
    if (!m_pointPressed) {
        if (IsPressedOnLine(m_pressPos))
            m_showControlHandles = m_pressedSegment->IsCubic();
        else
            AppendPolylinePoint(m_pressPos);
    }
    m_clickPending = false;
    UpdatePreview();
}

// Qt sends the second press of a double click as this event in place of a press, so m_pointPressed
// still tells what the first press hit. Stopping the timer keeps the single click from acting as
// well.
void VectorTokenEdit::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    m_doubleClicked = true;
    m_clickTimer.stop();
    if (m_pointPressed) {
        // A control point is no node: its double click removes nothing (the
        // neighbouring segments recorded are those of an earlier node).
        if (m_pressedPoint && !m_pressedPoint->IsControlPoint()) {
            m_showControlHandles = false;
            RemovePressedNode();
        }
    } else if (IsPressedOnLine(event->pos())) {
        m_showControlHandles = false;
        InsertNodeOnPressedSegment(event->pos());
    }
    m_clickPending = false;
    event->accept();
}

void VectorTokenEdit::RemovePressedNode()
{
    if (!m_pressedSubpath)
        return;
    QList<LineInfoPtr>& segments = m_pressedSubpath->segments;
    // An inner node leaves a gap, which one straight line closes even where curves met. Removing B
    // from AB, BC, CD inserts AC after AB, and dropping AB and BC leaves AC, CD. An open end gets
    // no replacement and just loses its segment.
    if (!m_openEnd && m_segmentBefore && m_segmentAfter)
        segments.insert(std::min<int>(m_pressedSegmentIndex + 1, segments.size()),
                        std::make_shared<StraightLine>(m_segmentBefore->GetBeginPoint(),
                                                       m_segmentAfter->GetEndPoint()));
    for (const LineInfoPtr& neighbour : {m_segmentBefore, m_segmentAfter}) {
        // The insertion has shifted the positions, so the neighbours are looked up again by
        // object; one that is null or already gone is skipped.
        const int at = neighbour ? segments.indexOf(neighbour) : -1;
        if (at >= 0)
            segments.removeAt(at);
    }
    // The node is gone: nothing refers to it any more.
    m_pointPressed = false;
    m_pressedPoint.reset();
    m_segmentBefore.reset();
    m_segmentAfter.reset();
    m_pressedSegment.reset();
    CalculateBoundingRect(QPointF());
    update();
    UpdatePreview();
}

// Needs a preceding hit from IsPressedOnLine, which sets the segment, its index and the subpath.
void VectorTokenEdit::InsertNodeOnPressedSegment(QPointF pos)
{
    LineInfoPtr first, second;
    m_pressedSegment->SplitLineAt(pos, first, second);
    QList<LineInfoPtr>& segments = m_pressedSubpath->segments;
    // The halves go in behind the old segment, so its index still holds for the removal: s0, s1,
    // s2 with index 1 becomes s0, s1, first, second, s2 and then s0, first, second, s2.
    segments.insert(m_pressedSegmentIndex + 1, first);
    segments.insert(m_pressedSegmentIndex + 2, second);
    segments.removeAt(m_pressedSegmentIndex);
    // The old segment has left the path; the next hit on a line sets a new one.
    m_pressedSegment.reset();
    update();
    UpdatePreview();
}

} // namespace KWB
} // namespace Corvanta
