// Files the engine writes encrypted, new ones and incremental updates of
// files qpdf encrypted, checked by qpdf: its check passes with the user
// password, and it reads back what we wrote. Skipped when qpdf is missing.

#include "DocumentTestFiles.h"

#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/COS/Object.h"
#include "support/RunProgram.h"

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;
using namespace CorvantaTest;

namespace {

// Both tests look for this text byte for byte in what qpdf decodes, and the incremental test
// appends a second text block to it.
const std::string kContent = "BT /F1 12 Tf 72 720 Td (Hello, encrypted world) Tj ET";
const std::string kXmp = "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'/>"
                         "<?xpacket end='w'?>";

// Builds a dictionary in memory from key and value pairs. Callers dereference the result inside
// the writing call, so the shared pointer need only live until the end of that statement.
ObjectPtr MakeDictionary(std::initializer_list<std::pair<const char*, ObjectPtr>> entries)
{
    auto d = std::make_shared<Object>();
    d->MakeDictionary();
    for (const auto& e : entries)
        d->dictionary.Set(e.first, e.second);
    return d;
}
// The second constructor argument tells the two kinds apart: true makes a name here, false makes a
// string in String below.
ObjectPtr Name(const char* name)
{
    return std::make_shared<Object>(std::string(name), true);
}
ObjectPtr String(const std::string& text)
{
    return std::make_shared<Object>(text, false);
}
// Generation 0 fits here because the tests write their objects under generation 0 too.
ObjectPtr Reference(ObjectNumber n)
{
    return std::make_shared<Object>(n, GenerationNumber(0));
}

class EncryptedSaveTest : public DocumentTest {
protected:
    // GTEST_SKIP leaves SetUp and keeps the test body from running, so the bodies can call qpdf
    // without asking for it again.
    void SetUp() override
    {
        DocumentTest::SetUp();
        if (!TestTools::HaveProgram("qpdf"))
            GTEST_SKIP() << "qpdf is not installed";
    }

    std::string Path(const std::string& name) { return m_dir / ("save-" + name); }

    // qpdf's exit status and output.
    static TestTools::Result Qpdf(std::vector<std::string> args)
    {
        // TestTools::Run takes the program as the first element of the list, so callers pass
        // arguments only.
        args.insert(args.begin(), "qpdf");
        return TestTools::Run(args);
    }

    // qpdf checks the file with `password` without errors or warnings.
    void ExpectClean(const std::string& file, const std::string& password)
    {
        // qpdf exits with 3 when it has only warnings, so asking for 0 refuses them as well. The
        // assertion on `started` returns from this helper alone; the calling test goes on.
        const TestTools::Result r = Qpdf({"--check", "--password=" + password, file});
        ASSERT_TRUE(r.started);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output.find("WARNING"), std::string::npos) << r.output;
    }

    // An object as qpdf prints it, stream data decoded when `data`.
    static std::string Show(const std::string& file, const std::string& password, ObjectNumber n, bool data)
    {
        // Without `data` qpdf prints the object in PDF syntax, which is why callers search for
        // strings with their parentheses. With it, the output is the decoded stream bytes.
        std::vector<std::string> args = {"--password=" + password, "--show-object=" + std::to_string(n)};
        if (data)
            args.push_back("--filtered-stream-data");
        args.push_back(file);
        const TestTools::Result r = Qpdf(args);
        // An EXPECT, since a fatal assertion cannot be used in a function that returns a value. On
        // failure the caller gets qpdf's message as the text and its own search fails as well.
        EXPECT_EQ(r.status, 0) << r.output;
        return r.output;
    }
};

} // namespace

