/*
 * Opens, creates or duplicates a descriptor and hands it with the file's length to FileStream,
 * which does the reading and writing and closes it. The length is measured once here; afterwards
 * the stream keeps its own count.
 */
#include "DOD/IO/File.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Corvanta {
namespace DOD {
namespace IO {

namespace {

// Opens the file as the constructor's flags say and measures it; the
// descriptor is closed again before any failure is thrown.
int OpenFile(const Util::U8String& path, bool create, bool readOnly, int64& length)
{
    if (create && readOnly)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (create) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0)
            throw Error(ERR_FILE_CREATE, CORVANTA_HERE, errno, path);
        length = 0;
        return fd;
    }
    const int fd = ::open(path.c_str(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
    if (fd < 0)
        throw Error(ERR_FILE_OPEN, CORVANTA_HERE, errno, path);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // Saved first, because close may change errno.
        const int err = errno;
        ::close(fd);
        throw Error(ERR_FILE_IO, CORVANTA_HERE, err, path);
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        throw Error(ERR_FILE_OPEN, CORVANTA_HERE, EISDIR, path);
    }
    // The offset is left at the end, which does no harm: FileStream gives a position with each
    // read and write.
    const off_t end = ::lseek(fd, 0, SEEK_END);
    if (end < 0) {
        const int err = errno;
        ::close(fd);
        throw Error(ERR_FILE_IO, CORVANTA_HERE, err, path);
    }
    length = static_cast<int64>(end);
    return fd;
}

} // namespace

File::File(const Util::U8String& path, bool create, bool readOnly) : FileStream(readOnly && !create, true), m_path(path)
{
    int64 length = 0;
    const int fd = OpenFile(path, create, readOnly, length);
    Attach(fd, length);
}

// The copy is marked read-only even when the shared descriptor could write. It takes the source's
// length as it is now, so bytes the source appends later lie past the end this stream knows.
File::File(const File& source, DuplicateTag) : FileStream(true, true), m_path(source.m_path)
{
    const int fd = source.Descriptor() >= 0 ? ::fcntl(source.Descriptor(), F_DUPFD_CLOEXEC, 0) : -1;
    if (fd < 0)
        throw Error(ERR_FILE_IO, CORVANTA_HERE, source.Descriptor() >= 0 ? errno : EBADF, source.m_path);
    Attach(fd, source.GetLength());
}

File::Ptr File::Reopen() const
{
    return Ptr(new File(*this, DuplicateTag()));
}

} // namespace IO
} // namespace DOD
} // namespace Corvanta
