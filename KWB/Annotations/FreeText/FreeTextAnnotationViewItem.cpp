/*
 * Shows a free text and its callout on a page and turns mouse drags, typing and the properties
 * dialog into signals that carry old and new values. The code here reads the annotation and does
 * not write it; the annotation's change signals lead to slots such as SetCalloutLine, which
 * refresh callout, ending, preview, text box and shape. Values are mapped from user space to item
 * coordinates on the way in and back on the way out. m_extent holds the last computed bounds of
 * the parts and is the base for border changes, so it is replaced after the differences are taken.
 */
#include "KWB/Annotations/FreeText/FreeTextAnnotationViewItem.h"

#include "KWB/Annotations/FreeText/FreeTextOptionsDialog.h"
#include "KWB/Annotations/FreeText/FreeTextAnnotationEditAreaItem.h"
#include "KWB/Annotations/FreeText/FreeTextAnnotationPredictions.h"
#include "KWB/Annotations/FreeText/TextEditWidget.h"
#include "KWB/Util/Model/Geometry.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Widgets/Menu.h"

#include <QAction>
#include <QCursor>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {

// Tells whether both ends agree to about twelve digits, relative to the smaller magnitude: 100 and
// 100.00000000001 count as same. Next to a zero nothing but another zero does, so callers test the
// length as well before they divide by it.
bool FuzzyNull(const QLineF& line)
{
    auto same = [](double a, double b) { return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b)); };
    return same(line.x1(), line.x2()) && same(line.y1(), line.y2());
}

// Lengthens a line by 5 units at both ends: (0, 0)-(10, 0) becomes (-5, 0)-(15, 0). A line without
// a direction comes back unchanged.
QLineF Extended(QLineF line)
{
    if (FuzzyNull(line) || line.length() == 0.0)
        return line;
    // The direction is taken before setLength moves the far end, because the near end is then
    // pushed back along it.
    const QPointF unit = (line.p2() - line.p1()) / line.length();
    line.setLength(line.length() + 5);
    line.setP1(line.p1() - unit * 5);
    return line;
}

// A vector of length 3 at right angles to the line. For (0, 0)-(10, 0) it is (0, -3), which is
// upwards in item coordinates; a line without a direction gives its own tiny or zero difference,
// unscaled.
QPointF Normal(const QLineF& line)
{
    const QPointF n(line.dy(), -line.dx());
    const double length = std::hypot(n.x(), n.y());
    if (FuzzyNull(line) || length == 0.0)
        return n;
    return n * (3.0 / length);
}

} // namespace

FreeTextAnnotationViewItem::FreeTextAnnotationViewItem(std::shared_ptr<FreeTextAnnotation> annotation,
                                                       MainDocViewPageItem* pageItem, QGraphicsItem* parent)
    : MarkupAnnotationViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent),
      m_annotation(std::move(annotation))
{
    setFlag(QGraphicsItem::ItemIsFocusable, true);
    setAcceptHoverEvents(true);
    const QRectF box = MapFromUserSpace(m_annotation->GetTextEditRect());
    m_callout = MapFromUserSpace(m_annotation->GetCalloutCoordinates());
    m_endingPath = OutlineFromUserSpace(m_annotation->GetCalloutEndingPath());
    m_penWidth = m_annotation->GetLineWidth();
    m_dashPattern = m_annotation->GetDashPattern();
    const FreeTextColors colors = m_annotation->GetColors();
    m_interiorColor = colors.interior;
    m_textColor = colors.text;
    m_lineColor = colors.line;
    m_endingStyle = m_annotation->GetCalloutEndingStyle();
    // An annotation without a stored ending outline gets one computed from the style and width, so
    // both must be set before this point.
    if (m_endingPath.isEmpty() && m_callout.size() >= 2)
        m_endingPath = EndingOfFirstSegment(m_callout);

    QVector<QPointF> points = m_callout;
    points << box.topLeft() << box.bottomRight();
    m_extent = Util::CalculateBoundingRect(points);
    m_calloutSide = DecideCalloutPosition(box);
    m_editArea = nullptr;

    // The preview reads box and callout through this item's mapping while it is being constructed,
    // so it needs this item as its parent.
    m_prediction = new FreeTextAnnotationViewItemPrediction(m_annotation, this);
    SetPredictionItem(m_prediction);
    // The first call clears the flags of the two parts, the second hides the item itself; a drag
    // has to turn on both kinds again.
    m_prediction->SetVisible(false);
    m_prediction->setVisible(false);

    m_editArea = new FreeTextAnnotationEditAreaItem(m_annotation, this);
    m_editArea->installEventFilter(this);
    m_editArea->installSceneEventFilter(this);
    UpdateShape();

    // Edits travel in a circle: the text box reports to the Process slots, these emit old and new
    // values, and the view takes on new geometry when the annotation signals it.
    FreeTextAnnotation* model = m_annotation.get();
    connect(model, &FreeTextAnnotation::TextEditRectChanged, this, &FreeTextAnnotationViewItem::SetEditAreaRect);
    connect(model, &FreeTextAnnotation::CalloutCoordinatesChanged, this, &FreeTextAnnotationViewItem::SetCalloutLine);
    connect(model, &FreeTextAnnotation::LineWidthChanged, this, &FreeTextAnnotationViewItem::SetPenThickness);
    connect(model, &FreeTextAnnotation::DashPatternChanged, this, &FreeTextAnnotationViewItem::SetLineDashPattern);
    connect(model, &FreeTextAnnotation::CalloutEndingStyleChanged, this,
            &FreeTextAnnotationViewItem::SetLineEndingStyle);
    connect(model, &FreeTextAnnotation::AppearanceStreamChanged, this, &FreeTextAnnotationViewItem::GetAppStreamData);
    connect(m_editArea, &FreeTextAnnotationEditAreaItem::RectChanged, this,
            &FreeTextAnnotationViewItem::ProcessEditRectPositionChange);
    connect(m_editArea, &FreeTextAnnotationEditAreaItem::TextChanged, this,
            &FreeTextAnnotationViewItem::ProcessContentTextChanged);
    connect(m_editArea, &FreeTextAnnotationEditAreaItem::Clicked, this, &FreeTextAnnotationViewItem::SetItemSelected);
}

