#include "DOD/ADP/Dictionary_Movie.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Movie, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
