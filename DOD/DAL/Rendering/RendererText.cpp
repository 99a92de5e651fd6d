// Text operators. Until glyphs are drawn, a text object only marks where it
// begins and ends, so that the rest of the content runs as it should.

#include "DOD/DAL/Rendering/RenderState.h"

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

using namespace ADP::Content;

void Renderer::DispatchText(const Operator* op, bool)
{
    RenderState& st = *m_state;
    switch (op->GetTypeId()) {
    case OP_BT:
        st.inTextObject = true;
        st.textMatrix = agg::trans_affine();
        st.textLineMatrix = agg::trans_affine();
        break;
    case OP_ET:
        st.inTextObject = false;
        break;
    default:
        break;
    }
}

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
