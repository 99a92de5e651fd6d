#pragma once
// Rijndael block cipher (AES, FIPS-197, and the further Rijndael block lengths
// of 192 and 256 bits), table-driven, with ECB and CBC modes. The PDF code uses
// it with 128-bit blocks and keys in CBC mode.

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace COS {

class AES {
public:
    enum BlockMode { ECB = 0, CBC = 1 };

    // Makes sure the process-wide tables exist (built once, thread-safe).
    AES();

    // Key and block length in bits, each 128, 192 or 256. Any other value
    // leaves the object unset; starting or using it then throws
    // ERR_WRONG_PARAM.
    void SetParameters(int keyLength, int blockLength);

    void StartEncryption(const std::uint8_t* key);
    // Key schedule of the equivalent inverse cipher.
    void StartDecryption(const std::uint8_t* key);
    // The Rijndael key schedule into the round keys.
    void KeyExpansion(const std::uint8_t* key);

    // One block of GetNb() * 4 bytes; `in` and `out` may be the same block.
    void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const;
    void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const;

    // `blocks` whole blocks from `in` to `out`. CBC chains from an all-zero
    // value: a caller that needs an initialisation vector puts it in front of
    // the data. `out` may equal `in` (in place, both modes and directions);
    // otherwise the two ranges must not overlap.
    void Encrypt(const std::uint8_t* in, std::uint8_t* out, unsigned long blocks, BlockMode mode) const;
    void Decrypt(const std::uint8_t* in, std::uint8_t* out, unsigned long blocks, BlockMode mode) const;

    int GetNb() const { return Nb; }
    int GetNk() const { return Nk; }
    int GetNr() const { return Nr; }

private:
    void CheckSet(const char* function, unsigned line) const;
    void CheckMode(BlockMode mode, const char* function, unsigned line) const;

    int Nb = 0; // block length in 32-bit words
    int Nk = 0; // key length in 32-bit words
    int Nr = 0; // number of rounds
    std::uint32_t roundKeys[120] = {};
};

} // namespace COS
} // namespace DOD
} // namespace Corvanta
