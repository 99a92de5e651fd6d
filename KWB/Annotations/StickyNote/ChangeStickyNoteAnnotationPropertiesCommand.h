#pragma once
// Changes the colour, opacity, icon, title and subject of a StickyNote annotation as its properties dialog was
// accepted, with undo and redo.

#include "KWB/Annotations/StickyNote/StickyNoteAnnotationController.h"
#include "KWB/Annotations/TextMarkup/PropertiesCommandSupport.h"

namespace Corvanta {
namespace KWB {

class ChangeStickyNoteAnnotationPropertiesCommand
    : public Annotations::PropertiesCommand<StickyNoteAnnotationController, InDialogStickyNoteAnnotationProperties> {
public:
    using PropertiesCommand::PropertiesCommand;
};

} // namespace KWB
} // namespace Corvanta
