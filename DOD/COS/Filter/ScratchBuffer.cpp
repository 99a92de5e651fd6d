#include "DOD/COS/Filter/ScratchBuffer.h"

#include "DOD/COS/ObjectLayer.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace Corvanta {
namespace DOD {
namespace COS {
namespace Filter {

namespace {
std::atomic<std::size_t> s_OutputLimit{kDefaultOutputLimit};

// A thread's own block: made at its first size when first needed, kept up to
// its kept size between uses, freed with the thread. The first size is that
// of a page's content stream, not of an image: each page worker has a block,
// and what a block holds stays with the worker.
struct OwnBlock {
    static constexpr std::size_t kFirstSize = std::size_t(64) << 10;
    static constexpr std::size_t kKeptSize = std::size_t(8) << 20;
    unsigned char* data = nullptr;
    std::size_t size = 0;
    bool held = false;
    ~OwnBlock() { std::free(data); }

    void GrowTo(std::size_t wanted)
    {
        if (wanted <= size)
            return;
        data = static_cast<unsigned char*>(ReAllocateBuffer(data, wanted));
        size = wanted;
    }
};

thread_local OwnBlock t_OwnBlock;
} // namespace

std::size_t GetOutputLimit()
{
    return s_OutputLimit.load(std::memory_order_relaxed);
}

void SetOutputLimit(std::size_t limit)
{
    s_OutputLimit.store(limit ? limit : kDefaultOutputLimit, std::memory_order_relaxed);
}

ScratchBuffer::ScratchBuffer(std::size_t size)
{
    if (size > GetOutputLimit())
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE, static_cast<std::int64_t>(size));
    if (!TryGetBuffer(static_cast<unsigned long>(size), m_data)) {
        OwnBlock& own = t_OwnBlock;
        // The shared buffer and the thread's block are both in use on
        // this thread: no filter runs three deep.
        if (own.held)
            throw Error(ERR_OBJECT_BUSY, CORVANTA_HERE);
        own.GrowTo(std::max(size, OwnBlock::kFirstSize));
        own.held = true;
        m_own = true;
        m_data = own.data;
        m_size = own.size;
        return;
    }
    try {
        m_size = GetBufferSize(m_data);
        if (!m_data || m_size == 0)
            throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    } catch (...) {
        ReleaseBuffer(m_data);
        throw;
    }
}

ScratchBuffer::~ScratchBuffer()
{
    if (m_own) {
        OwnBlock& own = t_OwnBlock;
        own.held = false;
        // One unusually large stream does not keep its memory.
        if (own.size > OwnBlock::kKeptSize) {
            std::free(own.data);
            own.data = nullptr;
            own.size = 0;
        }
        return;
    }
    try {
        ReleaseBuffer(m_data);
    } catch (...) {
        // m_data follows the shared buffer through every Grow, so its release
        // is not refused; a destructor reports nothing.
    }
}

std::size_t ScratchBuffer::Size() const
{
    return std::min(m_size, GetOutputLimit());
}

unsigned char* ScratchBuffer::Grow()
{
    const std::size_t limit = GetOutputLimit();
    if (m_size >= limit)
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE, static_cast<std::int64_t>(m_size));
    // Doubling, but never past the limit: a bomb stops at the limit, not at
    // up to twice it.
    const std::size_t wanted = m_size > limit / 2 ? limit : m_size * 2;
    if (m_own) {
        OwnBlock& own = t_OwnBlock;
        own.GrowTo(wanted);
        m_data = own.data;
        m_size = own.size;
        return m_data;
    }
    m_data = ExtendBuffer(m_data, wanted);
    m_size = GetBufferSize(m_data);
    return m_data;
}

std::size_t ScratchBuffer::ThreadBlockSize()
{
    return t_OwnBlock.size;
}

unsigned char* ScratchBuffer::Reserve(std::size_t size)
{
    if (size > GetOutputLimit())
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE, static_cast<std::int64_t>(size));
    while (m_size < size)
        Grow();
    return m_data;
}

} // namespace Filter
} // namespace COS
} // namespace DOD
} // namespace Corvanta
