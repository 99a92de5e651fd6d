// Key, password and per-object algorithms of the standard security handler.

#include "DOD/Util/Error.h"

#include "DOD/COS/Crypt/AES.h"
#include "DOD/COS/Crypt/EncryptionAlgorithms.h"
#include "DOD/COS/Crypt/MD5.h"
#include "DOD/COS/Crypt/RC4.h"

#include <gtest/gtest.h>

#include <string>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;

namespace {

// Copies the characters one for one and leaves out the terminating zero, so a length in a test is
// exactly the length the algorithms receive.
EncryptionData Data(const std::string& s)
{
    return EncryptionData(s.begin(), s.end());
}

const EncryptionData kId = Data("0123456789abcdef"); // 16 bytes
const std::uint32_t kP = 0xFFFFF0C4u;                // -3900: print only

// Taking each character as unsigned matters: a byte such as 0xA7 must shift to 10 and give "a7",
// whereas a negative value would index outside the digit table.
std::string Hex(const std::string& s)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

} // namespace

TEST(CryptAlgorithms, PasswordsArePaddedOrCutToThirtyTwoBytes)
{
    const std::string forty = "0123456789012345678901234567890123456789";
    const EncryptionData O = Encrypt_Algorithm_3_3(Data("owner"), Data(forty), 128, 3);
    // Equal keys show that characters 33 to 40 of the password are ignored.
    EXPECT_EQ(Encrypt_Algorithm_3_2(Data(forty), kId, 128, 3, O, kP, true),
              Encrypt_Algorithm_3_2(Data(forty.substr(0, 32)), kId, 128, 3, O, kP, true));
    // With 31 characters the last of the 32 bytes comes from the padding instead of the password's
    // own '1', so the keys must differ. This rules out a cut that comes one byte too early.
    EXPECT_NE(Encrypt_Algorithm_3_2(Data(forty.substr(0, 31)), kId, 128, 3, O, kP, true),
              Encrypt_Algorithm_3_2(Data(forty.substr(0, 32)), kId, 128, 3, O, kP, true));
    // The owner password goes through the same cut, here seen in the O value instead of in a key.
    EXPECT_EQ(Encrypt_Algorithm_3_3(Data(forty), Data("u"), 128, 3),
              Encrypt_Algorithm_3_3(Data(forty.substr(0, 32)), Data("u"), 128, 3));
}

TEST(CryptAlgorithms, KeySizeFollowsTheBitCount)
{
    const EncryptionData O = Encrypt_Algorithm_3_3(Data("o"), Data("u"), 40, 2);
    // Each multiple of 8 from 40 to 128 is accepted and gives bits / 8 bytes, for example 5 bytes
    // for 40 and 16 for 128.
    for (unsigned bits = 40; bits <= 128; bits += 8)
        EXPECT_EQ(Encrypt_Algorithm_3_2(Data("u"), kId, std::uint8_t(bits), 3, O, kP, true).size(), bits / 8);
    // One value for each way to be invalid: zero, below 40, not a multiple of 8, and above 128.
    // All four still fit in the std::uint8_t parameter, so the cast does not turn them into
    // something valid.
    for (unsigned bits : {0u, 32u, 44u, 136u}) {
        try {
            Encrypt_Algorithm_3_2(Data("u"), kId, std::uint8_t(bits), 3, O, kP, true);
            // Reached only if the call did not throw, so a silently accepted size is reported as
            // well.
            ADD_FAILURE() << bits;
        } catch (const Error& e) {
            EXPECT_EQ(e.Code(), ERR_WRONG_PARAM) << bits;
        }
    }
}

TEST(CryptAlgorithms, EmptyOwnerPasswordStandsForTheUserPassword)
{
    // Revision 2 is paired with 40 bits and the later ones with 128, so the fallback to the user
    // password is checked for both kinds of O computation.
    for (std::uint8_t r : {2, 3, 4})
        EXPECT_EQ(Encrypt_Algorithm_3_3(EncryptionData(), Data("user"), r == 2 ? 40 : 128, r),
                  Encrypt_Algorithm_3_3(Data("user"), Data("user"), r == 2 ? 40 : 128, r));
}

