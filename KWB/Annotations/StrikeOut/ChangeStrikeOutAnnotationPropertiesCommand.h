#pragma once
// Changes the colour, opacity, title and subject of a StrikeOut annotation as
// its properties dialog was accepted, with undo and redo.

#include "KWB/Annotations/StrikeOut/StrikeOutAnnotationController.h"
#include "KWB/Annotations/TextMarkup/PropertiesCommandSupport.h"

namespace Corvanta {
namespace KWB {

class ChangeStrikeOutAnnotationPropertiesCommand
    : public Annotations::PropertiesCommand<StrikeOutAnnotationController, InDialogTextMarkupAnnotationProperties> {
public:
    using PropertiesCommand::PropertiesCommand;
};

} // namespace KWB
} // namespace Corvanta
