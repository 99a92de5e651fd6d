#pragma once
// The model of a pop-up annotation, the note window of its parent annotation.
// The constructor stores the library annotation and the document and
// touches nothing of the document (KWB/Annotations/Annotation.h).

#include "KWB/Annotations/Annotation.h"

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
};

} // namespace KWB
} // namespace Corvanta
