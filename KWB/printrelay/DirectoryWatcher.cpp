/*
 * A loop on its own thread turns finished print jobs in one spool folder into calls on a
 * transport. Each round checks the folder, lists the job names in number order and puts each
 * through checks on its file status, a rename that claims it and a read of its title, before the
 * transport hears of it. What fails a check goes through one common path that removes or remembers
 * it, logs it and reports it. The maps of waiting and remembered entries carry knowledge from
 * round to round and are used on the loop's thread, while the atomic stop flag is set from
 * outside. Remembered entries must be loaded before anything is examined, or old rejections would
 * be reported again.
 */
#include "KWB/printrelay/DirectoryWatcher.h"

#include "KWB/Model/DebugLogger.h"
#include "cupsbackend/SpoolFile.h"

#include <QString>
#include <QTextCodec>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Corvanta {
namespace PCR {

namespace {

constexpr const char* kClaimMark = ".taken.";
// The entries of the folder that were reported and left in place, so that a
// later start does not report them again (hidden: no backend's name).
constexpr const char* kKeptFile = ".printrelay-kept";

// System calls take bytes, while the transport's interface carries wide strings. UTF-8 is used in
// both directions, so a path that TakeClaimed widened comes back here as the same bytes.
std::string Narrow(const std::wstring& path)
{
    return QString::fromStdWString(path).toUtf8().toStdString();
}

// Owner, mode and link count are compared too, so a file whose ownership or permissions moved
// between two looks counts as another one. The change time is left out because Examine takes its
// status before the claiming rename, which may itself alter that time.
bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_uid == b.st_uid && a.st_mode == b.st_mode &&
           a.st_nlink == b.st_nlink;
}

// This boot's identity (/proc/sys/kernel/random/boot_id without its dashes);
// empty when it cannot be read.
const std::string& BootId()
{
    // Read once per process and then shared by all callers. A failed read is kept as well, so the
    // answer cannot change between writing a claim and judging one.
    static const std::string id = [] {
        std::string text;
        if (FILE* file = std::fopen("/proc/sys/kernel/random/boot_id", "re")) {
            char buffer[64] = {};
            if (std::fgets(buffer, sizeof buffer, file))
                text = buffer;
            std::fclose(file);
        }
        std::string hex;
        for (char c : text)
            if (std::isxdigit(static_cast<unsigned char>(c)))
                hex += char(std::tolower(static_cast<unsigned char>(c)));
        // The kernel's text has 36 characters, 4 of them dashes, which leaves 32 hex digits; any
        // other count is treated as unreadable. IsClaim demands the same 32 lower-case digits.
        return hex.size() == 32 ? hex : std::string();
    }();
    return id;
}

// The start time of process `pid` (clock ticks after boot, field 22 of
// /proc/<pid>/stat), or empty when there is no such process.
std::string StartTime(long pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::string();
    char buffer[1024];
    const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (n <= 0)
        return std::string();
    const std::string stat(buffer, std::size_t(n));
    // The command name in parentheses may hold spaces and parentheses: the
    // fields after it start at the last ")".
    std::size_t at = stat.rfind(')');
    if (at == std::string::npos)
        return std::string();
    // Field 3 (the state) follows; the start time is the 20th field after
    // the name.
    ++at;
    // With "12 (a b) S 1 ...", `at` starts just behind the parenthesis, field 3 is "S" and field 4
    // is "1". When the text ends early, `end` is npos, the next search finds nothing and the
    // result is empty.
    for (int field = 3; field <= 22; ++field) {
        at = stat.find_first_not_of(' ', at);
        if (at == std::string::npos)
            return std::string();
        const std::size_t end = stat.find(' ', at);
        if (field == 22) {
            const std::string value = stat.substr(at, end == std::string::npos ? std::string::npos : end - at);
            // The value becomes part of a file name and is later compared as text, so anything but
            // digits is refused here, just as IsClaim refuses it when parsing.
            return value.find_first_not_of("0123456789") == std::string::npos ? value : std::string();
        }
        at = end;
    }
    return std::string();
}

// "<digits>.ps" + kClaimMark + owner: the claim of a relay; its job name and
// the owner, which is "<pid>.<start time>.<boot id>" (a bare "<pid>" in the
// claims of earlier versions).
bool IsClaim(const std::string& name, std::string& job, std::string& owner)
{
    // For "12.ps.taken.345.6789.<boot id>" the mark is at 5, the job is "12.ps", and the dots in
    // the owner are at 3 and 8. `job` and `owner` are filled in before the checks are finished, so
    // they mean something only when the result is true.
    const std::size_t mark = name.find(kClaimMark);
    if (mark == std::string::npos)
        return false;
    job = name.substr(0, mark);
    int number = 0;
    if (!PortMon::DirectoryWatcher::IsPrintJobFile(job, number))
        return false;
    owner = name.substr(mark + std::strlen(kClaimMark));
    const std::size_t first = owner.find('.');
    const std::string pid = owner.substr(0, first);
    // Nine digits at most keep the later strtol in OwnerRuns within the range of a 32-bit long.
    if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos)
        return false;
    if (first == std::string::npos)
        return true;
    const std::size_t second = owner.find('.', first + 1);
    if (second == std::string::npos)
        return false;
    const std::string start = owner.substr(first + 1, second - first - 1);
    const std::string boot = owner.substr(second + 1);
    return !start.empty() && start.find_first_not_of("0123456789") == std::string::npos && boot.size() == 32 &&
           boot.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Whether the relay that made a claim with this owner still runs: a process
// of that id, started at that time, in this boot. A bare process id tells
// nothing (ids are used again, after a reboot the more so): such a claim's
// relay counts as ended.
bool OwnerRuns(const std::string& owner)
{
    // Expects an owner that IsClaim accepted: once there is a first dot, the second one is certain
    // to be there and the parts need no further checks.
    const std::size_t first = owner.find('.');
    if (first == std::string::npos)
        return false;
    const std::size_t second = owner.find('.', first + 1);
    // Start times count from boot, so equal numbers from two boots say nothing. The boot is
    // therefore compared before the process is looked up.
    if (BootId().empty() || owner.substr(second + 1) != BootId())
        return false;
    const std::string start = StartTime(std::strtol(owner.substr(0, first).c_str(), nullptr, 10));
    return !start.empty() && start == owner.substr(first + 1, second - first - 1);
}

} // namespace

