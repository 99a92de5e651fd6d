// Saving typed documents through the real file engine, checked by reopening
// and by qpdf: full rewrites (an encryption change, a save-as) of files with
// object streams; new documents saved for the first time; streams that were
// not changed keep their stored data across a full rewrite.

#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/COS/Document.h"
#include "DOD/COS/Filter/Filter.h"
#include "DOD/COS/ReaderWriter.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/Util/FileSystem.h"

#include "DocumentTestFiles.h"
#include "TypedTestSupport.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace TypedTest;
using CorvantaTest::Access;
using CorvantaTest::PdfBuilder;

namespace {

// A typed object that keeps its raw form as it was read (stream data
// decoded), so a test can change any part of it.
class RawObject : public ADP::CommonProperties {
public:
    explicit RawObject(COS::ObjectPtr raw) : CommonProperties(PriorityOf(raw)), m_raw(std::move(raw)) {}
    RawObject(Document& document, const COS::ConstObjectPtr& object)
        : CommonProperties(PriorityOf(object), document, object), m_raw(std::make_shared<COS::Object>(*object))
    {
    }

    COS::ObjectPtr SaveSerialize() const override { return std::make_shared<COS::Object>(*m_raw); }
    COS::Object& Raw() { return *m_raw; }

private:
    static SwappingPriority PriorityOf(const COS::ConstObjectPtr& object)
    {
        return object && object->type == COS::OBJ_STREAM ? PRIORITY_LARGE : PRIORITY_STRUCTURE;
    }
    COS::ObjectPtr m_raw;
};

COS::ObjectPtr Ref(ObjectNumber n, GenerationNumber g = 0)
{
    return std::make_shared<COS::Object>(n, g);
}

COS::ObjectPtr Str(const std::string& text)
{
    return std::make_shared<COS::Object>(text, false);
}

COS::SecurityHandler::Ptr Rc4Handler()
{
    return std::make_shared<COS::StandardSecurityHandler>("user", "owner",
                                                          COS::StandardSecurityHandler::kAllPermissions, true, true,
                                                          true, COS::SecurityHandler::KeyLength128);
}

COS::SecurityHandler::Ptr AesStreamsHandler()
{
    return std::make_shared<COS::StandardSecurityHandler>("user", "owner",
                                                          COS::StandardSecurityHandler::kAllPermissions, false, true,
                                                          true, COS::SecurityHandler::KeyLength128);
}

class TypedSaveTest : public LayerTest {
public:
    // qpdf finds neither errors nor warnings in `bytes`. Without qpdf the
    // test is reported skipped; the checks it makes of its own still run.
    void QpdfCheck(const std::string& bytes, const std::string& password, const std::string& what)
    {
        if (!TestTools::HaveProgram("qpdf"))
            GTEST_SKIP() << "qpdf is not installed: the saved file is not checked by it";
        const std::string path = m_dir / ("check-" + std::to_string(++m_checks) + ".pdf");
        TestSupport::WriteFile(path, bytes);
        std::vector<std::string> args = {"qpdf", "--check"};
        if (!password.empty())
            args.push_back("--password=" + password);
        args.push_back(path);
        const TestTools::Result r = TestTools::Run(args);
        ASSERT_TRUE(r.started);
        EXPECT_EQ(r.status, 0) << what << "\n" << r.output;
        EXPECT_EQ(r.output.find("WARNING"), std::string::npos) << what << "\n" << r.output;
    }

    // The saved file opened by the file engine.
    COS::Document::Ptr Reopen(const std::string& bytes, const std::string& password)
    {
        m_kept.push_back(bytes);
        COS::SecurityHandler::Ptr handler;
        if (!password.empty())
            handler = std::make_shared<COS::StandardSecurityHandler>(password);
        return std::make_shared<COS::Document>(std::make_shared<IO::ConstStringBuffer>(m_kept.back()), false, handler,
                                               0, COS::Options());
    }

