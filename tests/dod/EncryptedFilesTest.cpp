// Files encrypted by qpdf, an independent writer, opened by the file engine
// with the user and the owner password and read object by object: every
// object must equal what qpdf itself gives when it decrypts the file.
// Skipped when qpdf is missing.

#include "DocumentTestFiles.h"

#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/COS/Object.h"
#include "support/RunProgram.h"

#include <set>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;
using namespace CorvantaTest;

namespace {

// A one-page file with strings in many places (nested arrays and
// dictionaries, empty ones, text strings), a content stream, XMP metadata,
// an embedded file and an empty stream.
std::string SourceFile()
{
    PdfBuilder b("1.6");
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /Metadata 6 0 R /Names << /EmbeddedFiles << /Names [(file.txt) 8 0 "
                "R] >> >> /Extra [10 0 R] >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Annots [5 0 R] >>");
    b.Stream(4, "", "BT /F1 12 Tf 72 720 Td (Hello, encrypted world) Tj ET");
    b.Object(5, "<< /Type /Annot /Subtype /Text /Rect [10 10 50 50] /Contents (A note with \\(parens\\)) /NM () "
                "/T <FEFF0041> /Opt [(one) [(two) << /Deep (three) >>]] >>");
    b.Stream(6, "/Type /Metadata /Subtype /XML",
             "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'/>"
             "<?xpacket end='w'?>");
    b.Object(7, "<< /Title (Secret title) /Author (Someone) /Keywords () >>");
    b.Object(8, "<< /Type /Filespec /F (file.txt) /EF << /F 9 0 R >> >>");
    b.Stream(9, "/Type /EmbeddedFile", "attached bytes");
    b.Stream(10, "", "");
    b.ClassicXRef("/Size 11 /Root 1 0 R /Info 7 0 R");
    return b.data;
}

class EncryptedFilesTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        if (!TestTools::HaveProgram("qpdf"))
            GTEST_SKIP() << "qpdf is not installed";
        Corvanta::TestSupport::WriteFile(Path("source.pdf"), SourceFile());
    }

    std::string Path(const std::string& name) { return m_dir / ("encrypted-" + name); }

    // Runs qpdf, which must succeed (its exit code 3 means warnings).
    void Qpdf(std::vector<std::string> args)
    {
        args.insert(args.begin(), "qpdf");
        const TestTools::Result r = TestTools::Run(args);
        ASSERT_TRUE(r.started);
        ASSERT_TRUE(r.status == 0 || r.status == 3) << r.output;
    }

    // Encrypts the source file with qpdf; `before` go before --encrypt,
    // `options` among the encryption options.
    std::string Encrypt(const std::string& name, const std::string& user, const std::string& bits,
                        const std::vector<std::string>& options, const std::vector<std::string>& before = {})
    {
        const std::string out = Path(name + ".pdf");
        std::vector<std::string> args = {"--allow-weak-crypto"};
        args.insert(args.end(), before.begin(), before.end());
        args.insert(args.end(), {"--encrypt", user, "owner", bits});
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), {"--", Path("source.pdf"), out});
        Qpdf(args);
        return Corvanta::TestSupport::ReadFile(out);
    }

    Document::Ptr OpenWith(const std::string& bytes, const std::string& password)
    {
        return Open(bytes, false, std::make_shared<StandardSecurityHandler>(password));
    }

    // Every object of `plain` read from `encrypted` too, streams decoded and
    // compared without their /Length (AES data is longer than its plaintext).
    static void CompareObjects(const Document& encrypted, const Document& plain)
    {
        Document::References mine, theirs;
        encrypted.GetExistingIndirectObjects(mine, 0, 0);
        plain.GetExistingIndirectObjects(theirs, 0, 0);
        EXPECT_EQ(mine, theirs);
        EXPECT_GE(theirs.size(), 10u);
        for (const auto& r : theirs) {
            SCOPED_TRACE(r.first);
            ObjectPtr a, b;
            ASSERT_NO_THROW(a = encrypted.ReadIndirectObject(r.first, r.second));
            b = plain.ReadIndirectObject(r.first, r.second);
            ASSERT_EQ(a->type, b->type);
            if (a->type == OBJ_STREAM) {
                encrypted.DecodeIndirectObject(*a);
                plain.DecodeIndirectObject(*b);
                EXPECT_EQ(a->value, b->value);
                a->dictionary.Erase("Length");
                b->dictionary.Erase("Length");
                Object dictionaryA, dictionaryB;
                dictionaryA.MakeDictionary();
                dictionaryA.dictionary = a->dictionary;
                dictionaryB.MakeDictionary();
                dictionaryB.dictionary = b->dictionary;
                EXPECT_TRUE(dictionaryA == dictionaryB);
            } else {
                EXPECT_TRUE(*a == *b);
            }
        }
    }
};

struct Form {
    const char* name;
    const char* bits;
    std::vector<std::string> options;
    std::vector<std::string> before;
    const char* user;
};

