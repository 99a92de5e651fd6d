// Writing indirect objects: the bytes appended for one object, the catalog's
// and information dictionary's required entries, which objects go into the
// object stream being filled and when it is written, encryption of what is
// appended, and the refusals that leave the file untouched.

#include "DocumentTestFiles.h"

#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/ReaderWriter.h"
#include "DOD/IO/StringBuffer.h"
#include "DOD/Util/FileSystem.h"

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;
using namespace CorvantaTest;

namespace {

// The added space ends the last token, so a bare number or name is not cut off by the end of the
// input. The local copy is declared before the reader and so outlives it.
ObjectPtr Parse(const std::string& text)
{
    std::string copy = text + " ";
    auto in = std::make_shared<IO::ConstStringBuffer>(copy);
    ReaderWriter reader(in, nullptr, PDF_VERSION_1_7, false);
    return reader.ReadObject(false, true);
}

// Expected bytes are built with the library's own writer. The tests below therefore check what
// surrounds an object, not the syntax of its value. A dictionary ends in a space, as in "<< /Pages
// 2 0 R >> ".
std::string Serialized(const Object& o)
{
    std::string bytes;
    ReaderWriter writer(std::make_shared<IO::StringBuffer>(bytes), nullptr, PDF_VERSION_1_7, false);
    writer.WriteObject(o);
    return bytes;
}

// The files live as strings in m_files and the documents write straight into them, so a test can
// compare the bytes before and after a call without saving.
class WriteObjectTest : public DocumentTest {
protected:
    std::string& NewBytes(const std::string& initial = std::string())
    {
        m_files.push_back(initial);
        // Tests keep this reference, and a document writes through it, while further files are
        // added. m_files must therefore be a container whose push_back leaves existing elements in
        // place.
        return m_files.back();
    }

    // A file of the given version whose table lists objects 1 to 4; the
    // bytes stay with the test and grow with every write.
    std::string& File(const std::string& version = "1.4", bool endOfLine = true)
    {
        PdfBuilder b = SimpleDocument(version);
        b.Object(4, "<< /Kind /Four >>");
        // Object 5 has generation 1, in its own header and in its table entry below. Writing it as
        // generation 0 is then a mismatch for a number that does exist.
        b.Object(5, "<< /Kind /Five >>", 1);
        b.data += "xref\n0 6\n" + PdfBuilder::Entry(0, 65535, 'f');
        // The offset is found after the table has been added, and it is the value StartXRef
        // records. The first match is the table itself, as long as no object before it contains
        // that text.
        const std::int64_t at = static_cast<std::int64_t>(b.data.find("xref\n"));
        for (ObjectNumber n = 1; n <= 4; ++n)
            b.data += PdfBuilder::Entry(b.offsets[n], 0, 'n');
        b.data += PdfBuilder::Entry(b.offsets[5], 1, 'n');
        b.data += "trailer\n<< /Size 6 /Root 1 0 R /Info 3 0 R >>\n";
        b.StartXRef(at);
        // Dropping the last byte leaves a file that ends directly after %%EOF, so the writer has
        // to supply a line end of its own.
        if (!endOfLine)
            b.data.resize(b.data.size() - 1);
        m_files.push_back(b.data);
        return m_files.back();
    }

    Document::Ptr Writable(std::string& bytes, const Options& options = Options(),
                           SecurityHandler::Ptr handler = nullptr)
    {
        // The buffer works on the caller's string, which must outlive the document.
        return std::make_shared<Document>(std::make_shared<IO::StringBuffer>(bytes), false, handler, 0, options);
    }

