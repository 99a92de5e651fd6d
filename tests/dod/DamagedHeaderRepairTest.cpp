// One damaged object header, or one table entry a few bytes off or at
// offset 0 (where no object header stands), costs at most that object: every other object and every page of the file
// reads as in the undamaged file, whichever kind of table the file has.

#include "DocumentTestFiles.h"

#include "DOD/COS/Object.h"
#include "support/ImageCompare.h"
#include "support/RunProgram.h"

#include <algorithm>
#include <limits>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;
using namespace CorvantaTest;

namespace {

// A file of three pages in one of the ways writers lay them out. The
// numbers are chosen so that a damaged first digit of a two-digit number
// leaves the header of another object of the file ("12" becomes "?2", and
// "2 0 obj" is the page tree's).
enum class Layout {
    Classic,        // objects by themselves, a classic table
    ObjectStreams,  // catalog, page tree and pages in an object stream, a cross-reference stream
    Incremental,    // the classic file and an update that rewrites the second page's content
    OlderSectionBad // the update, its older table damaged ("xref" misspelt)
};

struct Fixture {
    std::string bytes;
    // Where each object's header stands, as the tables say (before any
    // shift a case asks for).
    std::map<ObjectNumber, std::int64_t> headers;
};

std::string Content(int page, const char* version = "")
{
    return "BT /F1 12 Tf 72 700 Td (page " + std::to_string(page) + version + ") Tj ET";
}

const char* const kPage = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
                          "/Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> "
                          "/Contents ";

// A shift that puts the entry at offset 0.
constexpr int kAtZero = std::numeric_limits<int>::min();

// `shift`: an object whose table entry is that many bytes off (kAtZero: at
// offset 0).
Fixture Build(Layout layout, ObjectNumber shifted = 0, int shift = 0)
{
    Fixture f;
    PdfBuilder b(layout == Layout::ObjectStreams ? "1.5" : "1.4");
    const auto offsetOf = [&](ObjectNumber n) -> std::int64_t {
        if (n != shifted)
            return b.offsets[n];
        return shift == kAtZero ? 0 : b.offsets[n] + shift;
    };
    if (layout != Layout::ObjectStreams) {
        b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>");
        for (ObjectNumber p = 3; p <= 5; ++p)
            b.Object(p, kPage + std::to_string(p + 9) + " 0 R >>");
        b.Object(6, "<< /Producer (fixture) >>");
        for (int p = 1; p <= 3; ++p)
            b.Stream(static_cast<ObjectNumber>(11 + p), "", Content(p));
        // A classic table of every object, 7 to 11 free.
        const std::int64_t at = static_cast<std::int64_t>(b.data.size());
        b.data += "xref\n0 15\n0000000000 65535 f \n";
        for (ObjectNumber n = 1; n <= 14; ++n)
            b.data += b.offsets.count(n) ? PdfBuilder::Entry(offsetOf(n), 0, 'n') : PdfBuilder::Entry(0, 1, 'f');
        b.data += "trailer\n<< /Size 15 /Root 1 0 R /Info 6 0 R >>\n";
        b.StartXRef(at);
        if (layout == Layout::Incremental || layout == Layout::OlderSectionBad) {
            b.Stream(13, "", Content(2, " revised"));
            const std::int64_t update = static_cast<std::int64_t>(b.data.size());
            b.data += "xref\n13 1\n" + PdfBuilder::Entry(offsetOf(13), 0, 'n') +
                      "trailer\n<< /Size 15 /Root 1 0 R /Info 6 0 R /Prev " + std::to_string(at) + " >>\n";
            b.StartXRef(update);
            if (layout == Layout::OlderSectionBad)
                b.data.replace(static_cast<std::size_t>(at), 4, "xrcf");
        }
    } else {
        // Objects 1 to 6 in object stream 10; the contents by themselves.
        std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>",
                                           "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>"};
        for (ObjectNumber p = 3; p <= 5; ++p)
            bodies.push_back(kPage + std::to_string(p + 9) + " 0 R >>");
        bodies.push_back("<< /Producer (fixture) >>");
        std::string pairs, data;
        for (std::size_t k = 0; k < bodies.size(); ++k) {
            pairs += std::to_string(k + 1) + " " + std::to_string(data.size()) + " ";
            data += bodies[k] + "\n";
        }
        b.Stream(10, "/Type /ObjStm /N 6 /First " + std::to_string(pairs.size()), pairs + data);
        for (int p = 1; p <= 3; ++p)
            b.Stream(static_cast<ObjectNumber>(11 + p), "", Content(p));
        // Rows of type (1 byte), offset or container (4) and generation or
        // index (2), for 0 to 15; 15 is the cross-reference stream itself.
        const std::int64_t at = static_cast<std::int64_t>(b.data.size());
        b.offsets[15] = at;
        std::string rows;
        const auto row = [&](int type, std::uint64_t two, unsigned three) {
            rows += static_cast<char>(type);
            for (int k = 3; k >= 0; --k)
                rows += static_cast<char>((two >> (8 * k)) & 0xFF);
            rows += static_cast<char>((three >> 8) & 0xFF);
            rows += static_cast<char>(three & 0xFF);
        };
        row(0, 0, 65535);
        for (ObjectNumber n = 1; n <= 15; ++n) {
            if (n <= 6)
                row(2, 10, n - 1);
            else if (b.offsets.count(n))
                row(1, static_cast<std::uint64_t>(offsetOf(n)), 0);
            else
                row(0, 0, 1);
        }
        b.Stream(15, "/Type /XRef /Size 16 /W [1 4 2] /Root 1 0 R /Info 6 0 R", rows);
        b.StartXRef(at);
    }
    f.bytes = b.data;
    f.headers = b.offsets;
    return f;
}

