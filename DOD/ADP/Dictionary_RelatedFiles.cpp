#include "DOD/ADP/Dictionary_RelatedFiles.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_RelatedFiles, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