TEST(CryptAlgorithms, UserValueOfLaterRevisionsEndsInZerosAndIsComparedOnSixteenBytes)
{
    const EncryptionData O = Encrypt_Algorithm_3_3(Data("owner"), Data("user"), 128, 3);
    EncryptionData U = Encrypt_Algorithm_3_5(Data("user"), kId, 128, 3, O, kP, true);
    ASSERT_EQ(U.size(), 32u);
    EXPECT_EQ(U.substr(16), EncryptionData(16, 0));

    // Other writers fill the last 16 bytes with anything; they do not count.
    for (std::size_t k = 16; k < 32; ++k)
        U[k] = std::uint8_t(k * 37);
    EncryptionData key;
    EXPECT_TRUE(Encrypt_Algorithm_3_6(Data("user"), kId, 128, 3, O, U, kP, true, key));
    // A successful password check also hands back the file key through its last argument, and it
    // must equal the key derived directly.
    EXPECT_EQ(key, Encrypt_Algorithm_3_2(Data("user"), kId, 128, 3, O, kP, true));

    // Revision 2 compares all 32 bytes.
    const EncryptionData O2 = Encrypt_Algorithm_3_3(Data("owner"), Data("user"), 40, 2);
    EncryptionData U2 = Encrypt_Algorithm_3_4(Data("user"), kId, 40, 2, O2, kP, true);
    EXPECT_TRUE(Encrypt_Algorithm_3_6(Data("user"), kId, 40, 2, O2, U2, kP, true, key));
    // One flipped bit in the very last byte is enough to fail here, while the same position was
    // free to change under revision 3.
    U2[31] ^= 1;
    EXPECT_FALSE(Encrypt_Algorithm_3_6(Data("user"), kId, 40, 2, O2, U2, kP, true, key));
}

