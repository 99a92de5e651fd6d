#pragma once
// The model of a ink annotation.
// The constructor stores the library annotation and the document and
// touches nothing of the document (KWB/Annotations/Annotation.h).

#include "KWB/Annotations/MarkupAnnotation.h"

#include "DOD/DAL/Ink.h"

namespace Corvanta {
namespace KWB {

class InkAnnotation : public MarkupAnnotation {
    Q_OBJECT
public:
    InkAnnotation(std::shared_ptr<DOD::DAL::Ink> annotation, PdfDocument* document, QObject* parent = nullptr);
    ~InkAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_INK; }
    std::shared_ptr<DOD::DAL::Ink> GetDODInk() const { return Typed<DOD::DAL::Ink>(); }
};

} // namespace KWB
} // namespace Corvanta
