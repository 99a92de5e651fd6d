#pragma once
// Changes the colour, opacity, title and subject of a Underline annotation as
// its properties dialog was accepted, with undo and redo.

#include "KWB/Annotations/TextMarkup/PropertiesCommandSupport.h"
#include "KWB/Annotations/Underline/UnderlineAnnotationController.h"

namespace Corvanta {
namespace KWB {

class ChangeUnderlinePropertiesCommand
    : public Annotations::PropertiesCommand<UnderlineAnnotationController, InDialogTextMarkupAnnotationProperties> {
public:
    using PropertiesCommand::PropertiesCommand;
};

} // namespace KWB
} // namespace Corvanta
