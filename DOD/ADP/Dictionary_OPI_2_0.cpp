#include "DOD/ADP/Dictionary_OPI_2_0.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_OPI_2_0, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
