#pragma once
// The object layer's scratch buffer, held for the lifetime of one filter
// call: taken on construction, given back on destruction (so on every way
// out, exceptions included). While another thread holds it, the filter works
// in a block of its own thread instead, kept for the thread's next filter
// and freed when the thread ends, so that threads decoding streams at the
// same time do not wait for each other.
//
// Decoders grow it through Grow / Reserve, which refuse to go past the
// process-wide decoded-size limit: a small stream that claims or inflates to
// gigabytes (a decompression bomb) fails with ERR_NOT_ENOUGH_MEMORY instead
// of taking the machine's memory.

#include "DOD/Util/Error.h"

#include <cstddef>

namespace Corvanta {
namespace DOD {
namespace COS {
namespace Filter {

// Default limit of one filter's output: 1 GiB.
constexpr std::size_t kDefaultOutputLimit = std::size_t(1) << 30;

// The largest output a decoder may produce. Set it for the whole process;
// a value of 0 restores the default.
std::size_t GetOutputLimit();
void SetOutputLimit(std::size_t limit);

class ScratchBuffer {
public:
    // Takes the buffer grown to at least `size` bytes (ERR_NOT_ENOUGH_MEMORY
    // beyond the output limit, before anything is held).
    explicit ScratchBuffer(std::size_t size = 0);
    ~ScratchBuffer();
    ScratchBuffer(const ScratchBuffer&) = delete;
    ScratchBuffer& operator=(const ScratchBuffer&) = delete;

    unsigned char* Data() const { return m_data; }
    // The usable size: the buffer's, but never more than the output limit
    // (the buffer may be larger from an earlier use).
    std::size_t Size() const;

    // Doubles the buffer keeping its content, up to the output limit and no
    // further; ERR_NOT_ENOUGH_MEMORY when it already holds the output limit
    // or cannot grow. The address may change.
    unsigned char* Grow();
    // Doubles until at least `size` bytes are held.
    unsigned char* Reserve(std::size_t size);

    // The size of the calling thread's own block, 0 while it has none. It
    // starts at what its first filter asks for (at least a small first
    // size) and doubles as a filter needs more: a page worker decoding
    // small content streams holds a small block.
    static std::size_t ThreadBlockSize();

private:
    unsigned char* m_data = nullptr;
    std::size_t m_size = 0;
    // In the thread's own block, not the object layer's buffer.
    bool m_own = false;
};

} // namespace Filter
} // namespace COS
} // namespace DOD
} // namespace Corvanta
