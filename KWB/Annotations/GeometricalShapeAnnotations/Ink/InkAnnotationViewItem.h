#pragma once
// The page item of an ink annotation (annotation type 14): the strokes drawn
// with the annotation's pen, hit on a band 6 units wide along each stroke
// (reaching 5 units beyond its ends), eight scaling handles on the border
// rectangle while selected. A drag of a handle scales the strokes about the
// opposite handle, a drag elsewhere moves the annotation; both are shown on
// the hidden preview, kept on the page, and reported at the release
// (BorderRectScaled, the base's ItemMoved) in model space. The options
// dialog previews its values on the item. The item never writes its model;
// it follows the model's change signals. After every release the preview
// is put back on the item. GUI thread only.

#include "KWB/Annotations/GeometricalShapeAnnotationViewItem.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Ink/InDialogInkAnnotationProperties.h"
#include "KWB/Annotations/Model/InkAnnotation.h"

#include <QPainterPath>

namespace Corvanta {
namespace KWB {

class InkAnnotationPrediction;

class InkAnnotationViewItem : public GeometricalShapeAnnotationViewItem {
    Q_OBJECT
public:
    InkAnnotationViewItem(std::shared_ptr<InkAnnotation> annotation, MainDocViewPageItem* pageItem,
                          QGraphicsItem* parent);
    ~InkAnnotationViewItem() override;

    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void SetSelected(bool selected) override;

    // The handle bits at a point of item coordinates: right 2, left 1, top
    // 4, bottom 8 (corners both of theirs); 0 away from every handle. Each
    // handle hit puts the preview's pivot on the opposite one.
    int AreaUnderCursor(double x, double y);
    // Rebuilds the hit shapes.
    void UpdateShape();

    QVector<Line> GetLines() const { return m_lines; }
    InkAnnotationPrediction* GetPrediction() const { return m_prediction; }
    QPainterPath GetStrokeShape() const { return m_strokeShape; }
    QPainterPath GetSelectedShape() const { return m_selectedShape; }

signals:
    void InDialogPropertiesChanged(KWB::InkAnnotationViewItem* invoker, InDialogInkAnnotationProperties oldInkProps,
                                   InDialogInkAnnotationProperties newInkProps);
    void BorderRectScaled(KWB::InkAnnotationViewItem* invoker, QRectF dodOldBorderRect,
                          QVector<KWB::Line> dodOldLines, QRectF dodNewBorderRect, QVector<KWB::Line> dodNewLines);

public slots:
    void ShowPropertiesDialog() override;
    void SetLines(QVector<KWB::Line> linesInUserSpace);
    void SetBorderRect(QRectF rectInUserSpace) override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // The preview on the item's rectangle and strokes again.
    void ResetPreview();
    void ShowModelPen();

    int m_areaAtPress = 0;
    std::shared_ptr<InkAnnotation> m_model;
    QVector<Line> m_lines;
    QPainterPath m_currentShape;
    QPainterPath m_strokeShape;
    QPainterPath m_selectedShape;
    QPointF m_pressPosition;
    InkAnnotationPrediction* m_prediction = nullptr;
};

} // namespace KWB
} // namespace Corvanta
