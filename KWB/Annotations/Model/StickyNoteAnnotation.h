#pragma once
// The model of a sticky-note (Text) annotation: on top of the markup
// properties its open flag (/Open), its icon (/Name), its review state
// (/State) and the state's model (/StateModel). A move shifts its rectangle.
// The constructor stores the library annotation and the document and
// touches nothing of the document (KWB/Annotations/Model/Annotation.h).

#include "KWB/Annotations/Model/MarkupAnnotation.h"
#include "KWB/Annotations/Model/StickyNoteIconType.h"

#include "DOD/DAL/StickyNote.h"

#include <QSizeF>

namespace Corvanta {
namespace KWB {

class StickyNoteAnnotation : public MarkupAnnotation {
    Q_OBJECT
public:
    StickyNoteAnnotation(std::shared_ptr<DOD::DAL::StickyNote> annotation, PdfDocument* document,
                         QObject* parent = nullptr);
    ~StickyNoteAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_STICKY_NOTE; }
    std::shared_ptr<DOD::DAL::StickyNote> GetDODStickyNote() const { return Typed<DOD::DAL::StickyNote>(); }

    // Lets the library's error pass (as KWB::Error).
    bool GetIsOpen() const;
    // Failures are logged; nothing is announced then.
    void SetIsOpen(const bool& open, bool announce);
    // The icon named by /Name; a name that is none of the sixteen (or
    // none at all) reads as Comment, also after a failure (logged).
    Annotations::STICKY_NOTE_ICON_TYPE GetIconType() const;
    // The icon shown is compared first, so a note whose unknown name reads
    // as Comment keeps that name when Comment is set. Values above 15 are
    // refused silently.
    void SetIconType(const Annotations::STICKY_NOTE_ICON_TYPE& iconType, bool announce);
    // The note's own review state (/State); STATE_UNREADABLE, logged, when
    // it carries none or the library cannot read it.
    StickyNoteState GetState() const;
    // 0 Marked, 1 Review; lets the library's error pass (as KWB::Error).
    int GetStateModel() const;
    // The note's icon rectangle moves by the offset (AnnotationModels.h).
    void MoveAnnotation(QPointF offset) override;
    // The size of a new note's icon, in points.
    QSizeF DefaultRectSize() const { return QSizeF(18, 18); }

signals:
    void OpenStatusChanged(bool open);
    void IconTypeChanged(KWB::Annotations::STICKY_NOTE_ICON_TYPE iconType);
};

} // namespace KWB
} // namespace Corvanta
