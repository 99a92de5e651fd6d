#include "DOD/ADP/Dictionary_CS_DeviceN_Process.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_CS_DeviceN_Process, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
