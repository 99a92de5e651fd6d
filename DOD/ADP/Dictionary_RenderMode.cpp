#include "DOD/ADP/Dictionary_RenderMode.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_RenderMode, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
