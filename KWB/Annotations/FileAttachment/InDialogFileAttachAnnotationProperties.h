#pragma once
// What the properties dialog of a file attachment edits, handed from the
// page item to its controller as the values before and after the dialog.

#include "KWB/Annotations/Model/FileAttachmentAnnotation.h"

#include "KWB/Annotations/IconAnnotationProperties.h"

#include <QMetaType>

namespace Corvanta {
namespace KWB {

struct InDialogFileAttachAnnotationProperties
    : IconAnnotationProperties<Annotations::FILE_ATTACHMENT_ICON, Annotations::FILE_ATTACHMENT_ICON_PUSH_PIN> {
    using IconAnnotationProperties::IconAnnotationProperties;
};

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::InDialogFileAttachAnnotationProperties)
