#include "KWB/printrelay/FileNaming.h"

#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Model/Error.h"

#include "KWB/Util/Model/ErrorNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cwctype>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Corvanta {
namespace KWB {

namespace {

// Room left for " (2147483647)" and ".pdf" in a 255-byte file name.
constexpr int kMaxStemBytes = 255 - 13 - 4;

int Utf8Length(wchar_t c)
{
    const unsigned int u = unsigned(c);
    return u < 0x80 ? 1 : u < 0x800 ? 2 : u < 0x10000 ? 3 : 4;
}

void ShowNamingError(ErrorCode code, const char* text, QWidget* parent)
{
    const Error error(code, "bool Corvanta::KWB::GetAutoFileName(std::wstring &, QWidget *)", __LINE__, 0, text);
    ErrorMessageDialog::ShowError(error, parent);
}

} // namespace

std::wstring GetFileStemName(const std::wstring& path)
{
    const std::size_t slash = path.rfind(L'/');
    const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

std::wstring RemoveInvalidFileNameChars(const std::wstring& name)
{
    static const wchar_t* const reserved[] = {L"CON",  L"PRN",  L"AUX",  L"NUL",  L"COM1", L"COM2", L"COM3", L"COM4",
                                              L"COM5", L"COM6", L"COM7", L"COM8", L"COM9", L"LPT1", L"LPT2", L"LPT3",
                                              L"LPT4", L"LPT5", L"LPT6", L"LPT7", L"LPT8", L"LPT9"};
    std::wstring result = name;
    for (const wchar_t* word : reserved) {
        std::wstring lower = word;
        for (wchar_t& c : lower)
            c = wchar_t(std::towlower(wint_t(c)));
        if (result == word || result == lower) {
            result.clear();
            break;
        }
    }
    if (result.empty())
        result = L"Document";
    for (wchar_t& c : result) {
        const unsigned int u = unsigned(c);
        if (std::wstring(L"<>:\"/\\|?*").find(c) != std::wstring::npos || u < 0x20 || u == 0x7f ||
            (u >= 0x80 && u < 0xa0) || u == 0x2028 || u == 0x2029)
            c = L'_';
    }
    if (result[0] == L'.')
        result[0] = L'_';
    int bytes = 0;
    for (std::size_t i = 0; i < result.size(); ++i) {
        bytes += Utf8Length(result[i]);
        if (bytes > kMaxStemBytes) {
            result.resize(i);
            break;
        }
    }
    return result;
}

bool GetAutoFileName(std::wstring& path, QWidget* parent)
{
    return GetAutoFileName(path, parent, {});
}

bool GetAutoFileName(std::wstring& path, QWidget* parent, const std::function<bool(const QString&)>& taken)
{
    const std::size_t separator = path.find_last_of(L"/\\");
    const std::size_t nameStart = separator == std::wstring::npos ? 0 : separator + 1;
    const std::size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos || dot < nameStart) {
        ShowNamingError(ERR_WRONG_PARAM, ": no file name extension", parent);
        return false;
    }
    const std::wstring stem = path.substr(0, dot);
    const std::wstring extension = path.substr(dot);
    for (int n = 0; n < INT_MAX; ++n) {
        const std::wstring candidate = stem + L" (" + std::to_wstring(n) + L")" + extension;
        const QString qpath = QString::fromStdWString(candidate);
        if (!QFileInfo(qpath).exists() && !QFileInfo(qpath).isSymLink() && !(taken && taken(qpath))) {
            path = candidate;
            return true;
        }
    }
    ShowNamingError(ERR_UNKNOWN, ": cannot create a unique file name", parent);
    return false;
}

QString AbsoluteCleanPath(const QString& text, const QString& base)
{
    const QString absolute = QDir::isAbsolutePath(text) ? text : QDir(base).filePath(text);
    return QDir::cleanPath(absolute);
}

int MakeOutputFolder(const QString& folder)
{
    const QByteArray native = QFile::encodeName(QDir::cleanPath(folder));
    struct stat st {};
    if (::stat(native.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT)
        return errno;
    const int slash = native.lastIndexOf('/');
    if (slash > 0) {
        const int parent = MakeOutputFolder(QFile::decodeName(native.left(slash)));
        if (parent != 0)
            return parent;
    }
    if (::mkdir(native.constData(), 0777) != 0 && errno != EEXIST)
        return errno;
    return 0;
}

int ProbeOutputFolder(const QString& folder)
{
    static std::atomic<unsigned int> counter{0};
    // As much as a small PDF needs: a disk with less room left takes no PDF.
    static const QByteArray block(16384, '\0');
    const QByteArray probe = QFile::encodeName(
        QDir(folder).filePath(QStringLiteral(".printrelay-probe-%1-%2").arg(::getpid()).arg(counter.fetch_add(1))));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    int error = 0;
    qint64 done = 0;
    while (error == 0 && done < block.size()) {
        const ssize_t n = ::write(fd, block.constData() + done, std::size_t(block.size() - done));
        if (n < 0 && errno != EINTR)
            error = errno;
        else if (n > 0)
            done += n;
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    ::unlink(probe.constData());
    return error;
}

QString OutputFolderFault(const QString& folder, bool make)
{
    const QString quoted = QStringLiteral("\"") + QDir::toNativeSeparators(folder) + QStringLiteral("\"");
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        const int made = make ? MakeOutputFolder(folder) : (S_ISDIR(st.st_mode) ? 0 : ENOENT);
        if (made != 0)
            return QCoreApplication::translate("Corvanta::KWB::FileNaming",
                                               "The folder %1 does not exist and cannot be made: %2.")
                .arg(quoted, Util::SystemErrorText(made));
    }
    const int probed = ProbeOutputFolder(folder);
    if (probed == 0)
        return QString();
    return QCoreApplication::translate("Corvanta::KWB::FileNaming", "The folder %1 cannot take the PDF: %2.")
        .arg(quoted, Util::SystemErrorText(probed));
}

} // namespace KWB
} // namespace Corvanta