TEST(CryptAlgorithms, OwnerPasswordRecoversTheUserKeyInEveryRevision)
{
    struct Case {
        std::uint8_t revision, bits;
        bool metadata;
    };
    // Covers each revision, key lengths between the extremes, and both metadata settings for
    // revision 4, the only one here where that flag alters the key.
    const Case cases[] = {{2, 40, true}, {3, 40, true}, {3, 128, true}, {3, 96, true}, {4, 128, true}, {4, 128, false}};
    for (const Case& c : cases) {
        const EncryptionData user = Data("Us3r pass"), owner = Data("0wner pass");
        const EncryptionData O = Encrypt_Algorithm_3_3(owner, user, c.bits, c.revision);
        // U has two formulas: 3_4 serves revision 2 and 3_5 the later ones. The check in 3_6 has
        // to choose the same one from the revision it is given.
        const EncryptionData U = c.revision == 2
                                     ? Encrypt_Algorithm_3_4(user, kId, c.bits, c.revision, O, kP, c.metadata)
                                     : Encrypt_Algorithm_3_5(user, kId, c.bits, c.revision, O, kP, c.metadata);
        const EncryptionData expected = Encrypt_Algorithm_3_2(user, kId, c.bits, c.revision, O, kP, c.metadata);
        // Both fields are std::uint8_t, which a stream would print as characters, hence the casts
        // to int. The trace names the failing case in every later message of this iteration.
        SCOPED_TRACE(testing::Message() << "R " << int(c.revision) << ", " << int(c.bits) << " bits");

        EncryptionData key;
        EXPECT_TRUE(Encrypt_Algorithm_3_6(user, kId, c.bits, c.revision, O, U, kP, c.metadata, key));
        EXPECT_EQ(key, expected);
        // Emptied so that the owner check below cannot pass on the key left by the user check.
        key.clear();
        // The owner password does not give the file key directly: it first recovers the user
        // password from O, which then has to pass the check against U.
        EXPECT_TRUE(Encrypt_Algorithm_3_7(owner, kId, c.bits, c.revision, O, U, kP, c.metadata, key));
        EXPECT_EQ(key, expected);

        // Wrong passwords leave the key alone.
        key = Data("untouched");
        // The two passwords are not interchangeable: the owner's is refused as a user password,
        // and the next line shows the reverse.
        EXPECT_FALSE(Encrypt_Algorithm_3_6(owner, kId, c.bits, c.revision, O, U, kP, c.metadata, key));
        EXPECT_FALSE(Encrypt_Algorithm_3_7(user, kId, c.bits, c.revision, O, U, kP, c.metadata, key));
        EXPECT_FALSE(Encrypt_Algorithm_3_6(Data("nope"), kId, c.bits, c.revision, O, U, kP, c.metadata, key));
        EXPECT_FALSE(Encrypt_Algorithm_3_7(Data("nope"), kId, c.bits, c.revision, O, U, kP, c.metadata, key));
        // A different /P or identifier changes the key, so the stored U no longer matches.
        EXPECT_FALSE(Encrypt_Algorithm_3_6(user, kId, c.bits, c.revision, O, U, kP ^ 4, c.metadata, key));
        EXPECT_FALSE(
            Encrypt_Algorithm_3_6(user, Data("fedcba9876543210"), c.bits, c.revision, O, U, kP, c.metadata, key));
        EXPECT_EQ(key, Data("untouched"));

        // O or U of the wrong size never match and are never read past their end.
        EXPECT_FALSE(Encrypt_Algorithm_3_6(user, kId, c.bits, c.revision, O.substr(0, 31), U, kP, c.metadata, key));
        // U must have its full 32 bytes even in revisions 3 and 4, although only the first 16 are
        // compared there.
        EXPECT_FALSE(Encrypt_Algorithm_3_6(user, kId, c.bits, c.revision, O, U.substr(0, 16), kP, c.metadata, key));
        EXPECT_FALSE(Encrypt_Algorithm_3_7(owner, kId, c.bits, c.revision, EncryptionData(), U, kP, c.metadata, key));
        EXPECT_FALSE(Encrypt_Algorithm_3_7(owner, kId, c.bits, c.revision, O, EncryptionData(), kP, c.metadata, key));
    }
}

TEST(CryptAlgorithms, MetadataFlagCountsFromRevisionFour)
{
    const EncryptionData O = Encrypt_Algorithm_3_3(Data("o"), Data("u"), 128, 4);
    // From revision 4 on, turning the flag off changes what is hashed, so a reader with the wrong
    // setting derives a different key.
    EXPECT_NE(Encrypt_Algorithm_3_2(Data("u"), kId, 128, 4, O, kP, true),
              Encrypt_Algorithm_3_2(Data("u"), kId, 128, 4, O, kP, false));
    EXPECT_EQ(Encrypt_Algorithm_3_2(Data("u"), kId, 128, 3, O, kP, true),
              Encrypt_Algorithm_3_2(Data("u"), kId, 128, 3, O, kP, false));
}

