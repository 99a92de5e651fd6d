/*
 * Draws an ink annotation on its page, finds what the mouse hits, and turns drags and the options
 * dialog into change requests. Strokes are held in item coordinates, mapped from the model's user
 * space on the way in and back on the way out. A press fixes the handle and the pivot, moves alter
 * the preview alone, and the release reads the preview, resets it and emits BorderRectScaled or
 * ItemMoved. The item does not write to the model; accepted changes come back through the model's
 * signals, which refresh strokes, shapes and preview.
 */
#include "KWB/Annotations/GeometricalShapeAnnotations/Ink/InkAnnotationViewItem.h"

#include "KWB/Annotations/GeometricalShapeAnnotations/Ink/InkAnnotationDialog.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Ink/InkAnnotationPrediction.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapePainting.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {

// Half the width of the band in which a stroke is hit, in item units.
const double kHalfWidth = 3.0;
// How far the band reaches past both ends of a stroke.
const double kExtension = 5.0;
// The side at which a resize stops, so that a dragged edge does not cross the opposite one.
const double kMinimumSide = 5.0;
// A press and release no farther apart than this ask for no change.
const double kDragThreshold = 1.0;
// An inner corner whose shifted sides meet farther than this from the
// point (nearly opposite segments) takes the offset points instead.
const double kMiterLimit = 10 * kHalfWidth;

// A segment's unit vector; a segment without length counts as pointing
// along x, so that degenerate strokes still get a band.
QPointF UnitOf(const QLineF& line)
{
    const double length = line.length();
    // Written as a negation so that a NaN length ends here too, since NaN > 0 is false.
    if (!(length > 0) || !std::isfinite(length))
        return QPointF(1, 0);
    return QPointF(line.dx() / length, line.dy() / length);
}

// (dy, -dx) of the segment at the band's half width.
QPointF NormalOf(const QLineF& line)
{
    // A segment running along +x gives (0, -3), so the plus side of its band lies toward smaller
    // y.
    const QPointF u = UnitOf(line);
    return QPointF(u.y(), -u.x()) * kHalfWidth;
}

QLineF Lengthened(const QLineF& line)
{
    // A segment without length comes out 10 long along x, which gives intersects a line with a
    // direction.
    const QPointF u = UnitOf(line);
    return QLineF(line.p1() - u * kExtension, line.p2() + u * kExtension);
}

// The sides of two segments shifted by their normals, met as infinite
// lines; false when they do not meet near the corner.
bool Meet(const QLineF& b, const QLineF& c, const QPointF& nb, const QPointF& nc, const QPointF& corner,
          QPointF& at)
{
    const QLineF bs = Lengthened(b).translated(nb);
    const QLineF cs = Lengthened(c).translated(nc);
    // A meeting beyond the ends of the segments counts as well; parallel sides give
    // NoIntersection.
    if (bs.intersects(cs, &at) == QLineF::NoIntersection)
        return false;
    // The distance is 3 / cos(half the turn), so it grows as the stroke turns back on itself and
    // passes the limit of 30 at a turn of about 168 degrees.
    return std::isfinite(at.x()) && std::isfinite(at.y()) && QLineF(at, corner).length() <= kMiterLimit;
}

// The closed band around one stroke. Consecutive equal points are one; a
// stroke of one point is a band 10 x 6 around it.
QPainterPath BandOf(const Line& stroke)
{
    QVector<QPointF> p;
    p.reserve(stroke.size());
    // A point with a NaN or infinite coordinate is dropped, as it would spoil the band's corners
    // next to it.
    for (const QPointF& point : stroke)
        if (std::isfinite(point.x()) && std::isfinite(point.y()) && (p.isEmpty() || p.last() != point))
            p.append(point);
    QPainterPath band;
    if (p.isEmpty())
        return band;
    // Doubling the point gives the code below the two points it needs. UnitOf then returns (1, 0),
    // so the band runs from x - 5 to x + 5 and from y - 3 to y + 3.
    if (p.size() == 1)
        p.append(p.first());
    const int n = p.size();
    QVector<QPointF> plus, minus;
    plus.reserve(n);
    minus.reserve(n);
    const QLineF first(p[0], p[1]);
    const QPointF a = p[0] - UnitOf(first) * kExtension;
    plus.append(a + NormalOf(first));
    minus.append(a - NormalOf(first));
    // Inner points only, so a stroke of two points makes no pass. For (0, 0), (10, 0), (10, 10)
    // the corner at (10, 0) gets the upper point (13, -3) and the lower point (7, 3).
    for (int i = 1; i + 1 < n; ++i) {
        const QLineF b(p[i - 1], p[i]);
        const QLineF c(p[i], p[i + 1]);
        const QPointF nb = NormalOf(b);
        const QPointF nc = NormalOf(c);
        QPointF upper, lower;
        // Equal angles mean a straight run, whose shifted sides have no single meeting point. If
        // either side fails, both take the plain offset, so upper and lower stay opposite each
        // other across the point.
        if (b.angle() == c.angle() || !Meet(b, c, nb, nc, p[i], upper) || !Meet(b, c, -nb, -nc, p[i], lower)) {
            upper = p[i] + nb;
            lower = p[i] - nb;
        }
        plus.append(upper);
        minus.append(lower);
    }
    const QLineF last(p[n - 2], p[n - 1]);
    const QPointF e = p[n - 1] + UnitOf(last) * kExtension;
    plus.append(e + NormalOf(last));
    minus.append(e - NormalOf(last));
    band.moveTo(plus[0]);
    for (int i = 1; i < plus.size(); ++i)
        band.lineTo(plus[i]);
    // Back along the other side, so that the outline runs round the stroke instead of jumping
    // across it.
    for (int i = minus.size() - 1; i >= 0; --i)
        band.lineTo(minus[i]);
    band.lineTo(plus[0]);
    band.closeSubpath();
    return band;
}

} // namespace

