#include "DOD/ADP/Dictionary_MarkedContentReference.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_MarkedContentReference, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
