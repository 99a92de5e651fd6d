#pragma once
// Changes the colour, opacity, title and subject of a Highlight annotation as
// its properties dialog was accepted, with undo and redo.

#include "KWB/Annotations/Highlight/HighlightAnnotationController.h"
#include "KWB/Annotations/TextMarkup/PropertiesCommandSupport.h"

namespace Corvanta {
namespace KWB {

class ChangeHighlightAnnotationPropertiesCommand
    : public Annotations::PropertiesCommand<HighlightAnnotationController, InDialogTextMarkupAnnotationProperties> {
public:
    using PropertiesCommand::PropertiesCommand;
};

} // namespace KWB
} // namespace Corvanta
