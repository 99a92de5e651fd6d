#include "DOD/ADP/Dictionary_CID_SystemInfo.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_CID_SystemInfo, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
