#include "DOD/ADP/Dictionary_CollectionField.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_CollectionField, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