void RemoveTakenSpoolFile(const std::wstring& spoolPath, const SpoolJobFile& file)
{
    // TakeClaimed passes the same path in both places. The first pass then removes the file and
    // the second finds nothing there and does nothing.
    for (const std::wstring& path : {spoolPath, file.copyPath}) {
        const std::string narrow = Narrow(path);
        struct stat now {};
        // The path alone is not enough, because another file may have come to that name since the
        // job was taken. lstat looks at the entry itself, so a link that points to the taken file
        // does not match.
        if (!narrow.empty() && ::lstat(narrow.c_str(), &now) == 0 && now.st_dev == file.device &&
            now.st_ino == file.inode)
            ::unlink(narrow.c_str());
    }
}

MessageTransport::~MessageTransport() = default;

// The default does nothing, so a transport has to implement OnNewJob alone.
void MessageTransport::OnError(const Error&) {}

void MessageTransport::OnRejected(const std::wstring&, const std::wstring&, const std::wstring&) {}

namespace PortMon {

std::string UserSpoolDir()
{
    // The strings in `entry` point into this buffer, so the login name is usable only while the
    // buffer lives; the result is copied together before the return.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name ||
        !*found->pw_name)
        return std::string();
    std::string dir = CupsBackend::kDefaultSpoolDir;
    // A relative value is ignored and the default stays. With "/srv/spool" and the login name
    // "user1" the result is "/srv/spool/user1/".
    if (const char* value = std::getenv(CupsBackend::kSpoolDirVariable); value && value[0] == '/')
        dir = value;
    if (dir.back() != '/')
        dir += '/';
    return dir + found->pw_name + "/";
}

