#include "DOD/ADP/Dictionary_Rendition.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Rendition, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
