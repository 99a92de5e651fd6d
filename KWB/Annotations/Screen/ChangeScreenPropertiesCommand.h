#pragma once
// Applies an accepted screen options dialog, with undo and redo.

#include "KWB/Annotations/Screen/ScreenAnnotationController.h"
#include "KWB/Annotations/TextMarkup/PropertiesCommandSupport.h"

namespace Corvanta {
namespace KWB {

class ChangeScreenPropertiesCommand
    : public Annotations::PropertiesCommand<ScreenAnnotationController, InDialogScreenAnnotationProperties> {
public:
    using PropertiesCommand::PropertiesCommand;
};

} // namespace KWB
} // namespace Corvanta
