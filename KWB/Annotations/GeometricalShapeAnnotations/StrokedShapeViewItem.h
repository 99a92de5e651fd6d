#pragma once
// What the page items drawn as a pen over points share (line, polyline,
// polygon): the line pen made from the shown colour, opacity, thickness and
// dash pattern (cosmetic, round caps) and renewed whenever one of them
// changes; the blue handle pen of the points; finding the point under the
// pointer; the left press that may start a drag and the release that ends
// one (in edit state, selected, more than 1.0 item units from the press).
// GUI thread only.

#include "KWB/Annotations/GeometricalShapeAnnotationViewItem.h"

#include <QPen>
#include <QPointF>
#include <QVector>

class QGraphicsSceneMouseEvent;

namespace Corvanta {
namespace KWB {

class StrokedShapeViewItem : public GeometricalShapeAnnotationViewItem {
    Q_OBJECT
public:
    StrokedShapeViewItem(MarkupAnnotationPtr annotation, MainDocViewPageItem* pageItem, QGraphicsItem* parent);

    QPen GetLinePen() const { return m_linePen; }
    // The first point closer than the sensitivity to (x, y), else the
    // number of points.
    unsigned int FirstPointNear(const QVector<QPointF>& points, double x, double y) const;

public slots:
    void SetColor(QColor color) override;
    void SetOpacity(double opacity) override;
    void SetLineDashPattern(KWB::DashPattern dashPattern) override;
    // The thickness and the pen; the items add their own geometry.
    void SetPenThickness(double width) override;

protected:
    void RenewPen();
    const QPen& HandlePen() const { return m_handlePen; }
    // Shows the model's style again (after a dialog) and renews the pen.
    void ShowStyle(double width, const DashPattern& dash, double opacity, const QColor& color, const QColor& fill);
    // The size-all cursor over a point while focused, the arrow elsewhere.
    void PointCursor(bool onPoint);
    // A left press on the selected item: remembered as the start of a
    // drag (true); a press off every point shows the size-all cursor.
    bool RecordPress(const QGraphicsSceneMouseEvent* event, bool onPoint);
    QPointF GetDragStart() const { return m_dragStart; }
    // Whether this release ends a drag begun at the recorded press.
    bool EndsDrag(const QGraphicsSceneMouseEvent* event) const;

private:
    QPen m_linePen;
    QPen m_handlePen;
    QPointF m_dragStart;
};

} // namespace KWB
} // namespace Corvanta
