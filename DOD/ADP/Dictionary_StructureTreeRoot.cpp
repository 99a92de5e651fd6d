#include "DOD/ADP/Dictionary_StructureTreeRoot.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_StructureTreeRoot, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
