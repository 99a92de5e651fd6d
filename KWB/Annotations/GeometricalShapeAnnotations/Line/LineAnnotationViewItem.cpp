/*
 * Shows a line annotation on its page and turns drags of its end points into change requests. The
 * model's end points are mapped to item coordinates as m_line, from which painting, the hit band
 * and the preview start. Dragging an end point changes the preview; VerticesDragged then emits the
 * old and new values in user space. The item takes its new line when the model's
 * LineCoordinatesChanged reaches SetLineCoordinates.
 */
#include "KWB/Annotations/GeometricalShapeAnnotations/Line/LineAnnotationViewItem.h"

#include "KWB/Annotations/GeometricalShapeAnnotations/Line/LineAnnotationPrediction.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapePainting.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <QPainter>

#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {

const double kHitHalfWidth = 3.0;
const double kHitBefore = 5.0;
const double kHitBeyond = 10.0;

bool Coincide(const QLineF& line)
{
    // Both coordinates must match: a horizontal line has equal y values but is not a point.
    return qFuzzyCompare(line.x1(), line.x2()) && qFuzzyCompare(line.y1(), line.y2());
}

} // namespace

// The base is initialised before m_model, so it gets its own shared pointer before the argument is
// moved from. The annotation must not be null, since the body dereferences it at once.
LineAnnotationViewItem::LineAnnotationViewItem(std::shared_ptr<LineAnnotation> annotation,
                                               MainDocViewPageItem* pageItem, QGraphicsItem* parent)
    : OpenShapeViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent),
      m_model(std::move(annotation))
{
    const QVector<QPointF> points = m_model->GetLineCoordinates();
    if (points.size() == 2)
        m_line = QLineF(MapFromUserSpace(points[0]), MapFromUserSpace(points[1]));
    m_leaderLines = CalculateLeaderLines();
    ShowModelShape(*m_model);
    // Created in this constructor's body, because the preview casts its parent to this class to
    // map the model's points.
    m_prediction = AddHiddenPreview<LineAnnotationPrediction>(m_model);

    using Item = LineAnnotationViewItem;
    connect(m_model.get(), &LineAnnotation::LineCoordinatesChanged, this, &Item::SetLineCoordinates);
    FollowModelStyle(m_model.get(), &LineAnnotation::EndingStyleChanged);
}

LineAnnotationViewItem::~LineAnnotationViewItem() = default;

void LineAnnotationViewItem::UpdateBorderRect()
{
    AdjustToShapeRect(ShapeBox());
}

QVector<QLineF> LineAnnotationViewItem::CalculateLeaderLines() const
{
    const double L = m_model->GetLeaderLineLength();
    const QVector<QPointF> p = m_model->GetLineCoordinates();
    // A zero or infinite L would make the sign L / |L| below a NaN.
    if (L == 0.0 || !std::isfinite(L) || p.size() != 2)
        return {};
    const double length = QLineF(p[0], p[1]).length();
    // Coinciding end points have no direction to stand across.
    if (!(length > 0.0))
        return {};
    const double E = m_model->GetLeaderLineExtensionLength();
    // Unit normal of the line in user space; for (0,0) to (100,0) it is (0,-1). The lengths are in
    // the model's units, so only the finished points are mapped to the item.
    const QPointF n = QPointF(p[1].y() - p[0].y(), -(p[1].x() - p[0].x())) / length;
    const QPointF a = (L / std::abs(L)) * E * n;
    return {QLineF(MapFromUserSpace(p[0] + a), MapFromUserSpace(p[0] - a)),
            QLineF(MapFromUserSpace(p[1] + a), MapFromUserSpace(p[1] - a))};
}