    int m_checks = 0;
    std::list<std::string> m_kept;
};

// --- Full rewrites of files with object streams -----------------------------

// More small dictionaries than one object stream of a rewrite holds, and a
// stream, all reached from the catalog. A source maps each dictionary's /N
// to its object number, the stream's under 0.
constexpr int kPackedObjects = 260;
using Numbers = std::map<int, ObjectNumber>;

std::string Dict(int n)
{
    return "<< /N " + std::to_string(n) + " /S (text " + std::to_string(n) + ") >>";
}

COS::ObjectPtr Parse(const std::string& text)
{
    std::string bytes = text + " ";
    COS::ReaderWriter reader(std::make_shared<IO::StringBuffer>(bytes), nullptr, PDF_VERSION_1_7, false);
    return reader.ReadObject(false, false);
}

// Packed by qpdf, which renumbers the objects and numbers each object stream
// in front of the objects it holds.
std::string PackedByQpdf(const std::string& folder, Numbers& numbers)
{
    PdfBuilder b("1.5");
    const ObjectNumber first = 4, stream = first + kPackedObjects;
    std::string extra;
    for (ObjectNumber n = first; n <= stream; ++n)
        extra += std::to_string(n) + " 0 R ";
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /Extra [" + extra + "] >>");
    b.Object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    b.Object(3, "<< /Producer (test) /Title (packed) >>");
    for (int n = 1; n <= kPackedObjects; ++n)
        b.Object(first + n - 1, Dict(n));
    b.Stream(stream, "/Kind /Data", "the stream's data");
    b.ClassicXRef("/Size " + std::to_string(stream + 1) + " /Root 1 0 R /Info 3 0 R");
    const std::string plain = folder + "plain.pdf", packed = folder + "packed.pdf";
    TestSupport::WriteFile(plain, b.data);
    const TestTools::Result r = TestTools::Run({"qpdf", "--object-streams=generate", plain, packed});
    EXPECT_EQ(r.status, 0) << r.output;
    const std::string bytes = TestSupport::ReadFile(packed);

    auto in = std::make_shared<IO::ConstStringBuffer>(bytes);
    COS::Document doc(in, true, nullptr, 0, COS::Options());
    const COS::ObjectPtr catalog = doc.ReadIndirectObject(doc.GetCatalogObjNum(), doc.GetCatalogGenNum());
    const COS::Array& list = catalog->dictionary.Get("Extra")->array;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const COS::ObjectPtr object = doc.ReadIndirectObject(*list[i]);
        const COS::ConstObjectPtr n = object->dictionary.Get("N");
        numbers[n ? static_cast<int>(n->ToInt()) : 0] = list[i]->objNum;
    }
    return bytes;
}

// Written by this engine, as every new document of the system is: catalog 1,
// information 2, every object stream numbered after the objects. A rewrite
// claims 1 and 2 first, so its first object stream would take 3.
std::string WrittenByTheEngine(Numbers& numbers)
{
    std::string bytes;
    COS::Document doc(std::make_shared<IO::StringBuffer>(bytes), false, {PDF_VERSION_1_7, true, true}, nullptr, 0, 0, 0,
                      0, "", "", 0, COS::Options());
    const ObjectNumber pages = 3, first = 4, stream = first + kPackedObjects;
    for (ObjectNumber n = pages; n <= stream; ++n) {
        GenerationNumber g = 0;
        doc.CreateIndirectObject(n, g, true);
    }
    std::string extra;
    for (ObjectNumber n = first; n <= stream; ++n)
        extra += std::to_string(n) + " 0 R ";
    doc.WriteIndirectObject(doc.GetCatalogObjNum(), 0, *Parse("<< /Pages 3 0 R /Extra [" + extra + "] >>"));
    doc.WriteIndirectObject(doc.GetDocInfoObjNum(), 0, *Parse("<< /Title (written) >>"));
    doc.WriteIndirectObject(pages, 0, *Parse("<< /Type /Pages /Kids [] /Count 0 >>"));
    for (int n = 1; n <= kPackedObjects; ++n) {
        doc.WriteIndirectObject(first + n - 1, 0, *Parse(Dict(n)));
        numbers[n] = first + n - 1;
    }
    COS::Object data;
    data.MakeStream("the stream's data");
    doc.EncodeIndirectObject(data, false);
    doc.WriteIndirectObject(stream, 0, data);
    numbers[0] = stream;
    EXPECT_TRUE(doc.Finalize());
    EXPECT_EQ(doc.GetCatalogObjNum(), 1u);
    EXPECT_EQ(doc.GetDocInfoObjNum(), 2u);
    return bytes;
}

