// The writers that put a head before their pages (HTML, simple RTF, ODP) hold one drawn page at a time: while a page is
// drawn, no other page of the document keeps its tokens, nor its typed page
// dictionary. A document of
// eight text pages is written by the test; the text writer, which always
// went page by page, is the reference.

#include "PDFDrawTestSupport.h"

#include "converter/Layout/Tokenizer.h"
#include "converter/input/PDF/Annotations.h"
#include "converter/input/PDF/Page.h"
#include "converter/output/PageOutputSupport.h"

#include "DOD/ADP/Release.h"
#include "DOD/DAL/Document.h"
#include "DOD/IO/File.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace PDFSourceTest;

namespace {

constexpr unsigned kPages = 8;

std::string TextPages()
{
    PdfWriter w;
    std::string kids;
    for (unsigned i = 0; i < kPages; ++i)
        kids += std::to_string(10 + 2 * i) + " 0 R ";
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) +
                    " /Resources << /Font << /F1 3 0 R >> >> >>");
    w.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (unsigned i = 0; i < kPages; ++i) {
        const int page = 10 + 2 * static_cast<int>(i);
        w.Object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + std::to_string(page + 1) +
                           " 0 R >>");
        std::string content = "BT /F1 12 Tf 72 720 Td (Page " + std::to_string(i + 1) + " heading) Tj ";
        for (int line = 0; line < 5; ++line)
            content += "0 -20 Td (A line of running text, number " + std::to_string(line) + ".) Tj ";
        w.Stream(page + 1, "", content + "ET");
    }
    return w.Finish();
}

// While a page is drawn, how many other pages still hold tokens, and how
// many still have their typed page dictionary loaded.
class HeldPages : public VUD::GlyphObserver {
public:
    explicit HeldPages(VUD::Document& doc) : m_doc(doc) { VUD::Draw::SetGlyphObserver(this); }
    ~HeldPages() override { VUD::Draw::SetGlyphObserver(nullptr); }
    HeldPages(const HeldPages&) = delete;
    HeldPages& operator=(const HeldPages&) = delete;

    void OnTokenizerGlyph(VUD::PageNumber page, const VUD::TokenizerGlyph&) override
    {
        ++glyphs;
        unsigned others = 0;
        unsigned typed = 0;
        for (VUD::PageNumber n = 1; n <= m_doc.GetPagesNum(); ++n) {
            if (n == page)
                continue;
            const std::shared_ptr<VUD::Tokenizer> tokenizer = m_doc.GetPage(n)->PageTokenizer;
            if (tokenizer && tokenizer->pFirst)
                ++others;
            const auto* pdfPage = dynamic_cast<VUD::PDF::Page*>(m_doc.GetPage(n).get());
            if (pdfPage && pdfPage->GetPageDictionary().GetRef()->object)
                ++typed;
        }
        most = std::max(most, others);
        mostTyped = std::max(mostTyped, typed);
    }

    unsigned most = 0;
    unsigned mostTyped = 0;
    unsigned glyphs = 0;

private:
    VUD::Document& m_doc;
};

// The conversion document of `pdf`: one that opens its file itself, or
// (`library`) one over a library document, as the application builds its
// conversion document.
std::unique_ptr<VUD::PDF::Document> OpenConversion(const std::string& pdf, bool library)
{
    if (!library)
        return std::make_unique<VUD::PDF::Document>(VUD::Options(), VUDTest::StartedEngine::Wide(pdf), false, nullptr,
                                                    "");
    auto shared = std::make_shared<DOD::DAL::Document>(std::make_shared<DOD::IO::File>(pdf, false, true),
                                                       DOD::COS::SecurityHandler::Ptr(), DOD::DAL::DocumentOptions());
    return std::make_unique<VUD::PDF::Document>(VUD::Options(), shared, false, nullptr);
}

std::string Read(const std::string& path)
{
    // A package: its content part.
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".odp") == 0)
        return TestTools::Run({"unzip", "-p", path, "content.xml"}).output;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

