#pragma once
// The model of a screen annotation.
// The constructor stores the library annotation and the document and
// touches nothing of the document (KWB/Annotations/Annotation.h).

#include "KWB/Annotations/Annotation.h"

#include "DOD/DAL/Screen.h"

namespace Corvanta {
namespace KWB {

class ScreenAnnotation : public Annotation {
    Q_OBJECT
public:
    ScreenAnnotation(std::shared_ptr<DOD::DAL::Screen> annotation, PdfDocument* document, QObject* parent = nullptr);
    ~ScreenAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_SCREEN; }
    std::shared_ptr<DOD::DAL::Screen> GetDODScreen() const { return Typed<DOD::DAL::Screen>(); }
};

} // namespace KWB
} // namespace Corvanta
