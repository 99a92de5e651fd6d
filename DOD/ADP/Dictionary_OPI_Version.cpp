#include "DOD/ADP/Dictionary_OPI_Version.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_OPI_Version, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
