/*
 * Turns error records into text for the log, the error box and the user. Codes become names
 * through tables or the engines' own functions, and the complete descriptions all pass through
 * Describe, which sees the different record types as uniform EntryView values. GetErrorSentence
 * instead looks for one plain cause in a record, using its codes, its recorded path and its system
 * error number; engine records are converted to KWB::Error first. GetWriteRefusal needs no record:
 * it examines the target path itself.
 */
#include "KWB/Util/Model/ErrorNames.h"

#include "converter/OutputStaging.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace Corvanta {
namespace KWB {
namespace Util {

namespace {

// The code list is expanded with one macro for each kind of entry. Each of them must yield exactly
// one array element, or all later names would move to the wrong value.
#define CORVANTA_KWB_ERROR_NAME_(name, value) #name,
#define CORVANTA_KWB_ERROR_NO_NAME_(name, value) nullptr,
#define CORVANTA_KWB_ERROR_GAP_NAME_(value) nullptr,

// Indexed by value; null where a value has no name.
constexpr const char* kNames[] = {
    CORVANTA_KWB_ERROR_CODES(CORVANTA_KWB_ERROR_NAME_, CORVANTA_KWB_ERROR_NO_NAME_, CORVANTA_KWB_ERROR_GAP_NAME_)};
// The highest code plus one must equal the number of elements, which stops the build when the list
// and the table differ in length.
static_assert(sizeof kNames / sizeof kNames[0] == ERR_PRNINST_DELETE_PORT_MON + 1, "one entry per value");

// The position is the code: "ERR_SUCCESS" is 0 and "ERR_WRONG_PARAM" is 3. The check below
// compares only the length, so a new name has to be put at the place of its value.
constexpr const char* kPCRNames[] = {
    "ERR_SUCCESS",
    "ERR_UNKNOWN",
    "ERR_NOT_ENOUGH_MEMORY",
    "ERR_WRONG_PARAM",
    "ERR_ABORTED",
    "ERR_SKIPPED",
    "ERR_INTERNAL",
    "ERR_INCONSISTENCY",
    "ERR_NOT_INITIALIZED",
    "ERR_ACCESS_DENIED",
    "ERR_REINITIALIZE",
    "ERR_NO_GS",
    "ERR_INSTANCE_LIMIT_REACHED",
    "ERR_DOC_HAS_UNKNOWN_TYPE",
    "ERR_WRONG_FORMAT",
    "ERR_FILE_CREATE",
    "ERR_FILE_IO",
    "ERR_FILE_COPY",
    "ERR_FILE_SAVE",
    "ERR_FILE_OPEN",
    "ERR_FILE_WRONG_FORMAT",
    "ERR_FILE_EXISTS",
    "ERR_DIR_CREATE",
    "ERR_COM_INIT",
    "ERR_COM_CREATE_APP_INST",
    "ERR_COM_INTERFACE_CONVERSION",
    "ERR_GET_DEF_PRINTER",
    "ERR_SET_DEF_PRINTER",
    "ERR_PRINTER_NOT_FOUND",
    "ERR_OPEN_PRN",
    "ERR_INTERNAL_PRN",
    "ERR_PRN_ERR",
    "ERR_DOC_PRINT",
    "ERR_ENUM_JOBS",
    "ERR_PRINTER_PAUSED",
    "ERR_STITCH_PAGES",
    "ERR_SPLIT_PAGES",
    "ERR_RESIZE_PAGES",
    "ERR_ADD_WATERMARK",
    "ERR_SET_DOC_INFO",
    "ERR_SET_VIEW_SETTINGS",
    "ERR_ENCRYPT",
    "ERR_REG_KEY_CREATE",
    "ERR_REG_KEY_OPEN",
    "ERR_PROC_CREATE",
    "ERR_PROC_GET_EXIT_CODE",
    "ERR_PROC_FAILED",
    "ERR_PROC_NOT_FOUND",
    "ERR_PROC_ENUMERATE",
    "ERR_PROC_OPEN",
    "ERR_PROC_TERMINATE",
    "ERR_THRD_CREATE",
    "ERR_WAIT",
    "ERR_OBJ_NOT_SUPPORTED_OPERATION",
    "ERR_NOT_ENOUGH_RESOURCES",
    "ERR_PRNINST_ENUM_MONITOR",
    "ERR_PRNINST_ENUM_PORTS",
    "ERR_PRNINST_ENUM_PRINTER",
    "ERR_PRNINST_MODULE_PATH",
    "ERR_PRNINST_PRN_DRV_SYS_DIR",
    "ERR_PRNINST_CPY_DRV_FILE",
    "ERR_PRNINST_ADD_PORT",
    "ERR_PRNINST_CRT_REG_KEY_PORTS",
    "ERR_PRNINST_ADD_MONITOR",
    "ERR_PRNINST_ADD_DRIVER",
    "ERR_PRNINST_ADD_PRN_NO_PORTS",
    "ERR_PRNINST_ADD_PRINTER",
    "ERR_PRNINST_OPEN_PRN",
    "ERR_PRNINST_SET_DFLT_PRN",
    "ERR_PRNINST_GET_PRN_INFO",
    "ERR_PRNINST_DELETE_PRN",
    "ERR_PRNINST_DELETE_PRN_DRV",
    "ERR_PRNINST_DELETE_PORT",
    "ERR_PRNINST_DELETE_PORT_MON",
};
static_assert(sizeof kPCRNames / sizeof kPCRNames[0] == PCR::ERR_PRNINST_DELETE_PORT_MON + 1, "one name per code");

template <std::size_t N> QString NameOrNumber(const char* const (&names)[N], int code)
{
    // The sign is tested before the cast, since a negative code would become a huge index. In
    // kPCRNames code 3 gives "ERR_WRONG_PARAM", while -1 gives "-1".
    if (code >= 0 && static_cast<std::size_t>(code) < N && names[code])
        return QString::fromLatin1(names[code]);
    return QString::number(code, 10);
}

// One entry as the descriptions read it.
struct EntryView {
    QString name;
    // Borrowed from the record, and null is allowed because CText turns it into an empty text.
    const char* function;
    std::uint32_t line;
    std::int64_t sec;
    // Borrowed as well: the string must live until Describe has written this entry.
    const std::string* message;
};

// The function text and the message are byte strings read as C strings.
QString CText(const char* text)
{
    return QString::fromLatin1(text ? text : "");
}

// Writes the heading and then each entry, fetched through entryAt just before it is written. Two
// entries on one line read "[KWB error: #1: Code: ... Line: 3; #2: Code: ... Line: 8]"; a single
// entry gets no number. In both forms a system error number of 0 and an empty message are left
// out.
template <typename EntryAt>
QString Describe(unsigned int count, const char* oneLineOpening, const char* multiLineOpening, bool oneLine,
                 EntryAt entryAt)
{
    QString text;
    QTextStream out(&text);
    out << (oneLine ? oneLineOpening : multiLineOpening);
    for (unsigned int i = 0; i < count; ++i) {
        const EntryView entry = entryAt(i);
        if (oneLine) {
            if (i > 0)
                out << "; ";
            if (count > 1)
                out << "#" << (i + 1) << ":";
            out << " Code: " << entry.name;
            out << " Function: " << CText(entry.function);
            out << " Line: " << static_cast<quint32>(entry.line);
            if (entry.sec != 0)
                out << " SEC: " << static_cast<qint64>(entry.sec);
            if (!entry.message->empty())
                out << " Description: \"" << CText(entry.message->c_str()) << "\"";
        } else {
            if (count > 1)
                out << "#" << (i + 1) << "\n";
            out << "Code:\t" << entry.name << "\n";
            out << "Function:\t" << CText(entry.function) << "\n";
            out << "Line:\t" << static_cast<quint32>(entry.line) << "\n";
            if (entry.sec != 0)
                out << "SEC:\t" << static_cast<qint64>(entry.sec) << "\n";
            if (!entry.message->empty())
                out << "Description:\t" << CText(entry.message->c_str()) << "\n";
        }
    }
    // Closes the bracket that each one-line opening starts with.
    if (oneLine)
        out << "]";
    // The stream is still alive when the text is returned, so anything it holds back is written
    // out first.
    out.flush();
    return text;
}

template <typename EngineError>
QString DescribeEngine(const EngineError& error, const char* oneLineOpening, const char* multiLineOpening, bool oneLine)
{
    // The count is cut to kMaxEntries before it serves as the bound for indexing the entries.
    const unsigned int count = error.count < EngineError::kMaxEntries ? error.count : EngineError::kMaxEntries;
    return Describe(count, oneLineOpening, multiLineOpening, oneLine, [&](unsigned int i) {
        const auto& entry = error.entries[i];
        // The view points into the error itself, which outlives the Describe call, so no copy of
        // the description is needed.
        return EntryView{GetErrorName(entry.code), entry.function, entry.line, entry.sec, &entry.description};
    });
}

} // namespace

QString GetErrorName(KWB::ErrorCode code)
{
    return NameOrNumber(kNames, code);
}

QString GetErrorName(PCR::ErrorCode code)
{
    return NameOrNumber(kPCRNames, code);
}

QString GetErrorName(VUD::ErrorCode code)
{
    return QString::fromLatin1(VUD::GetErrorCodeName(code));
}

QString GetErrorName(DOD::ErrorCode code)
{
    return QString::fromLatin1(DOD::GetErrorCodeName(code));
}

QString GetErrorName(TDL::ErrorCode code)
{
    return QString::fromLatin1(TDL::GetErrorCodeName(code));
}

QString GetCompleteErrorDescription(const KWB::Error& error, bool oneLine)
{
    // Only the source of the front entry decides the heading; an entry from
    // the PDF-creation engine keeps the application's label on one line.
    const char* oneLineOpening = "[KWB error: ";
    const char* multiLineOpening = "KWB error\n";
    switch (error.GetErrorSource(0)) {
    case SOURCE_VUD:
        oneLineOpening = "[VUD error: ";
        multiLineOpening = "VUD error\n";
        break;
    case SOURCE_DOD:
        oneLineOpening = "[DOD error: ";
        multiLineOpening = "DOD error\n";
        break;
    case SOURCE_TDL:
        oneLineOpening = "[TDL error: ";
        multiLineOpening = "TDL error\n";
        break;
    case SOURCE_PCR:
        multiLineOpening = "PCR error\n";
        break;
    case SOURCE_KWB:
        break;
    }
    // Lives outside the lambda because the returned view points to it; a local string would be
    // gone before Describe reads it. Each call overwrites it, which is fine as Describe finishes
    // one entry before it fetches the next.
    std::string message;
    return Describe(error.GetCount(), oneLineOpening, multiLineOpening, oneLine, [&](unsigned int i) {
        message = error.GetErrorMessage(i);
        return EntryView{GetErrorName(error.GetErrorCode(i)), error.GetFunction(i), error.GetLine(i),
                         error.GetSystemErrorCode(i), &message};
    });
}

QString GetCompleteErrorDescription(const PCR::Error& error, bool oneLine)
{
    return DescribeEngine(error, "[PCR Error: ", "PCR error\n", oneLine);
}

QString GetCompleteErrorDescription(const VUD::Error& error, bool oneLine)
{
    return DescribeEngine(error, "[VUD Error: ", "VUD error\n", oneLine);
}

QString GetCompleteErrorDescription(const DOD::Error& error, bool oneLine)
{
    return DescribeEngine(error, "[DOD Error: ", "DOD error\n", oneLine);
}

QString GetCompleteErrorDescription(const TDL::Error& error, bool oneLine)
{
    return DescribeEngine(error, "[TDL Error: ", "TDL error\n", oneLine);
}

namespace {

QString Tr(const char* text)
{
    // All sentences share this translation context and are looked up by their English text, so
    // changing a sentence means changing its translations too.
    return QCoreApplication::translate("Corvanta::KWB::ErrorSentence", text);
}

bool HasCode(const KWB::Error& error, ErrorCode code)
{
    for (unsigned int i = 0; i < error.GetCount(); ++i)
        if (error.GetErrorCode(i) == code)
            return true;
    return false;
}

// Codes whose entries carry the system's error number of a file operation
// (other codes keep numbers of their own there).
bool IsFileCode(ErrorCode code)
{
    // A code missing from this list has its system error number ignored by FirstSystemError, so a
    // new file code has to be added here to get its reason shown.
    switch (code) {
    case ERR_FILE_OPEN:
    case ERR_FILE_SAVE:
    case ERR_FILE_CREATE:
    case ERR_FILE_IO:
    case ERR_FILE_READ_ONLY:
    case ERR_FILE_NOT_OPEN:
    case ERR_DIR_CREATE:
    case ERR_DIR_DELETE:
    case ERR_FILE_ACCESS_DENIED:
    case ERR_ACCESS_DENIED:
    case ERR_FILE_COPY:
    case ERR_FILE_EXISTS:
        return true;
    default:
        return false;
    }
}

// The first system error number of a file operation in the record that the
// system has a text for.
std::int64_t FirstSystemError(const KWB::Error& error)
{
    // An entry counts only if both tests pass: a file code with number 0 is passed over, and a
    // later ERR_FILE_SAVE with ENOSPC supplies the result. The 0 returned for "none" has no text,
    // so callers can hand it straight to SystemErrorText.
    for (unsigned int i = 0; i < error.GetCount(); ++i)
        if (IsFileCode(error.GetErrorCode(i)) && !SystemErrorText(error.GetSystemErrorCode(i)).isEmpty())
            return error.GetSystemErrorCode(i);
    return 0;
}

// A path inside a job's private staging folder as the user knows it: the
// writer there uses the final names, so leaving out the staging folder's
// level gives the file at its place in the chosen folder.
QString UserPath(const QString& path)
{
    const QString prefix = QString::fromLatin1(VUD::Staging::kPrefix);
    QStringList parts = path.split(QLatin1Char('/'));
    // Runs backwards so that a removal does not shift parts still to be visited. The last part,
    // the file name, and the first, empty before a leading "/", are kept. "/out/" + kPrefix +
    // "7/a.pdf" has four parts; i starts at 2, removes that folder and leaves "/out/a.pdf".
    for (int i = parts.size() - 2; i > 0; --i)
        if (parts.at(i).startsWith(prefix))
            parts.removeAt(i);
    return parts.join(QLatin1Char('/'));
}

QString RecordedPath(const KWB::Error& error)
{
    for (unsigned int i = 0; i < error.GetCount(); ++i) {
        const std::string message = error.GetErrorMessage(i);
        // A message counts as a path when it starts with "/" and has a single line; other messages
        // are explanations. The first match wins, and without one the caller falls back to its
        // subject.
        if (!message.empty() && message[0] == '/' && message.find('\n') == std::string::npos)
            return UserPath(QString::fromStdString(message));
    }
    return QString();
}

bool IsWriteFailure(std::int64_t sec)
{
    // No space, quota used up, read-only file system, file too large: these point to writing
    // whatever code recorded them.
    return sec == ENOSPC || sec == EDQUOT || sec == EROFS || sec == EFBIG;
}

} // namespace

bool IsFileErrorCode(ErrorCode code)
{
    // Gives other files the same list that FirstSystemError uses, so both agree on which numbers
    // belong to the system.
    return IsFileCode(code);
}

QString SystemErrorText(std::int64_t code)
{
    // The range test comes before the cast, so the 64-bit value always fits into an int.
    if (code <= 0 || code > 4095)
        return QString();
    char buffer[256];
    // This is the GNU form of strerror_r, which may return a string of its own and leave the
    // buffer unused; only the returned pointer is read.
    const char* text = strerror_r(static_cast<int>(code), buffer, sizeof buffer);
    // For a number it does not know the library answers "Unknown error" and the number, which
    // would tell the user nothing. The prefix has 13 characters.
    if (!text || !*text || std::strncmp(text, "Unknown error", 13) == 0)
        return QString();
    // The library's text is in the encoding of the current locale.
    return QString::fromLocal8Bit(text);
}

// Tries the causes from the most specific to the most general, and the first match gives the
// sentence. An empty result means that the record holds nothing that can be said plainly. Each
// cause has one wording with a path and one without, as both path sources may be empty.
QString GetErrorSentence(const KWB::Error& error, const QString& subject)
{
    if (error.IsEmpty())
        return QString();
    // The path an entry recorded is the one the failing call worked on; the
    // caller's subject is the file of the operation as a whole.
    const QString recorded = RecordedPath(error);
    const QString path = recorded.isEmpty() ? subject : recorded;
    const QString quoted = QStringLiteral("\"") + path + QStringLiteral("\"");
    const std::int64_t sec = FirstSystemError(error);
    const QString reason = SystemErrorText(sec);
    // The password and damage cases come before the file cases because they explain the failure
    // without a system reason.
    if (HasCode(error, ERR_PDF_WRONG_PASSWORD))
        return path.isEmpty() ? Tr("The password given is wrong.")
                              : Tr("The password given for %1 is wrong.").arg(quoted);
    if (HasCode(error, ERR_PDF_STRUCTURE) || HasCode(error, ERR_PDF_SYNTAX))
        return path.isEmpty() ? Tr("The file is damaged or is not a PDF document.")
                              : Tr("%1 is damaged or is not a PDF document.").arg(quoted);
    // ENOENT means a vanished file only when something was being opened. With ERR_FILE_CREATE the
    // same number falls through and is reported as a failure to write.
    if (sec == ENOENT && (HasCode(error, ERR_FILE_OPEN) || HasCode(error, ERR_FILE_NOT_OPEN)))
        return path.isEmpty() ? Tr("The file no longer exists.") : Tr("%1 no longer exists.").arg(quoted);
    bool makingFolder = HasCode(error, ERR_DIR_CREATE);
    // Folder creation is also recognized by the name of the recorded function, for records that
    // carry another code; the loop is skipped when the code has already settled it.
    for (unsigned int i = 0; i < error.GetCount() && !makingFolder; ++i)
        makingFolder = std::strstr(error.GetFunction(i), "CreateDir") != nullptr;
    if (makingFolder) {
        const QString what = path.isEmpty() ? Tr("The folder cannot be made") : Tr("The folder %1 cannot be made").arg(quoted);
        // This case still gives a sentence without a reason, ending after the folder.
        return reason.isEmpty() ? what + QLatin1Char('.') : what + QStringLiteral(": ") + reason + QLatin1Char('.');
    }
    // The remaining sentences consist mainly of the system's reason, so without one there is
    // nothing to say.
    if (reason.isEmpty())
        return QString();
    // Writing is tested before opening: ERR_FILE_OPEN with EROFS reads "could not be written",
    // with EACCES alone "could not be opened".
    const bool writing = IsWriteFailure(sec) || HasCode(error, ERR_FILE_SAVE) || HasCode(error, ERR_FILE_CREATE) ||
                         HasCode(error, ERR_FILE_ACCESS_DENIED) || HasCode(error, ERR_FILE_READ_ONLY);
    const bool opening = HasCode(error, ERR_FILE_OPEN);
    if (path.isEmpty())
        return (writing   ? Tr("The file could not be written: %1.")
                : opening ? Tr("The file could not be opened: %1.")
                          : Tr("The file could not be read or written: %1."))
            .arg(reason);
    // The two-argument arg() fills both places in one pass, so a "%2" inside a file name is not
    // taken for the place of the reason.
    return (writing   ? Tr("%1 could not be written: %2.")
            : opening ? Tr("%1 could not be opened: %2.")
                      : Tr("%1 could not be read or written: %2."))
        .arg(quoted, reason);
}

QString GetErrorSentence(const PCR::Error& error, const QString& subject)
{
    // Converting to KWB::Error lets one set of rules serve all engines; the overloads below do the
    // same.
    return GetErrorSentence(KWB::Error(error), subject);
}
QString GetErrorSentence(const VUD::Error& error, const QString& subject)
{
    return GetErrorSentence(KWB::Error(error), subject);
}
QString GetErrorSentence(const DOD::Error& error, const QString& subject)
{
    return GetErrorSentence(KWB::Error(error), subject);
}
QString GetErrorSentence(const TDL::Error& error, const QString& subject)
{
    return GetErrorSentence(KWB::Error(error), subject);
}

// Names the first obstacle to writing the path, going from the target to its folder and back to an
// existing file; an empty text means none was found. It only asks the system and creates nothing.
QString GetWriteRefusal(const QString& path)
{
    const QFileInfo target(path);
    const QString quoted = QStringLiteral("\"") + path + QStringLiteral("\"");
    if (target.isDir())
        return Tr("%1 is a folder.").arg(quoted);
    // A relative path is resolved against the current directory, so the message names the full
    // folder even if the caller gave just "a.pdf".
    const QString folder = target.absolutePath();
    const QString quotedFolder = QStringLiteral("\"") + folder + QStringLiteral("\"");
    // access() takes bytes, so the name is converted to the encoding Qt uses for file names.
    const QByteArray native = QFile::encodeName(folder);
    if (::access(native.constData(), F_OK) != 0)
        return Tr("The folder %1 does not exist.").arg(quotedFolder);
    // Catches a path such as "/out/a.txt/b.pdf" where "/out/a.txt" is a file.
    if (!QFileInfo(folder).isDir())
        return Tr("%1 is not a folder.").arg(quotedFolder);
    // Creating an entry in a folder takes both write and search permission on it.
    if (::access(native.constData(), W_OK | X_OK) != 0)
        return Tr("The folder %1 cannot be written: %2.").arg(quotedFolder, SystemErrorText(errno));
    // A new file needs just the folder's permissions; an existing one must also be writable
    // itself.
    if (target.exists()) {
        const QByteArray file = QFile::encodeName(target.absoluteFilePath());
        if (::access(file.constData(), W_OK) != 0)
            return Tr("%1 cannot be replaced: %2.").arg(quoted, SystemErrorText(errno));
    }
    return QString();
}

QString WithWriteRefusal(const QString& text, const QString& path)
{
    const QString refusal = GetWriteRefusal(path);
    // The refusal comes first, as the likely cause, with a blank line before the original text;
    // without a refusal the text is returned unchanged.
    return refusal.isEmpty() ? text : refusal + QStringLiteral("\n\n") + text;
}

} // namespace Util
} // namespace KWB
} // namespace Corvanta
