/*
 * Forwards export, embedding and appearance writing to the library's movie object. Each of the
 * three passes a lambda to a helper along with the document and the call site, so the library is
 * touched only inside that helper, where a failure is caught and logged. Moving changes the
 * rectangle alone.
 */
#include "KWB/Annotations/Model/MovieAnnotation.h"

#include "KWB/Annotations/Model/AnnotationModels.h"
#include "KWB/Annotations/Model/EmbeddedFileSupport.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Annotations/Movie/movie")

MovieAnnotation::MovieAnnotation(std::shared_ptr<DOD::DAL::Movie> annotation, PdfDocument* document, QObject* parent)
    : Annotation(std::move(annotation), document, parent)
{
}

bool MovieAnnotation::Export(const QString& path, Error* error)
{
    return Annotations::ExportFile(GetDocument(), KWB_SITE, path, error, [&](const DOD::Util::U8String& target) {
        // Handle() comes first so that an unbound model fails here, before GetDODMovie() is
        // dereferenced. The movie goes to `target`, the name ExportFile passes in.
        Handle();
        GetDODMovie()->ExportMovie(target);
    });
}

void MovieAnnotation::SetFile(const QString& path)
{
    Annotations::EmbedFile(GetDocument(), KWB_SITE, path, [&](const DOD::Util::U16String& source) {
        Handle();
        GetDODMovie()->SetFile(source);
    });
}

void MovieAnnotation::SaveAppearanceStream()
{
    Wrappers::GuardedVoid(GetDocument(), KWB_SITE, nullptr, [&] {
        Handle();
        GetDODMovie()->SaveAppearanceStream();
    });
}

void MovieAnnotation::MoveAnnotation(QPointF offset)
{
    Annotations::MoveRectangle(*this, offset);
}

} // namespace KWB
} // namespace Corvanta
