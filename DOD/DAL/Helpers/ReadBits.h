#pragma once
// The bit-field reader of the document access layer: sample tables of
// functions, images and shading meshes are bit strings read most
// significant bit first.

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

// The bits of `data` from bit position `first` (included) to `last`
// (excluded), bit 0 being the most significant bit of data[0], as an
// unsigned number whose first bit is the most significant. first == last
// gives 0; a range longer than 32 bits keeps its last 32 bits. Positions are
// 64-bit so that tables beyond 2^31 bits can be addressed. The caller
// ensures first <= last and that the bytes up to bit `last` exist (the byte
// holding bit `last` is not read when `last` is on a byte boundary).
std::uint32_t ReadBits(const unsigned char* data, std::uint64_t first, std::uint64_t last);

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
