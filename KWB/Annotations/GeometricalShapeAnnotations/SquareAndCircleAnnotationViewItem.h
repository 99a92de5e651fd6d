#pragma once
// What the circle and square page items share: the shape (an ellipse or a
// rectangle) drawn in the model's inner rectangle with the border's colour,
// width and dash pattern and filled with the interior colour; eight resize
// handles on the border rectangle while selected; drags of the whole shape
// (the base's ItemMoved) and of a handle (the base's BoundingRectChanged,
// /RD kept), shown on a hidden preview and kept on the page; the
// closed-shape dialog with a live preview. The item never writes its model;
// it follows the model's change signals. GUI thread only.

#include "KWB/Annotations/AnnotationViewPrediciton.h"
#include "KWB/Annotations/GeometricalShapeAnnotationViewItem.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/InDialogClosedShapeProperties.h"
#include "KWB/Annotations/Model/SquareAndCircleAnnotation.h"

#include <QPainterPath>

namespace Corvanta {
namespace KWB {

// The drag preview of a circle or square: a thin blue outline of the shape
// in its own rectangle.
class SquareAndCirclePrediction : public AnnotationViewPrediciton {
    Q_OBJECT
public:
    SquareAndCirclePrediction(bool ellipse, QGraphicsItem* parent);

    QRectF GetRect() const { return m_rect; }
    void Resize(double width, double height) override;
    void SetBoundingRect(const QRectF& rect) override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    bool m_ellipse;
    QRectF m_rect;
};

class SquareAndCircleAnnotationViewItem : public GeometricalShapeAnnotationViewItem {
    Q_OBJECT
public:
    SquareAndCircleAnnotationViewItem(std::shared_ptr<SquareAndCircleAnnotation> model, bool ellipse,
                                      MainDocViewPageItem* pageItem, QGraphicsItem* parent);

    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void SetSelected(bool selected) override;

    // The handle bits at a point: right 2, left 1, top 4, bottom 8 (corners
    // both of theirs); 0 away from every handle.
    int AreaUnderCursor(double x, double y) const;
    void UpdateShape();
    QRectF GetShapeRect() const { return m_shapeRect; }
    SquareAndCirclePrediction* GetPrediction() const { return m_prediction; }

public slots:
    void ShowPropertiesDialog() override;
    void SetInnerRect(QRectF innerRectInUserSpace);
    void SetBorderRect(QRectF rectInUserSpace) override;
    void SetFillColor(QColor color) override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    // The item's own signal of the accepted dialog.
    virtual void EmitPropertiesChanged(const InDialogClosedShapeProperties& before,
                                       const InDialogClosedShapeProperties& after) = 0;

private:
    QPainterPath OutlineOf(const QRectF& rect) const;
    void ResetPreview();

    bool m_ellipse;
    std::shared_ptr<SquareAndCircleAnnotation> m_model;
    int m_dragMode = 0;
    QPointF m_pressPosition;
    QRectF m_shapeRect;
    QPainterPath m_unselectedShape;
    QPainterPath m_selectedShape;
    SquareAndCirclePrediction* m_prediction = nullptr;
};

} // namespace KWB
} // namespace Corvanta
