// The searchable PDF writer on small PDFs written by the test: what the
// update does to the page objects (inherited resources copied, a font
// dictionary by reference made direct, an existing CorvPCVP2SPF1 replaced,
// single and joined contents, a stream two pages show), which pages it
// leaves alone (flags shorter than the document, a page whose rotation is
// no multiple of 90), and the failures that leave no file (cancel,
// arguments).

#include "PDFSourceTestSupport.h"

#include "converter/ProgressMonitor.h"
#include "converter/SkippedContent.h"
#include "converter/output/PDF2SearchablePDF.h"
#include "support/ExpectEngineError.h"

#include "DOD/COS/Document.h"
#include "DOD/COS/Object.h"
#include "DOD/IO/File.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace PDFSourceTest;
namespace fs = std::filesystem;
namespace COS = Corvanta::DOD::COS;

std::wstring W(const std::string& s)
{
    return std::wstring(s.begin(), s.end());
}

const char* const kFont = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";

// Two pages under a parent that holds their resources (the font dictionary
// by reference, with an entry of the layer's name already); page 1 has one
// content stream, page 2 two.
std::string TwoPages(const std::string& rotate = "", const std::string& placement = "72 700 Td")
{
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2,
             "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 612 792] /Resources 9 0 R " + rotate + " >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /Contents 5 0 R >>");
    w.Object(4, "<< /Type /Page /Parent 2 0 R /Contents [6 0 R 7 0 R] >>");
    w.Stream(5, "", "BT /F1 24 Tf " + placement + " (Alpha beta) Tj ET");
    w.Stream(6, "", "BT /F1 24 Tf 72 700 Td (Gamma) Tj ET");
    w.Stream(7, "", "BT /F1 24 Tf 72 600 Td (Delta) Tj ET");
    w.Object(8, kFont);
    w.Object(9, "<< /Font 10 0 R >>");
    w.Object(10, "<< /F1 8 0 R /CorvPCVP2SPF1 8 0 R >>");
    return w.Finish();
}

// The output read back through the file engine.
struct Output {
    COS::Document::Ptr doc;
    explicit Output(const std::string& path)
    {
        auto file = std::make_shared<Corvanta::DOD::IO::File>(path, false, true);
        doc = std::make_shared<COS::Document>(file, false, nullptr, 0, COS::Options());
    }
    COS::ObjectPtr Get(COS::ObjectNumber n) { return doc->ReadIndirectObject(n, 0); }
    COS::ObjectPtr Resolve(const COS::ObjectPtr& o)
    {
        return o && o->type == COS::OBJ_REFERENCE ? doc->ReadIndirectObject(o->objNum, o->genNum) : o;
    }
    std::string Content(const COS::ObjectPtr& page)
    {
        COS::ObjectPtr stream = Resolve(page->dictionary.Get("Contents"));
        doc->DecodeIndirectObject(*stream);
        return stream->value;
    }
};

class CancelNow : public Corvanta::VUD::ProgressMonitor {
public:
    int Show(int, int, Message) override { return 100; }
    void SetProgress(int) override {}
    void SetMessage(Message) override {}
    void Hide() override {}
    bool InterruptionRequested() override { return true; }
};

class SearchablePDF : public PDFSource {};

