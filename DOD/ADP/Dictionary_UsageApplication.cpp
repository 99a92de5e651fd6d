#include "DOD/ADP/Dictionary_UsageApplication.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_UsageApplication, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
