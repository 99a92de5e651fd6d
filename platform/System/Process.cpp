#include "platform/System/Process.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <link.h>
#include <mutex>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace Corvanta {
namespace Platform {

const char* const kProgramDirEnv = "CORVANTA_PROGRAM_DIR";

namespace {

// readlink(2) into a std::string.
int ReadLink(const char* path, std::string& target)
{
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        const ssize_t got = ::readlink(path, buffer.data(), buffer.size());
        if (got < 0)
            return errno;
        if (static_cast<std::size_t>(got) < buffer.size()) {
            target.assign(buffer.data(), static_cast<std::size_t>(got));
            return 0;
        }
        if (buffer.size() >= (1u << 20))
            return ENAMETOOLONG;
        buffer.resize(buffer.size() * 2);
    }
}

// realpath(3) into a std::string.
int ResolvePath(const char* path, std::string& resolved)
{
    char* buffer = ::realpath(path, nullptr);
    if (!buffer)
        return errno ? errno : ENOENT;
    resolved.assign(buffer);
    std::free(buffer);
    return 0;
}

std::string DirectoryOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A file that was removed or replaced while it ran (a rebuild, a package
// upgrade) no longer resolves, but its folder does: the resolved folder
// followed by the file's name.
int ResolveInFolder(const std::string& path, std::string& resolved)
{
    const std::string::size_type slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    if (name.empty() || name == "." || name == "..")
        return ENOENT;
    std::string dir;
    if (int err = ResolvePath(folder.c_str(), dir))
        return err;
    if (dir.back() != '/')
        dir += '/';
    resolved = dir + name;
    return 0;
}

// The program's directory given its resolved path: the override first.
void ProgramDirOf(const std::string& exe, std::string& dir)
{
    const char* override = std::getenv(kProgramDirEnv);
    if (override && *override) {
        dir = override;
        if (dir.back() != '/')
            dir += '/';
        return;
    }
    dir = DirectoryOf(exe);
}

// GetModulePath; `isProgram` tells whether the image is the program itself.
int ModulePath(const void* address, std::string& path, bool& isProgram)
{
    Dl_info info{};
    struct link_map* map = nullptr;
    if (!::dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP))
        return ENOENT;
    // For the program itself the loader reports argv[0], which may be a bare
    // name looked up on the PATH or relative to a directory left long ago;
    // the kernel's own link is the reliable answer there.
    isProgram = (map && map->l_name && map->l_name[0] == '\0') || !info.dli_fname || !*info.dli_fname;
    if (isProgram)
        return GetExecutablePath(path);
    const int err = ResolvePath(info.dli_fname, path);
    return err == ENOENT ? ResolveInFolder(info.dli_fname, path) : err;
}

} // namespace

int GetExecutablePath(std::string& path)
{
    // The kernel's link to the running image: already absolute, and resolving
    // it removes any symbolic links on the way to the file.
    const int err = ResolvePath("/proc/self/exe", path);
    if (err != ENOENT)
        return err;
    // The program's file was removed since it started, or replaced by
    // another (a rebuild, an upgrade, which remove the old file first): the
    // link names it with " (deleted)" added, in the folder it ran from.
    std::string link;
    if (int linkErr = ReadLink("/proc/self/exe", link))
        return linkErr;
    return RemovedProgramPath(link, path);
}

int RemovedProgramPath(const std::string& link, std::string& path)
{
    static const std::string kDeleted = " (deleted)";
    std::string named = link;
    if (named.size() > kDeleted.size() && named.compare(named.size() - kDeleted.size(), kDeleted.size(), kDeleted) == 0)
        named.resize(named.size() - kDeleted.size());
    if (named.empty() || named.front() != '/')
        return ENOENT;
    return ResolveInFolder(named, path);
}

int GetProgramDirPath(std::string& dir)
{
    const char* override = std::getenv(kProgramDirEnv);
    std::string exe;
    if (!override || !*override)
        if (int err = GetExecutablePath(exe))
            return err;
    ProgramDirOf(exe, dir);
    return 0;
}

int GetModulePath(const void* address, std::string& path)
{
    bool isProgram = false;
    return ModulePath(address, path, isProgram);
}

int GetModuleDirPath(const void* address, std::string& dir)
{
    std::string module;
    bool isProgram = false;
    if (int err = ModulePath(address, module, isProgram))
        return err;
    // The program's own path was resolved just now: not again.
    std::string exe;
    if (isProgram || (GetExecutablePath(exe) == 0 && exe == module)) {
        ProgramDirOf(module, dir);
        return 0;
    }
    dir = DirectoryOf(module);
    return 0;
}

int GetEffectiveUserName(std::string& name)
{
    const uid_t uid = ::geteuid();
    // Each engine's start names its folders after the user: the database is
    // asked once per effective user id (an answer that failed is not kept).
    static std::mutex lock;
    static bool known = false;
    static uid_t knownUid = 0;
    static std::string knownName;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (known && knownUid == uid) {
            name = knownName;
            return 0;
        }
    }
    long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? static_cast<size_t>(hint) : 16384);
    for (;;) {
        struct passwd entry {};
        struct passwd* found = nullptr;
        const int err = ::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found);
        if (err == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (err)
            return err;
        if (!found || !found->pw_name)
            return ENOENT;
        name = found->pw_name;
        std::lock_guard<std::mutex> guard(lock);
        known = true;
        knownUid = uid;
        knownName = name;
        return 0;
    }
}

} // namespace Platform
} // namespace Corvanta
