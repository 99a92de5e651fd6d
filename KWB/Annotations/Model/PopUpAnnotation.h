#pragma once
// The model of a pop-up annotation, the note window of its parent annotation
// (/Parent). The constructor stores the library annotation and the document
// and touches nothing of the document (KWB/Annotations/Model/Annotation.h).

#include "KWB/Annotations/Model/Annotation.h"

#include "DOD/DAL/Popup.h"

namespace Corvanta {
namespace KWB {

class PopUpAnnotation : public Annotation {
    Q_OBJECT
public:
    PopUpAnnotation(std::shared_ptr<DOD::DAL::Popup> annotation, PdfDocument* document, QObject* parent = nullptr);
    ~PopUpAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_POP_UP; }
    std::shared_ptr<DOD::DAL::Popup> GetDODPopup() const { return Typed<DOD::DAL::Popup>(); }

    // /Open; false when unreadable or unbound.
    bool IsOpen() const;
    // Writes /Open without comparing or announcing.
    void SetOpen(bool open);
    // A new model of the annotation /Parent names; empty when it names
    // nothing or an annotation no note belongs to (screens, widgets,
    // pop-ups).
    AnnotationPtr GetParentAnnotation() const;
    // /Parent becomes the annotation's; an empty pointer is logged and
    // changes nothing. No signal.
    void SetParentAnnotation(AnnotationPtr parent);
    // The note's rectangle moves by the offset (AnnotationModels.h).
    void MoveAnnotation(QPointF offset) override;
};

} // namespace KWB
} // namespace Corvanta
