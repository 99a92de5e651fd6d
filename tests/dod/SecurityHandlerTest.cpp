// The standard security handler: its arguments, the encryption dictionary it
// writes, and the checks and password tests of opening.

#include "ObjectTestEnv.h"

#include "DOD/COS/Crypt/EncryptionAlgorithms.h"
#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/COS/Object.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;
using CorvantaTest::ExpectDODError;

namespace {

using SH = StandardSecurityHandler;

// Bits 7, 8 and 13 to 32 are set and the rest are clear, so no right is granted but the
// constructor still accepts the word. Tests add a right by OR-ing its bit: `kNothing | 4` sets bit
// 3 and reads as -3900 when signed.
const std::uint32_t kNothing = 0xFFFFF0C0u; // -3904
// The two halves of the file identifier. Keys are computed from the first one only, so opening
// with the two swapped must fail even with the right password.
const std::string kId0 = "0123456789abcdef";
const std::string kId1 = "fedcba9876543210";

// The code and extra value of the error `f` throws, or ERR_SUCCESS.
std::pair<ErrorCode, std::int64_t> Failure(const std::function<void()>& f)
{
    // Only the library's `Error` is turned into a pair. Any other exception passes through and
    // fails the test that called this.
    try {
        f();
    } catch (const Error& e) {
        // The number comes from the first entry of the error, where the handler puts the offending
        // value, such as a length of 33 or a byte of 0x7F.
        return {e.Code(), e.entries[0].sec};
    }
    return {ERR_SUCCESS, 0};
}

// The second constructor argument separates the two text kinds: true makes a name, false a string.
// The malformed dictionary cases rely on this to store the right text with the wrong type.
ObjectPtr Name(const std::string& n)
{
    return std::make_shared<Object>(n, true);
}
ObjectPtr Int(long long v)
{
    return std::make_shared<Object>(v);
}
ObjectPtr Str(const std::string& s)
{
    return std::make_shared<Object>(s, false);
}
// An indirect reference to object 12, generation 0, which these tests do not define. It stands in
// entries whose value the handler demands directly.
ObjectPtr Ref()
{
    return std::make_shared<Object>(ObjectNumber(12), GenerationNumber(0));
}

// Lists the keys by index, in the order the dictionary holds them. Comparing the result with a
// full vector therefore checks the order of the entries and that there are no extra ones, not just
// their presence.
std::vector<std::string> Keys(const Object& o)
{
    std::vector<std::string> keys;
    for (std::size_t k = 0; k < o.dictionary.Size(); ++k)
        keys.push_back(o.dictionary[k].key);
    return keys;
}

// An encryption dictionary made by a handler for creating.
Object Create(PDFVersion version, SH::KeyLength length, bool strings = true, bool streams = true,
              const std::string& user = "user", const std::string& owner = "owner",
              std::uint32_t permissions = kNothing | 4)
{
    // `streams` is passed for both the second and the third flag. A handler with these two
    // different is refused with ERR_NOT_IMPLEMENTED on creation, so tests that need such a mix
    // build their own handler.
    SH handler(user, owner, permissions, strings, streams, streams, length);
    Object encrypt;
    // The handler adds its entries to a dictionary it is given, so the object has to become one
    // before OnDocumentCreate.
    encrypt.MakeDictionary();
    handler.OnDocumentCreate(encrypt, version, kId0, kId1);
    return encrypt;
}

// The /V entry in the form OnDocumentOpen takes as its last argument. A dictionary without /V
// gives 0, the value that stands for a missing version.
std::uint8_t V(const Object& encrypt)
{
    const ConstObjectPtr v = encrypt.dictionary.Get("V");
    return v ? std::uint8_t(v->ToInt()) : 0;
}

class StandardHandler : public CorvantaTest::StdLocaleTest {};

} // namespace

