#include "converter/Error.h"

namespace Corvanta {
namespace VUD {

CORVANTA_ERROR_CODE_NAMES(CORVANTA_VUD_ERROR_CODES)

} // namespace VUD
} // namespace Corvanta
