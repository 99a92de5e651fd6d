#pragma once
// The model of a caret annotation.
// The constructor stores the library annotation and the document and
// touches nothing of the document (KWB/Annotations/Annotation.h).

#include "KWB/Annotations/TextMarkupAnnotation.h"

#include "DOD/DAL/Caret.h"

namespace Corvanta {
namespace KWB {

class CaretAnnotation : public TextMarkupAnnotation {
    Q_OBJECT
public:
    CaretAnnotation(std::shared_ptr<DOD::DAL::Caret> annotation, PdfDocument* document, QObject* parent = nullptr);
    ~CaretAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_CARET; }
    std::shared_ptr<DOD::DAL::Caret> GetDODCaret() const { return Typed<DOD::DAL::Caret>(); }
};

} // namespace KWB
} // namespace Corvanta