TEST(CryptAlgorithms, FileIdentifierOfAnyLengthIsHashedWhole)
{
    // Writers produce identifiers of other lengths than 16 bytes; readers hash
    // the whole first string, so such files must still open.
    const EncryptionData O = Encrypt_Algorithm_3_3(Data("o"), Data("u"), 128, 3);
    const EncryptionData empty = Encrypt_Algorithm_3_2(Data("u"), EncryptionData(), 128, 3, O, kP, true);
    const EncryptionData id15 = Encrypt_Algorithm_3_2(Data("u"), kId.substr(0, 15), 128, 3, O, kP, true);
    const EncryptionData id16 = Encrypt_Algorithm_3_2(Data("u"), kId, 128, 3, O, kP, true);
    // The first 16 bytes equal kId, so this key differs from id16 only if the bytes after the
    // sixteenth are hashed too.
    const EncryptionData id32 = Encrypt_Algorithm_3_2(Data("u"), kId + kId, 128, 3, O, kP, true);
    EXPECT_NE(empty, id15);
    EXPECT_NE(id15, id16);
    EXPECT_NE(id16, id32);
    for (const EncryptionData& id : {EncryptionData(), kId.substr(0, 15), kId + kId}) {
        const EncryptionData U = Encrypt_Algorithm_3_5(Data("u"), id, 128, 3, O, kP, true);
        EncryptionData key;
        EXPECT_TRUE(Encrypt_Algorithm_3_6(Data("u"), id, 128, 3, O, U, kP, true, key));
        EXPECT_TRUE(Encrypt_Algorithm_3_7(Data("o"), id, 128, 3, O, U, kP, true, key));
    }
    // A short /O cannot be hashed as 32 bytes.
    try {
        // Deriving a key from a short O throws, unlike the password checks 3_6 and 3_7, which
        // answer false for one.
        Encrypt_Algorithm_3_2(Data("u"), kId, 128, 3, O.substr(0, 20), kP, true);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.Code(), ERR_PDF_STRUCTURE);
    }
}

TEST(CryptObjectCipher, RC4UsesObjectKeyOfNPlusFiveBytesAtMostSixteen)
{
    const std::string plain = "The quick brown fox jumps over the lazy dog";
    // The lengths lie around the cap: 5 + 5 = 10 and 10 + 5 = 15 stay below it, 11 + 5 = 16 just
    // reaches it, and 16 + 5 = 21 is cut to 16.
    for (std::size_t n : {5u, 10u, 11u, 16u}) {
        EncryptionData key;
        for (std::size_t k = 0; k < n; ++k)
            key += std::uint8_t(0xA0 + k);
        Std::String data = plain;
        Encrypt_Algorithm_3_1(data, 0x123456, 0x0789, key, CipherRC4, false);

        // The object key by hand: file key, three bytes of the number, two of
        // the generation, low bytes first.
        EncryptionData input = key;
        const std::uint8_t tail[5] = {0x56, 0x34, 0x12, 0x89, 0x07};
        input.append(tail, 5);
        md5_state state;
        md5_init(&state);
        md5_append(&state, input.data(), std::int32_t(input.size()));
        std::uint8_t digest[16];
        md5_finish(&state, digest);
        Std::String expected = plain;
        rc4_state rc4;
        // Only the first n + 5 bytes of the digest form the RC4 key. Using all 16 for a 5-byte
        // file key would give different output.
        rc4_setup(&rc4, digest, std::min<std::size_t>(n + 5, 16));
        rc4_crypt(&rc4, reinterpret_cast<std::uint8_t*>(&expected[0]), expected.size());
        EXPECT_EQ(Hex(data), Hex(expected)) << n;

        // The last argument selects decryption, which must restore the text in place from the
        // result above.
        Encrypt_Algorithm_3_1(data, 0x123456, 0x0789, key, CipherRC4, true);
        EXPECT_EQ(data, plain) << n;
    }
}

