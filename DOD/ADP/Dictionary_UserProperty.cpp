#include "DOD/ADP/Dictionary_UserProperty.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_UserProperty, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
