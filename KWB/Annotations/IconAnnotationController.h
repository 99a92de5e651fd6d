#pragma once
// What the controllers of the icon annotations (sticky note, file
// attachment, sound) share: a property record (`Record`) applied to every
// loaded model (`Model`) of one annotation. Each kind's slot turns an
// accepted dialog into its own undo command. GUI thread only.

#include "KWB/Annotations/AnnotationKindController.h"
#include "KWB/Annotations/FileAttachment/IconAnnotationSupport.h"

namespace Corvanta {
namespace KWB {

template <typename Model, typename Record> class IconAnnotationController : public AnnotationKindController {
public:
    using AnnotationKindController::AnnotationKindController;

    // Colour, opacity, icon, title and subject, in this order, each with `force`.
    void ChangeAnnotationProperties(const KWB::AnnotationInfo& info, const Record& properties, bool force)
    {
        Annotations::ApplyIconAnnotationProperties<Model>(m_annotationController, info, properties, force);
    }
};

} // namespace KWB
} // namespace Corvanta
