#include "DOD/ADP/Dictionary_ApplicationData.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_ApplicationData, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
