#pragma once
// The RC4 stream cipher, as the PDF standard security handler uses it (keys of
// 5 to 16 bytes). Encryption and decryption are the same operation.

#include <cstddef>
#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace COS {

struct rc4_state {
    int i;
    int j;
    int s[256];
};

// The key schedule; keyLength must be at least 1.
void rc4_setup(rc4_state* state, const std::uint8_t* key, std::size_t keyLength);
// XORs `length` bytes in place with the key stream. The indices are kept, so
// consecutive calls continue one stream.
void rc4_crypt(rc4_state* state, std::uint8_t* bytes, std::size_t length);

} // namespace COS
} // namespace DOD
} // namespace Corvanta
