/*
 * Reads and writes a sticky note's open flag, icon and review state through the library object,
 * with each access run inside a Wrappers call that deals with the library's errors. The setters
 * read the current value first, write only a different one, and emit their signal after the write
 * has succeeded. Two getters let errors pass to the caller, while the others return a fallback
 * value.
 */
#include "KWB/Annotations/Model/StickyNoteAnnotation.h"

#include "KWB/Annotations/Model/AnnotationModels.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Annotations/StickyNote/stickynote")

StickyNoteAnnotation::StickyNoteAnnotation(std::shared_ptr<DOD::DAL::StickyNote> annotation, PdfDocument* document,
                                           QObject* parent)
    : MarkupAnnotation(std::move(annotation), document, parent)
{
    // Registered once per process, under the spelling that IconTypeChanged uses for its parameter;
    // queued connections look the type up by that name.
    static const int iconType =
        qRegisterMetaType<Annotations::STICKY_NOTE_ICON_TYPE>("KWB::Annotations::STICKY_NOTE_ICON_TYPE");
    (void)iconType;
}

bool StickyNoteAnnotation::GetIsOpen() const
{
    return Wrappers::Throwing(GetDocument(), KWB_SITE, Wrappers::kUnknownException, true, [&] {
        Handle();
        return GetDODStickyNote()->GetIsOpen();
    });
}

void StickyNoteAnnotation::SetIsOpen(const bool& open, bool announce)
{
    // Three outcomes in one int: 1 open, 0 closed, -1 when the flag could not be read, in which
    // case nothing is written.
    const int current = Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, -1, [&] {
        Handle();
        return GetDODStickyNote()->GetIsOpen() ? 1 : 0;
    });
    if (current < 0)
        return;
    // The announce flag matters only here, where the value is unchanged; a successful write below
    // is announced regardless of it.
    if ((current == 1) == open) {
        if (announce)
            emit OpenStatusChanged(open);
        return;
    }
    const bool written = Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, false, [&] {
        Handle();
        GetDODStickyNote()->SetIsOpen(open);
        return true;
    });
    if (written)
        emit OpenStatusChanged(open);
}

Annotations::STICKY_NOTE_ICON_TYPE StickyNoteAnnotation::GetIconType() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, Annotations::Comment, [&] {
        Handle();
        return Annotations::StickyNoteIconFromPdfName(GetDODStickyNote()->GetIconName());
    });
}

void StickyNoteAnnotation::SetIconType(const Annotations::STICKY_NOTE_ICON_TYPE& iconType, bool announce)
{
    if (GetIconType() == iconType) {
        if (announce)
            emit IconTypeChanged(iconType);
        return;
    }
    // The name is looked up before the library is touched, so a value without one never reaches
    // the document.
    const char* name = Annotations::StickyNoteIconPdfName(iconType);
    if (!name)
        return;
    const bool written = Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, false, [&] {
        Handle();
        GetDODStickyNote()->SetIconName(name);
        return true;
    });
    if (written)
        emit IconTypeChanged(iconType);
}

StickyNoteState StickyNoteAnnotation::GetState() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, STATE_UNREADABLE, [&] {
        Handle();
        return StickyNoteState(GetDODStickyNote()->GetState());
    });
}

int StickyNoteAnnotation::GetStateModel() const
{
    return Wrappers::Throwing(GetDocument(), KWB_SITE, Wrappers::kUnknownException, true, [&] {
        Handle();
        return int(GetDODStickyNote()->GetStateModel());
    });
}

void StickyNoteAnnotation::MoveAnnotation(QPointF offset)
{
    Annotations::MoveRectangle(*this, offset);
}

} // namespace KWB
} // namespace Corvanta
