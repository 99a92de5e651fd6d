#include "DOD/ADP/Dictionary_EmbeddedFileStreams.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_EmbeddedFileStreams, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