TEST(CryptObjectCipher, ObjectNumberUsesThreeLowBytesAndGenerationBoth)
{
    const EncryptionData key = Data("0123456789abcdef");
    for (CipherType cipher : {CipherRC4, CipherAES}) {
        auto run = [&](ObjectNumber n, GenerationNumber g) {
            Std::String data(32, 'x');
            if (cipher == CipherRC4) {
                Encrypt_Algorithm_3_1(data, n, g, key, cipher, false);
                return data;
            }
            // AES output is randomised; decrypting a fixed input tells the keys apart.
            Std::String sealed = "some plaintext";
            Encrypt_Algorithm_3_1(sealed, n, g, key, cipher, false);
            return sealed;
        };
        if (cipher == CipherRC4) {
            // Adding 2^24 or 5 * 2^40 leaves the three low bytes at 7, 0, 0, so the object key and
            // the RC4 output stay the same.
            EXPECT_EQ(run(7, 0), run(7 + (ObjectNumber(1) << 24), 0));
            EXPECT_EQ(run(7, 0), run(7 + (ObjectNumber(5) << 40), 0));
            // Generation 256 has a zero low byte and a 1 in the second, so this fails if only one
            // generation byte is used.
            EXPECT_NE(run(7, 0), run(7, 256));
            EXPECT_NE(run(7, 0), run(8, 0));
        } else {
            // Sealed under object 7 + 2^24 opens as object 7, not as 7 generation 256.
            Std::String sealed = run(7 + (ObjectNumber(1) << 24), 0);
            Std::String copy = sealed;
            Encrypt_Algorithm_3_1(copy, 7, 0, key, cipher, true);
            EXPECT_EQ(copy, "some plaintext");
            bool opened = false;
            // A wrong key usually ends in a padding error, but the garbage may happen to have
            // acceptable padding. Both outcomes count as not opened, as long as the text does not
            // come back.
            try {
                copy = sealed;
                Encrypt_Algorithm_3_1(copy, 7, 256, key, cipher, true);
                opened = copy == "some plaintext";
            } catch (const Error&) {
            }
            EXPECT_FALSE(opened);
        }
    }
}

TEST(CryptObjectCipher, AESSizesRoundTripAndFreshInitialisationVectors)
{
    const EncryptionData key = Data("0123456789abcdef");
    struct Case {
        std::size_t in, out;
    };
    // The output is a 16-byte initialisation vector plus the data padded to the next full block,
    // with a whole extra block when it already fits. So 15 gives 16 + 16 = 32, 16 gives 16 + 32 =
    // 48, and 1000 gives 16 + 1008 = 1024.
    for (const Case c : {Case{0, 32}, Case{5, 32}, Case{15, 32}, Case{16, 48}, Case{17, 48}, Case{1000, 1024}}) {
        Std::String plain(c.in, '\0');
        for (std::size_t k = 0; k < c.in; ++k)
            plain[k] = char(k * 31 + 7);
        Std::String data = plain;
        Encrypt_Algorithm_3_1(data, 12, 3, key, CipherAES, false);
        EXPECT_EQ(data.size(), c.out) << c.in;
        Std::String again = plain;
        Encrypt_Algorithm_3_1(again, 12, 3, key, CipherAES, false);
        // The vector is stored as the first block, so two encryptions of the same text under the
        // same key must already differ there.
        EXPECT_NE(data.substr(0, 16), again.substr(0, 16)) << "initialisation vector repeated";
        Encrypt_Algorithm_3_1(data, 12, 3, key, CipherAES, true);
        EXPECT_EQ(data, plain) << c.in;
    }
    // Empty data decrypts to empty data.
    Std::String empty;
    // Length zero is a special case: encrypting nothing yields 32 bytes, yet a string without even
    // a vector is accepted here.
    Encrypt_Algorithm_3_1(empty, 12, 3, key, CipherAES, true);
    EXPECT_TRUE(empty.empty());
}

namespace {

// AES-encrypts `plain` (already padded or not: raw blocks) under object 9 0 of
// the test key, with a zero initialisation vector, as a writer with its own
// ideas of padding would.
Std::String SealRaw(const Std::String& plain, const EncryptionData& key)
{
    EncryptionData input = key;
    // Low bytes first: three for object 9, two for generation 0, then four fixed bytes that are
    // added for AES but not for RC4.
    const std::uint8_t tail[9] = {9, 0, 0, 0, 0, 0x73, 0x41, 0x6C, 0x54};
    input.append(tail, 9);
    md5_state state;
    md5_init(&state);
    md5_append(&state, input.data(), std::int32_t(input.size()));
    std::uint8_t objectKey[16];
    md5_finish(&state, objectKey);
    AES aes;
    aes.SetParameters(128, 128);
    aes.StartEncryption(objectKey);
    Std::String out(16, '\0'); // zero first block: its encryption is the IV
    out += plain;
    // Encrypts in place. CBC mixes each block with the previous encrypted one, so the first output
    // block acts as the vector for the text after it.
    aes.Encrypt(reinterpret_cast<const std::uint8_t*>(out.data()), reinterpret_cast<std::uint8_t*>(&out[0]),
                out.size() / 16, AES::CBC);
    return out;
}

} // namespace