// The claim suffix is built once from this process's identity, so two watchers in one process
// share it. The folder gets a closing slash because later code forms paths by simply appending
// names. If the user lookup fails, the name stays empty and run() returns without watching.
DirectoryWatcher::DirectoryWatcher(MessageTransport* transport, std::string watchDir, unsigned int waitStep,
                                   unsigned int waitLimit)
    : m_transport(transport), m_watchDir(std::move(watchDir)), m_waitStep(waitStep), m_waitLimit(waitLimit),
      m_userId(::geteuid()), m_claimSuffix(kClaimMark + ClaimOwner(::getpid()))
{
    if (!m_watchDir.empty() && m_watchDir.back() != '/')
        m_watchDir += '/';
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(m_userId, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        m_userName = found->pw_name;
}

std::string DirectoryWatcher::ClaimOwner(pid_t pid)
{
    const std::string start = StartTime(long(pid));
    // Either all three parts are written or the process id alone, since IsClaim rejects an owner
    // with just two parts.
    if (start.empty() || BootId().empty())
        return std::to_string(pid);
    return std::to_string(pid) + "." + start + "." + BootId();
}

void DirectoryWatcher::Shutdown()
{
    // This only sets the flag and does not wait. The loop looks at it between jobs and during its
    // waits, and nothing clears it, so a later run() ends without scanning.
    m_shutdown = true;
}

bool DirectoryWatcher::Sleep(unsigned int seconds)
{
    // In tenths, so that a stop request is seen within a tenth of a second.
    for (unsigned int tenth = 0; tenth < seconds * 10; ++tenth) {
        if (m_shutdown)
            return false;
        // Without an inotify descriptor this is a plain timed wait. New jobs are still found, by
        // the next scan instead of by an event.
        if (m_notify < 0) {
            ::usleep(100000);
            continue;
        }
        pollfd ready{m_notify, POLLIN, 0};
        const int n = ::poll(&ready, 1, 100);
        if (n > 0) {
            // The events only wake the watcher: what changed, the next scan sees.
            alignas(inotify_event) char events[4096];
            // The descriptor is non-blocking, so the read fails once the queue is empty and ends
            // the loop. Events left in the queue would cut the next wait short for no reason.
            while (::read(m_notify, events, sizeof events) > 0) {
            }
            break;
        }
        // A failing poll returns at once, so this pause keeps the loop from using up its rounds in
        // an instant. An interrupting signal merely shortens one round.
        if (n < 0 && errno != EINTR)
            ::usleep(100000);
    }
    return !m_shutdown;
}

bool DirectoryWatcher::IsPrintJobFile(const std::string& name, int& jobNumber)
{
    static const std::string suffix = ".ps";
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::size_t end = name.size() - suffix.size();
    // At most ten digits keep the sum far from overflowing a long long; the INT_MAX test below
    // then draws the exact line. "2147483647.ps" passes, while "2147483648.ps", "0.ps" and
    // "007.ps" fail. On false, `jobNumber` is left as it was.
    if (end > 10 || name[0] == '0')
        return false;
    long long number = 0;
    for (std::size_t i = 0; i < end; ++i) {
        const char c = name[i];
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    if (number > INT_MAX)
        return false;
    jobNumber = int(number);
    return true;
}

std::vector<std::pair<int, std::string>> DirectoryWatcher::ScanFolder() const
{
    std::vector<std::pair<int, std::string>> jobs;
    DIR* dir = ::opendir(m_watchDir.c_str());
    // A folder that cannot be opened gives the same empty list as a folder without jobs.
    if (!dir)
        return jobs;
    while (dirent* entry = ::readdir(dir)) {
        int number = 0;
        // A claimed file no longer ends in ".ps", so it drops out of the list as soon as it is
        // renamed.
        if (IsPrintJobFile(entry->d_name, number))
            jobs.emplace_back(number, entry->d_name);
    }
    ::closedir(dir);
    // The number is the first part of each pair, so "9.ps" comes before "10.ps"; sorted as text it
    // would come after.
    std::sort(jobs.begin(), jobs.end());
    return jobs;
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
    // Reads in blocks until the line feed of the second line has arrived. Both lines have a size
    // limit, so a large file without line feeds is not pulled into memory as a whole.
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
    // The limit includes the line feed: 4094 bytes of text make 4095 and pass, one byte more
    // fails. A file that ends before its second line feed is refused here too.
    if (lineStart == std::string::npos || lineEnd == std::string::npos || lineEnd - lineStart + 1 > kMaxTitleLine)
        return std::wstring();
    const std::string line = head.substr(lineStart, lineEnd - lineStart);
    static const std::string prefix = "%%Corv: ";
    // "%%Corv: Report" gives "Report". A line that holds the prefix alone gives an empty title,
    // which TakeClaimed treats like a missing one.
    if (line.compare(0, prefix.size(), prefix) != 0)
        return std::wstring();
    // The backend writes valid UTF-8 only: a title that is not is no job of its.
    QTextCodec::ConverterState state;
    const QString title = QTextCodec::codecForName("UTF-8")->toUnicode(
        line.data() + prefix.size(), int(line.size() - prefix.size()), &state);
    // The remaining characters count as well, because a multi-byte character cut off at the end of
    // the line is not reported as invalid.
    if (state.invalidChars != 0 || state.remainingChars != 0)
        return std::wstring();
    return title.toStdWString();
}

void DirectoryWatcher::Reject(const std::string& name, const struct stat* st, const char* reason, bool remove)
{
    const std::string path = m_watchDir + name;
    // An entry that was reported and left in place before is passed over silently. A caller
    // without a usable status passes null, and then nothing is looked up or remembered.
    if (st && m_kept.count(KeptId(*st)))
        return;
    bool removed = false;
    int removeError = 0;
    if (remove) {
        // A file that has already vanished counts as removed, since the wanted result is there.
        // errno is saved at once, before later calls can overwrite it.
        removed = ::unlink(path.c_str()) == 0 || errno == ENOENT;
        removeError = removed ? 0 : errno;
    }
    // What was done with the entry, in the words the user is shown.
    QString done = QStringLiteral("it was removed");
    if (!removed) {
        // The folder case comes first because it holds whether or not removal was tried: Examine
        // does not try it, while RecoverClaims does and unlink fails on a folder.
        if (st && S_ISDIR(st->st_mode))
            done = QStringLiteral("it was left in place because it is a folder");
        else if (!remove)
            done = QStringLiteral("it was left in place");
        else if (st && st->st_uid != m_userId && (removeError == EACCES || removeError == EPERM))
            done = QStringLiteral("it was left in place because it is not yours");
        else
            done = QStringLiteral("it was left in place because it cannot be removed");
        if (st) {
            // Saved right away, not at the end of the run, so the report is not repeated even
            // after a sudden stop.
            m_kept[KeptId(*st)] = name;
            SaveKept();
        }
    }
    KWB_LOG << KWB::Message(QStringLiteral("Spool file \"%1\" not taken: %2; %3")
                                .arg(QString::fromUtf8(path.c_str()), QString::fromLatin1(reason), done));
    // A claimed file is reported by the job's own name.
    const std::string job = name.substr(0, name.find(kClaimMark));
    try {
        m_transport->OnRejected(QString::fromUtf8(job.c_str()).toStdWString(),
                                QString::fromLatin1(reason).toStdWString(), done.toStdWString());
    } catch (...) {
        // The rejection is in the log already (above); a transport that cannot
        // pass it on changes nothing of the spool file.
    }
}

DirectoryWatcher::Kept DirectoryWatcher::KeptId(const struct stat& st)
{
    // The change time is part of the identity, so an entry whose mode, owner or content is changed
    // is examined afresh. 5 seconds and 7 nanoseconds become 5000000007.
    return Kept{st.st_dev, st.st_ino, (long long)st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec};
}

void DirectoryWatcher::LoadKept()
{
    m_kept.clear();
    const std::string path = m_watchDir + kKeptFile;
    // O_NOFOLLOW refuses a symbolic link and O_NONBLOCK keeps the open from hanging on a named
    // pipe; the fstat below then accepts only a regular file of the user's own.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    std::string text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == m_userId && st.st_size < 65536) {
        char buffer[4096];
        ssize_t n = 0;
        // The size is limited again here because the file may grow after the fstat.
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() < 65536)
            text.append(buffer, std::size_t(n));
    }
    ::close(fd);
    // Lines "<device> <inode> <change time in ns> <name>"; an entry counts
    // only while that name is still that entry (a new folder may get the
    // inode of a removed one, never its change time).
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        unsigned long long device = 0, inode = 0;
        long long changed = 0;
        char name[256] = {};
        // The width of 255 leaves room for the terminating null in the 256-byte array. A line with
        // fewer than four readable fields is skipped and the rest are still read.
        if (std::sscanf(line.c_str(), "%llu %llu %lld %255s", &device, &inode, &changed, name) != 4)
            continue;
        int number = 0;
        std::string job = name, owner;
        // Only names in the job or claim form are accepted. Neither form can contain a slash, so
        // the path built below stays inside the folder.
        if (!IsPrintJobFile(name, number) && !IsClaim(name, job, owner))
            continue;
        struct stat now {};
        if (::lstat((m_watchDir + name).c_str(), &now) == 0 &&
            KeptId(now) == Kept{dev_t(device), ino_t(inode), changed})
            m_kept[KeptId(now)] = name;
    }
}

