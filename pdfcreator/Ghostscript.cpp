#include "pdfcreator/Ghostscript.h"

#include "DOD/ADP/Helpers.h"
#include "pdfcreator/Options.h"
#include "pdfcreator/ProgressListener.h"
#include "pdfcreator/Util/File.h"
#include "pdfcreator/Util/FileSystem.h"
#include "pdfcreator/Util/Path.h"
#include "pdfcreator/Util/StringConv.h"
#include "platform/System/ScopedFd.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace Corvanta {
namespace PCR {

namespace {

std::atomic<unsigned> s_ProcessorTimeLimit{600};

// How often a running child is looked at for a cancel (its end is seen at
// once), and how long a child asked to end gets before it is killed.
constexpr auto kPollInterval = std::chrono::milliseconds(50);
constexpr auto kTerminateGrace = std::chrono::seconds(2);
// How much of the end of Ghostscript's output a failure carries.
constexpr off_t kOutputTail = 2048;

using Compression = Options::Compression;

const char* DownsampleType(Compression::ImageDownsample downsample)
{
    switch (downsample) {
    case Compression::DOWNSAMPLE_AVERAGE:
        return "/Average";
    case Compression::DOWNSAMPLE_SUBSAMPLE:
        return "/Subsample";
    default:
        return "/Bicubic";
    }
}

const char* JPEGQualityRow(Compression::ImageJPEGQuality quality)
{
    switch (quality) {
    case Compression::JPEG_QUALITY_MINIMUM:
        return "1.3 /Blend 1 /HSample [2 1 1 2] /VSample [2 1 1 2]";
    case Compression::JPEG_QUALITY_LOW:
        return "0.9 /Blend 1 /HSample [2 1 1 2] /VSample [2 1 1 2]";
    case Compression::JPEG_QUALITY_HIGH:
        return "0.25 /Blend 0 /HSample [1 1 1 1] /VSample [1 1 1 1]";
    case Compression::JPEG_QUALITY_MAXIMUM:
        return "0.1 /Blend 0 /HSample [1 1 1 1] /VSample [1 1 1 1]";
    default:
        return "0.5 /Blend 1 /HSample [2 1 1 2] /VSample [2 1 1 2]";
    }
}

// The switches of one colour or greyscale image group; a JPEG fragment is
// added to `fragments`.
void AddCGImageArguments(const Compression::CGImages& group, const std::string& kind, std::vector<std::string>& args,
                         std::vector<std::string>& fragments)
{
    if (group.GetCompression() == Compression::CG_COMPRESSION_OFF) {
        args.push_back("-dEncode" + kind + "Images=false");
    } else {
        args.push_back("-dEncode" + kind + "Images=true");
        switch (group.GetCompression()) {
        case Compression::CG_COMPRESSION_JPEG:
            args.push_back("-dAutoFilter" + kind + "Images=false");
            args.push_back("-d" + kind + "ImageFilter=/DCTEncode");
            fragments.push_back("<< /" + kind + "ImageDict << /QFactor " + JPEGQualityRow(group.GetQuality()) +
                                " >> >> setdistillerparams");
            break;
        case Compression::CG_COMPRESSION_ZIP:
            args.push_back("-dAutoFilter" + kind + "Images=false");
            args.push_back("-d" + kind + "ImageFilter=/FlateEncode");
            break;
        case Compression::CG_COMPRESSION_LZW:
            args.push_back("-dAutoFilter" + kind + "Images=false");
            args.push_back("-d" + kind + "ImageFilter=/LZWEncode");
            break;
        default:
            args.push_back("-dAutoFilter" + kind + "Images=true");
            break;
        }
    }
    if (group.GetDownsample() == Compression::DOWNSAMPLE_OFF) {
        args.push_back("-dDownsample" + kind + "Images=false");
    } else {
        args.push_back("-dDownsample" + kind + "Images=true");
        args.push_back("-d" + kind + "ImageDownsampleType=" + DownsampleType(group.GetDownsample()));
        args.push_back("-d" + kind + "ImageResolution=" + std::to_string(group.GetResolution()));
    }
}

// A PostScript literal string of the bytes, with the characters that would
// end it or change its meaning escaped.
std::string PSString(const std::string& bytes)
{
    std::string out = "(";
    for (unsigned char c : bytes) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7F) {
            char octal[5];
            std::snprintf(octal, sizeof octal, "\\%03o", c);
            out += octal;
        } else {
            out += char(c);
        }
    }
    return out + ")";
}

