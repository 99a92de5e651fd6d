// Loading cross-reference tables: classic sections, cross-reference
// streams, hybrid files, chains of updates, and the damage that sends a
// tolerant open to the repair scan.

#include "DocumentTestFiles.h"

#include "DOD/COS/Object.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <tuple>
#include <vector>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;
using namespace CorvantaTest;

namespace {

// Big-endian bytes of `value` in `width` bytes.
std::string BE(std::uint64_t value, int width)
{
    std::string out(static_cast<std::size_t>(width), '\0');
    // Fills from the last byte backwards, so BE(300, 2) gives 01 2C. Bits above the width are
    // dropped: BE(65535, 1) is the single byte FF.
    for (int k = width - 1; k >= 0; --k) {
        out[static_cast<std::size_t>(k)] = static_cast<char>(value & 0xFF);
        value >>= 8;
    }
    return out;
}

// One cross-reference stream entry.
std::string Row(int type, std::uint64_t f2, std::uint64_t f3, int w1, int w2, int w3)
{
    // A type width of 0 leaves the type out altogether, as /W [0 ...] demands, and `type` is then
    // ignored. Row(1, 300, 0, 1, 2, 1) gives the four bytes 01 01 2C 00.
    return (w1 ? BE(static_cast<std::uint64_t>(type), w1) : std::string()) + BE(f2, w2) + BE(f3, w3);
}

// Lists the numbers in the order of the table, leaving out free entries. The tests compare it with
// ascending lists, so it checks the order of the table too.
std::vector<ObjectNumber> InUse(const Document& doc)
{
    std::vector<ObjectNumber> out;
    for (const CRTEntry& e : Access::Table(doc))
        if (e.IsInUse())
            out.push_back(e.objNum);
    return out;
}

} // namespace