std::size_t ObjectsInObjectStreams(const COS::Document& doc)
{
    std::size_t count = 0;
    for (const COS::CRTEntry& e : Access::Table(doc))
        count += e.IsInUse() && e.container != 0;
    return count;
}

// Every dictionary and the stream read back from `bytes` as `expected` says
// (by /N, the text of /S), with the password when one is given.
void ExpectPackedContent(TypedSaveTest& test, const std::string& bytes, const std::string& password,
                         const Numbers& numbers, const std::map<int, std::string>& expected)
{
    COS::Document::Ptr back = test.Reopen(bytes, password);
    EXPECT_EQ(back->IsEncrypted(), !password.empty());
    for (const auto& [n, text] : expected) {
        COS::ObjectPtr object = back->ReadIndirectObject(numbers.at(n), 0);
        if (n == 0) {
            back->DecodeIndirectObject(*object);
            EXPECT_EQ(object->value, text);
            continue;
        }
        EXPECT_EQ(object->dictionary.Get("N")->ToInt(), n);
        EXPECT_EQ(object->dictionary.Get("S")->value, text) << n;
    }
    // The rewrite keeps the small objects in object streams.
    EXPECT_GE(ObjectsInObjectStreams(*back), static_cast<std::size_t>(kPackedObjects));
}

TEST_F(TypedSaveTest, EncryptionChangesAndSaveAsOfFilesWithObjectStreams)
{
    const bool qpdf = TestTools::HaveProgram("qpdf");
    struct Source {
        const char* what;
        std::string bytes;
        Numbers numbers;
    };
    std::vector<Source> sources(1);
    sources[0].what = "written by the engine";
    sources[0].bytes = WrittenByTheEngine(sources[0].numbers);
    if (qpdf) {
        sources.emplace_back();
        sources[1].what = "packed by qpdf";
        sources[1].bytes = PackedByQpdf(m_dir.Path(), sources[1].numbers);
    }

    struct Case {
        const char* what;
        std::function<COS::SecurityHandler::Ptr()> handler;
    } cases[] = {{"RC4 128", Rc4Handler}, {"AES streams", AesStreamsHandler}};
    for (const Source& source : sources)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(source.what) + ", " + c.what);
            const Numbers& numbers = source.numbers;
            ASSERT_EQ(numbers.size(), static_cast<std::size_t>(kPackedObjects) + 1);
            {
                COS::Document::Ptr before = Reopen(source.bytes, "");
                ASSERT_TRUE(before->GetFormat().xrefStreams);
                ASSERT_GE(ObjectsInObjectStreams(*before), static_cast<std::size_t>(kPackedObjects));
            }
            std::map<int, std::string> expected;
            for (int n = 1; n <= kPackedObjects; ++n)
                expected[n] = "text " + std::to_string(n);
            expected[0] = "the stream's data";
            std::string bytes = source.bytes;
            auto file = std::make_shared<IO::StringBuffer>(bytes);
            Document doc(file, nullptr, nullptr, 3);
            auto edit = [&](int n, const std::string& text) {
                SwapablePtr<RawObject> object(doc.GetObjectPtr(Ref(numbers.at(n))));
                object.MarkModified();
                object->Raw().dictionary.Set("S", Str(text));
                expected[n] = text;
            };

            // Encrypting rewrites the whole file in place.
            edit(7, "changed before encrypting");
            ASSERT_TRUE(doc.EncryptDecrypt(c.handler()));
            doc.Save();
            EXPECT_FALSE(doc.IsModified());
            QpdfCheck(bytes, "user", "encrypted");
            ExpectPackedContent(*this, bytes, "user", numbers, expected);
            EXPECT_EQ(bytes.find("text 9)"), std::string::npos);

            // An incremental save of the encrypted file, then decrypting.
            edit(8, "changed while encrypted");
            doc.Save();
            QpdfCheck(bytes, "user", "incremental");
            ExpectPackedContent(*this, bytes, "user", numbers, expected);
            edit(9, "changed before decrypting");
            ASSERT_TRUE(doc.EncryptDecrypt(nullptr));
            doc.Save();
            QpdfCheck(bytes, "", "decrypted");
            ExpectPackedContent(*this, bytes, "", numbers, expected);

            // Save-as with another encryption goes to the new file only.
            const std::string before = bytes;
            std::string copy;
            ASSERT_TRUE(doc.EncryptDecrypt(c.handler()));
            doc.SaveTo(std::make_shared<IO::StringBuffer>(copy));
            EXPECT_EQ(bytes, before);
            QpdfCheck(copy, "user", "save-as");
            ExpectPackedContent(*this, copy, "user", numbers, expected);
            if (HasFatalFailure())
                return;
        }
}

} // namespace

