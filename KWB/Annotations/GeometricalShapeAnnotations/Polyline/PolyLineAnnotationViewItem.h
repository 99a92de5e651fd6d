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
#include "KWB/Annotations/GeometricalShapeAnnotations/Polyline/PolyLineAnnotation.h"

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

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // 3 within the sensitivity of a vertex, else 2.
    int AreaUnderCursor(double x, double y) const;
    // The first vertex within the sensitivity, else the vertex count.
    unsigned int PointIndex(double x, double y) const;
    void UpdateShape();
    // The vertices and endings grown by the pen thickness.
    QRectF CalculatePolylineBoundingRect() const;
    void UpdateBorderRect();
    void TranslatePointLocaly(unsigned int index, double dx, double dy);
    void TranslatePointLocaly(unsigned int index, QPointF d);

    QVector<QPointF> GetVertices() const { return m_vertices; }
    QVector<QPointF> GetStartEndingPoints() const { return m_startPoints; }
    QVector<QPointF> GetEndEndingPoints() const { return m_endPoints; }
    QRectF GetPolylineRect() const { return m_polylineRect; }
    PolyLineAnnotationPrediction* GetPrediction() const { return m_prediction; }

signals:
    void PolyLineCoordindatesChanged(KWB::PolyLineAnnotationViewItem*, QRectF, QVector<QPointF>, QRectF,
                                     QVector<QPointF>);
    void InDialogPropertiesChanged(KWB::PolyLineAnnotationViewItem*, InDialogOpenShapeProperties, QRectF,
                                   InDialogOpenShapeProperties, QRectF);

public slots:
    void ShowPropertiesDialog() override;
    void SetPenThickness(double width) override;
    void SetPolyLinePoints(QVector<QPointF> lineInUserSpace);
    void SetBorderRect(QRectF rectInUserSpace) override;

protected:
    void EndingsChanged() override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void ComputeEndings();
    void RenewPolylineRect();
    void ShowModelValues();

    int m_pressArea = 2;
    unsigned int m_pressedVertex = 0;
    QVector<QPointF> m_vertices;
    QVector<QPointF> m_startPoints;
    QVector<QPointF> m_endPoints;
    QPainterPath m_startPath;
    QPainterPath m_endPath;
    QPainterPath m_shape;
    std::shared_ptr<PolyLineAnnotation> m_model;
    QRectF m_polylineRect;
    QRectF m_outerRect;
    PolyLineAnnotationPrediction* m_prediction = nullptr;
};

} // namespace KWB
} // namespace Corvanta