void DirectoryWatcher::SaveKept()
{
    // Entries gone since are forgotten.
    for (auto it = m_kept.begin(); it != m_kept.end();) {
        struct stat now {};
        const bool same = ::lstat((m_watchDir + it->second).c_str(), &now) == 0 && KeptId(now) == it->first;
        it = same ? std::next(it) : m_kept.erase(it);
    }
    const std::string path = m_watchDir + kKeptFile;
    // With nothing left to remember, the file itself goes, and LoadKept takes its absence as an
    // empty list.
    if (m_kept.empty()) {
        ::unlink(path.c_str());
        return;
    }
    std::string text;
    for (const auto& [id, name] : m_kept)
        text += std::to_string((unsigned long long)std::get<0>(id)) + " " +
                std::to_string((unsigned long long)std::get<1>(id)) + " " + std::to_string(std::get<2>(id)) + " " +
                name + "\n";
    // The list is written beside the old file and renamed over it, so a reader finds either the
    // old list or the new one, never half of one. The temporary name has neither the job nor the
    // claim form, so scans pass over it.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return;
    // A short write counts as a failure, and so does an error that only close reports. The old
    // file then stays, and the entries in memory still hold for this run.
    bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0)
        ::unlink(temporary.c_str());
}

DirectoryWatcher::Intake DirectoryWatcher::TakeClaimed(const std::string& claim, const struct stat& before)
{
    const std::string path = m_watchDir + claim;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat opened {};
    // `before` describes what was checked by name; comparing it with the open descriptor makes
    // sure that the title is read from that very file and not from one put in its place.
    if (fd < 0 || ::fstat(fd, &opened) != 0 || !SameFile(before, opened)) {
        if (fd >= 0)
            ::close(fd);
        // No status is passed, because what lies under the name now need not be the file that was
        // examined.
        Reject(claim, nullptr, "changed while it was taken");
        return Intake::Rejected;
    }
    const std::wstring title = GetPrintJobOrigin(fd);
    ::close(fd);
    if (title.empty()) {
        Reject(claim, &opened, "no title line");
        return Intake::Rejected;
    }
    // The descriptor is closed by now, so device and inode are what lets RemoveTakenSpoolFile
    // recognise the file after the conversion.
    SpoolJobFile file;
    file.device = opened.st_dev;
    file.inode = opened.st_ino;
    file.copyPath = QString::fromUtf8(path.c_str()).toStdWString();
    try {
        m_transport->OnNewJob(title, file.copyPath, file);
    } catch (...) {
        // Left claimed: the next start of the relay takes it again.
        KWB_LOG << KWB::Message(QStringLiteral("Spool file \"%1\": the job could not be queued")
                                    .arg(QString::fromUtf8(path.c_str())));
        return Intake::Rejected;
    }
    return Intake::Taken;
}

