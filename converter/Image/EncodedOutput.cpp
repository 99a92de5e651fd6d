/*
 * Copies finished encodings either into a heap array that the caller frees with delete[], or into
 * a file written and closed in one call.
 */
#include "converter/Image/EncodedOutput.h"

#include "converter/Error.h"
#include "converter/Util/File.h"

#include <cstring>
#include <limits>
#include <new>

namespace Corvanta {
namespace VUD {

unsigned char* CopyToNewBuffer(const std::vector<unsigned char>& bytes)
{
    // An empty vector still gives a non-null array, which the caller must free too.
    unsigned char* buffer = new (std::nothrow) unsigned char[bytes.size()];
    if (!buffer)
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE, static_cast<std::int64_t>(bytes.size()));
    if (!bytes.empty())
        std::memcpy(buffer, bytes.data(), bytes.size());
    return buffer;
}

void WriteToNewFile(const std::wstring& path, const unsigned char* bytes, std::size_t size)
{
    if (path.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // Refused before the file is created, as the cast below would cut the size.
    if (size > std::numeric_limits<File::Size>::max())
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, static_cast<std::int64_t>(size));
    File file(path, true, false, true, true);
    file.Write(bytes, static_cast<File::Size>(size));
    file.Close();
}

} // namespace VUD
} // namespace Corvanta
