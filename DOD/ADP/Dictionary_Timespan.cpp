#include "DOD/ADP/Dictionary_Timespan.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Timespan, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
