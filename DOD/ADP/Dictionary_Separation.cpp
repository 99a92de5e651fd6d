#include "DOD/ADP/Dictionary_Separation.h"

#include "DOD/ADP/Dictionary_Page.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Separation, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
