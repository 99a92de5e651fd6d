#include "DOD/ADP/Dictionary_RequirementHandler.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_RequirementHandler, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
