#include "DOD/ADP/Stream_XObject_Form.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Stream_XObject_Form, StreamBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
