#include "DOD/Util/Error.h"

#include "DOD/COS/Crypt/AES.h"

#include <cstring>
#include <mutex>

namespace Corvanta {
namespace DOD {
namespace COS {

namespace {

// The process-wide tables, computed from the field arithmetic on first use
// and read-only afterwards. A word holds the four bytes of a column in memory
// order: byte 0 of the column is the word's least significant byte.
struct Tables {
    std::uint8_t gf2_8_inv[256];
    std::uint8_t byte_sub[256];
    std::uint8_t inv_byte_sub[256];
    std::uint32_t Rcon[60];
    std::uint32_t T[4][256];  // S-box value times the MixColumns column (2, 1, 1, 3), rotated
    std::uint32_t TF[4][256]; // S-box value alone in byte 0..3, for the final round
    std::uint32_t I[4][256];  // inverse S-box value times (0E, 09, 0D, 0B), rotated
    std::uint32_t IF[4][256]; // inverse S-box value alone in byte 0..3
};

Tables g_tables;
std::once_flag g_tablesOnce;

// Number of rounds by block length (rows) and key length (columns), 4/6/8 words.
const int kRounds[3][3] = {{10, 12, 14}, {12, 12, 14}, {14, 14, 14}};

std::uint8_t Multiply(std::uint8_t a, std::uint8_t b)
{
    std::uint8_t product = 0;
    while (b) {
        if (b & 1)
            product ^= a;
        a = std::uint8_t((a << 1) ^ ((a & 0x80) ? 0x1b : 0));
        b >>= 1;
    }
    return product;
}

inline std::uint8_t RotateByte(std::uint8_t b, unsigned n)
{
    return std::uint8_t((b << n) | (b >> (8 - n)));
}
inline std::uint32_t RotateWord(std::uint32_t w, unsigned n)
{
    return (w << n) | (w >> (32 - n));
}

inline std::uint32_t Column(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3)
{
    return std::uint32_t(b0) | std::uint32_t(b1) << 8 | std::uint32_t(b2) << 16 | std::uint32_t(b3) << 24;
}

void BuildTables()
{
    Tables& t = g_tables;
    t.gf2_8_inv[0] = 0;
    for (unsigned a = 1; a < 256; ++a)
        for (unsigned b = 1; b < 256; ++b)
            if (Multiply(std::uint8_t(a), std::uint8_t(b)) == 1) {
                t.gf2_8_inv[a] = std::uint8_t(b);
                break;
            }
    for (unsigned x = 0; x < 256; ++x) {
        const std::uint8_t b = t.gf2_8_inv[x];
        t.byte_sub[x] =
            std::uint8_t(b ^ RotateByte(b, 1) ^ RotateByte(b, 2) ^ RotateByte(b, 3) ^ RotateByte(b, 4) ^ 0x63);
    }
    for (unsigned v = 0; v < 256; ++v)
        for (unsigned x = 0; x < 256; ++x)
            if (t.byte_sub[x] == v) {
                t.inv_byte_sub[v] = std::uint8_t(x);
                break;
            }
    std::uint8_t power = 1;
    t.Rcon[0] = 0;
    for (unsigned i = 1; i < 60; ++i) {
        t.Rcon[i] = power;
        power = Multiply(power, 2);
    }
    for (unsigned x = 0; x < 256; ++x) {
        const std::uint8_t s = t.byte_sub[x];
        const std::uint8_t v = t.inv_byte_sub[x];
        const std::uint32_t e = Column(Multiply(s, 2), s, s, Multiply(s, 3));
        const std::uint32_t d = Column(Multiply(v, 14), Multiply(v, 9), Multiply(v, 13), Multiply(v, 11));
        for (unsigned k = 0; k < 4; ++k) {
            t.T[k][x] = k ? RotateWord(e, 8 * k) : e;
            t.I[k][x] = k ? RotateWord(d, 8 * k) : d;
            t.TF[k][x] = std::uint32_t(s) << (8 * k);
            t.IF[k][x] = std::uint32_t(v) << (8 * k);
        }
    }
}

inline std::uint32_t Load(const std::uint8_t* p)
{
    return Column(p[0], p[1], p[2], p[3]);
}

inline void Store(std::uint32_t w, std::uint8_t* p)
{
    p[0] = std::uint8_t(w);
    p[1] = std::uint8_t(w >> 8);
    p[2] = std::uint8_t(w >> 16);
    p[3] = std::uint8_t(w >> 24);
}

inline unsigned B0(std::uint32_t w)
{
    return w & 0xff;
}
inline unsigned B1(std::uint32_t w)
{
    return (w >> 8) & 0xff;
}
inline unsigned B2(std::uint32_t w)
{
    return (w >> 16) & 0xff;
}
inline unsigned B3(std::uint32_t w)
{
    return w >> 24;
}

// ShiftRows offsets of rows 1 to 3: 1, 2, 3 for 4 and 6 columns, 1, 3, 4 for 8.
template <int NB> struct Shifts {
    static constexpr int C1 = 1;
    static constexpr int C2 = NB == 8 ? 3 : 2;
    static constexpr int C3 = NB == 8 ? 4 : 3;
};

// One block through Nr rounds; the column count is a template argument so the
// inner loops unroll.
template <int NB> void Cipher(const std::uint32_t* rk, int Nr, const std::uint8_t* in, std::uint8_t* out)
{
    const Tables& t = g_tables;
    using S = Shifts<NB>;
    std::uint32_t s[NB], n[NB];
    for (int c = 0; c < NB; ++c)
        s[c] = Load(in + 4 * c) ^ rk[c];
    for (int round = 1; round < Nr; ++round) {
        rk += NB;
        for (int c = 0; c < NB; ++c)
            n[c] = t.T[0][B0(s[c])] ^ t.T[1][B1(s[(c + S::C1) % NB])] ^ t.T[2][B2(s[(c + S::C2) % NB])] ^
                   t.T[3][B3(s[(c + S::C3) % NB])] ^ rk[c];
        std::memcpy(s, n, sizeof s);
    }
    rk += NB;
    for (int c = 0; c < NB; ++c)
        Store(t.TF[0][B0(s[c])] ^ t.TF[1][B1(s[(c + S::C1) % NB])] ^ t.TF[2][B2(s[(c + S::C2) % NB])] ^
                  t.TF[3][B3(s[(c + S::C3) % NB])] ^ rk[c],
              out + 4 * c);
}

// The equivalent inverse cipher over the decryption key schedule.
template <int NB> void InvCipher(const std::uint32_t* rk, int Nr, const std::uint8_t* in, std::uint8_t* out)
{
    const Tables& t = g_tables;
    using S = Shifts<NB>;
    std::uint32_t s[NB], n[NB];
    for (int c = 0; c < NB; ++c)
        s[c] = Load(in + 4 * c) ^ rk[c];
    for (int round = 1; round < Nr; ++round) {
        rk += NB;
        for (int c = 0; c < NB; ++c)
            n[c] = t.I[0][B0(s[c])] ^ t.I[1][B1(s[(c + NB - S::C1) % NB])] ^ t.I[2][B2(s[(c + NB - S::C2) % NB])] ^
                   t.I[3][B3(s[(c + NB - S::C3) % NB])] ^ rk[c];
        std::memcpy(s, n, sizeof s);
    }
    rk += NB;
    for (int c = 0; c < NB; ++c)
        Store(t.IF[0][B0(s[c])] ^ t.IF[1][B1(s[(c + NB - S::C1) % NB])] ^ t.IF[2][B2(s[(c + NB - S::C2) % NB])] ^
                  t.IF[3][B3(s[(c + NB - S::C3) % NB])] ^ rk[c],
              out + 4 * c);
}

using BlockFunction = void (*)(const std::uint32_t*, int, const std::uint8_t*, std::uint8_t*);

BlockFunction ForBlockLength(int Nb, BlockFunction four, BlockFunction six, BlockFunction eight)
{
    return Nb == 4 ? four : Nb == 6 ? six : eight;
}

int WordsFromBits(int bits)
{
    return (bits == 128 || bits == 192 || bits == 256) ? bits / 32 : 0;
}

} // namespace

AES::AES()
{
    std::call_once(g_tablesOnce, BuildTables);
}

void AES::SetParameters(int keyLength, int blockLength)
{
    const int nk = WordsFromBits(keyLength);
    const int nb = WordsFromBits(blockLength);
    if (!nk || !nb) {
        Nb = Nk = Nr = 0;
        return;
    }
    Nk = nk;
    Nb = nb;
    Nr = kRounds[nb / 2 - 2][nk / 2 - 2];
}

void AES::CheckSet(const char* function, unsigned line) const
{
    if (Nr == 0)
        throw Error(ERR_WRONG_PARAM, function, line);
}

void AES::CheckMode(BlockMode mode, const char* function, unsigned line) const
{
    if (mode != ECB && mode != CBC)
        throw Error(ERR_WRONG_PARAM, function, line, std::int64_t(mode));
}

void AES::KeyExpansion(const std::uint8_t* key)
{
    CheckSet(CORVANTA_HERE);
    const Tables& t = g_tables;
    const int total = Nb * (Nr + 1);
    for (int i = 0; i < Nk; ++i)
        roundKeys[i] = Load(key + 4 * i);
    for (int i = Nk; i < total; ++i) {
        std::uint32_t w = roundKeys[i - 1];
        if (i % Nk == 0) {
            w = RotateWord(w, 24); // RotWord: byte 1 becomes byte 0
            w = Column(t.byte_sub[B0(w)], t.byte_sub[B1(w)], t.byte_sub[B2(w)], t.byte_sub[B3(w)]) ^ t.Rcon[i / Nk];
        } else if (Nk == 8 && i % Nk == 4) {
            w = Column(t.byte_sub[B0(w)], t.byte_sub[B1(w)], t.byte_sub[B2(w)], t.byte_sub[B3(w)]);
        }
        roundKeys[i] = roundKeys[i - Nk] ^ w;
    }
}

void AES::StartEncryption(const std::uint8_t* key)
{
    KeyExpansion(key);
}

void AES::StartDecryption(const std::uint8_t* key)
{
    KeyExpansion(key);
    const Tables& t = g_tables;
    // InvMixColumns of the inner subkeys: feeding the S-box value into the
    // decryption tables cancels their inverse S-box.
    for (int i = Nb; i < Nb * Nr; ++i) {
        const std::uint32_t w = roundKeys[i];
        roundKeys[i] = t.I[0][t.byte_sub[B0(w)]] ^ t.I[1][t.byte_sub[B1(w)]] ^ t.I[2][t.byte_sub[B2(w)]] ^
                       t.I[3][t.byte_sub[B3(w)]];
    }
    for (int j = 0; j < Nr - j; ++j)
        for (int c = 0; c < Nb; ++c) {
            const std::uint32_t w = roundKeys[j * Nb + c];
            roundKeys[j * Nb + c] = roundKeys[(Nr - j) * Nb + c];
            roundKeys[(Nr - j) * Nb + c] = w;
        }
}

void AES::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const
{
    CheckSet(CORVANTA_HERE);
    ForBlockLength(Nb, Cipher<4>, Cipher<6>, Cipher<8>)(roundKeys, Nr, in, out);
}

void AES::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const
{
    CheckSet(CORVANTA_HERE);
    ForBlockLength(Nb, InvCipher<4>, InvCipher<6>, InvCipher<8>)(roundKeys, Nr, in, out);
}

void AES::Encrypt(const std::uint8_t* in, std::uint8_t* out, unsigned long blocks, BlockMode mode) const
{
    CheckSet(CORVANTA_HERE);
    CheckMode(mode, CORVANTA_HERE);
    const unsigned size = unsigned(Nb) * 4;
    std::uint8_t chain[32] = {};
    std::uint8_t block[32];
    for (unsigned long k = 0; k < blocks; ++k, in += size, out += size) {
        std::memcpy(block, in, size);
        if (mode == CBC)
            for (unsigned b = 0; b < size; ++b)
                block[b] ^= chain[b];
        EncryptBlock(block, out);
        std::memcpy(chain, out, size);
    }
}

void AES::Decrypt(const std::uint8_t* in, std::uint8_t* out, unsigned long blocks, BlockMode mode) const
{
    CheckSet(CORVANTA_HERE);
    CheckMode(mode, CORVANTA_HERE);
    const unsigned size = unsigned(Nb) * 4;
    std::uint8_t previous[32] = {};
    std::uint8_t current[32];
    std::uint8_t plain[32];
    for (unsigned long k = 0; k < blocks; ++k, in += size, out += size) {
        // Keep this ciphertext block before `out` (possibly the same bytes)
        // is written: the next block is chained to it.
        std::memcpy(current, in, size);
        DecryptBlock(current, plain);
        if (mode == CBC)
            for (unsigned b = 0; b < size; ++b)
                plain[b] ^= previous[b];
        std::memcpy(out, plain, size);
        std::memcpy(previous, current, size);
    }
}

} // namespace COS
} // namespace DOD
} // namespace Corvanta
