#include "DOD/ADP/Dictionary_EmbeddedFileParameter.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_EmbeddedFileParameter, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
