#pragma once
// The model of a polyline annotation.
// The constructor stores the library annotation and the document and
// touches nothing of the document (KWB/Annotations/Annotation.h).

#include "KWB/Annotations/MarkupAnnotation.h"

#include "DOD/DAL/PolyLine.h"

namespace Corvanta {
namespace KWB {

class PolyLineAnnotation : public MarkupAnnotation {
    Q_OBJECT
public:
    PolyLineAnnotation(std::shared_ptr<DOD::DAL::PolyLine> annotation, PdfDocument* document,
                       QObject* parent = nullptr);
    ~PolyLineAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_POLY_LINE; }
    std::shared_ptr<DOD::DAL::PolyLine> GetDODPolyLine() const { return Typed<DOD::DAL::PolyLine>(); }
};

} // namespace KWB
} // namespace Corvanta