FreeTextAnnotationViewItem::~FreeTextAnnotationViewItem() = default;

// The box comes from the annotation at each call, so shape and bounds ignore a preview that is
// still being dragged.
QRectF FreeTextAnnotationViewItem::BoxInItem() const
{
    return MapFromUserSpace(m_annotation->GetTextEditRect());
}

QPainterPath FreeTextAnnotationViewItem::EndingOfFirstSegment(const QVector<QPointF>& callout) const
{
    if (callout.size() < 2)
        return QPainterPath();
    return Annotation_Utils::CalculateLineEndingPath(QLineF(callout[0], callout[1]), m_endingStyle, m_penWidth, 9.0);
}

// The outline passes through the page item's coordinates, as the path overload of the mapping is
// given page coordinates and not this item's. Without a page it is returned as it is.
QPainterPath FreeTextAnnotationViewItem::OutlineToUserSpace(const QPainterPath& outline) const
{
    MainDocViewPageItem* page = GetParentPageItem();
    return page ? MapToUserSpace(mapToItem(page, outline)) : outline;
}

// The reverse of OutlineToUserSpace: user space to page first, then page to this item. Swapping
// the steps would apply the mappings to the wrong coordinates.
QPainterPath FreeTextAnnotationViewItem::OutlineFromUserSpace(const QPainterPath& outline) const
{
    MainDocViewPageItem* page = GetParentPageItem();
    return page ? mapFromItem(page, MapFromUserSpace(outline)) : outline;
}

QRectF FreeTextAnnotationViewItem::boundingRect() const
{
    // The margin leaves room for the line and for the selection points, which are drawn with a pen
    // of m_penWidth + 6: at width 2 a point reaches 4 units from its centre and the margin is 8.
    const double grow = m_penWidth + 6;
    return MarkupAnnotationViewItem::boundingRect().united(m_extent.adjusted(-grow, -grow, grow, grow));
}

// Finds the side of the box that faces the callout. A line runs from the second callout point to
// the middle of the box, and the edge it crosses is the answer: for a box from (0, 0) to (100, 50)
// and a point at (150, 25) that is the right one.
int FreeTextAnnotationViewItem::DecideCalloutPosition(QRectF box) const
{
    if (m_callout.size() < 2)
        return SideNone;
    const double x = box.x(), y = box.y(), w = box.width(), h = box.height();
    const QLineF k(m_callout[1], QPointF(x + w * 0.5, y + h * 0.5));
    const struct {
        QLineF edge;
        int side;
    } edges[4] = {{QLineF(x, y, x + w, y), SideTop},
                  {QLineF(x + w, y, x + w, y + h), SideRight},
                  {QLineF(x + w, y + h, x, y + h), SideBottom},
                  {QLineF(x, y + h, x, y), SideLeft}};
    // The edges are tried in the order top, right, bottom, left, so a line through a corner goes
    // to the earlier one. A point well inside the box crosses no edge and gives SideNone.
    for (const auto& e : edges) {
        QPointF at;
        if (k.intersects(e.edge, &at) == QLineF::BoundedIntersection)
            return e.side;
    }
    return SideNone;
}

