#include "DOD/ADP/Dictionary_WebCapture_ContentSet.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_WebCapture_ContentSet, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