// Bases are initialised before members, so the base gets its copy of the pointer before m_model
// moves from it.
InkAnnotationViewItem::InkAnnotationViewItem(std::shared_ptr<InkAnnotation> annotation, MainDocViewPageItem* pageItem,
                                             QGraphicsItem* parent)
    : GeometricalShapeAnnotationViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent),
      m_model(std::move(annotation))
{
    ShowModelPen();
    AnnotationViewItem::SetColor(m_model->GetColor());
    MarkupAnnotationViewItem::SetOpacity(m_model->GetOpacity());
    const QVector<Line> lines = m_model->GetLines();
    m_lines.reserve(lines.size());
    for (const Line& line : lines)
        m_lines.append(MapFromUserSpace(line));
    UpdateShape();
    m_prediction = new InkAnnotationPrediction(m_model, this);
    m_prediction->SetVisible(false);
    SetPredictionItem(m_prediction);

    // These connections bring the model's changes to the screen, those of a command included.
    // Width, dash, colour and opacity use the same slots as the dialog's live preview.
    InkAnnotation* ink = m_model.get();
    using Item = InkAnnotationViewItem;
    connect(ink, &InkAnnotation::LinesPositionChanged, this, &Item::SetLines);
    connect(ink, &Annotation::AnnotationColorChanged, this, &Item::SetColor);
    connect(ink, &InkAnnotation::LineWidthChanged, this, &Item::SetPenThickness);
    connect(ink, &InkAnnotation::LineDashPatternChanged, this, &Item::SetLineDashPattern);
    connect(ink, &MarkupAnnotation::OpacityChanged, this, &Item::SetOpacity);
}

InkAnnotationViewItem::~InkAnnotationViewItem() = default;

// Takes width and dash from the model again, which also drops what a dialog's preview left in the
// item.
void InkAnnotationViewItem::ShowModelPen()
{
    GeometricalShapeAnnotationViewItem::SetPenThickness(m_model->GetLineWidth());
    GeometricalShapeAnnotationViewItem::SetLineDashPattern(m_model->GetLineDashPattern());
}

void InkAnnotationViewItem::UpdateShape()
{
    m_strokeShape = QPainterPath();
    m_selectedShape = QPainterPath();
    for (const Line& line : m_lines)
        m_strokeShape.addPath(BandOf(line));
    const QRectF b = GetBorderRect();
    const double m = GetSensitivity();
    // Under the path's default odd-even fill the second rectangle cuts the inside out of the
    // first, leaving a frame m wide around the border for the handles. A stroke inside lies in
    // three outlines, an odd number, and is hit; the empty space beside it is not.
    m_selectedShape.addRect(b.adjusted(-m, -m, m, m));
    m_selectedShape.addRect(b);
    m_selectedShape.addPath(m_strokeShape);
    m_currentShape = IsSelected() ? m_selectedShape : m_strokeShape;
}

QPainterPath InkAnnotationViewItem::shape() const
{
    return m_currentShape;
}

void InkAnnotationViewItem::SetSelected(bool selected)
{
    prepareGeometryChange();
    // Picks by the argument, not by IsSelected, because the base class gets the new state only on
    // the next line.
    m_currentShape = selected ? m_selectedShape : m_strokeShape;
    GeometricalShapeAnnotationViewItem::SetSelected(selected);
}

void InkAnnotationViewItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    painter->save();
    painter->setClipRect(boundingRect().adjusted(-1, -1, 1, 1), Qt::ReplaceClip);
    painter->setRenderHint(QPainter::Antialiasing, true);
    QColor color = GetColor();
    // Qt::transparent is black with alpha 0, so giving it the annotation's opacity would make it
    // show as black.
    if (color != QColor(Qt::transparent))
        color.setAlphaF(std::max(0.0, std::min(1.0, GetOpacity())));
    QPen pen;
    pen.setWidthF(GetPenThickness());
    pen.setColor(color);
    const DashPattern dash = GetLineDashPattern();
    // An empty dash list leaves the pen solid, which is how a QPen starts.
    if (!dash.dashes.isEmpty()) {
        OpenShapePainting::ApplyDashPattern(pen, dash);
        pen.setDashOffset(dash.phase);
    }
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    for (const Line& line : m_lines)
        painter->drawPolyline(line.constData(), line.size());
    if (IsSelected()) {
        painter->setRenderHint(QPainter::Antialiasing, false);
        // The pen still carries the stroke's dashes and colour here, so both are replaced for the
        // handles.
        pen.setStyle(Qt::SolidLine);
        pen.setColor(Qt::blue);
        pen.setWidth(7);
        painter->setPen(pen);
        const QRectF b = GetBorderRect();
        // The same eight places that AreaUnderCursor tests; a point drawn with a pen 7 wide shows
        // as a square.
        const QPointF handles[8] = {b.topLeft(),
                                    b.topRight(),
                                    b.bottomLeft(),
                                    b.bottomRight(),
                                    QPointF(b.left(), b.center().y()),
                                    QPointF(b.right(), b.center().y()),
                                    QPointF(b.center().x(), b.top()),
                                    QPointF(b.center().x(), b.bottom())};
        painter->drawPoints(handles, 8);
    }
    painter->restore();
    GeometricalShapeAnnotationViewItem::paint(painter, option, widget);
}

// Returns the edges taken by the cursor as bits: 1 left, 2 right, 4 top, 8 bottom, and 0 away from
// the handles. It also sets the preview's pivot to the point opposite the handle: near the
// top-left corner it returns 5 and the pivot is the bottom-right corner.
int InkAnnotationViewItem::AreaUnderCursor(double x, double y)
{
    const QRectF b = GetBorderRect();
    const double m = GetSensitivity();
    const double cx = b.x() + b.width() / 2;
    const double cy = b.y() + b.height() / 2;
    const struct {
        QPointF at;
        int bits;
        QPointF pivot;
    } handles[] = {{{b.right(), cy}, 2, {b.left(), cy}},           {{b.left(), cy}, 1, {b.right(), cy}},
                   {{cx, b.top()}, 4, {cx, b.bottom()}},           {{cx, b.bottom()}, 8, {cx, b.top()}},
                   {b.topLeft(), 1 | 4, b.bottomRight()},          {b.topRight(), 2 | 4, b.bottomLeft()},
                   {b.bottomLeft(), 1 | 8, b.topRight()},          {b.bottomRight(), 2 | 8, b.topLeft()}};
    int bits = 0;
    for (const auto& handle : handles) {
        // On a small rectangle several handles can be in reach; their bits add up and the last one
        // listed sets the pivot, so corners win over sides.
        if (QLineF(handle.at, QPointF(x, y)).length() < m) {
            bits |= handle.bits;
            m_prediction->SetPivotPointHomot(m_prediction->mapFromItem(this, handle.pivot));
        }
    }
    return bits;
}

void InkAnnotationViewItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    const int a = AreaUnderCursor(event->pos().x(), event->pos().y());
    if (!hasFocus()) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    // The second fmod brings negative angles into 0 to 360: -90 becomes 270, which counts as
    // turned. Near a quarter turn the item's left and right edges lie level on the screen, so the
    // cursor shapes swap.
    const double r = std::fmod(std::fmod(GetPageRotation(), 360.0) + 360.0, 360.0);
    const bool turned = (r >= 45 && r < 135) || (r >= 225 && r < 315);
    Qt::CursorShape cursor = Qt::ArrowCursor;
    // Corners are tested before sides, as their bits would pass the side tests too. Values 5 and
    // 10 are the ends of one diagonal, 6 and 9 those of the other.
    if ((a & 5) == 5 || (a & 10) == 10)
        cursor = turned ? Qt::SizeBDiagCursor : Qt::SizeFDiagCursor;
    else if ((a & 6) == 6 || (a & 9) == 9)
        cursor = turned ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    else if (a & 12)
        cursor = turned ? Qt::SizeHorCursor : Qt::SizeVerCursor;
    else if (a & 3)
        cursor = turned ? Qt::SizeVerCursor : Qt::SizeHorCursor;
    setCursor(cursor);
}

void InkAnnotationViewItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (IsSelected() && event->button() == Qt::LeftButton) {
        // The handle found here holds for the whole drag, even when the cursor leaves its reach.
        m_areaAtPress = AreaUnderCursor(event->pos().x(), event->pos().y());
        m_pressPosition = event->pos();
        if (m_areaAtPress == 0)
            setCursor(Qt::SizeAllCursor);
    }
    GeometricalShapeAnnotationViewItem::mousePressEvent(event);
}

void InkAnnotationViewItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!IsSelected() || event->buttons() != Qt::LeftButton)
        return;
    SetTooltipVisible(false);
    m_prediction->SetVisible(true);
    // The step since the last event, not since the press: the preview already holds the earlier
    // steps.
    const QPointF d = event->pos() - event->lastPos();
    if (m_areaAtPress == 0) {
        OpenShapePainting::TranslateWithinPage(*m_prediction, GetParentPageItem(), d);
        m_prediction->update();
        event->accept();
        return;
    }
    const QGraphicsItem* page = GetParentPageItem();
    // Without a page the limits are so wide that they do not bind.
    const QRectF area = page ? page->boundingRect() : QRectF(-1e9, -1e9, 2e9, 2e9);
    // Maps at the moment of use, because TranslateBorderRectOnly shifts the preview's coordinates
    // between the branches of a corner drag.
    auto corner = [&](QPointF at) { return page ? m_prediction->mapFromItem(page, at) : at; };
    if ((m_areaAtPress & 2) && d.x() != 0) {
        const QRectF r = m_prediction->boundingRect();
        // With r from 0 to 40 and a step of -50, min gives -10 and max raises it to 5, so the
        // width stops at 5.
        const double right = std::max(std::min(corner(area.topRight()).x(), r.right() + d.x()), r.left() + kMinimumSide);
        m_prediction->Resize(right - r.x(), r.height());
    }
    if ((m_areaAtPress & 1) && d.x() != 0) {
        const QRectF r = m_prediction->boundingRect();
        // Here the page's edge is applied last, so it wins over the minimum side.
        const double left = std::max(std::min(r.right() - kMinimumSide, r.left() + d.x()), corner(area.topLeft()).x());
        // The preview's origin moves with the edge, then Resize restores the right side. With r
        // from 0 to 100, the pivot at 100 and left at -20, the pivot becomes 120 and the width
        // 120; a stroke point shown at 50 ends at 40, which is 1.2 times as far from the right
        // edge.
        m_prediction->TranslateBorderRectOnly(left - r.x(), 0);
        m_prediction->Resize(r.right() - left, r.height());
    }
    if ((m_areaAtPress & 4) && d.y() != 0) {
        // Read again, since a side branch above may already have changed the rectangle in this
        // event.
        const QRectF r = m_prediction->boundingRect();
        const double top = std::max(std::min(r.bottom() - kMinimumSide, r.top() + d.y()), corner(area.topLeft()).y());
        m_prediction->TranslateBorderRectOnly(0, top - r.y());
        m_prediction->Resize(r.width(), r.bottom() - top);
    }
    if ((m_areaAtPress & 8) && d.y() != 0) {
        const QRectF r = m_prediction->boundingRect();
        const double bottom =
            std::max(std::min(corner(area.bottomLeft()).y(), r.bottom() + d.y()), r.top() + kMinimumSide);
        m_prediction->Resize(r.width(), bottom - r.y());
    }
    m_prediction->update();
    event->accept();
}

void InkAnnotationViewItem::ResetPreview()
{
    // The transform goes first, because the mappings below run through it.
    m_prediction->setTransform(QTransform());
    m_prediction->SetBoundingRect(m_prediction->mapRectFromItem(this, GetBorderRect()));
    QVector<Line> lines;
    lines.reserve(m_lines.size());
    for (const Line& line : m_lines)
        lines.append(m_prediction->mapFromItem(this, QPolygonF(line)));
    m_prediction->SetLines(lines);
}

void InkAnnotationViewItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    m_prediction->SetVisible(false);
    // The distance is measured from press to release, so a drag that returns to its start asks for
    // nothing.
    const bool qualifies = IsInEditState() && IsSelected() && event->button() == Qt::LeftButton &&
                           QLineF(event->pos(), m_pressPosition).length() > kDragThreshold;
    if (qualifies && m_areaAtPress != 0) {
        QVector<Line> newLines;
        // The preview's result is read before ResetPreview overwrites it. Strokes go from preview
        // to item coordinates and then to user space, the space of the model's own lines.
        const QVector<Line> shown = m_prediction->GetLines();
        newLines.reserve(shown.size());
        for (const Line& line : shown)
            newLines.append(MapToUserSpace(QVector<QPointF>(m_prediction->mapToItem(this, QPolygonF(line)))));
        const QRectF oldRect = m_model->GetBoundingRect();
        const QRectF newRect = MapToUserSpace(m_prediction->mapRectToItem(this, m_prediction->boundingRect()));
        ResetPreview();
        emit BorderRectScaled(this, oldRect, m_model->GetLines(), newRect, newLines);
    } else if (qualifies) {
        // A move is reported as the shift of the top-left corner in user space; the strokes are
        // not sent.
        const QPointF newCorner = MapToUserSpace(m_prediction->mapToParent(m_prediction->boundingRect().topLeft()));
        const QPointF oldCorner = MapToUserSpace(GetBorderRect().topLeft());
        ResetPreview();
        emit ItemMoved(this, newCorner - oldCorner);
    } else {
        // A drag that asks for nothing leaves no trace in the preview.
        ResetPreview();
    }
    GeometricalShapeAnnotationViewItem::mouseReleaseEvent(event);
}

void InkAnnotationViewItem::SetLines(QVector<Line> linesInUserSpace)
{
    m_lines.clear();
    m_lines.reserve(linesInUserSpace.size());
    for (const Line& line : linesInUserSpace)
        m_lines.append(MapFromUserSpace(line));
    // Comes after m_lines is filled, since the preview is copied from it.
    ResetPreview();
    prepareGeometryChange();
    UpdateShape();
    update();
}

void InkAnnotationViewItem::SetBorderRect(QRectF rectInUserSpace)
{
    // The base comes first, because ResetPreview and UpdateShape read the new rectangle through
    // GetBorderRect.
    GeometricalShapeAnnotationViewItem::SetBorderRect(rectInUserSpace);
    // Until the constructor has made the preview, there is nothing to reset, and the constructor
    // builds the shapes itself.
    if (!m_prediction)
        return;
    ResetPreview();
    prepareGeometryChange();
    UpdateShape();
    update();
}

void InkAnnotationViewItem::ShowPropertiesDialog()
{
    const double width = m_model->GetLineWidth();
    const double whole = std::trunc(width);
    InkAnnotationDialog dialog(nullptr);
    // The dialog takes whole numbers: 2.7 shows as 2, while zero, negative, NaN and infinite
    // widths show as 0. The cap keeps the cast within range, as converting a larger double to
    // unsigned is undefined.
    dialog.SetThickness(std::isfinite(whole) && whole > 0 ? unsigned(std::min(whole, 4294967295.0)) : 0u);
    dialog.SetLineDashPattern(GetLineDashPattern());
    dialog.SetLineColor(m_model->GetColor());
    dialog.SetOpacity(m_model->GetOpacity());
    dialog.SetTitle(m_model->GetTitle());
    dialog.SetSubject(m_model->GetSubject());
    dialog.SetModificationDate(m_model->GetModificationDate());
    using Item = InkAnnotationViewItem;
    // The connections are made after the setters above, so filling the dialog triggers no preview.
    const int result = RunWithPreview(
        dialog, {connect(&dialog, &InkAnnotationDialog::ThicknessChanged, this, &Item::SetPenThickness),
                 connect(&dialog, &InkAnnotationDialog::LineDashPatternChanged, this, &Item::SetLineDashPattern),
                 connect(&dialog, &InkAnnotationDialog::LineColorChanged, this, &Item::SetColor),
                 connect(&dialog, &InkAnnotationDialog::OpacityChanged, this, &Item::SetOpacity)});
    // Runs for every result: accepted values are to arrive from the model, not to linger from the
    // preview.
    ShowModelPen();
    if (result == QDialog::Accepted) {
        // The preview changed the item alone, so the model still gives the values from before the
        // dialog. The untruncated width goes in, and ChangedValues keeps it unless the user
        // changed the thickness; accepting without an edit emits two equal sets.
        const InDialogInkAnnotationProperties before(m_model->GetColor(), width, m_model->GetOpacity(),
                                                     m_model->GetLineDashPattern(), m_model->GetTitle(),
                                                     m_model->GetSubject());
        emit InDialogPropertiesChanged(this, before, dialog.ChangedValues(before));
    }
    update();
}

} // namespace KWB
} // namespace Corvanta
