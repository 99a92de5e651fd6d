#pragma once
// The model of an ink annotation: freehand strokes (/InkList), drawn with
// the border's width and dash pattern (/BS). Points are in model space (PDF
// user space, y negated), strokes and points in their stored order.
//
// Getters and setters follow the model rules of KWB/Annotations/Model/Annotation.h:
// stroke lists are equal with the same strokes of the same counts and every
// point within 1e-12; dash patterns are written as their dash array with
// phase 0, style and array in one locked step. No non-finite number is
// written. The constructor touches nothing of the document.

#include "KWB/Annotations/Model/DashPattern.h"
#include "KWB/Annotations/Model/MarkupAnnotation.h"

#include "DOD/DAL/Ink.h"

#include <QPointF>
#include <QVector>

namespace Corvanta {
namespace KWB {

// One stroke of an ink annotation, its points in drawing order.
using Line = QVector<QPointF>;

class InkAnnotation : public MarkupAnnotation {
    Q_OBJECT
public:
    InkAnnotation(std::shared_ptr<DOD::DAL::Ink> annotation, PdfDocument* document, QObject* parent = nullptr);
    ~InkAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_INK; }
    std::shared_ptr<DOD::DAL::Ink> GetDODInk() const { return Typed<DOD::DAL::Ink>(); }

    // Empty when /InkList is unreadable (a stroke of an odd count).
    QVector<Line> GetLines() const;
    // 1 without /BS.
    qreal GetLineWidth() const;
    // The stored array for a dashed border, {1, 0} for any other style; an
    // empty list without /BS.
    DashPattern GetLineDashPattern() const;

    // Only /InkList: callers that reshape set the rectangle themselves.
    void SetLines(const QVector<Line>& lines, bool force);
    void SetLineWidth(double width, bool force);
    void SetLineDashPattern(const KWB::DashPattern& pattern, bool force);

    // Moves /Rect and every point; a null offset only announces.
    void MoveAnnotation(QPointF offset) override;

signals:
    void LinesPositionChanged(QVector<KWB::Line> lines);
    void LineWidthChanged(double width);
    void LineDashPatternChanged(KWB::DashPattern pattern);

private:
    DOD::DAL::Ink& Dal() const;
};

} // namespace KWB
} // namespace Corvanta
