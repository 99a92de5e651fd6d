#include "DOD/ADP/Dictionary_SignatureFieldLock.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_SignatureFieldLock, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
