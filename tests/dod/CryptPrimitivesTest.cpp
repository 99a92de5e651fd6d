// Digest and cipher primitives against their published test vectors.

#include "DOD/Util/Error.h"

#include "DOD/COS/Crypt/AES.h"
#include "DOD/COS/Crypt/MD5.h"
#include "DOD/COS/Crypt/RC4.h"
#include "DOD/COS/Crypt/SHA2.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads two digits per byte, so "2b7e" gives 0x2b and 0x7e. An empty string gives no bytes, and a
// single digit left at the end is dropped, because the loop needs a whole pair (k + 1 < size).
Bytes FromHex(const std::string& hex)
{
    Bytes out;
    for (std::size_t k = 0; k + 1 < hex.size(); k += 2)
        out.push_back(std::uint8_t(std::stoul(hex.substr(k, 2), nullptr, 16)));
    return out;
}

// Writes the high half of a byte first, so 0x5a becomes "5a". The digits are lower case, and the
// expected values in the tests must be too, because they are compared as text.
std::string ToHex(const std::uint8_t* p, std::size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (std::size_t k = 0; k < n; ++k) {
        s += digits[p[k] >> 4];
        s += digits[p[k] & 15];
    }
    return s;
}

std::string ToHex(const Bytes& b)
{
    return ToHex(b.data(), b.size());
}

const std::uint8_t* U8(const std::string& s)
{
    return reinterpret_cast<const std::uint8_t*>(s.data());
}

// Feeds the text to one running state in pieces of `piece` bytes and returns the digest in hex.
// `piece` must not be 0, or the loop would not advance. For an empty text md5_append is not called
// at all, so that case checks md5_init followed directly by md5_finish.
std::string Md5Hex(const std::string& text, std::size_t piece)
{
    md5_state state;
    md5_init(&state);
    // The last piece is cut to what is left: 80 bytes in pieces of 64 go in as 64 and then 16.
    for (std::size_t at = 0; at < text.size(); at += piece)
        md5_append(&state, U8(text) + at, std::int32_t(std::min(piece, text.size() - at)));
    std::uint8_t digest[16];
    md5_finish(&state, digest);
    return ToHex(digest, 16);
}

} // namespace

TEST(CryptMD5, Rfc1321SuiteWholeAndInEveryPieceSize)
{
    struct Case {
        const char* text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        // A piece of 1 << 20 bytes is longer than any text in the table, so the whole message goes
        // in with one call.
        EXPECT_EQ(Md5Hex(c.text, 1u << 20), c.digest) << '"' << c.text << '"';
        // Sizes 1 to 64 run up to one full MD5 block, so the state has to join partial blocks at
        // many different fill levels. ASSERT stops at the first size that fails instead of
        // repeating the failure for the rest.
        for (std::size_t piece = 1; piece <= 64; ++piece)
            ASSERT_EQ(Md5Hex(c.text, piece), c.digest) << '"' << c.text << "\" in pieces of " << piece;
    }
}

TEST(CryptMD5, MisalignedInputAndIgnoredNonPositiveLength)
{
    // The 80-digit message placed at every offset of a buffer, so whole
    // blocks are taken from unaligned addresses.
    const std::string text = "12345678901234567890123456789012345678901234567890123456789012345678901234567890";
    for (std::size_t offset = 0; offset < 8; ++offset) {
        // The buffer ends exactly where the message ends, so the last bytes hashed are also the
        // last bytes allocated.
        std::vector<std::uint8_t> buffer(offset + text.size());
        std::memcpy(buffer.data() + offset, text.data(), text.size());
        md5_state state;
        md5_init(&state);
        md5_append(&state, buffer.data() + offset, std::int32_t(text.size()));
        // Lengths of -5 and 0 must leave the state as it was. Both calls come between the real
        // data and md5_finish, so a change to the buffered bytes or to the bit count would show in
        // the digest.
        md5_append(&state, buffer.data(), -5);
        md5_append(&state, buffer.data(), 0);
        std::uint8_t digest[16];
        md5_finish(&state, digest);
        EXPECT_EQ(ToHex(digest, 16), "57edf4a22be3c955ac49da2e2107b67a") << offset;
    }
}

