#include "DOD/ADP/Dictionary_PagePiece.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_PagePiece, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
