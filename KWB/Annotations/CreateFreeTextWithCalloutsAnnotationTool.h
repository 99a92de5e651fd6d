#pragma once
// The free-text-with-callout tool (tool 4), in three steps: a left drag sets
// the text box; a click outside the box sets the callout's knee (the callout
// starts at the middle of the box side facing the pointer); a second click
// outside sets its end, which makes the annotation. Clicks inside the box
// are ignored, and so is a step press that finds fewer points than it
// needs.

#include "KWB/Annotations/CreationToolGestures.h"

#include <QVector>

namespace Corvanta {
namespace KWB {

class CreateFreeTextWithCalloutsAnnotationTool : public CreateAnnotation {
    Q_OBJECT
public:
    explicit CreateFreeTextWithCalloutsAnnotationTool(QGraphicsItem* parent);

    QRectF boundingRect() const override { return m_bounds; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

    QRectF GetTextEditRect() const { return m_textBox; }
    QVector<QPointF> GetCalloutLines() const { return m_callout; }
    // The middle of the box side that the line from the box centre to `p`
    // crosses first (top, bottom, left, right); (0, 0) when it crosses none.
    QPointF GetFirstCalloutPoint(const QPointF& p) const;
    int GetStep() const { return m_step; }

private:
    void SetBoundsAround(const QVector<QPointF>& points);
    void Finish();

    QRectF m_bounds;
    QRectF m_textBox;
    QPointF m_pressPoint;
    QVector<QPointF> m_callout;
    QVector<QPointF> m_previewLine;
    quint8 m_step = 0;
};

} // namespace KWB
} // namespace Corvanta