// Returns the one-based number of the first callout point less than 4 units away, or 0 when there
// is none. The mouse handlers rely on 0 meaning the whole annotation.
int FreeTextAnnotationViewItem::AreaUnderCursor(double x, double y) const
{
    for (int i = 0; i < m_callout.size(); ++i)
        if (QLineF(m_callout[i], QPointF(x, y)).length() < 4)
            return i + 1;
    return 0;
}

QRectF FreeTextAnnotationViewItem::CalculateBoundingRect() const
{
    QVector<QPointF> points = m_callout;
    points += FreeTextEndingExtentPoints(m_callout, m_endingStyle, m_penWidth);
    const QRectF box = BoxInItem();
    points << box.topLeft() << box.bottomRight();
    return Util::CalculateBoundingRect(points);
}

void FreeTextAnnotationViewItem::UpdateBoundingRect()
{
    prepareGeometryChange();
    m_extent = CalculateBoundingRect();
}

void FreeTextAnnotationViewItem::UpdateBorderRect()
{
    // Each border edge is given the distance by which the same edge of the extent moved: an extent
    // whose left goes from 10 to 7 passes -3. The old m_extent is needed for this and is
    // overwritten last.
    const QRectF n = CalculateBoundingRect();
    prepareGeometryChange();
    AdjustBorderRect(n.left() - m_extent.left(), n.top() - m_extent.top(), n.right() - m_extent.right(),
                     n.bottom() - m_extent.bottom());
    m_extent = n;
}

// Builds the shape from the text box and a band around the callout, 3 units to either side and 5
// beyond both ends. A callout from (0, 0) to (100, 0) gives a band from (-5, -3) to (105, 3), wide
// enough to hit with the mouse.
void FreeTextAnnotationViewItem::UpdateShape()
{
    QPainterPath path;
    path.addRect(BoxInItem());
    const int n = m_callout.size();
    if (n >= 2) {
        QVector<QPointF> upper, lower;
        const QLineF first = Extended(QLineF(m_callout[0], m_callout[1]));
        const QPointF nf = Normal(QLineF(m_callout[0], m_callout[1]));
        upper << first.p1() + nf;
        lower << first.p1() - nf;
        // Runs once for each inner point, so not at all for a callout of two points. At a knee the
        // offset lines of both segments are crossed to get the outer and the inner corner.
        for (int i = 0; i + 2 < n; ++i) {
            const QLineF a(m_callout[i], m_callout[i + 1]), b(m_callout[i + 1], m_callout[i + 2]);
            const QPointF na = Normal(a), nb = Normal(b);
            QPointF up, low;
            const QLineF ea = Extended(a), eb = Extended(b);
            // Parallel, opposite or zero-length segments have no corner:
            // the offset points of the inner point serve.
            const bool cornered = !FuzzyNull(a) && !FuzzyNull(b) && a.angle() != b.angle() &&
                                  ea.translated(na).intersects(eb.translated(nb), &up) != QLineF::NoIntersection &&
                                  ea.translated(-na).intersects(eb.translated(-nb), &low) != QLineF::NoIntersection &&
                                  std::isfinite(up.x()) && std::isfinite(up.y()) && std::isfinite(low.x()) &&
                                  std::isfinite(low.y());
            if (cornered) {
                upper << up;
                lower << low;
            } else {
                upper << m_callout[i + 1] + na;
                lower << m_callout[i + 1] - na;
            }
        }
        const QLineF last = Extended(QLineF(m_callout[n - 2], m_callout[n - 1]));
        const QPointF nl = Normal(QLineF(m_callout[n - 2], m_callout[n - 1]));
        upper << last.p2() + nl;
        lower << last.p2() - nl;
        // The outline goes along the upper side, returns along the lower side in reverse and ends
        // at its start; in forward order the lower side would make the band cross itself.
        QPolygonF polygon(upper);
        for (int i = lower.size() - 1; i >= 0; --i)
            polygon << lower[i];
        polygon << upper.first();
        path.addPolygon(polygon);
        path.closeSubpath();
    }
    prepareGeometryChange();
    m_shape = path;
}

