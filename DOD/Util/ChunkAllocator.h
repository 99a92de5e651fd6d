#pragma once
// An allocator for node containers (std::list) that hold many small nodes
// for a while and then go as a whole: a page's content operators, a page's
// shape records. Single nodes come from chunks owned by the container, so a
// node costs a pointer step or a pop from the container's free list instead
// of a heap call, and the container's end gives its chunks back in a few
// calls instead of one per node. Nodes erased from the container serve its
// later insertions; the chunks themselves stay until the container goes.
//
// Each container has chunks of its own: a default-constructed allocator has
// none until its first node, and a copied container starts without any. A
// moved container keeps its chunks, and the container moved from shares
// them. Allocators compare equal when they share chunks (or both have none
// yet), so that nodes only move between containers that give them back to
// the same chunks; splicing between two containers with chunks of their own
// is refused by the standard library as for any unequal allocators.
// Containers sharing chunks are used from one thread at a time, as one
// container is.

#include "DOD/Util/BlockPool.h"

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

namespace Corvanta {
namespace DOD {
namespace Util {

// The chunks of one container: nodes of one size, handed out in order and
// taken back onto a free list.
class NodeChunks {
public:
    // Nodes of `nodeSize` bytes aligned to `nodeAlign` (at most the heap's
    // own alignment).
    NodeChunks(std::size_t nodeSize, std::size_t nodeAlign) noexcept
        : m_size(Round(nodeSize < sizeof(Free) ? sizeof(Free) : nodeSize, nodeAlign)), m_align(nodeAlign)
    {
    }
    ~NodeChunks()
    {
        while (m_chunks) {
            Chunk* next = m_chunks->next;
            if (m_chunks->pooled)
                BlockPool::Give(m_chunks);
            else
                ::operator delete(static_cast<void*>(m_chunks));
            m_chunks = next;
        }
    }
    NodeChunks(const NodeChunks&) = delete;
    NodeChunks& operator=(const NodeChunks&) = delete;

    // Whether a node of this size and alignment comes from these chunks.
    bool Serves(std::size_t size, std::size_t align) const noexcept { return size <= m_size && align <= m_align; }

    // std::bad_alloc when a new chunk cannot be had.
    void* Take()
    {
        if (m_free) {
            Free* node = m_free;
            m_free = node->next;
            return node;
        }
        if (m_next == m_end)
            Grow();
        void* node = m_next;
        m_next += m_size;
        return node;
    }
    void Give(void* node) noexcept
    {
        Free* free = static_cast<Free*>(node);
        free->next = m_free;
        m_free = free;
    }

private:
    struct Free {
        Free* next;
    };
    struct Chunk {
        Chunk* next;
        // A block of the pool rather than of the heap.
        bool pooled;
    };
    // The first chunk holds few nodes (most lists are short); each next one
    // twice as many, up to the largest.
    static constexpr std::size_t kFirstNodes = 16;
    static constexpr std::size_t kMostNodes = 2048;
    static constexpr std::size_t kHeader = alignof(std::max_align_t) > sizeof(Chunk) ? alignof(std::max_align_t)
                                                                                       : sizeof(Chunk);
    // A chunk this large is only made for a list that has already filled
    // the chunks before it: it is a whole block of the pool instead, whose
    // memory comes in huge pages, and the chunks after it are blocks too.
    static constexpr std::size_t kPooledBytes = BlockPool::kBlockBytes / 2;

    static constexpr std::size_t Round(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

    void Grow()
    {
        std::size_t nodes = m_nextNodes;
        std::size_t bytes = kHeader + nodes * m_size;
        const bool pooled = bytes >= kPooledBytes && kHeader + m_size <= BlockPool::kBlockBytes;
        if (pooled) {
            bytes = BlockPool::kBlockBytes;
            nodes = (bytes - kHeader) / m_size;
        }
        char* memory = static_cast<char*>(pooled ? BlockPool::Take() : ::operator new(bytes));
        Chunk* chunk = reinterpret_cast<Chunk*>(memory);
        chunk->next = m_chunks;
        chunk->pooled = pooled;
        m_chunks = chunk;
        m_next = memory + kHeader;
        m_end = m_next + nodes * m_size;
        if (m_nextNodes < kMostNodes)
            m_nextNodes *= 2;
    }

    const std::size_t m_size;
    const std::size_t m_align;
    std::size_t m_nextNodes = kFirstNodes;
    char* m_next = nullptr;
    char* m_end = nullptr;
    Free* m_free = nullptr;
    Chunk* m_chunks = nullptr;
};

template <typename T> class ChunkAllocator {
public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::false_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;

    static_assert(alignof(T) <= alignof(std::max_align_t), "nodes take the heap's alignment at most");

    ChunkAllocator() noexcept = default;
    // Moves copy: the allocator moved from keeps sharing the chunks.
    ChunkAllocator(const ChunkAllocator& other) noexcept : m_chunks(other.m_chunks) {}
    template <typename U> ChunkAllocator(const ChunkAllocator<U>& other) noexcept : m_chunks(other.m_chunks) {}
    ChunkAllocator& operator=(const ChunkAllocator& other) noexcept
    {
        m_chunks = other.m_chunks;
        return *this;
    }

    // A copied container starts chunks of its own.
    ChunkAllocator select_on_container_copy_construction() const noexcept { return ChunkAllocator(); }

    T* allocate(std::size_t n)
    {
        if (n == 1) {
            if (!m_chunks)
                m_chunks = std::make_shared<NodeChunks>(sizeof(T), alignof(T));
            if (m_chunks->Serves(sizeof(T), alignof(T)))
                return static_cast<T*>(m_chunks->Take());
        }
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n == 1 && m_chunks && m_chunks->Serves(sizeof(T), alignof(T)))
            m_chunks->Give(p);
        else
            std::allocator<T>().deallocate(p, n);
    }

    template <typename U> bool operator==(const ChunkAllocator<U>& other) const noexcept
    {
        return m_chunks == other.m_chunks;
    }
    template <typename U> bool operator!=(const ChunkAllocator<U>& other) const noexcept
    {
        return m_chunks != other.m_chunks;
    }

private:
    template <typename U> friend class ChunkAllocator;
    std::shared_ptr<NodeChunks> m_chunks;
};

} // namespace Util
} // namespace DOD
} // namespace Corvanta
