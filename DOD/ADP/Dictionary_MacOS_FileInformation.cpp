#include "DOD/ADP/Dictionary_MacOS_FileInformation.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_MacOS_FileInformation, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