// The total is 8,000,000 bits, a count that needs three bytes, so a carry lost in the length would
// change the digest. As 1000 is 15 blocks of 64 and 40 bytes more, the pieces end at fill levels
// 40, 16, 56, 32, 8, 48, 24 and 0, and then the pattern repeats.
TEST(CryptMD5, LongInputCarriesTheBitCount)
{
    // A million 'a's fed in 1000-byte pieces that straddle block borders:
    // the well-known reference digest.
    const std::string chunk(1000, 'a');
    md5_state state;
    md5_init(&state);
    for (int k = 0; k < 1000; ++k)
        md5_append(&state, U8(chunk), std::int32_t(chunk.size()));
    std::uint8_t digest[16];
    md5_finish(&state, digest);
    EXPECT_EQ(ToHex(digest, 16), "7707d6ae4e027c70eea2a935c2296f21");
}

// The three SHA-2 functions the AES-256 password hash uses, as one table.
struct ShaFunction {
    const char* name;
    // Takes the input, its length in bytes and the buffer for the digest, which must have room for
    // `size` bytes.
    void (*hash)(const std::uint8_t*, std::size_t, std::uint8_t*);
    // Digest length in bytes; the hex text is twice as long.
    std::size_t size;
    const char* tool; // coreutils' program for the same digest
};
// The order matters: the example table in the next test picks a function by its index here, 0 for
// SHA-256, 1 for SHA-384 and 2 for SHA-512.
const ShaFunction kShaFunctions[] = {
    {"SHA-256", SHA256, 32, "sha256sum"}, {"SHA-384", SHA384, 48, "sha384sum"}, {"SHA-512", SHA512, 64, "sha512sum"}};

std::string ShaHex(const ShaFunction& f, const std::string& text)
{
    // 64 bytes hold the longest digest of the table. For the shorter ones only the first f.size
    // bytes are written out as hex, since the rest of the buffer is not initialised.
    std::uint8_t digest[64];
    f.hash(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), digest);
    return ToHex(digest, f.size);
}

