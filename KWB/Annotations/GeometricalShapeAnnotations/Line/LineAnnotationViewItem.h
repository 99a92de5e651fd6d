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
#include "KWB/Annotations/GeometricalShapeAnnotations/Line/LineAnnotation.h"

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

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Within the sensitivity of an end point (item coordinates).
    bool AreaUnderCursor(double x, double y) const;
    // 0 the first end point, 1 the second, 2 neither.
    unsigned int PointIndex(double x, double y) const;
    // One segment of 2E across each end point (item coordinates); none
    // without a leader-line length or for coinciding end points.
    QVector<QLineF> CalculateLeaderLines() const;
    // The line and its endings grown by the pen thickness.
    QRectF CalculateLineBoundinRect() const;
    void UpdateShape();
    void UpdateBorderRect();

    QLineF GetLine() const { return m_line; }
    QVector<QLineF> GetLeaderLines() const { return m_leaderLines; }
    QVector<QPointF> GetStartEndingPoints() const { return m_startPoints; }
    QVector<QPointF> GetEndEndingPoints() const { return m_endPoints; }
    QRectF GetLineRect() const { return m_lineRect; }
    QRectF GetOuterRect() const { return m_outerRect; }
    LineAnnotationPrediction* GetPrediction() const { return m_prediction; }

signals:
    void LineCoordindatesChanged(KWB::LineAnnotationViewItem*, QRectF, QLineF, QRectF, QLineF);
    void InDialogPropertiesChanged(KWB::LineAnnotationViewItem*, InDialogOpenShapeProperties, QRectF,
                                   InDialogOpenShapeProperties, QRectF);

public slots:
    void ShowPropertiesDialog() override;
    void SetPenThickness(double width) override;
    void SetLineCoordinates(QPointF firstEndInUserSpace, QPointF secondEndInUserSpace);
    void SetBorderRect(QRectF rectInUserSpace) override;

protected:
    void EndingsChanged() override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void ComputeEndings();
    void RenewLineRect();
    void ShowModelValues();

    bool m_endPointPress = false;
    QVector<QPointF> m_startPoints;
    QVector<QPointF> m_endPoints;
    QLineF m_line;
    QVector<QLineF> m_leaderLines;
    unsigned int m_pressedEnd = 2;
    QPainterPath m_shape;
    std::shared_ptr<LineAnnotation> m_model;
    QRectF m_lineRect;
    QRectF m_outerRect;
    LineAnnotationPrediction* m_prediction = nullptr;
};

} // namespace KWB
} // namespace Corvanta
