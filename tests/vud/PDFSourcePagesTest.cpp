// The PDF source's pages: the page tree walked as the library walks it, the
// measures of each page against pdfinfo, opening and its refusals, page
// edits following the library's, renders, and hostile page trees.

#include "PDFSourceTestSupport.h"

#include "support/ExpectEngineError.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/DAL/Document.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/Rendering/RenderRange.h"
#include "DOD/IO/File.h"

#include <cmath>
#include <functional>
#include <sstream>

using namespace PDFSourceTest;
namespace ADP = Corvanta::DOD::ADP;

namespace {

struct Measures {
    unsigned width, length;
    int offsetX, offsetY;
    unsigned rotation;
};

const char* kSizesPostScript = R"(%!PS
<< /PageSize [612 792] >> setpagedevice
/Helvetica findfont 12 scalefont setfont 72 700 moveto (Letter) show showpage
<< /PageSize [595 842] >> setpagedevice
72 700 moveto (A4 with a crop box) show [ /CropBox [36 48 500 700] /PAGE pdfmark showpage
<< /PageSize [842 595] >> setpagedevice
72 500 moveto (Landscape) show showpage
<< /PageSize [200 300] >> setpagedevice
10 10 moveto (Small) show showpage
)";

// A tree the test writes: nested nodes giving MediaBox, Rotate and
// Resources to their pages, a kid that is neither node nor page (an empty
// page in its place, as qpdf walks it, of what it inherits), an untyped
// kid without page keys (a page, as other readers take it), a page without
// resources, /UserUnit 2 and odd /Rotate values.
std::string HandTree()
{
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R 20 0 R 21 0 R 4 0 R 9 0 R] /Count 7 /MediaBox [0 0 500 600] /Rotate 90 "
                "/Resources << /Font << >> >> >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R >>"); // all inherited
    w.Object(4, "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 6 0 R 7 0 R] /Count 3 /CropBox [10 20 310 420] >>");
    w.Object(5, "<< /Type /Page /Parent 4 0 R /Rotate -90 /UserUnit 2 >>");            // 270, doubled
    w.Object(6, "<< /Type /Page /Parent 4 0 R /Rotate 45 /MediaBox [0 0 100 100] >>"); // crop wins, 45 ignored
    w.Object(7, "<< /Type /Page /Parent 4 0 R /Rotate 450 >>");                        // 90
    w.Object(9, "<< /Type /Pages /Parent 2 0 R /Kids [10 0 R] /Count 1 /Rotate 0 >>");
    w.Object(10, "<< /Type /Page /Parent 9 0 R /Rotate 90.0 /MediaBox [0 0 50 60] /UserUnit -1 >>");
    w.Object(20, "<< /Type /Annot /Subtype /Text >>"); // neither: an empty page of the root's
    w.Object(21, "<< /Foo /Bar >>");                   // a page: inherits from the root
    return w.Finish();
}

} // namespace

