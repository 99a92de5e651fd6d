#include "DOD/ADP/Dictionary_URL_Alias.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_URL_Alias, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
