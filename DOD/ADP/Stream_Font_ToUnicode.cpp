#include "DOD/ADP/Stream_Font_ToUnicode.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Stream_Font_ToUnicode, StreamBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
