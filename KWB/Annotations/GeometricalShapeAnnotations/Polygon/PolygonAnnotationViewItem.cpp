/*
 * Shows a polygon annotation on its page and turns mouse drags and dialog edits into change
 * requests. Model values arrive in user space, are mapped into m_vertices, and from there feed the
 * fill path, the cloud arcs, the hit shape and the drag preview. A press records what was hit,
 * moves shift the preview while m_vertices stays put, and the release reads the preview, resets it
 * and emits a signal. The item itself changes when the model's signals call the setters. Whatever
 * replaces m_vertices must rebuild the data derived from it, as SetPolygon does.
 */
#include "KWB/Annotations/GeometricalShapeAnnotations/Polygon/PolygonAnnotationViewItem.h"

#include "KWB/Annotations/Model/AnnotationUtils.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/ClosedShapeDialogRun.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapePainting.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Polygon/PolygonAnnotationPrediction.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPathStroker>

namespace Corvanta {
namespace KWB {

using namespace OpenShapePainting;

namespace {

const double kClipMargin = 20.0;

} // namespace

// The base is initialised before m_model, so it gets its copy of the pointer before the argument
// is moved from.
PolygonAnnotationViewItem::PolygonAnnotationViewItem(std::shared_ptr<PolygonAnnotation> annotation,
                                                     MainDocViewPageItem* pageItem, QGraphicsItem* parent)
    : StrokedShapeViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent),
      m_model(std::move(annotation))
{
    m_vertices = QPolygonF(MapFromUserSpace(QVector<QPointF>(m_model->GetPolygon())));
    m_fillPath.addPolygon(m_vertices);
    m_shapeRect = m_vertices.boundingRect();
    // ComputeCloud reads m_intent and m_vertices, so both are set before it runs.
    m_intent = m_model->GetIntention();
    ShowModelValues();
    ComputeCloud();
    UpdateShape();

    // The preview must exist before the connections below: SetPolygon and SetBorderRect use
    // m_prediction without a null check.
    m_prediction = new PolygonAnnotationPrediction(m_model, this);
    m_prediction->SetVisible(m_intent == Annotations::PolyIntentCloud);
    SetPredictionItem(m_prediction);

    PolygonAnnotation* model = m_model.get();
    using Item = PolygonAnnotationViewItem;
    connect(model, &PolygonAnnotation::PolygonPositionChanged, this, &Item::SetPolygon);
    connect(model, &PolygonAnnotation::InnerColorChanged, this, &Item::SetFillColor);
    connect(model, &PolygonAnnotation::LineDashPatternChanged, this, &Item::SetLineDashPattern);
    connect(model, &PolygonAnnotation::LineWidthChanged, this, &Item::SetPenThickness);
    connect(model, &Annotation::AnnotationColorChanged, this, &Item::SetColor);
    connect(model, &MarkupAnnotation::OpacityChanged, this, &Item::SetOpacity);
}

PolygonAnnotationViewItem::~PolygonAnnotationViewItem() = default;

// The arcs along every edge from vertex i to vertex i + 1 (the last edge
// closes the ring). Only a cloudy border draws them.
void PolygonAnnotationViewItem::ComputeCloud()
{
    // Qt needs this notice before the bounding rectangle changes, and boundingRect() depends on
    // m_cloudExtent, which is reset here.
    prepareGeometryChange();
    m_cloudStartAngles.clear();
    m_cloudSpanAngles.clear();
    m_cloudRects.clear();
    m_cloudExtent = QRectF();
    if (m_intent != Annotations::PolyIntentCloud)
        return;
    const unsigned n = unsigned(m_vertices.size());
    double left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    for (unsigned i = 0; i < n; ++i) {
        QVector<double> starts, spans;
        QVector<QRectF> rects;
        // The modulo closes the ring: with 4 vertices the edges are 0-1, 1-2, 2-3 and 3-0. Without
        // vertices the loop body never runs, so there is no division by zero.
        Annotation_Utils::CreateCloudSection(m_vertices, i, (i + 1) % n, 0.0, true, starts, spans, rects);
        for (const QRectF& r : rects) {
            // The first rectangle seeds the bounds. Starting from the zeros instead would pull the
            // origin in: arcs spanning x 50 to 60 would give an extent from 0 to 60.
            if (!any) {
                left = r.left(), top = r.top(), right = r.right(), bottom = r.bottom();
                any = true;
            }
            left = std::min(left, r.left());
            top = std::min(top, r.top());
            right = std::max(right, r.right());
            bottom = std::max(bottom, r.bottom());
        }
        // The three maps share the edge index as key and are filled together; paint relies on that
        // when it looks up the angles for a set of rectangles.
        m_cloudStartAngles.insert(i, starts);
        m_cloudSpanAngles.insert(i, spans);
        m_cloudRects.insert(i, rects);
    }
    // With no arcs the extent stays null, and boundingRect() then returns the base's rectangle
    // alone.
    if (any)
        m_cloudExtent = QRectF(QPointF(left, top), QPointF(right, bottom));
}

int PolygonAnnotationViewItem::CloudArcCount() const
{
    int count = 0;
    for (const QVector<QRectF>& rects : m_cloudRects)
        count += rects.size();
    return count;
}

// Unfilled: a band of twice the pen along the closed outline; filled: the
// whole area. Without vertices the shape stays as it was.
void PolygonAnnotationViewItem::UpdateShape()
{
    if (m_vertices.isEmpty())
        return;
    prepareGeometryChange();
    const QColor fill = GetFillColor();
    // An invalid colour and a fully transparent one both count as unfilled, so such a polygon is
    // not hit in its interior.
    if (fill.isValid() && fill.alpha() != 0) {
        QPainterPath area;
        area.addPolygon(m_vertices);
        area.closeSubpath();
        m_shape = area;
        return;
    }
    QPainterPath outline;
    outline.moveTo(m_vertices[0]);
    for (int i = 1; i < m_vertices.size(); ++i)
        outline.lineTo(m_vertices[i]);
    outline.closeSubpath();
    QPainterPathStroker stroker;
    // The stroker centres its width on the path: a pen of 3 gives a band 6 wide, reaching 3 to
    // either side of an edge.
    stroker.setWidth(2 * GetPenThickness());
    m_shape = stroker.createStroke(outline);
}

QRectF PolygonAnnotationViewItem::boundingRect() const
{
    const QRectF base = GeometricalShapeAnnotationViewItem::boundingRect();
    // The extent is grown by 1 on all sides before it is united with the base's rectangle.
    return m_cloudExtent.isNull() ? base : base.united(m_cloudExtent.adjusted(-1, -1, 1, 1));
}

QPainterPath PolygonAnnotationViewItem::shape() const
{
    return m_shape;
}

void PolygonAnnotationViewItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    painter->save();
    // ReplaceClip discards the clip the painter came with, so drawing may reach kClipMargin beyond
    // the bounding rectangle. The save and restore around the body keep this clip, the pen and the
    // brush away from the base's paint.
    painter->setClipRect(boundingRect().adjusted(-kClipMargin, -kClipMargin, kClipMargin, kClipMargin),
                         Qt::ReplaceClip);
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QBrush fill = FillBrush(GetFillColor(), GetOpacity());
    // The fill goes first so that the outline and the handles lie on top of it.
    if (fill.style() != Qt::NoBrush && !m_vertices.isEmpty())
        painter->fillPath(m_fillPath, fill);
    painter->setPen(GetLinePen());
    painter->setBrush(Qt::NoBrush);
    // An intent that is neither of the two tested here gets its fill and handles but no outline.
    if (m_intent == Annotations::PolyIntentNone && !m_vertices.isEmpty()) {
        painter->drawPolygon(m_vertices, Qt::OddEvenFill);
    } else if (m_intent == Annotations::PolyIntentCloud) {
        for (auto edge = m_cloudRects.constBegin(); edge != m_cloudRects.constEnd(); ++edge) {
            const QVector<QRectF>& rects = edge.value();
            const QVector<double>& starts = m_cloudStartAngles[edge.key()];
            const QVector<double>& spans = m_cloudSpanAngles[edge.key()];
            // drawArc reads angles in sixteenths of a degree; the casts drop any fraction. The
            // loop stops at the shortest of the three lists.
            for (int j = 0; j < rects.size() && j < starts.size() && j < spans.size(); ++j)
                painter->drawArc(rects[j], int(starts[j]), int(spans[j]));
        }
    }
    if (IsSelected() && !m_vertices.isEmpty()) {
        painter->setPen(HandlePen());
        painter->drawPoints(m_vertices);
    }
    painter->restore();
    StrokedShapeViewItem::paint(painter, option, widget);
}

