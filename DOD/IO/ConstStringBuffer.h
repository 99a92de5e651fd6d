#pragma once
// A read-only stream over a caller's string, which is not copied: the stream
// always sees the string's current content. The string must outlive the
// stream.

#include "DOD/IO/Stream.h"

namespace Corvanta {
namespace DOD {
namespace IO {

class ConstStringBuffer : public Stream {
public:
    using Ptr = std::shared_ptr<ConstStringBuffer>;
    using ConstPtr = std::shared_ptr<const ConstStringBuffer>;

    explicit ConstStringBuffer(const Std::String& data);
    // A temporary would be gone before the stream is read.
    explicit ConstStringBuffer(const Std::String&& data) = delete;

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
    const Std::String& m_data;
};

} // namespace IO
} // namespace DOD
} // namespace Corvanta