// The damages of one header, each changing one byte of "n g obj".
// A digit changed into another digit leaves the whole header of another
// number: one the table places elsewhere or not at all.
enum class Damage { NumberDigit, OtherDigit, Generation, Keyword, KeywordGlued, EntryAfter, EntryBefore, EntryAtZero };

std::string Damaged(const Fixture& f, Damage damage, ObjectNumber n)
{
    std::string bytes = f.bytes;
    const std::size_t at = static_cast<std::size_t>(f.headers.at(n));
    const std::size_t keyword = bytes.find(" obj", at) + 1;
    switch (damage) {
    case Damage::NumberDigit:
        bytes[at] = '\xC8';
        break;
    case Damage::OtherDigit:
        bytes[at] = static_cast<char>('0' + (bytes[at] - '0' + 1) % 10);
        break;
    case Damage::Generation:
        bytes[keyword - 2] = '\xC8';
        break;
    case Damage::Keyword:
        bytes[keyword + 1] = '\xC8';
        break;
    case Damage::KeywordGlued:
        bytes[keyword + 3] = '\xC8';
        break;
    case Damage::EntryAfter:
    case Damage::EntryBefore:
    case Damage::EntryAtZero:
        break;
    }
    return bytes;
}

// Every page's content, in page order, read through the catalog; a page
// that does not read gives "(unread)".
std::vector<std::string> PageContents(Document& doc)
{
    std::vector<std::string> contents;
    const ObjectPtr catalog = doc.ReadIndirectObject(doc.GetCatalogObjNum(), doc.GetCatalogGenNum());
    const ConstObjectPtr tree = catalog->dictionary.Get("Pages");
    if (!tree || tree->type != OBJ_REFERENCE)
        return contents;
    const ObjectPtr pages = doc.ReadIndirectObject(*tree);
    const ConstObjectPtr kids = pages->dictionary.Get("Kids");
    for (std::size_t k = 0; kids && k < kids->array.Size(); ++k) {
        try {
            if (!kids->array[k] || kids->array[k]->type != OBJ_REFERENCE)
                throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
            const ObjectPtr page = doc.ReadIndirectObject(*kids->array[k]);
            const ConstObjectPtr reference = page->dictionary.Get("Contents");
            const ObjectPtr content = reference ? doc.ReadIndirectObject(*reference) : nullptr;
            if (!content || content->type != OBJ_STREAM)
                throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
            doc.DecodeIndirectObject(*content);
            contents.push_back(content->value);
        } catch (const Error&) {
            contents.push_back("(unread)");
        }
    }
    return contents;
}

class DamagedHeaderRepairTest : public DocumentTest {};

} // namespace

