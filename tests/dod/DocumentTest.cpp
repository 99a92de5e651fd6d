// The file engine's document as a whole: opening (header, version, catalog,
// encryption checks), creating, number allocation, and reading objects.

#include "DocumentTestFiles.h"

#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/COS/Object.h"
#include "DOD/Util/FileSystem.h"

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;
using namespace CorvantaTest;

namespace {

// The builder is taken by value, so the table and trailer go onto a copy and the caller's builder
// can be used again. The default trailer names object 3 as the information dictionary; a builder
// without an object 3 needs a trailer of its own.
std::string WithXRef(PdfBuilder b, const std::string& trailer = "/Size 4 /Root 1 0 R /Info 3 0 R")
{
    b.ClassicXRef(trailer);
    return b.data;
}

} // namespace

TEST_F(DocumentTest, OpensClassicFileAndReadsItsObjects)
{
    auto doc = Open(WithXRef(SimpleDocument()));
    EXPECT_EQ(doc->GetCatalogObjNum(), 1u);
    EXPECT_EQ(doc->GetDocInfoObjNum(), 3u);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(doc->IsEncrypted());
    EXPECT_EQ(doc->GetFormat().version, PDF_VERSION_1_4);
    EXPECT_EQ(Access::StartXRef(*doc) > 0, true);

    // Object 2 is read by number and the catalog below through a reference object, so both
    // overloads of the read are covered.
    ObjectPtr pages = doc->ReadIndirectObject(2, 0);
    ASSERT_EQ(pages->type, OBJ_DICTIONARY);
    EXPECT_EQ(pages->dictionary.Get("Count")->ToInt(), 0);
    ObjectPtr catalog = doc->ReadIndirectObject(Object(1, 0));
    EXPECT_EQ(catalog->dictionary.Get("Pages")->type, OBJ_REFERENCE);
    EXPECT_FALSE(doc->IsSyntheticDefault(1, 0));

    // Every read is a fresh parse the caller owns.
    pages->dictionary.Set("Count", std::make_shared<Object>(5));
    EXPECT_EQ(doc->ReadIndirectObject(2, 0)->dictionary.Get("Count")->ToInt(), 0);
}

TEST_F(DocumentTest, HeaderAfterJunkIsFoundAndOffsetsStayAbsolute)
{
    PdfBuilder b = SimpleDocument();
    b.data = "junk before the header\n" + b.data;
    // The junk line is 22 characters and a newline, 23 bytes, so an object written at offset 15
    // now stands at 38. Moving the offsets makes the table count from the start of the file, not
    // from the header; startxref needs no such step, as ClassicXRef takes it from the lengthened
    // data.
    for (auto& o : b.offsets)
        o.second += 23;
    auto doc = Open(WithXRef(b));
    EXPECT_TRUE(Access::RewriteHeader(*doc));
    EXPECT_EQ(doc->ReadIndirectObject(2, 0)->type, OBJ_DICTIONARY);
}

