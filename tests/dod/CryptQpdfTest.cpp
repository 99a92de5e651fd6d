// Cross-checks the key and password algorithms and the per-object cipher
// against files that qpdf, an independent writer, encrypts.

#include "ObjectTestEnv.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include "DOD/COS/Crypt/EncryptionAlgorithms.h"
#include "DOD/COS/Crypt/Random.h"
#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/ReaderWriter.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/IO/StringBuffer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;

namespace {

// The tests look for this text byte for byte in decrypted files, so it must reach them
// uncompressed and unchanged.
const std::string kContent = "BT /F1 12 Tf 72 720 Td (Hello, encrypted world) Tj ET";
// Without parentheses or backslashes, so it can be put between "(" and ")" in a PDF without
// escaping.
const std::string kTitle = "Secret title";

// Runs a program with an argument vector (no shell) and returns its exit
// status, its standard output in `out`. Its error output goes to the test
// log, not into the output the tests parse.
int RunProgram(const std::vector<std::string>& args, std::string& out)
{
    TestTools::Result result = TestTools::Run(args, TestTools::ErrorOutput::Passed);
    out = std::move(result.output);
    return result.status;
}

using Corvanta::TestSupport::ReadFile;
using Corvanta::TestSupport::WriteFile;

// A one-page PDF with one content stream and an information dictionary
// holding a title; `encrypt` (the encryption dictionary's text) and `id`
// are added to the trailer when given.
std::string MakePdf(const std::string& content, const std::string& title, const std::string& encrypt = "",
                    const std::string& id = "", const std::string& version = "1.6")
{
    // An object's number is its index here plus 1: the content stream is object 4 and the
    // information dictionary object 5. Callers that encrypt before they call use these two numbers
    // for the key, so the order must not change. `title` comes with its own delimiters, as "(...)"
    // or "<...>".
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Title " + title + " >>",
    };
    // Added last, so that its number equals objects.size(), which the trailer uses for /Encrypt;
    // with the five objects above it is 6.
    if (!encrypt.empty())
        objects.push_back(encrypt);
    // The comment line with four bytes above 127 marks the file as binary for programs that would
    // otherwise treat it as text.
    std::string pdf = "%PDF-" + version + "\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t k = 0; k < objects.size(); ++k) {
        // Taken before the object is appended, so that it points at the object number, as the
        // cross-reference table requires.
        offsets.push_back(pdf.size());
        pdf += std::to_string(k + 1) + " 0 obj\n" + objects[k] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    // The count is one higher than the number of objects because entry 0, the head of the free
    // list, is part of the table.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char line[32];
        // An entry must be exactly 20 bytes long, as readers compute its position: 10 digits, a
        // space, 5 digits, a space, "n", and the two bytes of space and line feed.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R /Info 5 0 R";
    // `id` is written only together with `encrypt`, and twice, so both parts of the file
    // identifier are equal. It must carry its own delimiters, as "<...>".
    if (!encrypt.empty())
        pdf += " /Encrypt " + std::to_string(objects.size()) + " 0 R /ID [" + id + " " + id + "]";
    pdf += " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// Returns a string that may hold zero bytes, so its size counts, not a terminator. As with the
// keys parsed below, an empty input gives an empty result.
std::string FromHex(const std::string& hex)
{
    std::string out;
    for (std::size_t k = 0; k + 1 < hex.size(); k += 2)
        out += char(std::stoi(hex.substr(k, 2), nullptr, 16));
    return out;
}

std::string ToHex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // The unsigned type matters: with a signed char a byte such as 0xE2 would be negative, and so
    // would the index into `digits`.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

EncryptionData Data(const std::string& s)
{
    return EncryptionData(s.begin(), s.end());
}
std::string Text(const EncryptionData& d)
{
    return std::string(d.begin(), d.end());
}

// The text after the first `key` in `text` from `from` on, up to the first
// byte that is not in `allowed`; "" when `key` is absent.
std::string After(const std::string& text, const std::string& key, const char* allowed, std::size_t from = 0)
{
    // A start position of npos finds nothing either, so a failed search passed in as `from` ends
    // in the empty result.
    std::size_t at = text.find(key, from);
    if (at == std::string::npos)
        return std::string();
    at += key.size();
    // With "/P -4 /R 3" and the key "/P " the result is "-4". If all bytes up to the end are
    // allowed, the search gives npos and the count becomes so large that substr simply takes the
    // rest.
    return text.substr(at, text.find_first_not_of(allowed, at) - at);
}

// The bytes of the PDF string (hex or literal) that starts at `at`.
std::string StringAt(const std::string& pdf, std::size_t at)
{
    // The hex form: the digits between "<" and the next ">".
    if (pdf[at] == '<')
        return FromHex(pdf.substr(at + 1, pdf.find('>', at) - at - 1));
    std::string out;
    // Counts the open parentheses. Balanced ones may stand unescaped in a literal string, so the
    // first ")" need not be its end.
    int depth = 0;
    for (std::size_t k = at; k < pdf.size(); ++k) {
        const char c = pdf[k];
        if (c == '\\') {
            const char n = pdf[++k];
            // The two strings run in parallel: the character found at an index in `simple` stands
            // for the one at the same index in `meant`, so "n" at 0 gives a line feed.
            const std::string simple = "nrtbf()\\";
            const std::string meant = "\n\r\t\b\f()\\";
            if (simple.find(n) != std::string::npos) {
                out += meant[simple.find(n)];
            } else if (n >= '0' && n <= '7') {
                // One to three octal digits make a byte: "\101" gives 1 * 64 + 0 * 8 + 1 = 65, an
                // "A". A fourth digit is text again.
                int value = 0;
                for (int d = 0; d < 3 && pdf[k] >= '0' && pdf[k] <= '7'; ++d, ++k)
                    value = value * 8 + (pdf[k] - '0');
                // The inner loop stops one past the last digit, and the outer loop advances once
                // more; without this step the character after the number would be lost.
                --k;
                out += char(value);
            } else if (n == '\r') {
                if (pdf[k + 1] == '\n')
                    ++k; // an escaped line end continues the string
            } else if (n != '\n') {
                out += n; // an unknown escape stands for the character itself
            }
        } else if (c == '(') {
            // The outermost "(" is not part of the string, inner ones are: "(a(b)c)" gives
            // "a(b)c".
            if (depth++ > 0)
                out += c;
        } else if (c == ')') {
            // The depth reaches 0 at the ")" that matches the first "(", which ends the string and
            // is not copied.
            if (--depth == 0)
                break;
            out += c;
        } else if (depth > 0) {
            out += c;
        }
    }
    return out;
}

const char* const kHexDigits = "0123456789abcdefABCDEF";
const char* const kNumber = "-0123456789";

// Number of the object whose body contains position `at`.
ObjectNumber ObjectAround(const std::string& pdf, std::size_t at)
{
    // The leading space keeps "endobj" from matching, so the nearest hit before `at` is the header
    // of the object around it.
    const std::size_t obj = pdf.rfind(" obj", at);
    std::size_t start = pdf.rfind('\n', obj);
    start = start == std::string::npos ? 0 : start + 1;
    // For "4 0 obj" the text is "4 0"; stoull reads the 4 and stops at the space, so the
    // generation is ignored.
    return std::stoull(pdf.substr(start, obj - start));
}

// What a file encrypted by qpdf holds, read with a few patterns over its
// uncompressed text.
struct Encrypted {
    EncryptionData O, U, id;
    std::uint32_t P = 0;
    // `bits` stays at 40 when the dictionary gives no key length of its own.
    int R = 0, V = 0, bits = 40;
    bool metadata = true;
    std::string cfm; // the /StdCF method, for V 4
    ObjectNumber streamNum = 0, titleNum = 0;
    std::string stream, title; // encrypted bytes
};

Encrypted Parse(const std::string& pdf)
{
    Encrypted e;
    // qpdf writes dictionary keys sorted and binary strings in hex. The keys
    // are looked for from the encryption dictionary's own object on: encrypted
    // stream bytes before it may hold "/R " or "/P " by chance.
    const std::size_t dictAt = pdf.rfind(" obj", pdf.find("/Filter /Standard"));
    e.O = Data(FromHex(After(pdf, "/O <", kHexDigits, dictAt)));
    e.U = Data(FromHex(After(pdf, "/U <", kHexDigits, dictAt)));
    // Searched from the last "/ID [<" on, which is the one in the trailer; only the first of the
    // two identifiers goes into the key.
    e.id = Data(FromHex(After(pdf, "/ID [<", kHexDigits, pdf.rfind("/ID [<"))));
    // /P is written as a signed number. It is read wide and then wrapped to 32 bits: -4 becomes
    // 0xFFFFFFFC.
    e.P = std::uint32_t(std::stoll(After(pdf, "/P ", kNumber, dictAt)));
    e.R = std::stoi(After(pdf, "/R ", kNumber, dictAt));
    e.V = std::stoi(After(pdf, "/V ", kNumber, dictAt));
    // The search starts at /Filter because /CF sorts before it and has a /Length of its own
    // inside. The number counts only when /O follows directly, as it does in the sorted
    // dictionary; otherwise it belongs to some later object and `bits` keeps its default.
    const std::string length = After(pdf, "/Length ", kNumber, pdf.find("/Filter /Standard"));
    if (!length.empty() && pdf.find("/Length " + length + " /O <") != std::string::npos)
        e.bits = std::stoi(length);
    // Metadata counts as encrypted unless the file says otherwise, which is the default in the PDF
    // standard.
    e.metadata = pdf.find("/EncryptMetadata false") == std::string::npos;
    // The last argument is a set of characters, not a word: it lets "V2", "AESV2" and "None"
    // through and stops at the space after them. Without crypt filters the result is empty.
    e.cfm = After(pdf, "/CFM /", "AESV2None", dictAt);

    // The first stream of the file is the page content, since the input has no other stream.
    const std::size_t streamAt = pdf.find("stream\n");
    const std::size_t dict = pdf.rfind("/Length ", streamAt);
    // 8 is the length of "/Length ", and the 7 in the next line that of "stream" with its line
    // feed. The data is cut by this length and not by looking for "endstream", since encrypted
    // bytes can hold anything. For AES it includes the initialisation vector and the padding.
    const std::size_t length3 = std::stoul(pdf.substr(dict + 8));
    e.stream = pdf.substr(streamAt + 7, length3);
    e.streamNum = ObjectAround(pdf, streamAt);

    // qpdf writes the encrypted title in hex, or as a literal string when its
    // bytes happen to be mostly printable.
    const std::size_t titleAt = pdf.find("/Title ");
    e.title = StringAt(pdf, titleAt + 7);
    e.titleNum = ObjectAround(pdf, titleAt);
    return e;
}

struct QpdfCase {
    const char* name;
    std::vector<std::string> options; // between the key length and "--"
    // Key length as text, since it goes straight into the command line.
    const char* bits;
    const char* user;
    // The revision qpdf is expected to write for these options; the tests check it before they
    // compare anything else.
    int R;
};

// Covers revisions 2 to 4, both ciphers, RC4 with and without crypt filters, clear metadata, which
// enters the key computation at revision 4, and an empty user password.
const QpdfCase kCases[] = {
    {"40-bit RC4", {}, "40", "userpw", 2},
    {"128-bit RC4", {"--use-aes=n", "--print=low", "--modify=none"}, "128", "userpw", 3},
    {"128-bit RC4 through crypt filters", {"--use-aes=n", "--force-V4"}, "128", "userpw", 4},
    {"AES-128", {"--use-aes=y"}, "128", "userpw", 4},
    {"AES-128, metadata in clear", {"--use-aes=y", "--cleartext-metadata"}, "128", "userpw", 4},
    {"AES-128, empty user password", {"--use-aes=y", "--accessibility=n", "--extract=n"}, "128", "", 4},
};

class CryptQpdf : public CorvantaTest::StdLocaleTest {
protected:
    void SetUp() override
    {
        // Must come first: GTEST_SKIP returns from SetUp, so without qpdf no directory is made,
        // and the test body does not run.
        if (!TestTools::HaveProgram("qpdf"))
            GTEST_SKIP() << "qpdf is not installed";
        scratch = std::make_unique<Corvanta::TestSupport::ScratchDir>(::testing::TempDir(), "cryptqpdf");
        dir = scratch->Path();
        WriteFile(dir + "in.pdf", MakePdf(kContent, "(" + kTitle + ")"));
    }