int PolygonAnnotationViewItem::AreaUnderCursor(double x, double y) const
{
    // PointIndex returns the vertex count when no vertex is near, so an index below the count
    // means a hit. With 5 vertices, 0 to 4 give 1 and 5 gives 0.
    return PointIndex(x, y) < unsigned(m_vertices.size()) ? 1 : 0;
}

unsigned int PolygonAnnotationViewItem::PointIndex(double x, double y) const
{
    return FirstPointNear(m_vertices, x, y);
}

void PolygonAnnotationViewItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    PointCursor(AreaUnderCursor(event->pos().x(), event->pos().y()) == 1);
}

void PolygonAnnotationViewItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    const QPointF at = event->pos();
    // The area and vertex are stored only when RecordPress returns true; otherwise the values of
    // an earlier press remain. The base sees the press either way.
    if (RecordPress(event, AreaUnderCursor(at.x(), at.y()) == 1)) {
        m_pressArea = AreaUnderCursor(at.x(), at.y());
        m_pressedVertex = PointIndex(at.x(), at.y());
    }
    StrokedShapeViewItem::mousePressEvent(event);
}

void PolygonAnnotationViewItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // The left button must be the only one held: left and right together end the method here, with
    // the preview unmoved.
    if (!IsInEditState() || !IsSelected() || event->buttons() != Qt::LeftButton)
        return;
    SetTooltipVisible(false);
    m_prediction->SetVisible(true);
    // This is the step since the last move event, not since the press. It is added to the
    // preview's current position, so steps of 3 and 4 shift a vertex by 7 as long as the page
    // limit does not cut in.
    const QPointF d = event->pos() - event->lastPos();
    if (m_pressArea == 0) {
        TranslateWithinPage(*m_prediction, GetParentPageItem(), d);
    } else if (m_pressedVertex < unsigned(m_prediction->GetPolygonPoints().size())) {
        const QPointF moved =
            ClampToPage(*m_prediction, GetParentPageItem(), m_prediction->GetPolygonPoint(m_pressedVertex) + d);
        m_prediction->SetPoint(m_pressedVertex, moved);
    }
    m_prediction->update();
    event->accept();
}

