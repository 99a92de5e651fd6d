#include "DOD/ADP/Dictionary_Outline.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Outline, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
