#pragma once
// The model of a square annotation.
// The constructor stores the library annotation and the document and
// touches nothing of the document (KWB/Annotations/Annotation.h).

#include "KWB/Annotations/MarkupAnnotation.h"

#include "DOD/DAL/Square.h"

namespace Corvanta {
namespace KWB {

class SquareAnnotation : public MarkupAnnotation {
    Q_OBJECT
public:
    SquareAnnotation(std::shared_ptr<DOD::DAL::Square> annotation, PdfDocument* document, QObject* parent = nullptr);
    ~SquareAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_SQUARE; }
    std::shared_ptr<DOD::DAL::Square> GetDODSquare() const { return Typed<DOD::DAL::Square>(); }
    // The shape is drawn inside /Rect (less /RD), so it moves with it.
    void MoveAnnotation(QPointF offset) override;
};

} // namespace KWB
} // namespace Corvanta
