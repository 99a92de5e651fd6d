#include "DOD/ADP/Dictionary_Target.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Target, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
