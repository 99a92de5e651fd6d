#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {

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
    "ERR_MISSING_RESOURCE",
    "ERR_RESOURCE_DAMAGED",
    "ERR_PDF_STRUCTURE",
    "ERR_PDF_SYNTAX",
    "ERR_PDF_OBJECT_DAMAGED",
    "ERR_PDF_RESOURCE_DAMAGED",
    "ERR_PDF_STREAM_CORRUPTED",
    "ERR_PDF_UNSUPPORTED_FEATURE",
    "ERR_PDF_XREF_TABLE_FULL",
    "ERR_PDF_INCOMPATIBLE_VERSION",
    "ERR_PDF_UNSUPPORTED_VERSION",
    "ERR_PDF_WRONG_PASSWORD",
    "ERR_PDF_NO_SEC_HANDLER",
    "ERR_PDF_INCOMPATIBLE_SEC_HANDLER",
    "ERR_PS_STRUCTURE",
    "ERR_PS_SYNTAX",
    "ERR_PS_STACK_UNDERFLOW",
    "ERR_PS_STACK_OVERFLOW",
    "ERR_PS_TYPE_CHECK",
    "ERR_PS_RANGE_CHECK",
    "ERR_PS_UNDEFINED_RESULT",
    "ERR_IMG_UNRECOGNIZED_FORMAT",
    "ERR_FILE_OPEN",
    "ERR_FILE_SAVE",
    "ERR_FILE_CREATE",
    "ERR_FILE_PATH_NOT_SPECIFIED",
    "ERR_FILE_IO",
    "ERR_FILE_READ_ONLY",
    "ERR_FILE_NOT_OPEN",
    "ERR_DIR_CREATE",
    "ERR_DIR_DELETE",
    "ERR_DIR_GET_DEFAULT",
    "ERR_MM_GENERAL_FAILURE",
    "ERR_MM_INCONSISTENCY",
    "ERR_MM_OUT_OF_RESOURCES",
};
} // namespace

const char* GetErrorCodeName(ErrorCode code)
{
    const unsigned index = static_cast<unsigned>(code);
    if (index >= sizeof(kErrorCodeNames) / sizeof(kErrorCodeNames[0]))
        return "";
    return kErrorCodeNames[index];
}

} // namespace DOD
} // namespace Corvanta