TEST_F(PDFSource, HandWrittenTreeInheritsAsTheLibraryWalksIt)
{
    const std::vector<Measures> expected = {
        {500, 600, 0, 0, 90},    // inherits media box and rotation from the root
        {500, 600, 0, 0, 90},    // the kid of another kind, the same
        {500, 600, 0, 0, 90},    // the untyped kid, the same
        {600, 800, 20, 40, 270}, // crop box of its node, user unit 2, -90
        {300, 400, 10, 20, 0},   // its own 45 is no quarter turn: 0
        {300, 400, 10, 20, 90},  // 450 -> 90
        {50, 60, 0, 0, 90},      // 90.0 read as 90; user unit -1 reads as 1
    };
    const std::string path = Write("tree.pdf", HandTree());
    // Pages the library has not built are measured from their dictionaries;
    // pages it has built, from its typed pages: both read alike.
    auto library = std::make_shared<DOD::DAL::Document>(std::make_shared<DOD::IO::File>(path, false, true),
                                                        DOD::COS::SecurityHandler::Ptr(), DOD::DAL::DocumentOptions());
    for (std::uint32_t n = 1; n <= library->GetPageCount(); ++n) {
        // Measuring a page builds nothing: reading through the reference does.
        DOD::ADP::Dictionary_PagePtr page = library->GetPage(n)->GetPageDictionary();
        ASSERT_NE(page.operator->(), nullptr);
        ASSERT_TRUE(library->GetPage(n)->GetPageDictionary().GetRef()->object) << "built";
    }
    // Opening the file measures the pages from what walking the tree read of
    // them; over a library document whose tree was walked before, each page
    // reads its own dictionary.
    auto walked = std::make_shared<DOD::DAL::Document>(std::make_shared<DOD::IO::File>(path, false, true),
                                                       DOD::COS::SecurityHandler::Ptr(), DOD::DAL::DocumentOptions());
    ASSERT_EQ(walked->GetPageCount(), expected.size());
    ASSERT_FALSE(walked->GetCore()->FindPage(1).GetRef()->object) << "not built";
    for (int way = 0; way < 3; ++way) {
        const bool built = way == 2;
        SCOPED_TRACE(way == 0 ? "from the file" : way == 1 ? "over a walked tree" : "over built pages");
        auto doc = way == 0
                       ? Open(path)
                       : std::make_unique<VUD::PDF::Document>(VUD::Options(), built ? library : walked, false, nullptr);
        ASSERT_EQ(doc->GetPagesNum(), expected.size());
        for (VUD::PageNumber n = 1; n <= doc->GetPagesNum(); ++n) {
            SCOPED_TRACE(n);
            const auto page = doc->GetPDFPage(n);
            const Measures& m = expected[n - 1];
            EXPECT_EQ(page->GetPageWidth(false), m.width);
            EXPECT_EQ(page->GetPageLength(false), m.length);
            EXPECT_EQ(page->OffsetX, m.offsetX);
            EXPECT_EQ(page->OffsetY, m.offsetY);
            EXPECT_EQ(page->GetPageRotation(), m.rotation);
            EXPECT_EQ(page->GetPageNo(), n);
            EXPECT_FALSE(page->GetResources().IsEmpty());
        }
        // Page n here is page n of the library.
        DOD::DAL::Core& core = *doc->GetCore();
        for (VUD::PageNumber n = 1; n <= doc->GetPagesNum(); ++n)
            EXPECT_EQ(doc->GetPDFPage(n)->GetPageDictionary().GetRef(), core.FindPage(n).GetRef());
    }
}

TEST_F(PDFSource, GhostscriptPagesEqualPdfinfo)
{
    const std::string pdf = FromPostScript("sizes", kSizesPostScript);
    if (pdf.empty() || !TestTools::HaveProgram("pdfinfo"))
        GTEST_SKIP() << "needs gs and pdfinfo";
    ExpectAsPdfinfo(*Open(pdf), pdf);

    if (TestTools::HaveProgram("qpdf")) {
        const std::string turned = scratch / "turned.pdf";
        TestTools::Run({"qpdf", "--rotate=+90:1,3", "--rotate=-90:2", pdf, turned});
        ExpectAsPdfinfo(*Open(turned), turned);
        // 128-bit RC4 and AES, and AES-256, with the user's password; a
        // wrong one refused.
        const std::pair<const char*, const char*> methods[] = {
            {"128", "--use-aes=n"}, {"128", "--use-aes=y"}, {"256", "--print=full"}};
        for (const auto& [bits, aes] : methods) {
            SCOPED_TRACE(std::string(bits) + aes);
            const std::string locked = scratch / (std::string("locked") + bits + aes + ".pdf");
            ASSERT_EQ(TestTools::Run({"qpdf", "--allow-weak-crypto", "--encrypt", "user", "owner", bits, aes, "--",
                                      turned, locked})
                          .status,
                      0);
            ExpectAsPdfinfo(*Open(locked, "user"), locked, "user");
            bool refused = false;
            try {
                Open(locked, "wrong");
            } catch (const DOD::Error& e) {
                refused = true;
                EXPECT_EQ(e.Code(), DOD::ERR_PDF_WRONG_PASSWORD);
            } catch (const VUD::Error& e) {
                ADD_FAILURE() << "engine error " << e.Code();
            }
            EXPECT_TRUE(refused);
        }
    }
    if (TestTools::HaveProgram("pdftocairo")) {
        const std::string cairo = scratch / "cairo.pdf";
        TestTools::Run({"pdftocairo", "-pdf", pdf, cairo});
        ExpectAsPdfinfo(*Open(cairo), cairo);
    }
}

