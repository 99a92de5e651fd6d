#include "DOD/ADP/Dictionary_AdditionalActions.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_AdditionalActions, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
