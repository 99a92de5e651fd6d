#pragma once
// Checks and the pattern search shared by the stream classes.

#include "DOD/IO/InputStream.h"
#include "DOD/Util/Error.h"

#include <cstring>

namespace Corvanta {
namespace DOD {
namespace IO {
namespace Detail {

// Throws ERR_WRONG_PARAM unless 0 <= pos < length, n >= 1 and
// pos + n <= length.
inline void CheckReadRange(int64 pos, std::size_t n, int64 length)
{
    if (pos < 0 || pos >= length || n == 0 || static_cast<std::uint64_t>(n) > static_cast<std::uint64_t>(length - pos))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

// Throws ERR_WRONG_PARAM unless 0 <= pos < length.
inline void CheckPosition(int64 pos, int64 length)
{
    if (pos < 0 || pos >= length)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

// The search of InputStream::FindString over a stream of `length` bytes;
// `matchesAt(candidate)` tells whether the pattern's bytes start there.
template <typename MatchesAt>
int64 FindPattern(const Std::String& pattern, int64 from, int64 to, InputStream::Direction direction, int64 length,
                  MatchesAt matchesAt)
{
    if (pattern.empty() || (direction != InputStream::Forward && direction != InputStream::Backward))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const int64 m = static_cast<int64>(pattern.size());
    if (length < m)
        return -1;
    const int64 s = from < 0 ? 0 : from;
    int64 e = length - m;
    if (s > e)
        return -1;
    if (to >= 0 && to <= e)
        e = to > s ? to : s;
    if (direction == InputStream::Forward) {
        for (int64 c = s; c <= e; ++c)
            if (matchesAt(c))
                return c;
    } else {
        for (int64 c = e; c >= s; --c)
            if (matchesAt(c))
                return c;
    }
    return -1;
}

// The read operations of the streams over a contiguous block of `length`
// bytes at `data`.
inline char MemGetChar(const char* data, int64 length, int64 pos)
{
    CheckPosition(pos, length);
    return data[pos];
}

// `out` holds the bytes on success and is empty on failure. (Checked before
// `out` changes, as `out` may be the very string a stream reads.)
inline void MemGetChars(const char* data, int64 length, int64 pos, std::size_t n, Std::String& out)
{
    try {
        CheckReadRange(pos, n, length);
    } catch (...) {
        out.clear();
        throw;
    }
    out.assign(data + pos, n);
}

inline void MemGetChars(const char* data, int64 length, int64 pos, std::size_t n, void* buffer)
{
    if (!buffer)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    CheckReadRange(pos, n, length);
    std::memcpy(buffer, data + pos, n);
}

inline int64 MemFindString(const char* data, int64 length, const Std::String& pattern, int64 from, int64 to,
                           InputStream::Direction direction)
{
    return FindPattern(pattern, from, to, direction, length,
                       [&](int64 at) { return std::memcmp(data + at, pattern.data(), pattern.size()) == 0; });
}

} // namespace Detail
} // namespace IO
} // namespace DOD
} // namespace Corvanta
