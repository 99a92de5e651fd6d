/*
 * Queries, removes, copies, reads and writes files by path, and creates folders. The Util
 * functions report failure as an error number or a status, while the three functions outside Util
 * turn it into a thrown Error. FileExists and CreateDirectories build on QueryPath, and CopyFile
 * on CopyFileData. Writers check the close as well as the writes, and remove a file they newly
 * created when a later step fails.
 */
#include "DOD/Util/Path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace Corvanta {
namespace DOD {

// A folder counts as existing. A path that cannot be examined, for instance for lack of
// permission, throws instead of counting as absent.
bool FileExists(const Util::U8String& path)
{
    int err = 0;
    const Util::PathKind kind = Util::QueryPath(path, err);
    if (err)
        throw Error(ERR_FILE_IO, CORVANTA_HERE, err);
    return kind != Util::PathKind::Missing;
}

// A missing file is a failure here, unlike in RemovePath.
void RemoveFile(const Util::U8String& path)
{
    if (std::remove(path.c_str()) != 0)
        throw Error(ERR_UNKNOWN, CORVANTA_HERE);
}

void CopyFile(const Util::U8String& source, const Util::U8String& destination)
{
    if (int err = Util::CopyFileData(source, destination, false, false))
        throw Error(ERR_FILE_CREATE, CORVANTA_HERE, err);
}

namespace Util {

namespace {

// ENOTDIR arises when a parent in the path is a plain file, as in "a.txt/b", so nothing can exist
// there.
bool IsMissingErrno(int err)
{
    return err == ENOENT || err == ENOTDIR;
}

// Closes a descriptor once; the close is checked by whoever calls Close.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    // The object owns the descriptor; a copy would close it a second time.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int Get() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }
    // 0, or the error number of a failed close.
    int Close()
    {
        const int fd = m_fd;
        // Cleared before the close so that the destructor cannot close the number again, when
        // another open may already have been given it.
        m_fd = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

// A write may take only part of the data: if 4096 of 65536 bytes go out, the loop continues with
// the remaining 61440. A write of 0 bytes becomes EIO, since retrying it could loop forever.
int WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

int CopyData(int in, int out)
{
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return 0;
        if (int err = WriteAll(out, buffer.data(), static_cast<std::size_t>(n)))
            return err;
    }
}

// fclose writes out what is still buffered, so a full disk may show only here. The stream is gone
// even when this fails.
int CloseStream(std::FILE* file)
{
    return std::fclose(file) == 0 ? 0 : (errno ? errno : EIO);
}

} // namespace

// Missing is also returned when the query itself fails; only `err` tells the two apart, so check
// it before trusting Missing.
PathKind QueryPath(const std::string& path, int& err)
{
    err = 0;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        if (!IsMissingErrno(errno))
            err = errno;
        return PathKind::Missing;
    }
    return S_ISDIR(st.st_mode) ? PathKind::Directory : PathKind::Other;
}

int RemovePath(const std::string& path)
{
    if (std::remove(path.c_str()) == 0 || IsMissingErrno(errno))
        return 0;
    return errno;
}

int CopyFileData(const std::string& source, const std::string& destination, bool overwrite, bool addOwnerWrite)
{
    FileDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.Valid())
        return errno;
    struct stat st;
    if (::fstat(in.Get(), &st) != 0)
        return errno;
    // Opening a folder read-only succeeds, so it has to be turned away here.
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    // Only the read, write and execute bits are carried over. With addOwnerWrite, a source of 0444
    // gives a copy of 0644.
    mode_t mode = st.st_mode & 0777;
    if (addOwnerWrite)
        mode |= S_IWUSR;

    // Without overwrite the destination is created exclusively, so an existing
    // one is never touched. With it, a regular file (reached through links,
    // if any) is replaced by a complete copy written beside it and renamed
    // over it; a device or pipe is written to in place.
    std::string replaced; // the file the finished copy is renamed over
    std::string created;  // a file this call made, removed again on failure
    bool inPlace = false;
    int fd = -1;
    if (!overwrite) {
        // Mode 0600 keeps the contents private to the owner until fchmod sets the final mode.
        fd = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        created = destination;
    } else {
        struct stat dst;
        if (::stat(destination.c_str(), &dst) == 0) {
            if (S_ISDIR(dst.st_mode))
                return EISDIR;
            if (S_ISREG(dst.st_mode)) {
                // Renaming over a symbolic link would replace the link, so the file it leads to is
                // resolved first.
                char* real = ::realpath(destination.c_str(), nullptr);
                if (!real)
                    return errno;
                replaced = real;
                std::free(real);
            } else {
                inPlace = true;
            }
        } else if (IsMissingErrno(errno)) {
            replaced = destination;
        } else {
            return errno;
        }
        if (inPlace) {
            fd = ::open(destination.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        } else {
            // The temporary file sits in the same folder because rename cannot cross file systems.
            // mkostemp fills in the X's in place and so needs a writable buffer.
            std::vector<char> name(replaced.begin(), replaced.end());
            const char suffix[] = ".copy-XXXXXX";
            name.insert(name.end(), suffix, suffix + sizeof suffix); // with its NUL
            fd = ::mkostemp(name.data(), O_CLOEXEC);
            created.assign(name.data());
        }
    }
    FileDescriptor out(fd);
    // Returns before the cleanup below: after a failed exclusive open, `created` names a file that
    // this call did not make.
    if (!out.Valid())
        return errno;

    int err = CopyData(in.Get(), out.Get());
    if (!err && !inPlace && ::fchmod(out.Get(), mode) != 0)
        err = errno;
    // The data must reach the disk before the rename, or a crash could leave the name on an
    // incomplete file.
    if (!err && !replaced.empty() && ::fsync(out.Get()) != 0)
        err = errno;
    // Closed even after an error, but the earlier error is the one reported.
    const int closeErr = out.Close();
    if (!err)
        err = closeErr;
    if (!err && !replaced.empty() && ::rename(created.c_str(), replaced.c_str()) != 0)
        err = errno;
    // `created` is empty for an in-place write, so a device or pipe is never unlinked.
    if (err && !created.empty())
        ::unlink(created.c_str());
    return err;
}

int CreateDirectories(const std::string& path, bool& notADirectory)
{
    notADirectory = false;
    int err = 0;
    switch (QueryPath(path, err)) {
    case PathKind::Directory:
        return 0;
    case PathKind::Other:
        // Set only when the path itself is no folder. A plain file among its parents counts as
        // Missing above and fails in create_directories with the flag still false.
        notADirectory = true;
        return ENOTDIR;
    case PathKind::Missing:
        break;
    }
    if (err)
        return err;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path), ec);
    if (ec)
        return ec.value();
    return 0;
}

