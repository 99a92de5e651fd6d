#include "DOD/DAL/Helpers/ReadBits.h"

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

std::uint32_t ReadBits(const unsigned char* data, std::uint64_t first, std::uint64_t last)
{
    if (last <= first)
        return 0;
    // Longer ranges keep their last 32 bits: skip the bits that would be
    // shifted out anyway.
    if (last - first > 32)
        first = last - 32;

    std::uint64_t byte = first >> 3;
    const std::uint64_t lastByte = last >> 3;
    const unsigned head = static_cast<unsigned>(first & 7);
    const unsigned tail = static_cast<unsigned>(last & 7);

    if (byte == lastByte) // within one byte (tail > head here)
        return static_cast<std::uint32_t>((data[byte] & (0xFFu >> head)) >> (8 - tail));

    // At most five bytes contribute, so 64 bits hold them all.
    std::uint64_t value = data[byte] & (0xFFu >> head);
    for (++byte; byte < lastByte; ++byte)
        value = (value << 8) | data[byte];
    if (tail != 0)
        value = (value << tail) | (data[lastByte] >> (8 - tail));
    return static_cast<std::uint32_t>(value);
}

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
