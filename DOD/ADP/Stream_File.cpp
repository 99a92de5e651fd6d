#include "DOD/ADP/Stream_File.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Stream_File, StreamBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
