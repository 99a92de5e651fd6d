#include "textlayer/Error.h"

namespace Corvanta {
namespace TDL {

namespace {
const char* const kErrorCodeNames[] = {
    "ERR_SUCCESS",
    "ERR_UNKNOWN",
    "ERR_NOT_IMPLEMENTED",
    "ERR_NOT_ENOUGH_MEMORY",
    "ERR_OUT_OF_RANGE",
    "ERR_INCONSISTENCY",
    "ERR_OBJECT_NOT_FOUND",
    "ERR_OBJECT_ALREADY_EXISTS",
    "ERR_WRONG_PARAM",
    "ERR_SMALL_BUFFER",
    "ERR_OBJ_NOT_SUPPORTED_OPERATION",
    "ERR_CANNOT_MAP_CHARACTER",
    "ERR_NOT_INITIALIZED",
    "ERR_NOT_ENOUGH_RESOURCES",
    "ERR_OBJECT_BUSY",
    "ERR_WRONG_FORMAT",
    "ERR_ABORTED",
    "ERR_TEXT_UNSUPPORTED_ENCODING",
    "ERR_FILE_OPEN",
    "ERR_FILE_CREATE",
    "ERR_FILE_PATH_NOT_SPECIFIED",
    "ERR_FILE_IO",
    "ERR_FILE_NOT_OPEN",
};
static_assert(sizeof(kErrorCodeNames) / sizeof(kErrorCodeNames[0]) == ERR_FILE_NOT_OPEN + 1, "one name per code");
} // namespace

const char* GetErrorCodeName(ErrorCode code)
{
    return Util::CodeName(kErrorCodeNames, code);
}

} // namespace TDL
} // namespace Corvanta
