#include "KWB/Annotations/GeometricalShapeAnnotations/Line/LineAnnotationViewItem.h"

#include "KWB/Annotations/GeometricalShapeAnnotations/Line/LineAnnotationPrediction.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapeDialogRun.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapeModelSupport.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapePainting.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <QCursor>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <cmath>

namespace Corvanta {
namespace KWB {

using namespace OpenShapePainting;

namespace {

const double kEndingSize = 9.0;
const double kClipMargin = 5.0;
const double kHitHalfWidth = 3.0;
const double kHitBefore = 5.0;
const double kHitBeyond = 10.0;

bool Coincide(const QLineF& line)
{
    return qFuzzyCompare(line.x1(), line.x2()) && qFuzzyCompare(line.y1(), line.y2());
}

} // namespace

LineAnnotationViewItem::LineAnnotationViewItem(std::shared_ptr<LineAnnotation> annotation,
                                               MainDocViewPageItem* pageItem, QGraphicsItem* parent)
    : OpenShapeViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent),
      m_model(std::move(annotation))
{
    const QVector<QPointF> points = m_model->GetLineCoordinates();
    if (points.size() == 2)
        m_line = QLineF(MapFromUserSpace(points[0]), MapFromUserSpace(points[1]));
    m_leaderLines = CalculateLeaderLines();
    m_model->GetLineEnding(m_startStyle, m_endStyle);
    ShowModelStyle(*m_model);
    ComputeEndings();
    RenewLineRect();
    UpdateShape();

    m_prediction = new LineAnnotationPrediction(m_model, this);
    m_prediction->SetVisible(false);
    SetPredictionItem(m_prediction);

    using Item = LineAnnotationViewItem;
    connect(m_model.get(), &LineAnnotation::LineCoordinatesChanged, this, &Item::SetLineCoordinates);
    FollowModelStyle(m_model.get(), &LineAnnotation::EndingStyleChanged);
}

LineAnnotationViewItem::~LineAnnotationViewItem() = default;

// An ending whose style is None has no points, so the line rectangle no
// longer encloses the ending shown before.
void LineAnnotationViewItem::ComputeEndings()
{
    const double width = GetPenThickness();
    m_startPoints = Annotation_Utils::CalculateLineEndingPoints(m_line, m_startStyle, width, kEndingSize);
    m_endPoints =
        Annotation_Utils::CalculateLineEndingPoints(QLineF(m_line.p2(), m_line.p1()), m_endStyle, width, kEndingSize);
}

QRectF LineAnnotationViewItem::CalculateLineBoundinRect() const
{
    QVector<QPointF> points{m_line.p1(), m_line.p2()};
    AppendEndingExtent(points, m_startPoints, m_startStyle);
    AppendEndingExtent(points, m_endPoints, m_endStyle);
    return GrownBox(points, GetPenThickness());
}

void LineAnnotationViewItem::RenewLineRect()
{
    prepareGeometryChange();
    m_lineRect = CalculateLineBoundinRect();
    const double half = GetSensitivity() / 2.0;
    m_outerRect = m_lineRect.adjusted(-half, -half, half, half);
}

void LineAnnotationViewItem::UpdateBorderRect()
{
    const QRectF r = CalculateLineBoundinRect();
    AdjustBorderRect(r.left() - m_lineRect.left(), r.top() - m_lineRect.top(), r.right() - m_lineRect.right(),
                     r.bottom() - m_lineRect.bottom());
    RenewLineRect();
}

QVector<QLineF> LineAnnotationViewItem::CalculateLeaderLines() const
{
    const double L = m_model->GetLeaderLineLength();
    const QVector<QPointF> p = m_model->GetLineCoordinates();
    if (L == 0.0 || !std::isfinite(L) || p.size() != 2)
        return {};
    const double length = QLineF(p[0], p[1]).length();
    // Coinciding end points have no direction to stand across.
    if (!(length > 0.0))
        return {};
    const double E = m_model->GetLeaderLineExtensionLength();
    const QPointF n = QPointF(p[1].y() - p[0].y(), -(p[1].x() - p[0].x())) / length;
    const QPointF a = (L / std::abs(L)) * E * n;
    return {QLineF(MapFromUserSpace(p[0] + a), MapFromUserSpace(p[0] - a)),
            QLineF(MapFromUserSpace(p[1] + a), MapFromUserSpace(p[1] - a))};
}

void LineAnnotationViewItem::UpdateShape()
{
    QPainterPath path;
    if (Coincide(m_line)) {
        // A line without length is hit around its point.
        const QPointF at = m_line.p1();
        path.addRect(QRectF(at.x() - kHitBefore, at.y() - kHitBefore, 2 * kHitBefore, 2 * kHitBefore));
        m_shape = path;
        return;
    }
    QLineF l = m_line;
    l.setLength(l.length() + kHitBeyond);
    const QPointF unit = (l.p2() - l.p1()) / l.length();
    l.setP1(l.p1() - unit * kHitBefore);
    QLineF v(l.p1(), l.p1() + QPointF(l.dy(), -l.dx()));
    v.setLength(kHitHalfWidth);
    const QPointF off = v.p2() - v.p1();
    path.moveTo(l.p1() + off);
    path.lineTo(l.p2() + off);
    path.lineTo(l.p2() - off);
    path.lineTo(l.p1() - off);
    path.lineTo(l.p1() + off);
    path.closeSubpath();
    m_shape = path;
}

QRectF LineAnnotationViewItem::boundingRect() const
{
    const double s = GetSensitivity();
    return m_lineRect.adjusted(-s, -s, s, s);
}

QPainterPath LineAnnotationViewItem::shape() const
{
    return m_shape;
}

void LineAnnotationViewItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    painter->setClipRect(m_lineRect.adjusted(-kClipMargin, -kClipMargin, kClipMargin, kClipMargin), Qt::ReplaceClip);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(GetLinePen());
    painter->setBrush(Qt::NoBrush);
    painter->drawLine(m_line);
    if (m_leaderLines.size() == 2) {
        painter->drawLine(m_leaderLines[0]);
        painter->drawLine(m_leaderLines[1]);
    }
    const QBrush fill = FillBrush(GetFillColor(), GetOpacity());
    DrawEnding(*painter, m_startPoints, m_startStyle, fill);
    DrawEnding(*painter, m_endPoints, m_endStyle, fill);
    if (IsSelected()) {
        painter->setPen(HandlePen());
        painter->drawPoint(m_line.p1());
        painter->drawPoint(m_line.p2());
        DrawSelectionFrame(*painter, m_outerRect);
    }
    painter->restore();
}

