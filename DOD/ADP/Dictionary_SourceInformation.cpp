#include "DOD/ADP/Dictionary_SourceInformation.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_SourceInformation, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
