#pragma once
// The model of a polygon annotation.
// The constructor stores the library annotation and the document and
// touches nothing of the document (KWB/Annotations/Annotation.h).

#include "KWB/Annotations/MarkupAnnotation.h"

#include "DOD/DAL/Polygon.h"

namespace Corvanta {
namespace KWB {

class PolygonAnnotation : public MarkupAnnotation {
    Q_OBJECT
public:
    PolygonAnnotation(std::shared_ptr<DOD::DAL::Polygon> annotation, PdfDocument* document, QObject* parent = nullptr);
    ~PolygonAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_POLYGON; }
    std::shared_ptr<DOD::DAL::Polygon> GetDODPolygon() const { return Typed<DOD::DAL::Polygon>(); }
};

} // namespace KWB
} // namespace Corvanta