    // A new stream-form document (1.5, uncompressed) with objects 3 to `last`
    // allocated.
    Document::Ptr NewStreamForm(std::string& bytes, ObjectNumber last, const Options& options = Options())
    {
        auto doc = std::make_shared<Document>(std::make_shared<IO::StringBuffer>(bytes), false,
                                              PDFFormat{PDF_VERSION_1_5, true, false}, nullptr, 0, 0, 0, 0, "", "", 0,
                                              options);
        // A new document has already used numbers 1 and 2, so the first number handed out is 3.
        // The check on num lets the tests write the numbers as literals.
        for (ObjectNumber n = 3; n <= last; ++n) {
            ObjectNumber num = 0;
            GenerationNumber gen = 0;
            doc->CreateIndirectObject(num, gen, false);
            EXPECT_EQ(num, n);
        }
        return doc;
    }
};

// Writing appends at once, and the table entry follows the newest copy. Nothing here calls Save.
TEST_F(WriteObjectTest, AppendedObjectBytesAndPosition)
{
    for (const bool endOfLine : {true, false}) {
        SCOPED_TRACE(endOfLine ? "file ends in a line feed" : "file ends in %%EOF");
        std::string& bytes = File("1.4", endOfLine);
        const std::size_t end = bytes.size();
        auto doc = Writable(bytes);
        const ObjectPtr value = Parse("<< /Kind /Changed /A [1 (two) /three] >>");
        doc->WriteIndirectObject(4, 0, *value);
        // Without a final line feed the object must not run into %%EOF, so CR LF comes first. The
        // entry then points past these two bytes, to the object number itself.
        const std::string separator = endOfLine ? "" : "\r\n";
        const std::string expected = separator + "4 0 obj\r\n" + Serialized(*value) + "\r\nendobj\r\n";
        EXPECT_EQ(bytes.substr(end), expected);
        EXPECT_EQ(Access::Entry(*doc, 4)->position, static_cast<std::int64_t>(end + separator.size()));
        EXPECT_TRUE(Access::Entry(*doc, 4)->IsModified());
        EXPECT_TRUE(doc->IsModified());
        // Reads find the new version before any save.
        EXPECT_EQ(doc->ReadIndirectObject(4, 0)->dictionary.Get("Kind")->value, "Changed");

        // Written twice: two copies, the entry at the second.
        const std::size_t second = bytes.size();
        // The first write ended in CR LF, so no separator is needed and the second copy starts
        // exactly at the old end.
        doc->WriteIndirectObject(4, 0, *Parse("<< /Kind /Again >>"));
        EXPECT_EQ(Access::Entry(*doc, 4)->position, static_cast<std::int64_t>(second));
        EXPECT_EQ(bytes.compare(second, 9, "4 0 obj\r\n"), 0);
        // The old copy is still in the file: a rewrite appends and never overwrites earlier bytes.
        EXPECT_NE(bytes.find("/Changed"), std::string::npos);
    }
}

TEST_F(WriteObjectTest, RefusalsLeaveTheFileAlone)
{
    std::string& bytes = File();
    auto doc = Writable(bytes);
    // Deleting object 4 raises its generation to 1. The "free entry" case asks for exactly that
    // generation, so being free is the one remaining reason to refuse it.
    doc->DeleteIndirectObject(4, 0);
    // Taken after the deletion, so that the comparison covers the refused writes alone.
    const std::string before = bytes;
    const Object value = *Parse("<< >>");
    struct Case {
        const char* what;
        std::function<void()> write;
        ErrorCode code;
        // The object number expected in the error's first entry. It is checked for
        // ERR_OBJECT_NOT_FOUND alone; the 0 in the other rows is not read.
        std::int64_t extra;
    } cases[] = {
        {"never allocated", [&] { doc->WriteIndirectObject(9, 0, value); }, ERR_OBJECT_NOT_FOUND, 9},
        {"free entry", [&] { doc->WriteIndirectObject(4, 1, value); }, ERR_OBJECT_NOT_FOUND, 4},
        {"wrong generation", [&] { doc->WriteIndirectObject(5, 0, value); }, ERR_OBJECT_NOT_FOUND, 5},
        {"number 0", [&] { doc->WriteIndirectObject(0, 0, value); }, ERR_OBJECT_NOT_FOUND, 0},
        {"reference value", [&] { doc->WriteIndirectObject(2, 0, Object(ObjectNumber(3), 0)); }, ERR_WRONG_PARAM, 0},
        {"internal, generation 65535", [&] { doc->WriteIndirectObjectInternal(2, 65535, value); }, ERR_WRONG_PARAM, 0},
    };
    for (const Case& c : cases) {
        try {
            c.write();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.Code(), c.code) << c.what;
            if (c.code == ERR_OBJECT_NOT_FOUND) {
                EXPECT_EQ(e.entries[0].sec, c.extra) << c.what;
            }
        }
        // Compared after each case, so that a stray byte is reported with the call that wrote it.
        EXPECT_EQ(bytes, before) << c.what;
    }
    // A read-only file takes no write.
    auto readOnly = Open(File());
    // This uses a file of its own, since the first one is still open for writing.
    ExpectDODError([&] { readOnly->WriteIndirectObject(2, 0, value); }, ERR_FILE_READ_ONLY);
}

