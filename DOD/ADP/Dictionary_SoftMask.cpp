#include "DOD/ADP/Dictionary_SoftMask.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_SoftMask, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