DirectoryWatcher::Intake DirectoryWatcher::Examine(const std::string& name)
{
    const std::string path = m_watchDir + name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        m_pending.erase(name);
        return Intake::Gone;
    }
    // Nothing is left to do for such an entry, so it is treated like one that is not there.
    if (m_kept.count(KeptId(st)))
        return Intake::Gone;
    // Folders are sorted out before the link count is looked at, since that count is commonly
    // above one for a folder and says nothing about extra names.
    if (S_ISDIR(st.st_mode)) {
        Reject(name, &st, "a folder", false);
        return Intake::Rejected;
    }
    if (!S_ISREG(st.st_mode)) {
        Reject(name, &st, S_ISLNK(st.st_mode) ? "a symbolic link" : "not a regular file");
        return Intake::Rejected;
    }
    // The claim renames one name only; through a second one the same content could still be
    // reached and changed.
    if (st.st_nlink != 1) {
        Reject(name, &st, "more than one link");
        return Intake::Rejected;
    }
    // The mask includes the set-id and sticky bits, so 04600 is not taken for 0600.
    const mode_t mode = st.st_mode & 07777;
    const bool complete = st.st_uid == m_userId && mode == 0600;
    // Root's 0600 file is waited for, while root's 0644 file falls through and is rejected as
    // owned by another user. When the relay itself runs as root, a 0600 file is already complete
    // and never gets here.
    if (!complete && st.st_uid == 0 && (mode & 0077) == 0) {
        // The backend is still writing it: the next scans look again.
        const auto now = std::chrono::steady_clock::now();
        auto it = m_pending.find(name);
        // Another inode under the same name is a new file and gets a full waiting time of its own.
        // The steady clock keeps that time right when the system clock is set.
        if (it == m_pending.end() || it->second.device != st.st_dev || it->second.inode != st.st_ino)
            it = m_pending.insert_or_assign(name, Pending{st.st_dev, st.st_ino, now}).first;
        if (now - it->second.since >= std::chrono::seconds(m_waitLimit)) {
            m_pending.erase(it);
            Reject(name, &st, "still being written after the waiting time");
            return Intake::Rejected;
        }
        return Intake::Waiting;
    }
    m_pending.erase(name);
    if (!complete) {
        Reject(name, &st, st.st_uid == m_userId ? "mode is not 0600" : "owned by another user");
        return Intake::Rejected;
    }
    const std::string claim = name + m_claimSuffix;
    // Without RENAME_NOREPLACE a job number that comes round again would overwrite the claimed
    // file of an earlier job still being converted. The rename fails instead and the file stays.
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, (m_watchDir + claim).c_str(), RENAME_NOREPLACE) != 0) {
        if (errno == ENOENT)
            return Intake::Gone; // another relay of the user took it
        Reject(name, &st, "cannot be claimed", false);
        return Intake::Rejected;
    }
    return TakeClaimed(claim, st);
}

