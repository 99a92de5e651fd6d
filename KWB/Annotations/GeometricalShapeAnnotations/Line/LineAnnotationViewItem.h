#pragma once
// The page item of a line annotation: the line in the annotation's colour,
// opacity, width and dash pattern, both endings (closed ones filled with the
// ending fill colour), the leader lines at both ends, and square handles on
// the end points while selected.
//
// A selected item in its edit state follows drags: a press within the
// sensitivity of an end point drags that end (the first when both are that
// close), any other press the whole line; only the hidden preview moves,
// kept on the page, and a release more than 1.0 from the press turns the
// gesture into a request (LineCoordindatesChanged, or the base's
// ItemMoved). The options dialog previews its edits live and ends, on OK,
// in InDialogPropertiesChanged with the values before and after (the model's
// value for every control the user left alone). The item never writes its
// model; it follows the model's change signals. GUI thread only.

#include "KWB/Annotations/GeometricalShapeAnnotations/InDialogOpenShapeProperties.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapeViewItem.h"
#include "KWB/Annotations/Model/LineAnnotation.h"

#include <QLineF>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QTransform>

namespace Corvanta {
namespace KWB {

class LineAnnotationPrediction;

class LineAnnotationViewItem : public OpenShapeViewItem {
    Q_OBJECT
public:
    LineAnnotationViewItem(std::shared_ptr<LineAnnotation> annotation, MainDocViewPageItem* pageItem,
                           QGraphicsItem* parent);
    ~LineAnnotationViewItem() override;

    // Within the sensitivity of an end point (item coordinates).
    bool AreaUnderCursor(double x, double y) const;
    // 0 the first end point, 1 the second, 2 neither.
    unsigned int PointIndex(double x, double y) const;
    // One segment of 2E across each end point (item coordinates); none
    // without a leader-line length or for coinciding end points.
    QVector<QLineF> CalculateLeaderLines() const;
    // The line and its endings grown by the pen thickness.
    QRectF CalculateLineBoundinRect() const { return ShapeBox(); }
    void UpdateShape() override;
    void UpdateBorderRect();

    QLineF GetLine() const { return m_line; }
    QVector<QLineF> GetLeaderLines() const { return m_leaderLines; }
    QRectF GetLineRect() const { return GetShapeRect(); }
    QRectF GetOuterRect() const { return GetShapeOuterRect(); }
    LineAnnotationPrediction* GetPrediction() const { return m_prediction; }

signals:
    void LineCoordindatesChanged(KWB::LineAnnotationViewItem*, QRectF, QLineF, QRectF, QLineF);
    void InDialogPropertiesChanged(KWB::LineAnnotationViewItem*, InDialogOpenShapeProperties, QRectF,
                                   InDialogOpenShapeProperties, QRectF);

public slots:
    void ShowPropertiesDialog() override;
    void SetLineCoordinates(QPointF firstEndInUserSpace, QPointF secondEndInUserSpace);

protected:
    QVector<QPointF> ShapeVertices() const override { return {m_line.p1(), m_line.p2()}; }
    void PaintBody(QPainter& painter) const override;
    void DragPreviewVertex(unsigned int index, const QPointF& d) override;
    QVector<QPointF> PreviewVertices() const override;
    void ResetPreview() override;
    void VerticesDragged(const QVector<QPointF>& now) override;

private:
    void ShowModelValues();

    QLineF m_line;
    QVector<QLineF> m_leaderLines;
    std::shared_ptr<LineAnnotation> m_model;
    LineAnnotationPrediction* m_prediction = nullptr;
};

} // namespace KWB
} // namespace Corvanta
