#include "textlayer/Error.h"

namespace Corvanta {
namespace TDL {

CORVANTA_ERROR_CODE_NAMES(CORVANTA_TDL_ERROR_CODES)

} // namespace TDL
} // namespace Corvanta
