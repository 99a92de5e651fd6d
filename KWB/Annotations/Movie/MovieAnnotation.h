#pragma once
// The model of a movie annotation.
// The constructor stores the library annotation and the document and
// touches nothing of the document (KWB/Annotations/Annotation.h).

#include "KWB/Annotations/Annotation.h"

#include "DOD/DAL/Movie.h"

namespace Corvanta {
namespace KWB {

class MovieAnnotation : public Annotation {
    Q_OBJECT
public:
    MovieAnnotation(std::shared_ptr<DOD::DAL::Movie> annotation, PdfDocument* document, QObject* parent = nullptr);
    ~MovieAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_MOVIE; }
    std::shared_ptr<DOD::DAL::Movie> GetDODMovie() const { return Typed<DOD::DAL::Movie>(); }
};

} // namespace KWB
} // namespace Corvanta
