#include "DOD/Util/TempFS.h"

#include "platform/System/PrivateTemp.h"
#include "platform/System/Process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace Util {

namespace {

const char kCompany[] = "Corvanta Software";

[[noreturn]] void Fail(TempFSFault fault, std::int64_t sec = 0, std::string description = std::string())
{
    TempFSFailure failure{fault, sec, std::move(description)};
    throw failure;
}

std::string Hex(std::uint32_t value, bool fixedDigits)
{
    char text[16];
    std::snprintf(text, sizeof text, fixedDigits ? "%08x" : "%x", static_cast<unsigned>(value));
    return text;
}

} // namespace

const std::string& TempFS::DirPath() const
{
    if (m_dirPath.empty())
        Fail(TempFSFault::NotInitialized);
    return m_dirPath;
}

void TempFS::SetDirPath(const std::string& given)
{
    std::string path;
    if (!given.empty()) {
        path = given;
        if (path.back() != '/')
            path += '/';
    } else {
        path = DefaultDirPath();
    }
    m_dirPath = path;
    SeedCounter();
    RemoveEndedProcessesFiles();
}

std::string TempFS::DefaultDirPath() const
{
    std::string systemTemp;
    if (int err = Platform::GetSystemTempDirPath(systemTemp))
        Fail(TempFSFault::NoSystemTempDir, err, std::strerror(err));

    std::string user;
    if (Platform::GetEffectiveUserName(user) != 0)
        Fail(TempFSFault::NoUserEntry, static_cast<std::int64_t>(::geteuid()));

    const std::vector<std::string> parts = {
        std::string(kCompany) + " (" + user + ")",
        m_traits.folderWord,
        std::to_string(m_traits.major) + "." + std::to_string(m_traits.minor),
    };
    std::string dir;
    if (int err = Platform::MakePrivateDirs(systemTemp, parts, dir))
        Fail(TempFSFault::DirCreate, err, std::strerror(err));
    return dir;
}

void TempFS::SeedCounter()
{
    // Where the names start only has to differ between runs; it protects
    // nothing, as every name is tested or created exclusively.
    std::uint32_t seed = 0;
    if (::getrandom(&seed, sizeof seed, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof seed))
        seed = static_cast<std::uint32_t>(std::time(nullptr)) ^ (static_cast<std::uint32_t>(::getpid()) << 16);
    m_counter = seed;
}

std::string TempFS::ProcessPrefix() const
{
    return DirPath() + m_traits.namePrefix + Hex(static_cast<std::uint32_t>(::getpid()), true) + "_";
}

std::string TempFS::BuildName(const std::string& prefix, const std::string& extension, std::uint32_t counter) const
{
    std::string name = ProcessPrefix();
    name += prefix;
    name += Hex(counter, m_traits.fixedCounterDigits);
    if (!extension.empty()) {
        name += '.';
        name += extension;
    }
    return name;
}

void TempFS::CheckNamePieces(const std::string& prefix, const std::string& extension) const
{
    DirPath();
    for (const std::string* piece : {&prefix, &extension})
        if (piece->find('/') != std::string::npos || piece->find('\0') != std::string::npos)
            Fail(TempFSFault::WrongParam);
}

std::string TempFS::ReserveName(const std::string& prefix, const std::string& extension)
{
    CheckNamePieces(prefix, extension);
    // Every counter value but the stored one, in order, wrapping at 2^32.
    for (std::uint32_t step = 1; step != 0; ++step) {
        const std::uint32_t candidate = m_counter + step;
        std::string name = BuildName(prefix, extension, candidate);
        struct stat st {};
        if (::lstat(name.c_str(), &st) == 0)
            continue;
        const int err = errno;
        if (err != ENOENT)
            Fail(TempFSFault::NameTest, err, std::strerror(err));
        m_counter = candidate;
        return name;
    }
    Fail(TempFSFault::NoFreeName);
}

std::string TempFS::CreateFile(const std::string& prefix, const std::string& extension, int& fd)
{
    CheckNamePieces(prefix, extension);
    for (std::uint32_t step = 1; step != 0; ++step) {
        const std::uint32_t candidate = m_counter + step;
        std::string name = BuildName(prefix, extension, candidate);
        const int err = Platform::CreatePrivateFile(name, fd);
        if (err == EEXIST)
            continue;
        m_counter = candidate;
        if (err)
            Fail(TempFSFault::FileCreate, err, name);
        return name;
    }
    Fail(TempFSFault::NoFreeName);
}

void TempFS::RemoveProcessFiles() const
{
    if (m_dirPath.empty())
        return;
    const std::string prefix = ProcessPrefix().substr(m_dirPath.size());
    RemoveMatching([&](const std::string& name) { return name.compare(0, prefix.size(), prefix) == 0; });
}

void TempFS::RemoveEndedProcessesFiles() const
{
    if (m_dirPath.empty())
        return;
    const std::string& start = m_traits.namePrefix;
    const std::uint32_t self = static_cast<std::uint32_t>(::getpid());
    RemoveMatching([&](const std::string& name) {
        // prefix, 8 hexadecimal digits of the process id, "_"
        if (name.size() < start.size() + 9 || name.compare(0, start.size(), start) != 0 ||
            name[start.size() + 8] != '_')
            return false;
        std::uint32_t pid = 0;
        for (std::size_t i = start.size(); i < start.size() + 8; ++i) {
            const char c = name[i];
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F'                               ? c - 'A' + 10
                                                                                   : -1;
            if (digit < 0)
                return false;
            pid = pid * 16 + std::uint32_t(digit);
        }
        return pid != self && pid > 0 && pid <= 0x7fffffffu && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
    });
}

template <typename Matches> void TempFS::RemoveMatching(Matches&& accept) const
{
    namespace fs = std::filesystem;
    std::vector<fs::path> matches;
    // Only entries named with the prefix, and what lies inside them, can
    // match: the folder's own entries are read through a small buffer of
    // the stack (a directory stream's buffer would be a large allocation,
    // which at the end of a process makes the allocator sweep every small
    // block freed before), and only folders that match are walked.
    const int dir = ::open(m_dirPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    alignas(8) char buffer[4096];
    bool failed = false;
    for (;;) {
        const ssize_t got = ::getdents64(dir, buffer, sizeof buffer);
        if (got <= 0) {
            failed = got < 0;
            break;
        }
        for (ssize_t at = 0; at < got && !failed;) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
            at += entry->d_reclen;
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            if (!accept(name))
                continue;
            const fs::path path = fs::path(m_dirPath) / name;
            matches.push_back(path);
            bool folder = entry->d_type == DT_DIR;
            if (entry->d_type == DT_UNKNOWN) {
                struct stat st;
                folder = ::fstatat(dir, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
            }
            if (!folder)
                continue;
            std::error_code ec;
            fs::recursive_directory_iterator it(path, fs::directory_options::none, ec);
            for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec))
                matches.push_back(it->path());
            // A walk that fails ends the search, as the folder's own did.
            failed = static_cast<bool>(ec);
        }
        if (failed)
            break;
    }
    ::close(dir);
    // Deepest first, so a folder of this process is empty by the time its
    // own turn comes.
    for (auto match = matches.rbegin(); match != matches.rend(); ++match) {
        std::error_code ignored;
        fs::remove(*match, ignored);
    }
}

} // namespace Util
} // namespace DOD
} // namespace Corvanta
