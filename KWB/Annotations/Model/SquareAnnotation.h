#pragma once
// The model of a square annotation: the border, interior colour and inner
// rectangle of KWB/Annotations/Model/SquareAndCircleAnnotation.h.
// The constructor stores the library annotation and the document and
// touches nothing of the document.

#include "KWB/Annotations/Model/SquareAndCircleAnnotation.h"

#include "DOD/DAL/Square.h"

namespace Corvanta {
namespace KWB {

class SquareAnnotation : public SquareAndCircleAnnotation {
    Q_OBJECT
public:
    SquareAnnotation(std::shared_ptr<DOD::DAL::Square> annotation, PdfDocument* document, QObject* parent = nullptr)
        : SquareAndCircleAnnotation(std::move(annotation), document, parent)
    {
    }
    ~SquareAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_SQUARE; }
    std::shared_ptr<DOD::DAL::Square> GetDODSquare() const { return Typed<DOD::DAL::Square>(); }
};

} // namespace KWB
} // namespace Corvanta
