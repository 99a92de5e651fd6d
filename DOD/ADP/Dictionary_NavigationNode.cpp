#include "DOD/ADP/Dictionary_NavigationNode.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_NavigationNode, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
