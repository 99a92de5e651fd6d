#include "DOD/ADP/Dictionary_BoxStyle.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_BoxStyle, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