TEST(WholeDocumentWriters, HoldOneDrawnPageAtATime)
{
    VUDTest::StartedEngine engine(true);
    if (!engine.Started())
        GTEST_SKIP() << "the engine did not start";
    TestSupport::ScratchDir scratch;
    const std::string pdf = scratch / "pages.pdf";
    std::ofstream(pdf, std::ios::binary) << TextPages();
    using D = VUD::Document;
    struct Writer {
        const char* name;
        std::function<void(D&, const std::wstring&)> convert;
        // What the output holds of the last page.
        std::string lastPage;
    };
    const std::vector<Writer> writers = {
        {"html", [](D& d, const std::wstring& o) { d.ConvertToHTML(o, nullptr); }, "Page 8 heading"},
        {"rtf", [](D& d, const std::wstring& o) { d.ConvertToRTF(o, nullptr, D::RTF_Simple); }, "Page 8 heading"},
        {"txt", [](D& d, const std::wstring& o) { d.ConvertToText(o, nullptr); }, "Page 8 heading"},
        {"odp", [](D& d, const std::wstring& o) { d.ConvertToOOoImpress(o, nullptr); },
         TestTools::HaveProgram("unzip") ? "Page 8 heading" : ""},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        // Every page selected, and every other page.
        for (const bool everyOther : {false, true}) {
            SCOPED_TRACE(everyOther ? "every other page" : "all pages");
            auto doc = std::make_unique<VUD::PDF::Document>(VUD::Options(), VUDTest::StartedEngine::Wide(pdf), false,
                                                            nullptr, "");
            ASSERT_EQ(doc->GetPagesNum(), kPages);
            for (VUD::PageNumber n = 1; n <= kPages; ++n)
                if (!everyOther || n % 2 == 0)
                    doc->SelectPage(n);
            const std::string out = scratch / (std::string("out-") + (everyOther ? "odd." : "all.") + w.name);
            HeldPages held(*doc);
            w.convert(*doc, VUDTest::StartedEngine::Wide(out));
            EXPECT_GT(held.glyphs, 0u);
            EXPECT_EQ(held.most, 0u) << "pages drawn before stay drawn";
            EXPECT_EQ(held.mostTyped, 0u) << "the typed pages of pages written before stay loaded";
            if (!w.lastPage.empty()) {
                EXPECT_NE(Read(out).find(w.lastPage), std::string::npos) << Read(out);
            }
        }
    }
}

// What the document keeps of the pages once they are written does not grow
// with the pages written: every written page's typed dictionary and what
// only it held go, so that the typed objects loaded after writing all eight
// pages are no more than after writing four (besides the few streams the
// document's swapping keeps). So for a document that opened
// its file itself and for one over a library document, as the application
// builds its conversion document (which builds every page as it opens and
// keeps them), with every writer that goes page by page.
TEST(WholeDocumentWriters, KeepNoTypedObjectsOfThePagesWritten)
{
    VUDTest::StartedEngine engine(true);
    if (!engine.Started())
        GTEST_SKIP() << "the engine did not start";
    TestSupport::ScratchDir scratch;
    const std::string pdf = scratch / "pages.pdf";
    std::ofstream(pdf, std::ios::binary) << TextPages();
    using D = VUD::Document;
    const struct {
        const char* name;
        std::function<void(D&, const std::wstring&)> convert;
    } writers[] = {
        {"txt", [](D& d, const std::wstring& o) { d.ConvertToText(o, nullptr); }},
        {"html", [](D& d, const std::wstring& o) { d.ConvertToHTML(o, nullptr); }},
        {"xlsx", [](D& d, const std::wstring& o) { d.ConvertToMSExcel2007(o, nullptr); }},
        {"rtf", [](D& d, const std::wstring& o) { d.ConvertToRTF(o, nullptr, D::RTF_Simple); }},
    };
    const auto open = [&](bool library) { return OpenConversion(pdf, library); };
    int run = 0;
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        for (const bool library : {false, true}) {
            SCOPED_TRACE(library ? "over a library document" : "opened from its file");
            // The typed objects loaded after writing the first `pages` pages.
            const auto loadedAfter = [&](VUD::PageNumber pages) {
                std::unique_ptr<VUD::PDF::Document> doc = open(library);
                EXPECT_EQ(doc->GetPagesNum(), kPages);
                for (VUD::PageNumber n = 1; n <= pages; ++n)
                    doc->SelectPage(n);
                const std::string out = scratch / ("out-" + std::to_string(++run) + "." + w.name);
                w.convert(*doc, VUDTest::StartedEngine::Wide(out));
                EXPECT_TRUE(std::filesystem::exists(out));
                for (VUD::PageNumber n = 1; n <= pages; ++n)
                    if (n <= doc->Pages.size() && doc->Pages[n - 1]) {
                        const auto* page = dynamic_cast<VUD::PDF::Page*>(doc->Pages[n - 1].get());
                        EXPECT_FALSE(page && page->GetPageDictionary().GetRef() &&
                                     page->GetPageDictionary().GetRef()->object)
                            << "page " << n << " written keeps its typed dictionary";
                    }
                // Streams (the pages' contents) go by the document's
                // swapping, which keeps the last few loaded.
                const DOD::ADP::Document& typed = doc->GetCore()->TypedDocument;
                EXPECT_LE(typed.GetLoadedLargeCount(), DOD::ADP::Document::kMaxLoadedLarge);
                return DOD::ADP::CountLoaded(typed) - typed.GetLoadedLargeCount();
            };
            const std::size_t four = loadedAfter(4), eight = loadedAfter(8);
            EXPECT_LE(eight, four) << "the typed objects kept grow with the pages written";
        }
    }
}

