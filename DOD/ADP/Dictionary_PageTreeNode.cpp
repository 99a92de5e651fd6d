#include "DOD/ADP/Dictionary_PageTreeNode.h"

#include "DOD/ADP/Dictionary_Resource.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_PageTreeNode, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
