#include "DOD/ADP/Stream.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Stream, StreamBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
