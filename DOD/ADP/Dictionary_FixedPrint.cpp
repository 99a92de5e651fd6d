#include "DOD/ADP/Dictionary_FixedPrint.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_FixedPrint, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