// --- New documents ----------------------------------------------------------

namespace {

// A new document is set up as its users do: a page tree, the catalog
// pointing at it, a title in the information dictionary. Its first save
// writes a complete file, encrypted when asked, and later saves go on there.
TEST_F(TypedSaveTest, ANewDocumentSavesAndReopens)
{
    for (const bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted ? "encrypted" : "plain");
        const std::string password = encrypted ? "user" : "";
        Document doc(nullptr, 3);
        const ObjectNumber catalogNum = doc.catalog.GetObjNum(), infoNum = doc.docInfo.GetObjNum();
        SwapablePtr<RawObject> pages(new RawObject(Parse("<< /Type /Pages /Kids [] /Count 0 >>")));
        doc.AddNewObject(pages);
        SwapablePtr<RawObject> catalog(doc.GetObjectPtr(Ref(catalogNum)));
        catalog.MarkModified();
        catalog->Raw().dictionary.Set("Pages", Ref(pages.GetObjNum()));
        SwapablePtr<RawObject> info(doc.GetObjectPtr(Ref(infoNum)));
        info.MarkModified();
        info->Raw().dictionary.Set("Title", Str("A new document"));
        if (encrypted) {
            ASSERT_TRUE(doc.EncryptDecrypt(Rc4Handler()));
        }

        std::string bytes;
        doc.SaveTo(std::make_shared<IO::StringBuffer>(bytes));
        EXPECT_FALSE(doc.IsModified());
        QpdfCheck(bytes, password, "first save");
        {
            COS::Document::Ptr back = Reopen(bytes, password);
            EXPECT_EQ(back->IsEncrypted(), encrypted);
            EXPECT_EQ(back->GetCatalogObjNum(), catalogNum);
            EXPECT_EQ(back->ReadIndirectObject(catalogNum, 0)->dictionary.Get("Pages")->objNum, pages.GetObjNum());
            EXPECT_EQ(back->ReadIndirectObject(infoNum, 0)->dictionary.Get("Title")->value, "A new document");
        }

        info.MarkModified();
        info->Raw().dictionary.Set("Title", Str("Saved again"));
        doc.Save();
        QpdfCheck(bytes, password, "second save");
        EXPECT_EQ(Reopen(bytes, password)->ReadIndirectObject(infoNum, 0)->dictionary.Get("Title")->value,
                  "Saved again");
    }
}

// A file without an information dictionary gets one when a title is set.
TEST_F(TypedSaveTest, AnInformationDictionaryIsAddedToAFileWithoutOne)
{
    PdfBuilder b = CorvantaTest::SimpleDocument();
    b.ClassicXRef("/Size 4 /Root 1 0 R", {1, 2});
    std::string bytes = b.data;
    Document doc(std::make_shared<IO::StringBuffer>(bytes), nullptr, nullptr, 0);
    SwapablePtr<RawObject> info(doc.GetObjectPtr(Ref(doc.docInfo.GetObjNum())));
    info.MarkModified();
    info->Raw().dictionary.Set("Title", Str("Added"));
    doc.Save();
    QpdfCheck(bytes, "", "information dictionary added");
    COS::Document::Ptr back = Reopen(bytes, "");
    EXPECT_EQ(back->GetDocInfoObjNum(), doc.docInfo.GetObjNum());
    EXPECT_EQ(back->ReadIndirectObject(back->GetDocInfoObjNum(), 0)->dictionary.Get("Title")->value, "Added");
}

} // namespace