// A document whose every second page brings fonts of its own (objects of
// their own, as a book joined from many files has them): the fonts of the
// pages written go, so that what a document holds of fonts stays the fonts
// of its last pages, however many the document has. So for every writer
// that goes page by page, for a document that opened its file itself and
// one over a library document, whether the pages convert on one thread or
// on page workers (the text writer, from 16 pages on): no conversion
// document holds more fonts than the last pages it released asked for, and
// the typed objects the caller's document keeps do not grow with the pages.
TEST(WholeDocumentWriters, HoldTheFontsOfTheirLastPagesOnly)
{
    VUDTest::StartedEngine engine(true);
    if (!engine.Started())
        GTEST_SKIP() << "the engine did not start";
    TestSupport::ScratchDir scratch;
    constexpr unsigned kPagesPerPart = 2, kFontsPerPart = 2;
    const char* const faces[] = {"Helvetica", "Times-Roman", "Courier", "Helvetica-Bold"};
    const auto book = [&](unsigned pages) {
        PdfWriter w;
        std::string kids;
        for (unsigned i = 0; i < pages; ++i)
            kids += std::to_string(10 + 2 * i) + " 0 R ";
        w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        w.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
        const int fontsFrom = 10 + 2 * static_cast<int>(pages);
        for (unsigned part = 0; part * kPagesPerPart < pages; ++part)
            for (unsigned f = 0; f < kFontsPerPart; ++f)
                w.Object(fontsFrom + static_cast<int>(part * kFontsPerPart + f),
                         std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + faces[(part + f) % 4] + " >>");
        for (unsigned i = 0; i < pages; ++i) {
            const int page = 10 + 2 * static_cast<int>(i);
            const int font = fontsFrom + static_cast<int>(i / kPagesPerPart * kFontsPerPart);
            w.Object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                               std::to_string(page + 1) + " 0 R /Resources << /Font << /F1 " + std::to_string(font) +
                               " 0 R /F2 " + std::to_string(font + 1) + " 0 R >> >> >>");
            std::string content = "BT /F1 14 Tf 72 720 Td (Page " + std::to_string(i + 1) + " heading) Tj ";
            for (int line = 0; line < 4; ++line)
                content += "/F" + std::to_string(1 + line % 2) + " 10 Tf 0 -20 Td (A line of running text, number " +
                           std::to_string(line) + ".) Tj ";
            w.Stream(page + 1, "", content + "ET");
        }
        const std::string path = scratch / ("book-" + std::to_string(pages) + ".pdf");
        std::ofstream(path, std::ios::binary) << w.Finish();
        return path;
    };
    using D = VUD::Document;
    const struct {
        const char* name;
        std::function<void(D&, const std::wstring&)> convert;
    } writers[] = {
        {"txt", [](D& d, const std::wstring& o) { d.ConvertToText(o, nullptr); }},
        {"xlsx", [](D& d, const std::wstring& o) { d.ConvertToMSExcel2007(o, nullptr); }},
        {"html", [](D& d, const std::wstring& o) { d.ConvertToHTML(o, nullptr); }},
    };
    const auto open = [&](const std::string& pdf, bool library) { return OpenConversion(pdf, library); };
    // The fonts a page asks for, and those of the pages kept with it.
    constexpr std::size_t kBound = kFontsPerPart * VUD::PDF::Document::kFontPagesKept;
    const std::string small = book(24), large = book(120);
    int run = 0;
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        for (const bool library : {false, true}) {
            SCOPED_TRACE(library ? "over a library document" : "opened from its file");
            // The typed objects the caller's document keeps once all its
            // pages are written, and the most fonts a document held.
            const auto convert = [&](const std::string& pdf, std::size_t& mostFonts) {
                std::unique_ptr<VUD::PDF::Document> doc = open(pdf, library);
                for (VUD::PageNumber n = 1; n <= doc->GetPagesNum(); ++n)
                    doc->SelectPage(n);
                const std::string out = scratch / ("fonts-" + std::to_string(++run) + "." + w.name);
                VUD::PDF::Document::ResetMostFontsHeld();
                w.convert(*doc, VUDTest::StartedEngine::Wide(out));
                mostFonts = VUD::PDF::Document::MostFontsHeld();
                EXPECT_NE(Read(out).size(), 0u);
                const DOD::ADP::Document& typed = doc->GetCore()->TypedDocument;
                return DOD::ADP::CountLoaded(typed) - typed.GetLoadedLargeCount();
            };
            std::size_t fewFonts = 0, manyFonts = 0;
            const std::size_t few = convert(small, fewFonts), many = convert(large, manyFonts);
            EXPECT_GT(fewFonts, 0u);
            EXPECT_LE(fewFonts, kBound);
            EXPECT_LE(manyFonts, kBound) << "a document holds the fonts of the pages it wrote";
            EXPECT_LE(many, few) << "the typed objects kept grow with the pages written";
        }
    }
}