// For each case a document is built from nothing in memory, written to disk for qpdf to check and
// print, then searched as raw bytes and reopened by the engine.
TEST_F(EncryptedSaveTest, NewEncryptedFilesPassQpdf)
{
    const struct {
        const char* name;
        PDFVersion version;
        // Fills both flags that follow the version in PDFFormat, so a case switches the two on
        // together or not at all.
        bool xrefStreams;
        // What the handler is to encrypt. `streams` is passed for two of its arguments, so no case
        // sets those two differently.
        bool strings, streams;
        SecurityHandler::KeyLength length;
    } cases[] = {
        {"pdf13-rc4-40", PDF_VERSION_1_3, false, true, true, SecurityHandler::KeyLengthMaximum},
        {"pdf14-rc4-128", PDF_VERSION_1_4, false, true, true, SecurityHandler::KeyLengthMaximum},
        {"pdf14-rc4-64", PDF_VERSION_1_4, false, true, true, SecurityHandler::KeyLength64},
        {"pdf16-aes-strings-clear", PDF_VERSION_1_6, false, false, true, SecurityHandler::KeyLengthMaximum},
        {"pdf16-aes-streams-clear", PDF_VERSION_1_6, false, true, false, SecurityHandler::KeyLengthMaximum},
        {"pdf17-rc4-object-streams", PDF_VERSION_1_7, true, true, true, SecurityHandler::KeyLengthMaximum},
        {"pdf17-aes-object-streams", PDF_VERSION_1_7, true, false, true, SecurityHandler::KeyLengthMaximum},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto handler = std::make_shared<StandardSecurityHandler>("user", "owner", 0xFFFFF0C0u | 4 | 16, c.strings,
                                                                 c.streams, c.streams, c.length);
        // Declared outside the block because the document writes into it, and the checks after the
        // block read it when the document is gone.
        std::string bytes;
        {
            Document doc(std::make_shared<IO::StringBuffer>(bytes), false,
                         PDFFormat{c.version, c.xrefStreams, c.xrefStreams}, handler, 0, 0, 0, 0, "", "", 0, Options());
            // The numbers are reserved before anything is written, because the objects refer to
            // each other in a circle: the page names its parent and the parent lists the page.
            ObjectNumber pages = 0, page = 0, content = 0, plain = 0;
            GenerationNumber g = 0;
            doc.CreateIndirectObject(pages, g, false);
            doc.CreateIndirectObject(page, g, false);
            doc.CreateIndirectObject(content, g, false);
            doc.CreateIndirectObject(plain, g, false);

            // Extra is the only reference to the stream left in clear; without it nothing in the
            // file would lead there.
            doc.WriteIndirectObject(
                doc.GetCatalogObjNum(), 0,
                *MakeDictionary({{"Type", Name("Catalog")}, {"Pages", Reference(pages)}, {"Extra", Reference(plain)}}));
            auto kids = std::make_shared<Object>();
            kids->MakeArray();
            kids->array.PushBack(Reference(page));
            doc.WriteIndirectObject(
                pages, 0,
                *MakeDictionary({{"Type", Name("Pages")}, {"Kids", kids}, {"Count", std::make_shared<Object>(1)}}));
            // Note puts a string outside the information dictionary, so string encryption is
            // checked in a second object with another number.
            doc.WriteIndirectObject(page, 0,
                                    *MakeDictionary({{"Type", Name("Page")},
                                                     {"Parent", Reference(pages)},
                                                     {"Contents", Reference(content)},
                                                     {"Note", String("a string on the page")}}));
            Object stream;
            stream.MakeStream(kContent);
            // Encoding comes before writing. False leaves the choice to the handler's settings,
            // while the next stream passes true to be left out of encryption.
            doc.EncodeIndirectObject(stream, false);
            doc.WriteIndirectObject(content, 0, stream);
            // Asked to stay unencrypted: an identity crypt filter where
            // crypt filters exist.
            Object clear;
            clear.MakeStream("left in clear");
            doc.EncodeIndirectObject(clear, true);
            doc.WriteIndirectObject(plain, 0, clear);
            // Empty covers a string with no bytes to encrypt; qpdf's check must pass with it in
            // the file.
            doc.WriteIndirectObject(doc.GetDocInfoObjNum(), 0,
                                    *MakeDictionary({{"Title", String("Secret title")}, {"Empty", String("")}}));
            // The bytes are taken as a file only after Finalize has succeeded. The document stays
            // alive a little longer because the checks ask it for object numbers.
            ASSERT_TRUE(doc.Finalize());

            const std::string file = Path(std::string(c.name) + ".pdf");
            Corvanta::TestSupport::WriteFile(file, bytes);
            ExpectClean(file, "user");
            ExpectClean(file, "owner");
            EXPECT_NE(Show(file, "user", doc.GetDocInfoObjNum(), false).find("(Secret title)"), std::string::npos);
            EXPECT_NE(Show(file, "user", page, false).find("(a string on the page)"), std::string::npos);
            EXPECT_NE(Show(file, "user", content, true).find(kContent), std::string::npos);
            EXPECT_NE(Show(file, "user", plain, true).find("left in clear"), std::string::npos);
            // Guards against a file that opens under any password, which the two checks above
            // would not notice.
            EXPECT_NE(Qpdf({"--check", "--password=wrong", file}).status, 0);
        }
        // Strings stand in clear only when they were to (and not inside an
        // object stream, which is encrypted as a whole), and our reader
        // reads the file back.
        const bool hidden = c.strings || c.xrefStreams;
        // With "pdf16-aes-strings-clear" both flags are false, so `hidden` is false and the texts
        // must be found in the bytes. With "pdf17-aes-object-streams" strings are clear too, but
        // the object streams make `hidden` true and the texts must be absent.
        EXPECT_EQ(bytes.find("Secret title") == std::string::npos, hidden);
        EXPECT_EQ(bytes.find("a string on the page") == std::string::npos, hidden);
        auto reopened = Open(bytes, false, std::make_shared<StandardSecurityHandler>("user"));
        EXPECT_EQ(reopened->ReadIndirectObject(reopened->GetDocInfoObjNum(), 0)->dictionary.Get("Title")->value,
                  "Secret title");
    }
}

