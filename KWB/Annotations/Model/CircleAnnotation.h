#pragma once
// The model of a circle annotation: the border, interior colour and inner
// rectangle of KWB/Annotations/Model/SquareAndCircleAnnotation.h.
// The constructor stores the library annotation and the document and
// touches nothing of the document.

#include "KWB/Annotations/Model/SquareAndCircleAnnotation.h"

#include "DOD/DAL/Square.h"

namespace Corvanta {
namespace KWB {

class CircleAnnotation : public SquareAndCircleAnnotation {
    Q_OBJECT
public:
    CircleAnnotation(std::shared_ptr<DOD::DAL::Circle> annotation, PdfDocument* document, QObject* parent = nullptr)
        : SquareAndCircleAnnotation(std::move(annotation), document, parent)
    {
    }
    ~CircleAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_CIRCLE; }
    std::shared_ptr<DOD::DAL::Circle> GetDODCircle() const { return Typed<DOD::DAL::Circle>(); }
};

} // namespace KWB
} // namespace Corvanta
