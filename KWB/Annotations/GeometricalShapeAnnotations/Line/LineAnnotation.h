#pragma once
// The model of a line annotation.
// The constructor stores the library annotation and the document and
// touches nothing of the document (KWB/Annotations/Annotation.h).

#include "KWB/Annotations/MarkupAnnotation.h"

#include "DOD/DAL/Line.h"

namespace Corvanta {
namespace KWB {

class LineAnnotation : public MarkupAnnotation {
    Q_OBJECT
public:
    LineAnnotation(std::shared_ptr<DOD::DAL::Line> annotation, PdfDocument* document, QObject* parent = nullptr);
    ~LineAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_LINE; }
    std::shared_ptr<DOD::DAL::Line> GetDODLine() const { return Typed<DOD::DAL::Line>(); }
};

} // namespace KWB
} // namespace Corvanta
