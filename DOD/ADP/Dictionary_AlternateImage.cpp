#include "DOD/ADP/Dictionary_AlternateImage.h"

#include "DOD/ADP/Stream_XObject_Image.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_AlternateImage, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
