#pragma once
// Memory for many small objects that are made together and mostly given up
// together: a page's typed content operators. Objects come from slabs of
// the thread that makes them, one after the other (blocks of
// DOD/Util/BlockPool.h); a slab goes back to the pool once every object in
// it is given up and its thread has moved on to another slab (or ended).
// Objects may be given up on any thread. Their memory is not reused one by
// one: a slab holding one live object stays.
//
// Sizes above kLargestObject come from the heap as usual. Free must be given
// the size that Allocate was given (a class's sized operator delete is).

#include <cstddef>

namespace Corvanta {
namespace DOD {
namespace Util {
namespace SlabStore {

constexpr std::size_t kLargestObject = 512;

// std::bad_alloc when no memory can be had.
void* Allocate(std::size_t size);
void Free(void* object, std::size_t size) noexcept;

} // namespace SlabStore
} // namespace Util
} // namespace DOD
} // namespace Corvanta
