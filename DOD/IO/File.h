#pragma once
// A stream over a file on disk.

#include "DOD/IO/FileStream.h"

namespace Corvanta {
namespace DOD {
namespace IO {

class File : public FileStream {
public:
    using Ptr = std::shared_ptr<File>;
    using ConstPtr = std::shared_ptr<const File>;

    // With `create`, the file is created or truncated, for reading and
    // writing; otherwise an existing file is opened read-only or for reading
    // and writing. ERR_WRONG_PARAM when both flags are true; ERR_FILE_CREATE
    // or ERR_FILE_OPEN (error number as secondary code, the path as
    // description) when the file cannot be created or opened. Input/output
    // failures (ERR_FILE_IO) carry the error number and the path.
    File(const Util::U8String& path, bool create, bool readOnly);

    const Util::U8String& GetPath() const { return m_path; }

    // A second read-only stream over the file this one has open (a
    // duplicate of its descriptor): the same file however its path changed
    // since, as long as this one. Its own read window, so that another
    // thread may read it while this stream is read. ERR_FILE_IO (error
    // number as secondary code) when the descriptor cannot be duplicated.
    Ptr Reopen() const;

private:
    struct DuplicateTag {};
    File(const File& source, DuplicateTag);

    Util::U8String m_path;
};

} // namespace IO
} // namespace DOD
} // namespace Corvanta
