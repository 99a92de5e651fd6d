#include "DOD/ADP/Dictionary_Encoding.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Encoding, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
