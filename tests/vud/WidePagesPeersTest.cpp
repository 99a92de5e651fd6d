// Pages larger than the word processors' 22 inches (1,584 points) and a
// slide's 56 inches, through LibreOffice: Ghostscript pages of 30 x 20 and
// 50 x 50 inches (and 60 x 30 for the slide) hold a grid of twenty words
// in five columns and four rows, the farthest beyond both limits. In
// LibreOffice's PDF of every word-processor output (and of the slide) each
// word is there once, on the first page, at its place on the page relative
// to the page's size (within 2 % of a side), so no two words meet where a
// writer cut their positions at its limit; and the output has one page.
// The simple RTF, which flows the words as lines wherever the page has
// them, keeps each word once on its one page. And in the engine itself: a
// conversion of a part of such a page converts that part, and leaves the
// page and its selection as they were for the next conversion.

#include "LibreOfficePrints.h"
#include "PDFSourceTestSupport.h"

#include "converter/Error.h"
#include "converter/Page.h"
#include "converter/Util/StringConv.h"
#include "converter/input/PDF/Document.h"
#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;

const char* const kWords[20] = {"Alpha", "Bravo", "Charlie", "Delta", "Echo",   "Foxtrot", "Golf",
                                "Hotel", "India", "Juliet",  "Kilo",  "Lima",   "Mike",    "November",
                                "Oscar", "Papa",  "Quebec",  "Romeo", "Sierra", "Tango"};

// A page of `w` x `h` points with the grid of words in 24-point Helvetica:
// columns from 72 points to 228 points before the right edge, rows from 72
// points below the top to 128 points above the foot.
std::string GridPage(int w, int h)
{
    std::ostringstream ps;
    ps << "%!PS\n<< /PageSize [" << w << ' ' << h << "] >> setpagedevice\n/Helvetica findfont 24 scalefont setfont\n";
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
            ps << 72 + c * (w - 300) / 4 << ' ' << h - 72 - r * (h - 200) / 3 << " moveto (" << kWords[r * 5 + c]
               << ") show\n";
    ps << "showpage\n";
    return ps.str();
}

struct Place {
    unsigned page = 0;
    double x = 0, y = 0; // left and top of the word over the page's width and height
    int count = 0;
};

// The words of a PDF with their places, from pdftotext -bbox.
std::map<std::string, Place> Places(const std::string& pdf, unsigned& pages)
{
    const std::string xml = TestTools::Run({"pdftotext", "-bbox", pdf, "-"}).output;
    std::map<std::string, Place> places;
    const std::regex page(R"RE(<page width="([\d.]+)" height="([\d.]+)">)RE");
    const std::regex word(R"RE(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)RE");
    pages = 0;
    double w = 1, h = 1;
    std::istringstream in(xml);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, page)) {
            ++pages;
            w = std::stod(m[1]);
            h = std::stod(m[2]);
        } else if (std::regex_search(line, m, word)) {
            Place& p = places[m[3]];
            if (p.count++ == 0)
                p = {pages, std::stod(m[1]) / w, std::stod(m[2]) / h, 1};
        }
    }
    return places;
}

} // namespace

