#include "DOD/ADP/Stream_XObject_PostScript.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Stream_XObject_PostScript, StreamBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