TEST(CryptObjectCipher, AESDecryptionChecksLengthAndPadding)
{
    const EncryptionData key = Data("0123456789abcdef");
    struct Case {
        const char* name;
        Std::String data;
        ErrorCode code;
        const char* plain;
    };
    const Std::String body(15, 'b');
    // The first three have no data block or a partial one. Count 17 exceeds a block, and 01 03 03
    // claims three padding bytes although the first of them is not 3. A count of 0 removes
    // nothing, and 16 removes a whole block.
    const Case cases[] = {
        {"one block", Std::String(16, 'a'), ERR_PDF_OBJECT_DAMAGED, nullptr},
        {"33 bytes", Std::String(33, 'a'), ERR_PDF_OBJECT_DAMAGED, nullptr},
        {"20 bytes", Std::String(20, 'a'), ERR_PDF_OBJECT_DAMAGED, nullptr},
        {"count 17", SealRaw(body + char(17), key), ERR_PDF_OBJECT_DAMAGED, nullptr},
        {"inconsistent", SealRaw(Std::String(13, 'b') + "\x01\x03\x03", key), ERR_PDF_OBJECT_DAMAGED, nullptr},
        {"count 0 keeps all", SealRaw(body + '\0', key), ERR_SUCCESS, "bbbbbbbbbbbbbbb"},
        {"count 1", SealRaw(body + '\x01', key), ERR_SUCCESS, "bbbbbbbbbbbbbbb"},
        {"full block", SealRaw(Std::String(16, 'c') + Std::String(16, '\x10'), key), ERR_SUCCESS, "cccccccccccccccc"},
    };
    for (const Case& c : cases) {
        Std::String data = c.data;
        // Stays at success unless the call throws, so one comparison covers both the failing and
        // the passing cases.
        ErrorCode code = ERR_SUCCESS;
        try {
            Encrypt_Algorithm_3_1(data, 9, 0, key, CipherAES, true);
        } catch (const Error& e) {
            code = e.Code();
        }
        EXPECT_EQ(code, c.code) << c.name;
        if (c.plain) {
            Std::String expected(c.plain);
            // The expected text is a C string and would end at a zero byte, so the one that must
            // be kept is added here.
            if (std::string(c.name) == "count 0 keeps all")
                expected += '\0';
            EXPECT_EQ(Hex(data), Hex(expected)) << c.name;
        } else {
            EXPECT_EQ(data, c.data) << c.name << ": a failure leaves the data unchanged";
        }
    }
}

TEST(CryptObjectCipher, AESRefusesFileKeysTooShortForAes128)
{
    // The boundary fits the nine bytes appended for AES: 6 + 9 = 15 is short of a 16-byte key,
    // while the 7 used below gives 7 + 9 = 16.
    for (std::size_t n : {5u, 6u}) {
        Std::String data = "abc";
        try {
            Encrypt_Algorithm_3_1(data, 1, 0, EncryptionData(n, 1), CipherAES, false);
            ADD_FAILURE() << n;
        } catch (const Error& e) {
            EXPECT_EQ(e.Code(), ERR_PDF_UNSUPPORTED_FEATURE) << n;
        }
        // The refusal has to come before the data is touched.
        EXPECT_EQ(data, "abc");
    }
    Std::String data = "abc";
    Encrypt_Algorithm_3_1(data, 1, 0, EncryptionData(7, 1), CipherAES, false);
    EXPECT_EQ(data.size(), 32u);
}