// The names of a ";"-separated font list, empty pieces dropped, blanks kept.
std::vector<std::string> SplitFontList(const std::wstring& list)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(L';', start);
        if (end == std::wstring::npos)
            end = list.size();
        if (end > start)
            names.push_back(ToU8(list.substr(start, end - start)));
        start = end + 1;
    }
    return names;
}

std::string FontArray(const std::vector<std::string>& names)
{
    std::string out = "[";
    for (const std::string& name : names)
        out += " " + PSString(name) + " cvn";
    return out + " ]";
}

// Child process that is ended and reaped when the guard goes, unless the
// run has already seen it end.
// Starts `program` in the folder `dir` with the null device as standard
// input, `logFd` as standard output and error, no other descriptor, default
// signal handling, no blocked signals, and SIGKILL as the signal it gets when
// the calling thread ends. Only async-signal-safe calls run between fork and
// exec; a failed exec reports its error number through a pipe. Returns 0
// with `pid` set, or the error number.
int SpawnChild(const std::string& program, const std::string& dir, int logFd, char* const* argv, char* const* envp,
               pid_t& pid)
{
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return errno;
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        return error;
    }
    if (child == 0) {
        int error = 0;
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
            ::_exit(127);
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        sigemptyset(&standard.sa_mask);
        for (int signal = 1; signal < NSIG; ++signal)
            if (signal != SIGKILL && signal != SIGSTOP)
                ::sigaction(signal, &standard, nullptr);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (::chdir(dir.c_str()) != 0 || null < 0 || ::dup2(null, 0) < 0 || ::dup2(logFd, 1) < 0 ||
            ::dup2(logFd, 2) < 0)
            error = errno ? errno : EIO;
        if (error == 0) {
            // Everything above 2 goes, but the report pipe closes only at exec.
            for (int fd = 3; fd < report[1]; ++fd)
                ::close(fd);
            ::syscall(SYS_close_range, static_cast<unsigned>(report[1]) + 1, ~0U, 0);
            ::execve(program.c_str(), argv, envp);
            error = errno;
        }
        while (::write(report[1], &error, sizeof error) < 0 && errno == EINTR) {
        }
        ::_exit(127);
    }
    ::close(report[1]);
    int error = 0;
    ssize_t got;
    while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    if (got == static_cast<ssize_t>(sizeof error) && error != 0) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        return error;
    }
    pid = child;
    return 0;
}

class ChildGuard {
public:
    explicit ChildGuard(pid_t pid) : m_pid(pid) {}
    ~ChildGuard()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    ChildGuard(const ChildGuard&) = delete;
    ChildGuard& operator=(const ChildGuard&) = delete;
    void Ended() { m_pid = -1; }

private:
    pid_t m_pid;
};

// A folder removed with everything in it when the guard goes; failures are
// swallowed. Links inside are removed, never followed.
class FolderAutoRemove {
public:
    explicit FolderAutoRemove(std::string path) : m_path(std::move(path)) {}
    ~FolderAutoRemove()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    FolderAutoRemove(const FolderAutoRemove&) = delete;
    FolderAutoRemove& operator=(const FolderAutoRemove&) = delete;

private:
    std::string m_path;
};

// Whether the entry "NAME=value" is one the child inherits.
bool InheritedVariable(const std::string& entry, std::string& name)
{
    const std::size_t equals = entry.find('=');
    if (equals == std::string::npos || equals == 0)
        return false;
    name = entry.substr(0, equals);
    return name == "PATH" || name == "LANG" || name == "HOME" || name.compare(0, 3, "LC_") == 0;
}

// `path` made absolute against this process's current folder, which the
// child does not share; an absolute path stays as it is. ERR_UNKNOWN when the
// current folder cannot be named.
std::string Absolute(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    std::unique_ptr<char, decltype(&std::free)> current(::getcwd(nullptr, 0), &std::free);
    if (!current)
        throw Error(ERR_UNKNOWN, CORVANTA_HERE, errno, std::strerror(errno));
    std::string absolute = current.get();
    if (absolute.empty() || absolute.back() != '/')
        absolute += '/';
    return absolute + path;
}