// A document of `pages` pages whose every page holds annotations of its
// own: two links to web addresses over its two lines, a text field's
// widget and a highlight with its popup.
std::string AnnotatedPages(unsigned pages)
{
    PdfWriter w;
    // Page i: its dictionary, its contents and five annotations.
    const auto first = [](unsigned i) { return 10 + 7 * static_cast<int>(i); };
    std::string kids, fields;
    for (unsigned i = 0; i < pages; ++i) {
        kids += std::to_string(first(i)) + " 0 R ";
        fields += std::to_string(first(i) + 4) + " 0 R ";
    }
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + fields + "] >> >>");
    w.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) +
                    " /Resources << /Font << /F1 3 0 R >> >> >>");
    w.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    w.Stream(4, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 1 rg 0 0 10 10 re f");
    for (unsigned i = 0; i < pages; ++i) {
        const int page = first(i);
        const std::string n = std::to_string(i + 1), self = std::to_string(page) + " 0 R";
        w.Object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + std::to_string(page + 1) +
                           " 0 R /Annots [" + std::to_string(page + 2) + " 0 R " + std::to_string(page + 3) + " 0 R " +
                           std::to_string(page + 4) + " 0 R " + std::to_string(page + 5) + " 0 R " +
                           std::to_string(page + 6) + " 0 R] >>");
        w.Stream(page + 1, "",
                 "BT /F1 12 Tf 72 720 Td (Page " + n +
                     " links to the first address) Tj 0 -20 Td (and to the second "
                     "one) Tj ET");
        w.Object(page + 2, "<< /Type /Annot /Subtype /Link /Rect [70 716 400 734] /Border [0 0 0] /P " + self +
                               " /A << /S /URI /URI (https://example.com/pages/" + n + ") >> >>");
        w.Object(page + 3, "<< /Type /Annot /Subtype /Link /Rect [70 696 400 714] /BS << /W 0 >> /P " + self +
                               " /A << /S /URI /URI (https://example.org/lines/" + n + ") >> >>");
        w.Object(page + 4, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (field" + n +
                               ") /V (value) /DA (/Helv 10 Tf 0 g) /F 4 /Rect [72 600 200 620] /P " + self +
                               " /AP << /N 4 0 R >> /MK << /BG [1 1 1] >> >>");
        w.Object(page + 5, "<< /Type /Annot /Subtype /Highlight /Rect [70 716 200 734] /QuadPoints [70 734 200 734 70 "
                           "716 200 716] /C [1 1 0] /T (reader) /Popup " +
                               std::to_string(page + 6) + " 0 R /P " + self + " >>");
        w.Object(page + 6, "<< /Type /Annot /Subtype /Popup /Rect [300 500 500 600] /Parent " +
                               std::to_string(page + 5) + " 0 R >>");
    }
    return w.Finish();
}

