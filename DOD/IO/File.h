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
    // failures (ERR_FILE_IO) carry the error number.
    File(const Util::U8String& path, bool create, bool readOnly);

    const Util::U8String& GetPath() const { return m_path; }

private:
    Util::U8String m_path;
};

} // namespace IO
} // namespace DOD
} // namespace Corvanta
