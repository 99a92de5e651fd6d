#pragma once
// What the line and polyline page items share beyond the stroked shape:
// the two ending styles (the first end's and the last end's) and the
// endings' points, the shape rectangle (vertices and endings grown by the
// pen thickness) with the outer rectangle around it, painting, the vertex
// handles and the gestures over the vertices, the properties dialog run,
// and the slots that renew that geometry. Each kind gives its vertices
// (the line's two ends, the polyline's chain), its body and hit shape, its
// preview's vertices and the request a vertex drag ends in.
//
// Gestures: a press within the sensitivity of a vertex drags the first such
// vertex, any other press the whole shape; only the hidden preview moves,
// kept on the page, and a release more than 1.0 from the press turns the
// gesture into a request (the kind's own, or the base's ItemMoved). GUI
// thread only.

#include "KWB/Annotations/Model/AnnotationUtils.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapeDialogRun.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/StrokedShapeViewItem.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QVector>

class QPainter;

namespace Corvanta {
namespace KWB {

class OpenShapeViewItem : public StrokedShapeViewItem {
    Q_OBJECT
public:
    using StrokedShapeViewItem::StrokedShapeViewItem;

    // The shape rectangle grown by the sensitivity on every side.
    QRectF boundingRect() const override;
    // The hit shape.
    QPainterPath shape() const override;
    // Nothing for fewer than two vertices.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    // Rebuilds the hit shape from the vertices.
    virtual void UpdateShape() = 0;

    Annotations::LINE_ENDING_STYLE GetStartStyle() const { return m_startStyle; }
    Annotations::LINE_ENDING_STYLE GetEndStyle() const { return m_endStyle; }
    QVector<QPointF> GetStartEndingPoints() const { return m_startPoints; }
    QVector<QPointF> GetEndEndingPoints() const { return m_endPoints; }

public slots:
    // Index 0 the first end, 1 the last; other indexes change nothing.
    void SetLineEnding(unsigned int index, KWB::Annotations::LINE_ENDING_STYLE style);
    void SetLineEndings(KWB::Annotations::LINE_ENDING_STYLE firstEndStyle,
                        KWB::Annotations::LINE_ENDING_STYLE secondEndStyle);
    void SetPenThickness(double width) override;
    void SetBorderRect(QRectF rectInUserSpace) override;

protected:
    // The shape's vertices in item coordinates.
    virtual QVector<QPointF> ShapeVertices() const = 0;
    // The shape itself with the line pen (the endings are drawn here).
    virtual void PaintBody(QPainter& painter) const = 0;
    // The preview shown and its vertex `index` moved by the drag step `d`
    // within the page; nothing for a vertex it does not have.
    virtual void DragPreviewVertex(unsigned int index, const QPointF& d) = 0;
    // The preview's vertices in item coordinates.
    virtual QVector<QPointF> PreviewVertices() const = 0;
    // The preview back on the item's vertices, untransformed.
    virtual void ResetPreview() = 0;
    // A vertex drag ended with the vertices `now` (item coordinates), which
    // differ from the item's.
    virtual void VerticesDragged(const QVector<QPointF>& now) = 0;

    // Both endings from the first and the last segment; none for fewer
    // than two vertices, so the rectangle no longer encloses an ending
    // shown before.
    virtual void ComputeEndings();
    // The vertices and endings (a Round ending as its circle's box) grown
    // by the pen thickness.
    QRectF ShapeBox() const;
    const QRectF& GetShapeRect() const { return m_shapeRect; }
    const QRectF& GetShapeOuterRect() const { return m_outerRect; }
    // Announces the geometry change; the shape rectangle becomes `rect`,
    // the outer one that grown by half the sensitivity.
    void SetShapeRect(const QRectF& rect);
    void RenewShapeRect() { SetShapeRect(ShapeBox()); }
    // The border rectangle moved by the change of the shape rectangle to
    // `rect`, which it becomes.
    void AdjustToShapeRect(const QRectF& rect);
    // The endings and rectangles renewed after a change of the styles.
    void EndingsChanged();
    // Everything the vertices give renewed after they changed, the preview
    // put back on them, and a repaint.
    void VerticesChanged();

    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

    // The model's endings and style shown, the geometry built from the
    // vertices the item holds now.
    template <typename Model> void ShowModelShape(Model& model)
    {
        model.GetLineEnding(m_startStyle, m_endStyle);
        ShowModelStyle(model);
        ComputeEndings();
        RenewShapeRect();
        UpdateShape();
    }
    // The model's style and endings shown again (after a dialog).
    template <typename Model> void ShowModelEndings(Model& model)
    {
        ShowModelStyle(model);
        Annotations::LINE_ENDING_STYLE start, end;
        model.GetLineEnding(start, end);
        SetLineEndings(start, end);
    }
    // The options dialog previewing its edits live; `showModel` puts the
    // model's values back afterwards. On OK `announce(old, oldRect, chosen,
    // newRect)` gets the values before and after (the model's value for
    // every control the user left alone); on Cancel the item repaints.
    template <typename Model, typename ShowModel, typename Announce>
    void RunPropertiesDialog(Model& model, ShowModel showModel, Announce announce)
    {
        InDialogOpenShapeProperties old, chosen;
        QRectF oldRect, newRect;
        if (RunOpenShapeProperties(
                this, model, m_startStyle, m_endStyle, [this] { return ShapeBox(); }, showModel, old, chosen, oldRect,
                newRect))
            announce(old, oldRect, chosen, newRect);
        else
            update();
    }

    // Shows the model's width, dash pattern, opacity, colour and ending
    // fill colour.
    template <typename Model> void ShowModelStyle(Model& model)
    {
        ShowStyle(model.GetLineWidth(), model.GetLineDashPattern(), model.GetOpacity(), model.GetColor(),
                  model.GetEndingFillColor());
    }
    // Follows the model's changes of those and of the endings (announced
    // by `endingsChanged`).
    template <typename Model, typename EndingsSignal> void FollowModelStyle(Model* model, EndingsSignal endingsChanged)
    {
        using Self = OpenShapeViewItem;
        connect(model, &Annotation::AnnotationColorChanged, this, &Self::SetColor);
        connect(model, &MarkupAnnotation::OpacityChanged, this, &Self::SetOpacity);
        connect(model, &Model::LineWidthChanged, this, &Self::SetPenThickness);
        connect(model, &Model::LineDashPatternChanged, this, &Self::SetLineDashPattern);
        connect(model, &Model::EndingFillColorChanged, this, &Self::SetFillColor);
        connect(model, endingsChanged, this, &Self::SetLineEndings);
    }

    Annotations::LINE_ENDING_STYLE m_startStyle = Annotations::None;
    Annotations::LINE_ENDING_STYLE m_endStyle = Annotations::None;
    QVector<QPointF> m_startPoints;
    QVector<QPointF> m_endPoints;
    QPainterPath m_shape;

private:
    // The last left press on the selected item: whether it hit a vertex,
    // and which (the vertex count when none).
    bool m_vertexPress = false;
    unsigned int m_pressedVertex = 0;
    QRectF m_shapeRect;
    QRectF m_outerRect;
};

} // namespace KWB
} // namespace Corvanta