TEST_F(DamagedHeaderRepairTest, OneDamagedHeaderCostsNoOtherObject)
{
    const struct {
        const char* name;
        Damage damage;
    } damages[] = {
        {"number-digit", Damage::NumberDigit},   {"other-digit", Damage::OtherDigit},
        {"generation", Damage::Generation},      {"keyword", Damage::Keyword},
        {"keyword-glued", Damage::KeywordGlued}, {"entry-after", Damage::EntryAfter},
        {"entry-before", Damage::EntryBefore},   {"entry-at-offset-0", Damage::EntryAtZero},
    };
    const struct {
        const char* name;
        Layout layout;
        // The objects damaged: a content stream whose damaged digit leaves
        // the page tree's header, a page, the page tree, the catalog, the
        // object stream and the cross-reference stream (where there are
        // ones), the update's content.
        std::vector<ObjectNumber> targets;
    } layouts[] = {
        {"classic", Layout::Classic, {12, 4, 2, 1}},
        {"object-streams", Layout::ObjectStreams, {12, 13, 10, 15}},
        {"incremental", Layout::Incremental, {12, 13, 2, 1}},
        {"older-section-damaged", Layout::OlderSectionBad, {12, 4, 13}},
    };
    for (const auto& layout : layouts) {
        // The older table's damage is the case's own: the pages are those
        // of the file before it.
        const Fixture intactFile =
            Build(layout.layout == Layout::OlderSectionBad ? Layout::Incremental : layout.layout);
        auto intact = Open(intactFile.bytes);
        const std::vector<std::string> pages = PageContents(*intact);
        ASSERT_EQ(pages.size(), 3u) << layout.name;
        ASSERT_EQ(std::count(pages.begin(), pages.end(), "(unread)"), 0) << layout.name;
        ASSERT_TRUE(intact->GetDamages().empty()) << layout.name;
        Document::References all;
        intact->GetExistingIndirectObjects(all, 0, 0);
        for (const ObjectNumber target : layout.targets) {
            for (const auto& d : damages) {
                SCOPED_TRACE(std::string(layout.name) + ", object " + std::to_string(target) + ", " + d.name);
                const int shift = d.damage == Damage::EntryAfter    ? 2
                                  : d.damage == Damage::EntryBefore ? -3
                                  : d.damage == Damage::EntryAtZero ? kAtZero
                                                                    : 0;
                const Fixture file = Build(layout.layout, shift ? target : 0, shift);
                Document::Ptr doc;
                try {
                    doc = Open(Damaged(file, d.damage, target));
                } catch (const Error& e) {
                    ADD_FAILURE() << "open failed with " << e.Code();
                    continue;
                }
                // Where no table that reads places the damaged object (its
                // header is all that says which it is) it is lost, and only
                // it: the page it belongs to is left out.
                const bool unplaced = layout.layout == Layout::OlderSectionBad && target != 13;
                const bool lost = unplaced && shift == 0;
                std::vector<std::string> expected = pages;
                if (lost)
                    expected[target == 12 ? 0 : 1] = "(unread)";
                // What was worked around is said: the header the table
                // places, or a rebuilt table.
                const auto noted = [&](Document::Repair repair, std::int64_t detail) {
                    for (const Document::Damage& noted : doc->GetDamages())
                        if (noted.repair == repair && (detail < 0 || noted.detail == detail))
                            return true;
                    return false;
                };
                if (d.damage == Damage::EntryBefore || d.damage == Damage::EntryAtZero || unplaced) {
                    EXPECT_TRUE(noted(Document::Repair::TableRebuilt, -1));
                } else {
                    EXPECT_TRUE(noted(Document::Repair::HeaderDamaged, target));
                }
                EXPECT_EQ(doc->GetCatalogObjNum(), 1u);
                try {
                    EXPECT_EQ(PageContents(*doc), expected);
                } catch (const Error& e) {
                    ADD_FAILURE() << "pages fail with " << e.Code();
                }
                // The damaged object too, where a table says which it is.
                for (const auto& r : all) {
                    // The object referring to a lost one reads with null for
                    // the reference: page 1 for its content 12, the page tree
                    // for page 4.
                    if (lost && (r.first == target || r.first == (target == 12 ? 3u : 2u)))
                        continue;
                    try {
                        const ObjectPtr expected = intact->ReadIndirectObject(r.first, r.second);
                        const ObjectPtr read = doc->ReadIndirectObject(r.first, r.second);
                        if (expected->type == OBJ_STREAM) {
                            intact->DecodeIndirectObject(*expected);
                            doc->DecodeIndirectObject(*read);
                            EXPECT_EQ(read->value, expected->value) << r.first;
                        } else {
                            EXPECT_TRUE(read->IsEqual(*expected)) << r.first;
                        }
                    } catch (const Error& e) {
                        ADD_FAILURE() << "object " << r.first << " fails with " << e.Code();
                    }
                }
            }
        }
    }
}

