#pragma once
// A read-only stream over a caller's memory block, which is not copied and
// must outlive the stream.

#include "DOD/IO/Stream.h"

namespace Corvanta {
namespace DOD {
namespace IO {

class ConstMemBuffer : public Stream {
public:
    using Ptr = std::shared_ptr<ConstMemBuffer>;
    using ConstPtr = std::shared_ptr<const ConstMemBuffer>;

    // ERR_WRONG_PARAM for a null block or a count of 0.
    ConstMemBuffer(const void* data, std::size_t size);

    char GetChar(int64 pos) const override;
    void GetChars(int64 pos, std::size_t n, Std::String& out) const override;
    void GetChars(int64 pos, std::size_t n, void* buffer) const override;
    int64 GetLength() const override;
    int64 FindString(const Std::String& pattern, int64 from, int64 to, Direction direction) const override;

    // Writing and resizing: ERR_OBJ_NOT_SUPPORTED_OPERATION.
    void PutChar(int64 pos, char c) override;
    void PutChars(int64 pos, const Std::String& data) override;
    void PutChars(int64 pos, const void* data, std::size_t n) override;
    bool IsReadOnly() const override;
    bool Resize(int64 length, char fill) override;

private:
    const char* m_data;
    int64 m_size;
};

} // namespace IO
} // namespace DOD
} // namespace Corvanta
