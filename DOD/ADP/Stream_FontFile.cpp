#include "DOD/ADP/Stream_FontFile.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Stream_FontFile, StreamBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
