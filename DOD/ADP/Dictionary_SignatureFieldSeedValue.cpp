#include "DOD/ADP/Dictionary_SignatureFieldSeedValue.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_SignatureFieldSeedValue, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
