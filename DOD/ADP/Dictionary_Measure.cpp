#include "DOD/ADP/Dictionary_Measure.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Measure, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
