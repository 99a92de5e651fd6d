#include "DOD/Util/Error.h"

#include "DOD/COS/Crypt/EncryptionAlgorithms.h"

#include "DOD/COS/Crypt/AES.h"
#include "DOD/COS/Crypt/MD5.h"
#include "DOD/COS/Crypt/RC4.h"
#include "DOD/COS/Crypt/Random.h"
#include "DOD/COS/Crypt/SHA2.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace COS {

namespace {

// The 32-byte padding string of the standard security handler.
const std::uint8_t kPadding[32] = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E,
                                   0x56, 0xFF, 0xFA, 0x01, 0x08, 0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68,
                                   0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

const std::size_t kValueSize = 32; // /O, /U and padded passwords

struct Digest {
    std::uint8_t bytes[16];
};

void Pad(const EncryptionData& password, std::uint8_t out[32])
{
    const std::size_t n = std::min(password.size(), kValueSize);
    std::memcpy(out, password.data(), n);
    std::memcpy(out + n, kPadding, kValueSize - n);
}

void Append(md5_state& state, const std::uint8_t* bytes, std::size_t length)
{
    // md5_append takes a signed 32-bit count; feed long input in pieces.
    while (length) {
        const std::size_t piece = std::min<std::size_t>(length, 1u << 30);
        md5_append(&state, bytes, std::int32_t(piece));
        bytes += piece;
        length -= piece;
    }
}

// Key size in bytes (5 to 16) from a bit count.
std::size_t KeyBytes(std::uint8_t keyBits)
{
    if (keyBits % 8 != 0 || keyBits < 40 || keyBits > 128)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, keyBits);
    return keyBits / 8;
}

// Revisions 3 and up strengthen a digest by hashing its first n bytes 50 times.
void Strengthen(Digest& d, std::size_t n, std::uint8_t revision)
{
    if (revision < 3)
        return;
    for (int k = 0; k < 50; ++k) {
        md5_state state;
        md5_init(&state);
        md5_append(&state, d.bytes, std::int32_t(n));
        md5_finish(&state, d.bytes);
    }
}

void RC4(const std::uint8_t* key, std::size_t keyLength, std::uint8_t* data, std::size_t length)
{
    rc4_state state;
    rc4_setup(&state, key, keyLength);
    rc4_crypt(&state, data, length);
}

// RC4 under the key with every byte XORed with i, for i = 1..19 (or back
// from 19 to 0 when `reverse`): the extra passes of revisions 3 and up.
void RC4Passes(const std::uint8_t* key, std::size_t n, std::uint8_t* data, std::size_t length, bool reverse)
{
    std::uint8_t modified[16];
    for (int pass = 0; pass < (reverse ? 20 : 19); ++pass) {
        const int i = reverse ? 19 - pass : pass + 1;
        for (std::size_t k = 0; k < n; ++k)
            modified[k] = std::uint8_t(key[k] ^ i);
        RC4(modified, n, data, length);
    }
}

// The RC4 key that /O is made with, from the owner password (Algorithm 3.3
// steps a to d, shared with Algorithm 3.7).
Digest OwnerKey(const EncryptionData& ownerPassword, std::size_t n, std::uint8_t revision)
{
    std::uint8_t padded[32];
    Pad(ownerPassword, padded);
    md5_state state;
    md5_init(&state);
    md5_append(&state, padded, 32);
    Digest d;
    md5_finish(&state, d.bytes);
    Strengthen(d, n, revision);
    return d;
}

// /U from a file key: revision 2 encrypts the padding string; later revisions
// encrypt the digest of the padding string and the file identifier.
EncryptionData UserValue(const EncryptionData& key, const EncryptionData& fileId, std::uint8_t revision)
{
    EncryptionData U(kValueSize, 0);
    if (revision < 3) {
        std::memcpy(&U[0], kPadding, kValueSize);
        RC4(key.data(), key.size(), &U[0], kValueSize);
        return U;
    }
    md5_state state;
    md5_init(&state);
    md5_append(&state, kPadding, 32);
    Append(state, fileId.data(), fileId.size());
    md5_finish(&state, &U[0]);
    RC4(key.data(), key.size(), &U[0], 16);
    RC4Passes(key.data(), key.size(), &U[0], 16, false);
    return U;
}

