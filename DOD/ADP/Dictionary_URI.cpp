#include "DOD/ADP/Dictionary_URI.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_URI, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
