/*
 * Defines the numbers and the value type through which failures travel. One macro list holds the
 * codes and is expanded here into the enum; the same list can be expanded again with other macros
 * wherever something is needed for each code. A record starts empty, from one code, or from an
 * engine record by way of FromEngine, and grows only through Push, which is also the one place
 * where entries can be lost. Reading goes by index through At, so callers need no bounds check of
 * their own. Before a record is used as the argument of a queued signal, RegisterErrorMetaTypes
 * has to have run.
 */
#pragma once
// The application's error record.
//
// Every engine reports failures with its own record (PDF library, text layer,
// conversion engine, PDF-creation engine); the application turns each into a
// KWB::Error, its one error type, which travels by value: as an optional
// out-parameter, as the argument of queued signals, or thrown. An empty record
// means success. A record holds up to five entries, the newest in front; each
// entry keeps the engine it came from and the application's own code, to which
// every engine code is mapped by name. The conversion keeps every entry of the
// engine record (an engine record has at most five), in reverse order, so the
// engine's newest entry ends up last.
//
// Texts of a record are in KWB/Util/Model/ErrorNames.h.

#include "DOD/Util/Error.h"
#include "converter/Error.h"
#include "pdfcreator/Error.h"
#include "textlayer/Error.h"

#include <QMetaType>

#include <cstdint>
#include <string>

// Stands at global scope on purpose: inside Corvanta::KWB it would declare a different class. The
// declaration is enough here because the operators below take and return the stream by reference.
class QDataStream;

