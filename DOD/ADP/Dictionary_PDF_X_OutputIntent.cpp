#include "DOD/ADP/Dictionary_PDF_X_OutputIntent.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_PDF_X_OutputIntent, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
