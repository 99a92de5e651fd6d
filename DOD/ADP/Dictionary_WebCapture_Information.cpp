#include "DOD/ADP/Dictionary_WebCapture_Information.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_WebCapture_Information, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
