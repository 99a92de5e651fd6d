#pragma once
// A stream over a new file in the library's temporary folder, which exists on
// disk exactly as long as the stream object.

#include "DOD/IO/FileStream.h"

namespace Corvanta {
namespace DOD {
namespace IO {

class TempFile : public FileStream {
public:
    using Ptr = std::shared_ptr<TempFile>;
    using ConstPtr = std::shared_ptr<const TempFile>;

    // Creates the file, private to the user, under a new unique name made
    // from `prefix` and `extension` (see DOD::CreateTempFile); the temporary
    // file system's failures pass through. Input/output failures
    // (ERR_FILE_IO) carry no error number, only the path.
    TempFile(const Std::WString& prefix, const Std::WString& extension);
    // Closes and removes the file; a removal failure is ignored.
    ~TempFile() override;

    const Util::U8String& GetFilePath() const { return m_path; }

private:
    Util::U8String m_path;
};

} // namespace IO
} // namespace DOD
} // namespace Corvanta