TEST_F(WriteObjectTest, CatalogAndInformationDictionaryGetTheirRequiredEntries)
{
    std::string& bytes = File("1.4");
    auto doc = Writable(bytes);
    // The expected text below contains /1.4, so the document's version has to be settled before
    // anything else is compared.
    ASSERT_EQ(doc->GetFormat().version, PDF_VERSION_1_4);

    const ObjectPtr catalog = Parse("<< /Pages 2 0 R >>");
    // Noted again before each write, because the earlier copies stay in the file and would
    // otherwise be part of the comparison.
    std::size_t end = bytes.size();
    doc->WriteIndirectObject(1, 0, *catalog);
    EXPECT_EQ(bytes.substr(end), "1 0 obj\r\n<< /Pages 2 0 R /Type /Catalog /Version /1.4 >> \r\nendobj\r\n");
    EXPECT_EQ(Serialized(*catalog), "<< /Pages 2 0 R >> "); // the caller's object is unchanged

    // Already right: written as given. A higher or mistyped version is set
    // to the document's.
    const ObjectPtr right = Parse("<< /Type /Catalog /Version /1.4 /Pages 2 0 R >>");
    end = bytes.size();
    doc->WriteIndirectObject(1, 0, *right);
    EXPECT_EQ(bytes.substr(end), "1 0 obj\r\n" + Serialized(*right) + "\r\nendobj\r\n");
    // One value is higher than the document's version, one is a string and one a number; the last
    // two fail because the entry must be a name. The dictionary has no /Pages, so the output shows
    // that nothing beyond /Type and /Version is filled in.
    for (const char* version : {"/1.7", "(1.4)", "14"}) {
        end = bytes.size();
        doc->WriteIndirectObject(1, 0, *Parse(std::string("<< /Type /Catalog /Version ") + version + " >>"));
        EXPECT_EQ(bytes.substr(end), "1 0 obj\r\n<< /Type /Catalog /Version /1.4 >> \r\nendobj\r\n") << version;
    }

    // Taken from the library, so the test holds for any version of it.
    const std::string producer = GetLibraryNameVersionString();
    // The second dictionary has a name where a string belongs. Replacing the text alone would not
    // do, so the type is checked before the value.
    for (const char* info : {"<< /Producer (someone else) /Title (T) >>", "<< /Producer /Name /Title (T) >>"}) {
        const ObjectPtr value = Parse(info);
        doc->WriteIndirectObject(3, 0, *value);
        const ObjectPtr back = doc->ReadIndirectObject(3, 0);
        ASSERT_EQ(back->dictionary.Get("Producer")->type, OBJ_STRING) << info;
        EXPECT_EQ(back->dictionary.Get("Producer")->value, producer) << info;
        EXPECT_EQ(back->dictionary.Get("Title")->value, "T") << info;
        // As with the catalog, the entry is set on a copy and the caller's dictionary keeps its
        // own producer.
        EXPECT_NE(value->dictionary.Get("Producer")->value, producer);
    }
}