void DirectoryWatcher::RecoverClaims()
{
    DIR* dir = ::opendir(m_watchDir.c_str());
    if (!dir)
        return;
    // The names are collected first and renamed after the folder is closed, because renaming
    // during readdir could make it return entries twice or miss them.
    std::vector<std::pair<std::string, std::string>> orphans;
    while (dirent* entry = ::readdir(dir)) {
        std::string job, owner;
        if (!IsClaim(entry->d_name, job, owner))
            continue;
        // A relay that still runs keeps its claims (this one's own included:
        // a second watcher of this process has made them).
        if (OwnerRuns(owner))
            continue;
        orphans.emplace_back(entry->d_name, job);
    }
    ::closedir(dir);
    // Job names have no leading zeros, so shorter means smaller: "9.ps" has 4 characters and comes
    // before "10.ps" with 5. Equal lengths compare correctly as text.
    std::sort(orphans.begin(), orphans.end(),
              [](const auto& a, const auto& b) { return a.second.size() != b.second.size()
                                                            ? a.second.size() < b.second.size()
                                                            : a.second < b.second; });
    for (const auto& [name, job] : orphans) {
        if (m_shutdown)
            return;
        const std::string claim = job + m_claimSuffix;
        // Renaming to this relay's own suffix settles who gets the claim when several relays start
        // together: for the others the old name is gone and they move on.
        if (::renameat2(AT_FDCWD, (m_watchDir + name).c_str(), AT_FDCWD, (m_watchDir + claim).c_str(),
                        RENAME_NOREPLACE) != 0)
            continue;
        struct stat st {};
        if (::lstat((m_watchDir + claim).c_str(), &st) != 0)
            continue;
        // These are the conditions Examine sets for a complete job, checked again because the
        // claim may have been altered while no relay held it.
        if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != m_userId || (st.st_mode & 07777) != 0600) {
            Reject(claim, &st, "a left claim that is no complete job");
            continue;
        }
        KWB_LOG << KWB::Message(QStringLiteral("Spool file \"%1\" of a relay that ended is taken again")
                                    .arg(QString::fromUtf8((m_watchDir + job).c_str())));
        TakeClaimed(claim, st);
    }
}

