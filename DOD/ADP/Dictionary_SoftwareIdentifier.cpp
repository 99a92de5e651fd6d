#include "DOD/ADP/Dictionary_SoftwareIdentifier.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_SoftwareIdentifier, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
