#include "DOD/ADP/Dictionary_MinimumBitDepth.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_MinimumBitDepth, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
