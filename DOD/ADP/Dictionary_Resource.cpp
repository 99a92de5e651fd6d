#include "DOD/ADP/Dictionary_Resource.h"

#include "DOD/ADP/Dictionary_Font.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Resource, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
