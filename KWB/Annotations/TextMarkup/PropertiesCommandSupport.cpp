/*
 * Writes one property record to the loaded markup models of a given annotation. ForEachModelOf
 * finds and filters them, so a null controller or an annotation that no page item shows leaves
 * everything as it was.
 */
#include "KWB/Annotations/TextMarkup/PropertiesCommandSupport.h"

#include "KWB/Annotations/Model/MarkupAnnotation.h"

namespace Corvanta {
namespace KWB {
namespace Annotations {

void ApplyTextMarkupProperties(const AnnotationController* controller, const AnnotationInfo& info,
                               const InDialogTextMarkupAnnotationProperties& properties, bool force)
{
    ForEachModelOf<MarkupAnnotation>(controller, info, [&](MarkupAnnotation& model) {
        model.SetColor(properties.m_color, force);
        model.SetOpacity(properties.m_opacity, force);
        model.SetTitle(properties.m_title, force);
        model.SetSubject(properties.m_subject, force);
    });
}

} // namespace Annotations
} // namespace KWB
} // namespace Corvanta