namespace Corvanta {
namespace KWB {

// The application's codes. The values are fixed: stored and shown numbers and
// the engine mappings rely on them. UNNAMED codes have no text name (they are
// shown as their number); GAP values are unused.
#define CORVANTA_KWB_ERROR_CODES(CODE, UNNAMED, GAP)                                                                                          \
    CODE(ERR_SUCCESS, 0)                                                                                                                      \
    CODE(ERR_UNKNOWN, 1)                                                                                                                      \
    CODE(ERR_SKIPPED, 2)                                                                                                                      \
    CODE(ERR_NOT_IMPLEMENTED, 3)                                                                                                              \
    CODE(ERR_NOT_ENOUGH_MEMORY, 4)                                                                                                            \
    CODE(ERR_OUT_OF_RANGE, 5)                                                                                                                 \
    CODE(ERR_INCONSISTENCY, 6)                                                                                                                \
    CODE(ERR_OBJECT_NOT_FOUND, 7)                                                                                                             \
    CODE(ERR_OBJECT_ALREADY_EXISTS, 8)                                                                                                        \
    CODE(ERR_WRONG_PARAM, 9)                                                                                                                  \
    CODE(ERR_SMALL_BUFFER, 10)                                                                                                                \
    CODE(ERR_OBJ_NOT_SUPPORTED_OPERATION, 11)                                                                                                 \
    CODE(ERR_CANNOT_MAP_CHARACTER, 12)                                                                                                        \
    CODE(ERR_ALREADY_INITIALIZED, 13)                                                                                                         \
    CODE(ERR_NOT_INITIALIZED, 14)                                                                                                             \
    CODE(ERR_NOT_ENOUGH_RESOURCES, 15)                                                                                                        \
    CODE(ERR_OBJECT_BUSY, 16)                                                                                                                 \
    CODE(ERR_WRONG_FORMAT, 17)                                                                                                                \
    CODE(ERR_MISSING_RESOURCE, 18)                                                                                                            \
    CODE(ERR_CORRUPTED_RESOURCE, 19)                                                                                                          \
    CODE(ERR_NO_SELECTION, 20)                                                                                                                \
    CODE(ERR_ABORTED, 21)                                                                                                                     \
    UNNAMED(ERR_RESOURCE_DAMAGED, 22)                                                                                                         \
    CODE(ERR_ODA_TEIGHA, 23)                                                                                                                  \
    CODE(ERR_OUT_DOC_CANNOT_FIT_DATA, 24)                                                                                                     \
    CODE(ERR_NOTHING_TO_CONVERT, 25)                                                                                                          \
    CODE(ERR_FEATURE_NOT_AVAILABLE, 26)                                                                                                       \
    GAP(27)                                                                                                                                   \
    GAP(28) GAP(29) GAP(30) GAP(31) CODE(ERR_FILE_OPEN, 32) CODE(ERR_FILE_SAVE, 33) CODE(ERR_FILE_CREATE, 34) CODE(                           \
        ERR_FILE_PATH_NOT_SPECIFIED,                                                                                                          \
        35) CODE(ERR_FILE_IO, 36) CODE(ERR_FILE_READ_ONLY, 37) CODE(ERR_FILE_NOT_OPEN, 38) CODE(ERR_DIR_CREATE, 39)                           \
        CODE(ERR_DIR_DELETE, 40) CODE(ERR_DIR_GET_DEFAULT, 41) CODE(ERR_FILE_ACCESS_DENIED, 42) CODE(                                         \
            ERR_PDF_STRUCTURE, 43) CODE(ERR_PDF_SYNTAX, 44) CODE(ERR_PDF_OBJECT_DAMAGED,                                                      \
                                                                 45) CODE(ERR_PDF_RESOURCE_DAMAGED, 46)                                       \
            CODE(ERR_PDF_STREAM_CORRUPTED, 47) CODE(ERR_PDF_UNSUPPORTED_FEATURE, 48) CODE(                                                    \
                ERR_PDF_XREF_TABLE_FULL,                                                                                                      \
                49) CODE(ERR_PDF_INCOMPATIBLE_VERSION, 50)                                                                                    \
                CODE(ERR_PDF_UNSUPPORTED_VERSION, 51) CODE(ERR_PDF_WRONG_PASSWORD, 52) CODE(                                                  \
                    ERR_PDF_NO_SEC_HANDLER,                                                                                                   \
                    53) CODE(ERR_PDF_INCOMPATIBLE_SEC_HANDLER, 54)                                                                            \
                    CODE(ERR_PS_STRUCTURE, 55) CODE(ERR_PS_SYNTAX, 56) CODE(ERR_PS_STACK_UNDERFLOW, 57) CODE(                                 \
                        ERR_PS_STACK_OVERFLOW,                                                                                                \
                        58) CODE(ERR_PS_TYPE_CHECK, 59)                                                                                       \
                        CODE(ERR_PS_RANGE_CHECK, 60) CODE(ERR_PS_UNDEFINED_RESULT, 61) CODE(ERR_XPS_STRUCTURE, 62) CODE(                      \
                            ERR_XPS_SYNTAX,                                                                                                   \
                            63) CODE(ERR_XPS_OBJECT_DAMAGED, 64)                                                                              \
                            CODE(ERR_TEXT_UNSUPPORTED_ENCODING,                                                                               \
                                 65) CODE(ERR_IMG_UNRECOGNIZED_FORMAT,                                                                        \
                                          66) CODE(ERR_OCR_GENERAL,                                                                           \
                                                   67) GAP(68) CODE(ERR_OCR_ENGINE_LOAD, 69)                                                  \
                                CODE(ERR_OCR_ENGINE_MODULES, 70) CODE(ERR_OCR_IMAGE_LOAD, 71) CODE(                                           \
                                    ERR_OCR_IMAGE_PREPROCESSING,                                                                              \
                                    72) CODE(ERR_OCR_PAGE_RECOGNITION, 73)                                                                    \
                                    CODE(ERR_OCR_PAGE_SYNTHESIS, 74) CODE(ERR_MS_OFFICE_MISSING, 75) CODE(                                    \
                                        ERR_MS_OFFICE_OLD, 76) CODE(ERR_MM_GENERAL_FAILURE, 77)                                               \
                                        CODE(ERR_MM_INCONSISTENCY, 78) CODE(ERR_MM_OUT_OF_RESOURCES, 79) CODE(                                \
                                            ERR_INTERNAL,                                                                                     \
                                            80) CODE(ERR_ACCESS_DENIED, 81)                                                                   \
                                            CODE(ERR_REINITIALIZE, 82) CODE(ERR_NO_GS, 83) CODE(                                              \
                                                ERR_INSTANCE_LIMIT_REACHED,                                                                   \
                                                84) CODE(ERR_DOC_HAS_UNKNOWN_TYPE, 85)                                                        \
                                                CODE(ERR_FILE_COPY,                                                                           \
                                                     86) CODE(ERR_FILE_WRONG_FORMAT,                                                          \
                                                              87) CODE(ERR_FILE_EXISTS,                                                       \
                                                                       88) CODE(ERR_COM_INIT, 89)                                             \
                                                    CODE(ERR_COM_CREATE_APP_INST,                                                             \
                                                         90) CODE(ERR_COM_INTERFACE_CONVERSION,                                               \
                                                                  91) CODE(ERR_GET_DEF_PRINTER,                                               \
                                                                           92) CODE(ERR_SET_DEF_PRINTER, 93)                                  \
                                                        CODE(ERR_PRINTER_NOT_FOUND,                                                           \
                                                             94) CODE(ERR_OPEN_PRN,                                                           \
                                                                      95) CODE(ERR_INTERNAL_PRN,                                              \
                                                                               96) CODE(ERR_PRN_ERR, 97)                                      \
                                                            CODE(ERR_DOC_PRINT,                                                               \
                                                                 98) CODE(ERR_ENUM_JOBS,                                                      \
                                                                          99) CODE(ERR_PRINTER_PAUSED,                                        \
                                                                                   100) CODE(ERR_STITCH_PAGES, 101)                           \
                                                                CODE(ERR_SPLIT_PAGES, 102) CODE(ERR_RESIZE_PAGES, 103) CODE(                  \
                                                                    ERR_ADD_WATERMARK,                                                        \
                                                                    104) CODE(ERR_SET_DOC_INFO,                                               \
                                                                              105) CODE(ERR_SET_VIEW_SETTINGS, 106)                           \
                                                                    CODE(ERR_ENCRYPT, 107) CODE(                                              \
                                                                        ERR_REG_KEY_CREATE,                                                   \
                                                                        108) CODE(ERR_REG_KEY_OPEN,                                           \
                                                                                  109) CODE(ERR_PROC_CREATE, 110)                             \
                                                                        CODE(ERR_PROC_GET_EXIT_CODE, 111) CODE(                               \
                                                                            ERR_PROC_FAILED,                                                  \
                                                                            112) CODE(ERR_PROC_NOT_FOUND,                                     \
                                                                                      113) CODE(ERR_PROC_ENUMERATE, 114)                      \
                                                                            CODE(ERR_PROC_OPEN, 115) CODE(                                    \
                                                                                ERR_PROC_TERMINATE,                                           \
                                                                                116) CODE(ERR_THRD_CREATE,                                    \
                                                                                          117) CODE(ERR_WAIT, 118)                            \
                                                                                CODE(ERR_PRNINST_ENUM_MONITOR, 119) CODE(                     \
                                                                                    ERR_PRNINST_ENUM_PORTS,                                   \
                                                                                    120) CODE(ERR_PRNINST_ENUM_PRINTER,                       \
                                                                                              121)                                            \
                                                                                    CODE(ERR_PRNINST_MODULE_PATH, 122) CODE(                  \
                                                                                        ERR_PRNINST_PRN_DRV_SYS_DIR,                          \
                                                                                        123) CODE(ERR_PRNINST_CPY_DRV_FILE,                   \
                                                                                                  124)                                        \
                                                                                        CODE(ERR_PRNINST_ADD_PORT, 125) CODE(                 \
                                                                                            ERR_PRNINST_CRT_REG_KEY_PORTS,                    \
                                                                                            126) CODE(ERR_PRNINST_ADD_MONITOR,                \
                                                                                                      127) CODE(ERR_PRNINST_ADD_DRIVER,       \
                                                                                                                128)                          \
                                                                                            CODE(                                             \
                                                                                                ERR_PRNINST_ADD_PRN_NO_PORTS,                 \
                                                                                                129) CODE(ERR_PRNINST_ADD_PRINTER,            \
                                                                                                          130) CODE(ERR_PRNINST_OPEN_PRN,     \
                                                                                                                    131)                      \
                                                                                                CODE(                                         \
                                                                                                    ERR_PRNINST_SET_DFLT_PRN,                 \
                                                                                                    132) CODE(ERR_PRNINST_GET_PRN_INFO,       \
                                                                                                              133)                            \
                                                                                                    CODE(                                     \
                                                                                                        ERR_PRNINST_DELETE_PRN,               \
                                                                                                        134) CODE(ERR_PRNINST_DELETE_PRN_DRV, \
                                                                                                                  135)                        \
                                                                                                        CODE(                                 \
                                                                                                            ERR_PRNINST_DELETE_PORT,          \
                                                                                                            136)                              \
                                                                                                            CODE(                             \
                                                                                                                ERR_PRNINST_DELETE_PORT_MON,  \
                                                                                                                137)

// Turns one list item into one enumerator, so CODE(ERR_ABORTED, 21) becomes "ERR_ABORTED = 21,".
// The comma left behind the last item is allowed in an enum.
#define CORVANTA_KWB_ERROR_ENUMERATOR_(name, value) name = value,
// Expands to nothing, so 27 to 31 and 68 get no enumerator. The list still shows these numbers,
// which keeps the unused values visible when a code is added.
#define CORVANTA_KWB_ERROR_GAP_(value)

// UNNAMED items go through the same macro as CODE items, so ERR_RESOURCE_DAMAGED is an ordinary
// enumerator here and differs only where names are looked up. The tables in Error.cpp hold these
// values as plain integers and Map casts them back, so renumbering an item would silently change
// what an engine code turns into. IsMachineFailure also compares by order, from ERR_FILE_OPEN to
// ERR_FILE_ACCESS_DENIED: a code given a value between 32 and 42 would count as a machine failure.
enum ErrorCode : std::int32_t {
    CORVANTA_KWB_ERROR_CODES(CORVANTA_KWB_ERROR_ENUMERATOR_, CORVANTA_KWB_ERROR_ENUMERATOR_, CORVANTA_KWB_ERROR_GAP_)
};

// Which engine an entry came from.
enum ErrorSource : std::int32_t {
    // The default of a new entry, kept by the constructor that takes a code. It is also what
    // GetErrorSource returns past the last entry, so it does not prove that an entry exists.
    SOURCE_KWB = 0, // the application itself
    // The value 1 has no enumerator. As an example of the mapping for this source, PCR code 2 is
    // stored as 4, ERR_NOT_ENOUGH_MEMORY.
    SOURCE_PCR = 2, // PDF-creation engine
    // The numbers agree with the application's up to 21 and part after that: VUD code 22 is stored
    // as 23, ERR_ODA_TEIGHA.
    SOURCE_VUD = 3, // conversion engine
    // DOD code 39 is stored as 32, ERR_FILE_OPEN, and DOD code 18 as 22, the code without a text
    // name.
    SOURCE_DOD = 4, // PDF library
    // TDL code 17 is stored as 65, ERR_TEXT_UNSUPPORTED_ENCODING. Since the stored number is the
    // application's, the source tells where an entry came from but must not be used to read the
    // code as an engine number.
    SOURCE_TDL = 5, // plain-text layer
};

// A small stack of entries held inside the object. Between calls the count lies between 0 and
// kMaxEntries, the entries below it are in use with the front at 0, and those at or beyond it hold
// cleared values. Copies share nothing but the function texts, so a copy can be handed to another
// thread; a single record has no lock, and threads that share one while it changes must
// synchronize outside it.
class Error {
public:
    // Sizes the array and bounds Push, and has to fit the 8-bit count. The engine records have
    // limits of their own. If this one were lower than an engine's, the conversion would drop that
    // engine's front entries first, because they are pushed first: with a limit of 3, engine
    // entries A, B, C, D would leave D, C, B.
    static constexpr unsigned int kMaxEntries = 5;

