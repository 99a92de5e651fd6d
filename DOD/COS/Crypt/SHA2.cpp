/*
 * Computes SHA-256, SHA-384 and SHA-512 digests of a message held whole in memory. Each public
 * function sets up its own starting values on the stack and passes them to the Hash template,
 * which cuts the message into blocks, builds the padded tail and calls Block256 or Block512 on
 * each block in order. The chaining values are then written out most significant byte first. No
 * state outlives a call, so calls are independent of each other.
 */
#include "DOD/COS/Crypt/SHA2.h"

#include <cstring>

namespace Corvanta {
namespace DOD {
namespace COS {

namespace {

const std::uint32_t k256[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// The upper halves of the first 64 entries are the values of k256.
const std::uint64_t k512[80] = {
    0x428a2f98d728ae22, 0x7137449123ef65cd, 0xb5c0fbcfec4d3b2f, 0xe9b5dba58189dbbc, 0x3956c25bf348b538,
    0x59f111f1b605d019, 0x923f82a4af194f9b, 0xab1c5ed5da6d8118, 0xd807aa98a3030242, 0x12835b0145706fbe,
    0x243185be4ee4b28c, 0x550c7dc3d5ffb4e2, 0x72be5d74f27b896f, 0x80deb1fe3b1696b1, 0x9bdc06a725c71235,
    0xc19bf174cf692694, 0xe49b69c19ef14ad2, 0xefbe4786384f25e3, 0x0fc19dc68b8cd5b5, 0x240ca1cc77ac9c65,
    0x2de92c6f592b0275, 0x4a7484aa6ea6e483, 0x5cb0a9dcbd41fbd4, 0x76f988da831153b5, 0x983e5152ee66dfab,
    0xa831c66d2db43210, 0xb00327c898fb213f, 0xbf597fc7beef0ee4, 0xc6e00bf33da88fc2, 0xd5a79147930aa725,
    0x06ca6351e003826f, 0x142929670a0e6e70, 0x27b70a8546d22ffc, 0x2e1b21385c26c926, 0x4d2c6dfc5ac42aed,
    0x53380d139d95b3df, 0x650a73548baf63de, 0x766a0abb3c77b2a8, 0x81c2c92e47edaee6, 0x92722c851482353b,
    0xa2bfe8a14cf10364, 0xa81a664bbc423001, 0xc24b8b70d0f89791, 0xc76c51a30654be30, 0xd192e819d6ef5218,
    0xd69906245565a910, 0xf40e35855771202a, 0x106aa07032bbd1b8, 0x19a4c116b8d2d0c8, 0x1e376c085141ab53,
    0x2748774cdf8eeb99, 0x34b0bcb5e19b48a8, 0x391c0cb3c5c95a63, 0x4ed8aa4ae3418acb, 0x5b9cca4f7763e373,
    0x682e6ff3d6b2b8a3, 0x748f82ee5defb2fc, 0x78a5636f43172f60, 0x84c87814a1f0ab72, 0x8cc702081a6439ec,
    0x90befffa23631e28, 0xa4506cebde82bde9, 0xbef9a3f7b2c67915, 0xc67178f2e372532b, 0xca273eceea26619c,
    0xd186b8c721c0c207, 0xeada7dd6cde0eb1e, 0xf57d4f7fee6ed178, 0x06f067aa72176fba, 0x0a637dc5a2c898a6,
    0x113f9804bef90dae, 0x1b710b35131c471b, 0x28db77f523047d84, 0x32caab7b40c72493, 0x3c9ebe0a15c9bebc,
    0x431d67c49c100d4c, 0x4cc5d4becb3e42b6, 0x597f299cfc657e2a, 0x5fcb6fab3ad6faec, 0x6c44198c4a475817};

// The word type selects the overload and with it the width of the rotation, so arguments must keep
// their exact type. n must lie strictly between 0 and the word width.
inline std::uint32_t Rotr(std::uint32_t x, int n)
{
    return (x >> n) | (x << (32 - n));
}

inline std::uint64_t Rotr(std::uint64_t x, int n)
{
    return (x >> n) | (x << (64 - n));
}

// Folds one 64-byte block into h. The bytes are read singly, so p needs no alignment, and the
// words are big-endian, unlike those of MD5.
void Block256(std::uint32_t h[8], const std::uint8_t* p)
{
    std::uint32_t w[64];
    for (int t = 0; t < 16; ++t)
        w[t] = std::uint32_t(p[4 * t]) << 24 | std::uint32_t(p[4 * t + 1]) << 16 | std::uint32_t(p[4 * t + 2]) << 8 |
               p[4 * t + 3];
    // Extends the 16 message words to 64, each from four earlier ones: w[16] comes from w[0],
    // w[1], w[9] and w[14]. The loop must therefore run upwards.
    for (int t = 16; t < 64; ++t) {
        const std::uint32_t s0 = Rotr(w[t - 15], 7) ^ Rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
        const std::uint32_t s1 = Rotr(w[t - 2], 17) ^ Rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
        w[t] = w[t - 16] + s0 + w[t - 7] + s1;
    }
    // k is the eighth working variable, because h already names the chaining values.
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
    for (int t = 0; t < 64; ++t) {
        const std::uint32_t t1 = k + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + k256[t] + w[t];
        const std::uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        // The order matters: each variable takes its neighbour's value before that neighbour is
        // overwritten, and e needs the old d.
        k = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // Adding to the old values instead of replacing them chains this block to the ones before it.
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
    h[5] += f;
    h[6] += g;
    h[7] += k;
}

// The same scheme as Block256 with 64-bit words, 128-byte blocks, 80 rounds and different rotation
// and shift counts; the two sets of counts must not be mixed.
void Block512(std::uint64_t h[8], const std::uint8_t* p)
{
    std::uint64_t w[80];
    for (int t = 0; t < 16; ++t) {
        w[t] = 0;
        for (int k = 0; k < 8; ++k)
            w[t] = w[t] << 8 | p[8 * t + k];
    }
    for (int t = 16; t < 80; ++t) {
        const std::uint64_t s0 = Rotr(w[t - 15], 1) ^ Rotr(w[t - 15], 8) ^ (w[t - 15] >> 7);
        const std::uint64_t s1 = Rotr(w[t - 2], 19) ^ Rotr(w[t - 2], 61) ^ (w[t - 2] >> 6);
        w[t] = w[t - 16] + s0 + w[t - 7] + s1;
    }
    std::uint64_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
    for (int t = 0; t < 80; ++t) {
        const std::uint64_t t1 = k + (Rotr(e, 14) ^ Rotr(e, 18) ^ Rotr(e, 41)) + ((e & f) ^ (~e & g)) + k512[t] + w[t];
        const std::uint64_t t2 = (Rotr(a, 28) ^ Rotr(a, 34) ^ Rotr(a, 39)) + ((a & b) ^ (a & c) ^ (b & c));
        k = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
    h[5] += f;
    h[6] += g;
    h[7] += k;
}

// Runs `block` over the message and its padding: a one bit, zeros, and the
// message's length in bits in the last `lengthBytes` bytes of the last block.
template <typename State, std::size_t BlockSize, std::size_t LengthBytes, typename Block>
void Hash(State h[8], const std::uint8_t* data, std::size_t length, Block block)
{
    std::size_t at = 0;
    // Comparing what is left, rather than at + BlockSize, cannot overflow, as at never passes
    // length.
    for (; length - at >= BlockSize; at += BlockSize)
        block(h, data + at);
    // Room for two blocks, since the padding may not fit behind the remaining bytes. The zero fill
    // supplies the padding zeros.
    std::uint8_t tail[2 * BlockSize] = {};
    const std::size_t rest = length - at;
    // With nothing left over, memcpy is skipped, so an empty message never has its data pointer
    // read.
    if (rest)
        std::memcpy(tail, data + at, rest);
    tail[rest] = 0x80;
    // With 64-byte blocks and an 8-byte length, 55 remaining bytes still fit one block (55 + 1 + 8
    // = 64), while 56 need two. For 128-byte blocks the limit is 111.
    const std::size_t blocks = rest + 1 + LengthBytes <= BlockSize ? 1 : 2;
    const std::uint64_t bits = std::uint64_t(length) * 8;
    // Writes the low 64 bits of the length, last byte first: a 3-byte message has 24 bits, so the
    // final byte is 0x18. Where the length field has 16 bytes, its upper 8 stay zero.
    for (int k = 0; k < 8; ++k)
        tail[blocks * BlockSize - 1 - k] = std::uint8_t(bits >> (8 * k));
    for (std::size_t k = 0; k < blocks; ++k)
        block(h, tail + k * BlockSize);
}

// Shared by SHA-384 and SHA-512. h is overwritten as working state, and words sets how many of its
// eight values reach the digest, which must have room for 8 * words bytes.
void Hash512(std::uint64_t h[8], const std::uint8_t* data, std::size_t length, std::uint8_t* digest, int words)
{
    Hash<std::uint64_t, 128, 16>(h, data, length, Block512);
    for (int t = 0; t < words; ++t)
        for (int k = 0; k < 8; ++k)
            digest[8 * t + k] = std::uint8_t(h[t] >> (56 - 8 * k));
}

} // namespace

void SHA256(const std::uint8_t* data, std::size_t length, std::uint8_t digest[32])
{
    std::uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                          0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    // The template's numbers are the block size and the length field's size in bytes; they must
    // match the block function passed in.
    Hash<std::uint32_t, 64, 8>(h, data, length, Block256);
    for (int t = 0; t < 8; ++t)
        for (int k = 0; k < 4; ++k)
            digest[4 * t + k] = std::uint8_t(h[t] >> (24 - 8 * k));
}

void SHA384(const std::uint8_t* data, std::size_t length, std::uint8_t digest[48])
{
    // These starting values differ from those of SHA512, so this digest is not simply a shortened
    // SHA-512 of the same data.
    std::uint64_t h[8] = {0xcbbb9d5dc1059ed8, 0x629a292a367cd507, 0x9159015a3070dd17, 0x152fecd8f70e5939,
                          0x67332667ffc00b31, 0x8eb44a8768581511, 0xdb0c2e0d64f98fa7, 0x47b5481dbefa4fa4};
    // Six words give the 48 bytes; the last two chaining values are dropped.
    Hash512(h, data, length, digest, 6);
}

void SHA512(const std::uint8_t* data, std::size_t length, std::uint8_t digest[64])
{
    std::uint64_t h[8] = {0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b, 0xa54ff53a5f1d36f1,
                          0x510e527fade682d1, 0x9b05688c2b3e6c1f, 0x1f83d9abfb41bd6b, 0x5be0cd19137e2179};
    // All eight words are written, filling the 64 bytes.
    Hash512(h, data, length, digest, 8);
}

} // namespace COS
} // namespace DOD
} // namespace Corvanta