bool DirectoryWatcher::FolderUsable()
{
    struct stat st {};
    const char* problem = nullptr;
    if (::lstat(m_watchDir.c_str(), &st) != 0)
        problem = "does not exist yet (the backend makes it with the first job)";
    else if (!S_ISDIR(st.st_mode) || st.st_uid != m_userId)
        problem = "is not a folder of the user's own";
    if (problem) {
        // A watch ends with its folder, so it is marked as missing here and set up again once the
        // folder is usable.
        m_watching = false;
        // The problem is logged once, not at every try; the flag is cleared when the folder is
        // usable, so a later failure is logged again.
        if (!m_folderReported)
            KWB_LOG << KWB::Message(QStringLiteral("Spool folder \"%1\" %2")
                                        .arg(QString::fromUtf8(m_watchDir.c_str()), QString::fromLatin1(problem)));
        m_folderReported = true;
        return false;
    }
    // For mode 0755 the masked bits are 0055, so access for group and others is withdrawn; 0700
    // gives zero and nothing is done.
    if ((st.st_mode & 0077) != 0) {
        ::chmod(m_watchDir.c_str(), 0700);
        KWB_LOG << KWB::Message(QStringLiteral("Spool folder \"%1\" made private again")
                                    .arg(QString::fromUtf8(m_watchDir.c_str())));
    }
    // IN_ATTRIB matters because a job becomes complete by a change of owner or mode, which creates
    // no new name. If adding the watch fails, the next round tries again.
    if (!m_watching && m_notify >= 0)
        m_watching = ::inotify_add_watch(m_notify, m_watchDir.c_str(),
                                         IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB) >= 0;
    m_folderReported = false;
    return true;
}

void DirectoryWatcher::run()
{
    if (m_userName.empty() || m_watchDir.empty()) {
        KWB_LOG << KWB::Message("No user name for the relay's user: spool files are not watched");
        return;
    }
    m_notify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Closes the descriptor on each way out of run(). Being a reference, `fd` also sets m_notify
    // back to -1, which Sleep understands as no inotify.
    struct Closer {
        int& fd;
        ~Closer()
        {
            if (fd >= 0)
                ::close(fd);
            fd = -1;
        }
    } closer{m_notify};
    m_watching = false;
    bool recovered = false;
    while (!m_shutdown) {
        if (!FolderUsable()) {
            if (!Sleep(1))
                return;
            continue;
        }
        // Done once, in the first round that finds the folder usable, since it may not exist at
        // the start. LoadKept comes first because RecoverClaims can call Reject, which looks in
        // the loaded entries.
        if (!recovered) {
            LoadKept();
            RecoverClaims();
            recovered = true;
        }
        const std::vector<std::pair<int, std::string>> jobs = ScanFolder();
        bool taken = false;
        for (const auto& job : jobs) {
            if (m_shutdown)
                return;
            // Examine stands on the left so that it runs for each job; with `taken` first, the
            // short circuit would skip all jobs after the first one taken.
            taken = Examine(job.second) == Intake::Taken || taken;
        }
        // Forget files being written that are gone.
        for (auto it = m_pending.begin(); it != m_pending.end();) {
            const bool listed = std::any_of(jobs.begin(), jobs.end(), [&](const auto& j) { return j.second == it->first; });
            it = listed ? std::next(it) : m_pending.erase(it);
        }
        // After a taken job the folder is scanned again without a wait, as more may have arrived
        // meanwhile. Otherwise the wait is m_waitStep seconds while a file is being written and
        // one second if none is.
        if (!taken && !Sleep(m_pending.empty() ? 1 : m_waitStep))
            return;
    }
}

// `this` goes to the watcher before the object is fully built, which works because the watcher
// only stores it and makes no call until Start has run the thread.
MessageTransport::MessageTransport(std::string watchDir, unsigned int waitStep, unsigned int waitLimit)
    : m_watcher(this, std::move(watchDir), waitStep, waitLimit), m_thread("SpoolWatcher")
{
}

MessageTransport::~MessageTransport()
{
    // The thread works inside m_watcher, so it has to be finished before the members are
    // destroyed.
    Stop();
}

void MessageTransport::Start()
{
    // A second Start while the thread runs does nothing, whereas starting a running Poco thread
    // throws.
    if (!m_thread.isRunning())
        m_thread.start(m_watcher);
}

void MessageTransport::Stop()
{
    // The flag has to be set before the join, or the join would wait for a loop that has no reason
    // to end. The wait lasts until a job in progress, including its OnNewJob call, is done.
    m_watcher.Shutdown();
    if (m_thread.isRunning())
        m_thread.join();
}

} // namespace PortMon
} // namespace PCR
} // namespace Corvanta
