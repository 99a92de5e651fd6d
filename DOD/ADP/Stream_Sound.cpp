#include "DOD/ADP/Stream_Sound.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Stream_Sound, StreamBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
