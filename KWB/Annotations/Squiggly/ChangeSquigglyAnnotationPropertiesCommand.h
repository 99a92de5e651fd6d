#pragma once
// Changes the colour, opacity, title and subject of a Squiggly annotation as
// its properties dialog was accepted, with undo and redo.

#include "KWB/Annotations/Squiggly/SquigglyAnnotationController.h"
#include "KWB/Annotations/TextMarkup/PropertiesCommandSupport.h"

namespace Corvanta {
namespace KWB {

class ChangeSquigglyAnnotationPropertiesCommand
    : public Annotations::PropertiesCommand<SquigglyAnnotationController, InDialogTextMarkupAnnotationProperties> {
public:
    using PropertiesCommand::PropertiesCommand;
};

} // namespace KWB
} // namespace Corvanta