    // Encrypts in.pdf into `file` with qpdf as `c` asks; `shown` receives
    // what qpdf shows of the encryption, opened with the user password.
    void EncryptWithQpdf(const QpdfCase& c, const std::string& file, std::string& shown)
    {
        // RC4 is refused by newer qpdf versions without --allow-weak-crypto. Without object
        // streams the dictionaries stay readable for Parse, and with preserved stream data the
        // content is not compressed, so decrypting it must give kContent exactly.
        std::vector<std::string> args = {"qpdf",
                                         "--allow-weak-crypto",
                                         "--object-streams=disable",
                                         "--stream-data=preserve",
                                         "--encrypt",
                                         c.user,
                                         "ownerpw",
                                         c.bits};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {"--", dir + "in.pdf", file});
        // A failed ASSERT leaves only this function, not the test. Callers therefore wrap the call
        // in ASSERT_NO_FATAL_FAILURE, or they would go on with a missing file.
        ASSERT_EQ(RunProgram(args, shown), 0);

        // Overwrites what the first run left in `shown`. Callers take the key from the text after
        // "Encryption key = ", in hex.
        ASSERT_EQ(RunProgram(
                      {"qpdf", "--show-encryption-key", "--show-encryption", std::string("--password=") + c.user, file},
                      shown),
                  0);
    }