TEST(CryptSHA2, Fips180ExamplesOfOneAndTwoBlocks)
{
    // These are 56 bytes. With the 0x80 byte and the 8-byte length they need 65, one more than a
    // SHA-256 block holds, so a second block is hashed.
    const std::string two256 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    // These are 112 bytes. SHA-384 and SHA-512 have 128-byte blocks and a 16-byte length field, so
    // 112 + 1 + 16 = 129 bytes spill into a second block.
    const std::string two512 =
        "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsm"
        "nopqrstnopqrstu";
    const struct {
        int function;
        std::string text;
        const char* digest;
    } cases[] = {
        {0, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {0, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {0, two256, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {1, "abc", "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
        {1, two512, "09330c33f71147e83d192fc782cd1b4753111b173b3b05d22fa08086e3b0f712fcc7c71a557e2db966c3e9fa91746039"},
        {2, "abc",
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
         "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
        {2, two512,
         "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018"
         "501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd26545e96e55b874be909"},
    };
    for (const auto& c : cases) {
        const ShaFunction& f = kShaFunctions[c.function];
        EXPECT_EQ(ShaHex(f, c.text), c.digest) << f.name << " \"" << c.text << '"';
    }
}

TEST(CryptSHA2, EveryLengthAroundTheBlockEdgesAgreesWithCoreutils)
{
    // The padding takes one more block when the length field no longer
    // fits: lengths just below and above 55/56 and 64 bytes (SHA-256) and
    // 111/112 and 128 bytes (SHA-384 and SHA-512), and a longer message.
    for (const ShaFunction& f : kShaFunctions) {
        // The skip ends the whole test, not just this round of the loop; functions earlier in the
        // table have been compared by then.
        if (!TestTools::HaveProgram(f.tool))
            GTEST_SKIP() << f.tool << " missing";
        for (const std::size_t length :
             {1u, 54u, 55u, 56u, 57u, 63u, 64u, 65u, 110u, 111u, 112u, 113u, 119u, 120u, 127u, 128u, 129u, 1000u}) {
            std::string text;
            // The text consists of the letters a to z only and depends on its length: length 1
            // gives "b", length 54 starts with "c". It is therefore neither one repeated letter
            // nor the same start for neighbouring lengths.
            for (std::size_t k = 0; k < length; ++k)
                text += char('a' + (k * 7 + length) % 26);
            // The text is passed as $0 of the script, so the shell does not parse it as code.
            // printf %s adds no line end; one more byte would give another digest.
            const TestTools::Result r = TestTools::Run({"sh", "-c", std::string("printf %s \"$0\" | ") + f.tool, text});
            ASSERT_EQ(r.status, 0) << r.output;
            // The tool prints the digest first and a file name after it, so only the leading 2 *
            // size hex digits are compared, 64 of them for SHA-256.
            EXPECT_EQ(ShaHex(f, text), r.output.substr(0, 2 * f.size)) << f.name << " of " << length << " bytes";
        }
    }
}

TEST(CryptRC4, Rfc6229KeyStreams)
{
    // Key stream bytes at offsets 0, 16, 1536 and 4096 (RFC 6229, section 2).
    struct Case {
        const char* key;
        const char* at0;
        const char* at16;
        const char* at1536;
        const char* at4096;
    };
    const Case cases[] = {
        {"0102030405", "b2396305f03dc027ccc3524a0a1118a8", "6982944f18fc82d589c403a47a0d0919",
         "d8729db41882259bee4f825325f5a130", "ff25b58995996707e51fbdf08b34d875"},
        {"01020304050607", "293f02d47f37c9b633f2af5285feb46b", "e620f1390d19bd84e2e0fd752031afc1",
         "78b272c96e42eab4c60bd914e39d06e3", "e74b0b9731227fd37c0ec08a47ddd8b8"},
        {"0102030405060708", "97ab8a1bf0afb96132f2f67258da15a8", "8263efdb45c4a18684ef87e6b19e5b09",
         "8369e1a965610be887fbd0c79162aafb", "3fb46e2c8f0f068edce8cdcd7dfc5862"},
        {"0102030405060708090a", "ede3b04643e586cc907dc21851709902", "03516ba78f413beb223aa5d4d2df6711",
         "8a0feddbac865a09bcd127fb562ed60a", "08b6be45124a43e2eb77953f84dc8553"},
        {"0102030405060708090a0b0c0d0e0f10", "9ac7cc9a609d1ef7b2932899cde41b97", "5248c4959014126a6e8a84f11d1a9e1c",
         "ffa0b514647ec04f6306b892ae661181", "a36a4c301ae8ac13610ccbc12256cacc"},
        {"c109163908", "65a00e098808ac0f62d2774f4d71338e", "7f42d6c4ba8624155173800e53d22aff",
         "cd140844e666714db80d0e711d3adad5", "8478930632728815c954e8e1564b1b14"},
    };
    for (const Case& c : cases) {
        const Bytes key = FromHex(c.key);
        rc4_state state;
        // The key length follows from the hex text, here from 5 bytes ("0102030405") to 16.
        rc4_setup(&state, key.data(), key.size());
        // RC4 XORs the key stream into the buffer, so zero bytes turn into the key stream itself.
        // 4112 is 4096 + 16, just enough for the last of the sampled ranges.
        Bytes stream(4112, 0);
        rc4_crypt(&state, stream.data(), stream.size());
        EXPECT_EQ(ToHex(stream.data(), 16), c.at0) << c.key;
        EXPECT_EQ(ToHex(stream.data() + 16, 16), c.at16) << c.key;
        EXPECT_EQ(ToHex(stream.data() + 1536, 16), c.at1536) << c.key;
        EXPECT_EQ(ToHex(stream.data() + 4096, 16), c.at4096) << c.key;
    }
}

TEST(CryptRC4, ConsecutiveCallsContinueOneStreamAndTwiceRestores)
{
    const Bytes key = FromHex("0102030405060708090a0b0c0d0e0f10");
    const std::string text = "sixteen bytes!!!";
    // Two copies of the same text: one is encrypted with a single call, the other with two.
    Bytes whole(text.begin(), text.end()), split = whole;

    rc4_state one;
    rc4_setup(&one, key.data(), key.size());
    rc4_crypt(&one, whole.data(), 16);

    rc4_state two;
    rc4_setup(&two, key.data(), key.size());
    // 7 and 9 bytes make up the same 16. The second call must go on at key stream byte 7, so the
    // state has to carry its position from call to call.
    rc4_crypt(&two, split.data(), 7);
    rc4_crypt(&two, split.data() + 7, 9);
    EXPECT_EQ(whole, split);
    // Without this check a cipher that changes nothing would pass both the comparison above and
    // the round trip below.
    EXPECT_NE(ToHex(whole), ToHex(U8(text), 16));

    // Decryption is the same XOR, but it has to start at key stream byte 0 again. `one` has
    // already moved on by 16 bytes, so without a new setup the wrong part of the stream would be
    // applied.
    rc4_setup(&one, key.data(), key.size());
    rc4_crypt(&one, whole.data(), 16);
    EXPECT_EQ(std::string(whole.begin(), whole.end()), text);
}

TEST(CryptAES, Fips197AppendixCBothDirections)
{
    const Bytes plain = FromHex("00112233445566778899aabbccddeeff");
    struct Case {
        int bits;
        const char* key;
        const char* cipher;
        int rounds;
    };
    const Case cases[] = {
        {128, "000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a", 10},
        {192, "000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191", 12},
        {256, "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "8ea2b7ca516745bfeafc49904b496089",
         14},
    };
    for (const Case& c : cases) {
        const Bytes key = FromHex(c.key);
        AES aes;
        // Key length first, then block length, both in bits. The number of rounds is known from
        // here on, before a key is given.
        aes.SetParameters(c.bits, 128);
        EXPECT_EQ(aes.GetNr(), c.rounds);
        aes.StartEncryption(key.data());
        Bytes out(16);
        aes.EncryptBlock(plain.data(), out.data());
        EXPECT_EQ(ToHex(out), c.cipher) << c.bits;

        // The same object changes direction by starting again with the key; the lengths set before
        // stay in force.
        aes.StartDecryption(key.data());
        Bytes back(16);
        aes.DecryptBlock(out.data(), back.data());
        EXPECT_EQ(back, plain) << c.bits;

        // In place, one buffer for input and output.
        aes.DecryptBlock(out.data(), out.data());
        // `out` held the ciphertext until the call above, so this also shows that DecryptBlock
        // does not overwrite input it still needs.
        EXPECT_EQ(out, plain) << c.bits;
    }
}

TEST(CryptAES, Sp80038aCbcWithPrependedInitialisationVector)
{
    // SP 800-38A F.2.1/F.2.2 (CBC-AES128). The cipher chains from zero, so the
    // initialisation vector travels as the first ciphertext block.
    const Bytes key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
    const Bytes plain = FromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                                "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const std::string cipher = "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
                               "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7";

    AES aes;
    aes.SetParameters(128, 128);

    // Decryption: IV || C gives a meaningless first block, then the plaintext.
    aes.StartDecryption(key.data());
    // One block of IV and four of ciphertext make 80 bytes, which is why the block count below is
    // 5; the count is in blocks, not bytes.
    Bytes data = iv;
    const Bytes c = FromHex(cipher);
    data.insert(data.end(), c.begin(), c.end());
    Bytes out(data.size());
    aes.Decrypt(data.data(), out.data(), 5, AES::CBC);
    // CBC decryption XORs each decrypted block with the ciphertext block before it. The first real
    // block is thus combined with the IV and comes out right, and only the leading 16 bytes have
    // to be skipped.
    EXPECT_EQ(Bytes(out.begin() + 16, out.end()), plain);
    aes.Decrypt(data.data(), data.data(), 5, AES::CBC); // in place gives the same
    // In place, each ciphertext block is overwritten by its plaintext although the next block
    // still needs it for the chaining, so the cipher has to keep a copy.
    EXPECT_EQ(data, out);

    // Encryption: a first plaintext block that encrypts to the IV makes the
    // rest the published ciphertext.
    Bytes first(16);
    // This must run while the object is still set for decryption. With a zero chaining value,
    // encrypting D(IV) gives back the IV, and the next block is then chained with it just as the
    // standard's example is.
    aes.DecryptBlock(iv.data(), first.data());
    aes.StartEncryption(key.data());
    Bytes input = first;
    input.insert(input.end(), plain.begin(), plain.end());
    Bytes encrypted(input.size());
    aes.Encrypt(input.data(), encrypted.data(), 5, AES::CBC);
    // The expected output is the IV itself followed by the four published blocks, 80 bytes in all.
    EXPECT_EQ(ToHex(encrypted), ToHex(iv) + cipher);
    aes.Encrypt(input.data(), input.data(), 5, AES::CBC);
    EXPECT_EQ(input, encrypted);
}

TEST(CryptAES, CbcChainsEqualBlocksAndStartsLikeEcb)
{
    const Bytes key = FromHex("000102030405060708090a0b0c0d0e0f");
    // Two identical blocks, so that any difference between the two output blocks can only come
    // from the chaining.
    const Bytes plain(32, 0x5a);
    AES aes;
    aes.SetParameters(128, 128);
    aes.StartEncryption(key.data());
    Bytes cbc(32), ecb(32);
    aes.Encrypt(plain.data(), cbc.data(), 2, AES::CBC);
    aes.Encrypt(plain.data(), ecb.data(), 2, AES::ECB);
    EXPECT_NE(Bytes(cbc.begin(), cbc.begin() + 16), Bytes(cbc.begin() + 16, cbc.end()));
    // The chain starts from zero, and XOR with zero changes nothing, so the first CBC block equals
    // the ECB one.
    EXPECT_EQ(Bytes(cbc.begin(), cbc.begin() + 16), Bytes(ecb.begin(), ecb.begin() + 16));
    EXPECT_EQ(Bytes(ecb.begin(), ecb.begin() + 16), Bytes(ecb.begin() + 16, ecb.end()));

    aes.StartDecryption(key.data());
    Bytes back(32);
    aes.Decrypt(cbc.data(), back.data(), 2, AES::CBC);
    EXPECT_EQ(back, plain);
    aes.Decrypt(ecb.data(), back.data(), 2, AES::ECB);
    EXPECT_EQ(back, plain);
    // A count of 0 must write nothing: the output buffer keeps its 0x11 filling.
    Bytes untouched(32, 0x11);
    aes.Decrypt(cbc.data(), untouched.data(), 0, AES::CBC);
    EXPECT_EQ(untouched, Bytes(32, 0x11));
}

TEST(CryptAES, RijndaelWiderBlocksGiveGladmansVectors)
{
    // Brian Gladman's Rijndael examples: the key and the plaintext are the
    // first bytes of the two strings below, as long as the key and the block.
    const Bytes key = FromHex("2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe");
    const Bytes plain = FromHex("3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8");
    struct Case {
        int key, block;
        const char* cipher;
    };
    const Case cases[] = {
        {128, 192, "b24d275489e82bb8f7375e0d5fcdb1f481757c538b65148a"},
        {192, 192, "725ae43b5f3161de806a7c93e0bca93c967ec1ae1b71e1cf"},
        {256, 192, "0ebacf199e3315c2e34b24fcc7c46ef4388aa475d66c194c"},
        {128, 256, "7d15479076b69a46ffb3b3beae97ad8313f622f67fedb487de9f06b9ed9c8f19"},
        {192, 256, "5d7101727bb25781bf6715b0e6955282b9610e23a43c2eb062699f0ebf5887b2"},
        {256, 256, "a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a"},
    };
    for (const Case& c : cases) {
        // The block is 24 or 32 bytes here, not 16, and both the output buffer and the compared
        // part of the plaintext have to follow it.
        const std::size_t n = std::size_t(c.block / 8);
        AES aes;
        aes.SetParameters(c.key, c.block);
        aes.StartEncryption(key.data());
        Bytes out(n);
        aes.EncryptBlock(plain.data(), out.data());
        EXPECT_EQ(ToHex(out), c.cipher) << c.key << "/" << c.block;
        aes.StartDecryption(key.data());
        aes.DecryptBlock(out.data(), out.data());
        EXPECT_EQ(ToHex(out), ToHex(plain.data(), n)) << c.key << "/" << c.block;
    }
}

TEST(CryptAES, EveryRijndaelBlockAndKeyLengthRoundTrips)
{
    struct Case {
        int key, block, rounds;
    };
    // The rounds follow the longer of key and block, counted in 32-bit words, plus 6: key 128 with
    // block 256 gives 8 + 6 = 14, key 192 with block 128 gives 6 + 6 = 12.
    const Case cases[] = {{128, 128, 10}, {192, 128, 12}, {256, 128, 14}, {128, 192, 12}, {192, 192, 12},
                          {256, 192, 14}, {128, 256, 14}, {192, 256, 14}, {256, 256, 14}};
    Bytes key(32), plain(96); // 96 bytes: whole blocks of 16, 24 and 32
    for (std::size_t k = 0; k < key.size(); ++k)
        key[k] = std::uint8_t(k * 7 + 1);
    // The factor 13 is odd, so the values do not repeat within 256 bytes and no two blocks of the
    // 96 bytes are equal, even after the cast to one byte.
    for (std::size_t k = 0; k < plain.size(); ++k)
        plain[k] = std::uint8_t(k * 13 + 5);
    for (const Case& c : cases) {
        AES aes;
        aes.SetParameters(c.key, c.block);
        EXPECT_EQ(aes.GetNr(), c.rounds);
        EXPECT_EQ(aes.GetNk(), c.key / 32);
        EXPECT_EQ(aes.GetNb(), c.block / 32);
        // 6, 4 or 3 blocks for block lengths of 128, 192 and 256 bits, so the chaining is
        // exercised for each.
        const unsigned long blocks = 96 / (c.block / 8);
        aes.StartEncryption(key.data());
        Bytes enc(96);
        aes.Encrypt(plain.data(), enc.data(), blocks, AES::CBC);
        EXPECT_NE(enc, plain);
        aes.StartDecryption(key.data());
        Bytes dec(96);
        aes.Decrypt(enc.data(), dec.data(), blocks, AES::CBC);
        EXPECT_EQ(ToHex(dec), ToHex(plain)) << c.key << "/" << c.block;
    }
}

TEST(CryptAES, UnsupportedLengthsLeaveTheObjectUnsetAndRefuseUse)
{
    AES aes;
    // 112 bits is no AES key length. The call itself does not throw; it leaves all three values at
    // 0, and the error comes with the first use.
    aes.SetParameters(112, 128);
    EXPECT_EQ(aes.GetNb(), 0);
    EXPECT_EQ(aes.GetNk(), 0);
    EXPECT_EQ(aes.GetNr(), 0);
    const Bytes key(32, 1);
    Bytes block(16, 0);
    // Written out as try and catch because the error code is checked as well; FAIL reports the
    // case in which nothing is thrown.
    try {
        aes.StartEncryption(key.data());
        FAIL() << "unset object started";
    } catch (const Error& e) {
        EXPECT_EQ(e.Code(), ERR_WRONG_PARAM);
    }
    EXPECT_THROW(aes.Encrypt(block.data(), block.data(), 1, AES::CBC), Error);
    EXPECT_THROW(aes.DecryptBlock(block.data(), block.data()), Error);

    // First a valid pair, to have something set: after it GetNr() is 14, so the 0 further down
    // must come from the bad call.
    aes.SetParameters(256, 192);
    EXPECT_EQ(aes.GetNr(), 14);
    aes.SetParameters(128, 100); // a bad block length unsets what was set
    EXPECT_EQ(aes.GetNr(), 0);

    // The object is now completely set up and started, so the unknown block mode is the only thing
    // left to refuse.
    aes.SetParameters(128, 128);
    aes.StartEncryption(key.data());
    EXPECT_THROW(aes.Encrypt(block.data(), block.data(), 1, static_cast<AES::BlockMode>(7)), Error);
}

TEST(CryptAES, ThreadsConstructingTheFirstObjectsTogetherGetCorrectTables)
{
    // Each test runs in its own process, so the tables are built here, by
    // whichever of the threads comes first, while the others wait.
    const Bytes key = FromHex("000102030405060708090a0b0c0d0e0f");
    const Bytes plain = FromHex("00112233445566778899aabbccddeeff");
    // The vector has its full size before the first thread starts. Each thread writes only its own
    // element, so no lock is needed.
    std::vector<std::string> results(8);
    std::vector<std::thread> threads;
    // `t` is captured by value because the loop goes on changing it while the threads run. The
    // rest is captured by reference and outlives the threads, which are joined below.
    for (std::size_t t = 0; t < results.size(); ++t)
        threads.emplace_back([&, t] {
            // The object has to be constructed inside the thread; one made before the threads
            // start would build the tables early and leave nothing to compete for.
            AES aes;
            aes.SetParameters(128, 128);
            aes.StartEncryption(key.data());
            Bytes out(16);
            aes.EncryptBlock(plain.data(), out.data());
            results[t] = ToHex(out);
        });
    // The results may be read only after every thread has been joined.
    for (std::thread& t : threads)
        t.join();
    for (const std::string& r : results)
        EXPECT_EQ(r, "69c4e0d86a7b0430d8cdb78070b4c55a");
}
