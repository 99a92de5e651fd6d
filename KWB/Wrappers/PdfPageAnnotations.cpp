// The annotations of a PdfPage: creation of every kind, the page's list,
// lookup by position and removal, each made a model of its kind by one table.
#include "KWB/Annotations/Model/AnnotationModels.h"
#include "KWB/Annotations/Model/CaretAnnotation.h"
#include "KWB/Annotations/Model/FileAttachmentAnnotation.h"
#include "KWB/Annotations/Model/FreeTextAnnotation.h"
#include "KWB/Annotations/Model/CircleAnnotation.h"
#include "KWB/Annotations/Model/InkAnnotation.h"
#include "KWB/Annotations/Model/LineAnnotation.h"
#include "KWB/Annotations/Model/PolygonAnnotation.h"
#include "KWB/Annotations/Model/PolyLineAnnotation.h"
#include "KWB/Annotations/Model/SquareAnnotation.h"
#include "KWB/Annotations/Model/StampAnnotation.h"
#include "KWB/Annotations/Model/HighlightAnnotation.h"
#include "KWB/Annotations/Model/LinkAnnotation.h"
#include "KWB/Annotations/Model/MovieAnnotation.h"
#include "KWB/Annotations/Model/PopUpAnnotation.h"
#include "KWB/Annotations/Model/ScreenAnnotation.h"
#include "KWB/Annotations/Model/SoundAnnotation.h"
#include "KWB/Annotations/Model/SquigglyAnnotation.h"
#include "KWB/Annotations/Model/StickyNoteAnnotation.h"
#include "KWB/Annotations/Model/StrikeOutAnnotation.h"
#include "KWB/Annotations/Model/UnderlineAnnotation.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "KWB/Wrappers/PdfPage.h"

#include "DOD/DAL/Link.h"
#include "DOD/DAL/Movie.h"
#include "DOD/DAL/Screen.h"

#include <vector>

