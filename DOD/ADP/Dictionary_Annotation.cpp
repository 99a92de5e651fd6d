#include "DOD/ADP/Dictionary_Annotation.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Annotation, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
