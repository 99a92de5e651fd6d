#include "DOD/ADP/Dictionary_Reference.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Reference, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
