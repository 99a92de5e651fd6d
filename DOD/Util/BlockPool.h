#pragma once
// Blocks of 64 KiB, each starting on a multiple of its size, for the stores
// that hand out many small objects of a page and give them up together: the
// content operators' slabs, the node chunks of long lists, a page's kept
// runs of coordinates.
//
// Blocks are cut from regions of 2 MiB that start on a multiple of 2 MiB and
// ask the system for huge pages: a region filled with a page's objects then
// costs a few faults instead of one per 4 KiB. Given-up blocks serve later
// takes (from the lowest address up, memory already in use first); a region
// whose blocks are all given up stays for later takes while two others are
// kept empty, and goes back to the system beyond that. Blocks may be taken
// and given up on any thread.

#include <cstddef>

namespace Corvanta {
namespace DOD {
namespace Util {
namespace BlockPool {

constexpr std::size_t kBlockBytes = 64 * 1024;
constexpr std::size_t kRegionBytes = 2 * 1024 * 1024;

// A block of kBlockBytes, aligned to kBlockBytes; its content is left as it
// was (zeros when new). std::bad_alloc when no memory can be had.
void* Take();
// Gives back a block that Take returned; null changes nothing.
void Give(void* block) noexcept;

// What the pool holds now.
struct Holdings {
    std::size_t regions = 0;
    std::size_t blocksInUse = 0;
};
Holdings Held() noexcept;

} // namespace BlockPool
} // namespace Util
} // namespace DOD
} // namespace Corvanta
