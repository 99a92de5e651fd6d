#pragma once
// Hands encoded image bytes over to callers: as a new buffer owned by the
// caller (array new), or as a new file (an existing file is refused).

#include <cstddef>
#include <string>
#include <vector>

namespace Corvanta {
namespace VUD {

// A copy of `bytes` in a new buffer (array new); ERR_NOT_ENOUGH_MEMORY.
unsigned char* CopyToNewBuffer(const std::vector<unsigned char>& bytes);

// Writes `size` bytes to a new file at `path`; the file is left only when
// every byte was written and the file closed.
void WriteToNewFile(const std::wstring& path, const unsigned char* bytes, std::size_t size);

} // namespace VUD
} // namespace Corvanta
