/*
 * Reads and writes a fixed block of the caller's memory in place. Reads go through the shared
 * in-memory helpers, while writes check their range here before they touch a byte, so a refused
 * write leaves the block as it was. The size is set once by the constructor.
 */
#include "DOD/IO/MemBuffer.h"

#include "DOD/IO/StreamRules.h"

#include <limits>

namespace Corvanta {
namespace DOD {
namespace IO {

MemBuffer::MemBuffer(void* data, std::size_t size) : m_data(static_cast<char*>(data)), m_size(static_cast<int64>(size))
{
    // The upper limit keeps the size positive as a signed 64-bit number, on which the later
    // comparisons rely.
    if (!data || size == 0 || size > static_cast<std::size_t>(std::numeric_limits<int64>::max()))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

char MemBuffer::GetChar(int64 pos) const
{
    return Detail::MemGetChar(m_data, m_size, pos);
}

void MemBuffer::GetChars(int64 pos, std::size_t n, Std::String& out) const
{
    Detail::MemGetChars(m_data, m_size, pos, n, out);
}

void MemBuffer::GetChars(int64 pos, std::size_t n, void* buffer) const
{
    Detail::MemGetChars(m_data, m_size, pos, n, buffer);
}

int64 MemBuffer::GetLength() const
{
    return m_size;
}

int64 MemBuffer::FindString(const Std::String& pattern, int64 from, int64 to, Direction direction) const
{
    return Detail::MemFindString(m_data, m_size, pattern, from, to, direction);
}

void MemBuffer::PutChar(int64 pos, char c)
{
    if (pos < 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (pos >= m_size)
        throw Error(ERR_SMALL_BUFFER, CORVANTA_HERE);
    m_data[pos] = c;
}

void MemBuffer::PutChars(int64 pos, const Std::String& data)
{
    PutChars(pos, data.data(), data.size());
}

void MemBuffer::PutChars(int64 pos, const void* data, std::size_t n)
{
    if (pos < 0 || (!data && n > 0))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // Testing `pos` first keeps the difference from going negative. In a block of 10, three bytes
    // at 8 are refused since 3 > 2; zero bytes at 10 are accepted.
    if (pos > m_size || static_cast<std::uint64_t>(n) > static_cast<std::uint64_t>(m_size - pos))
        throw Error(ERR_SMALL_BUFFER, CORVANTA_HERE);
    // Zero bytes may come with a null pointer, which memmove must not get. The source may overlap
    // the block.
    if (n > 0)
        std::memmove(m_data + pos, data, n);
}

bool MemBuffer::IsReadOnly() const
{
    return false;
}

bool MemBuffer::Resize(int64, char)
{
    throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
}

} // namespace IO
} // namespace DOD
} // namespace Corvanta