TEST_F(PDFSource, OpensOverALibraryDocumentAndReportsItsSource)
{
    const std::string path = Write("one.pdf", OnePage("/Resources << >>", "0 0 m 10 10 l S"));
    auto own = Open(path);
    EXPECT_EQ(own->GetSourceSize(), static_cast<std::int64_t>(std::ifstream(path, std::ios::ate).tellg()));
    EXPECT_EQ(own->GetPDFSubVersion(), '4');

    auto library = std::make_shared<DOD::DAL::Document>(std::make_shared<DOD::IO::File>(path, false, true),
                                                        DOD::COS::SecurityHandler::Ptr(), DOD::DAL::DocumentOptions());
    VUD::PDF::Document over(VUD::Options(), library, true, nullptr);
    EXPECT_EQ(over.GetPagesNum(), 1u);
    EXPECT_EQ(over.GetCore(), library->GetCore());
    EXPECT_EQ(over.GetSourceSize(), own->GetSourceSize());
    EXPECT_FALSE(over.GetSource());
    EXPECT_FALSE(over.IsOCRDocument()); // no OCR engine: no analysis
    EXPECT_VUD_ERROR(VUD::PDF::Document(VUD::Options(), DOD::DAL::Document::Ptr(), false, nullptr),
                     VUD::ERR_WRONG_PARAM);
}

TEST_F(PDFSource, RefusesWhatIsNoDocument)
{
    EXPECT_VUD_ERROR(OpenBytes(""), VUD::ERR_WRONG_FORMAT);
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog >>");
    // The library's catalog refuses to be read without "Pages".
    EXPECT_ENGINE_ERROR(DOD::Error, OpenBytes(w.Finish()), DOD::ERR_PDF_STRUCTURE);
    EXPECT_ENGINE_ERROR(DOD::Error, Open(scratch / "missing.pdf"), DOD::ERR_FILE_OPEN);
}

TEST_F(PDFSource, HostileTreesEndCleanly)
{
    {
        PdfWriter w; // a kids loop
        w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        w.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
        w.Object(3, "<< /Type /Page /Parent 2 0 R >>");
        w.Object(4, "<< /Type /Pages /Parent 2 0 R /Kids [2 0 R] /Count 1 >>");
        // The branch that loops back is dropped; the page before it stays.
        EXPECT_EQ(OpenBytes(w.Finish())->GetPagesNum(), 1u);
    }
    {
        PdfWriter w; // 300 nested nodes
        w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        const int depth = 300;
        for (int i = 0; i < depth; ++i)
            w.Object(2 + i, "<< /Type /Pages /Kids [" + std::to_string(3 + i) + " 0 R] /Count 1 >>");
        w.Object(2 + depth, "<< /Type /Page >>");
        // Nesting beyond what the library walks drops that branch only.
        EXPECT_EQ(OpenBytes(w.Finish())->GetPagesNum(), 0u);
    }
    {
        PdfWriter w; // boxes of NaN and 1e40, no resources anywhere
        w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        w.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
        w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::string(41, '9') + " " + std::string(41, '9') +
                        "] >>");
        w.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::string(400, '9') + " 100] /CropBox [0 0 " +
                        std::string(400, '9') + " 5] >>");
        auto doc = OpenBytes(w.Finish());
        ASSERT_EQ(doc->GetPagesNum(), 2u);
        // A side beyond the rendered range is clipped to it.
        const unsigned side = static_cast<unsigned>(DOD::DAL::Rendering::kMaxRenderedPageSide);
        const auto huge = doc->GetPDFPage(1);
        EXPECT_EQ(huge->GetPageWidth(false), side);
        EXPECT_EQ(huge->GetPageLength(false), side);
        EXPECT_EQ(huge->GetPageKind(nullptr), VUD::Page::PK_TEXT); // no contents at all
        const auto odd = doc->GetPDFPage(2);
        EXPECT_EQ(odd->GetPageWidth(false), side);
        EXPECT_EQ(odd->GetPageLength(false), 5u);
    }
}