    std::unique_ptr<Corvanta::TestSupport::ScratchDir> scratch;
    std::string dir; // ends with "/"
};

} // namespace

TEST_F(CryptQpdf, AlgorithmsAgreeWithQpdfOnKeysValuesAndData)
{
    for (const QpdfCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir + "out.pdf";
        std::string out;
        ASSERT_NO_FATAL_FAILURE(EncryptWithQpdf(c, file, out));
        const EncryptionData qpdfKey = Data(FromHex(After(out, "Encryption key = ", kHexDigits)));
        // qpdf's key is the reference for all that follows, so the case ends here if it was not
        // found in the output.
        ASSERT_FALSE(qpdfKey.empty()) << out;

        const Encrypted e = Parse(ReadFile(file));
        ASSERT_EQ(e.R, c.R);
        ASSERT_EQ(e.O.size(), 32u);
        ASSERT_EQ(e.U.size(), 32u);
        // Key lengths of 40 and 128 both fit into the 8 bits the algorithms take.
        const std::uint8_t bits = std::uint8_t(e.bits);
        const std::uint8_t R = std::uint8_t(e.R);

        // The same file key from the user and from the owner password.
        EncryptionData key;
        EXPECT_TRUE(Encrypt_Algorithm_3_6(Data(c.user), e.id, bits, R, e.O, e.U, e.P, e.metadata, key));
        EXPECT_EQ(ToHex(Text(key)), ToHex(Text(qpdfKey)));
        // Emptied so that the owner password cannot pass with the key the user password has just
        // produced.
        key.clear();
        EXPECT_TRUE(Encrypt_Algorithm_3_7(Data("ownerpw"), e.id, bits, R, e.O, e.U, e.P, e.metadata, key));
        EXPECT_EQ(ToHex(Text(key)), ToHex(Text(qpdfKey)));
        // Neither check may accept a wrong password, not even in the case whose user password is
        // empty.
        EXPECT_FALSE(Encrypt_Algorithm_3_6(Data("wrong"), e.id, bits, R, e.O, e.U, e.P, e.metadata, key));
        EXPECT_FALSE(Encrypt_Algorithm_3_7(Data("wrong"), e.id, bits, R, e.O, e.U, e.P, e.metadata, key));

        // The same /O, and /U as far as it is defined.
        EXPECT_EQ(ToHex(Text(Encrypt_Algorithm_3_3(Data("ownerpw"), Data(c.user), bits, R))), ToHex(Text(e.O)));
        // Revision 2 computes /U by algorithm 3.4, later ones by 3.5.
        const EncryptionData U = R == 2 ? Encrypt_Algorithm_3_4(Data(c.user), e.id, bits, R, e.O, e.P, e.metadata)
                                        : Encrypt_Algorithm_3_5(Data(c.user), e.id, bits, R, e.O, e.P, e.metadata);
        // From revision 3 on only the first 16 bytes of /U are computed; the other 16 are
        // arbitrary padding and may differ between writers.
        const std::size_t significant = R == 2 ? 32 : 16;
        EXPECT_EQ(ToHex(Text(U.substr(0, significant))), ToHex(Text(e.U.substr(0, significant))));

        // The stream and the string decrypt to what went in.
        const CipherType cipher = e.cfm == "AESV2" ? CipherAES : CipherRC4;
        Std::String stream = e.stream, title = e.title;
        // Works in place on copies of the parsed bytes. The number of the object goes into its
        // key, so the stream and the title each need their own; 0 is the generation, and the final
        // true selects decryption.
        Encrypt_Algorithm_3_1(stream, e.streamNum, 0, qpdfKey, cipher, true);
        Encrypt_Algorithm_3_1(title, e.titleNum, 0, qpdfKey, cipher, true);
        EXPECT_EQ(stream, kContent);
        EXPECT_EQ(title, kTitle);
    }
}

