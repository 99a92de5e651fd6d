#pragma once
// The common base of the drawn annotations' page items (line, polyline,
// polygon, circle, square, ink, screen): the pen thickness (whole points,
// truncated), the line dash pattern and the fill colour the concrete items
// paint with; the tool tip while the pointer rests on the item (not with
// Ctrl held, not for empty contents); double clicks reported. The concrete
// items paint the shape and handle its geometry. GUI thread only.

#include "KWB/Annotations/MarkupAnnotationViewItem.h"

namespace Corvanta {
class ClosedShapeOptionsDialog;

namespace KWB {

class GeometricalShapeAnnotationViewItem : public MarkupAnnotationViewItem {
    Q_OBJECT

public:
    GeometricalShapeAnnotationViewItem(MarkupAnnotationPtr annotation, MainDocViewPageItem* pageItem,
                                       QGraphicsItem* parent);

    int GetPenThickness() const { return m_penThickness; }
    QColor GetFillColor() const { return m_fillColor; }
    DashPattern GetLineDashPattern() const { return m_lineDashPattern; }

    // The live preview around a filled closed-shape dialog: its five change
    // signals drive this item's display while it runs; afterwards the
    // model's colour and opacity and the pen, dash and fill the item had
    // before are shown again. Returns the dialog's result.
    int RunOptionsDialog(ClosedShapeOptionsDialog& dialog);
    using MarkupAnnotationViewItem::RunOptionsDialog;

public slots:
    // Truncated toward zero (1.9 gives 1); values beyond an int, and NaN,
    // give 0.
    virtual void SetPenThickness(double width);
    virtual void SetLineDashPattern(KWB::DashPattern dashPattern);
    virtual void SetFillColor(QColor color);

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    int m_penThickness = 1;
    QColor m_fillColor;
    DashPattern m_lineDashPattern;
    MarkupAnnotationPtr m_shapeAnnotation;
};

} // namespace KWB
} // namespace Corvanta
