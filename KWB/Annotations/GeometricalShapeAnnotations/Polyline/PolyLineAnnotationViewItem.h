#pragma once
// The page item of a polyline annotation: the vertex chain in the
// annotation's colour, opacity, width and dash pattern, both endings (closed
// ones filled with the ending fill colour), and square handles on the
// vertices while selected. A polyline of fewer than two vertices draws and
// hits nothing.
//
// Gestures, the options dialog and the requests follow LineAnnotationViewItem.h,
// with a vertex in place of an end point: a press within the sensitivity of
// a vertex drags the first such vertex (PolyLineCoordindatesChanged), any
// other press the whole polyline (ItemMoved). Geometry is built in time
// linear in the vertex count. GUI thread only.

#include "KWB/Annotations/GeometricalShapeAnnotations/InDialogOpenShapeProperties.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapeViewItem.h"
#include "KWB/Annotations/Model/PolyLineAnnotation.h"

#include <QLineF>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QTransform>

namespace Corvanta {
namespace KWB {

class PolyLineAnnotationPrediction;

class PolyLineAnnotationViewItem : public OpenShapeViewItem {
    Q_OBJECT
public:
    PolyLineAnnotationViewItem(std::shared_ptr<PolyLineAnnotation> annotation, MainDocViewPageItem* pageItem,
                               QGraphicsItem* parent);
    ~PolyLineAnnotationViewItem() override;

    // 3 within the sensitivity of a vertex, else 2.
    int AreaUnderCursor(double x, double y) const;
    // The first vertex within the sensitivity, else the vertex count.
    unsigned int PointIndex(double x, double y) const;
    void UpdateShape() override;
    // The vertices and endings grown by the pen thickness.
    QRectF CalculatePolylineBoundingRect() const { return ShapeBox(); }
    void UpdateBorderRect();
    void TranslatePointLocaly(unsigned int index, double dx, double dy);
    void TranslatePointLocaly(unsigned int index, QPointF d);

    QVector<QPointF> GetVertices() const { return m_vertices; }
    QRectF GetPolylineRect() const { return GetShapeRect(); }
    PolyLineAnnotationPrediction* GetPrediction() const { return m_prediction; }

signals:
    void PolyLineCoordindatesChanged(KWB::PolyLineAnnotationViewItem*, QRectF, QVector<QPointF>, QRectF,
                                     QVector<QPointF>);
    void InDialogPropertiesChanged(KWB::PolyLineAnnotationViewItem*, InDialogOpenShapeProperties, QRectF,
                                   InDialogOpenShapeProperties, QRectF);

public slots:
    void ShowPropertiesDialog() override;
    void SetPolyLinePoints(QVector<QPointF> lineInUserSpace);

protected:
    QVector<QPointF> ShapeVertices() const override { return m_vertices; }
    void PaintBody(QPainter& painter) const override;
    void DragPreviewVertex(unsigned int index, const QPointF& d) override;
    QVector<QPointF> PreviewVertices() const override;
    void ResetPreview() override;
    void VerticesDragged(const QVector<QPointF>& now) override;
    // The ending paths as well.
    void ComputeEndings() override;

private:
    void ShowModelValues();

    QVector<QPointF> m_vertices;
    QPainterPath m_startPath;
    QPainterPath m_endPath;
    std::shared_ptr<PolyLineAnnotation> m_model;
    PolyLineAnnotationPrediction* m_prediction = nullptr;
};

} // namespace KWB
} // namespace Corvanta
