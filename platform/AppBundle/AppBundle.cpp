#include "platform/AppBundle/AppBundle.h"

#include "platform/System/Process.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Corvanta {
namespace Platform {

const char* const kDataDirEnv = "CORVANTA_DATA_DIR";
const char* const kUserDataDirEnv = "CORVANTA_USER_DATA_DIR";

namespace {

std::string WithSlash(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

// The override named `name`, when it is set to a non-empty value.
bool Override(const char* name, std::string& dir)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return false;
    dir = WithSlash(value);
    return true;
}

bool IsDirectory(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

int GetAppProgramDirPath(std::string& dir)
{
    return GetProgramDirPath(dir);
}

const char* const kDataMarker = "ICCs/ISOcoated_v2_bas.ICC";

int GetAppDataDirPath(std::string& dir)
{
    if (Override(kDataDirEnv, dir))
        return 0;
    std::string program;
    if (int err = GetAppProgramDirPath(program))
        return err;
    // The first candidate that holds the engine's data; without one, the
    // first that exists (a resource looked up there then names what it
    // missed and where it looked).
    std::string chosen;
    for (const char* relative : {"../share/corvanta", "../data"}) {
        const std::string candidate = program + relative;
        if (!IsDirectory(candidate))
            continue;
        struct stat st {};
        if (::stat((candidate + "/" + kDataMarker).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            chosen = candidate;
            break;
        }
        if (chosen.empty())
            chosen = candidate;
    }
    if (chosen.empty())
        return ENOENT;
    char* resolved = ::realpath(chosen.c_str(), nullptr);
    if (!resolved)
        return errno ? errno : ENOENT;
    dir = WithSlash(resolved);
    std::free(resolved);
    return 0;
}

int GetAppUserDataDirPath(const std::string& relative, std::string& dir)
{
    if (Override(kUserDataDirEnv, dir))
        return 0;
    std::string home;
    const char* env = std::getenv("HOME");
    if (env && *env) {
        home = env;
    } else {
        long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
        struct passwd entry {};
        struct passwd* found = nullptr;
        if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir ||
            !*found->pw_dir)
            return ENOENT;
        home = found->pw_dir;
    }
    std::string path = WithSlash(home);
    std::string rest = relative;
    while (!rest.empty() && rest.front() == '/')
        rest.erase(0, 1);
    dir = rest.empty() ? path : WithSlash(path + rest);
    return 0;
}

} // namespace Platform
} // namespace Corvanta