// qpdf encrypts a small file, the engine changes three of its objects and appends them as an
// update, and qpdf must then accept the whole and show the new contents.
TEST_F(EncryptedSaveTest, IncrementalSavesOfQpdfFilesPassQpdf)
{
    // A small file of qpdf's: catalog 1 with metadata 5, pages 2, page 3,
    // content 4, information 6.
    PdfBuilder b("1.6");
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /Metadata 5 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>");
    b.Stream(4, "", kContent);
    b.Stream(5, "/Type /Metadata /Subtype /XML", kXmp);
    b.Object(6, "<< /Title (Secret title) >>");
    // Size is one more than the highest object number, 6, because entry 0 counts too.
    b.ClassicXRef("/Size 7 /Root 1 0 R /Info 6 0 R");
    const std::string source = Path("source.pdf");
    Corvanta::TestSupport::WriteFile(source, b.data);

    const struct {
        const char* name;
        // Follows the two passwords on qpdf's command line, so the key length in bits has to come
        // first and the flags after it.
        std::vector<std::string> options;
        bool objectStreams;
    } forms[] = {
        {"rc4-40", {"40"}, false},
        {"rc4-128", {"128", "--use-aes=n"}, false},
        {"aes-128", {"128", "--use-aes=y"}, false},
        {"aes-128-clear-metadata", {"128", "--use-aes=y", "--cleartext-metadata"}, false},
        {"aes-128-object-streams", {"128", "--use-aes=y"}, true},
        // Updates of AES-256 files are AES-256 too.
        {"aes-256", {"256"}, false},
        {"aes-256-r5", {"256", "--force-R5"}, false},
        {"aes-256-clear-metadata", {"256", "--cleartext-metadata"}, false},
        {"aes-256-object-streams", {"256"}, true},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        const std::string encrypted = Path(std::string(form.name) + ".pdf");
        // The object stream option must stay last here, since the line for `objectStreams`
        // replaces args.back().
        std::vector<std::string> args = {"--allow-weak-crypto", "--object-streams=disable"};
        if (form.objectStreams)
            args.back() = "--object-streams=generate";
        args.insert(args.end(), {"--encrypt", "user", "owner"});
        args.insert(args.end(), form.options.begin(), form.options.end());
        args.insert(args.end(), {"--", source, encrypted});
        const TestTools::Result made = Qpdf(args);
        ASSERT_TRUE(made.status == 0 || made.status == 3) << made.output;

        std::string bytes = Corvanta::TestSupport::ReadFile(encrypted);
        // An incremental save only appends, so what lies past this size is the update and can be
        // searched apart from qpdf's own bytes.
        const std::size_t before = bytes.size();
        {
            Document doc(std::make_shared<IO::StringBuffer>(bytes), false,
                         std::make_shared<StandardSecurityHandler>("user"), 0, Options());
            // qpdf numbers objects by its own walk; find ours by what they hold.
            const ObjectNumber info = doc.GetDocInfoObjNum();
            const ObjectPtr catalog = doc.ReadIndirectObject(doc.GetCatalogObjNum(), 0);
            const ObjectNumber metadata = catalog->dictionary.Get("Metadata")->objNum;
            // The file has one page, so the first kid is the page itself and not a further node of
            // the tree.
            const ObjectNumber page = doc.ReadIndirectObject(catalog->dictionary.Get("Pages")->objNum, 0)
                                          ->dictionary.Get("Kids")
                                          ->array[0]
                                          ->objNum;
            const ObjectNumber content = doc.ReadIndirectObject(page, 0)->dictionary.Get("Contents")->objNum;

            ObjectPtr infoDict = doc.ReadIndirectObject(info, 0);
            EXPECT_EQ(infoDict->dictionary.Get("Title")->value, "Secret title");
            // The string is read and set in clear; encrypting it is left to the write, which the
            // search of the update at the end confirms.
            infoDict->dictionary.Set("Title", String("Changed title"));
            doc.WriteIndirectObject(info, 0, *infoDict);

            ObjectPtr stream = doc.ReadIndirectObject(content, 0);
            // The stored bytes must be decoded before the edit, or the new text would be added to
            // encrypted data. The order is decode, change, encode, write.
            doc.DecodeIndirectObject(*stream);
            EXPECT_EQ(stream->value, kContent);
            stream->value += " BT (more) Tj ET";
            doc.EncodeIndirectObject(*stream, false);
            doc.WriteIndirectObject(content, 0, *stream);

            ObjectPtr xmp = doc.ReadIndirectObject(metadata, 0);
            doc.DecodeIndirectObject(*xmp);
            EXPECT_EQ(xmp->value, kXmp);
            xmp->value += "<!-- edited -->";
            // Written without EncodeIndirectObject, unlike the content stream. The write alone
            // must give a stream that qpdf reads back, encrypted or clear as the file keeps its
            // metadata.
            doc.WriteIndirectObject(metadata, 0, *xmp);
            ASSERT_TRUE(doc.Finalize());

            Corvanta::TestSupport::WriteFile(encrypted + ".saved.pdf", bytes);
            ExpectClean(encrypted + ".saved.pdf", "user");
            ExpectClean(encrypted + ".saved.pdf", "owner");
            const std::string saved = encrypted + ".saved.pdf";
            // The update replaces objects under their old numbers, so the numbers found before the
            // save still serve here.
            EXPECT_NE(Show(saved, "user", info, false).find("(Changed title)"), std::string::npos);
            EXPECT_NE(Show(saved, "user", content, true).find(kContent + " BT (more) Tj ET"), std::string::npos);
            EXPECT_NE(Show(saved, "user", metadata, true).find(kXmp + "<!-- edited -->"), std::string::npos);
        }
        // The update holds no clear text but the metadata of a file that
        // keeps its metadata in clear.
        const std::string update = bytes.substr(before);
        EXPECT_EQ(update.find("Changed title"), std::string::npos);
        // Two truth values are compared, and the form's name decides the expected one: for
        // "aes-128-clear-metadata" the edit must be visible in the update, for "rc4-40" it must
        // not. Renaming a form can therefore change what is checked.
        EXPECT_EQ(update.find("<!-- edited -->") != std::string::npos,
                  std::string(form.name).find("clear-metadata") != std::string::npos);
    }
}