// Two results are checked for each header: the version the engine works with and the text kept
// beside it. A well-formed 1.8 or 2.0 is read as 1.7 and its text kept; a malformed x.4 is also
// read as 1.7 but leaves no text; 0.9 is raised to 1.0.
TEST_F(DocumentTest, HeaderVersionOutsideTheTableIsReadAsTheNewest)
{
    const struct {
        const char* version;
        PDFVersion readAs;
        const char* newer; // kept to be written back
    } cases[] = {{"2.0", PDF_VERSION_1_7, "2.0"}, {"1.8", PDF_VERSION_1_7, "1.8"}, {"x.4", PDF_VERSION_1_7, ""},
                 {"1.?", PDF_VERSION_1_7, ""},    {"1.4", PDF_VERSION_1_4, ""},    {"0.9", PDF_VERSION_1_0, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        // The bytes are built outside the open, so that a failure in the loop can only come from
        // reading the version.
        const std::string bytes = WithXRef(SimpleDocument(c.version));
        auto doc = Open(bytes);
        EXPECT_EQ(doc->GetFormat().version, c.readAs);
        EXPECT_EQ(doc->GetFormat().newerVersion, c.newer);
    }
    // Strictly a damaged version is refused; a newer one is no damage.
    ExpectDODError([&] { Open(WithXRef(SimpleDocument("x.4")), true); }, ERR_PDF_SYNTAX);
    // The same strict flag that refuses x.4 lets 2.0 through, with the text still kept.
    EXPECT_EQ(Open(WithXRef(SimpleDocument("2.0")), true)->GetFormat().newerVersion, "2.0");
    ExpectDODError([&] { Open("no header at all, startxref 0"); }, ERR_PDF_STRUCTURE);
    // A null stream is a wrong argument, not a damaged file, hence a different error from the
    // empty file below.
    ExpectDODError([&] { Document(nullptr, false, nullptr, 0, Options()); }, ERR_WRONG_PARAM);
    // An empty file holds no PDF: damage, as a file without a header is.
    ExpectDODError([&] { Open(""); }, ERR_PDF_STRUCTURE);
}

TEST_F(DocumentTest, VersionComesFromHeaderAndCatalog)
{
    // The higher of the two versions wins: 1.4 with /Version /1.6 gives 1.6, and 1.6 with /Version
    // /1.4 stays 1.6. A 1.3 header keeps 1.3 whatever the catalog says, because the catalog is not
    // consulted below 1.4. Null and the integer 17 are passed over, and the reference 4 0 R is
    // followed to the name /1.7.
    const struct {
        const char* header;
        const char* catalogVersion; // entry text, empty for none
        PDFVersion expected;
    } cases[] = {
        {"1.3", "/Version /1.6", PDF_VERSION_1_3},  {"1.4", "/Version /1.6", PDF_VERSION_1_6},
        {"1.6", "/Version /1.4", PDF_VERSION_1_6},  {"1.4", "/Version null", PDF_VERSION_1_4},
        {"1.4", "/Version 4 0 R", PDF_VERSION_1_7}, {"1.5", "/Version 17", PDF_VERSION_1_5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.header) + " " + c.catalogVersion);
        PdfBuilder b(c.header);
        b.Object(1, std::string("<< /Type /Catalog /Pages 2 0 R ") + c.catalogVersion + " >>");
        b.Object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
        b.Object(3, "<< >>");
        // Written for every case, though only the case with /Version 4 0 R refers to it.
        b.Object(4, "/1.7");
        EXPECT_EQ(Open(WithXRef(b))->GetFormat().version, c.expected);
    }
    // A newer version in the catalog is read as the newest and kept.
    PdfBuilder b("1.4");
    b.Object(1, "<< /Type /Catalog /Version /2.0 >>");
    auto newer = Open(WithXRef(b, "/Root 1 0 R"));
    EXPECT_EQ(newer->GetFormat().version, PDF_VERSION_1_7);
    EXPECT_EQ(newer->GetFormat().newerVersion, "2.0");
    // The loop above passes over an integer /Version when reading tolerantly; here the same kind
    // of entry is a syntax error because the open is strict.
    PdfBuilder s("1.4");
    s.Object(1, "<< /Type /Catalog /Version 17 >>");
    ExpectDODError([&] { Open(WithXRef(s, "/Root 1 0 R"), true); }, ERR_PDF_SYNTAX);
}

