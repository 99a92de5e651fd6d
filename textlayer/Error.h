#pragma once
// The text layer's error record and code list.

#include "DOD/Util/BasicError.h"

namespace Corvanta {
namespace TDL {

enum ErrorCode : int {
    ERR_SUCCESS = 0,
    ERR_UNKNOWN = 1,
    ERR_NOT_IMPLEMENTED = 2,
    ERR_NOT_ENOUGH_MEMORY = 3,
    ERR_OUT_OF_RANGE = 4,
    ERR_INCONSISTENCY = 5,
    ERR_OBJECT_NOT_FOUND = 6,
    ERR_OBJECT_ALREADY_EXISTS = 7,
    ERR_WRONG_PARAM = 8,
    ERR_SMALL_BUFFER = 9,
    ERR_OBJ_NOT_SUPPORTED_OPERATION = 10,
    ERR_CANNOT_MAP_CHARACTER = 11,
    ERR_NOT_INITIALIZED = 12,
    ERR_NOT_ENOUGH_RESOURCES = 13,
    ERR_OBJECT_BUSY = 14,
    ERR_WRONG_FORMAT = 15,
    ERR_ABORTED = 16,
    ERR_TEXT_UNSUPPORTED_ENCODING = 17,
    ERR_FILE_OPEN = 18,
    ERR_FILE_CREATE = 19,
    ERR_FILE_PATH_NOT_SPECIFIED = 20,
    ERR_FILE_IO = 21,
    ERR_FILE_NOT_OPEN = 22,
};

// Thrown by value; `Initialize` and `UnInitialize` return one instead. The
// layer only ever creates single-entry records.
using Error = Util::BasicError<ErrorCode, false>;

// The code's name; "" for any value outside the list. Never null.
const char* GetErrorCodeName(ErrorCode code);

} // namespace TDL
} // namespace Corvanta
