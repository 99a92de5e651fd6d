/*
 * Supplies the polyline-specific parts of an open-shape page item: its vertices, endings, hit
 * shape and preview handling. Model vertices are mapped from user space into m_vertices, from
 * which the outline and hit shape are built. During a drag the preview alone moves;
 * VerticesDragged then sends old and new geometry as a request, and m_vertices changes once the
 * model's signal reaches SetPolyLinePoints.
 */
#include "KWB/Annotations/GeometricalShapeAnnotations/Polyline/PolyLineAnnotationViewItem.h"

#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapePainting.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Polyline/PolyLineAnnotationPrediction.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <QPainter>
#include <QPainterPathStroker>

namespace Corvanta {
namespace KWB {

using namespace OpenShapePainting;

PolyLineAnnotationViewItem::PolyLineAnnotationViewItem(std::shared_ptr<PolyLineAnnotation> annotation,
                                                       MainDocViewPageItem* pageItem, QGraphicsItem* parent)
    : OpenShapeViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent),
      m_model(std::move(annotation))
{
    // Filled before the model's shape is shown, because the shape, the endings and the border are
    // worked out from the vertices.
    m_vertices = MapFromUserSpace(m_model->GetPolyLine());
    ShowModelShape(*m_model);
    m_prediction = AddHiddenPreview<PolyLineAnnotationPrediction>(m_model);

    using Item = PolyLineAnnotationViewItem;
    connect(m_model.get(), &PolyLineAnnotation::PolyLinePositionChanged, this, &Item::SetPolyLinePoints);
    FollowModelStyle(m_model.get(), &PolyLineAnnotation::LineEndingStyleChanged);
}

PolyLineAnnotationViewItem::~PolyLineAnnotationViewItem() = default;

void PolyLineAnnotationViewItem::ComputeEndings()
{
    // The base runs first, as the paths below are built from the ending points and styles. With
    // fewer than two vertices the paths are emptied, so no old ending remains.
    OpenShapeViewItem::ComputeEndings();
    const bool drawn = m_vertices.size() >= 2;
    m_startPath = drawn ? EndingPath(m_startPoints, m_startStyle) : QPainterPath();
    m_endPath = drawn ? EndingPath(m_endPoints, m_endStyle) : QPainterPath();
}

void PolyLineAnnotationViewItem::UpdateBorderRect()
{
    const double t = GetPenThickness();
    // The box grows by a full pen width on all sides: a box 100 wide with a pen of 3 becomes 106
    // wide.
    AdjustToShapeRect(ShapeBox().adjusted(-t, -t, t, t));
}

void PolyLineAnnotationViewItem::TranslatePointLocaly(unsigned int index, double dx, double dy)
{
    TranslatePointLocaly(index, QPointF(dx, dy));
}

void PolyLineAnnotationViewItem::TranslatePointLocaly(unsigned int index, QPointF d)
{
    // Changes the vertex and nothing else; shape, endings and border rectangle are not
    // recalculated here. An index past the end is ignored.
    if (index < unsigned(m_vertices.size()))
        m_vertices[int(index)] += d;
}

void PolyLineAnnotationViewItem::UpdateShape()
{
    // Cleared before the check, so a polyline with fewer than two vertices cannot be hit at an old
    // place.
    m_shape = QPainterPath();
    if (m_vertices.size() < 2)
        return;
    QPainterPath path;
    path.moveTo(m_vertices[0]);
    for (int i = 1; i < m_vertices.size(); ++i)
        path.lineTo(m_vertices[i]);
    QPainterPathStroker stroker;
    // Makes thin lines easier to hit: a pen of 2 gives a band 6 wide, 3 to either side. The path
    // is left open, so no band joins the last vertex to the first.
    stroker.setWidth(3.0 * GetPenThickness());
    m_shape = stroker.createStroke(path);
}

void PolyLineAnnotationViewItem::PaintBody(QPainter& painter) const
{
    painter.drawPolyline(m_vertices.constData(), m_vertices.size());
}

int PolyLineAnnotationViewItem::AreaUnderCursor(double x, double y) const
{
    // 3 stands for a vertex, 2 for everything else, even a point far from the line; whether the
    // cursor is on the item at all is not tested here.
    return PointIndex(x, y) < unsigned(m_vertices.size()) ? 3 : 2;
}

unsigned int PolyLineAnnotationViewItem::PointIndex(double x, double y) const
{
    return FirstPointNear(m_vertices, x, y);
}

void PolyLineAnnotationViewItem::DragPreviewVertex(unsigned int index, const QPointF& d)
{
    // Checked against the preview's own vertices, since those are what is moved.
    if (index >= unsigned(m_prediction->GetPolyLine().size()))
        return;
    m_prediction->SetVisible(true);
    m_prediction->SetPoint(index, ClampToPage(*m_prediction, GetParentPageItem(), m_prediction->GetPoint(index) + d));
}

QVector<QPointF> PolyLineAnnotationViewItem::PreviewVertices() const
{
    QVector<QPointF> now = m_prediction->GetPolyLine();
    for (QPointF& vertex : now)
        vertex = m_prediction->mapToItem(this, vertex);
    return now;
}

void PolyLineAnnotationViewItem::ResetPreview()
{
    // Once the transform is cleared, the item's vertices are handed over without mapping.
    m_prediction->setTransform(QTransform());
    m_prediction->SetPolyLine(m_vertices);
}

void PolyLineAnnotationViewItem::VerticesDragged(const QVector<QPointF>& now)
{
    const QRectF oldRect = m_model->GetBoundingRect();
    const QVector<QPointF> oldVertices = m_model->GetPolyLine();
    // The new rectangle is calculated in item coordinates, with the item's current endings and pen
    // width, and mapped to user space afterwards.
    const QRectF newRect =
        MapToUserSpace(Annotation_Utils::CalculateBoundingRect(now, m_startStyle, m_endStyle, GetPenThickness()));
    emit PolyLineCoordindatesChanged(this, oldRect, oldVertices, newRect, MapToUserSpace(now));
}

void PolyLineAnnotationViewItem::ShowModelValues()
{
    ShowModelEndings(*m_model);
    UpdateShape();
}

void PolyLineAnnotationViewItem::ShowPropertiesDialog()
{
    // The first callback puts the model's values back on the item; the second adds this item as
    // the sender and emits the dialog's values as a request.
    RunPropertiesDialog(
        *m_model, [this] { ShowModelValues(); },
        [this](const auto&... values) { emit InDialogPropertiesChanged(this, values...); });
}

void PolyLineAnnotationViewItem::SetPolyLinePoints(QVector<QPointF> lineInUserSpace)
{
    // The new vertices must be in place before VerticesChanged, which takes no arguments and so
    // has to work from m_vertices.
    m_vertices = MapFromUserSpace(lineInUserSpace);
    VerticesChanged();
}

} // namespace KWB
} // namespace Corvanta
