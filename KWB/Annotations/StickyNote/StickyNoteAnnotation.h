#pragma once
// The model of a sticky-note (Text) annotation.
// The constructor stores the library annotation and the document and
// touches nothing of the document (KWB/Annotations/Annotation.h).

#include "KWB/Annotations/MarkupAnnotation.h"

#include "DOD/DAL/StickyNote.h"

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

    // The note's own review state (/State); STATE_UNREADABLE, logged, when
    // it carries none or the library cannot read it.
    StickyNoteState GetState() const;
    // The note's icon rectangle moves by the offset (AnnotationModels.h).
    void MoveAnnotation(QPointF offset) override;
};

} // namespace KWB
} // namespace Corvanta
