#pragma once
// The model base of the text markups: highlight, underline, squiggly, strike-out
// and caret.
// The constructor stores the library annotation and the document and
// touches nothing of the document (KWB/Annotations/Annotation.h).

#include "KWB/Annotations/MarkupAnnotation.h"

#include "DOD/DAL/TextMarkup.h"

namespace Corvanta {
namespace KWB {

class TextMarkupAnnotation : public MarkupAnnotation {
    Q_OBJECT
public:
    TextMarkupAnnotation(std::shared_ptr<DOD::DAL::TextMarkup> annotation, PdfDocument* document, QObject* parent);
    ~TextMarkupAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_TEXT_MARKUP; }
    std::shared_ptr<DOD::DAL::TextMarkup> GetDODTextMarkup() const { return Typed<DOD::DAL::TextMarkup>(); }
};

} // namespace KWB
} // namespace Corvanta