TEST_F(PDFSource, PageEditsFollowTheLibrary)
{
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int i = 0; i < 6; ++i)
        kids += std::to_string(10 + i) + " 0 R ";
    w.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count 6 /Resources << >> >>");
    for (int i = 0; i < 6; ++i)
        w.Object(10 + i, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(100 + i) + " 200] >>");
    const std::string path = Write("six.pdf", w.Finish());
    DOD::DAL::DocumentOptions options;
    options.MaxUndoSteps = 10;
    auto library = std::make_shared<DOD::DAL::Document>(std::make_shared<DOD::IO::File>(path, false, true),
                                                        DOD::COS::SecurityHandler::Ptr(), options);
    VUD::PDF::Document doc(VUD::Options(), library, false, nullptr);
    auto same = [&] {
        ASSERT_EQ(doc.GetPagesNum(), library->GetPageCount());
        for (VUD::PageNumber n = 1; n <= doc.GetPagesNum(); ++n) {
            EXPECT_EQ(doc.GetPDFPage(n)->GetPageDictionary().GetRef(),
                      library->GetPage(n)->GetPageDictionary().GetRef())
                << n;
            EXPECT_EQ(doc.GetPDFPage(n)->GetPageNo(), n);
        }
    };
    // Selections and token boxes of page k carry the width of page k's box.
    for (VUD::PageNumber n = 1; n <= 6; ++n) {
        doc.Selections[n] = {VUD::Document::Selection{0, 1, 0, static_cast<double>(doc.GetPage(n)->Width)}};
        VUD::TokenInfo token;
        token.Right = doc.GetPage(n)->Width;
        doc.TokenInfosCache[n] = {token};
    }
    auto selectionsFollow = [&] {
        for (const auto& entry : doc.Selections)
            EXPECT_EQ(entry.second.front().Right, doc.GetPage(entry.first)->Width) << entry.first;
        for (const auto& entry : doc.TokenInfosCache)
            EXPECT_EQ(entry.second.front().Right, doc.GetPage(entry.first)->Width) << entry.first;
    };

    library->TakeSnapshot();
    library->MovePage(2, 5);
    doc.MovePage(2, 5);
    same();
    selectionsFollow();
    library->MovePage(5, 2);
    doc.MovePage(5, 2);
    same();
    selectionsFollow();

    library->TakeSnapshot();
    library->DeletePage(3);
    doc.DeletePage(3);
    same();
    selectionsFollow();
    EXPECT_EQ(doc.Selections.count(6), 0u);
    EXPECT_EQ(doc.TokenInfosCache.count(6), 0u);
    library->Undo(false);
    doc.AddPage(3);
    same();

    // Refusals leave everything as it was.
    EXPECT_VUD_ERROR_SEC(doc.AddPage(0), VUD::ERR_WRONG_PARAM, 0);
    EXPECT_VUD_ERROR_SEC(doc.AddPage(8), VUD::ERR_WRONG_PARAM, 8);
    EXPECT_VUD_ERROR_SEC(doc.AddPage(7), VUD::ERR_WRONG_PARAM, 7); // the tree holds no page 7
    EXPECT_VUD_ERROR_SEC(doc.DeletePage(7), VUD::ERR_WRONG_PARAM, 7);
    EXPECT_VUD_ERROR_SEC(doc.MovePage(1, 9), VUD::ERR_WRONG_PARAM, 9);
    EXPECT_VUD_ERROR_SEC(doc.GetPDFPage(2)->UpdateNo(-2), VUD::ERR_WRONG_PARAM, -2);
    same();
}

