#pragma once
// The model of a movie annotation: the movie file embedded in its /Movie
// dictionary.
// The constructor stores the library annotation and the document and
// touches nothing of the document (KWB/Annotations/Model/Annotation.h).

#include "KWB/Annotations/Model/Annotation.h"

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

    // Writes the embedded movie to `path`; true when written whole. A
    // failure is logged and leaves a file at the path as it was.
    bool Export(const QString& path, Error* error = nullptr);
    // Embeds the file at `path` as the movie; a file that cannot be read
    // leaves the earlier movie. No signal.
    void SetFile(const QString& path);
    // Writes the movie's appearance (the area it plays in, as the page item
    // shows it), so that other readers show the new movie; a failure is
    // logged.
    void SaveAppearanceStream();
    void MoveAnnotation(QPointF offset) override;
};

using MovieAnnotationPtr = std::shared_ptr<MovieAnnotation>;

} // namespace KWB
} // namespace Corvanta
