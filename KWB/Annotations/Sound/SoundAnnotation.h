#pragma once
// The model of a sound annotation.
// The constructor stores the library annotation and the document and
// touches nothing of the document (KWB/Annotations/Annotation.h).

#include "KWB/Annotations/MarkupAnnotation.h"

#include "DOD/DAL/Sound.h"

namespace Corvanta {
namespace KWB {

class SoundAnnotation : public MarkupAnnotation {
    Q_OBJECT
public:
    SoundAnnotation(std::shared_ptr<DOD::DAL::Sound> annotation, PdfDocument* document, QObject* parent = nullptr);
    ~SoundAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_SOUND; }
    std::shared_ptr<DOD::DAL::Sound> GetDODSound() const { return Typed<DOD::DAL::Sound>(); }
};

} // namespace KWB
} // namespace Corvanta
