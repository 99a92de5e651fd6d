#include "converter/Error.h"

namespace Corvanta {
namespace VUD {

namespace {
const char* const kErrorCodeNames[] = {
    "ERR_SUCCESS",
    "ERR_UNKNOWN",
    "ERR_SKIPPED",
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
    "ERR_ALREADY_INITIALIZED",
    "ERR_NOT_INITIALIZED",
    "ERR_NOT_ENOUGH_RESOURCES",
    "ERR_OBJECT_BUSY",
    "ERR_WRONG_FORMAT",
    "ERR_MISSING_RESOURCE",
    "ERR_CORRUPTED_RESOURCE",
    "ERR_NO_SELECTION",
    "ERR_ABORTED",
    "ERR_ODA_TEIGHA",
    "ERR_OUT_DOC_CANNOT_FIT_DATA",
    "ERR_NOTHING_TO_CONVERT",
    "ERR_FEATURE_NOT_AVAILABLE",
    "ERR_PDF_STRUCTURE",
    "ERR_PDF_SYNTAX",
    "ERR_PDF_OBJECT_DAMAGED",
    "ERR_PDF_UNSUPPORTED_FEATURE",
    "ERR_PDF_INCOMPATIBLE_VERSION",
    "ERR_PDF_UNSUPPORTED_VERSION",
    "ERR_XPS_STRUCTURE",
    "ERR_XPS_SYNTAX",
    "ERR_XPS_OBJECT_DAMAGED",
    "ERR_IMG_UNRECOGNIZED_FORMAT",
    "ERR_FILE_CREATE",
    "ERR_FILE_OPEN",
    "ERR_FILE_SAVE",
    "ERR_FILE_IO",
    "ERR_FILE_READ_ONLY",
    "ERR_OCR_GENERAL",
    "",
    "ERR_OCR_ENGINE_LOAD",
    "ERR_OCR_ENGINE_MODULES",
    "ERR_OCR_IMAGE_LOAD",
    "ERR_OCR_IMAGE_PREPROCESSING",
    "ERR_OCR_PAGE_RECOGNITION",
    "ERR_OCR_PAGE_SYNTHESIS",
    "ERR_MS_OFFICE_MISSING",
    "ERR_MS_OFFICE_OLD",
};
} // namespace

const char* GetErrorCodeName(ErrorCode code)
{
    const unsigned index = static_cast<unsigned>(code);
    if (index >= sizeof(kErrorCodeNames) / sizeof(kErrorCodeNames[0]))
        return "";
    return kErrorCodeNames[index];
}

} // namespace VUD
} // namespace Corvanta
