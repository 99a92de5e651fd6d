#include "DOD/ADP/Dictionary_Page.h"

#include "DOD/ADP/Dictionary_Bead.h"
#include "DOD/ADP/Dictionary_PageTreeNode.h"
#include "DOD/ADP/Dictionary_Resource.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Page, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