namespace Corvanta {
namespace KWB {

namespace {

// A macro, so KWB_CALL_SITE expands where each guarded call stands. The path in it is the same one
// RemoveAnnotation passes to its log prefix.
#define KWB_SITE KWB_CALL_SITE("KWB/Wrappers/pdfpage")

using Handle = std::shared_ptr<DOD::DAL::Annotation>;

// One kind: its library creator (the models come from
// Annotations::MakeAnnotationModel).
struct AnnotationKind {
    // The key KindOf compares; an entry's place in the table has no meaning.
    ANNOTATION_TYPE type;
    // A plain function pointer, so an entry holds no state; the page comes with the call.
    Handle (*create)(DOD::DAL::Page& page);
};

// The page's adder is a template argument, so every instance has the one signature that
// AnnotationKind::create takes, although the adders return different types. The returned pointer
// converts to Handle and shares ownership with it.
template <typename Dod, std::shared_ptr<Dod> (DOD::DAL::Page::*Add)(const DOD::Util::U16String&)>
Handle Create(DOD::DAL::Page& page)
{
    return (page.*Add)(DOD::Util::U16String());
}

// Builds an entry by pasting the class name onto Add: ANNOT_LINK with Link becomes { ANNOT_LINK,
// &Create<DOD::DAL::Link, &DOD::DAL::Page::AddLink> }. A new kind therefore needs a Page method of
// that name which takes one string and returns a shared pointer to that class.
#define KWB_KIND(TYPE, DOD_CLASS, MODEL)                                                                               \
    AnnotationKind                                                                                                     \
    {                                                                                                                  \
        TYPE, &Create<DOD::DAL::DOD_CLASS, &DOD::DAL::Page::Add##DOD_CLASS>                                            \
    }

// Decides only what AddAnnotation can create. Models of existing annotations do not depend on it,
// since WrapAnnotation asks MakeAnnotationModel.
const AnnotationKind kKinds[] = {
    KWB_KIND(ANNOT_STICKY_NOTE, StickyNote, StickyNoteAnnotation),
    KWB_KIND(ANNOT_LINK, Link, LinkAnnotation),
    KWB_KIND(ANNOT_FREE_TEXT, FreeText, FreeTextAnnotation),
    KWB_KIND(ANNOT_LINE, Line, LineAnnotation),
    KWB_KIND(ANNOT_SQUARE, Square, SquareAnnotation),
    KWB_KIND(ANNOT_CIRCLE, Circle, CircleAnnotation),
    KWB_KIND(ANNOT_POLYGON, Polygon, PolygonAnnotation),
    KWB_KIND(ANNOT_POLY_LINE, PolyLine, PolyLineAnnotation),
    KWB_KIND(ANNOT_HIGHLIGHT, Highlight, HighlightAnnotation),
    KWB_KIND(ANNOT_UNDERLINE, Underline, UnderlineAnnotation),
    KWB_KIND(ANNOT_SQUIGGLY, Squiggly, SquigglyAnnotation),
    KWB_KIND(ANNOT_STRIKE_OUT, StrikeOut, StrikeOutAnnotation),
    KWB_KIND(ANNOT_STAMP, Stamp, StampAnnotation),
    KWB_KIND(ANNOT_CARET, Caret, CaretAnnotation),
    KWB_KIND(ANNOT_INK, Ink, InkAnnotation),
    KWB_KIND(ANNOT_POP_UP, Popup, PopUpAnnotation),
    KWB_KIND(ANNOT_FILE_ATTACHMENT, FileAttachment, FileAttachmentAnnotation),
    KWB_KIND(ANNOT_SOUND, Sound, SoundAnnotation),
    KWB_KIND(ANNOT_MOVIE, Movie, MovieAnnotation),
    KWB_KIND(ANNOT_SCREEN, Screen, ScreenAnnotation),
};

#undef KWB_KIND

// The result points into the constant table: it stays valid and must not be freed.
const AnnotationKind* KindOf(ANNOTATION_TYPE type)
{
    for (const AnnotationKind& kind : kKinds)
        if (kind.type == type)
            return &kind;
    return nullptr;
}

// The model of a library annotation by the table: a pop-up only when
// `popups` is set (a new one from AddAnnotation), never in the lookups.
AnnotationPtr WrapAnnotation(const Handle& handle, PdfDocument* doc, bool popups)
{
    // The model is made first and then asked for its type, so a pop-up is recognised by its model.
    // An empty model passes through as it is.
    AnnotationPtr model = Annotations::MakeAnnotationModel(handle, doc);
    if (model && !popups && model->GetAnnotationType() == ANNOT_POP_UP)
        return AnnotationPtr();
    return model;
}

// Drops library handles under the document lock (the library's objects are
// released only under it).
template <typename T> void Release(PdfDocument* doc, T& handles)
{
    // Nothing may escape from here: GetAnnotations calls this inside a catch block, where a second
    // exception would replace the one about to be rethrown.
    try {
        ScopedLock lock(doc);
        // Assigning an empty value drops the references while the lock is still held. For a list
        // this lets go of every handle at once.
        handles = T();
    } catch (...) {
        // Should the document lock fail, the handles go with their owner,
        // later; nothing is lost.
    }
}

} // namespace

AnnotationPtr PdfPage::AddAnnotation(ANNOTATION_TYPE type, Error* error)
{
    // Looked up before any guarded call, so an unknown kind leaves the page and `error` untouched.
    const AnnotationKind* kind = KindOf(type);
    if (!kind)
        return AnnotationPtr();
    Handle created = Wrappers::Guarded(m_doc, KWB_SITE, error, Handle(), [&] { return kind->create(*m_page); });
    // Passing true matters for ANNOT_POP_UP: with false the caller would get an empty pointer
    // although the annotation is already on the page.
    AnnotationPtr model = Wrappers::Guarded(nullptr, KWB_SITE, error, AnnotationPtr(),
                                            [&] { return WrapAnnotation(created, m_doc, true); });
    // Left to the end of the function, this reference would be dropped outside the lock.
    Release(m_doc, created);
    return model;
}

std::shared_ptr<QVector<AnnotationPtr>> PdfPage::GetAnnotations(Error* error) const
{
    std::shared_ptr<QVector<AnnotationPtr>> result;
    // A failure here leaves the list empty, so the caller gets an empty vector and not a null
    // pointer.
    DOD::DAL::Page::Annotations handles = Wrappers::Guarded(m_doc, KWB_SITE, error, DOD::DAL::Page::Annotations(),
                                                            [&] { return m_page->EnumerateAnnotations(); });
    try {
        Wrappers::Throwing(nullptr, KWB_SITE, Wrappers::kUnknownExceptionRethrow, true, [&] {
            result = std::make_shared<QVector<AnnotationPtr>>();
            result->reserve(int(handles.size()));
            // Skipped entries close up. In an array of highlight, pop-up, link, the link is at
            // index 1 of the result but at position 2 for GetAnnotation.
            for (const Handle& handle : handles) {
                AnnotationPtr model = WrapAnnotation(handle, m_doc, false);
                if (!model)
                    continue;
                // Init has to come before the append, which moves the model away.
                if (auto* freeText = dynamic_cast<FreeTextAnnotation*>(model.get()))
                    freeText->Init();
                result->append(std::move(model));
            }
        });
    } catch (...) {
        // Done before the rethrow, because unwinding would drop the handles without the lock.
        Release(m_doc, handles);
        throw;
    }
    Release(m_doc, handles);
    return result;
}

bool PdfPage::HasAnnotationGroups() const
{
    // There is no error parameter, so a failure reaches the caller only as true, which keeps the
    // group search going.
    return Wrappers::Guarded(m_doc, KWB_SITE, nullptr, true, [&] { return m_page->HasGroupedAnnotations(); });
}

AnnotationPtr PdfPage::GetAnnotation(quint32 index, Error* error) const
{
    // Lookup and wrapping share one guarded call, so the temporary handle is gone before it ends
    // and no Release is needed.
    return Wrappers::Guarded(m_doc, KWB_SITE, error, AnnotationPtr(),
                             [&] { return WrapAnnotation(m_page->GetAnnotation(index), m_doc, false); });
}

void PdfPage::RemoveAnnotation(AnnotationPtr annotation, Error* error)
{
    // Tested ahead of the guarded call, whose lambda dereferences the pointer. This path leaves
    // `error` as it was.
    if (!annotation) {
        Message(DebugLogger::GetLoggingMessagePrefix("KWB/Wrappers/pdfpage", __LINE__, __PRETTY_FUNCTION__))
            << Message("Error! NULL pointer received.");
        return;
    }
    // The by-value parameter keeps the model alive during the removal. Fetching its library
    // annotation inside the lambda puts a failure there under the same guard.
    Wrappers::GuardedVoid(m_doc, KWB_SITE, error, [&] { m_page->RemoveAnnotation(annotation->GetDODAnnotation()); });
}

} // namespace KWB
} // namespace Corvanta
