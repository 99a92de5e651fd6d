#include "DOD/ADP/Dictionary_Viewport.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Viewport, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
