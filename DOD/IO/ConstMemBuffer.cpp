#include "DOD/IO/ConstMemBuffer.h"

#include "DOD/IO/StreamRules.h"

#include <limits>

namespace Corvanta {
namespace DOD {
namespace IO {

ConstMemBuffer::ConstMemBuffer(const void* data, std::size_t size)
    : m_data(static_cast<const char*>(data)), m_size(static_cast<int64>(size))
{
    if (!data || size == 0 || size > static_cast<std::size_t>(std::numeric_limits<int64>::max()))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

char ConstMemBuffer::GetChar(int64 pos) const
{
    return Detail::MemGetChar(m_data, m_size, pos);
}

void ConstMemBuffer::GetChars(int64 pos, std::size_t n, Std::String& out) const
{
    Detail::MemGetChars(m_data, m_size, pos, n, out);
}

void ConstMemBuffer::GetChars(int64 pos, std::size_t n, void* buffer) const
{
    Detail::MemGetChars(m_data, m_size, pos, n, buffer);
}

int64 ConstMemBuffer::GetLength() const
{
    return m_size;
}

int64 ConstMemBuffer::FindString(const Std::String& pattern, int64 from, int64 to, Direction direction) const
{
    return Detail::MemFindString(m_data, m_size, pattern, from, to, direction);
}

void ConstMemBuffer::PutChar(int64, char)
{
    throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
}

void ConstMemBuffer::PutChars(int64, const Std::String&)
{
    throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
}

void ConstMemBuffer::PutChars(int64, const void*, std::size_t)
{
    throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
}

bool ConstMemBuffer::IsReadOnly() const
{
    return true;
}

bool ConstMemBuffer::Resize(int64, char)
{
    throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
}

} // namespace IO
} // namespace DOD
} // namespace Corvanta
