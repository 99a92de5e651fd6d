#include "KWB/printrelay/DirectoryWatcher.h"

#include "KWB/DebugLogger.h"
#include "KWB/FileSystem.h"

#include <QString>
#include <QTextCodec>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Corvanta {
namespace PCR {

namespace {

void LogRejected(const std::string& path, const char* reason)
{
    KWB_LOG << KWB::Message(QStringLiteral("Spool file \"%1\" not taken: %2")
                                .arg(QString::fromUtf8(path.c_str()), QString::fromLatin1(reason)));
}

std::string Narrow(const std::wstring& path)
{
    return QString::fromStdWString(path).toUtf8().toStdString();
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_uid == b.st_uid && a.st_mode == b.st_mode &&
           a.st_nlink == b.st_nlink;
}

// Copies the rest of `fd` from offset 0 into a new private file; its path, or
// empty when that failed (nothing is left then).
std::string CopyToPrivateFile(int fd)
{
    std::string copy;
    int out = -1;
    try {
        for (int attempt = 0; attempt < 8 && out < 0; ++attempt) {
            copy = KWB::GetTempFilePath(QStringLiteral("job"), QStringLiteral("ps")).toUtf8().toStdString();
            out = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (out < 0 && errno != EEXIST)
                return std::string();
        }
    } catch (...) {
        return std::string();
    }
    if (out < 0)
        return std::string();
    bool ok = ::lseek(fd, 0, SEEK_SET) == 0;
    std::vector<char> buffer(1 << 16);
    while (ok) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(out, buffer.data() + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            ok = w > 0;
            done += w > 0 ? w : 0;
        }
    }
    if (::close(out) != 0)
        ok = false;
    if (!ok) {
        ::unlink(copy.c_str());
        return std::string();
    }
    return copy;
}

} // namespace

void RemoveTakenSpoolFile(const std::wstring& spoolPath, const SpoolJobFile& file)
{
    if (!file.copyPath.empty())
        ::unlink(Narrow(file.copyPath).c_str());
    const std::string spool = Narrow(spoolPath);
    struct stat now {};
    if (!spool.empty() && ::lstat(spool.c_str(), &now) == 0 && now.st_dev == file.device && now.st_ino == file.inode)
        ::unlink(spool.c_str());
}

MessageTransport::~MessageTransport() = default;

void MessageTransport::OnError(const Error&) {}

