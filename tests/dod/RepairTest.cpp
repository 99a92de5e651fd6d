// Rebuilding the table of a damaged file from its object headers.

#include "DocumentTestFiles.h"

#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/COS/Object.h"
#include "DOD/IO/StringBuffer.h"

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;
using namespace CorvantaTest;

namespace {

const std::string kTrailer = "trailer\n<< /Root 1 0 R /Info 3 0 R >>\n%%EOF\n";

std::int64_t PositionOf(const Document& doc, ObjectNumber n)
{
    const CRTEntry* e = Access::Entry(doc, n);
    return e ? e->position : -1;
}

} // namespace

TEST_F(DocumentTest, FileWithoutStartXRefIsRepaired)
{
    PdfBuilder b = SimpleDocument();
    b.Object(4, "(four)");
    auto doc = Open(b.data + kTrailer);
    EXPECT_TRUE(Access::Repaired(*doc));
    EXPECT_EQ(Access::StartXRef(*doc), -1);
    for (ObjectNumber n = 1; n <= 4; ++n) {
        const CRTEntry* e = Access::Entry(*doc, n);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->IsInUse());
        EXPECT_TRUE(e->IsModified());
        EXPECT_EQ(e->position, b.offsets[n]);
    }
    EXPECT_EQ(doc->ReadIndirectObject(4, 0)->value, "four");
    ExpectDODError([&] { Open(b.data + kTrailer, true); }, ERR_PDF_STRUCTURE);
}

TEST_F(DocumentTest, RepairLastHeaderWins)
{
    PdfBuilder b = SimpleDocument();
    b.Object(5, "(first)", 1);
    const std::int64_t later = b.Object(5, "(second)");
    auto doc = Open(b.data + kTrailer);
    EXPECT_EQ(PositionOf(*doc, 5), later);
    EXPECT_EQ(Access::Entry(*doc, 5)->genNum, 0);
    EXPECT_EQ(doc->ReadIndirectObject(5, 0)->value, "second");
}

