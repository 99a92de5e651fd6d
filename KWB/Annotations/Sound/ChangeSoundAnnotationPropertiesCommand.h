#pragma once
// Changes the colour, opacity, icon, title and subject of a sound as its
// properties dialog was accepted, with undo and redo.

#include "KWB/Annotations/Sound/SoundAnnotationController.h"
#include "KWB/Annotations/TextMarkup/PropertiesCommandSupport.h"

namespace Corvanta {
namespace KWB {

class ChangeSoundAnnotationPropertiesCommand
    : public Annotations::PropertiesCommand<SoundAnnotationController, InDialogSoundAnnotationProperties> {
public:
    using PropertiesCommand::PropertiesCommand;
};

} // namespace KWB
} // namespace Corvanta
