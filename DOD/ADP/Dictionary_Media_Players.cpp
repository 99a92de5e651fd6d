#include "DOD/ADP/Dictionary_Media_Players.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Media_Players, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
