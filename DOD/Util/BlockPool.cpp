#include "DOD/Util/BlockPool.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#define CORVANTA_BLOCKPOOL_ASAN 1
#endif

namespace Corvanta {
namespace DOD {
namespace Util {
namespace BlockPool {

namespace {

constexpr std::size_t kBlocksPerRegion = kRegionBytes / kBlockBytes;
static_assert(kBlocksPerRegion == 32, "one bit per block of a region in 32 bits");
constexpr std::uint32_t kAllFree = 0xffffffffu;
// Empty regions kept for later takes; further ones go back to the system.
constexpr std::size_t kKeptEmpty = 2;
// The process's first region hands out only this many blocks, in small
// pages: a program that needs a block or two does not clear (and, on a
// virtual machine, have its host back) a whole huge page.
constexpr int kStarterBlocks = 4;
constexpr std::uint32_t kStarterFree = (std::uint32_t(1) << kStarterBlocks) - 1;

struct Region {
    std::uintptr_t base;
    // Bit i set: block i is free.
    std::uint32_t free;
    // The blocks the region hands out.
    std::uint32_t all;
};

struct Pool {
    std::mutex lock;
    // In address order.
    std::vector<Region> regions;
    std::size_t empty = 0;
    std::size_t inUse = 0;
    bool starterMade = false;
};

// Never destroyed: blocks may be given back by objects that outlive every
// static destructor's turn (thread exits, other statics).
Pool& ThePool()
{
    static Pool* pool = new Pool;
    return *pool;
}

void* MapRegion(bool hugePages)
{
    // Twice the size, then the ends cut off, to start on a region boundary.
    void* map = ::mmap(nullptr, 2 * kRegionBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(map);
    const std::uintptr_t base = (start + kRegionBytes - 1) & ~std::uintptr_t(kRegionBytes - 1);
    if (base > start)
        ::munmap(map, base - start);
    const std::uintptr_t end = start + 2 * kRegionBytes;
    if (end > base + kRegionBytes)
        ::munmap(reinterpret_cast<void*>(base + kRegionBytes), end - (base + kRegionBytes));
    void* region = reinterpret_cast<void*>(base);
#ifdef MADV_HUGEPAGE
    if (hugePages)
        ::madvise(region, kRegionBytes, MADV_HUGEPAGE);
#endif
#ifdef CORVANTA_BLOCKPOOL_ASAN
    // Objects in blocks hold heap pointers: the leak checker looks here too.
    __lsan_register_root_region(region, kRegionBytes);
    ASAN_POISON_MEMORY_REGION(region, kRegionBytes);
#endif
    return region;
}

void UnmapRegion(std::uintptr_t base) noexcept
{
    void* region = reinterpret_cast<void*>(base);
#ifdef CORVANTA_BLOCKPOOL_ASAN
    ASAN_UNPOISON_MEMORY_REGION(region, kRegionBytes);
    __lsan_unregister_root_region(region, kRegionBytes);
#endif
    ::munmap(region, kRegionBytes);
}

int LowestBit(std::uint32_t bits)
{
    return __builtin_ctz(bits);
}

} // namespace

void* Take()
{
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> hold(pool.lock);
    auto region = std::find_if(pool.regions.begin(), pool.regions.end(), [](const Region& r) { return r.free != 0; });
    if (region == pool.regions.end()) {
        // Room for the record first, so that a failure leaves nothing mapped.
        pool.regions.reserve(pool.regions.size() + 1);
        const bool starter = !pool.starterMade;
        void* memory = MapRegion(!starter);
        if (!memory)
            throw std::bad_alloc();
        pool.starterMade = true;
        const std::uint32_t all = starter ? kStarterFree : kAllFree;
        const Region made{reinterpret_cast<std::uintptr_t>(memory), all, all};
        region = pool.regions.insert(
            std::upper_bound(pool.regions.begin(), pool.regions.end(), made.base,
                             [](std::uintptr_t base, const Region& r) { return base < r.base; }),
            made);
        ++pool.empty;
    }
    if (region->free == region->all)
        --pool.empty;
    const int index = LowestBit(region->free);
    region->free &= ~(std::uint32_t(1) << index);
    ++pool.inUse;
    void* block = reinterpret_cast<void*>(region->base + static_cast<std::uintptr_t>(index) * kBlockBytes);
#ifdef CORVANTA_BLOCKPOOL_ASAN
    ASAN_UNPOISON_MEMORY_REGION(block, kBlockBytes);
#endif
    return block;
}

void Give(void* block) noexcept
{
    if (!block)
        return;
    Pool& pool = ThePool();
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t base = address & ~std::uintptr_t(kRegionBytes - 1);
    const int index = static_cast<int>((address - base) / kBlockBytes);
#ifdef CORVANTA_BLOCKPOOL_ASAN
    ASAN_POISON_MEMORY_REGION(block, kBlockBytes);
#endif
    std::lock_guard<std::mutex> hold(pool.lock);
    auto region = std::lower_bound(pool.regions.begin(), pool.regions.end(), base,
                                   [](const Region& r, std::uintptr_t b) { return r.base < b; });
    if (region == pool.regions.end() || region->base != base)
        return;
    region->free |= std::uint32_t(1) << index;
    --pool.inUse;
    if (region->free != region->all)
        return;
    if (pool.empty < kKeptEmpty) {
        ++pool.empty;
        return;
    }
    UnmapRegion(base);
    pool.regions.erase(region);
}

Holdings Held() noexcept
{
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> hold(pool.lock);
    Holdings h;
    h.regions = pool.regions.size();
    h.blocksInUse = pool.inUse;
    return h;
}

} // namespace BlockPool
} // namespace Util
} // namespace DOD
} // namespace Corvanta