TEST_F(DocumentTest, RepairHeaderForms)
{
    const struct {
        std::string text;
        ObjectNumber expected; // 0: not found
    } cases[] = {
        {"\n6 0 obj<< >>\nendobj\n", 6},        {"\n6 0 obj[1]\nendobj\n", 6},
        {"\n6 0 obj/Name\nendobj\n", 6},        {"\n6 0 obj%comment\n1\nendobj\n", 6},
        {"endobj12 0 obj\n(x)\nendobj\n", 12},  {"\n6 0 objx\n", 0},
        {"\n6\n\n0  \t obj\n(x)\nendobj\n", 6}, {"\n0 0 obj\n(zero)\nendobj\n", 0},
        {"\n6 x 0 obj\n(x)\nendobj\n", 0},      {"\n99999999999 0 obj\n(too large)\nendobj\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PdfBuilder b = SimpleDocument();
        b.data += c.text;
        auto doc = Open(b.data + kTrailer);
        std::vector<ObjectNumber> found;
        for (const CRTEntry& e : Access::Table(*doc))
            if (e.objNum > 3 && e.IsInUse())
                found.push_back(e.objNum);
        if (c.expected == 0)
            EXPECT_TRUE(found.empty() || found == std::vector<ObjectNumber>{4}); // 4: the info number if taken
        else
            EXPECT_EQ(found, std::vector<ObjectNumber>{c.expected});
        // Object 0 is never taken: the table holds exactly one entry 0.
        std::size_t zeros = 0;
        for (const CRTEntry& e : Access::Table(*doc))
            zeros += e.objNum == 0;
        EXPECT_EQ(zeros, 1u);
    }
}

TEST_F(DocumentTest, RepairLeavesOutGenerationsNoObjectCanHave)
{
    // The last generation an object in use can have is 65534; a header with
    // a greater one (however many digits) heads nothing the file can refer
    // to, and is left out of the table rather than taken for another
    // generation. Leading zeros do not count.
    const struct {
        const char* generation;
        bool listed;
    } cases[] = {{"65534", true},
                 {"0065534", true},
                 {"65535", false},
                 {"65536", false},
                 {"131072", false},
                 {"9223372036854775807", false},
                 {"99999999999999999999999", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.generation);
        PdfBuilder b = SimpleDocument();
        b.data += std::string("\n7 ") + c.generation + " obj\n(seven)\nendobj\n";
        auto doc = Open(b.data + kTrailer);
        const CRTEntry* entry = Access::Entry(*doc, 7);
        ASSERT_EQ(entry != nullptr, c.listed);
        if (entry) {
            EXPECT_EQ(entry->genNum, 65534);
            EXPECT_EQ(doc->ReadIndirectObject(7, 65534)->value, "seven");
        }
        EXPECT_EQ(doc->ReadIndirectObject(1, 0)->type, OBJ_DICTIONARY);
    }
}

TEST_F(DocumentTest, RepairTrailerRules)
{
    // "trailer<<" is a keyword followed by a delimiter; "xtrailer" is not one.
    PdfBuilder glued = SimpleDocument();
    glued.Object(4, "<< /Type /Catalog /Glued true >>");
    EXPECT_EQ(Open(glued.data + "trailer<< /Root 4 0 R >>\n")->GetCatalogObjNum(), 4u);
    EXPECT_EQ(Open(glued.data + "xtrailer << /Root 1 0 R >>\n")->GetCatalogObjNum(), 4u); // the newest typed one

    // The last usable trailer counts.
    PdfBuilder two = SimpleDocument();
    two.Object(4, "<< /Type /Catalog /Second true >>");
    auto doc = Open(two.data + "trailer\n<< /Root 1 0 R >>\n" + "trailer\n<< /Root 4 0 R /Info 3 0 R >>\n");
    EXPECT_EQ(doc->GetCatalogObjNum(), 4u);

    // A trailer read before the chain broke is kept.
    PdfBuilder kept = SimpleDocument();
    kept.Object(4, "<< /Type /Catalog /Other true >>");
    kept.data += "trailer\n<< /Root 4 0 R >>\n";
    const std::int64_t at = static_cast<std::int64_t>(kept.data.size());
    kept.data += "xref\n0 2\n0000000000 65535 f \n" + PdfBuilder::Entry(kept.offsets[1], 0, 'n') +
                 "trailer\n<< /Root 1 0 R /Info 3 0 R /Prev 999999 >>\n";
    kept.StartXRef(at);
    auto keptDoc = Open(kept.data);
    EXPECT_TRUE(Access::Repaired(*keptDoc));
    EXPECT_EQ(keptDoc->GetCatalogObjNum(), 1u);
    EXPECT_EQ(keptDoc->GetDocInfoObjNum(), 3u);
}

TEST_F(DocumentTest, RepairOfAFileWithCrossReferenceStreamsOnly)
{
    // A file whose trailer is a cross-reference stream that no longer
    // reads (its startxref is gone): the stream's dictionary names the
    // catalog, and the object stream's objects are found through it.
    PdfBuilder b("1.5");
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    const std::string pages = "<< /Type /Pages /Kids [] /Count 0 >> ";
    const std::string header = "2 0 3 " + std::to_string(pages.size()) + " ";
    const std::string bodies = pages + "<< /Producer (packed) >>";
    b.Stream(7, "/Type /ObjStm /N 2 /First " + std::to_string(header.size()), header + bodies);
    b.Stream(9, "/Type /XRef /Size 10 /W [1 2 1] /Root 1 0 R /Info 3 0 R", "damaged rows");
    auto doc = Open(b.data + "%%EOF\n");
    EXPECT_TRUE(Access::Repaired(*doc));
    EXPECT_EQ(doc->GetCatalogObjNum(), 1u);
    EXPECT_EQ(doc->ReadIndirectObject(2, 0)->dictionary.Get("Type")->value, "Pages");
    EXPECT_EQ(doc->ReadIndirectObject(3, 0)->dictionary.Get("Producer")->value, "packed");
    ExpectDODError([&] { doc->ReadIndirectObject(7, 0); }, ERR_OBJECT_NOT_FOUND);
}

TEST_F(DocumentTest, RepairedFileWithObjectStreamsIsSavedWithAStreamTable)
{
    // The file of the test above, its startxref gone: only a cross-reference
    // stream can list the objects the object stream holds, and the old
    // cross-reference stream is no object of the saved file.
    PdfBuilder b("1.5");
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    const std::string pages = "<< /Type /Pages /Kids [] /Count 0 >> ";
    const std::string header = "2 0 3 " + std::to_string(pages.size()) + " ";
    b.Stream(7, "/Type /ObjStm /N 2 /First " + std::to_string(header.size()), header + pages + "<< /Producer (p) >>");
    b.Stream(9, "/Type /XRef /Size 10 /W [1 2 1] /Root 1 0 R /Info 3 0 R", "damaged rows");
    std::string bytes = b.data + "%%EOF\n";
    {
        Document doc(std::make_shared<IO::StringBuffer>(bytes), false, nullptr, 0, Options());
        EXPECT_FALSE(doc.CheckIfIndirectObjectExists(9, 0));
        EXPECT_TRUE(doc.GetFormat().xrefStreams);
        doc.WriteIndirectObject(1, 0, *doc.ReadIndirectObject(1, 0));
        ASSERT_TRUE(doc.Finalize());
    }
    auto saved = Open(bytes, true);
    EXPECT_FALSE(Access::Repaired(*saved));
    EXPECT_EQ(saved->ReadIndirectObject(2, 0)->dictionary.Get("Type")->value, "Pages");
    EXPECT_EQ(saved->ReadIndirectObject(3, 0)->dictionary.Get("Producer")->value, "p");
    EXPECT_FALSE(saved->CheckIfIndirectObjectExists(9, 0));
}

TEST_F(DocumentTest, RepairTakesTheNewestTrailerThatNamesTheCatalog)
{
    // A linearized file cut off before its last startxref: its last trailer
    // holds only the size, the first page's names the catalog.
    PdfBuilder b = SimpleDocument();
    b.data += "trailer\n<< /Size 4 /Root 1 0 R /Info 3 0 R >>\nstartxref\n0\n%%EOF\n";
    b.Object(4, "(four)");
    b.data += "trailer\n<< /Size 5 >>\n";
    auto doc = Open(b.data);
    EXPECT_TRUE(Access::Repaired(*doc));
    EXPECT_EQ(doc->GetCatalogObjNum(), 1u);
    EXPECT_EQ(doc->GetDocInfoObjNum(), 3u);
    EXPECT_EQ(doc->ReadIndirectObject(4, 0)->value, "four");
}

TEST_F(DocumentTest, RepairOfAnEncryptedFileWithObjectStreams)
{
    // Written by this engine with cross-reference and object streams, RC4
    // encrypted: the key hashes the /ID, which only the cross-reference
    // stream's dictionary holds, and the objects in the (encrypted) object
    // stream can only be read once the key is known.
    std::string file;
    {
        auto writer = std::make_shared<StandardSecurityHandler>(
            "user", "owner", StandardSecurityHandler::kAllPermissions, true, true, true, SecurityHandler::KeyLength128);
        Document doc(std::make_shared<IO::StringBuffer>(file), false, {PDF_VERSION_1_7, true, true}, writer, 1, 0, 2, 0,
                     "", "", 0, Options());
        ObjectNumber n = 3, m = 4;
        GenerationNumber g = 0;
        doc.CreateIndirectObject(n, g, true);
        doc.CreateIndirectObject(m, g, true);
        Object catalog, info, pages, secret;
        catalog.MakeDictionary();
        catalog.dictionary.Set("Pages", std::make_shared<Object>(3, GenerationNumber(0)));
        doc.WriteIndirectObject(1, 0, catalog);
        info.MakeDictionary();
        doc.WriteIndirectObject(2, 0, info);
        pages.MakeDictionary();
        pages.dictionary.Set("Type", std::make_shared<Object>("Pages", true));
        doc.WriteIndirectObject(3, 0, pages);
        secret.MakeString("secret text");
        doc.WriteIndirectObject(4, 0, secret);
        ASSERT_TRUE(doc.Finalize());
    }
    auto intact = Open(file, true, std::make_shared<StandardSecurityHandler>("user"));
    ASSERT_NE(Access::Entry(*intact, 4)->container, 0u);
    // startxref pointing beyond the end: the table is rebuilt by the scan.
    std::string damaged = file;
    const std::size_t at = damaged.rfind("startxref") + 10;
    damaged.replace(at, damaged.find_first_of("\r\n", at) - at, "99999999");
    auto doc = Open(damaged, false, std::make_shared<StandardSecurityHandler>("user"));
    EXPECT_TRUE(Access::Repaired(*doc));
    ASSERT_TRUE(doc->IsEncrypted());
    EXPECT_EQ(doc->GetCatalogObjNum(), 1u);
    for (ObjectNumber n = 1; n <= 4; ++n)
        EXPECT_TRUE(doc->ReadIndirectObject(n, 0)->IsEqual(*intact->ReadIndirectObject(n, 0))) << n;
    EXPECT_EQ(doc->ReadIndirectObject(4, 0)->value, "secret text");
    ExpectDODError([&] { Open(damaged, false, std::make_shared<StandardSecurityHandler>("wrong")); },
                   ERR_PDF_WRONG_PASSWORD);
}

TEST_F(DocumentTest, StartXRefOnAnOrdinaryObjectHidesNothing)
{
    // The damaged offset lands on the catalog, on a stream that is no
    // cross-reference stream, and on a value: each stays an object of the
    // file, and the repair's trailer is the file's own.
    PdfBuilder b = SimpleDocument("1.5");
    b.Stream(4, "/Kind /Content", "0 0 m 10 10 l S");
    b.Object(5, "(five)");
    b.ClassicXRef("/Size 6 /Root 1 0 R /Info 3 0 R");
    for (const ObjectNumber target : {1u, 4u, 5u}) {
        SCOPED_TRACE(target);
        std::string damaged = b.data;
        const std::size_t at = damaged.rfind("startxref") + 10;
        damaged.replace(at, damaged.find('\n', at) - at, std::to_string(b.offsets[target]));
        auto doc = Open(damaged);
        EXPECT_TRUE(Access::Repaired(*doc));
        EXPECT_EQ(doc->GetCatalogObjNum(), 1u);
        EXPECT_EQ(doc->GetDocInfoObjNum(), 3u);
        for (ObjectNumber n = 1; n <= 5; ++n)
            EXPECT_TRUE(doc->CheckIfIndirectObjectExists(n, 0)) << n;
        EXPECT_EQ(doc->ReadIndirectObject(1, 0)->dictionary.Get("Pages")->objNum, 2u);
        EXPECT_FALSE(doc->IsSyntheticDefault(1, 0));
        EXPECT_EQ(doc->ReadIndirectObject(4, 0)->value, "0 0 m 10 10 l S");
    }
}

TEST_F(DocumentTest, TruncatedFilesEndCleanly)
{
    PdfBuilder b = SimpleDocument();
    b.Stream(4, "/Filter /FlateDecode", "not really flate");
    b.ClassicXRef("/Root 1 0 R /Info 3 0 R");
    // Every prefix either opens (repaired) or fails with a library error;
    // those that still hold the whole trailer open.
    const std::size_t trailerEnd = b.data.find(">>", b.data.rfind("trailer")) + 3;
    for (std::size_t n = 1; n < b.data.size(); n += 7) {
        const std::string prefix = b.data.substr(0, n);
        bool opened = false;
        try {
            auto doc = Open(prefix);
            opened = true;
            Document::References all;
            doc->GetExistingIndirectObjects(all, 0, 0);
            for (const auto& r : all) {
                try {
                    ObjectPtr o = doc->ReadIndirectObject(r.first, r.second);
                    if (o->type == OBJ_STREAM)
                        doc->DecodeIndirectObject(*o);
                } catch (const Error&) {
                }
            }
        } catch (const Error&) {
        }
        if (n >= trailerEnd) {
            EXPECT_TRUE(opened) << n;
        }
    }
}
