#include "DOD/ADP/Dictionary_MarkInformation.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_MarkInformation, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
