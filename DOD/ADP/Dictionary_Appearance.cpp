#include "DOD/ADP/Dictionary_Appearance.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Appearance, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
