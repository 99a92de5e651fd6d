#include "DOD/ADP/Dictionary_OC_Property.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_OC_Property, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