namespace PortMon {

DirectoryWatcher::DirectoryWatcher(MessageTransport* transport, std::string watchDir, unsigned int waitStep,
                                   unsigned int waitLimit)
    : m_transport(transport), m_watchDir(std::move(watchDir)), m_waitStep(waitStep), m_waitLimit(waitLimit),
      m_userId(::geteuid())
{
    if (m_watchDir.empty() || m_watchDir.back() != '/')
        m_watchDir += '/';
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(m_userId, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        m_userName = found->pw_name;
}

void DirectoryWatcher::Shutdown()
{
    m_shutdown = true;
}

bool DirectoryWatcher::Sleep(unsigned int seconds)
{
    // In tenths, so that a stop request is seen within a tenth of a second.
    for (unsigned int tenth = 0; tenth < seconds * 10; ++tenth) {
        if (m_shutdown)
            return false;
        if (m_notify < 0) {
            ::usleep(100000);
            continue;
        }
        pollfd ready{m_notify, POLLIN, 0};
        const int n = ::poll(&ready, 1, 100);
        if (n > 0) {
            // The events only wake the watcher: what changed, the next scan sees.
            alignas(inotify_event) char events[4096];
            while (::read(m_notify, events, sizeof events) > 0) {
            }
            break;
        }
        if (n < 0 && errno != EINTR)
            ::usleep(100000);
    }
    return !m_shutdown;
}

bool DirectoryWatcher::IsPrintJobFile(const std::string& name, int& jobNumber) const
{
    if (m_userName.empty() || name.size() < m_userName.size() + 5)
        return false;
    if (name.compare(0, m_userName.size(), m_userName) != 0 || name[m_userName.size()] != '_')
        return false;
    if (name.compare(name.size() - m_suffix.size(), m_suffix.size(), m_suffix) != 0)
        return false;
    const std::size_t begin = m_userName.size() + 1;
    const std::size_t end = name.size() - m_suffix.size();
    if (end <= begin)
        return false;
    long long number = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const char c = name[i];
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
        if (number > INT_MAX)
            return false;
    }
    jobNumber = int(number);
    return true;
}

bool DirectoryWatcher::Met(const std::string& name) const
{
    return m_metNames.count(name) != 0;
}

namespace {
std::tuple<std::string, dev_t, ino_t, long long, long> Identity(const std::string& name, const struct stat& st)
{
    return std::make_tuple(name, st.st_dev, st.st_ino, (long long)st.st_ctim.tv_sec, long(st.st_ctim.tv_nsec));
}
} // namespace

void DirectoryWatcher::Remember(const std::string& name, const struct stat& st)
{
    m_metNames.insert(name);
    m_metFiles.insert(Identity(name, st));
}

bool DirectoryWatcher::CheckForPrintJob(std::string& path, int& jobNumber)
{
    DIR* dir = ::opendir(m_watchDir.c_str());
    if (!dir)
        return false;
    std::string chosen;
    int chosenNumber = 0;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        int number = 0;
        if (!IsPrintJobFile(name, number))
            continue;
        if (Met(name)) {
            // A new file under a name met before is a new job.
            struct stat st {};
            const std::string full = m_watchDir + name;
            if (::lstat(full.c_str(), &st) != 0 || m_metFiles.count(Identity(name, st)))
                continue;
            m_metNames.erase(name);
        }
        if (chosen.empty() || number < chosenNumber) {
            chosen = name;
            chosenNumber = number;
        }
    }
    ::closedir(dir);
    if (chosen.empty())
        return false;
    path = m_watchDir + chosen;
    jobNumber = chosenNumber;
    return true;
}

std::wstring DirectoryWatcher::GetPrintJobOrigin(int fd)
{
    // The first line is the PostScript header; the second the title line.
    std::string head;
    char buffer[4096];
    std::size_t lineStart = std::string::npos;
    std::size_t lineEnd = std::string::npos;
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return std::wstring();
    while (lineEnd == std::string::npos) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        head.append(buffer, std::size_t(n));
        if (lineStart == std::string::npos) {
            const std::size_t first = head.find('\n');
            if (first != std::string::npos)
                lineStart = first + 1;
            else if (head.size() > 65536)
                return std::wstring(); // no header line worth the name
        }
        if (lineStart != std::string::npos) {
            lineEnd = head.find('\n', lineStart);
            if (lineEnd == std::string::npos && head.size() - lineStart > kMaxTitleLine)
                return std::wstring();
        }
    }
    if (lineStart == std::string::npos || lineEnd == std::string::npos || lineEnd - lineStart + 1 > kMaxTitleLine)
        return std::wstring();
    const std::string line = head.substr(lineStart, lineEnd - lineStart);
    static const std::string prefix = "%%Corv: ";
    if (line.compare(0, prefix.size(), prefix) != 0)
        return std::wstring();
    // The backend writes valid UTF-8 only: a title that is not is no job of its.
    QTextCodec::ConverterState state;
    const QString title = QTextCodec::codecForName("UTF-8")->toUnicode(
        line.data() + prefix.size(), int(line.size() - prefix.size()), &state);
    if (state.invalidChars != 0 || state.remainingChars != 0)
        return std::wstring();
    return title.toStdWString();
}

