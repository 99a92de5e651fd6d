#include "DOD/ADP/Stream_Metadata.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Stream_Metadata, StreamBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