    // The initial values are part of the contract: At returns a default-made Entry for an index
    // past the end, so they are what callers see there. The type is public but the array is not;
    // outside code reads a record through the getters.
    struct Entry {
        // ERR_SUCCESS does not by itself mean an empty record. Engine code 0 maps to 0, and the
        // constructor accepts the code as well, so an entry may carry it; IsEmpty tells the two
        // cases apart.
        ErrorCode code = ERR_SUCCESS;
        // Set by FromEngine after the entry is built; entries raised by the application keep this
        // default.
        ErrorSource source = SOURCE_KWB;
        // The raiser's full signature text; static, never owned, never null.
        const char* function = "";
        std::uint32_t line = 0;
        // Usually an operating-system error number; 0 for none.
        std::int64_t systemErrorCode = 0;
        // Owned by the entry, unlike the function text: the caller's string may go as soon as the
        // constructor returns.
        std::string message;

        // Has to give the same values as the initializers above. A new field needs both, or a
        // reused entry would keep the old value while a fresh one starts clean.
        void Clear();
    };

    // The empty record: success.
    Error();

    // One entry raised by the application itself. A null function text
    // becomes the empty text with line 0.
    Error(ErrorCode code, const char* function, unsigned int line, std::int64_t systemErrorCode = 0,
          const std::string& message = std::string());