// Each row breaks one rule, apart from the row that sets an overlong user password beside an empty
// owner one to fix which check comes first. The bytes 0x1F, 0x7F and 0x9F sit just outside the
// accepted ranges, 0x7E and 0xA0 just inside.
TEST_F(StandardHandler, CreatingConstructorChecksItsArgumentsInOrder)
{
    const std::string p32(32, 'p'), p33(33, 'p');
    struct Case {
        const char* name;
        std::string user, owner;
        std::uint32_t permissions;
        bool a, b, c;
        ErrorCode code;
        // The expected extra value: the length of an overlong password, the code of a refused
        // byte, or the whole refused permission word. Bytes count as unsigned, so 0x9F is reported
        // as 159 and not as -97.
        std::int64_t sec;
    };
    // Permission words are widened from an unsigned type and stay positive: `kNothing | 1` is
    // expected as 4294963393, not -3903. The owner password with a zero byte is built with an
    // explicit length of 2, since a plain literal would end before that byte.
    const Case cases[] = {
        {"32 bytes", p32, p32, kNothing, true, true, true, ERR_SUCCESS, 0},
        {"user 33 bytes", p33, "o", kNothing, true, true, true, ERR_WRONG_PARAM, 33},
        {"user 0x7F", "a\x7F", "o", kNothing, true, true, true, ERR_WRONG_PARAM, 0x7F},
        {"user 0x9F", "a\x9F", "o", kNothing, true, true, true, ERR_WRONG_PARAM, 0x9F},
        {"user 0x1F", "a\x1F", "o", kNothing, true, true, true, ERR_WRONG_PARAM, 0x1F},
        {"user 0xA0 and 0x7E", "a\xA0~", "o", kNothing, true, true, true, ERR_SUCCESS, 0},
        {"both empty", "", "", kNothing, true, true, true, ERR_WRONG_PARAM, 0},
        {"user bad before both empty", p33, "", kNothing, true, true, true, ERR_WRONG_PARAM, 33},
        {"owner only", "", "o", kNothing, true, true, true, ERR_SUCCESS, 0},
        {"user only", "u", "", kNothing, true, true, true, ERR_SUCCESS, 0},
        {"owner 33 bytes", "u", p33, kNothing, true, true, true, ERR_WRONG_PARAM, 33},
        {"owner 0x00", "u", std::string("o\0", 2), kNothing, true, true, true, ERR_WRONG_PARAM, 0},
        {"bit 1", "u", "o", kNothing | 1, true, true, true, ERR_WRONG_PARAM, std::int64_t(kNothing | 1)},
        {"bit 2", "u", "o", kNothing | 2, true, true, true, ERR_WRONG_PARAM, std::int64_t(kNothing | 2)},
        {"bit 7 clear", "u", "o", kNothing & ~0x40u, true, true, true, ERR_WRONG_PARAM,
         std::int64_t(kNothing & ~0x40u)},
        {"bit 32 clear", "u", "o", kNothing & ~0x80000000u, true, true, true, ERR_WRONG_PARAM,
         std::int64_t(kNothing & ~0x80000000u)},
        {"every right", "u", "o", 0xFFFFFFFCu, true, true, true, ERR_SUCCESS, 0},
        {"no flag", "u", "o", kNothing, false, false, false, ERR_WRONG_PARAM, 0},
        {"one flag", "u", "o", kNothing, false, false, true, ERR_SUCCESS, 0},
    };
    for (const Case& c : cases) {
        // Only the constructor runs here. What depends on the PDF version cannot be checked yet
        // and is left to OnDocumentCreate.
        const auto f = Failure([&] { SH(c.user, c.owner, c.permissions, c.a, c.b, c.c, SH::KeyLengthMaximum); });
        EXPECT_EQ(f.first, c.code) << c.name;
        if (c.code != ERR_SUCCESS) {
            EXPECT_EQ(f.second, c.sec) << c.name;
        }
    }
}

// An empty password is valid for opening, because a file may have no user password. The creating
// constructor, in contrast, refuses two empty passwords.
TEST_F(StandardHandler, OpeningConstructorChecksThePassword)
{
    EXPECT_EQ(Failure([] { SH(""); }).first, ERR_SUCCESS);
    EXPECT_EQ(Failure([] { SH(std::string(32, 'x')); }).first, ERR_SUCCESS);
    EXPECT_EQ(Failure([] { SH(std::string(33, 'x')); }), std::make_pair(ERR_WRONG_PARAM, std::int64_t(33)));
    EXPECT_EQ(Failure([] { SH("ab\x7F"); }), std::make_pair(ERR_WRONG_PARAM, std::int64_t(0x7F)));
    EXPECT_EQ(Failure([] { SH("\x1F"); }), std::make_pair(ERR_WRONG_PARAM, std::int64_t(0x1F)));
    SH handler("secret");
    // Until a document has been opened the handler grants no rights, reports the 40-bit default
    // and has an empty key.
    EXPECT_EQ(handler.GetPermissions(), 0u);
    EXPECT_EQ(handler.GetKeyLength(), SH::KeyLength40);
    EncryptionData key;
    handler.GetEncryptionKey(key);
    EXPECT_TRUE(key.empty());
}

TEST_F(StandardHandler, CreateForPdf14WithEveryFlagWritesRevision3)
{
    SH handler("user", "owner", kNothing | 4, true, true, true, SH::KeyLengthMaximum);
    Object encrypt;
    encrypt.MakeDictionary();
    handler.OnDocumentCreate(encrypt, PDF_VERSION_1_4, kId0, kId1);
    // The exact list also shows that no crypt filter entries (/CF, /StrF, /StmF) are written when
    // everything is encrypted and no cipher was asked for.
    EXPECT_EQ(Keys(encrypt), (std::vector<std::string>{"Filter", "V", "Length", "R", "O", "U", "P"}));
    const Dictionary& d = encrypt.dictionary;
    EXPECT_EQ(d.Get("Filter")->type, OBJ_NAME);
    EXPECT_EQ(d.Get("Filter")->value, "Standard");
    EXPECT_EQ(d.Get("V")->ToInt(), 2);
    EXPECT_EQ(d.Get("Length")->ToInt(), 128);
    EXPECT_EQ(d.Get("R")->ToInt(), 3);
    EXPECT_EQ(d.Get("O")->type, OBJ_STRING);
    EXPECT_EQ(d.Get("O")->value.size(), 32u);
    EXPECT_EQ(d.Get("U")->value.size(), 32u);
    // `kNothing | 4` is 0xFFFFF0C4, which is -3900 as a signed 32-bit integer.
    EXPECT_EQ(d.Get("P")->ToInt(), -3900);
    EXPECT_EQ(handler.GetKeyLength(), SH::KeyLength128);
    // Whoever creates the document holds the owner's rights, so the handler reports all
    // permissions although /P grants only the one given by bit 3.
    EXPECT_EQ(handler.GetPermissions(), SH::kAllPermissions);

    // The key is the standard's key of the user password.
    EncryptionData key;
    handler.GetEncryptionKey(key);
    const std::string O = d.Get("O")->value;
    // Recomputes the key from what a reader would have: the user password, the first identifier,
    // and the /O and /P of the dictionary. A change to any of these inputs would change the key.
    EXPECT_EQ(key, Encrypt_Algorithm_3_2(EncryptionData((const std::uint8_t*)"user", 4),
                                         EncryptionData(kId0.begin(), kId0.end()), 128, 3,
                                         EncryptionData(O.begin(), O.end()), kNothing | 4, true));
}

