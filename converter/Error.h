/*
 * Defines the engine's error codes in one macro list and derives from it both the code enumeration
 * and the exception type the converter throws. Error.cpp hands the same list to a second macro for
 * the code names, so numbers and names cannot drift apart. Code that fails throws an Error with a
 * code, the place given by CORVANTA_HERE and, where useful, a value such as the page number.
 * Callers that must undo work, such as Document::Search and the template loads, catch it, put
 * their state back and throw it on.
 */
#pragma once
// The conversion engine's error record and code list.

#include "DOD/Util/BasicError.h"

namespace Corvanta {
namespace VUD {

// The code list (see CORVANTA_ERROR_CODE_ENUM); 42 is reserved, never raised.
#define CORVANTA_VUD_ERROR_CODES(CODE, RESERVED)                                                                       \
    CODE(ERR_SUCCESS, 0)                                                                                               \
    CODE(ERR_UNKNOWN, 1)                                                                                               \
    CODE(ERR_SKIPPED, 2)                                                                                               \
    CODE(ERR_NOT_IMPLEMENTED, 3)                                                                                       \
    CODE(ERR_NOT_ENOUGH_MEMORY, 4)                                                                                     \
    CODE(ERR_OUT_OF_RANGE, 5)                                                                                          \
    CODE(ERR_INCONSISTENCY, 6)                                                                                         \
    CODE(ERR_OBJECT_NOT_FOUND, 7)                                                                                      \
    CODE(ERR_OBJECT_ALREADY_EXISTS, 8)                                                                                 \
    CODE(ERR_WRONG_PARAM, 9)                                                                                           \
    CODE(ERR_SMALL_BUFFER, 10)                                                                                         \
    CODE(ERR_OBJ_NOT_SUPPORTED_OPERATION, 11)                                                                          \
    CODE(ERR_CANNOT_MAP_CHARACTER, 12)                                                                                 \
    CODE(ERR_ALREADY_INITIALIZED, 13)                                                                                  \
    CODE(ERR_NOT_INITIALIZED, 14)                                                                                      \
    CODE(ERR_NOT_ENOUGH_RESOURCES, 15)                                                                                 \
    CODE(ERR_OBJECT_BUSY, 16)                                                                                          \
    CODE(ERR_WRONG_FORMAT, 17)                                                                                         \
    CODE(ERR_MISSING_RESOURCE, 18)                                                                                     \
    CODE(ERR_CORRUPTED_RESOURCE, 19)                                                                                   \
    CODE(ERR_NO_SELECTION, 20)                                                                                         \
    CODE(ERR_ABORTED, 21)                                                                                              \
    CODE(ERR_ODA_TEIGHA, 22)                                                                                           \
    CODE(ERR_OUT_DOC_CANNOT_FIT_DATA, 23)                                                                              \
    CODE(ERR_NOTHING_TO_CONVERT, 24)                                                                                   \
    CODE(ERR_FEATURE_NOT_AVAILABLE, 25)                                                                                \
    CODE(ERR_PDF_STRUCTURE, 26)                                                                                        \
    CODE(ERR_PDF_SYNTAX, 27)                                                                                           \
    CODE(ERR_PDF_OBJECT_DAMAGED, 28)                                                                                   \
    CODE(ERR_PDF_UNSUPPORTED_FEATURE, 29)                                                                              \
    CODE(ERR_PDF_INCOMPATIBLE_VERSION, 30)                                                                             \
    CODE(ERR_PDF_UNSUPPORTED_VERSION, 31)                                                                              \
    CODE(ERR_XPS_STRUCTURE, 32)                                                                                        \
    CODE(ERR_XPS_SYNTAX, 33)                                                                                           \
    CODE(ERR_XPS_OBJECT_DAMAGED, 34)                                                                                   \
    CODE(ERR_IMG_UNRECOGNIZED_FORMAT, 35)                                                                              \
    CODE(ERR_FILE_CREATE, 36)                                                                                          \
    CODE(ERR_FILE_OPEN, 37)                                                                                            \
    CODE(ERR_FILE_SAVE, 38)                                                                                            \
    CODE(ERR_FILE_IO, 39)                                                                                              \
    CODE(ERR_FILE_READ_ONLY, 40)                                                                                       \
    CODE(ERR_OCR_GENERAL, 41)                                                                                          \
    RESERVED(ERR_RESERVED_42, 42)                                                                                      \
    CODE(ERR_OCR_ENGINE_LOAD, 43)                                                                                      \
    CODE(ERR_OCR_ENGINE_MODULES, 44)                                                                                   \
    CODE(ERR_OCR_IMAGE_LOAD, 45)                                                                                       \
    CODE(ERR_OCR_IMAGE_PREPROCESSING, 46)                                                                              \
    CODE(ERR_OCR_PAGE_RECOGNITION, 47)                                                                                 \
    CODE(ERR_OCR_PAGE_SYNTHESIS, 48)                                                                                   \
    CODE(ERR_MS_OFFICE_MISSING, 49)                                                                                    \
    CODE(ERR_MS_OFFICE_OLD, 50)

// Expanded ahead of the alias and the function below because both use ErrorCode. The list takes
// two macros, one for ordinary codes and one for reserved numbers, so each expansion can treat the
// reserved entry in its own way. Every number is written out, so adding or moving an entry does
// not shift the others. A new code needs just one entry with an unused number, 51 being the next
// after the present end, and a backslash on each line of the list but the last; the enumeration
// and the names both pick it up from there.
CORVANTA_ERROR_CODE_ENUM(CORVANTA_VUD_ERROR_CODES);

using Error = ::Corvanta::Common::BasicError<ErrorCode, false>;

// The code's name; "" for any value outside the list. Never null.
const char* GetErrorCodeName(ErrorCode code);

} // namespace VUD
} // namespace Corvanta
