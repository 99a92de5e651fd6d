#pragma once
// The read side of the library's random-access byte stream. Every position
// is absolute (signed 64-bit); a stream keeps no current position. Failures
// are thrown as `DOD::Error`.

#include "DOD/Util/Error.h"
#include "DOD/Util/StringTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Corvanta {
namespace DOD {
namespace IO {

using int64 = std::int64_t;

class InputStream {
public:
    using Ptr = std::shared_ptr<InputStream>;
    using ConstPtr = std::shared_ptr<const InputStream>;

    enum Direction { Forward = 0, Backward = 1 };

    InputStream() = default;
    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;
    virtual ~InputStream() = default;

    // The byte at `pos`; ERR_WRONG_PARAM unless 0 <= pos < length.
    virtual char GetChar(int64 pos) const = 0;

    // The `n` bytes from `pos` into `out` / into the caller's `buffer`.
    // ERR_WRONG_PARAM unless pos >= 0, pos < length, n >= 1 and
    // pos + n <= length (and the buffer is not null).
    virtual void GetChars(int64 pos, std::size_t n, Std::String& out) const = 0;
    virtual void GetChars(int64 pos, std::size_t n, void* buffer) const = 0;

    virtual int64 GetLength() const = 0;

    // The position of the first match of `pattern` met searching in
    // `direction`, or -1. Candidate start positions run from `from` (0 when
    // negative) to `to` (length - pattern length when negative or beyond
    // that; never below `from`): `to` bounds where a match may start, not
    // where it ends. ERR_WRONG_PARAM for an empty pattern or an unknown
    // direction.
    virtual int64 FindString(const Std::String& pattern, int64 from, int64 to, Direction direction) const = 0;
};

} // namespace IO
} // namespace DOD
} // namespace Corvanta