TEST_F(DocumentTest, MissingOrUnreadableCatalog)
{
    // No /Root: the scan finds the object typed as the catalog; without
    // one there is no catalog.
    auto found = Open(WithXRef(SimpleDocument(), "/Size 4"));
    EXPECT_TRUE(Access::Repaired(*found));
    EXPECT_EQ(found->GetCatalogObjNum(), 1u);
    PdfBuilder none;
    // The table itself is sound here. What fails is the search for a catalog, since the one object
    // in the file is typed /Pages.
    none.Object(2, "<< /Type /Pages >>");
    ExpectDODError([&] { Open(WithXRef(none, "/Size 3")); }, ERR_PDF_STRUCTURE);

    // Below 1.4 the catalog is not consulted while opening: a missing one
    // passes the open, and reads give the default catalog.
    PdfBuilder old("1.3");
    old.Object(2, "<< /Type /Pages >>");
    old.Object(3, "<< >>");
    // This fragment is added straight to the data and not to the offsets, so the table lists
    // object 1 as free. The trailer's root, object 5, lies beyond the table's last number, 3.
    old.data += "1 0 obj garbage";
    auto doc = Open(WithXRef(old, "/Root 5 0 R /Info 3 0 R"));
    ObjectPtr catalog = doc->ReadIndirectObject(5, 0);
    EXPECT_EQ(catalog->dictionary.Get("Type")->value, "Catalog");
    // The default catalog does have a /Pages entry, holding null, so Get returns an object here
    // and not a null pointer.
    EXPECT_EQ(catalog->dictionary.Get("Pages")->type, OBJ_NULL);
    EXPECT_TRUE(doc->IsSyntheticDefault(5, 0));

    // From 1.4 on the same file fails with the reading error.
    PdfBuilder newer("1.4");
    newer.Object(2, "<< /Type /Pages >>");
    newer.Object(3, "<< >>");
    ExpectDODError([&] { Open(WithXRef(newer, "/Root 5 0 R /Info 3 0 R")); }, ERR_OBJECT_NOT_FOUND);
}

TEST_F(DocumentTest, ShiftedOffsetsAreRepairedWhenTheCatalogDoesNotRead)
{
    // Lines were inserted in front of the objects after the table was
    // written: the table reads, but every offset is short.
    PdfBuilder b = SimpleDocument();
    const std::size_t firstObject = static_cast<std::size_t>(b.offsets[1]);
    // The inserted line is 16 bytes and the offsets kept in the builder are not moved, so the
    // entry for object 1 now points at the inserted text and the others 16 bytes before their
    // objects. ClassicXRef runs afterwards and takes startxref from the longer data, so the table
    // itself is still found.
    b.data.insert(firstObject, "inserted 0 junk\n");
    b.ClassicXRef("/Size 4 /Root 1 0 R /Info 3 0 R");
    auto doc = Open(b.data);
    EXPECT_TRUE(Access::Repaired(*doc));
    EXPECT_EQ(doc->ReadIndirectObject(2, 0)->dictionary.Get("Type")->value, "Pages");
    EXPECT_FALSE(doc->IsSyntheticDefault(1, 0));
    // Strictly the damage is reported.
    ExpectDODError([&] { Open(b.data, true); }, ERR_PDF_STRUCTURE);
}

TEST_F(DocumentTest, DefaultsReplaceOnlyDamagedCatalogAndInformation)
{
    // The objects stand where the table says, but do not parse.
    PdfBuilder b("1.3");
    // None of the three dictionaries is closed, so parsing runs into endobj. The 1.3 header
    // matters: from 1.4 on, the open would read the catalog and meet the damage before the reads
    // below could be tried.
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R");
    b.Object(2, "<< /Type /Pages");
    b.Object(3, "<< /Producer (test)");
    b.ClassicXRef("/Size 4 /Root 1 0 R /Info 3 0 R");
    auto doc = Open(b.data);
    // Two entries, /Type and a null /Pages: the default catalog, not the damaged one, whose /Pages
    // was a reference.
    EXPECT_EQ(doc->ReadIndirectObject(1, 0)->dictionary.Size(), 2u);
    EXPECT_TRUE(doc->IsSyntheticDefault(1, 0));
    ObjectPtr info = doc->ReadIndirectObject(3, 0);
    ASSERT_EQ(info->dictionary.Size(), 1u);
    EXPECT_EQ(info->dictionary.Get("Producer")->value, GetLibraryNameVersionString());
    EXPECT_TRUE(doc->IsSyntheticDefault(3, 0));
    // Object 2 is neither the catalog nor the information dictionary, so no default stands in and
    // the parse error reaches the caller.
    EXPECT_THROW(doc->ReadIndirectObject(2, 0), Error);
    // With these flags the internal read reports the catalog's damage, where the public read above
    // returned the default.
    EXPECT_THROW(doc->ReadIndirectObjectInternal(1, 0, false, false, true), Error);
}

