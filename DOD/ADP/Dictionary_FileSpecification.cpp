#include "DOD/ADP/Dictionary_FileSpecification.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_FileSpecification, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