DirectoryWatcher::Intake DirectoryWatcher::TakeJob(const std::string& path)
{
    const std::string name = path.substr(m_watchDir.size());
    struct stat st {};
    // Measured by the clock: a change in the folder shortens a step.
    const auto waitStart = std::chrono::steady_clock::now();
    for (;;) {
        if (::lstat(path.c_str(), &st) != 0) {
            m_metNames.insert(name);
            LogRejected(path, "gone");
            return Intake::Rejected;
        }
        if (!S_ISREG(st.st_mode)) {
            Remember(name, st);
            LogRejected(path, S_ISLNK(st.st_mode) ? "a symbolic link" : "not a regular file");
            return Intake::Rejected;
        }
        if (st.st_nlink != 1) {
            Remember(name, st);
            LogRejected(path, "more than one link");
            return Intake::Rejected;
        }
        const mode_t mode = st.st_mode & 07777;
        if (st.st_uid == m_userId && mode == 0600)
            break;
        if (st.st_uid == 0 && (mode & 0077) == 0) {
            // The backend is still writing it.
            const auto waited = std::chrono::duration_cast<std::chrono::seconds>(
                                    std::chrono::steady_clock::now() - waitStart)
                                    .count();
            if (waited >= (long long)m_waitLimit) {
                Remember(name, st);
                LogRejected(path, "still being written after the waiting time");
                return Intake::Rejected;
            }
            if (!Sleep(m_waitStep))
                return Intake::Stopped;
            continue;
        }
        Remember(name, st);
        LogRejected(path, st.st_uid == m_userId ? "mode is not 0600" : "owned by another user");
        return Intake::Rejected;
    }

    Remember(name, st);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        LogRejected(path, "cannot be opened");
        return Intake::Rejected;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !SameFile(st, opened)) {
        ::close(fd);
        LogRejected(path, "changed while it was opened");
        return Intake::Rejected;
    }
    const std::wstring title = GetPrintJobOrigin(fd);
    if (title.empty()) {
        ::close(fd);
        LogRejected(path, "no title");
        return Intake::Rejected;
    }
    SpoolJobFile file;
    file.device = st.st_dev;
    file.inode = st.st_ino;
    const std::string copy = CopyToPrivateFile(fd);
    ::close(fd);
    if (copy.empty()) {
        LogRejected(path, "cannot be copied into the private folder");
        return Intake::Rejected;
    }
    file.copyPath = QString::fromUtf8(copy.c_str()).toStdWString();
    try {
        m_transport->OnNewJob(title, QString::fromUtf8(path.c_str()).toStdWString(), file);
    } catch (...) {
        ::unlink(copy.c_str());
        LogRejected(path, "the job could not be queued");
        return Intake::Rejected;
    }
    return Intake::Taken;
}

void DirectoryWatcher::run()
{
    if (m_userName.empty()) {
        KWB_LOG << KWB::Message("No user name for the relay's user: spool files are not watched");
        return;
    }
    m_notify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_notify >= 0 &&
        ::inotify_add_watch(m_notify, m_watchDir.c_str(), IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB) < 0) {
        ::close(m_notify);
        m_notify = -1;
    }
    struct Closer {
        int& fd;
        ~Closer()
        {
            if (fd >= 0)
                ::close(fd);
            fd = -1;
        }
    } closer{m_notify};
    while (!m_shutdown) {
        std::string path;
        int number = 0;
        if (CheckForPrintJob(path, number)) {
            if (TakeJob(path) == Intake::Stopped)
                return;
            continue;
        }
        if (!Sleep(1))
            return;
    }
}

MessageTransport::MessageTransport(std::string watchDir, unsigned int waitStep, unsigned int waitLimit)
    : m_watcher(this, std::move(watchDir), waitStep, waitLimit), m_thread("SpoolWatcher")
{
}

MessageTransport::~MessageTransport()
{
    Stop();
}

void MessageTransport::Start()
{
    if (!m_thread.isRunning())
        m_thread.start(m_watcher);
}

void MessageTransport::Stop()
{
    m_watcher.Shutdown();
    if (m_thread.isRunning())
        m_thread.join();
}

} // namespace PortMon
} // namespace PCR
} // namespace Corvanta
