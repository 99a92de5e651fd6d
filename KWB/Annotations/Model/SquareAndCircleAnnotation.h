#pragma once
// What the circle and square models share, one implementation for the two
// (they differ only in their kind): the border's line width and dash pattern
// (/BS), the interior colour (/IC) and the inner rectangle, /Rect less the
// differences of /RD, in model space (PDF user space, y negated).
//
// Getters and setters follow the rules of KWB/Annotations/Model/Annotation.h: a
// setter compares with its getter, writes a value that differs and
// announces it, and announces an equal one only when `force` is set. A
// missing /RD reads as no inset (the inner rectangle is /Rect); an
// unreadable interior colour counts as different, so a valid one replaces
// it. The constructor touches nothing of the document.

#include "KWB/Annotations/Model/MarkupAnnotation.h"

#include "DOD/DAL/Square.h"

#include <QColor>
#include <QRectF>

namespace Corvanta {
namespace KWB {

class SquareAndCircleAnnotation : public MarkupAnnotation {
    Q_OBJECT
public:
    SquareAndCircleAnnotation(std::shared_ptr<DOD::DAL::SquareAndCircle> annotation, PdfDocument* document,
                              QObject* parent);
    ~SquareAndCircleAnnotation() override = default;

    // 1 without /BS.
    qreal GetLineWidth() const;
    // (0, 0, 0, 0) when /RD does not fit into /Rect.
    QRectF GetInnerRect() const;
    // {1, 0} for any border that is not dashed; empty without /BS.
    DashPattern GetLineDashPattern() const;
    // Qt::transparent without /IC.
    QColor GetInnerColor() const;

    void SetLineWidth(qreal width, bool force);
    // Written as the /RD differences to the current /Rect.
    void SetInnerRect(const QRectF& rect, bool force);
    // Written as its dash array with phase 0 (style and array in one step).
    void SetLineDashPattern(const KWB::DashPattern& pattern, bool force);
    // Qt::transparent removes /IC; the alpha is never stored.
    void SetInnerColor(const QColor& color, bool force);

    // Moves /Rect; /RD stays, so the shape moves with it.
    void MoveAnnotation(QPointF offset) override;

signals:
    void LineWidthChanged(qreal width);
    void LineDashPatternChanged(KWB::DashPattern dashPattern);
    void InnerColorChanged(QColor color);
    void InnerRectChanged(QRectF rect);

private:
    DOD::DAL::SquareAndCircle& Dal() const;
};

} // namespace KWB
} // namespace Corvanta
