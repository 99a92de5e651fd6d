#pragma once
// A stream over a caller's writable memory block of fixed size, written in
// place. The block is not copied and must outlive the stream.

#include "DOD/IO/Stream.h"

namespace Corvanta {
namespace DOD {
namespace IO {

class MemBuffer : public Stream {
public:
    using Ptr = std::shared_ptr<MemBuffer>;
    using ConstPtr = std::shared_ptr<const MemBuffer>;

    // ERR_WRONG_PARAM for a null block or a count of 0.
    MemBuffer(void* data, std::size_t size);

    char GetChar(int64 pos) const override;
    void GetChars(int64 pos, std::size_t n, Std::String& out) const override;
    void GetChars(int64 pos, std::size_t n, void* buffer) const override;
    int64 GetLength() const override;
    int64 FindString(const Std::String& pattern, int64 from, int64 to, Direction direction) const override;

    // Never grows: a write reaching past the block gives ERR_SMALL_BUFFER
    // and writes nothing; a negative position gives ERR_WRONG_PARAM.
    void PutChar(int64 pos, char c) override;
    void PutChars(int64 pos, const Std::String& data) override;
    void PutChars(int64 pos, const void* data, std::size_t n) override;
    bool IsReadOnly() const override;
    // ERR_OBJ_NOT_SUPPORTED_OPERATION.
    bool Resize(int64 length, char fill) override;

private:
    char* m_data;
    int64 m_size;
};

} // namespace IO
} // namespace DOD
} // namespace Corvanta