TEST_F(SearchablePDF, TheUpdateCopiesInheritedResourcesAndReplacesTheLayerFont)
{
    const std::string source = Write("two.pdf", TwoPages());
    auto doc = Open(source);
    doc->SelectAllPages();
    const std::string out = scratch / "out.pdf";
    Corvanta::VUD::PDF2SearchablePDF(doc.get(), W(out), {true, true}, nullptr);

    Output o(out);
    for (const COS::ObjectNumber n : {3u, 4u}) {
        const COS::ObjectPtr page = o.Get(n);
        const COS::ObjectPtr resources = page->dictionary.Get("Resources");
        ASSERT_TRUE(resources) << n;
        ASSERT_EQ(resources->type, COS::OBJ_DICTIONARY) << n << ": a direct copy in the page";
        const COS::ObjectPtr fonts = resources->dictionary.Get("Font");
        ASSERT_EQ(fonts->type, COS::OBJ_DICTIONARY) << n << ": the font dictionary made direct";
        EXPECT_TRUE(fonts->dictionary.Get("F1")) << n;
        const COS::ObjectPtr layer = fonts->dictionary.Get("CorvPCVP2SPF1");
        ASSERT_EQ(layer->type, COS::OBJ_REFERENCE);
        EXPECT_NE(layer->objNum, 8u) << "the existing entry of that name is replaced";
        const COS::ObjectPtr type0 = o.Resolve(layer);
        EXPECT_EQ(type0->dictionary.Get("Subtype")->value, "Type0");
        EXPECT_TRUE(type0->dictionary.Get("ToUnicode"));
        EXPECT_NE(o.Content(page).find("/CorvPCVP2SPF1"), std::string::npos) << n;
        EXPECT_NE(o.Content(page).find("3 Tr"), std::string::npos) << n;
    }
    // The parent's shared objects stay as they were.
    EXPECT_EQ(o.Get(2)->dictionary.Get("Resources")->type, COS::OBJ_REFERENCE);
    EXPECT_EQ(o.Get(10)->dictionary.Get("CorvPCVP2SPF1")->objNum, 8u);
    // A single stream is rewritten under its own number; two are joined into
    // a new one.
    EXPECT_EQ(o.Get(3)->dictionary.Get("Contents")->objNum, 5u);
    const COS::ObjectPtr joined = o.Get(4)->dictionary.Get("Contents");
    ASSERT_EQ(joined->type, COS::OBJ_REFERENCE);
    EXPECT_GT(joined->objNum, 10u);
    const std::string text = o.Content(o.Get(4));
    EXPECT_LT(text.find("Gamma"), text.find("Delta"));
    EXPECT_EQ(text.find("ETBT"), std::string::npos) << "white space keeps the joined parts' operators apart";
}

TEST_F(SearchablePDF, PagesBeyondTheFlagsAreLeftAlone)
{
    const std::string source = Write("two.pdf", TwoPages());
    auto doc = Open(source);
    doc->SelectAllPages();
    const std::string out = scratch / "out.pdf";
    Corvanta::VUD::PDF2SearchablePDF(doc.get(), W(out), {true}, nullptr);
    Output o(out);
    EXPECT_NE(o.Content(o.Get(3)).find("/CorvPCVP2SPF1"), std::string::npos);
    EXPECT_EQ(o.Get(4)->dictionary.Get("Resources"), nullptr) << "page 2's object is not rewritten";
    EXPECT_EQ(o.Get(4)->dictionary.Get("Contents")->type, COS::OBJ_ARRAY);
}

// A page whose layer cannot be placed ("Rotate" 45, no multiple of 90)
// keeps its look without a layer and is recorded; the other page gets its
// layer, and the conversion goes on.
TEST_F(SearchablePDF, APageWithoutItsLayerLeavesTheOthersTheirs)
{
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 612 792] /Resources 9 0 R >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /Contents 5 0 R /Rotate 45 >>");
    w.Object(4, "<< /Type /Page /Parent 2 0 R /Contents 6 0 R >>");
    w.Stream(5, "", "BT /F1 24 Tf 72 700 Td (Alpha beta) Tj ET");
    w.Stream(6, "", "BT /F1 24 Tf 72 700 Td (Gamma) Tj ET");
    w.Object(8, kFont);
    w.Object(9, "<< /Font << /F1 8 0 R >> >>");
    auto doc = Open(Write("r45.pdf", w.Finish()));
    doc->SelectAllPages();
    const std::string out = scratch / "out.pdf";
    Corvanta::VUD::PDF2SearchablePDF(doc.get(), W(out), {true, true}, nullptr);
    Output o(out);
    EXPECT_EQ(o.Get(3)->dictionary.Get("Resources"), nullptr) << "page 1's object is not rewritten";
    EXPECT_NE(o.Content(o.Get(4)).find("/CorvPCVP2SPF1"), std::string::npos);
    ASSERT_EQ(doc->Skipped.Listed().size(), 1u);
    const auto& item = doc->Skipped.Listed()[0];
    EXPECT_EQ(item.page, 1u);
    EXPECT_EQ(item.kind, "text layer");
    EXPECT_EQ(item.object, 3u);
    EXPECT_STREQ(Corvanta::VUD::SkippedContent::CodeName(item), "ERR_PDF_SYNTAX");
    EXPECT_TRUE(doc->Skipped.Pages().empty()) << "the page itself converted";
}

