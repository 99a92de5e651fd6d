#pragma once
// A shared array of bytes with its size, into which encoded images are
// handed over. Copies share the same bytes.

#include <cstddef>
#include <memory>

namespace Corvanta {
namespace VUD {

class BufferPtr {
public:
    BufferPtr() = default;
    BufferPtr(const BufferPtr&) = default;
    BufferPtr& operator=(const BufferPtr&) = default;
    // As Reset.
    BufferPtr(unsigned char* data, std::size_t size);

    // Null and 0 make the buffer empty; otherwise it takes ownership of
    // `data` (allocated with array new). One given without the other:
    // ERR_INCONSISTENCY.
    void Reset(unsigned char* data, std::size_t size);

    unsigned char* Data() const { return m_data.get(); }
    std::size_t Size() const { return m_size; }
    bool IsEmpty() const { return m_size == 0; }

    // A new buffer with a private copy of the bytes.
    BufferPtr Clone() const;
    // Copies min(count, Size() - offset) bytes from `source` to `offset`;
    // returns the count copied. Empty buffer: ERR_NOT_INITIALIZED; offset
    // not below the size: ERR_OUT_OF_RANGE.
    std::size_t Copy(const unsigned char* source, std::size_t count, std::size_t offset);
    // The byte at `index`; ERR_OUT_OF_RANGE beyond the end.
    unsigned char At(std::size_t index) const;

private:
    std::shared_ptr<unsigned char[]> m_data;
    std::size_t m_size = 0;
};

} // namespace VUD
} // namespace Corvanta
