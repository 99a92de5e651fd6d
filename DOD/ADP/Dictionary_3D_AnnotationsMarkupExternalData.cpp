#include "DOD/ADP/Dictionary_3D_AnnotationsMarkupExternalData.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_3D_AnnotationsMarkupExternalData, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
