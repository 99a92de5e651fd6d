// Form widgets in the page pass: pictures of their appearances or control
// tokens, as the form conversion method asks.

#include "converter/input/PDF/Draw.h"

namespace Corvanta {
namespace VUD {
namespace PDF {

void Draw::DrawFormWidgets(Options::FormConversionMethod) {}

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
