#include "DOD/ADP/Dictionary_Rendition_MH_BE.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Rendition_MH_BE, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
