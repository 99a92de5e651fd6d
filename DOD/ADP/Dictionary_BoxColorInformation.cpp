#include "DOD/ADP/Dictionary_BoxColorInformation.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_BoxColorInformation, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
