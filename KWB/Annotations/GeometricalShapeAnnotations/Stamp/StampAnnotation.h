#pragma once
// The model of a stamp annotation.
// The constructor stores the library annotation and the document and
// touches nothing of the document (KWB/Annotations/Annotation.h).

#include "KWB/Annotations/MarkupAnnotation.h"

#include "DOD/DAL/Stamp.h"

namespace Corvanta {
namespace KWB {

class StampAnnotation : public MarkupAnnotation {
    Q_OBJECT
public:
    StampAnnotation(std::shared_ptr<DOD::DAL::Stamp> annotation, PdfDocument* document, QObject* parent = nullptr);
    ~StampAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_STAMP; }
    std::shared_ptr<DOD::DAL::Stamp> GetDODStamp() const { return Typed<DOD::DAL::Stamp>(); }
};

} // namespace KWB
} // namespace Corvanta