TEST_F(DocumentTest, IncrementalUpdatesNewestEntryWins)
{
    PdfBuilder b = SimpleDocument();
    b.Object(4, "(old four)");
    // ClassicXRef returns the position of the section it wrote, which the update below names as
    // /Prev.
    const std::int64_t first = b.ClassicXRef("/Size 5 /Root 1 0 R /Info 3 0 R");
    // Update: 4 freed, 5 added, 2 rewritten.
    b.Object(5, "(five)");
    // Writing object 2 again moves b.offsets[2] to the new copy, so the update's entry points
    // there while the older section keeps the old offset.
    b.Object(2, "<< /Type /Pages /Kids [] /Count 0 /Updated true >>");
    const std::int64_t at = static_cast<std::int64_t>(b.data.size());
    // Two subsections: "2 1" covers object 2, and "4 2" covers 4 and 5. Object 4 is marked free
    // with generation 1, which has to hide its in-use entry in the older section.
    b.data += "xref\n2 1\n" + PdfBuilder::Entry(b.offsets[2], 0, 'n') + "4 2\n" + PdfBuilder::Entry(0, 1, 'f') +
              PdfBuilder::Entry(b.offsets[5], 0, 'n') + "trailer\n<< /Size 6 /Root 1 0 R /Prev " +
              std::to_string(first) + " >>\n";
    b.StartXRef(at);
    auto doc = Open(b.data);
    EXPECT_EQ(Access::StartXRef(*doc), at);
    EXPECT_FALSE(doc->CheckIfIndirectObjectExists(4, 0));
    EXPECT_EQ(doc->ReadIndirectObject(5, 0)->value, "five");
    EXPECT_TRUE(doc->ReadIndirectObject(2, 0)->dictionary.Get("Updated")->ToBoolean());
    // /Info only in the older trailer: only the newest trailer counts.
    EXPECT_NE(doc->GetDocInfoObjNum(), 3u);
    // The number kept for the new information dictionary is no edit.
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(DocumentTest, ClassicSubsectionsAndTheirQuirks)
{
    // Object 3 is in the file but in neither subsection, so the expected list also shows that an
    // undamaged table is taken at its word and the file is not scanned for more objects.
    PdfBuilder b = SimpleDocument();
    b.Object(10, "(ten)");
    b.Object(11, "(eleven)");
    const std::int64_t at = static_cast<std::int64_t>(b.data.size());
    b.data += "xref\n0 3\n0000000000 65535 f \n" + PdfBuilder::Entry(b.offsets[1], 0, 'n') +
              PdfBuilder::Entry(b.offsets[2], 0, 'n') + "10 2\n" + PdfBuilder::Entry(b.offsets[10], 0, 'n') +
              PdfBuilder::Entry(b.offsets[11], 0, 'n') + "trailer << /Root 1 0 R /Info 2 0 R >>\n";
    b.StartXRef(at);
    auto doc = Open(b.data);
    EXPECT_EQ(InUse(*doc), (std::vector<ObjectNumber>{1, 2, 10, 11}));
    // Exactly one free-list head.
    EXPECT_EQ(Access::Table(*doc)[0].objNum, 0u);
    // The head of the free list is recognised by object number 0 and its special generation; the
    // next entry must already be another object.
    EXPECT_EQ(Access::Table(*doc)[0].genNum, Document::kNoGeneration);
    EXPECT_NE(Access::Table(*doc)[1].objNum, 0u);
}

TEST_F(DocumentTest, SubsectionOneOffIsRenumbered)
{
    PdfBuilder b = SimpleDocument();
    const std::int64_t at = static_cast<std::int64_t>(b.data.size());
    // The subsection claims to start at 1 although its first entry is the head of the free list,
    // which belongs to object 0. Read literally, objects 1 to 3 would become 2 to 4.
    b.data += "xref\n1 4\n0000000000 65535 f \n" + PdfBuilder::Entry(b.offsets[1], 0, 'n') +
              PdfBuilder::Entry(b.offsets[2], 0, 'n') + PdfBuilder::Entry(b.offsets[3], 0, 'n') +
              "trailer << /Root 1 0 R /Info 3 0 R >>\n";
    b.StartXRef(at);
    auto doc = Open(b.data);
    EXPECT_EQ(InUse(*doc), (std::vector<ObjectNumber>{1, 2, 3}));
    // The shift is corrected while the table is read, without the repair scan. A strict open
    // refuses the same bytes.
    EXPECT_FALSE(Access::Repaired(*doc));
    ExpectDODError([&] { Open(b.data, true); }, ERR_PDF_STRUCTURE);
}

TEST_F(DocumentTest, ClassicEntryDamage)
{
    // Offset 0 in use, where no object header stands: the scan decides,
    // and finds no object 4.
    {
        PdfBuilder b = SimpleDocument();
        const std::int64_t at = static_cast<std::int64_t>(b.data.size());
        // Entry 4 is in use at offset 0, where the file header stands and not an object.
        b.data += "xref\n0 5\n0000000000 65535 f \n" + PdfBuilder::Entry(b.offsets[1], 0, 'n') +
                  PdfBuilder::Entry(b.offsets[2], 0, 'n') + PdfBuilder::Entry(b.offsets[3], 0, 'n') +
                  PdfBuilder::Entry(0, 0, 'n') + "trailer << /Root 1 0 R /Info 3 0 R >>\n";
        b.StartXRef(at);
        auto doc = Open(b.data);
        // Object 4 may be absent from the rebuilt table or be listed as free; both mean that it
        // does not exist.
        const CRTEntry* e = Access::Entry(*doc, 4);
        EXPECT_TRUE(e == nullptr || !e->IsInUse());
        EXPECT_TRUE(Access::Repaired(*doc));
        EXPECT_EQ(InUse(*doc), (std::vector<ObjectNumber>{1, 2, 3}));
        ExpectDODError([&] { Open(b.data, true); }, ERR_PDF_SYNTAX);
    }
    // Two in-use entries with one offset: damage, repaired.
    {
        PdfBuilder b = SimpleDocument();
        const std::int64_t at = static_cast<std::int64_t>(b.data.size());
        // Object 2 is given the offset of object 1. Both entries look well formed on their own,
        // and only the comparison between them shows the damage.
        b.data += "xref\n0 4\n0000000000 65535 f \n" + PdfBuilder::Entry(b.offsets[1], 0, 'n') +
                  PdfBuilder::Entry(b.offsets[1], 0, 'n') + PdfBuilder::Entry(b.offsets[3], 0, 'n') +
                  "trailer << /Root 1 0 R /Info 3 0 R >>\n";
        b.StartXRef(at);
        auto doc = Open(b.data);
        EXPECT_TRUE(Access::Repaired(*doc));
        // After a repair there is no table in the file to build on, which -1 expresses.
        EXPECT_EQ(Access::StartXRef(*doc), -1);
        // The scan has found object 2 at its real place, not at the offset it shared with object
        // 1.
        EXPECT_EQ(doc->ReadIndirectObject(2, 0)->dictionary.Get("Type")->value, "Pages");
    }
    // A foreign token in an entry: damage, repaired.
    {
        PdfBuilder b = SimpleDocument();
        const std::int64_t at = static_cast<std::int64_t>(b.data.size());
        // The second entry ends in "q" where only "n" or "f" may stand.
        b.data += "xref\n0 2\n0000000000 65535 f \n0000000009 00000 q \ntrailer << /Root 1 0 R >>\n";
        b.StartXRef(at);
        EXPECT_TRUE(Access::Repaired(*Open(b.data)));
        ExpectDODError([&] { Open(b.data, true); }, ERR_PDF_STRUCTURE);
    }
    // A table without trailer ends the chain, naming no catalog: the scan
    // finds the object typed as one.
    {
        PdfBuilder b = SimpleDocument();
        const std::int64_t at = static_cast<std::int64_t>(b.data.size());
        // The word after the entries is not "trailer", so no dictionary follows and /Root stays
        // unknown.
        b.data += "xref\n0 2\n0000000000 65535 f \n" + PdfBuilder::Entry(b.offsets[1], 0, 'n') + "endtable\n";
        b.StartXRef(at);
        auto doc = Open(b.data);
        EXPECT_TRUE(Access::Repaired(*doc));
        EXPECT_EQ(doc->GetCatalogObjNum(), 1u);
        ExpectDODError([&] { Open(b.data, true); }, ERR_PDF_STRUCTURE);
    }
}

TEST_F(DocumentTest, StartXRefProblems)
{
    // An unreadable value: the scan rebuilds the table (strictly an error).
    PdfBuilder b = SimpleDocument();
    // The builder has written no table for this document, so the objects can only be found by
    // scanning.
    b.data += "startxref\nnothing\n%%EOF\n";
    EXPECT_TRUE(Access::Repaired(*Open(b.data)));
    ExpectDODError([&] { Open(b.data, true); }, ERR_PDF_SYNTAX);
    // Here the number is lacking entirely, and in the next case it is negative; neither is a
    // usable position.
    EXPECT_TRUE(Access::Repaired(*Open(SimpleDocument().data + "startxref\n")));
    EXPECT_TRUE(Access::Repaired(*Open(SimpleDocument().data + "startxref\n-5\n%%EOF")));

    PdfBuilder beyond = SimpleDocument();
    // The value is a proper number but lies far past the end of the data. The trailer keyword is
    // there for the repair to read.
    beyond.data += "trailer << /Root 1 0 R /Info 3 0 R >>\nstartxref\n999999\n%%EOF\n";
    auto doc = Open(beyond.data);
    EXPECT_TRUE(Access::Repaired(*doc));
    EXPECT_EQ(Access::StartXRef(*doc), -1);
    ExpectDODError([&] { Open(beyond.data, true); }, ERR_PDF_STRUCTURE);
}

TEST_F(DocumentTest, StartXRefOnWhiteSpaceBeforeTheSection)
{
    // Writers pad before the table; a startxref value pointing into the
    // padding reads, and is kept as the table's true position (what the
    // next update names as /Prev).
    PdfBuilder b = SimpleDocument();
    // startxref is made to name the first of eight padding bytes, six spaces and a line end, so
    // the table really begins at padding + 8.
    const std::int64_t padding = static_cast<std::int64_t>(b.data.size());
    b.data += "      \r\n";
    const std::int64_t at = static_cast<std::int64_t>(b.data.size());
    b.data += "xref\n0 4\n0000000000 65535 f \n" + PdfBuilder::Entry(b.offsets[1], 0, 'n') +
              PdfBuilder::Entry(b.offsets[2], 0, 'n') + PdfBuilder::Entry(b.offsets[3], 0, 'n') +
              "trailer << /Root 1 0 R /Info 3 0 R >>\n";
    b.StartXRef(padding);
    auto doc = Open(b.data);
    EXPECT_FALSE(Access::Repaired(*doc));
    // The corrected position is kept. A /Prev naming the padding would hand the inexact value on
    // to later readers.
    EXPECT_EQ(Access::StartXRef(*doc), at);
    EXPECT_EQ(InUse(*doc), (std::vector<ObjectNumber>{1, 2, 3}));
}

TEST_F(DocumentTest, PrevChainLoopingBackEnds)
{
    PdfBuilder b = SimpleDocument();
    const std::int64_t at = static_cast<std::int64_t>(b.data.size());
    // /Prev names the very section it stands in, the shortest possible loop. A reader without a
    // check for sections already read would not come to an end.
    b.data += "xref\n0 4\n0000000000 65535 f \n" + PdfBuilder::Entry(b.offsets[1], 0, 'n') +
              PdfBuilder::Entry(b.offsets[2], 0, 'n') + PdfBuilder::Entry(b.offsets[3], 0, 'n') +
              "trailer << /Root 1 0 R /Info 3 0 R /Prev " + std::to_string(at) + " >>\n";
    b.StartXRef(at);
    // A loop is damage: the scan rebuilds the table.
    auto doc = Open(b.data);
    EXPECT_TRUE(Access::Repaired(*doc));
    EXPECT_EQ(InUse(*doc), (std::vector<ObjectNumber>{1, 2, 3}));
    ExpectDODError([&] { Open(b.data, true); }, ERR_PDF_STRUCTURE);
}

TEST_F(DocumentTest, NewestTrailerWithoutRootIsRepaired)
{
    // The older trailer names the catalog, object 4; object 1 is typed as
    // one too.
    PdfBuilder b = SimpleDocument();
    // Two objects are typed as catalogs, so the type alone cannot settle which one counts.
    b.Object(4, "<< /Type /Catalog /Named true >>");
    const std::int64_t first = b.ClassicXRef("/Root 4 0 R /Info 3 0 R");
    // Object 1 is written again after the first table, which makes it the catalog nearest the end
    // of the file.
    b.Object(1, "<< /Type /Catalog /Newer true >>");
    const std::int64_t at = static_cast<std::int64_t>(b.data.size());
    // The newest section lists object 0 alone, and its trailer holds nothing but /Prev.
    b.data += "xref\n0 1\n0000000000 65535 f \ntrailer << /Prev " + std::to_string(first) + " >>\n";
    b.StartXRef(at);
    auto doc = Open(b.data);
    EXPECT_TRUE(Access::Repaired(*doc));
    // The catalog named by a trailer wins over one that is merely typed as such, even though
    // object 1 comes later in the file.
    EXPECT_EQ(doc->GetCatalogObjNum(), 4u);
    ExpectDODError([&] { Open(b.data, true); }, ERR_PDF_STRUCTURE);
}

TEST_F(DocumentTest, HugeCountsAreBoundedByTheFile)
{
    PdfBuilder b = SimpleDocument();
    const std::int64_t at = static_cast<std::int64_t>(b.data.size());
    // The first subsection claims four billion entries but has four, and the next header follows
    // at once. Reserving memory by the count would fail. The second begins at 9999999998, so its
    // three entries reach 9999999999 and then pass ten digits.
    b.data += "xref\n0 4000000000\n0000000000 65535 f \n" + PdfBuilder::Entry(b.offsets[1], 0, 'n') +
              PdfBuilder::Entry(b.offsets[2], 0, 'n') + PdfBuilder::Entry(b.offsets[3], 0, 'n') +
              "9999999998 99999999999\n" + PdfBuilder::Entry(b.offsets[3], 0, 'f') +
              PdfBuilder::Entry(b.offsets[2], 7, 'f') + PdfBuilder::Entry(b.offsets[1], 7, 'f') +
              "trailer << /Root 1 0 R /Info 3 0 R >>\n";
    b.StartXRef(at);
    auto doc = Open(b.data);
    // The entries of the second subsection are free, so they do not show up among the objects in
    // use.
    EXPECT_EQ(InUse(*doc), (std::vector<ObjectNumber>{1, 2, 3}));
    // Numbers beyond ten digits are not taken.
    EXPECT_EQ(Access::Table(*doc).back().objNum, Document::kMaxObjectNumber);
}

// --- Cross-reference streams ---------------------------------------------------

namespace {

// A file whose table is one cross-reference stream (object 9) with the given
// dictionary entries and rows; objects 1 to 3 as in SimpleDocument.
std::string XRefStreamFile(PdfBuilder b, const std::string& dict, const std::string& rows)
{
    // The builder is taken by value, so the caller's copy stays as it was and can serve for
    // several files. Stream returns the position of object 9, which becomes the startxref value.
    const std::int64_t at = b.Stream(9, "/Type /XRef " + dict, rows);
    b.StartXRef(at);
    return b.data;
}

} // namespace

TEST_F(DocumentTest, XRefStreamWithWidths121)
{
    PdfBuilder b = SimpleDocument();
    // The last field is one byte wide here, so 65535 is stored as 255. The row is still that of a
    // free object 0.
    std::string rows = Row(0, 0, 65535, 1, 2, 1);
    for (ObjectNumber n = 1; n <= 3; ++n)
        rows += Row(1, static_cast<std::uint64_t>(b.offsets[n]), 0, 1, 2, 1);
    // Object 4 is free with generation 3, to show that the third field of a free row is read as a
    // generation.
    rows += Row(0, 0, 3, 1, 2, 1);
    // Five rows of 1 + 2 + 1 bytes each. The check guards the test's own data, since a wrong
    // length would shift every later row.
    ASSERT_EQ(rows.size(), 20u);
    auto doc = Open(XRefStreamFile(b, "/Size 5 /W [1 2 1] /Root 1 0 R /Info 3 0 R", rows));
    EXPECT_EQ(InUse(*doc), (std::vector<ObjectNumber>{1, 2, 3}));
    EXPECT_EQ(Access::Entry(*doc, 4)->genNum, 3);
    // The format reports how the table was stored: as a stream, but without a filter.
    EXPECT_TRUE(doc->GetFormat().xrefStreams);
    EXPECT_FALSE(doc->GetFormat().compressXRef);
    // Header 1.4 with cross-reference streams: 1.5.
    EXPECT_EQ(doc->GetFormat().version, PDF_VERSION_1_5);
    // The cross-reference stream itself is structure.
    ExpectDODError([&] { doc->ReadIndirectObject(9, 0); }, ERR_OBJECT_NOT_FOUND);
}

TEST_F(DocumentTest, XRefStreamWithoutTypeField)
{
    PdfBuilder b = SimpleDocument();
    std::string rows = Row(1, 0, 0, 0, 2, 1); // object 0: offset 0, dropped
    // With a type width of 0 the type argument writes nothing. The reader has to take each row as
    // type 1, an object at an offset, which is the default of the format.
    for (ObjectNumber n = 1; n <= 3; ++n)
        rows += Row(1, static_cast<std::uint64_t>(b.offsets[n]), 0, 0, 2, 1);
    auto doc = Open(XRefStreamFile(b, "/Size 4 /W [0 2 1] /Root 1 0 R /Info 3 0 R", rows));
    EXPECT_EQ(InUse(*doc), (std::vector<ObjectNumber>{1, 2, 3}));
}

TEST_F(DocumentTest, XRefStreamIndexRanges)
{
    PdfBuilder b;
    b.Object(5, "<< /Type /Catalog >>");
    b.Object(6, "<< >>");
    b.Object(20, "(twenty)");
    // Three rows for three /Index pairs: "5 2" takes the first two for objects 5 and 6, "0 0"
    // takes none, and "20 1" takes the last. An empty range must not use up a row.
    const std::string rows = Row(1, static_cast<std::uint64_t>(b.offsets[5]), 0, 1, 2, 1) +
                             Row(1, static_cast<std::uint64_t>(b.offsets[6]), 0, 1, 2, 1) +
                             Row(1, static_cast<std::uint64_t>(b.offsets[20]), 0, 1, 2, 1);
    auto doc = Open(XRefStreamFile(b, "/Size 21 /W [1 2 1] /Index [5 2 0 0 20 1] /Root 5 0 R /Info 6 0 R", rows));
    EXPECT_EQ(InUse(*doc), (std::vector<ObjectNumber>{5, 6, 20}));
    EXPECT_EQ(doc->ReadIndirectObject(20, 0)->value, "twenty");
}

TEST_F(DocumentTest, XRefStreamDamage)
{
    PdfBuilder b = SimpleDocument();
    std::string rows = Row(0, 0, 65535, 1, 2, 1);
    for (ObjectNumber n = 1; n <= 3; ++n)
        rows += Row(1, static_cast<std::uint64_t>(b.offsets[n]), 0, 1, 2, 1);
    // Every damage here leaves a tolerant open without a trailer keyword
    // to repair from but the stream's own dictionary, which the repair
    // takes instead.
    const struct {
        // The cases in turn: a /W of two widths, a width of nine bytes, widths that are all zero,
        // no /Size, an /Index of odd length, and a row of the undefined type 3.
        const char* dict;
        std::string rows;
    } cases[] = {
        {"/Size 4 /W [1 2] /Root 1 0 R", rows},
        {"/Size 4 /W [1 9 1] /Root 1 0 R", rows},
        {"/Size 4 /W [0 0 0] /Root 1 0 R", rows},
        {"/W [1 2 1] /Root 1 0 R", rows},
        {"/Size 4 /W [1 2 1] /Index [0] /Root 1 0 R", rows},
        {"/Size 5 /W [1 2 1] /Root 1 0 R", rows + Row(3, 0, 0, 1, 2, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dict);
        const std::string file = XRefStreamFile(b, c.dict, c.rows);
        auto doc = Open(file);
        EXPECT_TRUE(Access::Repaired(*doc));
        EXPECT_EQ(doc->ReadIndirectObject(2, 0)->dictionary.Get("Type")->value, "Pages");
        // The strict open is only required to throw; the error code is left open.
        EXPECT_THROW(Open(file, true), Error);
    }
    // Data shorter than its entries: what is there stands.
    const std::string shortData = XRefStreamFile(b, "/Size 9 /W [1 2 1] /Root 1 0 R /Info 3 0 R", rows);
    auto doc = Open(shortData);
    EXPECT_FALSE(Access::Repaired(*doc));
    EXPECT_EQ(InUse(*doc), (std::vector<ObjectNumber>{1, 2, 3}));
    EXPECT_THROW(Open(shortData, true), Error);
}

TEST_F(DocumentTest, ObjectStreamsAreReadAndHidden)
{
    PdfBuilder b("1.5");
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    // Object stream 7 holds 2, 3 and 4 (index 0, 1, 2).
    const std::string bodies[] = {"<< /Type /Pages /Kids [] /Count 0 >>", "<< /Producer (packed) >>", "[1 2 3]"};
    // The header pairs each number with an offset counted from /First, not from the start of the
    // data. The first body and its space take 37 bytes, the second 25, so the header is "2 0 3 37
    // 4 62 " and /First is 14.
    std::string header, content;
    const ObjectNumber numbers[] = {2, 3, 4};
    for (int k = 0; k < 3; ++k) {
        header += std::to_string(numbers[k]) + " " + std::to_string(content.size()) + " ";
        content += bodies[k] + " ";
    }
    b.Stream(7, "/Type /ObjStm /N 3 /First " + std::to_string(header.size()), header + content);
    // Rows of type 2 name the containing stream and the index in it: object 2 is (7, 0), object 3
    // is (7, 1) and object 4 is (7, 2). Rows 5 and 6 are free, and row 7 gives the offset of the
    // stream itself.
    std::string rows = Row(0, 0, 65535, 1, 2, 1) + Row(1, static_cast<std::uint64_t>(b.offsets[1]), 0, 1, 2, 1);
    for (std::uint64_t k = 0; k < 3; ++k)
        rows += Row(2, 7, k, 1, 2, 1);
    rows +=
        Row(0, 0, 0, 1, 2, 1) + Row(0, 0, 0, 1, 2, 1) + Row(1, static_cast<std::uint64_t>(b.offsets[7]), 0, 1, 2, 1);
    const std::string file = XRefStreamFile(b, "/Size 8 /W [1 2 1] /Root 1 0 R /Info 3 0 R", rows);

    auto doc = Open(file);
    EXPECT_EQ(doc->ReadIndirectObject(4, 0)->array.Size(), 3u);
    EXPECT_EQ(doc->ReadIndirectObject(3, 0)->dictionary.Get("Producer")->value, "packed");
    EXPECT_EQ(doc->ReadIndirectObject(2, 0)->dictionary.Get("Type")->value, "Pages");
    // Three objects were read, but they share one stream, which is kept once.
    EXPECT_EQ(Access::KeptObjectStreams(*doc), 1u);
    // Object 9 counts as structure although /Size 8 leaves it out of the table. Both numbers
    // behave like objects that do not exist, for reading as well as for deleting.
    EXPECT_EQ(Access::Structural(*doc), (std::vector<ObjectNumber>{7, 9}));
    ExpectDODError([&] { doc->ReadIndirectObject(7, 0); }, ERR_OBJECT_NOT_FOUND);
    EXPECT_FALSE(doc->CheckIfIndirectObjectExists(7, 0));
    Document::References all;
    doc->GetExistingIndirectObjects(all, 0, 0);
    // Objects 1 to 4: the one stored plainly and the three packed ones, without the two
    // structures.
    EXPECT_EQ(all.size(), 4u);
    ExpectDODError([&] { doc->DeleteIndirectObject(7, 0); }, ERR_OBJECT_NOT_FOUND);

    // Without keeping, every read decodes again, with the same result.
    Options noKeep;
    noKeep.keepObjectStreams = false;
    auto unkept = Open(file, false, nullptr, 0, noKeep);
    EXPECT_EQ(unkept->ReadIndirectObject(4, 0)->array.Size(), 3u);
    EXPECT_EQ(Access::KeptObjectStreams(*unkept), 0u);
}

// A file of many object streams, as TeX and LibreOffice write long
// documents (thousands of them): reading every object keeps only the
// streams read last, each of which holds a temporary file open, so that the
// process does not run out of file descriptors; an object of a stream that
// was let go is read again from the file.
TEST_F(DocumentTest, ManyObjectStreamsKeepFewFilesOpen)
{
    // Objects 3 to 122 are packed one to a stream, the streams are 123 to 242, and the
    // cross-reference stream is 243.
    constexpr ObjectNumber kObjects = 120, kFirst = 3, kFirstStream = kFirst + kObjects;
    PdfBuilder b("1.5");
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    for (ObjectNumber k = 0; k < kObjects; ++k) {
        // With a single object per stream, reading the objects in order needs another stream each
        // time, which is the hardest case for the store of kept streams.
        const std::string header = std::to_string(kFirst + k) + " 0 ";
        b.Stream(kFirstStream + k, "/Type /ObjStm /N 1 /First " + std::to_string(header.size()),
                 header + "(object " + std::to_string(kFirst + k) + ")");
    }
    const ObjectNumber xref = kFirstStream + kObjects;
    std::string rows = Row(0, 0, 65535, 1, 4, 2);
    for (ObjectNumber n = 1; n <= 2; ++n)
        rows += Row(1, static_cast<std::uint64_t>(b.offsets[n]), 0, 1, 4, 2);
    // The rows carry no numbers, so they must follow the object numbers: 0, then 1 and 2, the
    // packed objects, their streams, and last the table itself, 244 rows in all.
    for (ObjectNumber k = 0; k < kObjects; ++k)
        rows += Row(2, kFirstStream + k, 0, 1, 4, 2);
    for (ObjectNumber k = 0; k < kObjects; ++k)
        rows += Row(1, static_cast<std::uint64_t>(b.offsets[kFirstStream + k]), 0, 1, 4, 2);
    // The table's own row needs its position before it is written. Nothing is appended in between,
    // so the present end of the data is where Stream will place it.
    rows += Row(1, b.data.size(), 0, 1, 4, 2);
    b.StartXRef(b.Stream(xref, "/Type /XRef /Size " + std::to_string(xref + 1) + " /W [1 4 2] /Root 1 0 R", rows));

    const auto openFiles = [] {
        // Counts the entries of /proc/self/fd, so this test depends on Linux. Listing the
        // directory takes a descriptor of its own, but it does so in both counts and cancels out.
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                             std::filesystem::directory_iterator());
    };
    // Taken before the document is opened, so whatever the document holds open counts towards the
    // limit.
    const auto before = openFiles();
    auto doc = Open(b.data);
    const auto text = [&](ObjectNumber n) { return doc->ReadIndirectObject(n, 0)->value; };
    for (ObjectNumber k = 0; k < kObjects; ++k)
        ASSERT_EQ(text(kFirst + k), "object " + std::to_string(kFirst + k));
    EXPECT_LE(Access::KeptObjectStreams(*doc), 32u);
    EXPECT_LE(openFiles(), before + 32);
    // At most 32 of the 120 streams are still kept, so the first object's stream has to be decoded
    // again, while the last one was read most recently.
    EXPECT_EQ(text(kFirst), "object " + std::to_string(kFirst));
    EXPECT_EQ(text(kFirst + kObjects - 1), "object " + std::to_string(kFirst + kObjects - 1));
    EXPECT_GE(Access::KeptObjectStreams(*doc), 2u);
}

// A table that leaves out a structure of the file (a /Size that does not
// count the cross-reference stream itself, as pdfTeX 1.40.7 wrote; an object
// stream past the listed rows): new objects never take that number, so each
// one can be written and read back.
TEST_F(DocumentTest, NewObjectsNeverTakeTheNumberOfAnUnlistedStructure)
{
    struct Case {
        const char* name;
        // Adds object stream 6 holding object 4, with neither of the two structures listed.
        bool objectStream;
        // Gives the cross-reference stream a row for itself, one beyond what /Size admits.
        bool ownRow;
        const char* size;
    };
    const Case cases[] = {
        {"the cross-reference stream past /Size", false, false, "/Size 4"},
        {"its own row past /Size", false, true, "/Size 9"},
        {"an object stream past /Size", true, false, "/Size 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdfBuilder b = SimpleDocument("1.5");
        std::string rows = Row(0, 0, 65535, 1, 2, 1);
        for (ObjectNumber n = 1; n <= 3; ++n)
            rows += Row(1, static_cast<std::uint64_t>(b.offsets[n]), 0, 1, 2, 1);
        if (c.ownRow) { // the stream's own row one past /Size, as pdfTeX 1.40.7 wrote
            // Free rows for 4 to 8, so that the next row falls on number 9. With /Size 9 the table
            // ends at 8, and that row is surplus.
            for (int n = 4; n < 9; ++n)
                rows += Row(0, 0, 0, 1, 2, 1);
            // The end of the data is where XRefStreamFile will write object 9 next, so the row is
            // correct apart from lying past /Size.
            rows += Row(1, static_cast<std::uint64_t>(b.data.size()), 0, 1, 2, 1);
        }
        if (c.objectStream) {
            // Object stream 6 holds object 4; neither 6 nor 9 is listed.
            const std::string header = "4 0 ";
            b.Stream(6, "/Type /ObjStm /N 1 /First " + std::to_string(header.size()), header + "(packed) ");
            rows += Row(2, 6, 0, 1, 2, 1);
        }
        std::string bytes = XRefStreamFile(b, std::string(c.size) + " /W [1 2 1] /Root 1 0 R /Info 3 0 R", rows);
        // Opened over a writable buffer, because the loop below writes objects as well as reading
        // them.
        auto doc = std::make_shared<Document>(std::make_shared<IO::StringBuffer>(bytes), false, nullptr, 0, Options());
        // Taken before any object is created, so it holds the structures found while loading.
        const std::vector<ObjectNumber> structural = Access::Structural(*doc);
        // Eight numbers are enough to meet both structures: counting on from 4 would give 4 to 11,
        // which runs over 6 and 9.
        for (int k = 0; k < 8; ++k) {
            ObjectNumber n = 0;
            GenerationNumber g = 0;
            doc->CreateIndirectObject(n, g, false);
            EXPECT_FALSE(std::count(structural.begin(), structural.end(), n)) << n;
            Object value;
            value.MakeString("new " + std::to_string(k));
            doc->WriteIndirectObject(n, g, value);
            // Reading back at once shows that the new number does not count as structure, for
            // which a read would fail as not found.
            EXPECT_EQ(doc->ReadIndirectObject(n, g)->value, "new " + std::to_string(k)) << n;
        }
        // The objects that were there before are untouched by the writes.
        EXPECT_EQ(doc->ReadIndirectObject(3, 0)->dictionary.Get("Producer")->value, "test");
        if (c.objectStream) {
            EXPECT_EQ(doc->ReadIndirectObject(4, 0)->value, "packed");
        }
    }
}

TEST_F(DocumentTest, CompressedObjectDamage)
{
    PdfBuilder b("1.5");
    b.Object(1, "<< /Type /Catalog >>");
    // The header names 5 where object 4 is expected at index 1; object 6's
    // offset runs past the data.
    const std::string header = "2 0 5 4 6 900 ";
    b.Stream(7, "/Type /ObjStm /N 3 /First " + std::to_string(header.size()), header + "(a) (b) ");
    // Object stream 8 claims to lie inside object stream 7.
    std::string rows = Row(0, 0, 65535, 1, 2, 1) + Row(1, static_cast<std::uint64_t>(b.offsets[1]), 0, 1, 2, 1) +
                       Row(2, 7, 0, 1, 2, 1) + Row(0, 0, 0, 1, 2, 1) + Row(2, 7, 1, 1, 2, 1) + Row(2, 8, 0, 1, 2, 1) +
                       Row(2, 7, 2, 1, 2, 1) + Row(1, static_cast<std::uint64_t>(b.offsets[7]), 0, 1, 2, 1) +
                       Row(2, 7, 9, 1, 2, 1);
    // The table itself is well formed, so the file opens, and the faults appear only when the
    // objects concerned are read. Object 2 shows that its damaged neighbours do not spoil a sound
    // entry.
    auto doc = Open(XRefStreamFile(b, "/Size 9 /W [1 2 1] /Root 1 0 R /Info 2 0 R", rows));
    EXPECT_EQ(doc->ReadIndirectObject(2, 0)->value, "a");
    // Row 4 says index 1 of stream 7, but the header names object 5 there. Returning "(b)" would
    // hand out another object's value.
    ExpectDODError([&] { doc->ReadIndirectObject(4, 0); }, ERR_PDF_SYNTAX);
    ExpectDODError([&] { doc->ReadIndirectObject(6, 0); }, ERR_PDF_STRUCTURE);
    // Row 5 points into stream 8, which row 8 places inside stream 7. An object stream has to be
    // stored plainly, so the lookup stops with an error and does not descend.
    ExpectDODError([&] { doc->ReadIndirectObject(5, 0); }, ERR_PDF_STRUCTURE);
}

TEST_F(DocumentTest, HybridFile)
{
    PdfBuilder b = SimpleDocument();
    b.Object(5, "(only in the stream)");
    const std::string rows = Row(1, static_cast<std::uint64_t>(b.offsets[5]), 0, 1, 2, 1);
    // The stream covers object 5 alone through /Index [5 1], and it names no /Root; that comes
    // from the classic trailer.
    const std::int64_t stm = b.Stream(9, "/Type /XRef /Size 6 /W [1 2 1] /Index [5 1]", rows);
    const std::int64_t at = static_cast<std::int64_t>(b.data.size());
    // The classic section stops at object 3. A reader that ignores /XRefStm would not find object
    // 5.
    b.data += "xref\n0 4\n0000000000 65535 f \n" + PdfBuilder::Entry(b.offsets[1], 0, 'n') +
              PdfBuilder::Entry(b.offsets[2], 0, 'n') + PdfBuilder::Entry(b.offsets[3], 0, 'n') +
              "trailer << /Size 6 /Root 1 0 R /Info 3 0 R /XRefStm " + std::to_string(stm) + " >>\n";
    b.StartXRef(at);
    auto doc = Open(b.data);
    EXPECT_TRUE(Access::Hybrid(*doc));
    EXPECT_TRUE(doc->GetFormat().xrefStreams);
    EXPECT_EQ(doc->ReadIndirectObject(5, 0)->value, "only in the stream");
    // The entries of both tables end up in one, in order of their numbers.
    EXPECT_EQ(InUse(*doc), (std::vector<ObjectNumber>{1, 2, 3, 5}));
}

// Entries are read the same whether written in the table's own twenty-byte
// form or loosely (short numbers, other white space, an entry at the end of
// the data before "trailer"): both tables give the same entries.
TEST_F(DocumentTest, LooseAndTwentyByteEntriesGiveOneTable)
{
    // Builds a document around the given entry lines, in which "@2p" stands for the ten-digit
    // offset of object 2 and "@2" for the same offset without leading zeros. Returns the loaded
    // table as tuples, which compare by value.
    const auto table = [this](const std::string& entries) {
        PdfBuilder b = SimpleDocument();
        const std::int64_t at = static_cast<std::int64_t>(b.data.size());
        std::string text = entries;
        for (int k = 1; k <= 3; ++k) {
            const std::string mark = "@" + std::to_string(k);
            // The first ten characters of a twenty-byte entry are its zero-padded offset.
            const std::string padded = PdfBuilder::Entry(b.offsets[k], 0, 'n').substr(0, 10);
            const std::string plain = std::to_string(b.offsets[k]);
            // The padded marks go first, because "@1" is also the beginning of "@1p" and would
            // leave a stray "p" behind. The digits put in contain no "@", so each search comes to
            // an end.
            for (std::size_t p = text.find(mark + "p"); p != std::string::npos; p = text.find(mark + "p"))
                text.replace(p, mark.size() + 1, padded);
            for (std::size_t p = text.find(mark); p != std::string::npos; p = text.find(mark))
                text.replace(p, mark.size(), plain);
        }
        b.data += "xref\n0 4\n" + text + "trailer << /Root 1 0 R /Info 3 0 R >>\n";
        b.StartXRef(at);
        auto doc = Open(b.data);
        // Loose entries must be read by the table parser itself; a repair could give the right
        // offsets and hide a failure to do so.
        EXPECT_FALSE(Access::Repaired(*doc));
        std::vector<std::tuple<ObjectNumber, GenerationNumber, std::int64_t, bool>> out;
        for (const CRTEntry& e : Access::Table(*doc))
            out.emplace_back(e.objNum, e.genNum, e.position, e.IsInUse());
        return out;
    };
    // The reference table, with each entry exactly twenty bytes long and both two-byte line ends
    // in use, space with line feed and carriage return with line feed.
    const auto exact = table("0000000000 65535 f \n@1p 00000 n \n@2p 00000 n\r\n@3p 00000 n \n");
    ASSERT_EQ(exact.size(), 4u);
    // Short numbers, a doubled space, leading spaces and one-byte line ends. Stepping through this
    // in strides of twenty bytes would lose its place.
    EXPECT_EQ(exact, table("0 65535 f\n@1 0 n\n@2p  00000 n\n   @3p 00000 n\n"));
    // A comment after an entry and a tab between its fields count as white space.
    EXPECT_EQ(exact, table("0000000000 65535 f\r\n@1p 0 n \n@2p 00000 n %note\n@3p 00000\tn\n"));
    // The last entry has no line end, so "trailer" follows on the same line after a single space.
    EXPECT_EQ(exact, table("0000000000 65535 f \n@1p 00000 n \n@2p 00000 n \n@3p 00000 n "));
}