TEST_F(WriteObjectTest, MadeUpCatalogIsNotWrittenOverTheDamagedOne)
{
    // The catalog claims stream data that never ends: no "endstream", and
    // no "endobj" either.
    PdfBuilder b("1.3");
    b.Object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    b.Object(3, "<< >>");
    // The catalog comes last, so no later object supplies the "endobj" that would end its data.
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>\nstream\nno end");
    b.ClassicXRef("/Size 4 /Root 1 0 R /Info 3 0 R");
    // Both texts are 13 bytes long. The offsets in the finished table and the startxref value
    // therefore still hold, and the catalog is the one thing damaged.
    b.data.replace(b.data.find("no end\nendobj"), 13, "no end\nend-bj");
    std::string& bytes = NewBytes(b.data);
    auto doc = Writable(bytes);
    const ObjectPtr catalog = doc->ReadIndirectObject(1, 0);
    ASSERT_TRUE(doc->IsSyntheticDefault(1, 0));
    const std::string before = bytes;
    // Writing the default back would replace the table's link to the real catalog, whose bytes
    // might still be recovered.
    ExpectDODError([&] { doc->WriteIndirectObject(1, 0, *catalog); }, ERR_PDF_OBJECT_DAMAGED);
    EXPECT_EQ(bytes, before);
}

TEST_F(WriteObjectTest, WhatGoesIntoTheObjectStream)
{
    std::string& bytes = NewBytes();
    Options options;
    // Far more than this test writes, so a stream closes here because of what is written, not
    // because it is full.
    options.objectsPerStream = 200;
    auto doc = NewStreamForm(bytes, 6, options);
    ObjectNumber six = 6;
    GenerationNumber one = 1;
    // A number of generation 1.
    doc->DeleteIndirectObject(6, 0);
    doc->CreateIndirectObject(six, one, true);

    const std::size_t start = bytes.size();
    doc->WriteIndirectObject(3, 0, *Parse("<< /Kind /Three >>"));
    EXPECT_EQ(bytes.size(), start); // gathered, not appended
    const CRTEntry* three = Access::Entry(*doc, 3);
    // The stream gets its number when the first object is gathered, before any of its bytes are in
    // the file.
    const ObjectNumber objStm = three->container;
    EXPECT_NE(objStm, 0u);
    EXPECT_EQ(three->Index(), 0u);
    EXPECT_EQ(Access::Structural(*doc), std::vector<ObjectNumber>{objStm});
    // The number is taken but reserved for the file's own structure, so a caller asking for it as
    // an ordinary object is told that it does not exist.
    EXPECT_FALSE(doc->CheckIfIndirectObjectExists(objStm, 0));
    // Read back from the pending stream.
    EXPECT_EQ(doc->ReadIndirectObject(3, 0)->dictionary.Get("Kind")->value, "Three");

    // A stream, an object of generation 1 and the catalog are appended.
    Object stream;
    stream.MakeStream("data");
    doc->WriteIndirectObject(4, 0, stream);
    doc->WriteIndirectObject(6, 1, *Parse("(generation one)"));
    doc->WriteIndirectObject(1, 0, *Parse("<< /Type /Catalog /Pages 5 0 R >>"));
    // Container 0 marks an object that stands in the file by itself. An object stream can hold
    // neither streams nor objects of a generation other than 0; the catalog is kept out here as
    // well.
    for (ObjectNumber n : {1, 4, 6})
        EXPECT_EQ(Access::Entry(*doc, n)->container, 0u) << n;
    // The next small object still goes into the open stream.
    doc->WriteIndirectObject(5, 0, *Parse("[5]"));
    EXPECT_EQ(Access::Entry(*doc, 5)->container, objStm);
    EXPECT_EQ(Access::Entry(*doc, 5)->Index(), 1u);

    // Writing 3 again closes the stream (one version per stream) and starts
    // another one.
    doc->WriteIndirectObject(3, 0, *Parse("<< /Kind /Three2 >>"));
    EXPECT_NE(Access::Entry(*doc, 3)->container, objStm);
    EXPECT_EQ(Access::Entry(*doc, 3)->Index(), 0u);
    // Object 5 stays where it was gathered. Closing the stream writes it to the file but must not
    // move its members, so both old and new containers stay readable.
    EXPECT_EQ(Access::Entry(*doc, 5)->container, objStm);
    EXPECT_EQ(doc->ReadIndirectObject(5, 0)->array.Size(), 1u);
    EXPECT_EQ(doc->ReadIndirectObject(3, 0)->dictionary.Get("Kind")->value, "Three2");
    // The written stream: header pairs without end of line, /N and /First.
    const std::int64_t at = Access::Entry(*doc, objStm)->position;
    // The position is still 0 while a stream is pending, so this shows that it has been written
    // and guards the substr below.
    ASSERT_GT(at, 0);
    std::string tail = bytes.substr(static_cast<std::size_t>(at));
    auto in = std::make_shared<IO::ConstStringBuffer>(tail);
    ReaderWriter reader(in, nullptr, PDF_VERSION_1_5, false);
    // Skips the object number, the generation and the obj keyword, so that the next read returns
    // the stream.
    for (int i = 0; i < 3; ++i)
        reader.ReadObject(false, false);
    const ObjectPtr written = reader.ReadObject(false, false);
    ASSERT_EQ(written->type, OBJ_STREAM);
    EXPECT_EQ(written->dictionary.Get("Type")->value, "ObjStm");
    EXPECT_EQ(written->dictionary.Get("N")->ToInt(), 2);
    const std::string body3 = Serialized(*Parse("<< /Kind /Three >>"));
    // Each pair is an object number and an offset counted from /First. Object 3 starts at 0, and
    // object 5 starts where the 19 bytes of "<< /Kind /Three >> " end. The header is "3 0 5 19 ",
    // so /First is 9.
    const std::string header = "3 0 5 " + std::to_string(body3.size()) + " ";
    EXPECT_EQ(written->dictionary.Get("First")->ToInt(), static_cast<std::int64_t>(header.size()));
    EXPECT_EQ(written->value, header + body3 + Serialized(*Parse("[5]")));
}

