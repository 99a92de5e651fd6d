#pragma once
// What the icon-annotation controllers share: a properties record
// (colour, opacity, icon, title, subject) applied, in this order, to every
// loaded model of one annotation. GUI thread only.

#include "KWB/Annotations/TextMarkup/PropertiesCommandSupport.h"

namespace Corvanta {
namespace KWB {
namespace Annotations {

template <typename Model, typename Record>
void ApplyIconAnnotationProperties(const AnnotationController* controller, const AnnotationInfo& info,
                                   const Record& properties, bool force)
{
    ForEachModelOf<Model>(controller, info, [&](Model& model) {
        model.SetColor(properties.m_color, force);
        model.SetOpacity(properties.m_opacity, force);
        model.SetIconType(properties.m_icon, force);
        model.SetTitle(properties.m_title, force);
        model.SetSubject(properties.m_subject, force);
    });
}

} // namespace Annotations
} // namespace KWB
} // namespace Corvanta
