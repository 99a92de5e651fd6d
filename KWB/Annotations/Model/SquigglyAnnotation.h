#pragma once
// The model of a squiggly annotation.
// The constructor stores the library annotation and the document and
// touches nothing of the document (KWB/Annotations/Model/Annotation.h).

#include "KWB/Annotations/Model/TextMarkupAnnotation.h"

#include "DOD/DAL/TextMarkup.h"

namespace Corvanta {
namespace KWB {

class SquigglyAnnotation : public TextMarkupAnnotation {
    Q_OBJECT
public:
    SquigglyAnnotation(std::shared_ptr<DOD::DAL::Squiggly> annotation, PdfDocument* document,
                       QObject* parent = nullptr);
    ~SquigglyAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_SQUIGGLY; }
    std::shared_ptr<DOD::DAL::Squiggly> GetDODSquiggly() const { return Typed<DOD::DAL::Squiggly>(); }
};

} // namespace KWB
} // namespace Corvanta