TEST_F(DocumentTest, EncryptionChecksAtOpen)
{
    // Builds a file whose object 3 is the encryption dictionary under test. Object 1 is a
    // dictionary with one entry and object 2 an empty one, which lets the /CF cases below refer to
    // either.
    const auto file = [](const std::string& encrypt) {
        PdfBuilder b("1.6");
        b.Object(1, "<< /Type /Catalog >>");
        b.Object(2, "<< >>");
        b.Object(3, encrypt);
        b.ClassicXRef("/Root 1 0 R /Info 2 0 R /Encrypt 3 0 R /ID [(0123456789abcdef) (0123456789abcdef)]");
        return b.data;
    };
    // /O and /U have the 32 bytes expected of them but match no password. ERR_PDF_WRONG_PASSWORD
    // therefore shows that the dictionary itself was accepted and only the password check failed,
    // while ERR_PDF_SYNTAX means it was refused earlier.
    const std::string standard = "/Filter /Standard /R 4 /O (0123456789abcdef0123456789abcdef) "
                                 "/U (0123456789abcdef0123456789abcdef) /P -4 ";
    auto handler = std::make_shared<StandardSecurityHandler>("");
    // No handler is passed here, so the open stops for want of one, although /V 2 is a known
    // method.
    ExpectDODError([&] { Open(file("<< /V 2 " + standard + ">>")); }, ERR_PDF_NO_SEC_HANDLER);
    ExpectDODError([&] { Open(file("<< /V /Two " + standard + ">>"), false, handler); }, ERR_PDF_SYNTAX);
    ExpectDODError([&] { Open(file("<< /V 7 " + standard + ">>"), false, handler); }, ERR_PDF_SYNTAX);
    // AES-256 (/V 5) opens; a dictionary without its /O, /U, /OE and /UE
    // is damaged, and /V 6 is no method at all.
    ExpectDODError([&] { Open(file("<< /V 5 /R 5 /Filter /Standard >>"), false, handler); }, ERR_PDF_SYNTAX);
    ExpectDODError([&] { Open(file("<< /V 6 " + standard + ">>"), false, handler); }, ERR_PDF_SYNTAX);
    ExpectDODError([&] { Open(file("<< /V 4 /CF 5 " + standard + ">>"), false, handler); }, ERR_PDF_SYNTAX);
    // /CF may be an object of its own, but must then be a dictionary.
    ExpectDODError([&] { Open(file("<< /V 4 /CF 2 0 R " + standard + ">>"), false, handler); }, ERR_PDF_WRONG_PASSWORD);
    ExpectDODError([&] { Open(file("<< /V 4 /CF 1 0 R " + standard + ">>"), false, handler); }, ERR_PDF_WRONG_PASSWORD);
    // An array that holds a reference to a dictionary is still an array, so it is refused like the
    // integer 5 above.
    ExpectDODError([&] { Open(file("<< /V 4 /CF [1 0 R] " + standard + ">>"), false, handler); }, ERR_PDF_SYNTAX);
    // An embedded-file filter other than the stream filter is read like any
    // other: these bytes hold no real password, which is what is left to fail.
    ExpectDODError(
        [&] {
            Open(file("<< /V 4 /StmF /StdCF /EFF /Identity /CF << /StdCF << /CFM /AESV2 >> >> " + standard + ">>"),
                 false, handler);
        },
        ERR_PDF_WRONG_PASSWORD);
}

