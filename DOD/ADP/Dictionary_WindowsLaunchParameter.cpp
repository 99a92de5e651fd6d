#include "DOD/ADP/Dictionary_WindowsLaunchParameter.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_WindowsLaunchParameter, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