    // The engine's entries with their codes mapped and their engine as
    // source, in reverse order (the engine's newest entry becomes the last).
    Error(const PCR::Error& error);
    // Not explicit, like the other engine constructors, so an engine record can be passed wherever
    // a const Error& is expected. Pushing a VUD record with entries A, B onto a record holding X
    // first makes a temporary B, A and then leaves B, A, X.
    Error(const VUD::Error& error);
    // An engine record without entries gives an empty record, which callers read as success.
    Error(const DOD::Error& error);
    // A code that the engine's table does not cover becomes ERR_UNKNOWN. The original number is
    // not kept, but the function, line, system error code and text still are.
    Error(const TDL::Error& error);

    // Works by assigning to a freshly initialized record. Since the copy operations are declared
    // here, the compiler adds no move operations: returning or passing on a temporary may copy its
    // strings, too.
    Error(const Error& other);
    // Replaces the whole record, including the complete flag, and leaves a record assigned to
    // itself unchanged. To add entries to those already present, use Push instead.
    Error& operator=(const Error& other);

    // Every entry cleared, no entries, complete.
    void Clear();

    // Puts the entries of `other`, in their order, in front of this record's
    // entries; entries beyond the fifth are dropped and the record is then no
    // longer complete. Pushing an empty record changes nothing.
    void Push(const Error& other);

