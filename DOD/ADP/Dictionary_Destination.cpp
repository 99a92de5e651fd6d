#include "DOD/ADP/Dictionary_Destination.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Destination, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
