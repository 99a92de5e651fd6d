#pragma once
// The controller of the strike-out annotations of one document view: a text
// markup controller (KWB/Annotations/TextMarkup/TextMarkupAnnotationController.h).

#include "KWB/Annotations/TextMarkup/TextMarkupAnnotationController.h"

namespace Corvanta {
namespace KWB {

class StrikeOutAnnotationController : public TextMarkupAnnotationController {
public:
    using TextMarkupAnnotationController::TextMarkupAnnotationController;
};

} // namespace KWB
} // namespace Corvanta
