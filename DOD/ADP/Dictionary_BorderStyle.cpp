#include "DOD/ADP/Dictionary_BorderStyle.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_BorderStyle, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