namespace {

// The encryption dictionary of a file, read with our own syntax reader.
ObjectPtr ReadEncryptDictionary(const std::string& pdf)
{
    const std::size_t at = pdf.find("/Filter /Standard");
    // 4 is the length of " obj", so reading starts right behind the header, at the dictionary
    // itself.
    const std::size_t start = pdf.rfind(" obj", at) + 4;
    auto stream = std::make_shared<IO::ConstStringBuffer>(pdf);
    ReaderWriter reader(stream, nullptr, PDF_VERSION_1_7, false);
    reader.SetReadPos(std::int64_t(start));
    return reader.ReadObject(false, false);
}

std::string Serialize(const Object& object)
{
    std::string text;
    // The buffer writes into `text`, which is why it can be returned once the object is written.
    // The writer gets no security handler, so strings come out as they are in memory, only
    // escaped.
    ReaderWriter writer(std::make_shared<IO::StringBuffer>(text), nullptr, PDF_VERSION_1_7, false);
    writer.WriteObject(object);
    return text;
}

} // namespace

TEST_F(CryptQpdf, HandlerOpensQpdfFilesWithUserAndOwnerPassword)
{
    for (const QpdfCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir + "out.pdf";
        std::string out;
        ASSERT_NO_FATAL_FAILURE(EncryptWithQpdf(c, file, out));
        const EncryptionData qpdfKey = Data(FromHex(After(out, "Encryption key = ", kHexDigits)));
        // qpdf prints the permissions as a signed number, so they are wrapped to 32 bits to
        // compare with the handler's.
        const std::uint32_t P = std::uint32_t(std::stoll(After(out, "P = ", kNumber)));

        const std::string pdf = ReadFile(file);
        const Encrypted e = Parse(pdf);
        const ObjectPtr encrypt = ReadEncryptDictionary(pdf);
        ASSERT_EQ(encrypt->type, OBJ_DICTIONARY);
        const std::uint8_t V = std::uint8_t(encrypt->dictionary.Get("V")->ToInt());
        const std::string id0 = Text(e.id);

        StandardSecurityHandler user(c.user);
        user.OnDocumentOpen(*encrypt, PDF_VERSION_1_6, id0, id0, V);
        // The user password gives the permissions stored in the file, while the owner password
        // below gives all of them.
        EXPECT_EQ(user.GetPermissions(), P);
        EXPECT_EQ(user.GetEncryptMetadata(), e.metadata);
        EncryptionData key;
        // With V 4 the key is asked for through a crypt filter, as a reader does for a string or
        // stream. For these files it must be the same file key as without one.
        if (V == 4) {
            const ConstObjectPtr stdCF = encrypt->dictionary.Get("CF")->dictionary.Get("StdCF");
            user.GetEncryptionKey(*stdCF, key);
        } else {
            user.GetEncryptionKey(key);
        }
        EXPECT_EQ(ToHex(Text(key)), ToHex(Text(qpdfKey)));

        StandardSecurityHandler owner("ownerpw");
        owner.OnDocumentOpen(*encrypt, PDF_VERSION_1_6, id0, id0, V);
        EXPECT_EQ(owner.GetPermissions(), StandardSecurityHandler::kAllPermissions);
        owner.GetEncryptionKey(key);
        EXPECT_EQ(ToHex(Text(key)), ToHex(Text(qpdfKey)));

        StandardSecurityHandler wrong("wrong");
        // This covers the file with an empty user password too: the handler must report the wrong
        // password and not fall back to the empty one.
        CorvantaTest::ExpectDODError([&] { wrong.OnDocumentOpen(*encrypt, PDF_VERSION_1_6, id0, id0, V); },
                                     ERR_PDF_WRONG_PASSWORD);
    }
}

