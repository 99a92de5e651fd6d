/*
 * Serves reads of a string the caller owns by passing its bytes and present size to the shared
 * in-memory helpers, which get the position and the length together. The write and resize calls
 * throw at once, whatever their arguments.
 */
#include "DOD/IO/ConstStringBuffer.h"

#include "DOD/IO/StreamRules.h"

namespace Corvanta {
namespace DOD {
namespace IO {

ConstStringBuffer::ConstStringBuffer(const Std::String& data) : m_data(data) {}

char ConstStringBuffer::GetChar(int64 pos) const
{
    return Detail::MemGetChar(m_data.data(), GetLength(), pos);
}

void ConstStringBuffer::GetChars(int64 pos, std::size_t n, Std::String& out) const
{
    Detail::MemGetChars(m_data.data(), GetLength(), pos, n, out);
}

void ConstStringBuffer::GetChars(int64 pos, std::size_t n, void* buffer) const
{
    Detail::MemGetChars(m_data.data(), GetLength(), pos, n, buffer);
}

int64 ConstStringBuffer::GetLength() const
{
    // Asked of the string at each call and not kept, so a string that grew or shrank between two
    // reads is measured by its size now.
    return static_cast<int64>(m_data.size());
}

int64 ConstStringBuffer::FindString(const Std::String& pattern, int64 from, int64 to, Direction direction) const
{
    return Detail::MemFindString(m_data.data(), GetLength(), pattern, from, to, direction);
}

void ConstStringBuffer::PutChar(int64, char)
{
    throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
}

void ConstStringBuffer::PutChars(int64, const Std::String&)
{
    throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
}

// A write of zero bytes throws too, where MemBuffer takes it as nothing to do.
void ConstStringBuffer::PutChars(int64, const void*, std::size_t)
{
    throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
}

bool ConstStringBuffer::IsReadOnly() const
{
    return true;
}

bool ConstStringBuffer::Resize(int64, char)
{
    throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
}

} // namespace IO
} // namespace DOD
} // namespace Corvanta
