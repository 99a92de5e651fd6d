#pragma once
// Changes the colour, opacity, title and subject of a underline annotation as
// its properties dialog was accepted, with undo and redo: the text markups'
// command (KWB/Annotations/TextMarkup/TextMarkupAnnotationController.h).

#include "KWB/Annotations/TextMarkup/TextMarkupAnnotationController.h"

namespace Corvanta {
namespace KWB {

using ChangeUnderlinePropertiesCommand = ChangeTextMarkupAnnotationPropertiesCommand;

} // namespace KWB
} // namespace Corvanta
