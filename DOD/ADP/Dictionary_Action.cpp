#include "DOD/ADP/Dictionary_Action.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Action, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