bool LineAnnotationViewItem::AreaUnderCursor(double x, double y) const
{
    return PointIndex(x, y) != 2;
}

unsigned int LineAnnotationViewItem::PointIndex(double x, double y) const
{
    return FirstPointNear({m_line.p1(), m_line.p2()}, x, y);
}

void LineAnnotationViewItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    PointCursor(AreaUnderCursor(event->pos().x(), event->pos().y()));
}

void LineAnnotationViewItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    const QPointF at = event->pos();
    if (RecordPress(event, AreaUnderCursor(at.x(), at.y()))) {
        m_endPointPress = AreaUnderCursor(at.x(), at.y());
        m_pressedEnd = PointIndex(at.x(), at.y());
    }
    OpenShapeViewItem::mousePressEvent(event);
}

void LineAnnotationViewItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!IsInEditState() || !IsSelected() || event->buttons() != Qt::LeftButton)
        return;
    SetTooltipVisible(false);
    const QPointF d = event->pos() - event->lastPos();
    if (m_endPointPress) {
        if (m_pressedEnd > 1)
            return;
        m_prediction->SetVisible(true);
        QLineF line = m_prediction->GetLineCoordinates();
        const QPointF moved =
            ClampToPage(*m_prediction, GetParentPageItem(), (m_pressedEnd == 0 ? line.p1() : line.p2()) + d);
        if (m_pressedEnd == 0)
            line.setP1(moved);
        else
            line.setP2(moved);
        m_prediction->SetLine(line);
    } else {
        m_prediction->SetVisible(true);
        TranslateWithinPage(*m_prediction, GetParentPageItem(), d);
    }
    m_prediction->update();
    event->accept();
}

void LineAnnotationViewItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    m_prediction->SetVisible(false);
    const QLineF preview = m_prediction->GetLineCoordinates();
    const QPointF previewFirst = m_prediction->mapToItem(this, preview.p1());
    const QLineF now(previewFirst, m_prediction->mapToItem(this, preview.p2()));
    // Whatever the gesture came to, the preview is back on the item's line.
    m_prediction->setTransform(QTransform());
    m_prediction->SetLine(m_line);
    const bool qualifies = EndsDrag(event);
    if (qualifies && !m_endPointPress) {
        const QPointF offset = MapToUserSpace(previewFirst) - MapToUserSpace(m_line.p1());
        emit ItemMoved(this, offset);
    } else if (qualifies && m_pressedEnd <= 1) {
        const QVector<QPointF> oldPoints = m_model->GetLineCoordinates();
        if (!OpenShapeModel::SamePoint(now.p1(), m_line.p1()) || !OpenShapeModel::SamePoint(now.p2(), m_line.p2())) {
            // Without two end points in the model there is no line to change.
            if (oldPoints.size() == 2) {
                const QRectF oldRect = m_model->GetBoundingRect();
                const QRectF newRect = MapToUserSpace(Annotation_Utils::CalculateBoundingRect(
                    {now.p1(), now.p2()}, m_startStyle, m_endStyle, GetPenThickness()));
                const QLineF newLine(MapToUserSpace(now.p1()), MapToUserSpace(now.p2()));
                emit LineCoordindatesChanged(this, oldRect, QLineF(oldPoints[0], oldPoints[1]), newRect, newLine);
            }
        }
    }
    OpenShapeViewItem::mouseReleaseEvent(event);
}

void LineAnnotationViewItem::ShowModelValues()
{
    ShowModelStyle(*m_model);
    Annotations::LINE_ENDING_STYLE start, end;
    m_model->GetLineEnding(start, end);
    SetLineEndings(start, end);
    AnnotationViewItem::SetBorderRect(m_model->GetBoundingRect());
}

void LineAnnotationViewItem::ShowPropertiesDialog()
{
    InDialogOpenShapeProperties old, chosen;
    QRectF oldRect, newRect;
    const auto extent = [this] { return CalculateLineBoundinRect(); };
    if (RunOpenShapeProperties(this, *m_model, m_startStyle, m_endStyle, extent, [this] { ShowModelValues(); }, old,
                               chosen, oldRect, newRect))
        emit InDialogPropertiesChanged(this, old, oldRect, chosen, newRect);
    else
        update();
}

void LineAnnotationViewItem::EndingsChanged()
{
    ComputeEndings();
    RenewLineRect();
}

void LineAnnotationViewItem::SetPenThickness(double width)
{
    OpenShapeViewItem::SetPenThickness(width);
    ComputeEndings();
    RenewLineRect();
    update();
}

void LineAnnotationViewItem::SetLineCoordinates(QPointF firstEndInUserSpace, QPointF secondEndInUserSpace)
{
    m_line = QLineF(MapFromUserSpace(firstEndInUserSpace), MapFromUserSpace(secondEndInUserSpace));
    m_leaderLines = CalculateLeaderLines();
    ComputeEndings();
    RenewLineRect();
    m_prediction->setTransform(QTransform());
    m_prediction->SetLine(m_line);
    UpdateShape();
    update();
}

void LineAnnotationViewItem::SetBorderRect(QRectF rectInUserSpace)
{
    AnnotationViewItem::SetBorderRect(rectInUserSpace);
    m_prediction->SetBoundingRect(m_prediction->mapRectFromItem(this, GetBorderRect()));
    RenewLineRect();
    UpdateShape();
    update();
}

} // namespace KWB
} // namespace Corvanta
