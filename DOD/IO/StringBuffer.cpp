/*
 * Reads and writes go straight to the caller's string: length and data pointer are fetched anew on
 * each call, so changes the caller makes to the string between calls are seen. Reads pass both to
 * the shared range checks and search. The write overloads meet in the pointer form of PutChars,
 * which checks the position and grows the string. Allocation and length failures of the string
 * leave the write side as Error.
 */
#include "DOD/IO/StringBuffer.h"

#include "DOD/IO/StreamRules.h"

#include <new>
#include <stdexcept>

namespace Corvanta {
namespace DOD {
namespace IO {

StringBuffer::StringBuffer(Std::String& data) : m_data(data) {}

char StringBuffer::GetChar(int64 pos) const
{
    return Detail::MemGetChar(m_data.data(), GetLength(), pos);
}

void StringBuffer::GetChars(int64 pos, std::size_t n, Std::String& out) const
{
    Detail::MemGetChars(m_data.data(), GetLength(), pos, n, out);
}

void StringBuffer::GetChars(int64 pos, std::size_t n, void* buffer) const
{
    Detail::MemGetChars(m_data.data(), GetLength(), pos, n, buffer);
}

int64 StringBuffer::GetLength() const
{
    return static_cast<int64>(m_data.size());
}

int64 StringBuffer::FindString(const Std::String& pattern, int64 from, int64 to, Direction direction) const
{
    return Detail::MemFindString(m_data.data(), GetLength(), pattern, from, to, direction);
}

void StringBuffer::PutChar(int64 pos, char c)
{
    PutChars(pos, &c, 1);
}

void StringBuffer::PutChars(int64 pos, const Std::String& data)
{
    PutChars(pos, data.data(), data.size());
}

void StringBuffer::PutChars(int64 pos, const void* data, std::size_t n)
{
    if (pos < 0 || (!data && n > 0))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // Tested after the position, so an empty write at a negative position still throws, while one
    // past the end does not extend the string.
    if (n == 0)
        return;
    const std::uint64_t maxSize = m_data.max_size();
    // Subtracting from the maximum avoids a sum that could wrap; the first test keeps the
    // difference from going below zero.
    if (static_cast<std::uint64_t>(pos) > maxSize || n > maxSize - static_cast<std::uint64_t>(pos))
        throw Error(ERR_SMALL_BUFFER, CORVANTA_HERE);
    const std::size_t at = static_cast<std::size_t>(pos);
    const std::size_t end = at + n;
    try {
        if (end > m_data.size()) {
            // `data` may point into the string itself: take the bytes before
            // the string moves.
            if (m_data.data() <= static_cast<const char*>(data) &&
                static_cast<const char*>(data) < m_data.data() + m_data.size()) {
                const Std::String copy(static_cast<const char*>(data), n);
                m_data.resize(end, '\0');
                m_data.replace(at, n, copy);
                return;
            }
            // With "abc", pos 5 and n 2, end is 7: bytes 3 to 6 become zero, then the replace
            // below overwrites 5 and 6.
            m_data.resize(end, '\0');
        }
        m_data.replace(at, n, static_cast<const char*>(data), n);
    } catch (const std::bad_alloc&) {
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    } catch (const std::length_error&) {
        throw Error(ERR_SMALL_BUFFER, CORVANTA_HERE);
    }
}

bool StringBuffer::IsReadOnly() const
{
    return false;
}

bool StringBuffer::Resize(int64 length, char fill)
{
    if (length < 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // The negative case is already gone, so the cast keeps the value.
    if (static_cast<std::uint64_t>(length) == m_data.size())
        return false;
    if (static_cast<std::uint64_t>(length) > m_data.max_size())
        throw Error(ERR_SMALL_BUFFER, CORVANTA_HERE);
    try {
        m_data.resize(static_cast<std::size_t>(length), fill);
    } catch (const std::bad_alloc&) {
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    } catch (const std::length_error&) {
        throw Error(ERR_SMALL_BUFFER, CORVANTA_HERE);
    }
    return true;
}

} // namespace IO
} // namespace DOD
} // namespace Corvanta
