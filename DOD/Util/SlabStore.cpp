#include "DOD/Util/SlabStore.h"

#include "DOD/Util/BlockPool.h"

#include <atomic>
#include <cstdint>
#include <new>

namespace Corvanta {
namespace DOD {
namespace Util {
namespace SlabStore {

namespace {

// Slabs are blocks of the pool, which start on a multiple of their size, so
// that an object finds its slab's header from its own address.
constexpr std::size_t kSlabBytes = BlockPool::kBlockBytes;
constexpr std::size_t kGrain = alignof(std::max_align_t);

// While its thread allocates from a slab, the count holds kOwned plus the
// objects given up (as negative steps); when the thread moves on, it adds
// the objects it made and takes kOwned away. The count reaches zero only
// when the thread has moved on and every object is given up.
constexpr std::int64_t kOwned = std::int64_t(1) << 40;

struct alignas(kGrain) Slab {
    std::atomic<std::int64_t> count;
};

Slab* NewSlab(std::int64_t count)
{
    return new (BlockPool::Take()) Slab{{count}};
}

void Drop(Slab* slab, std::int64_t change) noexcept
{
    if (slab->count.fetch_add(change, std::memory_order_acq_rel) + change == 0) {
        slab->~Slab();
        BlockPool::Give(slab);
    }
}

struct ThreadSlab {
    Slab* slab = nullptr;
    char* next = nullptr;
    char* end = nullptr;
    std::int64_t made = 0;

    void MoveOn() noexcept
    {
        if (slab)
            Drop(slab, made - kOwned);
        slab = nullptr;
        next = end = nullptr;
        made = 0;
    }
    ~ThreadSlab();
};

// Set once this thread's slab record is destroyed (at thread or program
// exit): objects made after that get a slab each.
thread_local bool tGone = false;
thread_local ThreadSlab tSlab;

ThreadSlab::~ThreadSlab()
{
    tGone = true;
    MoveOn();
}

} // namespace

void* Allocate(std::size_t size)
{
    if (size > kLargestObject)
        return ::operator new(size);
    size = (size + kGrain - 1) / kGrain * kGrain;
    if (size == 0)
        size = kGrain;
    if (tGone) {
        Slab* slab = NewSlab(1);
        return reinterpret_cast<char*>(slab) + sizeof(Slab);
    }
    ThreadSlab& t = tSlab;
    if (static_cast<std::size_t>(t.end - t.next) < size) {
        Slab* slab = NewSlab(kOwned);
        t.MoveOn();
        t.slab = slab;
        t.next = reinterpret_cast<char*>(slab) + sizeof(Slab);
        t.end = reinterpret_cast<char*>(slab) + kSlabBytes;
    }
    void* object = t.next;
    t.next += size;
    ++t.made;
    return object;
}

void Free(void* object, std::size_t size) noexcept
{
    if (!object)
        return;
    if (size > kLargestObject) {
        ::operator delete(object);
        return;
    }
    const auto address = reinterpret_cast<std::uintptr_t>(object);
    Drop(reinterpret_cast<Slab*>(address & ~std::uintptr_t(kSlabBytes - 1)), -1);
}

} // namespace SlabStore
} // namespace Util
} // namespace DOD
} // namespace Corvanta
