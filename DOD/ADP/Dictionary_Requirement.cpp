#include "DOD/ADP/Dictionary_Requirement.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Requirement, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