bool SameBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t n)
{
    std::uint8_t difference = 0;
    for (std::size_t k = 0; k < n; ++k)
        difference |= std::uint8_t(a[k] ^ b[k]);
    return difference == 0;
}

std::uint8_t* Bytes(Std::String& s)
{
    return reinterpret_cast<std::uint8_t*>(&s[0]);
}

// AES in CBC mode under `key` (`keyBits` 128 or 256) over data whose first
// block is the initialisation vector, the padding checked and dropped.
void DecryptAES(Std::String& data, const std::uint8_t* key, int keyBits)
{
    const std::size_t length = data.size();
    if (length % 16 != 0)
        throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE, std::int64_t(length));
    if (length == 0)
        return;
    if (length < 32)
        throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE, std::int64_t(length));

    AES aes;
    aes.SetParameters(keyBits, 128);
    aes.StartDecryption(key);
    std::uint8_t* const p = Bytes(data);

    // The padding is checked on the last block first, so that a failure
    // leaves the data untouched without a copy of it.
    std::uint8_t last[16];
    aes.DecryptBlock(p + length - 16, last);
    for (unsigned k = 0; k < 16; ++k)
        last[k] ^= p[length - 32 + k];
    const std::uint8_t count = last[15];
    if (count > 16)
        throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE, count);
    for (unsigned k = 2; k <= count; ++k)
        if (last[16 - k] != count)
            throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE, count);

    // CBC with the first block as initialisation vector; each plaintext
    // block moves one block to the front, over the ciphertext already used.
    std::uint8_t previous[16], current[16], plain[16];
    std::memcpy(previous, p, 16);
    for (std::size_t at = 16; at < length; at += 16) {
        std::memcpy(current, p + at, 16);
        aes.DecryptBlock(current, plain);
        for (unsigned k = 0; k < 16; ++k)
            p[at - 16 + k] = std::uint8_t(plain[k] ^ previous[k]);
        std::memcpy(previous, current, 16);
    }
    data.resize(length - 16 - count);
}

void EncryptAES(Std::String& data, const std::uint8_t* key, int keyBits)
{
    const std::size_t padding = 16 - data.size() % 16;
    Std::String out;
    out.reserve(16 + data.size() + padding);
    out.resize(16);
    // A random first block: its encryption is what readers take as the
    // initialisation vector.
    GetRandomBytes(Bytes(out), 16);
    out.append(data);
    out.append(padding, char(padding));

    AES aes;
    aes.SetParameters(keyBits, 128);
    aes.StartEncryption(key);
    aes.Encrypt(Bytes(out), Bytes(out), out.size() / 16, AES::CBC);
    data.swap(out);
}

} // namespace

void Encrypt_Algorithm_3_1(Std::String& data, ObjectNumber objectNumber, GenerationNumber generation,
                           const EncryptionData& key, CipherType cipher, bool decrypt)
{
    if (cipher != CipherRC4 && cipher != CipherAES)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, std::int64_t(cipher));
    const std::size_t n = key.size();
    const std::size_t m = n + (cipher == CipherAES ? 9 : 5);
    // AES-128 needs a 16-byte object key; a file key under 7 bytes gives a
    // shorter one, which no AES variant accepts.
    if (cipher == CipherAES && m < 16)
        throw Error(ERR_PDF_UNSUPPORTED_FEATURE, CORVANTA_HERE, std::int64_t(n));

    const std::uint8_t suffix[9] = {std::uint8_t(objectNumber),
                                    std::uint8_t(objectNumber >> 8),
                                    std::uint8_t(objectNumber >> 16),
                                    std::uint8_t(generation),
                                    std::uint8_t(generation >> 8),
                                    0x73,
                                    0x41,
                                    0x6C,
                                    0x54}; // "sAlT", appended for AES
    md5_state state;
    md5_init(&state);
    Append(state, key.data(), n);
    md5_append(&state, suffix, cipher == CipherAES ? 9 : 5);
    Digest objectKey;
    md5_finish(&state, objectKey.bytes);

    if (cipher == CipherRC4) {
        RC4(objectKey.bytes, std::min<std::size_t>(m, 16), Bytes(data), data.size());
        return;
    }
    if (decrypt)
        DecryptAES(data, objectKey.bytes, 128);
    else
        EncryptAES(data, objectKey.bytes, 128);
}