void LineAnnotationViewItem::UpdateShape()
{
    QPainterPath path;
    // Handled apart because a line without length has no direction, and the division by its length
    // below would fail.
    if (Coincide(m_line)) {
        // A line without length is hit around its point.
        const QPointF at = m_line.p1();
        path.addRect(QRectF(at.x() - kHitBefore, at.y() - kHitBefore, 2 * kHitBefore, 2 * kHitBefore));
        m_shape = path;
        return;
    }
    // Builds a rectangle around the line that reaches further past the second end than the first.
    // For (0,0) to (100,0), p2 moves to (110,0) and p1 to (-5,0); the offset is (0,-3), so the
    // corners are (-5,-3), (110,-3), (110,3) and (-5,3).
    QLineF l = m_line;
    l.setLength(l.length() + kHitBeyond);
    // Taken before p1 moves, and p1 is moved by hand, because setLength shifts only the second
    // point.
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

void LineAnnotationViewItem::PaintBody(QPainter& painter) const
{
    painter.drawLine(m_line);
    // CalculateLeaderLines gives either two lines or none.
    if (m_leaderLines.size() == 2) {
        painter.drawLine(m_leaderLines[0]);
        painter.drawLine(m_leaderLines[1]);
    }
}

bool LineAnnotationViewItem::AreaUnderCursor(double x, double y) const
{
    // Index 2, one past the last end point, means that neither is near.
    return PointIndex(x, y) != 2;
}

unsigned int LineAnnotationViewItem::PointIndex(double x, double y) const
{
    return FirstPointNear({m_line.p1(), m_line.p2()}, x, y);
}

void LineAnnotationViewItem::DragPreviewVertex(unsigned int index, const QPointF& d)
{
    if (index > 1)
        return;
    m_prediction->SetVisible(true);
    // The step is added to the preview's present line, so successive calls add up: two steps of
    // (3,0) take an end from (10,10) to (16,10), unless the page edge stops it.
    QLineF line = m_prediction->GetLineCoordinates();
    const QPointF moved =
        OpenShapePainting::ClampToPage(*m_prediction, GetParentPageItem(), (index == 0 ? line.p1() : line.p2()) + d);
    if (index == 0)
        line.setP1(moved);
    else
        line.setP2(moved);
    m_prediction->SetLine(line);
}

QVector<QPointF> LineAnnotationViewItem::PreviewVertices() const
{
    const QLineF preview = m_prediction->GetLineCoordinates();
    // Mapping through the preview includes its own transform, so a shift of the whole line counts
    // as well as a moved end.
    return {m_prediction->mapToItem(this, preview.p1()), m_prediction->mapToItem(this, preview.p2())};
}

void LineAnnotationViewItem::ResetPreview()
{
    // Both parts are needed: a transform left in place would shift the restored line.
    m_prediction->setTransform(QTransform());
    m_prediction->SetLine(m_line);
}

// Expects the two end points in item coordinates, first end first. It only emits the request; the
// old values come from the model, which is still unchanged.
void LineAnnotationViewItem::VerticesDragged(const QVector<QPointF>& now)
{
    const QVector<QPointF> oldPoints = m_model->GetLineCoordinates();
    // Without two end points in the model there is no line to change.
    if (oldPoints.size() != 2)
        return;
    const QRectF oldRect = m_model->GetBoundingRect();
    // The box is computed afresh, with the endings and pen width, because moving one end also
    // turns the endings.
    const QRectF newRect =
        MapToUserSpace(Annotation_Utils::CalculateBoundingRect(now, m_startStyle, m_endStyle, GetPenThickness()));
    const QLineF newLine(MapToUserSpace(now[0]), MapToUserSpace(now[1]));
    emit LineCoordindatesChanged(this, oldRect, QLineF(oldPoints[0], oldPoints[1]), newRect, newLine);
}

void LineAnnotationViewItem::ShowModelValues()
{
    ShowModelEndings(*m_model);
    // The qualified call runs the base version directly and bypasses virtual dispatch.
    AnnotationViewItem::SetBorderRect(m_model->GetBoundingRect());
}

void LineAnnotationViewItem::ShowPropertiesDialog()
{
    // The second lambda forwards whatever values it is given, with this item in front, so their
    // order must match the signal's parameters.
    RunPropertiesDialog(
        *m_model, [this] { ShowModelValues(); },
        [this](const auto&... values) { emit InDialogPropertiesChanged(this, values...); });
}

void LineAnnotationViewItem::SetLineCoordinates(QPointF firstEndInUserSpace, QPointF secondEndInUserSpace)
{
    m_line = QLineF(MapFromUserSpace(firstEndInUserSpace), MapFromUserSpace(secondEndInUserSpace));
    // Reads the end points from the model, not from the arguments, so the model must hold the new
    // ones before it signals. VerticesChanged comes last, when both members are up to date.
    m_leaderLines = CalculateLeaderLines();
    VerticesChanged();
}

} // namespace KWB
} // namespace Corvanta