TEST_F(StandardHandler, CreateChoosesKeyLengthRevisionAndVersion)
{
    struct Case {
        PDFVersion version;
        SH::KeyLength length;
        long long V, R, bits; // bits 0: no /Length written
        SH::KeyLength after;
    };
    // The default length is 40 bits, while the maximum depends on the version: 128 bits from 1.4
    // on, 40 bits before. The older versions get /V 1 with /R 2 and no /Length, as their key
    // length is fixed.
    const Case cases[] = {
        {PDF_VERSION_1_4, SH::KeyLengthDefault, 2, 3, 40, SH::KeyLength40},
        {PDF_VERSION_1_7, SH::KeyLength40, 2, 3, 40, SH::KeyLength40},
        {PDF_VERSION_1_7, SH::KeyLength96, 2, 3, 96, SH::KeyLength96},
        {PDF_VERSION_1_7, SH::KeyLength128, 2, 3, 128, SH::KeyLength128},
        {PDF_VERSION_1_3, SH::KeyLengthMaximum, 1, 2, 0, SH::KeyLength40},
        {PDF_VERSION_1_0, SH::KeyLengthDefault, 1, 2, 0, SH::KeyLength40},
    };
    for (const Case& c : cases) {
        SH handler("u", "o", kNothing, true, true, true, c.length);
        Object encrypt;
        encrypt.MakeDictionary();
        handler.OnDocumentCreate(encrypt, c.version, kId0, kId1);
        EXPECT_EQ(encrypt.dictionary.Get("V")->ToInt(), c.V) << c.version << "/" << c.length;
        EXPECT_EQ(encrypt.dictionary.Get("R")->ToInt(), c.R) << c.version << "/" << c.length;
        const ConstObjectPtr length = encrypt.dictionary.Get("Length");
        EXPECT_EQ(length ? length->ToInt() : 0, c.bits) << c.version << "/" << c.length;
        EXPECT_EQ(handler.GetKeyLength(), c.after);
        EncryptionData key;
        handler.GetEncryptionKey(key);
        // The key size in bytes follows from the bits: 96 / 8 = 12. Where no /Length is written,
        // the 40-bit key has 5 bytes.
        EXPECT_EQ(key.size(), std::size_t(c.bits ? c.bits / 8 : 5));
    }
    // An explicit 48 bits is refused under 1.3 rather than lowered to 40. Only the maximum and the
    // default adapt to the version.
    SH old("u", "o", kNothing, true, true, true, SH::KeyLength48);
    Object encrypt;
    ExpectDODError([&] { old.OnDocumentCreate(encrypt, PDF_VERSION_1_3, kId0, kId1); }, ERR_PDF_UNSUPPORTED_FEATURE);
}

TEST_F(StandardHandler, CreatePartialEncryptionWritesTheAesCryptFilter)
{
    // Leaving strings in clear cannot be expressed by /V 1 or /V 2, which cover strings and
    // streams alike. The handler moves to /V 4, where each kind names its own filter and Identity
    // means unencrypted.
    const Object encrypt = Create(PDF_VERSION_1_5, SH::KeyLengthMaximum, false, true);
    EXPECT_EQ(Keys(encrypt), (std::vector<std::string>{"Filter", "V", "Length", "CF", "StrF", "StmF", "EFF", "R", "O",
                                                       "U", "P", "EncryptMetadata"}));
    const Dictionary& d = encrypt.dictionary;
    EXPECT_EQ(d.Get("V")->ToInt(), 4);
    EXPECT_EQ(d.Get("R")->ToInt(), 4);
    EXPECT_EQ(d.Get("StrF")->value, "Identity");
    EXPECT_EQ(d.Get("StmF")->value, "StdCF");
    EXPECT_EQ(d.Get("EFF")->value, "StdCF");
    EXPECT_TRUE(d.Get("EncryptMetadata")->ToBoolean());
    const ConstObjectPtr stdCF = d.Get("CF")->dictionary.Get("StdCF");
    ASSERT_TRUE(stdCF);
    EXPECT_EQ(Keys(*stdCF), (std::vector<std::string>{"Length", "CFM", "AuthEvent"}));
    // The length inside the crypt filter is in bytes, 16, while the top-level /Length gives the
    // same key size in bits, 128.
    EXPECT_EQ(stdCF->dictionary.Get("Length")->ToInt(), 16);
    EXPECT_EQ(stdCF->dictionary.Get("CFM")->value, "AESV2");
    EXPECT_EQ(stdCF->dictionary.Get("AuthEvent")->value, "DocOpen");

    // AESV2 needs a 128-bit file key, whatever length was asked for.
    const Object short40 = Create(PDF_VERSION_1_6, SH::KeyLength40, true, false);
    EXPECT_EQ(short40.dictionary.Get("Length")->ToInt(), 128);
    EXPECT_EQ(short40.dictionary.Get("StrF")->value, "StdCF");
    EXPECT_EQ(short40.dictionary.Get("StmF")->value, "Identity");

    // Streams are to be encrypted but the third flag is off. This combination is accepted by the
    // constructor and refused only when the document is created.
    SH mixed("u", "o", kNothing, true, true, false, SH::KeyLengthMaximum);
    Object out;
    ExpectDODError([&] { mixed.OnDocumentCreate(out, PDF_VERSION_1_5, kId0, kId1); }, ERR_NOT_IMPLEMENTED);
}

