/*
 * Makes the file first, then attaches its descriptor to the base stream at length-independent
 * start; destruction closes the stream before unlinking the path.
 */
#include "DOD/IO/TempFile.h"

#include "DOD/Util/FileSystem.h"

#include <unistd.h>

namespace Corvanta {
namespace DOD {
namespace IO {

TempFile::TempFile(const Std::WString& prefix, const Std::WString& extension) : FileStream(false, false)
{
    int fd = -1;
    m_path = CreateTempFile(prefix, extension, fd);
    Attach(fd, 0);
}

TempFile::~TempFile()
{
    Close();
    ::unlink(m_path.c_str());
}

} // namespace IO
} // namespace DOD
} // namespace Corvanta
