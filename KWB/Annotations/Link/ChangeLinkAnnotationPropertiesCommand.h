#pragma once
// Applies an accepted link options dialog, with undo and redo.

#include "KWB/Annotations/Link/LinkAnnotationController.h"
#include "KWB/Annotations/TextMarkup/PropertiesCommandSupport.h"

namespace Corvanta {
namespace KWB {

class ChangeLinkAnnotationPropertiesCommand
    : public Annotations::PropertiesCommand<LinkAnnotationController, InDialogLinkAnnotationProperties> {
public:
    using PropertiesCommand::PropertiesCommand;
};

} // namespace KWB
} // namespace Corvanta
