#pragma once
// What the properties dialog of a sound edits, handed from the page item to
// its controller as the values before and after the dialog.

#include "KWB/Annotations/Model/SoundAnnotation.h"

#include "KWB/Annotations/IconAnnotationProperties.h"

#include <QMetaType>

namespace Corvanta {
namespace KWB {

struct InDialogSoundAnnotationProperties
    : IconAnnotationProperties<Annotations::SOUND_ANNOTATION_ICON, Annotations::SOUND_ANNOTATION_ICON_NONE> {
    using IconAnnotationProperties::IconAnnotationProperties;
};

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::InDialogSoundAnnotationProperties)
