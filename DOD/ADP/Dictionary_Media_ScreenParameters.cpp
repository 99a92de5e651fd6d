#include "DOD/ADP/Dictionary_Media_ScreenParameters.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Media_ScreenParameters, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
