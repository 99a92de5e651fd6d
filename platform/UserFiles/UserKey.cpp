#include "platform/UserFiles/UserKey.h"

#include "platform/System/PrivateTemp.h"
#include "platform/System/ScopedFd.h"
#include "platform/UserFiles/NewFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Corvanta {
namespace Platform {

namespace {

const char* const kFolderName = "Corvanta Software";
const char* const kFileName = "Settings.key";

// The user's configuration folder, without a trailing "/".
int GetConfigDirPath(std::string& dir)
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative value is invalid and to be ignored.
    if (xdg && xdg[0] == '/') {
        dir = xdg;
        return 0;
    }
    std::string home;
    if (const char* env = std::getenv("HOME"); env && env[0] == '/') {
        home = env;
    } else {
        std::vector<char> buffer(16384);
        struct passwd entry {};
        struct passwd* found = nullptr;
        const int err = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found);
        if (err)
            return err;
        if (!found || !found->pw_dir || found->pw_dir[0] != '/')
            return ENOENT;
        home = found->pw_dir;
    }
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    dir = home + (home == "/" ? ".config" : "/.config");
    return 0;
}

// The private folder of the key, created when missing, ending with "/".
int GetKeyDirPath(std::string& dir)
{
    std::string config;
    if (int err = GetConfigDirPath(config))
        return err;
    // The configuration folder itself is the user's business; it is only made
    // when missing, private as the desktop specs ask.
    if (::mkdir(config.c_str(), 0700) != 0 && errno != EEXIST)
        return errno;
    return MakePrivateDirs(config, {kFolderName}, dir);
}

int ReadKeyFile(const std::string& path, UserKey& key)
{
    // Opened without following a link and without waiting on a pipe; what is
    // checked below is exactly what is read.
    ScopedFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0)
        return errno;
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return EINVAL;
    if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        return EPERM;
    if (st.st_size != static_cast<off_t>(key.size()))
        return EINVAL;
    UserKey read{};
    std::size_t done = 0;
    while (done < read.size()) {
        const ssize_t got = ::read(fd.Get(), read.data() + done, read.size() - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            return EINVAL;
        done += std::size_t(got);
    }
    key = read;
    return 0;
}

} // namespace

int GetUserKeyPath(std::string& path)
{
    std::string config;
    if (int err = GetConfigDirPath(config))
        return err;
    path = config + "/" + kFolderName + "/" + kFileName;
    return 0;
}

int ReadUserKey(UserKey& key)
{
    std::string dir;
    if (int err = GetKeyDirPath(dir))
        return err;
    return ReadKeyFile(dir + kFileName, key);
}

int GetOrCreateUserKey(const UserKey& fresh, UserKey& key)
{
    std::string dir;
    if (int err = GetKeyDirPath(dir))
        return err;
    const std::string path = dir + kFileName;
    int err = ReadKeyFile(path, key);
    if (err != ENOENT)
        return err;
    NewFileStep failed = NewFileStep::None;
    err = WriteNewFile(path, std::string(fresh.begin(), fresh.end()), failed);
    if (err == 0) {
        key = fresh;
        return 0;
    }
    // Another program stored its key first: that one counts.
    if (failed == NewFileStep::Exists)
        return ReadKeyFile(path, key);
    return err;
}

} // namespace Platform
} // namespace Corvanta
