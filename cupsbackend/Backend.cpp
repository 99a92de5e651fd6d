#include "cupsbackend/Backend.h"

#include "cupsbackend/DeviceLine.h"
#include "cupsbackend/PieceReader.h"
#include "cupsbackend/SpoolFile.h"

#include <cups/cups.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Corvanta {
namespace CupsBackend {

namespace {

// Longest argument and piece text in a log line: the scheduler reads log
// lines, not documents.
constexpr std::size_t kMaxLoggedText = 1024;
constexpr std::size_t kMaxLoggedPiece = 256;

volatile std::sig_atomic_t g_stop = 0;

extern "C" void OnTerminate(int)
{
    g_stop = 1;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

int ListDevice(const char* backendName, Log& log)
{
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests(&dests);
    std::vector<Destination> destinations;
    destinations.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
    for (int i = 0; i < count; ++i) {
        Destination destination;
        for (int k = 0; k < dests[i].num_options; ++k) {
            const cups_option_t& option = dests[i].options[k];
            destination.options.emplace_back(option.name ? option.name : "", option.value ? option.value : "");
        }
        destinations.push_back(std::move(destination));
    }
    cupsFreeDests(count, dests);

    const std::optional<std::string> line = FindDeviceLine(destinations, backendName, CORVPCR3_MANUFACTURER);
    if (!line)
        return kExitCancel;
    if (std::fputs(line->c_str(), stdout) == EOF || std::fputc('\n', stdout) == EOF || std::fflush(stdout) != 0)
        return kExitCancel;
    log.Line("DEBUG: Sent printer description to cups daemon: %s\n", line->c_str());
    return kExitOk;
}

} // namespace

void Log::Line(const char* format, ...)
{
    char small[512];
    std::va_list args;
    va_start(args, format);
    const int size = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (size < 0)
        return;
    std::string text;
    if (static_cast<std::size_t>(size) < sizeof small) {
        text.assign(small, static_cast<std::size_t>(size));
    } else {
        text.resize(static_cast<std::size_t>(size) + 1);
        va_start(args, format);
        std::vsnprintf(text.data(), text.size(), format, args);
        va_end(args);
        text.resize(static_cast<std::size_t>(size));
    }
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return; // nowhere else to report it
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

namespace {

// Comment lines that open and close a block whose lines are data, not
// document structure: an "%%EOF" inside one ends an embedded figure, not the
// job's document.
constexpr std::string_view kBlockStarts[] = {"%%BeginDocument", "%%BeginData", "%%BeginBinary"};
constexpr std::string_view kBlockEnds[] = {"%%EndDocument", "%%EndData", "%%EndBinary"};

bool StartsWithAny(std::string_view text, const std::string_view (&prefixes)[3])
{
    for (const std::string_view prefix : prefixes)
        if (StartsWith(text, prefix))
            return true;
    return false;
}

// A line of a printer-control language, not PostScript.
bool IsPrinterControl(std::string_view piece)
{
    return StartsWith(piece, "\x1b%-12345X") || StartsWith(piece, "@PJL") || StartsWith(piece, "\x04");
}

// The closing descriptors of the spool folders, however SpoolJob returns.
struct FolderDescriptors {
    int root = -1;
    int user = -1;
    ~FolderDescriptors()
    {
        if (user >= 0)
            ::close(user);
        if (root >= 0)
            ::close(root);
    }
};

} // namespace

std::string SpoolDirFromEnvironment()
{
    std::string dir = kDefaultSpoolDir;
    if (const char* value = std::getenv(kSpoolDirVariable); value && value[0] == '/')
        dir = value;
    if (dir.back() != '/')
        dir += '/';
    return dir;
}

int SpoolJob(const JobRequest& job, Log& log)
{
    // The print relay takes only "<digits>.ps" without leading zeros:
    // anything else would never be taken.
    if (!IsJobId(job.jobId)) {
        log.Line("CRIT: Job id is not a number, job refused\n");
        return kExitCancel;
    }
    std::string path;
    switch (BuildSpoolPath(job.spoolDir, job.user, job.jobId, path)) {
    case SpoolPathResult::Ok:
        break;
    case SpoolPathResult::HasSlash:
        log.Line("CRIT: User name or job id contains \"/\" or is empty, job refused\n");
        return kExitCancel;
    case SpoolPathResult::TooLong:
        log.Line("CRIT: Spool file path longer than %zu bytes, job refused\n", kMaxSpoolPath);
        return kExitCancel;
    }
    // A file for a user without an account could never be handed over.
    errno = 0;
    const struct passwd* account = ::getpwnam(job.user.c_str());
    if (!account) {
        log.Line("DEBUG: getpwnam() errno: %i\n", errno);
        log.Line("CRIT: User has no account, job refused\n");
        return kExitCancel;
    }
    const uid_t uid = account->pw_uid;
    const gid_t userGroup = account->pw_gid;

    // The path holds the user name as the scheduler passed it: log lines get
    // it without control characters.
    const std::string shown = Printable(path, kMaxLoggedText);
    const std::string shownDir = Printable(job.spoolDir, kMaxLoggedText);
    FolderDescriptors folders;
    int error = 0;
    folders.root = OpenSpoolRoot(job.spoolDir, error);
    if (folders.root < 0) {
        log.Line("CRIT: Spool folder cannot be used, errno: %i [%s]\n", error, shownDir.c_str());
        return kExitCancel;
    }
    folders.user = OpenUserSpoolDir(folders.root, job.user, uid, userGroup, error);
    if (folders.user < 0) {
        log.Line("CRIT: The user's spool folder cannot be used, errno: %i [%s%s]\n", error, shownDir.c_str(),
                 Printable(job.user, kMaxLoggedText).c_str());
        return kExitCancel;
    }
    SpoolFile file(job.stop);
    if (const int failed = file.Create(folders.user, job.jobId + ".ps", path)) {
        log.Line("CRIT: open() errno: %i [%s]\n", failed, shown.c_str());
        return kExitCancel;
    }
    log.Line("DEBUG: Spooling to \"%s\" started\n", shown.c_str());

    // Every return below before Close() leaves `file` to remove the partial
    // spool file in its destructor.
    PieceReader reader(job.inputFd, job.stop);
    bool first = true;       // no piece read yet
    bool titleWritten = false;
    bool lineStart = true;   // the next piece begins a line
    bool inDocument = true;  // between a "%!PS" line and its document's end
    int blockDepth = 0;      // open embedded documents and data blocks
    for (;;) {
        if (job.stop && *job.stop) {
            log.Line("CRIT: Job stopped by a signal [%s]\n", shown.c_str());
            return kExitCancel;
        }
        std::string_view piece;
        const PieceReader::Result result = reader.Next(piece);
        if (result == PieceReader::Result::End)
            break;
        if (result == PieceReader::Result::Error) {
            log.Line("CRIT: read() errno: %i [%s]\n", reader.Errno(), shown.c_str());
            return kExitCancel;
        }
        const bool atLineStart = lineStart;
        lineStart = piece.back() == '\n';
        if (first) {
            first = false;
            if (!StartsWith(piece, "%!PS")) {
                log.Line("CRIT: Job data is not PostScript (the queue needs a PostScript PPD) [%s]\n",
                         shown.c_str());
                return kExitCancel;
            }
        } else if (!inDocument) {
            // After a document's end a printer-control trailer (a PJL
            // universal exit, PJL commands, ^D) is dropped; anything else
            // goes on the job: CUPS's filters write each further file of a
            // job after the first one's end.
            if (atLineStart && IsPrinterControl(piece))
                continue;
            inDocument = true;
        } else if (atLineStart) {
            if (StartsWithAny(piece, kBlockStarts))
                ++blockDepth;
            else if (blockDepth > 0 && StartsWithAny(piece, kBlockEnds))
                --blockDepth;
            else if (blockDepth == 0 && StartsWith(piece, "%%EOF"))
                inDocument = false;
        }
        if (const int failed = file.Write(piece.data(), piece.size())) {
            log.Line("CRIT: write(1) errno: %i [%s] [%s]\n", failed, shown.c_str(),
                     Printable(piece, kMaxLoggedPiece).c_str());
            return kExitCancel;
        }
        if (!titleWritten) {
            // Directly after the "%!PS" header: the relay reads line two.
            const std::string titleLine = MakeTitleLine(job.title);
            if (const int failed = file.Write(titleLine.data(), titleLine.size())) {
                log.Line("CRIT: write(2) errno: %i [%s] [%s]\n", failed, shown.c_str(),
                         Printable(titleLine, kMaxLoggedText).c_str());
                return kExitCancel;
            }
            titleWritten = true;
        }
    }
    if (first) {
        log.Line("CRIT: Job has no data [%s]\n", shown.c_str());
        return kExitCancel;
    }

    // A cancel that came while the last read waited, as the input ended,
    // still cancels: the job is not handed over.
    if (job.stop && *job.stop) {
        log.Line("CRIT: Job stopped by a signal [%s]\n", shown.c_str());
        return kExitCancel;
    }

    // Mode and owner are set on the open descriptor, never by name.
    if (const int failed = file.SetMode(S_IRUSR | S_IWUSR)) {
        log.Line("CRIT: fchmod() errno: %i [%s]\n", failed, shown.c_str());
        return kExitCancel;
    }
    const gid_t gid = ::getegid();
    if (const int failed = file.SetOwner(uid, gid))
        log.Line("CRIT: chown( \"%s\", %i, %i ) errno: %i\n", shown.c_str(), static_cast<int>(uid),
                 static_cast<int>(gid), failed);
    else
        log.Line("DEBUG: Spool file owner changed successfuly to %s\n", Printable(job.user, kMaxLoggedText).c_str());
    if (const int failed = file.Close()) {
        log.Line("CRIT: close() errno: %i [%s]\n", failed, shown.c_str());
        return kExitCancel;
    }
    log.Line("DEBUG: Spooling finished\n");
    log.Line("DEBUG: Spooled: %s\n", shown.c_str());
    return kExitOk;
}

namespace {

// Started with standard input, output or error closed, the first file the
// backend opens would take that number, and its log lines or the device line
// would go into the spool file: such descriptors are opened on /dev/null
// first.
void EnsureStandardDescriptors()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int null = ::open("/dev/null", O_RDWR);
        if (null < 0)
            std::_Exit(kExitCancel); // nowhere safe to write to
        if (null != fd) {
            // The lowest free number is `fd`; anything else means it was
            // taken meanwhile, which a single thread rules out.
            ::close(null);
            std::_Exit(kExitCancel);
        }
    }
}

} // namespace

int RunBackend(int argc, char* argv[])
{
    EnsureStandardDescriptors();
    std::signal(SIGPIPE, SIG_IGN);
    // A cancelled job ends with SIGTERM: let it interrupt reads and writes
    // (no SA_RESTART) so the partial spool file is removed on the way out.
    struct sigaction action {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);

    Log log(STDERR_FILENO);
    log.Line("DEBUG: ------ %5i ------\n", static_cast<int>(::getpid()));
    for (int i = 0; i < argc; ++i)
        log.Line("DEBUG: arg[%i] = %s\n", i, Printable(argv[i] ? argv[i] : "", kMaxLoggedText).c_str());

    if (::setuid(0) != 0) {
        log.Line("CRIT: Must be root\n");
        return kExitCancel;
    }
    if (argc == 1)
        return ListDevice(argv[0] ? argv[0] : "", log);
    if (argc != 6 && argc != 7) {
        log.Line("DEBUG: Usage: corvpcr3 job-id user title copies options [file]\n");
        return kExitCancel;
    }

    JobRequest job;
    job.spoolDir = SpoolDirFromEnvironment();
    job.jobId = argv[1];
    job.user = argv[2];
    job.title = argv[3];
    job.stop = &g_stop;
    // Copies (argv[4]) and options (argv[5]) are only logged: the job is
    // spooled once, as it came.
    int input = STDIN_FILENO;
    if (argc == 7) {
        const std::string name = Printable(argv[6], kMaxLoggedText);
        log.Line("DEBUG: Reading from: %s\n", name.c_str());
        input = ::open(argv[6], O_RDONLY | O_CLOEXEC);
        if (input < 0) {
            log.Line("CRIT: open() errno: %i [%s]\n", errno, name.c_str());
            return kExitCancel;
        }
    } else {
        log.Line("DEBUG: Reading from: stdin\n");
    }
    job.inputFd = input;
    const int status = SpoolJob(job, log);
    if (input != STDIN_FILENO)
        ::close(input);
    return status;
}

} // namespace CupsBackend
} // namespace Corvanta
