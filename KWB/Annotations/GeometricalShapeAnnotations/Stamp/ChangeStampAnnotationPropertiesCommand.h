#pragma once
// Changes the opacity, title and subject of a stamp as its properties dialog
// was accepted, with undo and redo.

#include "KWB/Annotations/GeometricalShapeAnnotations/Stamp/StampAnnotationController.h"
#include "KWB/Annotations/TextMarkup/PropertiesCommandSupport.h"

namespace Corvanta {
namespace KWB {

class ChangeStampAnnotationPropertiesCommand
    : public Annotations::PropertiesCommand<StampAnnotationController, InDialogTextMarkupAnnotationProperties> {
public:
    using PropertiesCommand::PropertiesCommand;
};

} // namespace KWB
} // namespace Corvanta
