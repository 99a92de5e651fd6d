// The repair scan of damaged files: what it reads stays in proportion to the
// file however many objects are cut short, and the damaged kinds that other
// readers open (objects cut short, no header, a catalog written into the
// trailer, table entries beyond the end of the file) open here with the pages
// they show, each repair recorded. The files are written here; qpdf (mutool
// where qpdf refuses) gives the page count to expect.

#include "DALCoreTestSupport.h"
#include "DamagedFiles.h"
#include "ZlibTestSupport.h"

#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/ReaderWriter.h"
#include "DOD/DAL/Document.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/IO/StringBuffer.h"
#include "support/Caught.h"

#include <algorithm>
#include <functional>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;
using namespace CorvantaTest;

namespace {

// A read-only stream over a string that counts the bytes its readers look
// at, searches included.
class CountingStream : public IO::ConstStringBuffer {
public:
    explicit CountingStream(const std::string& data) : IO::ConstStringBuffer(data), m_size(data.size()) {}

    std::uint64_t Read() const { return m_read; }

    char GetChar(IO::int64 pos) const override
    {
        ++m_read;
        return IO::ConstStringBuffer::GetChar(pos);
    }
    void GetChars(IO::int64 pos, std::size_t n, Std::String& out) const override
    {
        m_read += n;
        IO::ConstStringBuffer::GetChars(pos, n, out);
    }
    void GetChars(IO::int64 pos, std::size_t n, void* buffer) const override
    {
        m_read += n;
        IO::ConstStringBuffer::GetChars(pos, n, buffer);
    }
    IO::int64 FindString(const Std::String& pattern, IO::int64 from, IO::int64 to, Direction direction) const override
    {
        const IO::int64 found = IO::ConstStringBuffer::FindString(pattern, from, to, direction);
        const IO::int64 size = static_cast<IO::int64>(m_size);
        const IO::int64 n = static_cast<IO::int64>(pattern.size());
        const IO::int64 first = std::max<IO::int64>(from, 0);
        const IO::int64 end = to < 0 ? size : std::min(size, to + n);
        if (direction == Forward)
            m_read += static_cast<std::uint64_t>(std::max<IO::int64>(0, (found < 0 ? end : found + n) - first));
        else
            m_read += static_cast<std::uint64_t>(std::max<IO::int64>(0, end - (found < 0 ? first : found)));
        return found;
    }

private:
    std::size_t m_size;
    mutable std::uint64_t m_read = 0;
};

// A file of three pages: catalog 1 (unless left out), pages 2, pages 3 to 5
// with contents 6 to 8.
PdfBuilder ThreePageFile(bool catalog = true)
{
    PdfBuilder b("1.4");
    if (catalog)
        b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>");
    for (ObjectNumber p = 3; p <= 5; ++p) {
        b.Object(p,
                 "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents " + std::to_string(p + 3) + " 0 R >>");
        b.Stream(p + 3, "", "0 0 m " + std::to_string(p * 10) + " 100 l S");
    }
    return b;
}

std::string Replaced(std::string s, const std::string& part, const std::string& by)
{
    const std::size_t at = s.find(part);
    return at == std::string::npos ? s : s.replace(at, part.size(), by);
}

// Big-endian `value` in `width` bytes.
std::string Field(std::uint64_t value, int width)
{
    std::string out;
    for (int i = width - 1; i >= 0; --i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// The three-page file with its pages in object stream 9 and a table in
// cross-reference stream 10, which places object stream 9 at `objStmOffset`
// (its true place when negative); `trailer` is added to the stream's
// dictionary.
std::string PagesInObjectStream(std::int64_t objStmOffset, const std::string& trailer = "")
{
    PdfBuilder b("1.5");
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>");
    for (ObjectNumber p = 6; p <= 8; ++p)
        b.Stream(p, "", "0 0 m " + std::to_string(p * 10) + " 100 l S");
    std::string header, objects;
    for (ObjectNumber p = 3; p <= 5; ++p) {
        header += std::to_string(p) + " " + std::to_string(objects.size()) + " ";
        objects +=
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents " + std::to_string(p + 3) + " 0 R >> ";
    }
    b.Stream(9, "/Type /ObjStm /N 3 /First " + std::to_string(header.size()), header + objects);
    const std::int64_t xrefAt = static_cast<std::int64_t>(b.data.size());
    std::string rows = Field(0, 1) + Field(0, 4) + Field(65535, 2);
    for (ObjectNumber n = 1; n <= 10; ++n) {
        if (n >= 3 && n <= 5)
            rows += Field(2, 1) + Field(9, 4) + Field(n - 3, 2);
        else if (n == 9)
            rows += Field(1, 1) + Field(static_cast<std::uint64_t>(objStmOffset < 0 ? b.offsets[9] : objStmOffset), 4) +
                    Field(0, 2);
        else if (n == 10)
            rows += Field(1, 1) + Field(static_cast<std::uint64_t>(xrefAt), 4) + Field(0, 2);
        else
            rows += Field(1, 1) + Field(static_cast<std::uint64_t>(b.offsets[n]), 4) + Field(0, 2);
    }
    b.Stream(10, "/Type /XRef /Size 11 /W [1 4 2] /Root 1 0 R" + trailer, rows);
    b.StartXRef(xrefAt);
    return b.data;
}

bool Noted(const Document& doc, Document::Repair repair, std::int64_t detail = -2)
{
    for (const Document::Damage& d : doc.GetDamages())
        if (d.repair == repair && (detail == -2 || d.detail == detail))
            return true;
    return false;
}

// Opened as the programs open files: with the standard security handler and
// an empty password.
class RepairScanTest : public DALCoreTest {
protected:
    Document::Ptr OpenCOS(const std::string& bytes, bool strict = false)
    {
        return std::make_shared<Document>(std::make_shared<IO::ConstStringBuffer>(NewFile(bytes)), strict,
                                          std::make_shared<StandardSecurityHandler>(""), 0, Options());
    }

    std::uint32_t PageCount(const std::string& bytes)
    {
        DAL::Document doc(Over(NewFile(bytes)), std::make_shared<StandardSecurityHandler>(""),
                          DAL::DocumentOptions{0, false});
        return doc.GetPageCount();
    }

    // The page count of the first peer that opens the file: qpdf, else
    // mutool; -1 when neither does.
    long PeerPageCount(const std::string& bytes, const std::string& name)
    {
        const std::string path = m_temp / (name + ".pdf");
        Corvanta::TestSupport::WriteFile(path, bytes);
        const TestTools::Result q =
            TestTools::Run({"qpdf", "--no-warn", "--show-npages", path}, TestTools::ErrorOutput::Passed);
        if (q.started && (q.status == 0 || q.status == 3) && !q.output.empty())
            return std::stol(q.output);
        const TestTools::Result m = TestTools::Run({"mutool", "pages", path}, TestTools::ErrorOutput::Passed);
        if (!m.started || m.status != 0)
            return -1;
        long pages = 0;
        for (std::size_t at = m.output.find("<page "); at != std::string::npos; at = m.output.find("<page ", at + 1))
            ++pages;
        return pages;
    }
};

} // namespace

TEST_F(RepairScanTest, ObjectsLeftOpenCostTheBytesUpToTheNextObject)
{
    // Half the objects cut short. Each one parsed to the end of the file
    // made the bytes read grow with the square of the file's size: four
    // times the file, sixteen times the bytes. The repair, and then reading
    // every object, grow with the file.
    for (CutShort kind : {CutShort::String, CutShort::Array, CutShort::Dictionary, CutShort::Stream}) {
        SCOPED_TRACE(static_cast<int>(kind));
        std::uint64_t opened[2] = {}, readAll[2] = {};
        std::size_t sizes[2] = {};
        for (int k = 0; k < 2; ++k) {
            DamagedFileSpec spec;
            spec.bytes = (k == 0 ? 32 : 128) << 10;
            spec.kinds = {kind};
            spec.every = 2;
            spec.contentBytes = 60;
            const std::string& file = NewFile(DamagedFile(spec));
            sizes[k] = file.size();
            const auto counting = std::make_shared<CountingStream>(file);
            Document doc(counting, false, nullptr, 0, Options());
            EXPECT_EQ(doc.GetCatalogObjNum(), 1u);
            EXPECT_TRUE(Noted(doc, Document::Repair::TableRebuilt));
            opened[k] = counting->Read();
            // Every object the file holds has its entry, the damaged ones too.
            std::size_t objects = 0;
            for (std::size_t at = file.find(" 0 obj\n"); at != std::string::npos; at = file.find(" 0 obj\n", at + 1))
                ++objects;
            Document::References existing;
            doc.GetExistingIndirectObjects(existing, 0, 0);
            EXPECT_GE(existing.size(), objects);
            // An object left open ends, as damage, where the next begins.
            std::size_t damaged = 0;
            for (const auto& r : existing) {
                try {
                    doc.ReadIndirectObject(r.first, r.second);
                } catch (const Error&) {
                    ++damaged;
                }
            }
            // A stream without "endstream" ends at "endobj" and reads.
            if (kind != CutShort::Stream) {
                EXPECT_GT(damaged, objects / 4);
            }
            readAll[k] = counting->Read() - opened[k];
        }
        const double growth = static_cast<double>(sizes[1]) / static_cast<double>(sizes[0]);
        EXPECT_LT(static_cast<double>(opened[1]), 1.5 * growth * static_cast<double>(opened[0]))
            << opened[0] << " then " << opened[1] << " bytes read";
        EXPECT_LT(static_cast<double>(readAll[1]), 1.5 * growth * static_cast<double>(readAll[0]))
            << readAll[0] << " then " << readAll[1] << " bytes read";
        // And a few times the file at most.
        EXPECT_LT(opened[1], 32 * sizes[1]);
        EXPECT_LT(readAll[1], 32 * sizes[1]);
    }
}

TEST_F(RepairScanTest, DamagedKindsOpenWithThePagesPeersShow)
{
    if (!TestTools::HaveProgram("qpdf") && !TestTools::HaveProgram("mutool"))
        GTEST_SKIP() << "neither qpdf nor mutool is installed";
    using Repair = Document::Repair;
    const auto cutShort = [](std::vector<CutShort> kinds) {
        DamagedFileSpec spec;
        spec.bytes = 24 << 10;
        spec.kinds = std::move(kinds);
        return DamagedFile(spec);
    };
    PdfBuilder table = ThreePageFile();
    table.ClassicXRef("/Size 9 /Root 1 0 R");
    const std::string good = table.data;
    const std::string body = ThreePageFile().data;
    const std::string headerless = good.substr(good.find("1 0 obj"));
    // The catalog given in the trailer itself; there is no object 1.
    PdfBuilder direct = ThreePageFile(false);
    const std::string directBody = direct.data;
    direct.ClassicXRef("/Size 9 /Root << /Type /Catalog /Pages 2 0 R >>");
    const std::string beyond = std::to_string(good.size() + 1000);
    // A trailer that names an encryption dictionary the file does not hold:
    // peers read the file as not encrypted.
    const std::string id = " /ID [<00112233445566778899aabbccddeeff> <00112233445566778899aabbccddeeff>]";
    PdfBuilder encryptMissing = ThreePageFile();
    encryptMissing.ClassicXRef("/Size 9 /Root 1 0 R /Encrypt 50 0 R" + id);
    PdfBuilder encryptNull = ThreePageFile();
    encryptNull.Object(9, "null");
    encryptNull.ClassicXRef("/Size 10 /Root 1 0 R /Encrypt 9 0 R" + id);
    const struct {
        const char* name;
        std::string bytes;
        std::vector<Repair> repairs;
    } cases[] = {
        {"strings-left-open", cutShort({CutShort::String}), {Repair::TableRebuilt}},
        {"arrays-left-open", cutShort({CutShort::Array}), {Repair::TableRebuilt}},
        {"dictionaries-left-open", cutShort({CutShort::Dictionary}), {Repair::TableRebuilt}},
        {"streams-without-end", cutShort({CutShort::Stream}), {Repair::TableRebuilt}},
        {"all-kinds-left-open",
         cutShort({CutShort::String, CutShort::Array, CutShort::Dictionary, CutShort::Stream}),
         {Repair::TableRebuilt}},
        // Header lines cut off: object 1 at byte 0 and every offset short.
        {"no-header-table", headerless, {Repair::Header, Repair::TableRebuilt, Repair::ObjectAtFileStart}},
        {"no-header-no-table",
         body.substr(body.find("1 0 obj")) + "trailer\n<< /Root 1 0 R >>\n",
         {Repair::Header, Repair::TableRebuilt, Repair::ObjectAtFileStart}},
        {"root-direct", direct.data, {Repair::DirectCatalog}},
        {"root-direct-no-table",
         directBody + "trailer\n<< /Root << /Type /Catalog /Pages 2 0 R >> >>\n",
         {Repair::TableRebuilt, Repair::DirectCatalog}},
        // Table entries beyond the end of the file: a page, an object
        // stream that holds the pages, the table itself.
        {"entry-beyond-end",
         Replaced(good, PdfBuilder::Entry(table.offsets[4], 0, 'n'), PdfBuilder::Entry(good.size() + 1000, 0, 'n')),
         {Repair::TableRebuilt}},
        {"object-stream-beyond-end", PagesInObjectStream(1 << 20), {Repair::TableRebuilt}},
        {"startxref-beyond-end",
         Replaced(good, "startxref\n" + std::to_string(good.find("xref\n")), "startxref\n" + beyond),
         {Repair::TableRebuilt}},
        {"encrypt-missing", encryptMissing.data, {Repair::EncryptionDropped}},
        {"encrypt-null", encryptNull.data, {Repair::EncryptionDropped}},
        // The pages in an object stream, which is read before anything else.
        {"encrypt-missing-object-stream", PagesInObjectStream(-1, " /Encrypt 50 0 R" + id), {Repair::EncryptionDropped}},
        {"encrypt-missing-no-table",
         body + "trailer\n<< /Root 1 0 R /Encrypt 50 0 R" + id + " >>\n",
         {Repair::TableRebuilt, Repair::EncryptionDropped}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const long expected = PeerPageCount(c.bytes, c.name);
        if (expected < 0) {
            ADD_FAILURE() << "no peer opens it";
            continue;
        }
        Document::Ptr doc;
        try {
            doc = OpenCOS(c.bytes);
        } catch (const Error& e) {
            ADD_FAILURE() << "open failed with " << e.Code();
            continue;
        }
        for (Repair repair : c.repairs)
            EXPECT_TRUE(Noted(*doc, repair)) << static_cast<int>(repair);
        if (std::find(c.repairs.begin(), c.repairs.end(), Repair::TableRebuilt) == c.repairs.end()) {
            EXPECT_FALSE(Noted(*doc, Repair::TableRebuilt));
        }
        const ObjectPtr catalog = doc->ReadIndirectObject(doc->GetCatalogObjNum(), doc->GetCatalogGenNum());
        EXPECT_FALSE(doc->IsSyntheticDefault(doc->GetCatalogObjNum(), doc->GetCatalogGenNum()));
        ASSERT_TRUE(catalog->dictionary.Get("Pages"));
        EXPECT_EQ(catalog->dictionary.Get("Pages")->objNum, 2u);
        EXPECT_EQ(PageCount(c.bytes), static_cast<std::uint32_t>(expected));
    }
    // The object at byte 0 is the catalog, found where it stands.
    EXPECT_TRUE(Noted(*OpenCOS(headerless), Repair::ObjectAtFileStart, 1));
    // Strictly, a catalog in the trailer is damage.
    EXPECT_EQ(Corvanta::TestSupport::CodeOf<Error>([&] { OpenCOS(direct.data, true); }), ERR_PDF_STRUCTURE);
    // Strictly, so is an encryption dictionary that is not there.
    EXPECT_EQ(Corvanta::TestSupport::CodeOf<Error>([&] { OpenCOS(encryptMissing.data, true); }),
              ERR_OBJECT_NOT_FOUND);
}

TEST_F(RepairScanTest, FileCutInsideAStringOfItsLastObjectStream)
{
    // As pdfTeX writes a file: the contents first, the pages, catalog and
    // information dictionary in the object stream at the file's end, then
    // the cross-reference stream. Cut off in its last bytes, the file ends
    // inside that object stream, and what the stream holds of its data ends
    // inside a string: of the catalog, or of an object after it. The open
    // goes on with what the stream gives (the string and its dictionary
    // closed where the data ends), records the cut object, and shows the
    // pages the peers show.
    if (!TestTools::HaveProgram("qpdf") && !TestTools::HaveProgram("mutool"))
        GTEST_SKIP() << "neither qpdf nor mutool is installed";
    using Repair = Document::Repair;
    const std::pair<ObjectNumber, std::string> objects[] = {
        {5, "<< /Type /Pages /Count 2 /Kids [1 0 R 2 0 R] >>"},
        {1, "<< /Type /Page /Contents 3 0 R /MediaBox [0 0 612 792] /Parent 5 0 R >>"},
        {2, "<< /Type /Page /Contents 4 0 R /MediaBox [0 0 612 792] /Parent 5 0 R >>"},
        {7, "<< /Type /Catalog /Pages 5 0 R /Lang (en-GB) >>"},
        {8, "<< /Producer (pdfTeX-1.40.24) /Creator (TeX) /CreationDate <443A323032> "
            "/PTEX.Fullbanner (This is pdfTeX, Version 3.141592653 \\(TeX Live 2022\\) kpathsea) >>"},
    };
    std::string header, data;
    for (const auto& o : objects) {
        header += std::to_string(o.first) + " " + std::to_string(data.size()) + " ";
        data += o.second + "\n";
    }
    const std::size_t first = header.size();
    data = header + data;
    const struct {
        const char* name;
        std::string after; // the stream's data ends right after this
        ObjectNumber cut;  // the object it ends in
        const char* key;   // the cut entry and what it keeps
        std::string value;
    } cases[] = {
        {"catalog string", "/Lang (en-", 7, "Lang", "en-"},
        {"catalog string, no byte of it", "/Lang (", 7, "Lang", ""},
        {"information string", "/Producer (pdfTeX-1.", 8, "Producer", "pdfTeX-1."},
        {"information hex string", "/CreationDate <443A3", 8, "CreationDate", "D:0"},
        {"after an escape", "Version 3.141592653 \\", 8, "PTEX.Fullbanner", "This is pdfTeX, Version 3.141592653 "},
        {"after an escaped bracket", "\\(TeX Li", 8, "PTEX.Fullbanner",
         "This is pdfTeX, Version 3.141592653 (TeX Li"},
    };
    for (const bool compressed : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (compressed ? ", compressed" : ", plain"));
            const std::size_t end = data.find(c.after);
            ASSERT_NE(end, std::string::npos);
            const std::size_t kept = end + c.after.size();
            PdfBuilder b("1.5");
            b.Stream(3, "", "0 0 m 100 100 l S");
            b.Stream(4, "", "0 0 m 50 100 l S");
            std::string stored = data;
            std::size_t storedKept = kept;
            if (compressed) {
                storedKept = DeflateFlushedAt(data, kept, stored);
                ASSERT_NE(storedKept, 0u);
            }
            const std::string dict = std::string(compressed ? "/Filter /FlateDecode " : "") +
                                     "/Type /ObjStm /N 5 /First " + std::to_string(first);
            b.Stream(10, dict, stored);
            const std::size_t dataAt = b.data.rfind("stream\n" + stored) + 7;
            const std::string bytes = b.data.substr(0, dataAt + storedKept);
            const long expected = PeerPageCount(bytes, "cut");
            ASSERT_EQ(expected, 2) << "the peers read the file";
            Document::Ptr doc;
            try {
                doc = OpenCOS(bytes);
            } catch (const Error& e) {
                ADD_FAILURE() << "open failed with " << e.Code();
                continue;
            }
            EXPECT_TRUE(Noted(*doc, Repair::TableRebuilt));
            EXPECT_EQ(doc->GetCatalogObjNum(), 7u);
            const ObjectPtr cut = doc->ReadIndirectObject(c.cut, 0);
            EXPECT_TRUE(Noted(*doc, Repair::ObjectCut, static_cast<std::int64_t>(c.cut)));
            EXPECT_FALSE(Noted(*doc, Repair::ObjectCut, c.cut == 7 ? 8 : 7));
            // Every entry before the cut kept, the cut one as far as it goes.
            const ConstObjectPtr value = cut->dictionary.Get(c.key);
            ASSERT_TRUE(value);
            EXPECT_EQ(value->type, OBJ_STRING);
            EXPECT_EQ(std::string(value->value), c.value);
            if (c.cut == 8) {
                EXPECT_TRUE(cut->dictionary.Get("Producer"));
            }
            const ObjectPtr catalog = doc->ReadIndirectObject(7, 0);
            ASSERT_TRUE(catalog->dictionary.Get("Pages"));
            EXPECT_EQ(catalog->dictionary.Get("Pages")->objNum, 5u);
            EXPECT_EQ(PageCount(bytes), static_cast<std::uint32_t>(expected));
        }
    }
    // An object left open before the next one of its stream is no cut
    // object: it runs on over that one, and stays damage.
    {
        const std::string openHeader = "7 0 8 34 9 59 ";
        const std::string openObjects = "<< /Type /Catalog /Pages 5 0 R >> << /Producer (pdfTeX-1.4 "
                                        "<< /Type /Pages /Kids [] /Count 0 >>";
        PdfBuilder b("1.5");
        b.Stream(10, "/Type /ObjStm /N 3 /First " + std::to_string(openHeader.size()), openHeader + openObjects);
        ASSERT_EQ(openObjects.find("<< /Producer"), 34u);
        ASSERT_EQ(openObjects.find("<< /Type /Pages"), 59u);
        Document::Ptr doc = OpenCOS(b.data);
        EXPECT_EQ(Corvanta::TestSupport::CodeOf<Error>([&] { doc->ReadIndirectObject(8, 0); }), ERR_PDF_SYNTAX);
        EXPECT_FALSE(Noted(*doc, Repair::ObjectCut));
        EXPECT_EQ(doc->ReadIndirectObject(9, 0)->dictionary.Get("Type")->value, "Pages");
    }
    // A read that does not ask for it (every strict read, the syntax reader
    // by itself) still fails at the data's end.
    const std::string open = "<< /A (en-";
    for (const bool strict : {false, true}) {
        ReaderWriter reader(std::make_shared<IO::ConstStringBuffer>(open), nullptr, PDF_VERSION_1_7, strict);
        EXPECT_EQ(Corvanta::TestSupport::CodeOf<Error>([&] { reader.ReadObject(false, false); }), ERR_WRONG_PARAM);
    }
}

TEST_F(RepairScanTest, FileCutInsideTheDataOfItsLastStream)
{
    // A file cut off inside the data of its last stream (a page's content,
    // or the object stream that holds the catalog), whose /Length runs past
    // the end: the data is what there is of it, and the stream is recorded
    // as cut, as a string or dictionary cut off is. The typed document
    // gives the record to a reader that came after the open.
    using Repair = Document::Repair;
    const std::string content = "BT /F1 12 Tf 72 700 Td (words before the cut) Tj ET 0 0 1 rg 72 72 100 100 re f";
    const std::string kept = content.substr(0, content.find("0 0 1 rg") + 3);
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>");
    b.Stream(4, "", content);
    const std::string bytes = b.data.substr(0, b.data.rfind(kept) + kept.size());
    const Document::Ptr doc = OpenCOS(bytes);
    EXPECT_FALSE(Noted(*doc, Repair::ObjectCut));
    ObjectPtr stream = doc->ReadIndirectObject(4, 0);
    ASSERT_EQ(stream->type, OBJ_STREAM);
    doc->DecodeIndirectObject(*stream);
    EXPECT_EQ(std::string(stream->value), kept);
    EXPECT_TRUE(Noted(*doc, Repair::ObjectCut, 4));
    EXPECT_EQ(PageCount(bytes), 1u);

    // Through the typed document: what its open worked around is there for
    // a reader that was not listening then.
    const std::string catalogHeader = "1 0 ";
    const std::string catalog = "<< /Type /Catalog /Pages 2 0 R /Lang (en-GB) >>";
    PdfBuilder s("1.5");
    s.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    s.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    s.Stream(10, "/Type /ObjStm /N 1 /First " + std::to_string(catalogHeader.size()), catalogHeader + catalog);
    const std::string cut = s.data.substr(0, s.data.rfind("(en-") + 4);
    ADP::Document typed(std::make_shared<IO::ConstStringBuffer>(NewFile(cut)),
                        std::make_shared<StandardSecurityHandler>(""), nullptr, 0);
    std::vector<ObjectNumber> cutObjects;
    for (const Document::Damage& d : typed.GetDamages())
        if (d.repair == Repair::ObjectCut)
            cutObjects.push_back(static_cast<ObjectNumber>(d.detail));
    std::sort(cutObjects.begin(), cutObjects.end());
    EXPECT_EQ(cutObjects, (std::vector<ObjectNumber>{1, 10}));
}

TEST_F(RepairScanTest, SavesWriteWhatTheRepairsHeld)
{
    // What only the open made readable (an object at byte 0, which no table
    // can place; a catalog without a number) is written by the next save,
    // so that the saved file opens without those repairs and shows the same
    // pages; the file's bytes before the update stay as they were.
    PdfBuilder table = ThreePageFile();
    table.ClassicXRef("/Size 9 /Root 1 0 R");
    PdfBuilder direct = ThreePageFile(false);
    direct.ClassicXRef("/Size 9 /Root << /Type /Catalog /Pages 2 0 R /Direct true >>");
    const struct {
        const char* name;
        std::string bytes;
        Document::Repair repair;
    } cases[] = {
        {"no-header", table.data.substr(table.data.find("1 0 obj")), Document::Repair::ObjectAtFileStart},
        {"root-direct", direct.data, Document::Repair::DirectCatalog},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string& file = NewFile(c.bytes);
        {
            Document doc(Over(file), false, nullptr, 0, Options());
            ASSERT_TRUE(Noted(doc, c.repair));
            // An edit elsewhere makes the save.
            doc.WriteIndirectObject(6, 0, *doc.ReadIndirectObject(6, 0));
            ASSERT_TRUE(doc.Finalize());
            EXPECT_EQ(file.compare(0, c.bytes.size(), c.bytes), 0);
        }
        const Document::Ptr saved = OpenCOS(file);
        EXPECT_FALSE(Noted(*saved, c.repair));
        EXPECT_FALSE(Noted(*saved, Document::Repair::TableRebuilt));
        const ObjectPtr catalog = saved->ReadIndirectObject(saved->GetCatalogObjNum(), saved->GetCatalogGenNum());
        ASSERT_TRUE(catalog->dictionary.Get("Pages"));
        EXPECT_EQ(catalog->dictionary.Get("Pages")->objNum, 2u);
        if (c.repair == Document::Repair::DirectCatalog) {
            ASSERT_TRUE(catalog->dictionary.Get("Direct"));
            EXPECT_EQ(catalog->dictionary.Get("Direct")->value, "true");
        }
        EXPECT_EQ(PageCount(file), 3u);
        if (TestTools::HaveProgram("qpdf")) {
            const long peer = PeerPageCount(file, std::string("saved-") + c.name);
            EXPECT_EQ(peer, 3);
        }
    }
}

TEST_F(RepairScanTest, DamagesBeyondTheListedOnesAreCounted)
{
    // More object streams than the record lists, each holding one object
    // that its data end inside: every cut object is counted (once, however
    // often it is read) and kept among the cut objects; the record lists
    // the first ones in full.
    const std::size_t n = Document::kMaxDamages + 10;
    PdfBuilder b("1.5");
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    for (std::size_t i = 0; i < n; ++i) {
        const std::string header = std::to_string(1000 + i) + " 0 ";
        b.Stream(static_cast<ObjectNumber>(10 + i), "/Type /ObjStm /N 1 /First " + std::to_string(header.size()),
                 header + "<< /Title (cut off");
    }
    const Document::Ptr doc = OpenCOS(b.data);
    const std::size_t before = doc->GetDamageCount();
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_EQ(doc->ReadIndirectObject(static_cast<ObjectNumber>(1000 + i), 0)->type, OBJ_DICTIONARY);
    EXPECT_EQ(doc->GetDamageCount(), before + n);
    EXPECT_EQ(doc->GetDamages().size(), Document::kMaxDamages);
    std::vector<std::int64_t> cut;
    for (const Document::Damage& d : doc->GetPartlyReadObjects())
        cut.push_back(d.detail);
    ASSERT_EQ(cut.size(), n);
    for (std::size_t i = 0; i < n; ++i)
        EXPECT_EQ(cut[i], static_cast<std::int64_t>(1000 + i));
}