// Turns ready points into a path for the given style. Each style expects its own number of points,
// and another number gives an empty path instead of a read past the end.
QPainterPath FreeTextAnnotationViewItem::LineEndingPath(Annotations::LINE_ENDING_STYLE style,
                                                        QVector<QPointF> points) const
{
    QPainterPath path;
    switch (style) {
    case Annotations::Square:
        // The second point is a size here, not a corner: (10, 20) and (6, 6) give a square from
        // (10, 20) to (16, 26).
        if (points.size() == 2)
            path.addRect(QRectF(points[0].x(), points[0].y(), points[1].x(), points[1].y()));
        break;
    case Annotations::Circle:
        // A circle is a start point and four Bezier curves of three points each, 1 + 4 * 3 = 13;
        // the loop starts its curves at 1, 4, 7 and 10.
        if (points.size() == 13) {
            path.moveTo(points[0]);
            for (int i = 1; i + 2 < 13; i += 3)
                path.cubicTo(points[i], points[i + 1], points[i + 2]);
            path.closeSubpath();
        }
        break;
    case Annotations::Diamond:
        if (points.size() == 4) {
            path.addPolygon(QPolygonF(points));
            path.closeSubpath();
        }
        break;
    case Annotations::OpenArrow:
    case Annotations::ROpenArrow:
        // The open arrows keep their path open, while the closed ones below take the same three
        // points and join the last to the first.
        if (points.size() == 3)
            path.addPolygon(QPolygonF(points));
        break;
    case Annotations::ClosedArrow:
    case Annotations::RClosedArrow:
        if (points.size() == 3) {
            path.addPolygon(QPolygonF(points));
            path.closeSubpath();
        }
        break;
    case Annotations::Butt:
    case Annotations::Slash:
        if (points.size() == 2) {
            path.moveTo(points[0]);
            path.lineTo(points[1]);
        }
        break;
    default: break;
    }
    return path;
}

void FreeTextAnnotationViewItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    // Just the callout is drawn here, since the text box is a child item that paints itself; a
    // free text without a callout goes straight to the base class.
    if (!m_callout.isEmpty()) {
        const double opacity = std::clamp(GetOpacity(), 0.0, 1.0);
        // Transparent stands for no colour and must keep its alpha of 0: it is black underneath,
        // and a new alpha would make it visible.
        if (m_interiorColor != QColor(Qt::transparent))
            m_interiorColor.setAlphaF(opacity);
        if (m_lineColor != QColor(Qt::transparent))
            m_lineColor.setAlphaF(opacity);
        painter->save();
        painter->setClipRect(boundingRect(), Qt::ReplaceClip);
        painter->setRenderHint(QPainter::Antialiasing, true);
        QPen pen(m_lineColor);
        pen.setWidthF(m_penWidth);
        // The pair 1, 0 means a solid line. Other lists are used if they have at least two entries
        // and each is above zero; if not, the line stays solid.
        if (m_dashPattern.dashes != QVector<double>{1.0, 0.0}) {
            const QVector<double> dashes = Util::MapDashPatternFromPDFToQt(m_dashPattern.dashes);
            bool usable = dashes.size() >= 2;
            for (const double d : dashes)
                usable = usable && d > 0.0;
            if (usable) {
                pen.setDashPattern(QVector<qreal>(dashes.begin(), dashes.end()));
                pen.setDashOffset(m_dashPattern.phase);
            }
        }
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPolyline(QPolygonF(m_callout));
        // The ending is stroked with the pen of the line, dashes included, and is not filled.
        painter->strokePath(m_endingPath, pen);
        if (IsSelected()) {
            // A point is drawn as large as the pen is wide, which makes the callout points visible
            // as handles. The width is cut to a whole number: 1.5 + 6 gives 7.
            pen.setWidth(int(m_penWidth + 6));
            pen.setColor(QColor(Qt::blue));
            pen.setStyle(Qt::SolidLine);
            painter->setPen(pen);
            for (const QPointF& point : m_callout)
                painter->drawPoint(point);
        }
        painter->restore();
    }
    MarkupAnnotationViewItem::paint(painter, option, widget);
}

void FreeTextAnnotationViewItem::SetEditAreaRect(QRectF box)
{
    // The annotation sends the box in user space. Its size goes to Resize and its position into
    // the transform, so the text box item keeps its own origin at the corner of the box.
    const QRectF b = MapFromUserSpace(box);
    m_prediction->SetEditRect(m_prediction->mapRectFromParent(b));
    m_editArea->Resize(b.width(), b.height());
    m_editArea->setTransform(QTransform::fromTranslate(b.x(), b.y()));
    // Shape and extent read the box from the annotation again and not from the argument, so the
    // annotation must hold the new box when this slot runs.
    UpdateShape();
    prepareGeometryChange();
    m_extent = CalculateBoundingRect();
    update();
}

void FreeTextAnnotationViewItem::SetCalloutLine(QVector<QPointF> points)
{
    // A free text that was shown without a callout does not gain one here.
    if (m_callout.isEmpty())
        return;
    // The points are replaced first, because the ending, the shape and the extent below are
    // computed from m_callout.
    m_callout = MapFromUserSpace(points);
    QVector<QPointF> local;
    for (const QPointF& point : m_callout)
        local.append(m_prediction->mapFromParent(point));
    m_prediction->SetCalloutLine(local);
    m_prediction->update();
    m_endingPath = EndingOfFirstSegment(m_callout);
    UpdateShape();
    prepareGeometryChange();
    m_extent = CalculateBoundingRect();
    update();
}

