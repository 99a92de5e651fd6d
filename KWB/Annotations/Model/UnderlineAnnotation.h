#pragma once
// The model of a underline annotation.
// The constructor stores the library annotation and the document and
// touches nothing of the document (KWB/Annotations/Model/Annotation.h).

#include "KWB/Annotations/Model/TextMarkupAnnotation.h"

#include "DOD/DAL/TextMarkup.h"

namespace Corvanta {
namespace KWB {

class UnderlineAnnotation : public TextMarkupAnnotation {
    Q_OBJECT
public:
    UnderlineAnnotation(std::shared_ptr<DOD::DAL::Underline> annotation, PdfDocument* document,
                        QObject* parent = nullptr);
    ~UnderlineAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_UNDERLINE; }
    std::shared_ptr<DOD::DAL::Underline> GetDODUnderline() const { return Typed<DOD::DAL::Underline>(); }
};

} // namespace KWB
} // namespace Corvanta
