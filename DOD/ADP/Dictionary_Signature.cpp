#include "DOD/ADP/Dictionary_Signature.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Signature, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
