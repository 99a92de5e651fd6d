#include "DOD/ADP/Dictionary_Collection.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Collection, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
