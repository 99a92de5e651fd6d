#pragma once
// The SHA-2 hash functions of FIPS 180-4 that the AES-256 security handler
// hashes passwords with: SHA-256, SHA-384 and SHA-512, each over one whole
// message in memory.

#include <cstddef>
#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace COS {

// The 32-byte SHA-256 digest of `length` bytes at `data`.
void SHA256(const std::uint8_t* data, std::size_t length, std::uint8_t digest[32]);
// The 48-byte SHA-384 digest.
void SHA384(const std::uint8_t* data, std::size_t length, std::uint8_t digest[48]);
// The 64-byte SHA-512 digest.
void SHA512(const std::uint8_t* data, std::size_t length, std::uint8_t digest[64]);

} // namespace COS
} // namespace DOD
} // namespace Corvanta