const Form kForms[] = {
    {"rc4-40", "40", {}, {"--object-streams=disable"}, "user"},
    {"rc4-128", "128", {"--use-aes=n"}, {"--object-streams=disable"}, "user"},
    {"rc4-128-v4", "128", {"--use-aes=n", "--force-V4"}, {"--object-streams=disable"}, "user"},
    {"aes-128", "128", {"--use-aes=y"}, {"--object-streams=disable"}, "user"},
    {"aes-128-clear-metadata", "128", {"--use-aes=y", "--cleartext-metadata"}, {"--object-streams=disable"}, "user"},
    {"aes-128-object-streams", "128", {"--use-aes=y"}, {"--object-streams=generate"}, "user"},
    {"rc4-128-object-streams", "128", {"--use-aes=n"}, {"--object-streams=generate"}, "user"},
    {"aes-128-no-user-password", "128", {"--use-aes=y"}, {"--object-streams=disable"}, ""},
    // AES-256: revision 6 (PDF 2.0) and revision 5 (Acrobat 9's, whose
    // password hash is one SHA-256).
    {"aes-256", "256", {}, {"--object-streams=disable"}, "user"},
    {"aes-256-r5", "256", {"--force-R5"}, {"--object-streams=disable"}, "user"},
    {"aes-256-object-streams", "256", {}, {"--object-streams=generate"}, "user"},
    {"aes-256-clear-metadata", "256", {"--cleartext-metadata"}, {"--object-streams=disable"}, "user"},
    {"aes-256-no-user-password", "256", {}, {"--object-streams=disable"}, ""},
};

} // namespace

TEST_F(EncryptedFilesTest, ReadAsQpdfDecryptsThemWithEitherPassword)
{
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.name);
        const std::string encrypted = Encrypt(form.name, form.user, form.bits, form.options, form.before);
        const std::string plainPath = Path(std::string(form.name) + "-plain.pdf");
        // The same objects under the same numbers, stream data as stored.
        Qpdf({std::string("--password=") + form.user, "--decrypt", "--stream-data=preserve",
              Path(std::string(form.name) + ".pdf"), plainPath});
        auto plain = Open(Corvanta::TestSupport::ReadFile(plainPath));
        ASSERT_FALSE(plain->IsEncrypted());

        for (const char* password : {form.user, "owner"}) {
            SCOPED_TRACE(password);
            auto doc = OpenWith(encrypted, password);
            ASSERT_TRUE(doc->IsEncrypted());
            CompareObjects(*doc, *plain);
        }
        // The strings really were encrypted in the file.
        EXPECT_EQ(encrypted.find("Secret title"), std::string::npos);
    }
}

TEST_F(EncryptedFilesTest, CatalogInAnObjectStreamIsReadWithTheKey)
{
    // tests/data/encrypted: RC4 files whose catalog, page tree and page are
    // in an object stream (qpdf always writes the catalog on its own). The
    // catalog is read for the file's version before anything else: with
    // the key, under either password; a wrong one is refused as such.
    const struct {
        const char* file;
        const char* user;
    } files[] = {{"rc4-40-catalog-in-object-stream.pdf", ""}, {"rc4-40-catalog-in-object-stream-user.pdf", "user"}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        const std::string path = std::string(CORVANTA_TEST_DATA "/encrypted/") + f.file;
        const std::string bytes = Corvanta::TestSupport::ReadFile(path);
        ASSERT_FALSE(bytes.empty()) << path;
        const std::string plainPath = Path(std::string(f.file) + "-plain.pdf");
        Qpdf({std::string("--password=") + f.user, "--decrypt", "--object-streams=disable", path, plainPath});
        auto plain = Open(Corvanta::TestSupport::ReadFile(plainPath));
        ObjectPtr expected = plain->ReadIndirectObject(4, 0);
        plain->DecodeIndirectObject(*expected);
        ASSERT_NE(expected->value.find("secret words here"), std::string::npos);
        for (const char* password : {f.user, "owner"}) {
            SCOPED_TRACE(password);
            Document::Ptr doc;
            ASSERT_NO_THROW(doc = OpenWith(bytes, password));
            ASSERT_TRUE(doc->IsEncrypted());
            const ObjectPtr catalog = doc->ReadIndirectObject(doc->GetCatalogObjNum(), doc->GetCatalogGenNum());
            ASSERT_EQ(catalog->type, OBJ_DICTIONARY);
            ASSERT_TRUE(catalog->dictionary.Get("Pages"));
            EXPECT_EQ(catalog->dictionary.Get("Pages")->objNum, 2u);
            EXPECT_TRUE(doc->ReadIndirectObject(3, 0)->dictionary.Get("Contents"));
            ObjectPtr content = doc->ReadIndirectObject(4, 0);
            doc->DecodeIndirectObject(*content);
            EXPECT_EQ(content->value, expected->value);
        }
        if (*f.user)
            ExpectDODError([&] { OpenWith(bytes, "wrong"); }, ERR_PDF_WRONG_PASSWORD);
    }
}

TEST_F(EncryptedFilesTest, WrongPasswordIsRefused)
{
    for (const Form& form : kForms) {
        if (!*form.user)
            continue;
        SCOPED_TRACE(form.name);
        const std::string encrypted = Encrypt(form.name, form.user, form.bits, form.options, form.before);
        ExpectDODError([&] { OpenWith(encrypted, "wrong"); }, ERR_PDF_WRONG_PASSWORD);
        ExpectDODError([&] { OpenWith(encrypted, ""); }, ERR_PDF_WRONG_PASSWORD);
    }
}