// Takes an outline in item coordinates. It lasts until the next change of callout, style or pen
// width computes the ending anew.
void FreeTextAnnotationViewItem::SetLineEnding(QPainterPath path)
{
    m_endingPath = path;
    update();
}

void FreeTextAnnotationViewItem::SetLineEndingStyle(KWB::Annotations::LINE_ENDING_STYLE style)
{
    // The style goes first, as both the outline and the bounds read it. A larger ending can then
    // widen the border rectangle.
    m_endingStyle = style;
    m_endingPath = EndingOfFirstSegment(m_callout);
    if (!m_callout.isEmpty())
        UpdateBorderRect();
    update();
}

void FreeTextAnnotationViewItem::SetPenThickness(qreal width)
{
    m_penWidth = width;
    // The ending is sized by the pen width, so a new width needs a new outline.
    if (m_callout.size() >= 2)
        m_endingPath = EndingOfFirstSegment(m_callout);
    m_editArea->SetPenThickness(width);
    m_editArea->update();
    update();
}

void FreeTextAnnotationViewItem::SetLineDashPattern(KWB::DashPattern pattern)
{
    m_dashPattern = pattern;
    m_editArea->SetLineDashPattern(pattern);
    update();
}

void FreeTextAnnotationViewItem::SetLineColor(QColor color)
{
    m_lineColor = color;
    m_editArea->SetBorderLineColor(color);
    m_editArea->update();
    update();
}

void FreeTextAnnotationViewItem::SetInteriorColor(QColor color)
{
    // The callout is stroked without a fill, so the interior colour shows in the text box and a
    // repaint of that item is enough.
    m_interiorColor = color;
    m_editArea->SetInteriorColor(color);
    m_editArea->update();
}

void FreeTextAnnotationViewItem::SetTextColor(QColor color)
{
    m_textColor = color;
    m_editArea->SetTextColor(color);
    m_editArea->update();
    update();
}

void FreeTextAnnotationViewItem::SetOpacity(double opacity)
{
    MarkupAnnotationViewItem::SetOpacity(opacity);
    m_editArea->SetOpacity(opacity);
    m_editArea->update();
    update();
}

void FreeTextAnnotationViewItem::GetAppStreamData()
{
    // As SetLineColor, SetInteriorColor and SetTextColor, the box restyled
    // once.
    const FreeTextColors colors = m_annotation->GetColors();
    m_lineColor = colors.line;
    m_interiorColor = colors.interior;
    m_textColor = colors.text;
    m_editArea->SetColors(colors.line, colors.interior, colors.text);
    m_editArea->update();
    update();
}

void FreeTextAnnotationViewItem::SetItemSelected(QGraphicsSceneMouseEvent* event)
{
    // The click comes from the text box with positions in that item's coordinates. Receivers of
    // Clicked get them in this item's; a null event is passed on as it is.
    if (event) {
        event->setLastPos(mapFromItem(m_editArea, event->lastPos()));
        event->setPos(mapFromItem(m_editArea, event->pos()));
    }
    emit Clicked(this, event);
}

void FreeTextAnnotationViewItem::UpdateFocus(QFocusEvent* event)
{
    // Passes the event on as a loss of focus, but not while this item still holds the focus.
    if (!hasFocus())
        focusOutEvent(event);
}

// Takes the box the user dragged to, in this item's coordinates, and works out what has to follow
// it: border, callout end and text position. The members other than the remembered side stay as
// they are, since the result leaves as a signal.
void FreeTextAnnotationViewItem::ProcessEditRectPositionChange(QRectF box)
{
    QVector<QPointF> points = m_callout;
    points << box.topLeft() << box.bottomRight();
    const QRectF n = Util::CalculateBoundingRect(points);
    // /Rect keeps its margin around the box and callout; one that did not
    // hold them (another producer's) grows to hold them, else the box would
    // not fit into it.
    const QRectF border = GetBorderRect()
                              .adjusted(n.left() - m_extent.left(), n.top() - m_extent.top(),
                                        n.right() - m_extent.right(), n.bottom() - m_extent.bottom())
                              .united(n);
    const QRectF newRect = MapToUserSpace(border);
    QVector<QPointF> callout = m_callout;
    if (!callout.isEmpty()) {
        const int side = DecideCalloutPosition(box);
        // When the second callout point lies inside the new box no side is found, and the last
        // known one is kept so that the callout stays attached.
        if (side != SideNone)
            m_calloutSide = side;
        const double x = box.x(), y = box.y(), w = box.width(), h = box.height();
        QPointF end;
        bool follow = true;
        // The callout ends in the middle of the chosen side: for a box at (10, 20) of 100 by 40
        // the right side gives (110, 40). Without a known side the old end stays.
        switch (m_calloutSide) {
        case SideTop: end = QPointF(x + w * 0.5, y); break;
        case SideRight: end = QPointF(x + w, y + h * 0.5); break;
        case SideBottom: end = QPointF(x + w * 0.5, y + h); break;
        case SideLeft: end = QPointF(x, y + h * 0.5); break;
        default: follow = false; break;
        }
        // The point on the box is the last one: the third, or the second of
        // a callout without a knee.
        if (follow && callout.size() >= 2)
            callout.last() = end;
    }
    const QRectF oldBox = m_annotation->GetTextEditRect();
    const QRectF newBox = MapToUserSpace(box);
    const FreeTextLines oldLines = m_annotation->GetVisibleTextLines();
    FreeTextLines newLines = oldLines;
    // Just the first line holds a position; the later ones hold offsets, so shifting the first
    // moves the whole text.
    if (!newLines.isEmpty())
        newLines[0].second += newBox.topLeft() - oldBox.topLeft();
    emit EditRectChanged(this, m_annotation->GetBoundingRect(), oldBox, m_annotation->GetCalloutCoordinates(),
                         oldLines, newRect, newBox, MapToUserSpace(callout), newLines);
}

