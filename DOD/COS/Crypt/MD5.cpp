/*
 * Computes an MD5 digest over a message that may arrive in pieces. The caller's md5_state carries
 * the bit count, the four chaining values and the unfinished block between calls, so md5_init must
 * come first and md5_finish last. md5_append hands full 64-byte blocks to md5_process and holds
 * back the remainder, and md5_finish sends its padding through md5_append too.
 */
#include "DOD/COS/Crypt/MD5.h"

#include <cstring>

namespace Corvanta {
namespace DOD {
namespace COS {

namespace {

// n must stay between 1 and 31, since shifting a 32-bit word by 32 is undefined; the table below
// keeps to 4 to 23.
inline std::uint32_t RotateLeft(std::uint32_t x, unsigned n)
{
    return (x << n) | (x >> (32 - n));
}

inline std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z)
{
    return (x & y) | (~x & z);
}
inline std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z)
{
    return (x & z) | (y & ~z);
}
inline std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z)
{
    return x ^ y ^ z;
}
inline std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z)
{
    return y ^ (x | ~z);
}

// Per-step shift amounts and the sine-derived constants of RFC 1321 section 3.4.
const unsigned kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

const std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

} // namespace

void md5_init(md5_state* state)
{
    state->count[0] = state->count[1] = 0;
    state->state[0] = 0x67452301;
    state->state[1] = 0xefcdab89;
    state->state[2] = 0x98badcfe;
    state->state[3] = 0x10325476;
}

void md5_process(md5_state* state, const std::uint8_t* block)
{
    // The words are assembled byte by byte, least significant first, so the
    // block may lie anywhere in memory and the result does not depend on the
    // machine's byte order.
    std::uint32_t x[16];
    for (unsigned k = 0; k < 16; ++k)
        x[k] = std::uint32_t(block[4 * k]) | std::uint32_t(block[4 * k + 1]) << 8 |
               std::uint32_t(block[4 * k + 2]) << 16 | std::uint32_t(block[4 * k + 3]) << 24;

    std::uint32_t a = state->state[0], b = state->state[1], c = state->state[2], d = state->state[3];
    for (unsigned step = 0; step < 64; ++step) {
        const unsigned round = step / 16;
        std::uint32_t f;
        unsigned index;
        switch (round) {
        case 0:
            f = F(b, c, d);
            index = step;
            break;
        case 1:
            f = G(b, c, d);
            // Each round reads all sixteen words once in its own order: steps 16, 17 and 18 take
            // words 1, 6 and 11.
            index = (5 * step + 1) % 16;
            break;
        case 2:
            f = H(b, c, d);
            index = (3 * step + 5) % 16;
            break;
        default:
            f = I(b, c, d);
            index = (7 * step) % 16;
            break;
        }
        // The sums wrap modulo 2^32, which the algorithm relies on, so the operands have to stay
        // unsigned.
        const std::uint32_t next = b + RotateLeft(a + f + x[index] + kSine[step], kShift[round][step % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    state->state[0] += a;
    state->state[1] += b;
    state->state[2] += c;
    state->state[3] += d;
}

void md5_append(md5_state* state, const std::uint8_t* bytes, std::int32_t length)
{
    if (length <= 0)
        return;
    const std::uint32_t n = static_cast<std::uint32_t>(length);
    // The fill level of the buffer is not stored but derived from the bit count, so it must be
    // read before the count is raised below.
    unsigned offset = (state->count[0] >> 3) & 63;

    // Bit count: n * 8 may not fit one word; carry into the high word.
    const std::uint32_t bits = n << 3;
    // These are the top bits that n << 3 pushes out of the low word.
    state->count[1] += n >> 29;
    state->count[0] += bits;
    // An unsigned sum smaller than one of its addends has wrapped.
    if (state->count[0] < bits)
        ++state->count[1];

    const std::uint8_t* p = bytes;
    std::uint32_t left = n;
    if (offset) {
        // Tops up the pending block first. With 60 bytes pending and 10 new ones, 4 complete the
        // block and the other 6 end up at the start of the buffer.
        const std::uint32_t copy = offset + left > 64 ? 64 - offset : left;
        std::memcpy(state->buffer + offset, p, copy);
        if (offset + copy < 64)
            return;
        p += copy;
        left -= copy;
        md5_process(state, state->buffer);
    }
    for (; left >= 64; p += 64, left -= 64)
        md5_process(state, p);
    if (left)
        std::memcpy(state->buffer, p, left);
}

void md5_finish(md5_state* state, std::uint8_t digest[16])
{
    static const std::uint8_t kPad[64] = {0x80};
    std::uint8_t length[8];
    // The length is saved before padding because md5_append counts the padding bytes as well.
    for (unsigned k = 0; k < 8; ++k)
        length[k] = std::uint8_t(state->count[k >> 2] >> ((k & 3) << 3));
    const unsigned used = (state->count[0] >> 3) & 63;
    // Pads by 1 to 64 bytes so that 8 bytes remain in the block: 55 used bytes need 1, while 56
    // need 64 and spill into another block.
    md5_append(state, kPad, std::int32_t(((55 + 64 - used) % 64) + 1));
    // These 8 bytes complete the last block, so md5_process has run on everything before the
    // digest is read.
    md5_append(state, length, 8);
    for (unsigned k = 0; k < 16; ++k)
        digest[k] = std::uint8_t(state->state[k >> 2] >> ((k & 3) << 3));
}

} // namespace COS
} // namespace DOD
} // namespace Corvanta
