#pragma once
// Changes the colour, opacity, paragraph symbol, title and subject of a Caret annotation as its properties dialog was
// accepted, with undo and redo.

#include "KWB/Annotations/Caret/CaretAnnotationController.h"
#include "KWB/Annotations/TextMarkup/PropertiesCommandSupport.h"

namespace Corvanta {
namespace KWB {

class ChangeCaretPropertiesCommand
    : public Annotations::PropertiesCommand<CaretAnnotationController, InDialogCaretAnnotationProperties> {
public:
    using PropertiesCommand::PropertiesCommand;
};

} // namespace KWB
} // namespace Corvanta
