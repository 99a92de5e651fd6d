#pragma once
// Changes the colour, opacity, icon, title and subject of a file attachment
// as its properties dialog was accepted, with undo and redo.

#include "KWB/Annotations/FileAttachment/FileAttachmentAnnotationController.h"
#include "KWB/Annotations/TextMarkup/PropertiesCommandSupport.h"

namespace Corvanta {
namespace KWB {

class ChangeFileAttachmentPropertiesCommand
    : public Annotations::PropertiesCommand<FileAttachmentAnnotationController, InDialogFileAttachAnnotationProperties> {
public:
    using PropertiesCommand::PropertiesCommand;
};

} // namespace KWB
} // namespace Corvanta