void FreeTextAnnotationViewItem::ProcessContentTextChanged(QString text)
{
    FreeTextLines lines = Annotation_Utils::BrakeText(text, FreeTextAnnotationEditAreaItem::TextFont());
    MainDocViewPageItem* page = GetParentPageItem();
    for (int i = 0; i < lines.size(); ++i) {
        if (i == 0) {
            // The first line starts at a point inside the text box item, so it passes through this
            // item before it goes to user space.
            lines[0].second = MapToUserSpace(mapFromItem(m_editArea, lines[0].second));
        } else if (page) {
            // Offsets in pixels of the screen font become units.
            const QPointF origin = page->MapToUserSpace(QPointF(0, 0));
            // Subtracting the mapped origin removes the shift of the page mapping and keeps scale
            // and direction. If the page mapped y to 800 - y, an offset of (0, 12) would become
            // (0, 788) - (0, 800) = (0, -12).
            const QPointF moved = page->MapToUserSpace(lines[i].second);
            lines[i].second = moved - origin;
        }
    }
    emit ContentTextChanged(this, m_annotation->GetAnnotationContent(), m_annotation->GetVisibleTextLines(), text,
                            lines);
}

// Puts the annotation's values back over those of a live preview. With keepEditAreaPen the text
// box keeps the previewed pen width and dashes and this item's own fields alone are reset.
void FreeTextAnnotationViewItem::ShowModelState(bool keepEditAreaPen)
{
    SetBorderRect(m_annotation->GetBoundingRect());
    SetOpacity(m_annotation->GetOpacity());
    GetAppStreamData();
    const double width = m_annotation->GetLineWidth();
    const DashPattern dashes = m_annotation->GetDashPattern();
    if (keepEditAreaPen) {
        m_penWidth = width;
        m_dashPattern = dashes;
    } else {
        SetPenThickness(width);
        SetLineDashPattern(dashes);
    }
    m_endingStyle = m_annotation->GetCalloutEndingStyle();
    // Width and style must be the annotation's again before the ending is computed from them.
    m_endingPath = EndingOfFirstSegment(m_callout);
    update();
}