// The preview back on the item's vertices and border rectangle.
void PolygonAnnotationViewItem::ResetPreview()
{
    // The transform is cleared first because mapFromItem takes it into account: with a shift of 10
    // to the right still set, the vertices would be stored 10 too far left.
    m_prediction->setTransform(QTransform());
    m_prediction->SetBoundingRect(m_prediction->mapRectFromItem(this, GetBorderRect()));
    m_prediction->SetPolygon(m_prediction->mapFromItem(this, m_vertices));
}

void PolygonAnnotationViewItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    m_prediction->SetVisible(m_model->GetIntention() == Annotations::PolyIntentCloud);
    // The dragged geometry is copied out in item coordinates before ResetPreview wipes it from the
    // preview.
    const QPointF shownTopLeft = m_prediction->mapToItem(this, m_prediction->GetBoundingRect().topLeft());
    const QPolygonF shown = m_prediction->mapToItem(this, m_prediction->GetPolygonPoints());
    const QRectF shownRect = m_prediction->mapRectToItem(this, m_prediction->boundingRect());
    ResetPreview();
    const bool qualifies = EndsDrag(event) && !m_vertices.isEmpty();
    if (qualifies && m_pressArea == 0) {
        // Both corners are mapped before subtracting, so the offset is a user-space vector.
        emit ItemMoved(this, MapToUserSpace(shownTopLeft) - MapToUserSpace(m_shapeRect.topLeft()));
    } else if (qualifies && m_pressedVertex < unsigned(m_vertices.size())) {
        // The old state comes from the model, already in user space, and the new one from the
        // preview. m_vertices is left alone here; it changes when PolygonPositionChanged reaches
        // SetPolygon.
        const QRectF oldRect = m_model->GetBoundingRect();
        const QPolygonF oldPolygon = m_model->GetPolygon();
        emit PolygonPointsCoordindateChanged(this, oldRect, oldPolygon, MapToUserSpace(shownRect),
                                             QPolygonF(MapToUserSpace(QVector<QPointF>(shown))));
    }
    StrokedShapeViewItem::mouseReleaseEvent(event);
}

