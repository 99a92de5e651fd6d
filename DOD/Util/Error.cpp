#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {

CORVANTA_ERROR_CODE_NAMES(CORVANTA_DOD_ERROR_CODES)

} // namespace DOD
} // namespace Corvanta
