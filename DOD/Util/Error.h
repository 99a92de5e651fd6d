/*
 * Keeps the error codes in one macro list, from which both the enumeration here and the table of
 * names in Error.cpp are generated. Each entry pairs a name with an explicit number, running from
 * 0 to 51 without gaps. The enumeration then becomes the code type of the Error record that this
 * library throws. Adding a code therefore takes one new entry, plus a case in IsMachineFailure if
 * handlers must let it pass.
 */
#pragma once
// The PDF library's error record and code list.

#include "DOD/Util/BasicError.h"

namespace Corvanta {
namespace DOD {

// The code list (see CORVANTA_ERROR_CODE_ENUM).
#define CORVANTA_DOD_ERROR_CODES(CODE, RESERVED)                                                                       \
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
    CODE(ERR_MISSING_RESOURCE, 17)                                                                                     \
    CODE(ERR_RESOURCE_DAMAGED, 18)                                                                                     \
    CODE(ERR_PDF_STRUCTURE, 19)                                                                                        \
    CODE(ERR_PDF_SYNTAX, 20)                                                                                           \
    CODE(ERR_PDF_OBJECT_DAMAGED, 21)                                                                                   \
    CODE(ERR_PDF_RESOURCE_DAMAGED, 22)                                                                                 \
    CODE(ERR_PDF_STREAM_CORRUPTED, 23)                                                                                 \
    CODE(ERR_PDF_UNSUPPORTED_FEATURE, 24)                                                                              \
    CODE(ERR_PDF_XREF_TABLE_FULL, 25)                                                                                  \
    CODE(ERR_PDF_INCOMPATIBLE_VERSION, 26)                                                                             \
    CODE(ERR_PDF_UNSUPPORTED_VERSION, 27)                                                                              \
    CODE(ERR_PDF_WRONG_PASSWORD, 28)                                                                                   \
    CODE(ERR_PDF_NO_SEC_HANDLER, 29)                                                                                   \
    CODE(ERR_PDF_INCOMPATIBLE_SEC_HANDLER, 30)                                                                         \
    CODE(ERR_PS_STRUCTURE, 31)                                                                                         \
    CODE(ERR_PS_SYNTAX, 32)                                                                                            \
    CODE(ERR_PS_STACK_UNDERFLOW, 33)                                                                                   \
    CODE(ERR_PS_STACK_OVERFLOW, 34)                                                                                    \
    CODE(ERR_PS_TYPE_CHECK, 35)                                                                                        \
    CODE(ERR_PS_RANGE_CHECK, 36)                                                                                       \
    CODE(ERR_PS_UNDEFINED_RESULT, 37)                                                                                  \
    CODE(ERR_IMG_UNRECOGNIZED_FORMAT, 38)                                                                              \
    CODE(ERR_FILE_OPEN, 39)                                                                                            \
    CODE(ERR_FILE_SAVE, 40)                                                                                            \
    CODE(ERR_FILE_CREATE, 41)                                                                                          \
    CODE(ERR_FILE_PATH_NOT_SPECIFIED, 42)                                                                              \
    CODE(ERR_FILE_IO, 43)                                                                                              \
    CODE(ERR_FILE_READ_ONLY, 44)                                                                                       \
    CODE(ERR_FILE_NOT_OPEN, 45)                                                                                        \
    CODE(ERR_DIR_CREATE, 46)                                                                                           \
    CODE(ERR_DIR_DELETE, 47)                                                                                           \
    CODE(ERR_DIR_GET_DEFAULT, 48)                                                                                      \
    CODE(ERR_MM_GENERAL_FAILURE, 49)                                                                                   \
    CODE(ERR_MM_INCONSISTENCY, 50)                                                                                     \
    CODE(ERR_MM_OUT_OF_RESOURCES, 51)

// Turns each entry of the list into an enumerator, so ErrorCode has to be declared before the
// Error alias and GetErrorCodeName, which both use it. The numbers are written out in the entries
// rather than counted: moving an entry leaves its value alone, while changing a number alters what
// that code means to anything that stores or compares it as an integer. For example, ERR_FILE_IO
// stays 43 wherever its line stands.
CORVANTA_ERROR_CODE_ENUM(CORVANTA_DOD_ERROR_CODES);

using Error = ::Corvanta::Common::BasicError<ErrorCode, true>;

// The code's name; "" for any value outside the list. Never null.
const char* GetErrorCodeName(ErrorCode code);

} // namespace DOD
} // namespace Corvanta