// `content` is filled only for Ok. A maxSize of 0 means no limit, and a file of exactly maxSize
// bytes is accepted.
ReadStatus ReadWholeFile(const std::string& path, std::uint64_t maxSize, std::string& content, int& err)
{
    err = 0;
    content.clear();
    std::FILE* file = std::fopen(path.c_str(), "rbe");
    if (!file) {
        err = errno;
        return ReadStatus::OpenFailed;
    }
    ReadStatus status = ReadStatus::Ok;
    // The resize below can throw when memory runs out; the handler closes the stream before
    // passing that on.
    try {
        off_t size = 0;
        struct stat st;
        if (::fstat(::fileno(file), &st) == 0 && S_ISDIR(st.st_mode)) {
            // A folder opens for reading on Linux, with a meaningless size.
            std::fclose(file);
            err = EISDIR;
            return ReadStatus::OpenFailed;
        }
        if (::fseeko(file, 0, SEEK_END) != 0 || (size = ::ftello(file)) < 0) {
            err = errno;
            status = ReadStatus::SeekFailed;
        } else if (size == 0) {
            status = ReadStatus::Empty;
        } else if (maxSize != 0 && static_cast<std::uint64_t>(size) > maxSize) {
            status = ReadStatus::TooLarge;
        } else if (::fseeko(file, 0, SEEK_SET) != 0) {
            err = errno;
            status = ReadStatus::SeekFailed;
        } else {
            content.resize(static_cast<std::size_t>(size));
            if (std::fread(&content[0], 1, content.size(), file) != content.size()) {
                // A short read without a stream error means the file shrank after it was measured;
                // `err` is then 0.
                err = std::ferror(file) ? errno : 0;
                status = ReadStatus::ReadFailed;
            }
        }
    } catch (...) {
        std::fclose(file);
        content.clear();
        throw;
    }
    // CloseStream stands first in the condition so that the stream is closed whatever the status;
    // an earlier failure keeps its own error.
    if (CloseStream(file) != 0 && status == ReadStatus::Ok) {
        err = errno;
        status = ReadStatus::ReadFailed;
    }
    if (status != ReadStatus::Ok)
        content.clear();
    return status;
}

WriteStatus WriteWholeFile(const std::string& path, const std::string& content, WriteMode mode, int& err)
{
    err = 0;
    std::FILE* file = nullptr;
    switch (mode) {
    case WriteMode::Replace:
        file = std::fopen(path.c_str(), "wbe");
        break;
    case WriteMode::Append:
        file = std::fopen(path.c_str(), "abe");
        break;
    case WriteMode::CreateNew: {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            err = errno;
            // A folder named with a trailing "/" fails with EISDIR, not EEXIST.
            int queryErr = 0;
            // EEXIST is tested by itself because a dangling link blocks the creation while
            // QueryPath reports it Missing.
            if (err == EEXIST || QueryPath(path, queryErr) != PathKind::Missing)
                return WriteStatus::Exists;
            return WriteStatus::OpenFailed;
        }
        file = ::fdopen(fd, "wb");
        // fdopen takes over the descriptor only on success, so on failure it is closed and the new
        // file removed here.
        if (!file) {
            err = errno;
            ::close(fd);
            ::unlink(path.c_str());
            return WriteStatus::OpenFailed;
        }
        break;
    }
    }
    if (!file) {
        err = errno;
        return WriteStatus::OpenFailed;
    }
    // Cleared so that a stale number from an earlier call is not reported as the cause of a failed
    // write.
    errno = 0;
    if (!content.empty() && std::fwrite(content.data(), 1, content.size(), file) != content.size())
        err = errno ? errno : EIO;
    const int closeErr = CloseStream(file);
    if (!err)
        err = closeErr;
    if (!err)
        return WriteStatus::Ok;
    // Only CreateNew is sure that the file is its own; in the other modes it may have existed
    // before, so it stays.
    if (mode == WriteMode::CreateNew)
        ::unlink(path.c_str());
    return WriteStatus::WriteFailed;
}

} // namespace Util
} // namespace DOD
} // namespace Corvanta
