#pragma once
// The model base of the markup annotations (ISO 32000-1's markup subtypes).
// The constructor stores the library annotation and the document and
// touches nothing of the document (KWB/Annotations/Annotation.h).

#include "KWB/Annotations/Annotation.h"

#include "DOD/DAL/MarkupAnnotation.h"

namespace Corvanta {
namespace KWB {

class MarkupAnnotation : public Annotation {
    Q_OBJECT
public:
    MarkupAnnotation(std::shared_ptr<DOD::DAL::MarkupAnnotation> annotation, PdfDocument* document, QObject* parent);
    ~MarkupAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_MARKUP; }
    std::shared_ptr<DOD::DAL::MarkupAnnotation> GetDODMarkupAnnotation() const
    {
        return Typed<DOD::DAL::MarkupAnnotation>();
    }
};

} // namespace KWB
} // namespace Corvanta
