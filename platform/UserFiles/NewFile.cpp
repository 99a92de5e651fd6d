/*
 * Fills a hidden temporary file through a callback and moves it under the target name only once
 * its data is synced and closed. Both public functions hand PlaceNewFile a lambda: one writes a
 * string, the other copies a descriptor. Errors travel back as errno values, while `failed` names
 * the step reached. The order of fill, sync, close and link matters, because the target name must
 * not appear before the content is complete.
 */
#include "platform/UserFiles/NewFile.h"

#include "platform/System/ScopedFd.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace Corvanta {
namespace Platform {

namespace {

// Loops because write may take fewer bytes than asked; a call interrupted by a signal is simply
// repeated.
int WriteAll(int fd, const char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = ::write(fd, data + done, size - done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // No progress and no errno: without an error of its own here the loop would spin forever.
        if (written == 0)
            return EIO;
        done += std::size_t(written);
    }
    return 0;
}

// Puts `from` in place at `to` without replacing anything there, and removes
// the name `from`.
int LinkIntoPlace(const std::string& from, const std::string& to)
{
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    int err = errno;
    // File systems without hard links answer EPERM (FAT) or EOPNOTSUPP.
    if (err != EEXIST) {
        // RENAME_NOREPLACE keeps the refusal to overwrite that link gives; a plain rename would
        // silently replace the target.
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return 0;
        // EINVAL and ENOSYS only say that this kind of rename is unsupported, so the error of link
        // is the one kept.
        if (errno != EINVAL && errno != ENOSYS)
            err = errno;
    }
    ::unlink(from.c_str());
    return err;
}

// Copies everything `source` holds from its start.
int CopyAll(int fd, int source)
{
    if (::lseek(source, 0, SEEK_SET) < 0)
        return errno;
    std::string buffer(1 << 16, '\0');
    for (;;) {
        const ssize_t got = ::read(source, &buffer[0], buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            return 0;
        if (int err = WriteAll(fd, buffer.data(), std::size_t(got)))
            return err;
    }
}

template <typename Fill> int PlaceNewFile(const std::string& path, NewFileStep& failed, Fill fill)
{
    failed = NewFileStep::Create;
    if (path.empty() || path.back() == '/')
        return EINVAL;
    const std::size_t slash = path.rfind('/');
    // Same folder as the target, since neither link nor rename crosses file systems: "/a/b.key"
    // gives "/a/.new-XXXXXX", "b.key" gives ".new-XXXXXX".
    std::string temp = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + ".new-XXXXXX";
    ScopedFd fd(::mkostemp(&temp[0], O_CLOEXEC));
    if (fd.Get() < 0)
        return errno;

    int err = fill(fd.Get());
    if (!err && ::fsync(fd.Get()) != 0)
        err = errno;
    // A close that fails may have lost data: the file is not used then.
    if (::close(fd.Release()) != 0 && !err)
        err = errno;
    if (err) {
        ::unlink(temp.c_str());
        failed = NewFileStep::Write;
        return err;
    }

    err = LinkIntoPlace(temp, path);
    if (err) {
        failed = err == EEXIST ? NewFileStep::Exists : NewFileStep::Link;
        return err;
    }
    failed = NewFileStep::None;
    return 0;
}

} // namespace

int WriteNewFile(const std::string& path, const std::string& content, NewFileStep& failed)
{
    return PlaceNewFile(path, failed, [&content](int fd) { return WriteAll(fd, content.data(), content.size()); });
}

int CopyNewFile(const std::string& path, int sourceFd, NewFileStep& failed)
{
    return PlaceNewFile(path, failed, [sourceFd](int fd) { return CopyAll(fd, sourceFd); });
}

} // namespace Platform
} // namespace Corvanta
