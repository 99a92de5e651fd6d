#include "DOD/ADP/Dictionary_Transition.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Transition, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