TEST_F(DocumentTest, MissingInformationDictionaryGetsANumberWithoutMarkingModified)
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog >>");
    b.Object(2, "<< >>");
    b.Object(5, "<< >>");
    // The table has entries for 0, 1, 2 and 5 and the trailer has no /Info. The lowest unused
    // number is 3, and that is what the open gives the information dictionary.
    b.ClassicXRef("/Root 1 0 R", {1, 2, 5});
    auto doc = Open(b.data);
    // Opening is no edit: nothing would be saved, and the file may be reopened as it is.
    EXPECT_FALSE(doc->IsModified());
    // Finalize returns false because there is nothing to write, in line with the document being
    // unmodified.
    EXPECT_FALSE(doc->Finalize());
    EXPECT_EQ(doc->GetDocInfoObjNum(), 3u);
    EXPECT_EQ(doc->GetDocInfoGenNum(), 0);
    // Allocated, never written: the default dictionary stands in for it.
    EXPECT_TRUE(doc->ReadIndirectObject(3, 0)->dictionary.Get("Producer") != nullptr);
}

// Each failed open throws out of the constructor, after which no document is left to release its
// identifier. The fixture starts the layer anew for each test, so a single identifier lost in the
// 150 attempts would keep the last document from getting 1.
TEST_F(DocumentTest, FailedOpensGiveTheirIdentifiersBack)
{
    PdfBuilder none;
    none.Object(2, "<< /Type /Pages >>");
    for (int i = 0; i < 150; ++i)
        ExpectDODError([&] { Open(WithXRef(none, "/Size 3")); }, ERR_PDF_STRUCTURE);
    auto doc = Open(WithXRef(SimpleDocument()));
    EXPECT_EQ(Access::Id(*doc), 1u);
}

TEST_F(DocumentTest, CreatingWritesTheHeaderAndClaimsNumbers)
{
    std::string bytes;
    auto out = std::make_shared<IO::StringBuffer>(bytes);
    // The four zeros ask the document to choose the numbers: the catalog gets 1 and the
    // information dictionary 2. The header reaches the stream in the constructor, before any
    // object is written.
    Document doc(out, false, PDFFormat{PDF_VERSION_1_7, true, true}, nullptr, 0, 0, 0, 0, "", "", 5, Options());
    EXPECT_EQ(bytes, std::string("%PDF-1.7\r\n%\xE2\xE3\xCF\xD3\r\n"));
    EXPECT_EQ(doc.GetCatalogObjNum(), 1u);
    EXPECT_EQ(doc.GetDocInfoObjNum(), 2u);
    EXPECT_TRUE(doc.IsModified());
    std::string id0, id1;
    doc.GetID(id0, id1);
    EXPECT_EQ(id0.size(), 16u);
    EXPECT_EQ(id1.size(), 16u);
    EXPECT_NE(id0, id1);
    // Entry 0, the catalog and the information dictionary. Entry 0 can never be an object and is
    // marked by kNoGeneration.
    ASSERT_EQ(Access::Table(doc).size(), 3u);
    EXPECT_EQ(Access::Table(doc)[0].genNum, Document::kNoGeneration);

    std::string bytes2;
    Document explicitNums(std::make_shared<IO::StringBuffer>(bytes2), false, PDFFormat(), nullptr, 7, 0, 3, 0,
                          "0123456789abcdef", "fedcba9876543210", 0, Options());
    std::vector<ObjectNumber> numbers;
    for (const CRTEntry& e : Access::Table(explicitNums))
        numbers.push_back(e.objNum);
    // The numbers 7 and 3 were given in descending order, yet the table is sorted and holds
    // entries only for claimed numbers, with nothing for 1, 2 or 4 to 6.
    EXPECT_EQ(numbers, (std::vector<ObjectNumber>{0, 3, 7}));
}

