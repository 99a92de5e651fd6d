#include "DOD/ADP/Dictionary_ViewerPreferences.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_ViewerPreferences, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
