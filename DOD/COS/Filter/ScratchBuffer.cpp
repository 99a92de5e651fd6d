#include "DOD/COS/Filter/ScratchBuffer.h"

#include "DOD/COS/ObjectLayer.h"

#include <algorithm>
#include <atomic>

namespace Corvanta {
namespace DOD {
namespace COS {
namespace Filter {

namespace {
std::atomic<std::size_t> s_OutputLimit{kDefaultOutputLimit};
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
    m_data = GetBuffer(static_cast<unsigned long>(size));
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
    try {
        ReleaseBuffer(m_data);
    } catch (...) {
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
    m_data = ExtendBuffer(m_data, m_size > limit / 2 ? limit : m_size * 2);
    m_size = GetBufferSize(m_data);
    return m_data;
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
