#include "DOD/ADP/Dictionary_WebCapture_CommandSettings.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_WebCapture_CommandSettings, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