std::wstring Absolute(const std::wstring& path)
{
    return ToWStr(Absolute(ToU8(path)));
}

std::vector<std::wstring> Absolute(std::vector<std::wstring> paths)
{
    for (std::wstring& path : paths)
        path = Absolute(path);
    return paths;
}

// Writes every byte; ERR_FILE_IO when that fails.
void WriteAll(int fd, const char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw Error(ERR_FILE_IO, CORVANTA_HERE, n < 0 ? errno : EIO);
        done += std::size_t(n);
    }
}

// Writes the whole text to a new private temporary file and returns its path;
// the caller's guard removes it.
std::wstring WriteTempFile(const std::wstring& prefix, const std::wstring& extension, const std::string& text,
                           FilesAutoRemove& guard)
{
    int fd = -1;
    const std::wstring path = CreateTempFile(prefix, extension, fd);
    Platform::ScopedFd file(fd);
    guard.Add(path);
    WriteAll(file.Get(), text.data(), text.size());
    if (::close(file.Release()) != 0)
        throw Error(ERR_FILE_IO, CORVANTA_HERE, errno);
    return path;
}

// Copies every file of a merge list into private temporary files.
std::vector<std::wstring> CopyMergeFiles(const std::wstring& list, FilesAutoRemove& guard)
{
    std::vector<std::wstring> files;
    PopulateMergeFileArray(list, files);
    std::vector<std::wstring> copies;
    for (const std::wstring& file : files) {
        copies.push_back(CopyToTempFile(file, L"mrb", L"pdf"));
        guard.Add(copies.back());
    }
    return copies;
}

// The last bytes of the child's output, control characters made blanks.
std::string OutputTail(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return std::string();
    const off_t start = st.st_size > kOutputTail ? st.st_size - kOutputTail : 0;
    std::string tail(std::size_t(st.st_size - start), '\0');
    const ssize_t got = ::pread(fd, &tail[0], tail.size(), start);
    tail.resize(got > 0 ? std::size_t(got) : 0);
    for (char& c : tail)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    const std::size_t first = tail.find_first_not_of(' ');
    const std::size_t last = tail.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : tail.substr(first, last - first + 1);
}

// Asks the child to end, kills it when it has not ended after the grace
// period, and reaps it. Returns the error number of a failed SIGTERM.
int EndChild(pid_t pid)
{
    const int err = ::kill(pid, SIGTERM) == 0 ? 0 : errno;
    const auto deadline = std::chrono::steady_clock::now() + kTerminateGrace;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (WaitChildProcess(pid, false, status))
            return err;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    WaitChildProcess(pid, true, status);
    return err;
}

} // namespace

