#pragma once
// The write side of the library's random-access byte stream.

#include "DOD/IO/InputStream.h"

namespace Corvanta {
namespace DOD {
namespace IO {

class Stream : public InputStream {
public:
    using Ptr = std::shared_ptr<Stream>;
    using ConstPtr = std::shared_ptr<const Stream>;

    // Write at `pos`; whether and how the stream grows is each class's rule.
    // The pointer form writes exactly `n` bytes, zero bytes included.
    virtual void PutChar(int64 pos, char c) = 0;
    virtual void PutChars(int64 pos, const Std::String& data) = 0;
    virtual void PutChars(int64 pos, const void* data, std::size_t n) = 0;

    virtual bool IsReadOnly() const = 0;

    // Sets the length, new bytes taking the value `fill`. False when the
    // stream already has that length (nothing done), true when it changed.
    virtual bool Resize(int64 length, char fill) = 0;
};

} // namespace IO
} // namespace DOD
} // namespace Corvanta
