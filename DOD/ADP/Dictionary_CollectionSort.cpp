#include "DOD/ADP/Dictionary_CollectionSort.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_CollectionSort, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
