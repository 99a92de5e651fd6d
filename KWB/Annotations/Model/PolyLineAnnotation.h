#pragma once
// The model of a polyline annotation: its vertices (/Vertices), line width
// and dash pattern (/BS), the endings at the first and the last vertex
// (/LE) and the fill colour of the closed ones (/IC). Points are in model
// space (PDF user space, y negated), in their stored order.
//
// Getters and setters follow the rules of LineAnnotation.h: vertex lists
// are equal with the same count and every point within 1e-12; an
// unreadable fill colour always counts as different. The constructor
// touches nothing of the document.

#include "KWB/Annotations/Model/AnnotationUtils.h"
#include "KWB/Annotations/Model/MarkupAnnotation.h"

#include "DOD/DAL/PolyLine.h"

#include <QColor>
#include <QPointF>
#include <QVector>

namespace Corvanta {
namespace KWB {

class PolyLineAnnotation : public MarkupAnnotation {
    Q_OBJECT
public:
    PolyLineAnnotation(std::shared_ptr<DOD::DAL::PolyLine> annotation, PdfDocument* document,
                       QObject* parent = nullptr);
    ~PolyLineAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_POLY_LINE; }
    std::shared_ptr<DOD::DAL::PolyLine> GetDODPolyLine() const { return Typed<DOD::DAL::PolyLine>(); }

    // Empty when /Vertices is unreadable (an odd count among others).
    QVector<QPointF> GetPolyLine() const;
    // 1 without /BS.
    qreal GetLineWidth() const;
    DashPattern GetLineDashPattern() const;
    void GetLineEnding(Annotations::LINE_ENDING_STYLE& first, Annotations::LINE_ENDING_STYLE& second) const;
    QColor GetEndingFillColor() const;

    void SetPolyLine(const QVector<QPointF>& points, bool force);
    void SetLineWidth(qreal width, bool force);
    void SetLineDashPattern(const KWB::DashPattern& pattern, bool force);
    void SetLineEnding(Annotations::LINE_ENDING_STYLE first, Annotations::LINE_ENDING_STYLE second, bool force);
    void SetEndingFillColor(const QColor& color, bool force);

    // Moves /Rect and every vertex; a null offset only announces.
    void MoveAnnotation(QPointF offset) override;

signals:
    void PolyLinePositionChanged(QVector<QPointF> polyLine);
    void LineWidthChanged(qreal width);
    void LineDashPatternChanged(KWB::DashPattern dashPattern);
    void LineEndingStyleChanged(KWB::Annotations::LINE_ENDING_STYLE first,
                                KWB::Annotations::LINE_ENDING_STYLE second);
    void EndingFillColorChanged(QColor color);

private:
    DOD::DAL::PolyLine& Dal() const;
};

} // namespace KWB
} // namespace Corvanta
