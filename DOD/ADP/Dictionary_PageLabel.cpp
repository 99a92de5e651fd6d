#include "DOD/ADP/Dictionary_PageLabel.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_PageLabel, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
