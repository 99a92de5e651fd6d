#include "DOD/ADP/Dictionary_Media_Criteria.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Media_Criteria, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