// Also called by the constructor before the preview exists, so nothing here may use m_prediction.
// The style comes first because UpdateShape depends on the pen width and fill colour.
void PolygonAnnotationViewItem::ShowModelValues()
{
    ShowStyle(m_model->GetLineWidth(), m_model->GetLineDashPattern(), m_model->GetOpacity(), m_model->GetColor(),
              m_model->GetInnerColor());
    UpdateShape();
    update();
}

void PolygonAnnotationViewItem::ShowPropertiesDialog()
{
    InDialogClosedShapeProperties before, after;
    const bool accepted = RunClosedShapeDialog(*this, *m_model, before, after);
    // Runs whether or not the dialog was accepted, so that the live preview gives way to the
    // model's values. Accepted values are then sent as a request.
    ShowModelValues();
    if (accepted)
        emit InDialogPropertiesChanged(this, before, after);
}

void PolygonAnnotationViewItem::SetBorderRect(QRectF rectInUserSpace)
{
    // The base must take the new rectangle first, as GetBorderRect() is read from it on the next
    // line.
    StrokedShapeViewItem::SetBorderRect(rectInUserSpace);
    m_prediction->SetBoundingRect(m_prediction->mapRectFromItem(this, GetBorderRect()));
    UpdateShape();
    update();
}

void PolygonAnnotationViewItem::SetFillColor(QColor color)
{
    StrokedShapeViewItem::SetFillColor(color);
    // A change between transparent and visible switches the hit shape between border band and full
    // area.
    UpdateShape();
    update();
}

void PolygonAnnotationViewItem::SetPenThickness(double width)
{
    StrokedShapeViewItem::SetPenThickness(width);
    // The hit band of an unfilled polygon is derived from the pen width.
    UpdateShape();
    update();
}

void PolygonAnnotationViewItem::SetPolygon(QPolygonF polygonInUserSpace)
{
    m_vertices = QPolygonF(MapFromUserSpace(QVector<QPointF>(polygonInUserSpace)));
    // addPolygon appends to a path, so without a fresh one the old outline would stay in the fill.
    m_fillPath = QPainterPath();
    m_fillPath.addPolygon(m_vertices);
    ComputeCloud();
    m_shapeRect = m_vertices.boundingRect();
    // A polygon arriving during a drag puts the preview back on the new vertices, dropping the
    // movement shown so far.
    ResetPreview();
    UpdateShape();
    update();
}

} // namespace KWB
} // namespace Corvanta
