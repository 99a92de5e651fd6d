#include "DOD/ADP/Dictionary_Permissions.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Permissions, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