void Encrypt_AESV3(Std::String& data, const EncryptionData& key, bool decrypt)
{
    if (key.size() != 32)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, std::int64_t(key.size()));
    if (decrypt)
        DecryptAES(data, key.data(), 256);
    else
        EncryptAES(data, key.data(), 256);
}

namespace {

// The password hash of revisions 5 and 6 (ISO 32000-2, Algorithm 2.B;
// revision 5 stops after the first SHA-256) of the password (at most 127
// bytes), the 8-byte salt and, for the owner password, the 48 bytes of /U.
void PasswordHash(const EncryptionData& password, const std::uint8_t* salt, const std::uint8_t* udata,
                  std::size_t udataLength, std::uint8_t revision, std::uint8_t out[32])
{
    const std::size_t pl = std::min<std::size_t>(password.size(), 127);
    std::vector<std::uint8_t> input(password.begin(), password.begin() + pl);
    input.insert(input.end(), salt, salt + 8);
    if (udataLength)
        input.insert(input.end(), udata, udata + udataLength);
    std::uint8_t k[64];
    SHA256(input.data(), input.size(), k);
    std::size_t kl = 32;
    if (revision == 6) {
        std::vector<std::uint8_t> e;
        for (int round = 1;; ++round) {
            const std::size_t sequence = pl + kl + udataLength;
            e.resize(64 * sequence);
            for (std::size_t at = 0; at < e.size(); at += sequence) {
                std::memcpy(&e[at], password.data(), pl);
                std::memcpy(&e[at + pl], k, kl);
                if (udataLength)
                    std::memcpy(&e[at + pl + kl], udata, udataLength);
            }
            // AES-128 in CBC mode with the key k[0..16) and the
            // initialisation vector k[16..32), no padding: 64 sequences make
            // whole blocks.
            for (int b = 0; b < 16; ++b)
                e[b] ^= k[16 + b];
            AES aes;
            aes.SetParameters(128, 128);
            aes.StartEncryption(k);
            aes.Encrypt(e.data(), e.data(), e.size() / 16, AES::CBC);
            unsigned sum = 0;
            for (int b = 0; b < 16; ++b)
                sum += e[b];
            switch (sum % 3) {
            case 0:
                SHA256(e.data(), e.size(), k);
                kl = 32;
                break;
            case 1:
                SHA384(e.data(), e.size(), k);
                kl = 48;
                break;
            default:
                SHA512(e.data(), e.size(), k);
                kl = 64;
                break;
            }
            if (round >= 64 && int(e.back()) <= round - 32)
                break;
        }
    }
    std::memcpy(out, k, 32);
}

// The file key from /UE or /OE: AES-256 in CBC mode from a zero vector.
EncryptionData UnwrapKey(const std::uint8_t key[32], const EncryptionData& wrapped)
{
    EncryptionData fileKey(wrapped.begin(), wrapped.begin() + 32);
    AES aes;
    aes.SetParameters(256, 128);
    aes.StartDecryption(key);
    aes.Decrypt(fileKey.data(), fileKey.data(), 2, AES::CBC);
    return fileKey;
}

} // namespace

bool Encrypt_Algorithm_2_A(const EncryptionData& password, std::uint8_t revision, const EncryptionData& O,
                           const EncryptionData& U, const EncryptionData& OE, const EncryptionData& UE,
                           EncryptionData& key, bool& owner)
{
    if ((revision != 5 && revision != 6) || O.size() < 48 || U.size() < 48 || OE.size() < 32 || UE.size() < 32)
        return false;
    std::uint8_t hash[32];
    PasswordHash(password, &U[32], nullptr, 0, revision, hash);
    if (SameBytes(hash, U.data(), 32)) {
        PasswordHash(password, &U[40], nullptr, 0, revision, hash);
        key = UnwrapKey(hash, UE);
        owner = false;
        return true;
    }
    PasswordHash(password, &O[32], U.data(), 48, revision, hash);
    if (SameBytes(hash, O.data(), 32)) {
        PasswordHash(password, &O[40], U.data(), 48, revision, hash);
        key = UnwrapKey(hash, OE);
        owner = true;
        return true;
    }
    return false;
}

