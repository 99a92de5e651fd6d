#pragma once
// The model of a circle annotation.
// The constructor stores the library annotation and the document and
// touches nothing of the document (KWB/Annotations/Annotation.h).

#include "KWB/Annotations/MarkupAnnotation.h"

#include "DOD/DAL/Square.h"

namespace Corvanta {
namespace KWB {

class CircleAnnotation : public MarkupAnnotation {
    Q_OBJECT
public:
    CircleAnnotation(std::shared_ptr<DOD::DAL::Circle> annotation, PdfDocument* document, QObject* parent = nullptr);
    ~CircleAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_CIRCLE; }
    std::shared_ptr<DOD::DAL::Circle> GetDODCircle() const { return Typed<DOD::DAL::Circle>(); }
    // The shape is drawn inside /Rect (less /RD), so it moves with it.
    void MoveAnnotation(QPointF offset) override;
};

} // namespace KWB
} // namespace Corvanta