TEST_F(PDFSource, RenderSizesAndRotationRule)
{
    auto doc = OpenBytes(OnePage("/Resources << >>", "0 0 0 rg 0 720 72 72 re f"));
    const auto page = doc->GetPDFPage(1);
    unsigned w = 0, h = 0, s = 0;
    for (bool colour : {true, false}) {
        auto pixels = page->Render(0, 720, 72, 792, 0, 150, colour, w, h, s);
        EXPECT_EQ(w, 150u);
        EXPECT_EQ(h, 150u);
        EXPECT_EQ(s, colour ? 450u : 150u);
        EXPECT_EQ(pixels[0], 0) << "the black square fills the render";
    }
    page->Render(0, 0, 100, 50, 450, 72, false, w, h, s);
    EXPECT_EQ(w, 50u);
    EXPECT_EQ(h, 100u);
    EXPECT_VUD_ERROR(page->Render(0, 0, 10, 10, 360, 72, false, w, h, s), VUD::ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(page->Render(10, 0, 0, 10, 0, 72, false, w, h, s), VUD::ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(page->Render(0, 0, 612, 792, 0, 65535, true, w, h, s), VUD::ERR_NOT_ENOUGH_MEMORY);
}

TEST_F(PDFSource, MetricsFollowTheLibraryAfterOnMetricsChanged)
{
    // Two pages under a node that gives them a media box and a rotation.
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 400 500] /Rotate 90 /Resources << >> >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R >>");
    w.Object(4, "<< /Type /Page /Parent 2 0 R >>");
    const std::string path = Write("metrics.pdf", w.Finish());
    auto library = std::make_shared<DOD::DAL::Document>(std::make_shared<DOD::IO::File>(path, false, true),
                                                        DOD::COS::SecurityHandler::Ptr(), DOD::DAL::DocumentOptions());
    VUD::PDF::Document doc(VUD::Options(), library, false, nullptr);
    for (VUD::PageNumber n = 1; n <= 2; ++n) {
        doc.Selections[n] = {VUD::Document::Selection{1, 2, 3, 4}};
        doc.TokenInfosCache[n] = {};
    }
    const auto first = doc.GetPDFPage(1);
    const auto second = doc.GetPDFPage(2);
    const VUD::Page::PageKind kind = first->GetPageKind(nullptr);

    // The library changes page 1: its own crop box, media box and rotation.
    auto edited = library->GetPage(1);
    edited->SetMediaBox({0, 0, 300, 350});
    edited->SetCropBox({10, 20, 210, 320});
    edited->SetRotation(180);
    // Not told yet: the page keeps what it measured.
    EXPECT_EQ(first->GetPageWidth(false), 400u);
    first->OnMetricsChanged();
    EXPECT_EQ(first->GetPageWidth(false), 200u);
    EXPECT_EQ(first->GetPageLength(false), 300u);
    EXPECT_EQ(first->OffsetX, 10);
    EXPECT_EQ(first->OffsetY, 20);
    EXPECT_EQ(first->GetPageRotation(), edited->GetRotation());
    EXPECT_FALSE(first->GetPageRotationDetermined());
    EXPECT_EQ(first->GetPageKind(nullptr), kind);
    // What was drawn and selected of page 1 is gone; page 2 keeps its own.
    EXPECT_EQ(doc.Selections.count(1), 0u);
    EXPECT_EQ(doc.TokenInfosCache.count(1), 0u);
    EXPECT_EQ(doc.Selections.count(2), 1u);
    EXPECT_EQ(doc.TokenInfosCache.count(2), 1u);

    // Page 2 has nothing of its own: measured again, it finds the box and
    // rotation of its parent; then its own rotation, once set, wins.
    second->OnMetricsChanged();
    EXPECT_EQ(second->GetPageWidth(false), 400u);
    EXPECT_EQ(second->GetPageLength(false), 500u);
    EXPECT_EQ(second->GetPageRotation(), 90u);
    library->GetPage(2)->SetRotation(270);
    second->OnMetricsChanged();
    EXPECT_EQ(second->GetPageRotation(), 270u);
    EXPECT_EQ(library->GetPage(2)->GetRotation(), 270u);
}

TEST_F(PDFSource, EditsRefusedInTheCustomSpreadsheetModeAndForTheOnlyPage)
{
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 100 200] /Resources << >> >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R >>");
    w.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] >>");
    auto doc = OpenBytes(w.Finish());
    const auto first = doc->GetPDFPage(1);
    const auto second = doc->GetPDFPage(2);
    doc->CreateCSStructs(VUD::Document::ForecastNone); // the mode on, every page a range of its own
    struct Case {
        const char* what;
        std::function<void()> edit;
    };
    const std::vector<Case> cases = {
        {"AddPage", [&] { doc->AddPage(1); }},
        {"DeletePage", [&] { doc->DeletePage(1); }},
        {"MovePage", [&] { doc->MovePage(1, 2); }},
        {"UpdateNo", [&] { second->UpdateNo(-1); }},
        {"OnMetricsChanged", [&] { first->OnMetricsChanged(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_VUD_ERROR(c.edit(), VUD::ERR_OBJ_NOT_SUPPORTED_OPERATION);
        ASSERT_EQ(doc->GetPagesNum(), 2u);
        EXPECT_EQ(doc->GetPDFPage(1), first);
        EXPECT_EQ(doc->GetPDFPage(2), second);
        EXPECT_EQ(second->GetPageNo(), 2u);
    }
    doc->ClearCSStructs();

    // The last page left cannot go; the one before it could.
    doc->DeletePage(1);
    ASSERT_EQ(doc->GetPagesNum(), 1u);
    EXPECT_EQ(doc->GetPDFPage(1), second);
    EXPECT_EQ(second->GetPageNo(), 1u);
    EXPECT_VUD_ERROR(doc->DeletePage(1), VUD::ERR_OBJ_NOT_SUPPORTED_OPERATION);
    EXPECT_EQ(doc->GetPagesNum(), 1u);
    EXPECT_EQ(doc->GetPDFPage(1)->GetPageWidth(false), 300u);
}