TEST_F(DocumentTest, CreatingRefusesBadArguments)
{
    // Creating needs an empty stream, so a single byte already in it is enough for a refusal.
    // Every case below has a string of its own, and nothing written by one can affect the next.
    std::string full = "x";
    ExpectDODError(
        [&] {
            Document(std::make_shared<IO::StringBuffer>(full), false, PDFFormat(), nullptr, 0, 0, 0, 0, "", "", 0,
                     Options());
        },
        ERR_WRONG_PARAM);
    std::string empty;
    ExpectDODError(
        [&] {
            Document(std::make_shared<IO::StringBuffer>(empty), false, PDFFormat(), nullptr, 0, 0, 0, 0,
                     "0123456789abcdef", "", 0, Options());
        },
        ERR_WRONG_PARAM);
    // This stream is empty as required; it is refused because a ConstStringBuffer cannot be
    // written to.
    const std::string readOnlyBytes;
    ExpectDODError(
        [&] {
            Document(std::make_shared<IO::ConstStringBuffer>(readOnlyBytes), false, PDFFormat(), nullptr, 0, 0, 0, 0,
                     "", "", 0, Options());
        },
        ERR_WRONG_PARAM);
    std::string other;
    ExpectDODError(
        [&] {
            // Generation 65535 is refused for a claimed object, as it is for reads.
            Document(std::make_shared<IO::StringBuffer>(other), false, PDFFormat(), nullptr, 4, 65535, 0, 0, "", "", 0,
                     Options());
        },
        ERR_WRONG_PARAM);
}

TEST_F(DocumentTest, VersionTable)
{
    // Turning a version into text and back must give the same number for 0 to 7. Outside the table
    // both directions throw, even for 2.0, which a file's header may carry: reading it as 1.7 is
    // the work of the open, not of these functions.
    for (int v = 0; v <= 7; ++v)
        EXPECT_EQ(Document::GetVersionInt(Document::GetVersionStr(static_cast<PDFVersion>(v))), v);
    ExpectDODError([] { Document::GetVersionStr(static_cast<PDFVersion>(8)); }, ERR_WRONG_PARAM);
    ExpectDODError([] { Document::GetVersionInt("2.0"); }, ERR_WRONG_PARAM);
}

TEST_F(DocumentTest, AllocationFillsGapsThenAppends)
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog >>");
    b.Object(2, "<< >>");
    b.Object(5, "<< >>");
    // The trailer names object 2 as /Info. Without that the open would take number 3 for itself,
    // and the first number allocated below would be 4.
    b.ClassicXRef("/Root 1 0 R /Info 2 0 R", {1, 2, 5});
    auto doc = Open(b.data);
    std::vector<ObjectNumber> got;
    for (int i = 0; i < 3; ++i) {
        ObjectNumber n = 0;
        // Starts at 9 so that the check for 0 shows the call has set it.
        GenerationNumber g = 9;
        doc->CreateIndirectObject(n, g, false);
        EXPECT_EQ(g, 0);
        got.push_back(n);
    }
    // The gap between 2 and 5 gives 3 and 4; 5 is in use, so the next number is 6.
    EXPECT_EQ(got, (std::vector<ObjectNumber>{3, 4, 6}));
    EXPECT_TRUE(doc->IsModified());

    // Explicit numbers: in use or older generation refused.
    ObjectNumber n = 5;
    GenerationNumber g = 0;
    ExpectDODError([&] { doc->CreateIndirectObject(n, g, true); }, ERR_WRONG_PARAM);
    n = 0;
    ExpectDODError([&] { doc->CreateIndirectObject(n, g, true); }, ERR_WRONG_PARAM);
    n = Document::kMaxObjectNumber + 1;
    ExpectDODError([&] { doc->CreateIndirectObject(n, g, true); }, ERR_WRONG_PARAM);
    // An explicit number need not follow the last one: 40 is accepted while the highest in use is
    // 6. The object then counts as existing although no body was written for it.
    n = 40;
    doc->CreateIndirectObject(n, g, true);
    EXPECT_TRUE(doc->CheckIfIndirectObjectExists(40, 0));
}

