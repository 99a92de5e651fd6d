#include "DOD/ADP/Dictionary_MovieActivation.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_MovieActivation, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