// --- Streams across a full rewrite -------------------------------------------

namespace {

// Samples of an 8 x 8 RGB image with some detail, so that a lossy filter
// would change them.
std::string Samples(int seed)
{
    std::string samples;
    for (int i = 0; i < 8 * 8 * 3; ++i)
        samples += static_cast<char>((i * 37 + seed * 11 + (i % 5) * 60) & 0xFF);
    return samples;
}

const char* const kImage = "/Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceRGB "
                           "/BitsPerComponent 8";

// Stored form of a stream: its data (decrypted, not decoded) and filters.
struct Stored {
    std::string data;
    COS::ObjectPtr filter;
};

Stored StoredOf(const COS::Document& doc, ObjectNumber n)
{
    const COS::ObjectPtr object = doc.ReadIndirectObject(n, 0);
    EXPECT_EQ(object->type, COS::OBJ_STREAM) << n;
    return {object->value, object->dictionary.Get("Filter")};
}

void ExpectSameStored(const Stored& expected, const Stored& actual, ObjectNumber n)
{
    EXPECT_TRUE(actual.data == expected.data)
        << n << ": " << actual.data.size() << " bytes, " << expected.data.size() << " expected";
    ASSERT_EQ(!actual.filter, !expected.filter) << n;
    if (expected.filter) {
        EXPECT_TRUE(actual.filter->IsEqual(*expected.filter)) << n;
    }
}

// Unchanged streams (a JPEG image, a Flate image, an uncompressed image, an
// uncompressed content stream) keep their stored data and filters through
// every full rewrite, encrypted or not; a changed image is encoded under the
// write settings (JPEG 2000 for 8-bit RGB from PDF 1.5 on) and from then on
// kept as well.
TEST_F(TypedSaveTest, UnchangedStreamsKeepTheirDataAcrossFullRewrites)
{
    std::string jpeg = Samples(1), flate = Samples(2);
    COS::ObjectPtr parms;
    COS::Filter::DCTEncode(jpeg, parms, 8, 8, 8, "DeviceRGB", 75);
    COS::Filter::FlateEncode(flate);
    PdfBuilder b("1.5");
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /Streams [4 0 R 5 0 R 6 0 R 7 0 R 8 0 R] >>");
    b.Object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    b.Object(3, "<< /Producer (test) >>");
    b.Stream(4, std::string(kImage) + " /Filter /DCTDecode", jpeg);
    b.Stream(5, std::string(kImage) + " /Filter /FlateDecode", flate);
    b.Stream(6, kImage, Samples(3));
    b.Stream(7, kImage, Samples(4));
    b.Stream(8, "", "0 0 m 10 10 l S");
    b.ClassicXRef("/Size 9 /Root 1 0 R /Info 3 0 R");
    std::map<ObjectNumber, Stored> stored;
    {
        COS::Document::Ptr source = Reopen(b.data, "");
        for (ObjectNumber n = 4; n <= 8; ++n)
            stored[n] = StoredOf(*source, n);
    }

    std::string bytes = b.data;
    Document doc(std::make_shared<IO::StringBuffer>(bytes), nullptr, nullptr, 0);
    SwapablePtr<RawObject> changed(doc.GetObjectPtr(Ref(7)));
    changed.MarkModified();
    changed->Raw().value = Samples(5);
    // Unchanged streams may be loaded (decoded) without being changed.
    for (ObjectNumber n : {4, 5, 6}) {
        SwapablePtr<RawObject> image(doc.GetObjectPtr(Ref(n)));
        EXPECT_EQ(image->Raw().value.size(), 8u * 8u * 3u) << n;
    }

    struct Step {
        const char* what;
        std::function<COS::SecurityHandler::Ptr()> handler;
        bool saveAs;
    } steps[] = {{"encrypted in place", Rc4Handler, false},
                 {"decrypted in place", [] { return COS::SecurityHandler::Ptr(); }, false},
                 {"saved as, AES streams", AesStreamsHandler, true}};
    std::string copy;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(doc.EncryptDecrypt(step.handler()));
        std::string& written = step.saveAs ? copy : bytes;
        if (step.saveAs)
            doc.SaveTo(std::make_shared<IO::StringBuffer>(copy));
        else
            doc.Save();
        const std::string password = doc.IsEncrypted() ? "user" : "";
        QpdfCheck(written, password, step.what);
        COS::Document::Ptr back = Reopen(written, password);
        for (ObjectNumber n : {4, 5, 6, 8})
            ExpectSameStored(stored[n], StoredOf(*back, n), n);

        const Stored image = StoredOf(*back, 7);
        if (stored[7].filter == nullptr) {
            // The first rewrite encodes the change.
            ASSERT_TRUE(image.filter);
            EXPECT_EQ(image.filter->value, "JPXDecode");
            stored[7] = image;
        }
        ExpectSameStored(stored[7], image, 7);
        COS::ObjectPtr decoded = back->ReadIndirectObject(7, 0);
        back->DecodeIndirectObject(*decoded);
        EXPECT_EQ(decoded->value.size(), 8u * 8u * 3u);
    }
}

} // namespace

