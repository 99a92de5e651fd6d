/*
 * Shares one heap array among copies by reference counting, with its size kept beside the pointer.
 * New arrays enter through Reset, which keeps pointer and size both set or both empty, so the
 * other methods test only the size before touching bytes.
 */
#include "converter/Image/BufferPtr.h"

#include "converter/Error.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Corvanta {
namespace VUD {

BufferPtr::BufferPtr(unsigned char* data, std::size_t size)
{
    Reset(data, size);
}

void BufferPtr::Reset(unsigned char* data, std::size_t size)
{
    // Tested before anything changes: on a mismatch the old bytes stay and the caller still owns
    // `data`.
    if ((data == nullptr) != (size == 0))
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    m_data.reset(data);
    m_size = size;
}

BufferPtr BufferPtr::Clone() const
{
    BufferPtr copy;
    if (IsEmpty())
        return copy;
    unsigned char* bytes = new (std::nothrow) unsigned char[m_size];
    if (!bytes)
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE, static_cast<std::int64_t>(m_size));
    std::memcpy(bytes, m_data.get(), m_size);
    copy.Reset(bytes, m_size);
    return copy;
}

std::size_t BufferPtr::Copy(const unsigned char* source, std::size_t count, std::size_t offset)
{
    if (IsEmpty())
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    if (offset >= m_size)
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE);
    // With size 10, offset 7 and count 5, 3 bytes are copied.
    const std::size_t n = std::min(count, m_size - offset);
    if (n == 0)
        return 0;
    if (!source)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // `source` may overlap this same buffer, which memcpy would not allow.
    std::memmove(m_data.get() + offset, source, n);
    return n;
}

unsigned char BufferPtr::At(std::size_t index) const
{
    if (index >= m_size)
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE);
    return m_data[index];
}

} // namespace VUD
} // namespace Corvanta
