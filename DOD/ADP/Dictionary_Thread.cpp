#include "DOD/ADP/Dictionary_Thread.h"

#include "DOD/ADP/Dictionary_Bead.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Thread, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
