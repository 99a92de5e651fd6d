#include "DOD/ADP/Dictionary_OC_Usage.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_OC_Usage, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