// Two page objects showing one content stream: neither shows the other's
// layer (the stream is left as it is, each page gets a new one).
TEST_F(SearchablePDF, AStreamTwoPagesShowIsLeftAlone)
{
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 612 792] /Resources 9 0 R >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /Contents 5 0 R >>");
    w.Object(4, "<< /Type /Page /Parent 2 0 R /Contents [6 0 R 5 0 R] >>");
    w.Stream(5, "", "BT /F1 24 Tf 72 700 Td (Shared) Tj ET");
    w.Stream(6, "", "BT /F1 24 Tf 72 600 Td (Own) Tj ET");
    w.Object(8, kFont);
    w.Object(9, "<< /Font << /F1 8 0 R >> >>");
    auto doc = Open(Write("shared.pdf", w.Finish()));
    doc->SelectAllPages();
    const std::string out = scratch / "out.pdf";
    Corvanta::VUD::PDF2SearchablePDF(doc.get(), W(out), {true, true}, nullptr);
    Output o(out);
    const COS::ObjectPtr sharedStream = o.Get(5);
    ASSERT_TRUE(sharedStream);
    o.doc->DecodeIndirectObject(*sharedStream);
    EXPECT_EQ(sharedStream->value, "BT /F1 24 Tf 72 700 Td (Shared) Tj ET");
    const COS::ObjectPtr first = o.Get(3)->dictionary.Get("Contents");
    ASSERT_EQ(first->type, COS::OBJ_REFERENCE);
    EXPECT_GT(first->objNum, 9u);
    for (const COS::ObjectNumber n : {3u, 4u}) {
        const std::string text = o.Content(o.Get(n));
        // The page's own layer once: one Tj per word shown, one per layer word.
        std::size_t count = 0;
        for (std::size_t at = text.find("Tj"); at != std::string::npos; at = text.find("Tj", at + 1))
            ++count;
        EXPECT_EQ(count, n == 3 ? 2u : 4u) << n << ": " << text;
    }
}

TEST_F(SearchablePDF, FailuresLeaveNoFile)
{
    const std::string out = scratch / "out.pdf";
    {
        auto doc = Open(Write("two.pdf", TwoPages()));
        doc->SelectAllPages();
        CancelNow cancel;
        EXPECT_VUD_ERROR(Corvanta::VUD::PDF2SearchablePDF(doc.get(), W(out), {true, true}, &cancel),
                         Corvanta::VUD::ERR_ABORTED);
        EXPECT_FALSE(fs::exists(out));
        EXPECT_VUD_ERROR(Corvanta::VUD::PDF2SearchablePDF(doc.get(), L"", {true}, nullptr),
                         Corvanta::VUD::ERR_WRONG_PARAM);
        EXPECT_VUD_ERROR(Corvanta::VUD::PDF2SearchablePDF(doc.get(), W(out), {}, nullptr),
                         Corvanta::VUD::ERR_WRONG_PARAM);
        EXPECT_VUD_ERROR(Corvanta::VUD::PDF2SearchablePDF(nullptr, W(out), {true}, nullptr),
                         Corvanta::VUD::ERR_WRONG_PARAM);
        EXPECT_FALSE(fs::exists(out));
    }
    {
        // -90 and 450 are turns of 270 and 90 (the automatic rotation,
        // which would turn the sideways text back, is off).
        Corvanta::VUD::Options options;
        options.SetUseAutoRotation(false);
        for (const char* rotate : {"/Rotate -90", "/Rotate 450"}) {
            // Text drawn turned against the page's turn reads upright.
            const std::string placement =
                std::string(rotate) == "/Rotate -90" ? "0 -1 1 0 300 700 Tm" : "0 1 -1 0 300 100 Tm";
            auto doc = std::make_unique<Corvanta::VUD::PDF::Document>(
                options, W(Write("turned.pdf", TwoPages(rotate, placement))), false, nullptr, "");
            doc->SelectAllPages();
            Corvanta::VUD::PDF2SearchablePDF(doc.get(), W(out), {true, false}, nullptr);
            Output o(out);
            const std::string text = o.Content(o.Get(3));
            EXPECT_NE(text.find(std::string(rotate) == "/Rotate -90" ? "0. -1. 1. 0. -180. 792. cm"
                                                                     : "-0. 1. -1. -0. 792. 0. cm"),
                      std::string::npos)
                << rotate << "\n"
                << text;
            o.doc.reset();
            fs::remove(out);
        }
    }
}

} // namespace