TEST_F(DocumentTest, ReadsRefuseBadNumbersAndWrongHeaders)
{
    PdfBuilder b = SimpleDocument();
    b.Object(4, "(four)", 1);         // the table below says generation 0
    b.data += "6 0 obj << /A 1 >>\n"; // no endobj
    // The object was added by hand because Object would have closed it with endobj, so its offset
    // has to be looked up.
    b.offsets[6] = static_cast<std::int64_t>(b.data.rfind("6 0 obj"));
    b.data += "xref\n0 7\n0000000000 65535 f \n" + PdfBuilder::Entry(b.offsets[1], 0, 'n') +
              PdfBuilder::Entry(b.offsets[2], 0, 'n') + PdfBuilder::Entry(b.offsets[3], 0, 'n') +
              PdfBuilder::Entry(b.offsets[4], 0, 'n') + PdfBuilder::Entry(999999, 0, 'n') +
              PdfBuilder::Entry(b.offsets[6], 0, 'n') + "trailer << /Root 1 0 R /Info 3 0 R >>\n";
    // The search finds the table's own keyword, since the word startxref is not in the data until
    // this call appends it.
    b.StartXRef(static_cast<std::int64_t>(b.data.find("xref")));
    // Tolerantly the entries that miss their objects make the open rebuild
    // the table; strictly the reads fail.
    auto doc = Open(b.data);
    EXPECT_TRUE(Access::Repaired(*doc));
    ExpectDODError([&] { doc->ReadIndirectObject(0, 0); }, ERR_WRONG_PARAM);
    ExpectDODError([&] { doc->ReadIndirectObject(2, 65535); }, ERR_WRONG_PARAM);
    // Asking whether an object exists answers false for the numbers that make a read throw.
    EXPECT_FALSE(doc->CheckIfIndirectObjectExists(0, 0));
    EXPECT_FALSE(doc->CheckIfIndirectObjectExists(2, 65535));
    // The rebuilt table takes the generation from the object's own header, so object 4 is read as
    // generation 1 and not the 0 written in the table.
    EXPECT_EQ(doc->ReadIndirectObject(4, 1)->value, "four");
    ExpectDODError([&] { doc->ReadIndirectObject(5, 0); }, ERR_OBJECT_NOT_FOUND);
    ExpectDODError([&] { doc->ReadIndirectObject(7, 0); }, ERR_OBJECT_NOT_FOUND);
    // Object(5) is the integer 5, not a reference, so it names no object to read.
    ExpectDODError([&] { doc->ReadIndirectObject(Object(5)); }, ERR_WRONG_PARAM);
    EXPECT_EQ(doc->ReadIndirectObject(6, 0)->dictionary.Get("A")->ToInt(), 1);

    // The strict open succeeds because the catalog and the information dictionary are where the
    // table says. The three reads then fail for different reasons: object 4 has generation 1 in
    // its header, the offset 999999 for object 5 is past the end, and object 6 has no endobj.
    auto strictDoc = Open(b.data, true);
    ExpectDODError([&] { strictDoc->ReadIndirectObject(4, 0); }, ERR_PDF_STRUCTURE);
    ExpectDODError([&] { strictDoc->ReadIndirectObject(5, 0); }, ERR_PDF_STRUCTURE);
    ExpectDODError([&] { strictDoc->ReadIndirectObject(6, 0); }, ERR_PDF_STRUCTURE);
}

// A broken reference is removed from a dictionary but replaced by null in an array, where removal
// would shift the elements after it. /D thus keeps its four elements, and its nested dictionary is
// still at index 3, emptied of /E.
TEST_F(DocumentTest, BrokenReferencesAreDropped)
{
    PdfBuilder b = SimpleDocument();
    b.Object(4, "<< /A 99 0 R /B 2 0 R /C 98 0 R /D [1 99 0 R 2 << /E 97 0 R >>] >>");
    auto doc = Open(WithXRef(b, "/Root 1 0 R /Info 3 0 R"));
    ObjectPtr o = doc->ReadIndirectObject(4, 0);
    EXPECT_EQ(o->dictionary.Get("A"), nullptr);
    EXPECT_EQ(o->dictionary.Get("C"), nullptr);
    EXPECT_EQ(o->dictionary.Get("B")->type, OBJ_REFERENCE);
    const ObjectPtr d = o->dictionary.Get("D");
    ASSERT_EQ(d->array.Size(), 4u);
    EXPECT_EQ(d->array[1]->type, OBJ_NULL);
    EXPECT_EQ(d->array[3]->dictionary.Size(), 0u);
}

