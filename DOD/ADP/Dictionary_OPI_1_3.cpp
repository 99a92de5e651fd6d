#include "DOD/ADP/Dictionary_OPI_1_3.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_OPI_1_3, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
