#include "DOD/ADP/Dictionary_Slideshow.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Slideshow, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
