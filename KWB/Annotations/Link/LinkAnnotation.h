#pragma once
// The model of a link annotation.
// The constructor stores the library annotation and the document and
// touches nothing of the document (KWB/Annotations/Annotation.h).

#include "KWB/Annotations/Annotation.h"

#include "DOD/DAL/Link.h"

namespace Corvanta {
namespace KWB {

class LinkAnnotation : public Annotation {
    Q_OBJECT
public:
    LinkAnnotation(std::shared_ptr<DOD::DAL::Link> annotation, PdfDocument* document, QObject* parent = nullptr);
    ~LinkAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_LINK; }
    std::shared_ptr<DOD::DAL::Link> GetDODLink() const { return Typed<DOD::DAL::Link>(); }
};

} // namespace KWB
} // namespace Corvanta
