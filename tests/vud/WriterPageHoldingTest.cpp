// What the writers keep of a page once they have written it. While a page
// is drawn, the interpreter notes the baselines of its glyphs in each
// direction, which the automatic rotation weighs; a conversion that kept
// them on every page it had written held some 40 entries per page of text
// for the document's life, so that its memory grew with the page count.
// Every writer that draws the pages one after the other leaves no page
// holding them. (The OpenDocument text, PPTX and drawing writers draw every
// page of a shorter document in a first pass and keep the drawings until
// they have written the pages; they are not listed.) The fixture: twelve pages of a dozen lines each, made by the
// test.

#include "PDFSourceTestSupport.h"

#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/Page.h"

#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Corvanta;
using PDFSourceTest::PdfWriter;
using PDFSourceTest::TextAt;

// Fewer pages than the page workers take on: every page is drawn on the
// document the test looks at.
constexpr int kPages = 12;

std::string TwelvePages()
{
    std::vector<std::string> contents;
    for (int p = 1; p <= kPages; ++p) {
        std::string content;
        for (int line = 0; line < 12; ++line)
            content += TextAt(72, 720 - 18 * line,
                              "Line " + std::to_string(line + 1) + " of page " + std::to_string(p) + " in the text");
        contents.push_back(content);
    }
    return PDFSourceTest::PagesInStandardFont("Helvetica", contents);
}

using Conversion = std::function<void(VUD::Document&, const std::wstring&)>;

struct Format {
    const char* name;
    const char* extension;
    Conversion convert;
};

// The engine with the build's resources (the HTML script, the DOCX and
// PPTX templates), and a scratch folder.
class WriterPageHoldingTest : public ::testing::Test {
protected:
    VUDTest::StartedEngine engine{true};
    TestSupport::ScratchDir scratch;

    void SetUp() override
    {
        if (!engine.Started())
            GTEST_SKIP() << "the engine did not start";
    }
};

TEST_F(WriterPageHoldingTest, NoWrittenPageKeepsItsGlyphBaselines)
{
    const std::string pdf = scratch / "pages.pdf";
    TestSupport::WriteFile(pdf, TwelvePages());
    const std::vector<Format> formats = {
        {"txt", "txt", [](VUD::Document& d, const std::wstring& out) { d.ConvertToText(out, nullptr); }},
        {"xml", "xml", [](VUD::Document& d, const std::wstring& out) { d.ConvertToXMLDocument(out, nullptr); }},
        {"html", "html", [](VUD::Document& d, const std::wstring& out) { d.ConvertToHTML(out, nullptr); }},
        {"rtf-simple", "rtf",
         [](VUD::Document& d, const std::wstring& out) { d.ConvertToRTF(out, nullptr, VUD::Document::RTF_Simple); }},
        {"rtf", "rtf",
         [](VUD::Document& d, const std::wstring& out) { d.ConvertToRTF(out, nullptr, VUD::Document::RTF_Standard); }},
        {"docx", "docx",
         [](VUD::Document& d, const std::wstring& out) {
             d.ConvertToMSWord2007(out, nullptr, VUD::Document::MSWord2007_Standard);
         }},
        {"odp", "odp", [](VUD::Document& d, const std::wstring& out) { d.ConvertToOOoImpress(out, nullptr); }},
        {"xlsx", "xlsx", [](VUD::Document& d, const std::wstring& out) { d.ConvertToMSExcel2007(out, nullptr); }},
        {"ods", "ods", [](VUD::Document& d, const std::wstring& out) { d.ConvertToOOoCalc(out, nullptr); }},
        {"csv", "csv", [](VUD::Document& d, const std::wstring& out) { d.ConvertToCSV(out, nullptr); }},
        {"xml2003", "xml", [](VUD::Document& d, const std::wstring& out) { d.ConvertToXMLSpreadsheet(out, nullptr); }},
    };
    for (const Format& format : formats) {
        SCOPED_TRACE(format.name);
        auto doc =
            std::make_unique<VUD::PDF::Document>(VUD::Options(), VUDTest::StartedEngine::Wide(pdf), false, nullptr, "");
        ASSERT_EQ(doc->GetPagesNum(), static_cast<VUD::PageNumber>(kPages));
        doc->SelectAllPages();
        const std::string out = scratch / (std::string(format.name) + "." + format.extension);
        try {
            format.convert(*doc, VUDTest::StartedEngine::Wide(out));
        } catch (const VUD::Error& e) {
            FAIL() << VUD::GetErrorCodeName(e.Code());
        }
        std::size_t drawn = 0, holding = 0;
        for (VUD::PageNumber n = 1; n <= doc->GetPagesNum(); ++n) {
            const VUD::Page::Ptr page = doc->GetPage(n);
            drawn += page->GlyphsUpright > 0;
            for (const std::set<std::int32_t>& baselines : page->GlyphBaselines)
                holding += !baselines.empty();
        }
        // The writer drew the pages, and let go of what only the drawing
        // needed.
        EXPECT_GT(drawn, 0u);
        EXPECT_EQ(holding, 0u) << "of " << drawn << " pages drawn";
    }
}

} // namespace
