#pragma once
// The model base of the text markups: highlight, underline, squiggly, strike-out
// and caret. Quad points are exchanged in PDF user space (y up), in the
// library's order. The constructor stores the library annotation and the
// document and touches nothing of the document (KWB/Annotations/Model/Annotation.h).

#include "KWB/Annotations/Model/MarkupAnnotation.h"

#include "DOD/DAL/TextMarkup.h"

#include <QPointF>
#include <QVector>

namespace Corvanta {
namespace KWB {

class TextMarkupAnnotation : public MarkupAnnotation {
    Q_OBJECT
public:
    TextMarkupAnnotation(std::shared_ptr<DOD::DAL::TextMarkup> annotation, PdfDocument* document, QObject* parent);
    ~TextMarkupAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_TEXT_MARKUP; }
    std::shared_ptr<DOD::DAL::TextMarkup> GetDODTextMarkup() const { return Typed<DOD::DAL::TextMarkup>(); }

    // Empty on failure (a caret among others).
    QVector<QPointF> GetQuadPoints() const;
    // Writes whole quadrilaterals (4n points) and announces them, equal to
    // the stored ones or not; any other count is logged and changes nothing.
    void SetQuadPoints(const QVector<QPointF>& points);
    // A text markup keeps its place on the page: a move writes nothing.
    void MoveAnnotation(QPointF) override {}

signals:
    void QuadPointsChanged(QVector<QPointF> points);
};

} // namespace KWB
} // namespace Corvanta