TEST(WidePagesPeers, EveryWordKeepsItsPlaceOnPagesBeyondTheLimits)
{
    for (const char* tool : {"gs", "pdftotext", "soffice", "timeout"})
        if (!TestTools::HaveProgram(tool))
            GTEST_SKIP() << tool << " is not installed";
    ScratchDir dir;
    struct Case {
        const char* name;
        int width, height;
        std::vector<std::pair<std::string, std::string>> outputs; // format, file
    };
    const std::vector<std::pair<std::string, std::string>> wordProcessors = {{"docx", "docx.docx"},
                                                                             {"docx-frames", "docx-frames.docx"},
                                                                             {"rtf", "rtf.rtf"},
                                                                             {"rtf-frames", "rtf-frames.rtf"},
                                                                             {"rtf-simple", "rtf-simple.rtf"},
                                                                             {"odt", "odt.odt"}};
    const auto placed = [](const std::string& format) { return format != "rtf-simple"; };
    const std::vector<Case> cases = {
        {"30x20", 2160, 1440, wordProcessors},
        {"50x50", 3600, 3600, wordProcessors},
        {"60x30", 4320, 2160, {{"pptx", "pptx.pptx"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path at = dir / c.name;
        fs::create_directory(at);
        const std::string pdf = at / "grid.pdf";
        WriteFile(at / "grid.ps", GridPage(c.width, c.height));
        ASSERT_EQ(TestTools::PdfFromPostScript(at / "grid.ps", pdf).status, 0);
        unsigned sourcePages = 0;
        const std::map<std::string, Place> source = Places(pdf, sourcePages);
        ASSERT_EQ(sourcePages, 1u);
        ASSERT_EQ(source.size(), 20u);
        const std::vector<std::string> printed = LibreOfficePrints::ConvertAndPrint(at.string(), pdf, c.outputs);
        ASSERT_EQ(printed.size(), c.outputs.size());
        for (std::size_t n = 0; n < c.outputs.size(); ++n) {
            const auto& output = c.outputs[n];
            SCOPED_TRACE(output.first);
            unsigned pages = 0;
            const std::map<std::string, Place> shown = Places(printed[n], pages);
            EXPECT_EQ(pages, 1u);
            for (const auto& [text, want] : source) {
                SCOPED_TRACE(text);
                const auto got = shown.find(text);
                ASSERT_NE(got, shown.end());
                EXPECT_EQ(got->second.count, 1);
                EXPECT_EQ(got->second.page, 1u);
                if (!placed(output.first))
                    continue;
                EXPECT_NEAR(got->second.x, want.x, 0.02);
                EXPECT_NEAR(got->second.y, want.y, 0.02);
            }
        }
    }
}

namespace VUD = Corvanta::VUD;

class WidePages : public PDFSourceTest::PDFSource {};

TEST_F(WidePages, APartOfALargePageConvertsAndThePageStaysAsItWas)
{
    if (!TestTools::HaveProgram("gs"))
        GTEST_SKIP() << "gs is not installed";
    const std::string pdf = FromPostScript("grid", GridPage(2160, 1440));
    ASSERT_FALSE(pdf.empty());
    std::unique_ptr<VUD::PDF::Document> doc = Open(pdf);
    // The upper two rows of words, and the page's left three columns.
    const VUD::Document::PageSelections part = {VUD::Document::Selection{0.0, 600.0, 0.0, 1300.0}};
    doc->SetSelection(1, part);
    std::wstring before;
    doc->ConvertToText(before, nullptr, nullptr);
    EXPECT_EQ(VUD::ToU8(before).find("Kilo"), std::string::npos) << VUD::ToU8(before);
    for (const auto format : {VUD::Document::RTF_Standard, VUD::Document::RTF_Frames, VUD::Document::RTF_Simple}) {
        SCOPED_TRACE(format);
        const std::string rtf = scratch / ("part" + std::to_string(format) + ".rtf");
        doc->ConvertToRTF(VUDTest::StartedEngine::Wide(rtf), nullptr, format);
        const std::string body = Corvanta::TestSupport::ReadFile(rtf);
        // The page fitted to 22 inches, 1584 x 1056 points.
        EXPECT_NE(body.find("\\paperw31680\\paperh21120"), std::string::npos) << body;
        for (const char* word : {"Alpha", "Bravo", "Charlie", "Foxtrot", "Golf", "Hotel"})
            EXPECT_NE(body.find(word), std::string::npos) << word;
        for (const char* word : {"Delta", "Echo", "Juliet", "Kilo", "Tango"})
            EXPECT_EQ(body.find(word), std::string::npos) << word;
        // The page at its own size again, with its selection.
        EXPECT_EQ(doc->GetPage(1)->GetPageWidth(false), 2160u);
        EXPECT_EQ(doc->GetPage(1)->GetPageLength(false), 1440u);
        const VUD::Document::PageSelections now = doc->GetSelection(1);
        ASSERT_EQ(now.size(), 1u);
        EXPECT_EQ(now[0].Top, part[0].Top);
        EXPECT_EQ(now[0].Bottom, part[0].Bottom);
        EXPECT_EQ(now[0].Left, part[0].Left);
        EXPECT_EQ(now[0].Right, part[0].Right);
        std::wstring after;
        doc->ConvertToText(after, nullptr, nullptr);
        EXPECT_EQ(VUD::ToU8(after), VUD::ToU8(before));
    }
}