    // Read access by entry index (0 is the front); an index at or beyond the
    // count gives the cleared values.
    ErrorCode GetErrorCode(unsigned int index) const;
    // Compare the index with GetCount first where the answer matters, as SOURCE_KWB comes back
    // both for the application's own entries and for an index past the end.
    ErrorSource GetErrorSource(unsigned int index) const;
    // Never null, so the result can be used as text without a test. The pointer is the one the
    // raiser passed in, not a copy, so it stays usable after the record is gone as long as that
    // text exists.
    const char* GetFunction(unsigned int index) const;
    // A result of 0 means no known line: either the index is past the end or the entry was raised
    // without a function text.
    std::uint32_t GetLine(unsigned int index) const;
    // The 64-bit type holds signed and unsigned 32-bit error numbers alike without changing their
    // value.
    std::int64_t GetSystemErrorCode(unsigned int index) const;
    // Returns a copy, which stays valid when the record is changed or destroyed. Fetch it once if
    // it is needed repeatedly.
    std::string GetErrorMessage(unsigned int index) const;
    // Widens the 8-bit count to unsigned int, so a text stream prints it as a number and not as a
    // character. Valid indexes run from 0 to one below it.
    unsigned int GetCount() const { return m_count; }
    // True for an empty record as well. After three entries are pushed onto three, the count is 5
    // and this is false; it stays false through later pushes until Clear or an assignment resets
    // it.
    bool IsComplete() const { return m_complete; }

    // True when the record holds no entry.
    bool IsEmpty() const { return m_count == 0; }

private:
    // Defined in Error.cpp and used by the constructors there, so no other source file can
    // instantiate it. The engine type must offer kMaxEntries, count and entries with code,
    // function, line, sec and description. Supporting a further engine takes a mapping table with
    // its length check, a MapCode overload, an ErrorSource value and a constructor that calls this
    // on the still empty record.
    template <typename EngineError> void FromEngine(const EngineError& error, ErrorSource source);
    // Compares with the count and not with the array size, so an unused slot is never handed out.
    // The reference points into this record or to the shared cleared entry; the getters return
    // values taken from it, so it does not leave the class.
    const Entry& At(unsigned int index) const;

    // Push adds in unsigned int and narrows only a sum that is at most kMaxEntries, so the 8 bits
    // cannot overflow. Change it only together with the entries it counts.
    std::uint8_t m_count = 0;
    // The array is part of the object, so even an empty record carries five strings; pass records
    // by const reference where no copy is needed. Assignment clears all five before copying and
    // Push never lowers the count, which keeps the slots past the count cleared.
    Entry m_entries[kMaxEntries];
    // Turned false by Push alone when entries fall off the end. Assignment copies it and Clear
    // sets it back to true.
    bool m_complete = true;
};

namespace Util {

// These functions do the same as the converting constructors, by name. Unlike a constructor, they
// can be passed on as function pointers.
Error KWBErrorFromPCRError(const PCR::Error& error);
Error KWBErrorFromVUDError(const VUD::Error& error);
Error KWBErrorFromDODError(const DOD::Error& error);
Error KWBErrorFromTDLError(const TDL::Error& error);

} // namespace Util

// The one-line description of the record (Util::GetCompleteErrorDescription),
// written as a QString. Output only.
QDataStream& operator<<(QDataStream& stream, const Error& error);
// Passes the engine record itself on to the description. Without the engine overloads, the
// converting constructors would make the Error overload match, and the text would be made from
// mapped codes in reverse order.
QDataStream& operator<<(QDataStream& stream, const PCR::Error& error);
QDataStream& operator<<(QDataStream& stream, const VUD::Error& error);
QDataStream& operator<<(QDataStream& stream, const DOD::Error& error);
QDataStream& operator<<(QDataStream& stream, const TDL::Error& error);

} // namespace KWB
} // namespace Corvanta

// Has to stand outside the namespaces, after the complete class, and with the fully qualified
// name. It lets QVariant and qRegisterMetaType handle the type, for which Qt needs the public
// default constructor, copy constructor and destructor. It does not register the shorter names
// that signal signatures use; RegisterErrorMetaTypes does that at run time.
Q_DECLARE_METATYPE(Corvanta::KWB::Error)
