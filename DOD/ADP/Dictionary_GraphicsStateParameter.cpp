#include "DOD/ADP/Dictionary_GraphicsStateParameter.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_GraphicsStateParameter, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
