#include "DOD/ADP/Dictionary_Projection.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Projection, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
