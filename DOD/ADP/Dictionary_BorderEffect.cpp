#include "DOD/ADP/Dictionary_BorderEffect.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_BorderEffect, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
