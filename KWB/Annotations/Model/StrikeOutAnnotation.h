#pragma once
// The model of a strike-out annotation.
// The constructor stores the library annotation and the document and
// touches nothing of the document (KWB/Annotations/Model/Annotation.h).

#include "KWB/Annotations/Model/TextMarkupAnnotation.h"

#include "DOD/DAL/TextMarkup.h"

namespace Corvanta {
namespace KWB {

class StrikeOutAnnotation : public TextMarkupAnnotation {
    Q_OBJECT
public:
    StrikeOutAnnotation(std::shared_ptr<DOD::DAL::StrikeOut> annotation, PdfDocument* document,
                        QObject* parent = nullptr);
    ~StrikeOutAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_STRIKE_OUT; }
    std::shared_ptr<DOD::DAL::StrikeOut> GetDODStrikeOut() const { return Typed<DOD::DAL::StrikeOut>(); }
};

} // namespace KWB
} // namespace Corvanta