// The annotations of a page (links, widgets, markups) are read for the
// page being converted and let go with it: whatever the page count, a
// conversion document holds the typed annotations of its last pages only.
// So for the writers that go page by page and the page-file writers, for
// a document that opened its file itself and for one over a library
// document (the application's conversion document), and for a worker's
// document, which draws and drops one page after the other.
TEST(WholeDocumentWriters, LetGoOfTheAnnotationsOfThePagesWritten)
{
    VUDTest::StartedEngine engine(true);
    if (!engine.Started())
        GTEST_SKIP() << "the engine did not start";
    TestSupport::ScratchDir scratch;
    constexpr std::size_t kPerPage = 5;
    const std::string few = scratch / "annotated-24.pdf", many = scratch / "annotated-120.pdf";
    std::ofstream(few, std::ios::binary) << AnnotatedPages(24);
    std::ofstream(many, std::ios::binary) << AnnotatedPages(120);
    using D = VUD::Document;
    const struct {
        const char* name;
        std::function<void(D&, const std::wstring&)> convert;
    } writers[] = {
        {"txt", [](D& d, const std::wstring& o) { d.ConvertToText(o, nullptr); }},
        {"html", [](D& d, const std::wstring& o) { d.ConvertToHTML(o, nullptr); }},
        {"xlsx", [](D& d, const std::wstring& o) { d.ConvertToMSExcel2007(o, nullptr); }},
        {"rtf", [](D& d, const std::wstring& o) { d.ConvertToRTF(o, nullptr, D::RTF_Simple); }},
        {"docx", [](D& d, const std::wstring& o) { d.ConvertToMSWord2007(o, nullptr, D::MSWord2007_Standard); }},
    };
    int run = 0;
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        for (const bool library : {false, true}) {
            SCOPED_TRACE(library ? "over a library document" : "opened from its file");
            const auto heldAfter = [&](const std::string& pdf) {
                std::unique_ptr<VUD::PDF::Document> doc = OpenConversion(pdf, library);
                for (VUD::PageNumber n = 1; n <= doc->GetPagesNum(); ++n)
                    doc->SelectPage(n);
                const std::string out = scratch / ("annotated-" + std::to_string(++run) + "." + w.name);
                w.convert(*doc, VUDTest::StartedEngine::Wide(out));
                EXPECT_NE(Read(out).size(), 0u);
                return DOD::ADP::CountLoadedAnnotations(doc->GetCore()->TypedDocument);
            };
            const std::size_t fewHeld = heldAfter(few), manyHeld = heldAfter(many);
            EXPECT_LE(fewHeld, 4 * kPerPage);
            EXPECT_LE(manyHeld, fewHeld) << "the annotations kept grow with the pages written";
        }
    }

    // A worker's document, page after page.
    std::unique_ptr<VUD::PDF::Document> doc = OpenConversion(many, false);
    const VUD::Document::Reopener reopen = doc->GetReopener();
    ASSERT_TRUE(reopen);
    const std::unique_ptr<VUD::Document> worker = reopen();
    auto* pdfWorker = dynamic_cast<VUD::PDF::Document*>(worker.get());
    ASSERT_NE(pdfWorker, nullptr);
    const DOD::ADP::Document& typed = pdfWorker->GetCore()->TypedDocument;
    std::size_t most = 0, links = 0;
    for (VUD::PageNumber n = 1; n <= worker->GetPagesNum(); ++n) {
        worker->SelectPage(n);
        worker->Drawer->DrawSelectedPage(n, true, true, nullptr, VUD::Options::FormConversionNothing);
        const VUD::Page::Ptr page = worker->GetPage(n);
        ASSERT_TRUE(page && page->LinkAnnotations) << n;
        links += page->LinkAnnotations->m_HyperLinks.size();
        most = std::max(most, DOD::ADP::CountLoadedAnnotations(typed));
        worker->DropPage(n);
    }
    EXPECT_EQ(links, 2u * 120u);
    EXPECT_LE(most, 2 * kPerPage) << "a worker's document keeps the annotations of the pages it dropped";
}

// The spool the writers keep their pages' parts in until the head is
// written: everything comes back in order, whether memory held it all, or
// the file took over at or past the limit.
TEST(WholeDocumentWriters, TheBodySpoolHandsOnEveryPartInOrder)
{
    VUDTest::StartedEngine engine(true);
    if (!engine.Started())
        GTEST_SKIP() << "the engine did not start";
    const std::size_t limit = VUD::BodySpool::kInMemory;
    const std::vector<std::vector<std::size_t>> cases = {
        {10, 20, 30},            // all in memory
        {limit - 5, 5},          // memory full to the byte
        {limit - 5, 6, 7},       // one byte past it: into the file
        {limit + 1, 3},          // the first part alone past it
        {1000, limit, 1, 0, 2},  // past it, then small parts and an empty one
    };
    for (const auto& sizes : cases) {
        SCOPED_TRACE(sizes.size());
        VUD::BodySpool spool;
        std::string expected;
        for (std::size_t k = 0; k < sizes.size(); ++k) {
            std::string part(sizes[k], static_cast<char>('a' + k));
            if (!part.empty())
                part.back() = '|';
            spool.Page() << part;
            spool.Keep();
            expected += part;
        }
        std::string got;
        spool.CopyTo([&](const char* bytes, std::size_t size) { got.append(bytes, size); });
        EXPECT_EQ(got.size(), expected.size());
        EXPECT_TRUE(got == expected);
    }
}
