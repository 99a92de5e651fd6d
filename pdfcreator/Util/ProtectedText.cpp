#include "pdfcreator/Util/ProtectedText.h"

#include "DOD/COS/Crypt/AES.h"
#include "DOD/COS/Crypt/Random.h"
#include "DOD/Util/Error.h" // first: see DOD/Util/Locale.h
#include "pdfcreator/Error.h"
#include "platform/UserFiles/UserKey.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Corvanta {
namespace PCR {

namespace {

constexpr std::size_t kBlock = 16;
using Block = std::array<std::uint8_t, kBlock>;
using Bytes = std::vector<std::uint8_t>;

// Overwrites key material before its memory is given back.
template <typename T> void Wipe(T& data)
{
    volatile std::uint8_t* p = reinterpret_cast<volatile std::uint8_t*>(data.data());
    for (std::size_t i = 0; i < data.size(); ++i)
        p[i] = 0;
}

// The two keys derived from the user's: one encrypts, one makes the check
// value, so neither use can help an attack on the other.
struct Keys {
    Block encryption{};
    Block check{};
    ~Keys()
    {
        Wipe(encryption);
        Wipe(check);
    }
};

Keys DeriveKeys(const Platform::UserKey& userKey)
{
    DOD::COS::AES aes;
    aes.SetParameters(128, 128);
    aes.StartEncryption(userKey.data());
    Keys keys;
    Block label;
    label.fill(1);
    aes.EncryptBlock(label.data(), keys.encryption.data());
    label.fill(2);
    aes.EncryptBlock(label.data(), keys.check.data());
    return keys;
}

// CBC-MAC over a block holding the number of blocks, then the blocks: with
// the length in front, messages of different lengths cannot be spliced.
Block CheckValue(const Block& key, const Bytes& blocks)
{
    Bytes message(kBlock, 0);
    const std::uint64_t count = blocks.size() / kBlock;
    for (std::size_t i = 0; i < 8; ++i)
        message[i] = std::uint8_t(count >> (8 * i));
    message.insert(message.end(), blocks.begin(), blocks.end());
    DOD::COS::AES aes;
    aes.SetParameters(128, 128);
    aes.StartEncryption(key.data());
    aes.Encrypt(message.data(), message.data(), message.size() / kBlock, DOD::COS::AES::CBC);
    Block value;
    std::memcpy(value.data(), message.data() + message.size() - kBlock, kBlock);
    Wipe(message);
    return value;
}

bool EqualInConstantTime(const std::uint8_t* a, const std::uint8_t* b, std::size_t size)
{
    std::uint8_t difference = 0;
    for (std::size_t i = 0; i < size; ++i)
        difference |= std::uint8_t(a[i] ^ b[i]);
    return difference == 0;
}

std::string ToHex(const Bytes& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool FromHex(const std::string& text, Bytes& bytes)
{
    if (text.size() % 2 != 0)
        return false;
    bytes.resize(text.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = HexDigit(text[2 * i]);
        const int low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes[i] = std::uint8_t(high * 16 + low);
    }
    return true;
}

} // namespace

std::string ProtectText(const std::string& bytes)
{
    Platform::UserKey userKey{};
    Block iv{};
    try {
        Platform::UserKey fresh{};
        DOD::COS::GetRandomBytes(fresh.data(), fresh.size());
        const int err = Platform::GetOrCreateUserKey(fresh, userKey);
        Wipe(fresh);
        if (err)
            throw Error(ERR_ENCRYPT, CORVANTA_HERE, err);
        DOD::COS::GetRandomBytes(iv.data(), iv.size());
    } catch (const DOD::Error& e) {
        throw Error(ERR_ENCRYPT, CORVANTA_HERE, e.count ? e.entries[0].sec : 0);
    }
    const Keys keys = DeriveKeys(userKey);
    Wipe(userKey);

    // The random block leads; padding as PKCS #7 (1 to 16 bytes, each holding
    // the count). The library's CBC chains from zero, so the random block
    // itself encrypts into the stored first block and acts as the vector.
    Bytes data(iv.begin(), iv.end());
    data.insert(data.end(), bytes.begin(), bytes.end());
    const std::size_t padding = kBlock - bytes.size() % kBlock;
    data.insert(data.end(), padding, std::uint8_t(padding));
    DOD::COS::AES aes;
    aes.SetParameters(128, 128);
    aes.StartEncryption(keys.encryption.data());
    aes.Encrypt(data.data(), data.data(), data.size() / kBlock, DOD::COS::AES::CBC);

    const Block check = CheckValue(keys.check, data);
    data.insert(data.end(), check.begin(), check.end());
    return ToHex(data);
}

std::string UnprotectText(const std::string& text)
{
    Bytes data;
    // At least the vector block, one block of data and the check value.
    if (!FromHex(text, data) || data.size() % kBlock != 0 || data.size() < 3 * kBlock)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);

    Platform::UserKey userKey{};
    if (const int err = Platform::ReadUserKey(userKey))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, err);
    const Keys keys = DeriveKeys(userKey);
    Wipe(userKey);

    Block stored;
    std::memcpy(stored.data(), data.data() + data.size() - kBlock, kBlock);
    data.resize(data.size() - kBlock);
    const Block expected = CheckValue(keys.check, data);
    if (!EqualInConstantTime(stored.data(), expected.data(), kBlock))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);

    DOD::COS::AES aes;
    aes.SetParameters(128, 128);
    aes.StartDecryption(keys.encryption.data());
    aes.Decrypt(data.data(), data.data(), data.size() / kBlock, DOD::COS::AES::CBC);
    const std::size_t padding = data.back();
    if (padding == 0 || padding > kBlock)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    for (std::size_t i = data.size() - padding; i < data.size(); ++i)
        if (data[i] != padding)
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    std::string bytes(data.begin() + kBlock, data.end() - std::ptrdiff_t(padding));
    Wipe(data);
    return bytes;
}

} // namespace PCR
} // namespace Corvanta