TEST_F(DamagedHeaderRepairTest, DamagedHeaderNamesNoObjectTheTableDoesNotPlace)
{
    // An entry on the whole header of an object the table places there too
    // is wrong, not a damaged header: the scan finds the object it names.
    Fixture f = Build(Layout::Classic);
    std::string bytes = f.bytes;
    const std::string right = PdfBuilder::Entry(f.headers[12], 0, 'n');
    const std::string wrong = PdfBuilder::Entry(f.headers[13], 0, 'n');
    bytes.replace(bytes.find(right), right.size(), wrong);
    auto doc = Open(bytes);
    EXPECT_TRUE(Access::Repaired(*doc));
    EXPECT_EQ(Access::Entry(*doc, 12)->position, f.headers[12]);
    EXPECT_EQ(Access::Entry(*doc, 13)->position, f.headers[13]);
    // And bytes that are no header at all are none.
    for (const std::string text : {"(a string) 1 0 obj", "<< /Type /Page >>", "12 0 R\nendobj\n13 0 obj", "obj"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Access::DamagedHeaderLength(text), 0u);
    }
    EXPECT_EQ(Access::DamagedHeaderLength("5\xC8"
                                          "1 0 obj\n<<"),
              9u);
    EXPECT_EQ(Access::DamagedHeaderLength("51 0 o\xC8j<<"), 8u);
    EXPECT_EQ(Access::DamagedHeaderLength("51 0 obj\xC8<<"), 9u);
}

TEST_F(DamagedHeaderRepairTest, EntryAtOffsetZeroRendersAsPdftoppmRepairsIt)
{
    // A page's content, the page itself, its page tree: each entry at offset
    // 0, where no object header stands. pdftoppm finds the object by a scan,
    // and so does the renderer: the page is drawn, not left blank.
    if (!TestTools::HaveProgram("pdftoppm"))
        GTEST_SKIP() << "pdftoppm is missing";
    const std::string dodrender = std::string(CORVANTA_BINARY_DIR) + "/tests/dodrender";
    for (const Layout layout : {Layout::Classic, Layout::ObjectStreams}) {
        for (const ObjectNumber target : {ObjectNumber(12), ObjectNumber(3), ObjectNumber(2)}) {
            if (layout == Layout::ObjectStreams && target != 12)
                continue; // the object stream holds those; its entry is not an offset
            SCOPED_TRACE("layout " + std::to_string(int(layout)) + ", object " + std::to_string(target));
            const std::string pdf = m_dir.Path() + "at-zero.pdf";
            Corvanta::TestSupport::WriteFile(pdf, Build(layout, target, kAtZero).bytes);
            const TestTools::Result peer = TestTools::Run(
                {"pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-singlefile", "-png", pdf, m_dir.Path() + "peer"});
            ASSERT_EQ(peer.status, 0) << peer.output;
            const TestTools::Result ours = TestTools::Run(
                {dodrender, "-r", "72", "-f", "1", "-l", "1", "-singlefile", pdf, m_dir.Path() + "ours"});
            ASSERT_EQ(ours.status, 0) << ours.output;
            Corvanta::TestSupport::Image a, b;
            ASSERT_TRUE(Corvanta::TestSupport::ReadPng(m_dir.Path() + "peer.png", a));
            ASSERT_TRUE(Corvanta::TestSupport::ReadPng(m_dir.Path() + "ours.png", b));
            std::size_t dark = 0;
            for (unsigned y = 0; y < b.height; ++y)
                for (unsigned x = 0; x < b.width; ++x)
                    dark += b.At(x, y, 0) < 128;
            EXPECT_GT(dark, 40u) << "blank page";
            const Corvanta::TestSupport::Comparison c = Corvanta::TestSupport::CompareImages(a, b);
            EXPECT_TRUE(c.agrees) << c.Describe();
        }
    }
}
