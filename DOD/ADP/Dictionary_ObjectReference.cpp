#include "DOD/ADP/Dictionary_ObjectReference.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_ObjectReference, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
