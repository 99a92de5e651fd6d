#pragma once
// The model of a highlight annotation.
// The constructor stores the library annotation and the document and
// touches nothing of the document (KWB/Annotations/Model/Annotation.h).

#include "KWB/Annotations/Model/TextMarkupAnnotation.h"

#include "DOD/DAL/TextMarkup.h"

namespace Corvanta {
namespace KWB {

class HighlightAnnotation : public TextMarkupAnnotation {
    Q_OBJECT
public:
    HighlightAnnotation(std::shared_ptr<DOD::DAL::Highlight> annotation, PdfDocument* document,
                        QObject* parent = nullptr);
    ~HighlightAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_HIGHLIGHT; }
    std::shared_ptr<DOD::DAL::Highlight> GetDODHighlight() const { return Typed<DOD::DAL::Highlight>(); }
};

} // namespace KWB
} // namespace Corvanta