TEST_F(DocumentTest, ListingAndDeleting)
{
    auto doc = Open(WithXRef(SimpleDocument()));
    Document::References all;
    // A count of 0 means no limit. The list is replaced on each call, not added to: it goes from 3
    // references to 2, and to none when the start lies past the last object.
    doc->GetExistingIndirectObjects(all, 0, 0);
    EXPECT_EQ(all.size(), 3u);
    doc->GetExistingIndirectObjects(all, 0, 2);
    EXPECT_EQ(all.size(), 2u);
    doc->GetExistingIndirectObjects(all, 100, 0);
    EXPECT_TRUE(all.empty());

    // The catalog and the information dictionary cannot be deleted.
    ExpectDODError([&] { doc->DeleteIndirectObject(1, 0); }, ERR_WRONG_PARAM);
    ExpectDODError([&] { doc->DeleteIndirectObject(3, 0); }, ERR_WRONG_PARAM);
    doc->DeleteIndirectObject(Object(2, 0));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(doc->CheckIfIndirectObjectExists(2, 0));
    // Deleting raises the entry's generation from 0 to 1. A second delete with generation 0 then
    // finds no such object, while generation 1 matches an entry that is already free, which is a
    // different error.
    EXPECT_EQ(doc->CRTGetEntry(2).genNum, 1);
    ExpectDODError([&] { doc->DeleteIndirectObject(2, 0); }, ERR_OBJECT_NOT_FOUND);
    ExpectDODError([&] { doc->DeleteIndirectObject(2, 1); }, ERR_INCONSISTENCY);
    // The catalog's reference to the deleted pages is now broken.
    EXPECT_EQ(doc->ReadIndirectObject(1, 0)->dictionary.Get("Pages"), nullptr);
}

TEST_F(DocumentTest, SkeletonReadLeavesStreamDataOut)
{
    PdfBuilder b = SimpleDocument();
    b.Stream(4, "/Kind /Test", "stream content");
    auto doc = Open(WithXRef(b, "/Root 1 0 R /Info 3 0 R"));
    ObjectPtr full = doc->ReadIndirectObject(4, 0);
    EXPECT_EQ(full->value, "stream content");
    // The skeleton is still a stream with its dictionary, so its empty value says nothing about
    // the real length of the data.
    ObjectPtr skeleton = doc->ReadIndirectObjectSkeleton(4, 0);
    EXPECT_EQ(skeleton->type, OBJ_STREAM);
    EXPECT_TRUE(skeleton->value.empty());
    EXPECT_EQ(skeleton->dictionary.Get("Kind")->value, "Test");
}

// Object 4 gives itself as its /Length, so following the reference would mean reading the same
// stream again without end. The tolerant read still finds the three bytes, and the strict one
// throws. Object 5 is the ordinary case, its length of 3 coming from object 6.
TEST_F(DocumentTest, IndirectLengthThatLeadsBackToItsStream)
{
    PdfBuilder b = SimpleDocument();
    b.Object(4, "<< /Length 4 0 R >>\nstream\nabc\nendstream");
    b.Object(5, "<< /Length 6 0 R >>\nstream\nxyz\nendstream");
    b.Object(6, "3");
    auto doc = Open(WithXRef(b, "/Root 1 0 R /Info 3 0 R"));
    EXPECT_EQ(doc->ReadIndirectObject(4, 0)->value, "abc");
    EXPECT_EQ(doc->ReadIndirectObject(5, 0)->value, "xyz");
    auto strictDoc = Open(WithXRef(b, "/Root 1 0 R /Info 3 0 R"), true);
    EXPECT_THROW(strictDoc->ReadIndirectObject(4, 0), Error);
}
