#pragma once
// The MD5 message digest (RFC 1321). Used by the standard security handler to
// derive file and object keys; it protects nothing by itself.

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace COS {

struct md5_state {
    std::uint32_t count[2];  // message length in bits, least significant word first
    std::uint32_t state[4];  // chaining values A, B, C, D
    std::uint8_t buffer[64]; // pending partial block
};

void md5_init(md5_state* state);
// Feeds `length` bytes; a length of 0 or below does nothing.
void md5_append(md5_state* state, const std::uint8_t* bytes, std::int32_t length);
// Pads, appends the bit count and writes the 16-byte digest.
void md5_finish(md5_state* state, std::uint8_t digest[16]);
// Transforms one 64-byte block into the chaining values.
void md5_process(md5_state* state, const std::uint8_t* block);

} // namespace COS
} // namespace DOD
} // namespace Corvanta