// --- A full rewrite that fails -----------------------------------------------

namespace {

// A file whose writes can be made to fail, as on a full disk.
class FailingStream : public IO::StringBuffer {
public:
    explicit FailingStream(std::string& data) : IO::StringBuffer(data) {}
    bool fail = false;
    void PutChar(IO::int64 pos, char c) override { PutChars(pos, &c, 1); }
    void PutChars(IO::int64 pos, const Std::String& data) override { PutChars(pos, data.data(), data.size()); }
    void PutChars(IO::int64 pos, const void* data, std::size_t n) override
    {
        if (fail)
            throw Error(ERR_FILE_IO, CORVANTA_HERE);
        IO::StringBuffer::PutChars(pos, data, n);
    }
};

// A rewrite that fails while writing the file leaves the document working on
// its copy: the document stays modified, and the next save writes the whole
// file again, also when the encryption change was taken back meanwhile.
TEST_F(TypedSaveTest, AFailedRewriteIsRepairedByTheNextSave)
{
    PdfBuilder b = CorvantaTest::SimpleDocument();
    b.ClassicXRef("/Size 4 /Root 1 0 R /Info 3 0 R");
    std::string bytes = b.data;
    auto file = std::make_shared<FailingStream>(bytes);
    Document doc(file, nullptr, nullptr, 0);
    SwapablePtr<RawObject> info(doc.GetObjectPtr(Ref(3)));
    info.MarkModified();
    info->Raw().dictionary.Set("Title", Str("first"));

    ASSERT_TRUE(doc.EncryptDecrypt(Rc4Handler()));
    file->fail = true;
    EXPECT_EQ(CodeOf([&] { doc.Save(); }), ERR_FILE_IO);
    file->fail = false;
    ASSERT_TRUE(doc.EncryptDecrypt(nullptr));
    EXPECT_TRUE(doc.IsModified());

    info.MarkModified();
    info->Raw().dictionary.Set("Subject", Str("second"));
    doc.Save();
    EXPECT_FALSE(doc.IsModified());
    QpdfCheck(bytes, "", "saved after a failed rewrite");
    COS::Document::Ptr back = Reopen(bytes, "");
    const COS::ObjectPtr saved = back->ReadIndirectObject(3, 0);
    EXPECT_EQ(saved->dictionary.Get("Title")->value, "first");
    EXPECT_EQ(saved->dictionary.Get("Subject")->value, "second");

    // From here on saves are incremental on the file again.
    const std::string before = bytes;
    info.MarkModified();
    info->Raw().dictionary.Set("Keywords", Str("third"));
    doc.Save();
    EXPECT_EQ(bytes.compare(0, before.size(), before), 0);
    EXPECT_EQ(Reopen(bytes, "")->ReadIndirectObject(3, 0)->dictionary.Get("Keywords")->value, "third");
}

} // namespace