std::string FindGS(const std::string& searchPath)
{
    std::size_t start = 0;
    while (start <= searchPath.size()) {
        std::size_t end = searchPath.find(':', start);
        if (end == std::string::npos)
            end = searchPath.size();
        std::string dir = searchPath.substr(start, end - start);
        if (dir.empty())
            dir = ".";
        const std::string candidate = dir + "/gs";
        struct stat st;
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    throw Error(ERR_NO_GS, CORVANTA_HERE);
}

std::string FindGS()
{
    const char* path = std::getenv("PATH");
    return FindGS(path ? path : "/usr/bin:/bin");
}

std::vector<std::string> BuildGSArguments(const Options& options, const std::wstring& input, const std::wstring& output,
                                          const std::vector<std::wstring>& mergeBefore,
                                          const std::vector<std::wstring>& mergeAfter, const std::wstring& pdfmarks)
{
    std::vector<std::string> args{"-dSAFER"};
    std::vector<std::string> fragments;
    const Compression& compression = options.GetCompression();
    AddCGImageArguments(compression.GetColorImages(), "Color", args, fragments);
    AddCGImageArguments(compression.GetGreyscaleImages(), "Gray", args, fragments);

    const Compression::MonochromeImages& mono = compression.GetMonochromeImages();
    if (mono.GetCompression() == Compression::MonochromeImages::MONO_COMPRESSION_OFF) {
        args.push_back("-dEncodeMonoImages=false");
    } else {
        args.push_back("-dEncodeMonoImages=true");
        args.push_back("-dAutoFilterMonoImages=false");
        switch (mono.GetCompression()) {
        case Compression::MonochromeImages::MONO_COMPRESSION_CCITT:
            args.push_back("-dMonoImageFilter=/CCITTFaxEncode");
            break;
        case Compression::MonochromeImages::MONO_COMPRESSION_RUN_LENGTH:
            args.push_back("-dMonoImageFilter=/RunLengthEncode");
            break;
        case Compression::MonochromeImages::MONO_COMPRESSION_ZIP:
            args.push_back("-dMonoImageFilter=/FlateEncode");
            break;
        default:
            args.push_back("-dMonoImageFilter=/LZWEncode");
            break;
        }
    }
    if (mono.GetDownsample() == Compression::DOWNSAMPLE_OFF) {
        args.push_back("-dDownsampleMonoImages=false");
    } else {
        args.push_back("-dDownsampleMonoImages=true");
        args.push_back(std::string("-dMonoImageDownsampleType=") + DownsampleType(mono.GetDownsample()));
        args.push_back("-dMonoImageResolution=" + std::to_string(mono.GetResolution()));
    }

    if (compression.GetCompressText())
        args.push_back("-dASCII85EncodePages=true");

    const Options::Fonts& fonts = options.GetFonts();
    if (fonts.GetEmbedAllFonts()) {
        args.push_back("-dEmbedAllFonts=true");
    } else {
        args.push_back("-dEmbedAllFonts=false");
        const std::vector<std::string> always = SplitFontList(fonts.GetUseAlwaysList());
        const std::vector<std::string> never = SplitFontList(fonts.GetUseNeverList());
        if (!always.empty() || !never.empty()) {
            std::string fragment = "<<";
            if (!always.empty())
                fragment += " /AlwaysEmbed " + FontArray(always);
            if (!never.empty())
                fragment += " /NeverEmbed " + FontArray(never);
            fragments.push_back(fragment + " >> setdistillerparams");
        }
    }
    if (fonts.GetSubsetFonts()) {
        args.push_back("-dSubsetFonts=true");
        args.push_back("-dMaxSubsetPct=" + std::to_string(fonts.GetPercentage()));
    } else {
        args.push_back("-dSubsetFonts=false");
    }

    switch (options.GetColor().GetColorModel()) {
    case Options::Color::COLOR_MODEL_CMYK:
        args.push_back("-dProcessColorModel=/DeviceCMYK");
        break;
    case Options::Color::COLOR_MODEL_GRAY:
        args.push_back("-dProcessColorModel=/DeviceGray");
        break;
    default:
        args.push_back("-dProcessColorModel=/DeviceRGB");
        break;
    }
    if (options.GetColor().GetConvertCMYK2RGB())
        args.push_back("-dConvertCMYKImagesToRGB=true");

    for (const char* fixed : {"-sDEVICE=pdfwrite", "-q", "-dCompatibilityLevel=1.7", "-dNOPAUSE", "-dBATCH"})
        args.push_back(fixed);
    args.push_back("-sOutputFile=" + ToU8(output));

    for (const std::string& fragment : fragments) {
        args.push_back("-c");
        args.push_back(fragment);
    }
    args.push_back("-c");
    args.push_back("save pop");
    args.push_back("-f");
    for (const std::wstring& file : mergeBefore)
        args.push_back(ToU8(file));
    args.push_back(ToU8(input));
    for (const std::wstring& file : mergeAfter)
        args.push_back(ToU8(file));
    args.push_back(ToU8(pdfmarks));
    return args;
}

std::vector<std::string> BuildGSEnvironment(const char* const* parent, const std::string& jobDir)
{
    std::vector<std::string> environment;
    std::vector<std::string> names;
    for (const char* const* entry = parent; entry && *entry; ++entry) {
        std::string name;
        if (!InheritedVariable(*entry, name) || std::find(names.begin(), names.end(), name) != names.end())
            continue;
        names.push_back(name);
        environment.emplace_back(*entry);
    }
    for (const char* name : {"TMPDIR", "TMP", "TEMP"})
        environment.push_back(std::string(name) + "=" + jobDir);
    return environment;
}

std::string BuildPdfmarks(const Options& options)
{
    const Options::Document& info = options.GetDocument();
    std::string text = "[ ";
    text +=
        "/Title " + (info.GetTitle().empty() ? std::string("(Document)") : EncodeTextString(info.GetTitle())) + "\n";
    text += "/Author " + (info.GetAuthor().empty() ? std::string("( )") : EncodeTextString(info.GetAuthor())) + "\n";
    if (!info.GetSubject().empty())
        text += "/Subject " + EncodeTextString(info.GetSubject()) + "\n";
    if (!info.GetKeywords().empty())
        text += "/Keywords " + EncodeTextString(info.GetKeywords()) + "\n";
    return text + "/DOCINFO pdfmark";
}

void SetGSProcessorTimeLimit(unsigned seconds)
{
    s_ProcessorTimeLimit = seconds;
}

unsigned GetGSProcessorTimeLimit()
{
    return s_ProcessorTimeLimit;
}

void ExecuteGS(const Options& options, const std::wstring& input, const std::wstring& output,
               ProgressListener* listener)
{
    // The child runs in a folder of its own: every path it gets is absolute.
    const std::string program = Absolute(FindGS());

    FilesAutoRemove files;
    const std::vector<std::wstring> before = CopyMergeFiles(options.GetMisc().GetMergeBeforeList(), files);
    const std::vector<std::wstring> after = CopyMergeFiles(options.GetMisc().GetMergeAfterList(), files);
    const std::wstring pdfmarks = WriteTempFile(L"gs", L"pdfmarks", BuildPdfmarks(options), files);

    int logFd = -1;
    files.Add(CreateTempFile(L"gs", L"log", logFd));
    Platform::ScopedFd log(logFd);

    // The run's own folder; removed after the child is gone (the guard of the
    // child is made later, so it goes first).
    const std::string jobDir = Absolute(ToU8(CreateTempDir(L"gs")));
    FolderAutoRemove jobDirGuard(jobDir);

    std::vector<std::string> args = BuildGSArguments(options, Absolute(input), Absolute(output), Absolute(before),
                                                     Absolute(after), Absolute(pdfmarks));
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    std::vector<std::string> environment = BuildGSEnvironment(environ, jobDir);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(&entry[0]);
    envp.push_back(nullptr);

    // The child gets the null device as input, the private log as output and
    // errors, no other descriptor, its folder as working directory, default
    // signal handling and no blocked signals. It is killed when the thread
    // that starts it (the one that waits for it below) ends, also when the
    // whole program is killed: no conversion outlives its program.
    pid_t pid = -1;
    const int spawnError = SpawnChild(program, jobDir, log.Get(), argv.data(), envp.data(), pid);
    if (spawnError != 0)
        throw Error(ERR_PROC_CREATE, CORVANTA_HERE, spawnError, "Cannot create GS process");
    ChildGuard child(pid);

    if (const unsigned limit = s_ProcessorTimeLimit) {
        // The soft limit sends SIGXCPU, the hard one a second later SIGKILL.
        const struct rlimit cpu = {rlim_t(limit), rlim_t(limit) + 1};
        ::prlimit(pid, RLIMIT_CPU, &cpu, nullptr);
    }

    // The child's process descriptor becomes readable when it ends, so the
    // wait between looks ends with it; without one (an older kernel) the
    // wait is the whole interval.
    // (The system call itself: this C library's header of it cannot be used
    // from C++.)
    const Platform::ScopedFd ended(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    int status = 0;
    for (;;) {
        if (WaitChildProcess(pid, false, status))
            break;
        if (listener && listener->Abort()) {
            const int err = EndChild(pid);
            child.Ended();
            Error aborted(ERR_ABORTED, CORVANTA_HERE);
            if (err != 0)
                aborted.Push(Error(ERR_UNKNOWN, CORVANTA_HERE, err, "Cannot terminate GS process"));
            throw aborted;
        }
        if (ended.Get() >= 0) {
            pollfd ready{ended.Get(), POLLIN, 0};
            ::poll(&ready, 1, int(std::chrono::duration_cast<std::chrono::milliseconds>(kPollInterval).count()));
        } else {
            std::this_thread::sleep_for(kPollInterval);
        }
    }
    child.Ended();

    if (WIFSIGNALED(status))
        throw Error(ERR_PROC_GET_EXIT_CODE, CORVANTA_HERE, WTERMSIG(status), OutputTail(log.Get()));
    // A failed write of Ghostscript's output (a full disk, a file size
    // limit: "ERROR: ioerror (-12) on closing pdfwrite device") leaves a
    // cut-off file, often with status 0: a failure to write, not one of the
    // job's content.
    const std::string tail = OutputTail(log.Get());
    if (tail.find("ERROR: ioerror") != std::string::npos && tail.find("pdfwrite device") != std::string::npos) {
        Error written(ERR_FILE_IO, CORVANTA_HERE, EIO, ToU8(output));
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
            written.Push(Error(ERR_PROC_FAILED, CORVANTA_HERE, WEXITSTATUS(status), tail));
        throw written;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        throw Error(ERR_PROC_FAILED, CORVANTA_HERE, WEXITSTATUS(status), tail);
}

bool WaitChildProcess(pid_t child, bool wait, int& status)
{
    status = 0;
    for (;;) {
        const pid_t result = ::waitpid(child, &status, wait ? 0 : WNOHANG);
        if (result == child)
            return true;
        if (result == 0)
            return false;
        if (result < 0) {
            if (errno == ECHILD) {
                status = 0;
                return true;
            }
            if (errno != EINTR)
                throw Error(ERR_WAIT, CORVANTA_HERE, errno);
        }
    }
}

std::string EncodeTextString(const std::wstring& text)
{
    const std::u16string units = ToU16(text);
    std::string literal = "(";
    for (char16_t unit : units) {
        unsigned char byte = 0;
        if (!DOD::ADP::Helpers::PDFDocEncodingEncode(static_cast<unsigned short>(unit), byte)) {
            static const char kHex[] = "0123456789ABCDEF";
            std::string hex = "<FEFF";
            for (char16_t u : units)
                for (int shift = 12; shift >= 0; shift -= 4)
                    hex += kHex[(u >> shift) & 0xF];
            return hex + ">";
        }
        if (byte == '(' || byte == ')' || byte == '\\')
            literal += '\\';
        literal += char(byte);
    }
    return literal + ")";
}

int PopulateMergeFileArray(std::wstring list, std::vector<std::wstring>& files)
{
    files.clear();
    for (;;) {
        const std::size_t open = list.find(L'"');
        if (open == std::wstring::npos || open + 1 >= list.size())
            break;
        const std::size_t close = list.find(L'"', open + 1);
        if (close == std::wstring::npos)
            break;
        if (close > open + 1)
            files.push_back(list.substr(open + 1, close - open - 1));
        list.erase(0, close + 1);
    }
    return int(files.size());
}

void CreateMergeFileList(const std::vector<std::wstring>& files, std::wstring& list)
{
    list.clear();
    for (const std::wstring& file : files) {
        if (!list.empty())
            list += L' ';
        list += L'"' + file + L'"';
    }
}

std::wstring CopyToTempFile(const std::wstring& source, const std::wstring& prefix, const std::wstring& extension)
{
    Platform::ScopedFd in(::open(ToU8(source).c_str(), O_RDONLY | O_CLOEXEC));
    if (in.Get() < 0)
        throw Error(ERR_FILE_OPEN, CORVANTA_HERE, errno, ToU8(source));
    int fd = -1;
    const std::wstring path = CreateTempFile(prefix, extension, fd);
    Platform::ScopedFd out(fd);
    FileAutoRemove guard(path);
    std::string buffer(1 << 16, '\0');
    for (;;) {
        const ssize_t got = ::read(in.Get(), &buffer[0], buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw Error(ERR_FILE_IO, CORVANTA_HERE, errno);
        if (got == 0)
            break;
        WriteAll(out.Get(), buffer.data(), std::size_t(got));
    }
    if (::close(out.Release()) != 0)
        throw Error(ERR_FILE_IO, CORVANTA_HERE, errno);
    guard.Detach();
    return path;
}

} // namespace PCR
} // namespace Corvanta