EncryptionData Encrypt_Algorithm_3_2(const EncryptionData& password, const EncryptionData& fileId, std::uint8_t keyBits,
                                     std::uint8_t revision, const EncryptionData& O, std::uint32_t P,
                                     bool encryptMetadata)
{
    const std::size_t n = KeyBytes(keyBits);
    if (O.size() < kValueSize)
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE, std::int64_t(O.size()));

    std::uint8_t padded[32];
    Pad(password, padded);
    const std::uint8_t permissions[4] = {std::uint8_t(P), std::uint8_t(P >> 8), std::uint8_t(P >> 16),
                                         std::uint8_t(P >> 24)};
    md5_state state;
    md5_init(&state);
    md5_append(&state, padded, 32);
    md5_append(&state, O.data(), 32);
    md5_append(&state, permissions, 4);
    // The whole first identifier string, whatever its length: writers differ,
    // and every conforming reader hashes all of it.
    Append(state, fileId.data(), fileId.size());
    if (revision >= 4 && !encryptMetadata) {
        static const std::uint8_t kAllOnes[4] = {0xFF, 0xFF, 0xFF, 0xFF};
        md5_append(&state, kAllOnes, 4);
    }
    Digest d;
    md5_finish(&state, d.bytes);
    Strengthen(d, n, revision);
    return EncryptionData(d.bytes, n);
}

EncryptionData Encrypt_Algorithm_3_3(const EncryptionData& ownerPassword, const EncryptionData& userPassword,
                                     std::uint8_t keyBits, std::uint8_t revision)
{
    const std::size_t n = KeyBytes(keyBits);
    const Digest key = OwnerKey(ownerPassword.empty() ? userPassword : ownerPassword, n, revision);
    EncryptionData O(kValueSize, 0);
    Pad(userPassword, &O[0]);
    RC4(key.bytes, n, &O[0], kValueSize);
    if (revision >= 3)
        RC4Passes(key.bytes, n, &O[0], kValueSize, false);
    return O;
}

EncryptionData Encrypt_Algorithm_3_4(const EncryptionData& userPassword, const EncryptionData& fileId,
                                     std::uint8_t keyBits, std::uint8_t revision, const EncryptionData& O,
                                     std::uint32_t P, bool encryptMetadata)
{
    const EncryptionData key = Encrypt_Algorithm_3_2(userPassword, fileId, keyBits, revision, O, P, encryptMetadata);
    return UserValue(key, fileId, 2);
}

EncryptionData Encrypt_Algorithm_3_5(const EncryptionData& userPassword, const EncryptionData& fileId,
                                     std::uint8_t keyBits, std::uint8_t revision, const EncryptionData& O,
                                     std::uint32_t P, bool encryptMetadata)
{
    const EncryptionData key = Encrypt_Algorithm_3_2(userPassword, fileId, keyBits, revision, O, P, encryptMetadata);
    return UserValue(key, fileId, 3);
}

bool Encrypt_Algorithm_3_6(const EncryptionData& password, const EncryptionData& fileId, std::uint8_t keyBits,
                           std::uint8_t revision, const EncryptionData& O, const EncryptionData& U, std::uint32_t P,
                           bool encryptMetadata, EncryptionData& key)
{
    KeyBytes(keyBits);
    if (O.size() != kValueSize || U.size() != kValueSize)
        return false;
    // One key computation serves the comparison and the result.
    EncryptionData candidate = Encrypt_Algorithm_3_2(password, fileId, keyBits, revision, O, P, encryptMetadata);
    const EncryptionData expected = UserValue(candidate, fileId, revision);
    const std::size_t compared = revision < 3 ? kValueSize : 16;
    if (!SameBytes(expected.data(), U.data(), compared))
        return false;
    key.swap(candidate);
    return true;
}

bool Encrypt_Algorithm_3_7(const EncryptionData& password, const EncryptionData& fileId, std::uint8_t keyBits,
                           std::uint8_t revision, const EncryptionData& O, const EncryptionData& U, std::uint32_t P,
                           bool encryptMetadata, EncryptionData& key)
{
    const std::size_t n = KeyBytes(keyBits);
    if (O.size() != kValueSize || U.size() != kValueSize)
        return false;
    const Digest ownerKey = OwnerKey(password, n, revision);
    EncryptionData userPassword(O);
    if (revision < 3)
        RC4(ownerKey.bytes, n, &userPassword[0], kValueSize);
    else
        RC4Passes(ownerKey.bytes, n, &userPassword[0], kValueSize, true);
    return Encrypt_Algorithm_3_6(userPassword, fileId, keyBits, revision, O, U, P, encryptMetadata, key);
}

} // namespace COS
} // namespace DOD
} // namespace Corvanta
