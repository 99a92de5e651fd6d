// Shadings and patterns. Not drawn yet: sh is passed over and a tiling
// pattern paint only opens the clip mask again.

#include "DOD/DAL/Rendering/RenderState.h"

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

using namespace ADP::Content;

void Renderer::Operator_sh(const Operator*, bool) {}

void Renderer::DrawPatternType1(ADP::Stream_Pattern_Type1Ptr, ADP::ColorSpacePtr&)
{
    m_state->FillClipMask(255);
}

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
