#pragma once
// The page item of a polygon annotation: the vertices filled with the
// interior colour and outlined in the annotation's colour, opacity, width
// and dash pattern: straight edges, a border of arcs for the cloud intent
// (whose blue preview outline stays visible), no outline for the dimension
// intent; square handles on the vertices while selected.
//
// A left press on a selected item within the sensitivity of a vertex drags
// the first such vertex, any other press the whole polygon; both are shown
// on the preview only, kept on the page, and a release more than 1.0 from
// the press asks for the change (PolygonPointsCoordindateChanged, or the
// base's ItemMoved). The closed-shape dialog previews live and, on OK,
// sends the values before and after (InDialogPropertiesChanged). The item
// never writes its model; it follows the model's change signals. An
// unfilled polygon is hit on a band of twice the pen along its border, a
// filled one anywhere inside. Geometry grows linearly with the vertices.
// GUI thread only.

#include "KWB/Annotations/GeometricalShapeAnnotations/InDialogClosedShapeProperties.h"
#include "KWB/Annotations/Model/PolygonAnnotation.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/StrokedShapeViewItem.h"

#include <QMap>
#include <QPainterPath>
#include <QPolygonF>
#include <QVector>

namespace Corvanta {
namespace KWB {

class PolygonAnnotationPrediction;

class PolygonAnnotationViewItem : public StrokedShapeViewItem {
    Q_OBJECT
public:
    PolygonAnnotationViewItem(std::shared_ptr<PolygonAnnotation> annotation, MainDocViewPageItem* pageItem,
                              QGraphicsItem* parent);
    ~PolygonAnnotationViewItem() override;

    // The base's, and for a cloudy border also its arcs.
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // 1 within the sensitivity of a vertex, else 0.
    int AreaUnderCursor(double x, double y) const;
    // The first vertex within the sensitivity, else the vertex count.
    unsigned int PointIndex(double x, double y) const;
    void UpdateShape();

    QPolygonF GetVertices() const { return m_vertices; }
    QRectF GetShapeRect() const { return m_shapeRect; }
    Annotations::POLY_INTENT GetIntent() const { return m_intent; }
    // The arcs of the cloudy border, all edges together.
    int CloudArcCount() const;
    PolygonAnnotationPrediction* GetPrediction() const { return m_prediction; }

signals:
    void PolygonPointsCoordindateChanged(KWB::PolygonAnnotationViewItem* invoker, QRectF dodOldBorderRect,
                                         QPolygonF dodOldPolygon, QRectF dodNewBorderRect, QPolygonF dodNewPolygon);
    void InDialogPropertiesChanged(KWB::PolygonAnnotationViewItem* invoker, InDialogClosedShapeProperties oldPolygonProps,
                                   InDialogClosedShapeProperties newPolygonProps);

public slots:
    void SetBorderRect(QRectF rectInUserSpace) override;
    void SetFillColor(QColor color) override;
    void SetPenThickness(double width) override;
    void ShowPropertiesDialog() override;
    void SetPolygon(QPolygonF polygonInUserSpace);

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void ComputeCloud();
    void ResetPreview();
    void ShowModelValues();

    int m_pressArea = 0;
    unsigned int m_pressedVertex = 0;
    QPolygonF m_vertices;
    QPainterPath m_fillPath;
    QMap<unsigned int, QVector<double>> m_cloudStartAngles;
    QMap<unsigned int, QVector<double>> m_cloudSpanAngles;
    QMap<unsigned int, QVector<QRectF>> m_cloudRects;
    QRectF m_cloudExtent;
    Annotations::POLY_INTENT m_intent = Annotations::PolyIntentNone;
    std::shared_ptr<PolygonAnnotation> m_model;
    QPainterPath m_shape;
    QRectF m_shapeRect;
    PolygonAnnotationPrediction* m_prediction = nullptr;
};

} // namespace KWB
} // namespace Corvanta
