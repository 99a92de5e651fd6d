/*
 * Turns engine records into the application's record and keeps that record's entries in order. An
 * engine constructor hands its record to FromEngine, which walks the entries from the front,
 * translates each code through MapCode and that engine's table, and pushes a one-entry record in
 * front of what is already there. The getters read through At, which answers an index past the
 * count with a shared cleared entry. IsMachineFailure scans a record through the same getters, and
 * the stream operators write a description instead of the fields.
 */
#include "KWB/Model/Error.h"
#include "KWB/Model/ErrorMetaTypes.h"
#include "KWB/Model/MachineFailure.h"

#include "KWB/Util/Model/ErrorNames.h"

#include <QDataStream>
#include <QString>

#include <cstddef>

namespace Corvanta {
namespace KWB {

namespace {

// The application code of each engine code, indexed by the engine code; each
// engine code goes to the application code of the same name. A negative entry
// is a value the engine does not name; values past a table are not named
// either.
constexpr int kUnnamed = -1;

// The position is the engine's number, so entries must not be sorted or moved: PCR code 4 gives
// 21, ERR_ABORTED, and code 5 gives 2, ERR_SKIPPED.
constexpr int kFromPCR[] = {
    0,   1,   4,   9,   21,  2,   80,  6,   14,  81,  82,  83,  84,  85,  17,  34,  36,  86,  33,
    32,  87,  88,  39,  89,  90,  91,  92,  93,  94,  95,  96,  97,  98,  99,  100, 101, 102, 103,
    104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 11,  15,  119, 120,
    121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137,
};

// The kUnnamed entry at position 42 holds the later codes in place: 41 gives 67, 43 gives 69, and
// 42 itself becomes ERR_UNKNOWN.
constexpr int kFromVUD[] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,       17, 18, 19, 20, 21, 23, 24, 25, 26,
    43, 44, 45, 48, 50, 51, 62, 63, 64, 66, 34, 32, 33, 36, 37, 67, kUnnamed, 69, 70, 71, 72, 73, 74, 75, 76,
};

constexpr int kFromDOD[] = {
    0,  1,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 15, 16, 17, 21, 18, 22, 43, 44, 45, 46, 47, 48, 49,
    50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 66, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 77, 78, 79,
};

constexpr int kFromTDL[] = {
    0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 21, 65, 32, 34, 35, 36, 38,
};

// Checks lengths only. A code inserted before the last one stops the build until its entry is
// added; one appended after the last code named here passes and maps to ERR_UNKNOWN until both the
// table and the assertion are extended.
static_assert(sizeof kFromPCR / sizeof kFromPCR[0] == PCR::ERR_PRNINST_DELETE_PORT_MON + 1, "one entry per code");
static_assert(sizeof kFromVUD / sizeof kFromVUD[0] == VUD::ERR_MS_OFFICE_OLD + 1, "one entry per code");
static_assert(sizeof kFromDOD / sizeof kFromDOD[0] == DOD::ERR_MM_OUT_OF_RESOURCES + 1, "one entry per code");
static_assert(sizeof kFromTDL / sizeof kFromTDL[0] == TDL::ERR_FILE_NOT_OPEN + 1, "one entry per code");

template <std::size_t N> ErrorCode Map(const int (&table)[N], int code)
{
    // The range tests stand before the lookup because || stops at the first true one, leaving
    // table[code] unread. TDL code 23, one past its 23 entries, gives ERR_UNKNOWN.
    if (code < 0 || static_cast<std::size_t>(code) >= N || table[code] == kUnnamed)
        return ERR_UNKNOWN;
    return static_cast<ErrorCode>(table[code]);
}

ErrorCode MapCode(PCR::ErrorCode code)
{
    return Map(kFromPCR, code);
}
ErrorCode MapCode(VUD::ErrorCode code)
{
    return Map(kFromVUD, code);
}
ErrorCode MapCode(DOD::ErrorCode code)
{
    return Map(kFromDOD, code);
}
ErrorCode MapCode(TDL::ErrorCode code)
{
    return Map(kFromTDL, code);
}

const Error::Entry& ClearedEntry()
{
    // Built from the default initializers on first use and alive until the program ends, so the
    // reference At returns stays valid.
    static const Error::Entry cleared;
    return cleared;
}

} // namespace

void Error::Entry::Clear()
{
    code = ERR_SUCCESS;
    source = SOURCE_KWB;
    function = "";
    line = 0;
    systemErrorCode = 0;
    message.clear();
}

Error::Error() = default;

Error::Error(ErrorCode code, const char* function, unsigned int line, std::int64_t systemErrorCode,
             const std::string& message)
{
    // The source keeps its SOURCE_KWB default, and the other four entries stay cleared.
    Entry& entry = m_entries[0];
    entry.code = code;
    entry.function = function ? function : "";
    entry.line = function ? line : 0;
    entry.systemErrorCode = systemErrorCode;
    entry.message = message;
    m_count = 1;
}

template <typename EngineError> void Error::FromEngine(const EngineError& error, ErrorSource source)
{
    // Bounds the reading by the engine record's own limit, whatever its count says.
    const unsigned int count = error.count < EngineError::kMaxEntries ? error.count : EngineError::kMaxEntries;
    for (unsigned int i = 0; i < count; ++i) {
        const auto& from = error.entries[i];
        Error one(MapCode(from.code), from.function, from.line, from.sec, from.description);
        // The constructor left SOURCE_KWB here, so the engine has to be set before Push copies the
        // entry.
        one.m_entries[0].source = source;
        // Each push goes to the front, so engine entries A, B, C end up as C, B, A.
        Push(one);
    }
}

Error::Error(const PCR::Error& error)
{
    FromEngine(error, SOURCE_PCR);
}
Error::Error(const VUD::Error& error)
{
    FromEngine(error, SOURCE_VUD);
}
Error::Error(const DOD::Error& error)
{
    FromEngine(error, SOURCE_DOD);
}
Error::Error(const TDL::Error& error)
{
    FromEngine(error, SOURCE_TDL);
}

Error::Error(const Error& other)
{
    *this = other;
}

Error& Error::operator=(const Error& other)
{
    // Without this test Clear would wipe the very entries that are about to be copied.
    if (this == &other)
        return *this;
    // Leaves the entries past the new count cleared when the old record was the longer one.
    Clear();
    m_count = other.m_count;
    for (unsigned int i = 0; i < m_count; ++i)
        m_entries[i] = other.m_entries[i];
    m_complete = other.m_complete;
    return *this;
}

void Error::Clear()
{
    for (Entry& entry : m_entries)
        entry.Clear();
    m_count = 0;
    m_complete = true;
}

void Error::Push(const Error& other)
{
    const unsigned int n = other.m_count;
    if (n == 0)
        return;
    // Copy first: `other` may be this record, whose entries the shift moves.
    Entry pushed[kMaxEntries];
    for (unsigned int i = 0; i < n; ++i)
        pushed[i] = other.m_entries[i];
    // With four entries here and two pushed, last is the smaller of 5 and 4: entries 2, 1, 0 move
    // to 4, 3, 2, and the old entry 3 is lost.
    const unsigned int last = n + m_count - 1 < kMaxEntries - 1 ? n + m_count - 1 : kMaxEntries - 1;
    // Runs from the back, since a forward pass would overwrite entries not yet moved. For an empty
    // record last is n - 1 and nothing moves.
    for (unsigned int t = last; t >= n && t < kMaxEntries; --t)
        m_entries[t] = m_entries[t - n];
    for (unsigned int i = 0; i < n; ++i)
        m_entries[i] = pushed[i];
    const unsigned int total = m_count + n;
    if (total > kMaxEntries) {
        m_count = kMaxEntries;
        m_complete = false;
    } else {
        m_count = static_cast<std::uint8_t>(total);
    }
}

const Error::Entry& Error::At(unsigned int index) const
{
    return index < m_count ? m_entries[index] : ClearedEntry();
}

ErrorCode Error::GetErrorCode(unsigned int index) const
{
    return At(index).code;
}
ErrorSource Error::GetErrorSource(unsigned int index) const
{
    return At(index).source;
}
const char* Error::GetFunction(unsigned int index) const
{
    return At(index).function;
}
std::uint32_t Error::GetLine(unsigned int index) const
{
    return At(index).line;
}
std::int64_t Error::GetSystemErrorCode(unsigned int index) const
{
    return At(index).systemErrorCode;
}
std::string Error::GetErrorMessage(unsigned int index) const
{
    return At(index).message;
}

// One matching entry at any position decides, so a cause buried behind newer entries still counts.
// An empty record gives false.
bool IsMachineFailure(const Error& error)
{
    for (unsigned int i = 0; i < error.GetCount(); ++i) {
        const ErrorCode code = error.GetErrorCode(i);
        switch (code) {
        case ERR_NOT_ENOUGH_MEMORY:
        case ERR_NOT_ENOUGH_RESOURCES:
        case ERR_MM_OUT_OF_RESOURCES:
        case ERR_MM_INCONSISTENCY:
        case ERR_ABORTED:
            return true;
        default:
            // Covers 32 to 42, directory codes included, and so rests on the numbering;
            // ERR_FILE_COPY (86) lies outside it.
            if (code >= ERR_FILE_OPEN && code <= ERR_FILE_ACCESS_DENIED)
                return true;
        }
    }
    return false;
}

namespace Util {

Error KWBErrorFromPCRError(const PCR::Error& error)
{
    return Error(error);
}
Error KWBErrorFromVUDError(const VUD::Error& error)
{
    return Error(error);
}
Error KWBErrorFromDODError(const DOD::Error& error)
{
    return Error(error);
}
Error KWBErrorFromTDLError(const TDL::Error& error)
{
    return Error(error);
}

} // namespace Util

namespace {

template <typename AnyError> QDataStream& WriteDescription(QDataStream& stream, const AnyError& error)
{
    stream << Util::GetCompleteErrorDescription(error, true);
    return stream;
}

} // namespace

QDataStream& operator<<(QDataStream& stream, const Error& error)
{
    return WriteDescription(stream, error);
}
QDataStream& operator<<(QDataStream& stream, const PCR::Error& error)
{
    return WriteDescription(stream, error);
}
QDataStream& operator<<(QDataStream& stream, const VUD::Error& error)
{
    return WriteDescription(stream, error);
}
QDataStream& operator<<(QDataStream& stream, const DOD::Error& error)
{
    return WriteDescription(stream, error);
}
QDataStream& operator<<(QDataStream& stream, const TDL::Error& error)
{
    return WriteDescription(stream, error);
}

void RegisterErrorMetaTypes()
{
    // A local static is initialized once even when threads call together, so later calls register
    // nothing again.
    static const bool registered = [] {
        // Queued connections look an argument type up by the name spelled in the signal's
        // signature, hence two spellings for each type.
        qRegisterMetaType<KWB::Error>("KWBError");
        qRegisterMetaType<KWB::Error>("KWB::Error");
        qRegisterMetaType<PCR::Error>("PCRError");
        qRegisterMetaType<PCR::Error>("PCR::Error");
        qRegisterMetaType<VUD::Error>("VUDError");
        qRegisterMetaType<VUD::Error>("VUD::Error");
        qRegisterMetaType<DOD::Error>("DODError");
        qRegisterMetaType<DOD::Error>("DOD::Error");
        qRegisterMetaType<TDL::Error>("TDLError");
        qRegisterMetaType<TDL::Error>("TDL::Error");
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace KWB
} // namespace Corvanta
