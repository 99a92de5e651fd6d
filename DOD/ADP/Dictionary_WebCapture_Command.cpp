#include "DOD/ADP/Dictionary_WebCapture_Command.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_WebCapture_Command, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
