#include "DOD/ADP/Dictionary_FloatingWindowParameters.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_FloatingWindowParameters, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
