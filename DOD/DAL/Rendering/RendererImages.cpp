// Images, inline images and XObjects. Not drawn yet: the operators are
// passed over.

#include "DOD/DAL/Rendering/RenderState.h"

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

using namespace ADP::Content;

void Renderer::Operator_BI_ID_EI(const Operator*, bool) {}

void Renderer::Operator_Do(const Operator*, bool) {}

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