// A stream is written when its last place is taken, not when the next object arrives.
TEST_F(WriteObjectTest, FullObjectStreamIsWrittenAtOnce)
{
    struct Case {
        std::uint16_t perStream;
        int objects;
        int streamsWritten; // before Finalize
    } cases[] = {{200, 199, 0}, {200, 200, 1}, {200, 201, 1}, {3, 7, 2}, {1, 4, 4}};
    // The expected number is objects / perStream, rounded down: 7 objects at 3 per stream give 2
    // written streams and one object still pending. The rows with 199, 200 and 201 objects sit on
    // both sides of the limit.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.perStream) + " per stream, " + std::to_string(c.objects) + " objects");
        std::string& bytes = NewBytes();
        Options options;
        options.objectsPerStream = c.perStream;
        auto doc = NewStreamForm(bytes, ObjectNumber(2 + c.objects), options);
        const std::size_t start = bytes.size();
        for (int i = 0; i < c.objects; ++i)
            doc->WriteIndirectObject(ObjectNumber(3 + i), 0, *Parse("(" + std::to_string(i) + ")"));
        int written = 0;
        // Counting the type name in the bytes works because these documents are not compressed.
        // The search starts after the file's own beginning.
        for (std::size_t at = bytes.find("/ObjStm", start); at != std::string::npos; at = bytes.find("/ObjStm", at + 1))
            ++written;
        EXPECT_EQ(written, c.streamsWritten);
        // The object after a full stream starts the next one at index 0.
        const CRTEntry* last = Access::Entry(*doc, ObjectNumber(2 + c.objects));
        // With 200 per stream, object 200 has index 199 and object 201 has index 0. With one per
        // stream the index is 0 each time.
        EXPECT_EQ(last->Index(), std::uint32_t((c.objects - 1) % c.perStream));
        // The read must work for objects in written streams and for those still being gathered.
        for (int i = 0; i < c.objects; ++i)
            ASSERT_EQ(doc->ReadIndirectObject(ObjectNumber(3 + i), 0)->value, std::to_string(i)) << i;
    }
    // Nothing gathered: flushing writes nothing.
    std::string& bytes = NewBytes();
    auto doc = NewStreamForm(bytes, 3);
    const std::string before = bytes;
    doc->FlushCompressedObjects();
    // Opening a stream and then flushing it empty must not leave an object stream without members
    // in the file.
    doc->CreateObjectStream();
    doc->FlushCompressedObjects();
    EXPECT_EQ(bytes, before);
}