void FreeTextAnnotationViewItem::ShowPropertiesDialog()
{
    FreeTextOptionsDialog dialog(nullptr);
    // Kept before the dialog opens, because the live preview replaces m_endingPath.
    const QPainterPath oldEnding = m_endingPath;
    const double modelWidth = m_annotation->GetLineWidth();
    dialog.SetOpacity(GetOpacity());
    // The dialog takes whole numbers, so a width of 1.5 is shown as 1; zero and negative widths
    // are shown as 0.
    dialog.SetThickness(m_penWidth > 0 ? unsigned(m_penWidth) : 0u);
    dialog.SetLineColor(m_lineColor);
    dialog.SetFillColor(m_interiorColor);
    dialog.SetTextColor(m_textColor);
    dialog.SetLineDashPattern(m_dashPattern);
    dialog.SetCalloutLineEnding(m_endingStyle);
    dialog.SetTitle(m_annotation->GetTitle());
    dialog.SetSubject(m_annotation->GetSubject());
    dialog.SetModificationDate(m_annotation->GetModificationDate());
    // The colours of the model, opaque: the live preview sets their alpha.
    const InDialogFreeTextAnnotationProperties old(
        m_annotation->GetLineColor(), m_annotation->GetTextColor(), m_annotation->GetInteriorColor(),
        m_annotation->GetDashPattern(), m_annotation->GetOpacity(), modelWidth,
        m_annotation->GetCalloutEndingStyle(), m_annotation->GetTitle(), m_annotation->GetSubject());
    // The setters above are not changes by the user. The reset has to come after them and before
    // exec, so that ChangedValues reports just what was edited.
    dialog.ResetChanges();

    // Connected after the dialog is filled, so filling it does not run the preview slots.
    QList<QMetaObject::Connection> preview;
    preview << connect(&dialog, &FreeTextOptionsDialog::OpacityChanged, this, &FreeTextAnnotationViewItem::SetOpacity)
            << connect(&dialog, &FreeTextOptionsDialog::FillColorChanged, this,
                       &FreeTextAnnotationViewItem::SetInteriorColor)
            << connect(&dialog, &FreeTextOptionsDialog::LineColorChanged, this,
                       &FreeTextAnnotationViewItem::SetLineColor)
            << connect(&dialog, &FreeTextOptionsDialog::TextColorChanged, this,
                       &FreeTextAnnotationViewItem::SetTextColor)
            << connect(&dialog, &FreeTextOptionsDialog::LineWidthChanged, this,
                       &FreeTextAnnotationViewItem::SetPenThickness)
            << connect(&dialog, &FreeTextOptionsDialog::DashPatternChanged, this,
                       &FreeTextAnnotationViewItem::SetLineDashPattern)
            << connect(&dialog, &FreeTextOptionsDialog::CalloutEndingChanged, this,
                       &FreeTextAnnotationViewItem::SetLineEndingStyle);
    const int result = dialog.exec();
    // The preview ends before the annotation's values are restored, whichever way the dialog was
    // closed.
    for (const QMetaObject::Connection& connection : preview)
        disconnect(connection);
    if (result != QDialog::Accepted) {
        ShowModelState(false);
        return;
    }
    // Ending and border are taken while the previewed style, width and border are still in place;
    // ShowModelState would overwrite them with the old values.
    const QPainterPath newEnding = EndingOfFirstSegment(m_callout);
    const QRectF newRect = MapToUserSpace(GetBorderRect());
    ShowModelState(true);
    // Only what the user changed leaves the model's value.
    const InDialogFreeTextAnnotationProperties changed = dialog.ChangedValues(old);
    emit InDialogPropertiesChanged(this, old, m_annotation->GetBoundingRect(), OutlineToUserSpace(oldEnding), changed,
                                   newRect, OutlineToUserSpace(newEnding));
}

bool FreeTextAnnotationViewItem::eventFilter(QObject* watched, QEvent* event)
{
    return MarkupAnnotationViewItem::eventFilter(watched, event);
}

bool FreeTextAnnotationViewItem::sceneEventFilter(QGraphicsItem* watched, QEvent* event)
{
    // A context menu over the text box is this item's.
    if (watched == m_editArea && event->type() == QEvent::GraphicsSceneContextMenu) {
        contextMenuEvent(static_cast<QGraphicsSceneContextMenuEvent*>(event));
        // True ends the handling here, so the text box does not see the menu event as well; other
        // events go on to it.
        return true;
    }
    return false;
}

void FreeTextAnnotationViewItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (hasFocus()) {
        const int point = AreaUnderCursor(event->pos().x(), event->pos().y());
        // The first two callout points can be dragged. A third one sits on the text box and
        // follows it in ProcessEditRectPositionChange.
        if (point == 1 || point == 2)
            shape = Qt::SizeAllCursor;
    }
    setCursor(shape);
}

void FreeTextAnnotationViewItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // What was pressed is decided once, here, and holds for the whole drag, even if the cursor
        // leaves the point. Other buttons leave it untouched.
        m_pressedPoint = quint8(AreaUnderCursor(event->pos().x(), event->pos().y()));
        m_pressPosition = event->pos();
    }
    MarkupAnnotationViewItem::mousePressEvent(event);
}

void FreeTextAnnotationViewItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // The comparison is exact: a second button held along with the left one stops the preview from
    // following.
    if (!IsInEditState() || !IsSelected() || event->buttons() != Qt::LeftButton)
        return;
    MainDocViewPageItem* page = GetParentPageItem();
    // Without a page the limits are so wide that they do not matter.
    const QRectF p = page ? page->boundingRect() : QRectF(-1e9, -1e9, 2e9, 2e9);
    const QRectF r = page ? mapRectToItem(page, GetBorderRect()) : GetBorderRect();
    if (m_pressedPoint == 0) {
        setCursor(Qt::SizeAllCursor);
        m_prediction->SetVisible(true);
        m_prediction->setVisible(true);
        const QPointF step = event->pos() - event->lastPos();
        const double dx = step.x(), dy = step.y();
        // The axes are tested apart, so a step refused in one direction can still go through in
        // the other. The true argument adds the step to the transform, which thus holds the sum of
        // the drag until the release reads it.
        if ((dy < 0 && r.top() + dy > p.top()) || (dy > 0 && r.bottom() + dy < p.bottom()))
            m_prediction->setTransform(QTransform::fromTranslate(0, dy), true);
        if ((dx < 0 && r.left() + dx > p.left()) || (dx > 0 && r.right() + dx < p.right()))
            m_prediction->setTransform(QTransform::fromTranslate(dx, 0), true);
        m_prediction->update();
        event->accept();
        return;
    }
    if (m_pressedPoint == 1 || m_pressedPoint == 2) {
        setCursor(Qt::SizeAllCursor);
        m_prediction->setVisible(true);
        m_prediction->SetCalloutLineVisible(true);
        m_prediction->SetEditRectVisible(false);
        const QPointF at = page ? mapToItem(page, event->pos()) : event->pos();
        const QPointF last = page ? mapToItem(page, event->lastPos()) : event->lastPos();
        // The cursor is checked in page coordinates. While it is beyond an edge, the step on that
        // axis is 0 and the point waits there: on a page 600 wide, a cursor at 610 moves nothing
        // sideways.
        const double dx = at.x() >= p.left() && at.x() <= p.right() ? at.x() - last.x() : 0.0;
        const double dy = at.y() >= p.top() && at.y() <= p.bottom() ? at.y() - last.y() : 0.0;
        // The page item and this item share their scale: a step is a step.
        const QPointF local = mapFromItem(page, QPointF(dx, dy)) - mapFromItem(page, QPointF(0, 0));
        // Point numbers start at 1 and the preview's index at 0.
        m_prediction->TranslatePointLocaly(m_pressedPoint - 1u, page ? local : QPointF(dx, dy));
        m_prediction->update();
        event->accept();
    }
}

void FreeTextAnnotationViewItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (IsInEditState() && IsSelected() && event->button() == Qt::LeftButton) {
        const QLineF d(m_pressPosition, event->pos());
        m_prediction->SetVisible(false);
        m_prediction->setVisible(false);
        if (m_pressedPoint == 0) {
            // The preview's corner, with its transform applied, against the corner of the extent
            // gives the distance moved in user space. It must be read before the transform is
            // reset.
            const QPointF t =
                MapToUserSpace(m_prediction->mapToParent(m_prediction->boundingRect().topLeft()));
            const QPointF e = MapToUserSpace(m_extent.topLeft());
            m_prediction->setTransform(QTransform());
            // A release within one unit of the press counts as a click, so nothing is reported as
            // moved.
            if (d.length() > 1.0)
                emit ItemMoved(this, t - e);
        } else if (m_pressedPoint == 1 || m_pressedPoint == 2) {
            // The dragged callout is copied out in this item's coordinates first, because the
            // preview is set back to the old points further down.
            QVector<QPointF> q;
            for (const QPointF& point : m_prediction->GetCalloutLine())
                q.append(m_prediction->mapToParent(point));
            if (d.length() > 1.0) {
                QVector<QPointF> points = q;
                points += FreeTextEndingExtentPoints(q, m_endingStyle, m_penWidth);
                const QRectF box = BoxInItem();
                points << box.topLeft() << box.bottomRight();
                const QRectF rp = Util::CalculateBoundingRect(points);
                // The border keeps its distance from the contents, edge by edge, and is then
                // united with them so that it cannot end up smaller than they are.
                const QRectF border =
                    GetBorderRect()
                        .adjusted(rp.left() - m_extent.left(), rp.top() - m_extent.top(),
                                  rp.right() - m_extent.right(), rp.bottom() - m_extent.bottom())
                        .united(rp);
                QVector<QPointF> local;
                for (const QPointF& point : m_callout)
                    local.append(m_prediction->mapFromParent(point));
                // The preview returns to the current callout. The new one arrives through
                // SetCalloutLine once the annotation has changed, and if it does not change, the
                // preview still matches it.
                m_prediction->SetCalloutLine(local);
                m_prediction->update();
                // The first three values describe the state before the drag, the last three the
                // state after it, in user space.
                emit CalloutPositionChanged(this, m_annotation->GetBoundingRect(),
                                            m_annotation->GetCalloutCoordinates(),
                                            OutlineToUserSpace(EndingOfFirstSegment(m_callout)),
                                            MapToUserSpace(border), MapToUserSpace(q),
                                            OutlineToUserSpace(EndingOfFirstSegment(q)));
            }
        }
        // Dragging a point switched the box part off. Both parts are switched on again for the
        // next drag, while the item itself stays hidden.
        m_prediction->SetVisible(true);
    }
    MarkupAnnotationViewItem::mouseReleaseEvent(event);
}

void FreeTextAnnotationViewItem::ExtendContextMenu(Menu&)
{
    // The menu passed in gets no entries of its own here.
    HideNoteEntries();
}

} // namespace KWB
} // namespace Corvanta