TEST_F(CryptQpdf, QpdfOpensFilesEncryptedWithTheHandler)
{
    struct Case {
        const char* name;
        PDFVersion version;
        // The version as written in the file header; it has to agree with `version`, which decides
        // the kind of encryption.
        const char* header;
        SecurityHandler::KeyLength length;
        bool strings, streams;
        const char* user;
    };
    const Case cases[] = {
        {"PDF 1.3, 40-bit RC4", PDF_VERSION_1_3, "1.3", SecurityHandler::KeyLengthMaximum, true, true, "userpw"},
        {"PDF 1.4, 128-bit RC4", PDF_VERSION_1_4, "1.4", SecurityHandler::KeyLengthMaximum, true, true, "userpw"},
        {"PDF 1.4, 56-bit RC4", PDF_VERSION_1_4, "1.4", SecurityHandler::KeyLength56, true, true, "userpw"},
        {"PDF 1.4, no user password", PDF_VERSION_1_4, "1.4", SecurityHandler::KeyLength128, true, true, ""},
        {"PDF 1.6, AES streams, strings in clear", PDF_VERSION_1_6, "1.6", SecurityHandler::KeyLengthMaximum, false,
         true, "userpw"},
        {"PDF 1.6, AES strings, streams in clear", PDF_VERSION_1_6, "1.6", SecurityHandler::KeyLengthMaximum, true,
         false, "userpw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint8_t idBytes[16];
        // A new identifier for each case. It goes into the key, so the same bytes must be given to
        // the handler and written to /ID.
        GetRandomBytes(idBytes, sizeof idBytes);
        const std::string id0(reinterpret_cast<const char*>(idBytes), sizeof idBytes);

        StandardSecurityHandler handler(c.user, "ownerpw", 0xFFFFF0C0u | 4 | 16, c.strings, c.streams, c.streams,
                                        c.length);
        Object encrypt;
        encrypt.MakeDictionary();
        // Fills the empty dictionary, /V included, so it must run before `filters` is read and
        // before any key is asked for.
        handler.OnDocumentCreate(encrypt, c.version, id0, id0);
        const bool filters = encrypt.dictionary.Get("V")->ToInt() == 4;

        // Each string and stream with the method its crypt filter names.
        auto seal = [&](Std::String data, ObjectNumber n, const char* defaultKey) {
            EncryptionData key;
            CipherType cipher = CipherRC4;
            if (filters) {
                // /StrF or /StmF holds the name of the filter for strings or streams, and the
                // filter's dictionary is then found under that name in /CF.
                const std::string name = encrypt.dictionary.Get(defaultKey)->value;
                // Identity means not encrypted, so the data goes into the file as it is. This is
                // how the cases with clear strings or clear streams take effect.
                if (name == "Identity")
                    return data;
                handler.GetEncryptionKey(*encrypt.dictionary.Get("CF")->dictionary.Get(name), key);
                cipher = CipherAES;
            } else {
                handler.GetEncryptionKey(key);
            }
            // Generation 0, and false for encrypting; the tests above pass true to decrypt.
            Encrypt_Algorithm_3_1(data, n, 0, key, cipher, false);
            return data;
        };
        // Encrypted bytes can hold parentheses or backslashes, so the title is written by the
        // library's writer and not put between parentheses by hand. 5 here and 4 for the content
        // are the numbers MakePdf gives these objects; with any other number qpdf would derive a
        // different key.
        const Object title(seal(kTitle, 5, "StrF"), false);
        const std::string pdf =
            MakePdf(seal(kContent, 4, "StmF"), Serialize(title), Serialize(encrypt), "<" + ToHex(id0) + ">", c.header);
        const std::string file = dir + "ours.pdf";
        WriteFile(file, pdf);

        // qpdf decrypts with the user password, without a warning.
        std::string out;
        EXPECT_EQ(RunProgram({"qpdf", std::string("--password=") + c.user, "--decrypt", "--object-streams=disable",
                              "--stream-data=uncompress", file, dir + "plain.pdf"},
                             out),
                  0);
        const std::string plain = ReadFile(dir + "plain.pdf");
        // Both texts must be readable in the decrypted copy, whether they were encrypted or left
        // clear, so a part wrongly marked as encrypted would show as well.
        EXPECT_NE(plain.find(kContent), std::string::npos);
        EXPECT_NE(plain.find("(" + kTitle + ")"), std::string::npos);

        // It recognises the owner password and computes our key.
        ASSERT_EQ(RunProgram({"qpdf", "--password=ownerpw", "--show-encryption", "--show-encryption-key", file}, out),
                  0);
        EXPECT_NE(out.find("Supplied password is owner password"), std::string::npos) << out;
        EncryptionData key;
        handler.GetEncryptionKey(key);
        // The handler only created this encryption and opened nothing, yet it must already hand
        // out the key that qpdf derives from the file.
        EXPECT_EQ(After(out, "Encryption key = ", kHexDigits), ToHex(Text(key)));

        // Left out for the empty user password, since that file is meant to open without one.
        if (*c.user) {
            EXPECT_NE(RunProgram({"qpdf", "--password=wrong", "--check", file}, out), 0);
        }
    }
}