TEST_F(WriteObjectTest, DocumentsWithoutStreamFormAppendEverything)
{
    // Object streams need PDF 1.5 and the stream form. The first format asks for the form in
    // version 1.4, the second has a later version but does not ask for it; either one alone is not
    // enough.
    for (const auto& format : {PDFFormat{PDF_VERSION_1_4, true, true}, PDFFormat{PDF_VERSION_1_7, false, false}}) {
        std::string& bytes = NewBytes();
        Document doc(std::make_shared<IO::StringBuffer>(bytes), false, format, nullptr, 0, 0, 0, 0, "", "", 0,
                     Options());
        ObjectNumber n = 0;
        GenerationNumber g = 0;
        doc.CreateIndirectObject(n, g, false);
        const std::size_t start = bytes.size();
        doc.WriteIndirectObject(n, g, *Parse("<< /Small true >>"));
        // The size grows during the call itself, so nothing was held back for a later flush.
        EXPECT_GT(bytes.size(), start);
        EXPECT_EQ(Access::Entry(doc, n)->container, 0u);
        EXPECT_TRUE(Access::Structural(doc).empty());
    }
}

TEST_F(WriteObjectTest, EncryptedFileGetsEncryptedCopies)
{
    std::string& bytes = NewBytes();
    auto handler = std::make_shared<StandardSecurityHandler>("user", "owner", StandardSecurityHandler::kAllPermissions,
                                                             true, true, true, SecurityHandler::KeyLength128);
    // The format is uncompressed on purpose. With compression the words searched for below would
    // be missing even from a file that was not encrypted.
    Document doc(std::make_shared<IO::StringBuffer>(bytes), false, PDFFormat{PDF_VERSION_1_4, false, false}, handler, 0,
                 0, 0, 0, "", "", 0, Options());
    ObjectNumber n = 0;
    GenerationNumber g = 0;
    doc.CreateIndirectObject(n, g, false);
    Object stream;
    stream.MakeStream("plain stream text");
    // Strings inside the dictionary are encrypted apart from the stream's data, so the object
    // carries readable text in both places.
    stream.dictionary.Set("Note", std::make_shared<Object>("plain string text", false));
    const Object original(stream);
    doc.WriteIndirectObject(n, g, stream);
    EXPECT_EQ(bytes.find("plain"), std::string::npos);
    // The caller may go on using the object after the write, so encryption has to work on a copy.
    EXPECT_TRUE(stream == original);
    const ObjectPtr back = doc.ReadIndirectObject(n, g);
    EXPECT_EQ(back->value, "plain stream text");
    EXPECT_EQ(back->dictionary.Get("Note")->value, "plain string text");
}

TEST_F(WriteObjectTest, FreeingAnEntryRaisesItsGeneration)
{
    std::string& bytes = NewBytes();
    auto doc = NewStreamForm(bytes, 3);
    ObjectNumber n = 3;
    GenerationNumber g = 7;
    // The number is freed and claimed again with generation 7, so the raised value of 8 can't be
    // confused with a fresh entry's 0 or 1.
    doc->DeleteIndirectObject(3, 0);
    doc->CreateIndirectObject(n, g, true);
    doc->CRTFreeEntry(3, 7);
    const CRTEntry* e = Access::Entry(*doc, 3);
    EXPECT_FALSE(e->IsInUse());
    EXPECT_EQ(e->genNum, 8);
    // Both places an object can have, in a container or at a position, are cleared. Otherwise a
    // later lookup could still reach the old object.
    EXPECT_EQ(e->container, 0u);
    EXPECT_EQ(e->position, 0);
    // Generation 8 matches the entry, so the refusal comes from its being free already. Freeing it
    // twice would raise the generation again.
    ExpectDODError([&] { doc->CRTFreeEntry(3, 8); }, ERR_INCONSISTENCY);
    ExpectDODError([&] { doc->CRTFreeEntry(42, 0); }, ERR_OBJECT_NOT_FOUND);
    // The setters refuse a free entry even when the generation is right, and a number that was
    // never allocated, so neither can bring an object into use.
    ExpectDODError([&] { doc->CRTSetObjPos(3, 8, 100); }, ERR_OBJECT_NOT_FOUND);
    ExpectDODError([&] { doc->CRTSetObjContainer(42, 0, 5, 1); }, ERR_OBJECT_NOT_FOUND);
}

} // namespace