TEST_F(StandardHandler, AesAskedForEncryptsStringsAndStreamsThroughOneFilter)
{
    // Every reader opens /V 4 files whose strings and streams share the
    // filter; with strings asked for in clear only /StrF changes; nothing
    // falls back to RC4.
    struct Case {
        const char* name;
        bool strings, streams;
        const char* strF;
        const char* stmF;
    };
    const Case cases[] = {
        {"everything", true, true, "StdCF", "StdCF"},
        {"strings in clear", false, true, "Identity", "StdCF"},
        {"streams in clear", true, false, "StdCF", "Identity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With the cipher asked for, the default length also means 128 bits, unlike the 40 bits it
        // stands for without one.
        for (const SH::KeyLength length : {SH::KeyLengthDefault, SH::KeyLength128, SH::KeyLengthMaximum}) {
            SH handler("user", "owner", kNothing | 4, c.strings, c.streams, c.streams, length, SH::CipherAES128);
            EXPECT_EQ(handler.GetCipher(), SH::CipherAES128);
            Object encrypt;
            encrypt.MakeDictionary();
            handler.OnDocumentCreate(encrypt, PDF_VERSION_1_6, kId0, kId1);
            const Dictionary& d = encrypt.dictionary;
            EXPECT_EQ(d.Get("V")->ToInt(), 4);
            EXPECT_EQ(d.Get("R")->ToInt(), 4);
            EXPECT_EQ(d.Get("Length")->ToInt(), 128);
            EXPECT_EQ(d.Get("StrF")->value, c.strF);
            EXPECT_EQ(d.Get("StmF")->value, c.stmF);
            EXPECT_EQ(d.Get("EFF")->value, c.stmF);
            const ConstObjectPtr stdCF = d.Get("CF")->dictionary.Get("StdCF");
            ASSERT_TRUE(stdCF);
            EXPECT_EQ(stdCF->dictionary.Get("CFM")->value, "AESV2");
            EXPECT_EQ(handler.GetKeyLength(), SH::KeyLength128);
            EncryptionData created;
            // This overload returns the key for data under the given crypt filter. For the filter
            // the handler wrote itself that is the 16-byte file key.
            handler.GetEncryptionKey(*stdCF, created);
            EXPECT_EQ(created.size(), 16u);

            // Both passwords open it and give the same key.
            for (const char* password : {"user", "owner"}) {
                SH reader(password);
                reader.OnDocumentOpen(encrypt, PDF_VERSION_1_6, kId0, kId1, 4);
                EncryptionData key;
                reader.GetEncryptionKey(*stdCF, key);
                EXPECT_EQ(key, created) << password;
            }
        }
    }

    // A key length AES-128 cannot have, an unknown cipher, and a version
    // without crypt filters are refused, not served with another cipher.
    EXPECT_EQ(Failure([] { SH("u", "o", kNothing, true, true, true, SH::KeyLength40, SH::CipherAES128); }),
              std::make_pair(ERR_WRONG_PARAM, std::int64_t(SH::KeyLength40)));
    // 120 bits is a valid length for the handler otherwise, but AES-128 takes exactly 128. The
    // error carries the refused length, and for the unknown cipher below the cipher's number.
    EXPECT_EQ(Failure([] { SH("u", "o", kNothing, true, true, true, SH::KeyLength120, SH::CipherAES128); }),
              std::make_pair(ERR_WRONG_PARAM, std::int64_t(SH::KeyLength120)));
    EXPECT_EQ(Failure([] { SH("u", "o", kNothing, true, true, true, SH::KeyLength128, SH::Cipher(2)); }),
              std::make_pair(ERR_WRONG_PARAM, std::int64_t(2)));
    // The constructor does not know the PDF version, so it accepts the request and the refusal has
    // to come from OnDocumentCreate.
    for (const PDFVersion old : {PDF_VERSION_1_3, PDF_VERSION_1_4}) {
        SH handler("u", "o", kNothing, true, true, true, SH::KeyLengthMaximum, SH::CipherAES128);
        Object encrypt;
        encrypt.MakeDictionary();
        ExpectDODError([&] { handler.OnDocumentCreate(encrypt, old, kId0, kId1); }, ERR_PDF_UNSUPPORTED_FEATURE);
    }
}

TEST_F(StandardHandler, CreateNeedsAnOwnerPasswordAndTakesTheUserPasswordForAMissingOne)
{
    // A handler built from a single password is for opening only and refuses to create a document.
    SH opening("pw");
    Object encrypt;
    ExpectDODError([&] { opening.OnDocumentCreate(encrypt, PDF_VERSION_1_7, kId0, kId1); },
                   ERR_OBJ_NOT_SUPPORTED_OPERATION);

    const Object userOnly = Create(PDF_VERSION_1_7, SH::KeyLengthMaximum, true, true, "same", "");
    const Object both = Create(PDF_VERSION_1_7, SH::KeyLengthMaximum, true, true, "same", "same");
    // Equal /O values show that an empty owner password is replaced by the user password before /O
    // is computed.
    EXPECT_EQ(userOnly.dictionary.Get("O")->value, both.dictionary.Get("O")->value);
    SH reader("same");
    reader.OnDocumentOpen(userOnly, PDF_VERSION_1_7, kId0, kId1, 2);
    // "same" fits as user and as owner password here. Getting the rights of /P instead of all
    // permissions shows that the user password is tested first.
    EXPECT_EQ(reader.GetPermissions(), kNothing | 4); // authenticated as the user
}

TEST_F(StandardHandler, PermissionsAreWrittenAsSignedIntegers)
{
    // /P has to be the signed value -3904. Writing the unsigned word would give 4294963392, which
    // does not fit a signed 32-bit integer.
    EXPECT_EQ(
        Create(PDF_VERSION_1_7, SH::KeyLengthMaximum, true, true, "u", "o", kNothing).dictionary.Get("P")->ToInt(),
        -3904);
    // 2048 is bit 12, so the two granted rights raise the value to -1852.
    EXPECT_EQ(Create(PDF_VERSION_1_7, SH::KeyLengthMaximum, true, true, "u", "o", kNothing | 4 | 2048)
                  .dictionary.Get("P")
                  ->ToInt(),
              -3904 + 4 + 2048);
}

// Runs a full round trip for /V 1, /V 2 with 40 and 128 bits, and /V 4, which the last case
// reaches by leaving strings in clear. The handlers share nothing but the dictionary, the version
// and the identifiers.
TEST_F(StandardHandler, OpenAuthenticatesUserOrOwnerPassword)
{
    struct Case {
        PDFVersion version;
        SH::KeyLength length;
        bool strings;
    };
    for (const Case c :
         {Case{PDF_VERSION_1_3, SH::KeyLengthMaximum, true}, Case{PDF_VERSION_1_4, SH::KeyLength40, true},
          Case{PDF_VERSION_1_7, SH::KeyLength128, true}, Case{PDF_VERSION_1_7, SH::KeyLength128, false}}) {
        SH creator("user", "owner", kNothing | 4, c.strings, true, true, c.length);
        Object encrypt;
        encrypt.MakeDictionary();
        creator.OnDocumentCreate(encrypt, c.version, kId0, kId1);
        EncryptionData created;
        creator.GetEncryptionKey(created);
        // The cast to int makes the message show a number, since a `std::uint8_t` would be printed
        // as a character.
        SCOPED_TRACE(testing::Message() << "V " << int(V(encrypt)));

        SH user("user");
        user.OnDocumentOpen(encrypt, c.version, kId0, kId1, V(encrypt));
        // The signed /P is turned back into the unsigned word given at creation, and the user gets
        // just those rights.
        EXPECT_EQ(user.GetPermissions(), kNothing | 4);
        EXPECT_EQ(user.GetKeyLength(), creator.GetKeyLength());
        EncryptionData key;
        user.GetEncryptionKey(key);
        EXPECT_EQ(key, created);
        EXPECT_TRUE(user.GetEncryptMetadata());

        SH owner("owner");
        owner.OnDocumentOpen(encrypt, c.version, kId0, kId1, V(encrypt));
        // The owner password lifts the limits of /P, yet leads to the same file key: it recovers
        // the user password from /O, and the key is derived from that.
        EXPECT_EQ(owner.GetPermissions(), SH::kAllPermissions);
        owner.GetEncryptionKey(key);
        EXPECT_EQ(key, created);

        SH wrong("guess");
        ExpectDODError([&] { wrong.OnDocumentOpen(encrypt, c.version, kId0, kId1, V(encrypt)); },
                       ERR_PDF_WRONG_PASSWORD);
        // `key` still holds the key from the owner's opening, so this checks both that the failed
        // handler has none and that the call clears its output.
        wrong.GetEncryptionKey(key);
        EXPECT_TRUE(key.empty());
        // Another file identifier gives another key: no password fits.
        SH otherId("user");
        ExpectDODError([&] { otherId.OnDocumentOpen(encrypt, c.version, kId1, kId0, V(encrypt)); },
                       ERR_PDF_WRONG_PASSWORD);
    }
}

TEST_F(StandardHandler, OpenWithEmptyPasswordOpensAFileWithoutUserPassword)
{
    const Object encrypt = Create(PDF_VERSION_1_7, SH::KeyLengthMaximum, true, true, "", "owner");
    SH empty("");
    // The empty user password passes the user test, so the file opens with the rights of /P, not
    // with those of the owner.
    empty.OnDocumentOpen(encrypt, PDF_VERSION_1_7, kId0, kId1, 2);
    EXPECT_EQ(empty.GetPermissions(), kNothing | 4);
}

TEST_F(StandardHandler, OpenRefusesMalformedDictionaries)
{
    // Each case changes one entry of a valid revision 3 dictionary (or, for
    // /V 4 cases, of a valid revision 4 one).
    struct Case {
        const char* name;
        bool partial;
        std::function<void(Dictionary&)> change;
        std::uint8_t cryptVersion; // 0xFF: the dictionary's own /V
        PDFVersion version;
        ErrorCode code;
        // The extra value expected, with 0 meaning that it is not compared. A bad size gives the
        // size found, and a missing entry -1. A mismatch of /R and /V gives R * 1000000 + V, so /R
        // 3 with /V 4 is 3000004.
        std::int64_t sec;
    };
    // Both helpers return a function that runs later, after their own parameters are gone, hence
    // the capture by value. The key is kept as a bare pointer, so it has to be a string literal.
    const auto set = [](const char* key, ObjectPtr value) { return [=](Dictionary& d) { d.Set(key, value); }; };
    const auto erase = [](const char* key) { return [=](Dictionary& d) { d.Erase(key); }; };
    // The success rows matter as much as the failures. A numeric /EncryptMetadata under 1.4 opens
    // only if it is ignored, because reading it as false would change the key. A changed /P ends
    // as a wrong password, since /P enters the key and /U then no longer matches.
    const Case cases[] = {
        {"valid", false, [](Dictionary&) {}, 0xFF, PDF_VERSION_1_7, ERR_SUCCESS, 0},
        {"no /Filter", false, erase("Filter"), 0xFF, PDF_VERSION_1_7, ERR_PDF_STRUCTURE, 0},
        {"/Filter a string", false, set("Filter", Str("Standard")), 0xFF, PDF_VERSION_1_7, ERR_PDF_SYNTAX, 0},
        {"/Filter a reference", false, set("Filter", Ref()), 0xFF, PDF_VERSION_1_7, ERR_PDF_SYNTAX, 0},
        {"/Filter empty", false, set("Filter", Name("")), 0xFF, PDF_VERSION_1_7, ERR_PDF_SYNTAX, 0},
        {"/Filter other", false, set("Filter", Name("Other")), 0xFF, PDF_VERSION_1_7, ERR_PDF_INCOMPATIBLE_SEC_HANDLER,
         0},
        {"/SubFilter a number", false, set("SubFilter", Int(1)), 0xFF, PDF_VERSION_1_3, ERR_PDF_SYNTAX, 0},
        {"/SubFilter before 1.3", false, set("SubFilter", Int(1)), 0xFF, PDF_VERSION_1_2, ERR_SUCCESS, 0},
        // A length the key does not have is a first guess only.
        {"/Length 44", false, set("Length", Int(44)), 0xFF, PDF_VERSION_1_7, ERR_SUCCESS, 0},
        {"/Length 136", false, set("Length", Int(136)), 0xFF, PDF_VERSION_1_7, ERR_SUCCESS, 0},
        {"/Length 16 (bytes)", false, set("Length", Int(16)), 0xFF, PDF_VERSION_1_7, ERR_SUCCESS, 0},
        {"/Length 40 (wrong)", false, set("Length", Int(40)), 0xFF, PDF_VERSION_1_7, ERR_SUCCESS, 0},
        {"/Length a reference", false, set("Length", Ref()), 0xFF, PDF_VERSION_1_7, ERR_PDF_SYNTAX, 0},
        {"/Length 128.0", false, set("Length", std::make_shared<Object>(128.0)), 0xFF, PDF_VERSION_1_7, ERR_SUCCESS, 0},
        {"no /R", false, erase("R"), 0xFF, PDF_VERSION_1_7, ERR_PDF_SYNTAX, 0},
        {"/R a reference", false, set("R", Ref()), 0xFF, PDF_VERSION_1_7, ERR_PDF_SYNTAX, 0},
        {"/R 1", false, set("R", Int(1)), 0xFF, PDF_VERSION_1_7, ERR_PDF_SYNTAX, 1},
        {"/R 3 with /V 4", false, [](Dictionary&) {}, 4, PDF_VERSION_1_7, ERR_PDF_SYNTAX, 3000004},
        {"/R 4 with /V 2", true, [](Dictionary&) {}, 2, PDF_VERSION_1_7, ERR_PDF_SYNTAX, 4000002},
        // AES-256 (revisions 5 and 6 with /V 5) has values of its own.
        {"/R 5 with /V 2", false, set("R", Int(5)), 0xFF, PDF_VERSION_1_7, ERR_PDF_SYNTAX, 5000002},
        {"/R 6 with a 32-byte /U", false,
         [](Dictionary& d) {
             // /O gets the 48 bytes revision 6 needs while /U keeps the 32 bytes it was created
             // with, so /U is the entry reported, with its size of 32.
             d.Set("R", Int(6));
             d.Set("Length", Int(256));
             d.Set("O", Str(std::string(48, 'o')));
         },
         5, PDF_VERSION_1_7, ERR_PDF_SYNTAX, 32},
        {"/R 6 without /OE", false,
         [](Dictionary& d) {
             // All that this case sets has the right size, which leaves the absent /OE as the
             // reason for the error and -1 as its value.
             d.Set("R", Int(6));
             d.Set("O", Str(std::string(48, 'o')));
             d.Set("U", Str(std::string(48, 'u')));
             d.Set("UE", Str(std::string(32, 'e')));
         },
         5, PDF_VERSION_1_7, ERR_PDF_SYNTAX, -1},
        {"/R 6 values of another password", false,
         [](Dictionary& d) {
             // Here each size is right, so the checks pass and the password test itself is
             // reached. The filler bytes match no password.
             d.Set("R", Int(6));
             d.Set("O", Str(std::string(48, 'o')));
             d.Set("U", Str(std::string(48, 'u')));
             d.Set("OE", Str(std::string(32, 'e')));
             d.Set("UE", Str(std::string(32, 'e')));
         },
         5, PDF_VERSION_1_7, ERR_PDF_WRONG_PASSWORD, 0},
        {"/V 5 with /R 3", false, [](Dictionary&) {}, 5, PDF_VERSION_1_7, ERR_PDF_SYNTAX, 3000005},
        {"/O 31 bytes", false, set("O", Str(std::string(31, 'o'))), 0xFF, PDF_VERSION_1_7, ERR_PDF_SYNTAX, 31},
        {"/O 33 bytes", false, set("O", Str(std::string(33, 'o'))), 0xFF, PDF_VERSION_1_7, ERR_PDF_SYNTAX, 33},
        {"/O a reference", false, set("O", Ref()), 0xFF, PDF_VERSION_1_7, ERR_PDF_SYNTAX, 0},
        {"no /U", false, erase("U"), 0xFF, PDF_VERSION_1_7, ERR_PDF_SYNTAX, -1},
        {"/U a name", false, set("U", Name(std::string(32, 'u'))), 0xFF, PDF_VERSION_1_7, ERR_PDF_SYNTAX, 32},
        {"/P a reference", false, set("P", Ref()), 0xFF, PDF_VERSION_1_7, ERR_PDF_SYNTAX, 0},
        {"/P changed", false, set("P", Int(-3904)), 0xFF, PDF_VERSION_1_7, ERR_PDF_WRONG_PASSWORD, 0},
        {"/EncryptMetadata a number", true, set("EncryptMetadata", Int(0)), 0xFF, PDF_VERSION_1_5, ERR_PDF_SYNTAX, 0},
        {"/EncryptMetadata a number before 1.5", true, set("EncryptMetadata", Int(0)), 0xFF, PDF_VERSION_1_4,
         ERR_SUCCESS, 0},
    };
    for (const Case& c : cases) {
        // Each case starts from a new dictionary because `change` alters it in place.
        Object encrypt = Create(PDF_VERSION_1_7, SH::KeyLengthMaximum, !c.partial, true);
        c.change(encrypt.dictionary);
        SH handler("user");
        // A value other than 0xFF replaces only the argument, leaving /V in the dictionary as it
        // was. That is how /R and the version are made to disagree.
        const std::uint8_t cryptVersion = c.cryptVersion == 0xFF ? V(encrypt) : c.cryptVersion;
        const auto f = Failure([&] { handler.OnDocumentOpen(encrypt, c.version, kId0, kId1, cryptVersion); });
        EXPECT_EQ(f.first, c.code) << c.name;
        if (c.code != ERR_SUCCESS && c.sec) {
            EXPECT_EQ(f.second, c.sec) << c.name;
        }
    }
    SH handler("user");
    // A boolean in place of the dictionary is a fault of structure, the same code as for a missing
    // /Filter.
    Object notDictionary(true);
    ExpectDODError([&] { handler.OnDocumentOpen(notDictionary, PDF_VERSION_1_7, kId0, kId1, 2); }, ERR_PDF_STRUCTURE);
}

TEST_F(StandardHandler, OpenRevision2AcceptsMissingVersion)
{
    const Object encrypt = Create(PDF_VERSION_1_3, SH::KeyLengthMaximum);
    SH handler("user");
    // The version argument 0 stands for a missing /V. With revision 2 it is taken as 40-bit
    // encryption, which gives the 5-byte key below.
    handler.OnDocumentOpen(encrypt, PDF_VERSION_1_3, kId0, kId1, 0);
    EncryptionData key;
    handler.GetEncryptionKey(key);
    EXPECT_EQ(key.size(), 5u);
}

TEST_F(StandardHandler, KeyLengthComesFromLengthOrItsDefaults)
{
    // Revision 3 without /Length: 40 bits.
    Object r3 = Create(PDF_VERSION_1_4, SH::KeyLength40);
    // The file was made with a 40-bit key, so the default used for a missing /Length is also the
    // matching length.
    r3.dictionary.Erase("Length");
    SH a("user");
    a.OnDocumentOpen(r3, PDF_VERSION_1_4, kId0, kId1, 2);
    EXPECT_EQ(a.GetKeyLength(), SH::KeyLength40);

    // A 128-bit revision 3 file without its /Length, or with a wrong one,
    // opens with the length that matches; a wrong password stays wrong.
    Object r3long = Create(PDF_VERSION_1_4, SH::KeyLength128);
    r3long.dictionary.Erase("Length");
    SH b("user");
    b.OnDocumentOpen(r3long, PDF_VERSION_1_4, kId0, kId1, 2);
    EXPECT_EQ(b.GetKeyLength(), SH::KeyLength128);
    // 56 is a well-formed length but not the one the file was made with. Opening with the owner
    // password shows that the search for the right length covers that password too.
    r3long.dictionary.Set("Length", Int(56));
    SH owner("owner");
    owner.OnDocumentOpen(r3long, PDF_VERSION_1_4, kId0, kId1, 2);
    EXPECT_EQ(owner.GetKeyLength(), SH::KeyLength128);
    SH wrong("wrong");
    // Trying several lengths must not turn a mismatch into success or into another error code.
    ExpectDODError([&] { wrong.OnDocumentOpen(r3long, PDF_VERSION_1_4, kId0, kId1, 2); }, ERR_PDF_WRONG_PASSWORD);

    // /V 4 without a top-level /Length: the crypt filter's length, else 128.
    Object v4 = Create(PDF_VERSION_1_7, SH::KeyLengthMaximum, false, true);
    v4.dictionary.Erase("Length");
    SH c("user");
    c.OnDocumentOpen(v4, PDF_VERSION_1_7, kId0, kId1, 4);
    EXPECT_EQ(c.GetKeyLength(), SH::KeyLength128);
    // With the top-level /Length already erased, this removes the last stated length, so the
    // handler has to fall back to 128 bits.
    v4.dictionary.Get("CF")->dictionary.Get("StdCF")->dictionary.Erase("Length");
    SH d("user");
    d.OnDocumentOpen(v4, PDF_VERSION_1_7, kId0, kId1, 4);
    EXPECT_EQ(d.GetKeyLength(), SH::KeyLength128);

    // /V 1 is 40-bit RC4 whatever /Length says.
    Object v1 = Create(PDF_VERSION_1_3, SH::KeyLengthMaximum);
    // If this value were followed, the key would have 16 bytes instead of 5 and the user password
    // would no longer fit.
    v1.dictionary.Set("Length", Int(128));
    SH e("user");
    e.OnDocumentOpen(v1, PDF_VERSION_1_3, kId0, kId1, 1);
    EXPECT_EQ(e.GetKeyLength(), SH::KeyLength40);
}

TEST_F(StandardHandler, EncryptMetadataFalseEntersTheKeyAndIsReported)
{
    // A revision 4 dictionary whose metadata stays in clear, made with the algorithms.
    const EncryptionData user((const std::uint8_t*)"user", 4), owner((const std::uint8_t*)"owner", 5);
    const EncryptionData id(kId0.begin(), kId0.end());
    const std::uint32_t P = kNothing | 4;
    // /O comes first because it is an input of /U. The last argument of the /U computation says
    // that metadata is not encrypted, which changes the key at revision 4.
    const EncryptionData O = Encrypt_Algorithm_3_3(owner, user, 128, 4);
    const EncryptionData U = Encrypt_Algorithm_3_5(user, id, 128, 4, O, P, false);
    // Create supplies the crypt filter entries, but its /U was computed for encrypted metadata. /U
    // and /EncryptMetadata have to be replaced together, or the password test would fail.
    Object encrypt = Create(PDF_VERSION_1_7, SH::KeyLengthMaximum, false, true);
    encrypt.dictionary.Set("O", Str(std::string(O.begin(), O.end())));
    encrypt.dictionary.Set("U", Str(std::string(U.begin(), U.end())));
    // The cast gives the signed form -3900. Without it the entry would become 4294963396.
    encrypt.dictionary.Set("P", Int(std::int32_t(P)));
    encrypt.dictionary.Set("EncryptMetadata", std::make_shared<Object>(false));

    // Honoured also under an older header version: the key depends on it.
    for (PDFVersion version : {PDF_VERSION_1_7, PDF_VERSION_1_4}) {
        for (const char* password : {"user", "owner"}) {
            SH handler(password);
            handler.OnDocumentOpen(encrypt, version, kId0, kId1, 4);
            // Under 1.4 a proper boolean is honoured, while a value of the wrong type is ignored
            // there. The handler must report the flag so that its caller leaves the metadata
            // alone.
            EXPECT_FALSE(handler.GetEncryptMetadata());
            EncryptionData key;
            handler.GetEncryptionKey(key);
            // The expected key is built from the user password for both passwords, since opening
            // as owner has to arrive at the same file key.
            EXPECT_EQ(key, Encrypt_Algorithm_3_2(user, id, 128, 4, O, P, false)) << password << " " << version;
        }
    }
}

TEST_F(StandardHandler, CryptFilterKeyMustMatchTheFileKey)
{
    const Object encrypt = Create(PDF_VERSION_1_7, SH::KeyLengthMaximum, false, true);
    SH handler("user");
    handler.OnDocumentOpen(encrypt, PDF_VERSION_1_7, kId0, kId1, 4);
    EncryptionData fileKey;
    handler.GetEncryptionKey(fileKey);
    ASSERT_EQ(fileKey.size(), 16u);

    struct Case {
        const char* name;
        ObjectPtr length; // empty: no /Length
        ErrorCode code;
    };
    // A filter length may be in bytes (16) or in bits (128), and without one the file key is used
    // as it is. 5 bytes and 40 bits are valid lengths but differ from the 128-bit file key, so
    // they are not implemented. 4 and 17 are valid in neither unit: as bytes they would be 32 and
    // 136 bits, outside 40 to 128.
    const Case cases[] = {
        {"16 bytes", Int(16), ERR_SUCCESS},        {"none", nullptr, ERR_SUCCESS},
        {"128 bits", Int(128), ERR_SUCCESS},       {"5 bytes", Int(5), ERR_NOT_IMPLEMENTED},
        {"40 bits", Int(40), ERR_NOT_IMPLEMENTED}, {"4", Int(4), ERR_PDF_SYNTAX},
        {"17", Int(17), ERR_PDF_SYNTAX},           {"a name", Name("16"), ERR_PDF_SYNTAX},
    };
    for (const Case& c : cases) {
        Object filter;
        filter.MakeDictionary();
        filter.dictionary.Set("CFM", Name("AESV2"));
        if (c.length)
            filter.dictionary.Set("Length", c.length);
        EncryptionData key;
        EXPECT_EQ(Failure([&] { handler.GetEncryptionKey(filter, key); }).first, c.code) << c.name;
        // The key is compared only on success. What a refused call leaves in it is not fixed by
        // this test.
        if (c.code == ERR_SUCCESS) {
            EXPECT_EQ(key, fileKey) << c.name;
        }
    }
}

TEST_F(StandardHandler, HasNoMethodOfItsOwn)
{
    SH handler("user");
    // The filter stays an empty dictionary with no /CFM, so it names no method to decrypt with.
    Object filter, object(Std::String("data"), false);
    filter.MakeDictionary();
    ExpectDODError([&] { handler.Decrypt(filter, object, 1, 0); }, ERR_PDF_STRUCTURE);
    // The refusal must leave the object's bytes untouched.
    EXPECT_EQ(object.value, "data");
}
