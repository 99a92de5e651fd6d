#pragma once
// A growable stream over a caller's string, which is not copied and must
// outlive the stream.

#include "DOD/IO/Stream.h"

namespace Corvanta {
namespace DOD {
namespace IO {

class StringBuffer : public Stream {
public:
    using Ptr = std::shared_ptr<StringBuffer>;
    using ConstPtr = std::shared_ptr<const StringBuffer>;

    explicit StringBuffer(Std::String& data);

    char GetChar(int64 pos) const override;
    void GetChars(int64 pos, std::size_t n, Std::String& out) const override;
    void GetChars(int64 pos, std::size_t n, void* buffer) const override;
    int64 GetLength() const override;
    int64 FindString(const Std::String& pattern, int64 from, int64 to, Direction direction) const override;

    // A write inside the string overwrites; one reaching past its end
    // extends it, the bytes between the old end and `pos` becoming zero
    // bytes. Writing zero bytes changes nothing. ERR_WRONG_PARAM for a
    // negative position, ERR_SMALL_BUFFER beyond the largest string,
    // ERR_NOT_ENOUGH_MEMORY when the string cannot grow.
    void PutChar(int64 pos, char c) override;
    void PutChars(int64 pos, const Std::String& data) override;
    void PutChars(int64 pos, const void* data, std::size_t n) override;
    bool IsReadOnly() const override;
    bool Resize(int64 length, char fill) override;

private:
    Std::String& m_data;
};

} // namespace IO
} // namespace DOD
} // namespace Corvanta
