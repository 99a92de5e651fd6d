#pragma once
// The text layer's error record and code list.

#include "DOD/Util/BasicError.h"

namespace Corvanta {
namespace TDL {

// The code list (see CORVANTA_ERROR_CODE_ENUM).
#define CORVANTA_TDL_ERROR_CODES(CODE, RESERVED)                                                                       \
    CODE(ERR_SUCCESS, 0)                                                                                               \
    CODE(ERR_UNKNOWN, 1)                                                                                               \
    CODE(ERR_NOT_IMPLEMENTED, 2)                                                                                       \
    CODE(ERR_NOT_ENOUGH_MEMORY, 3)                                                                                     \
    CODE(ERR_OUT_OF_RANGE, 4)                                                                                          \
    CODE(ERR_INCONSISTENCY, 5)                                                                                         \
    CODE(ERR_OBJECT_NOT_FOUND, 6)                                                                                      \
    CODE(ERR_OBJECT_ALREADY_EXISTS, 7)                                                                                 \
    CODE(ERR_WRONG_PARAM, 8)                                                                                           \
    CODE(ERR_SMALL_BUFFER, 9)                                                                                          \
    CODE(ERR_OBJ_NOT_SUPPORTED_OPERATION, 10)                                                                          \
    CODE(ERR_CANNOT_MAP_CHARACTER, 11)                                                                                 \
    CODE(ERR_NOT_INITIALIZED, 12)                                                                                      \
    CODE(ERR_NOT_ENOUGH_RESOURCES, 13)                                                                                 \
    CODE(ERR_OBJECT_BUSY, 14)                                                                                          \
    CODE(ERR_WRONG_FORMAT, 15)                                                                                         \
    CODE(ERR_ABORTED, 16)                                                                                              \
    CODE(ERR_TEXT_UNSUPPORTED_ENCODING, 17)                                                                            \
    CODE(ERR_FILE_OPEN, 18)                                                                                            \
    CODE(ERR_FILE_CREATE, 19)                                                                                          \
    CODE(ERR_FILE_PATH_NOT_SPECIFIED, 20)                                                                              \
    CODE(ERR_FILE_IO, 21)                                                                                              \
    CODE(ERR_FILE_NOT_OPEN, 22)

CORVANTA_ERROR_CODE_ENUM(CORVANTA_TDL_ERROR_CODES);

// Thrown by value; `Initialize` and `UnInitialize` return one instead. The
// layer only ever creates single-entry records.
using Error = Common::BasicError<ErrorCode, false>;

// The code's name; "" for any value outside the list. Never null.
const char* GetErrorCodeName(ErrorCode code);

} // namespace TDL
} // namespace Corvanta
