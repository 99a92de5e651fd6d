#include "DOD/ADP/Dictionary_CS_DeviceN_MixingHints.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_CS_DeviceN_MixingHints, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
