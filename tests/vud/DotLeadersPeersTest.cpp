// Dot leaders of a table of contents reach every format that writes the
// text as it flows with the dots the page draws, as pdftotext reads them:
// the layout takes a leader off its title (the word-processor formats draw
// it again as a tab's leader), and the text-flow writers give it back.
//
// The fixture draws, in Times-Roman:
// - page 1: entries as TeX sets them: the title, one dot every 4.4 points
//   on a grid across the line (each dot drawn on its own, with a word gap
//   between two), and the page number;
// - page 2: entries as LibreOffice sets a tab's dot leader: the dots run
//   together in one string right after the title, the page number right
//   after the dots.

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using FormatTextReaders::Words;
using FormatTextReaders::Unspaced;
using FormatTextReaders::InOrder;
using FormatTextReaders::Shown;

struct Entry {
    const char* title;
    const char* page;
};
const Entry kEntries[] = {
    {"Introduction", "1"},   {"Structure handling", "2"}, {"Simple parsing", "4"},
    {"Library notes", "12"}, {"Concept index", "32"},
};

std::string At(double x, double y)
{
    char at[64];
    std::snprintf(at, sizeof at, "%.2f %.2f", x, y);
    return at;
}

// Times-Roman's widths at 10 points of what the fixture's titles hold.
double TitleWidth(const std::string& s)
{
    const std::string chars = " CILSabcdeghilmnoprstuxy";
    const double widths[] = {250, 667, 333, 611, 556, 444, 500, 444, 500, 444, 500,
                             500, 278, 278, 778, 500, 500, 500, 333, 389, 278, 500, 500, 500};
    double w = 0.0;
    for (const char c : s)
        w += widths[chars.find(c)] / 100.0;
    return w;
}

// TeX's leaders: dots on a grid of 4.4 points, each in a string of its own.
std::string SpacedDotsPage()
{
    std::string content = "BT /F1 14 Tf " + At(72, 720) + " Td (Table of Contents) Tj ET\n";
    double y = 690;
    for (const Entry& e : kEntries) {
        content += "BT /F1 10 Tf " + At(72, y) + " Td (" + e.title + ") Tj ET\n";
        for (double x = 4.4 * (static_cast<int>((72 + TitleWidth(e.title)) / 4.4) + 2); x < 498; x += 4.4)
            content += "BT /F1 10 Tf " + At(x, y) + " Td (.) Tj ET\n";
        content += "BT /F1 10 Tf " + At(503, y) + " Td (" + e.page + ") Tj ET\n";
        y -= 14;
    }
    return content;
}

// LibreOffice's tab leader: a run of dots that touches the title and the
// number.
std::string RunTogetherDotsPage()
{
    std::string content = "BT /F1 14 Tf " + At(72, 720) + " Td (Contents) Tj ET\n";
    double y = 690;
    for (const Entry& e : kEntries) {
        const double end = 72 + TitleWidth(e.title);
        const int dots = static_cast<int>((500 - end) / 2.5);
        content += "BT /F1 10 Tf " + At(72, y) + " Td (" + e.title + ") Tj ET\n";
        content += "BT /F1 10 Tf " + At(end, y) + " Td (" + std::string(static_cast<std::size_t>(dots), '.') +
                   ") Tj ET\n";
        content += "BT /F1 10 Tf " + At(end + 2.5 * dots, y) + " Td (" + e.page + ") Tj ET\n";
        y -= 14;
    }
    return content;
}

std::string FixturePdf()
{
    return PDFSourceTest::PagesInStandardFont("Times-Roman", {SpacedDotsPage(), RunTogetherDotsPage()});
}

// The standard output of a program that must succeed.
std::string Output(const std::vector<std::string>& args)
{
    const TestTools::Result r = TestTools::Run(args);
    EXPECT_EQ(r.status, 0) << args[0] << ": " << r.output;
    return r.output;
}

// Each page converted alone to every text-flow format gives the words of
// pdftotext, dots included: each of TeX's dots a word of its own, a title
// with LibreOffice's dots and the page number they touch one word.
TEST(DotLeadersPeers, EveryTextFlowFormatGivesTheDotsAsDrawn)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    if (!TestTools::HaveProgram("qpdf"))
        GTEST_SKIP() << "qpdf is not installed";
    // The formats that write the text as it flows (the others draw a
    // leader as a tab's).
    const std::vector<FormatTextReaders::Format> formats = FormatTextReaders::TextFlowFormats(
        {"txt", "html", "xml", "odp", "rtf-simple"}, {FormatTextReaders::kTxtMemory});
    ScratchDir dir;
    const std::string pdf = dir / "contents.pdf";
    WriteFile(pdf, FixturePdf());
    for (int page = 1; page <= 2; ++page) {
        const std::string p = std::to_string(page);
        const std::string one = dir / ("page" + p + ".pdf");
        Output({"qpdf", pdf, "--pages", pdf, p, "--", one});
        const std::vector<std::string> peer = Words(Output({"pdftotext", one, "-"}));
        const std::string drawn = Unspaced(peer);
        ASSERT_GT(std::count(drawn.begin(), drawn.end(), '.'), 300) << "page " << page << ": the fixture draws its dots";
        ScratchDir out;
        const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(one, out, formats);
        ASSERT_EQ(read.size(), formats.size());
        for (std::size_t i = 0; i < formats.size(); ++i) {
            SCOPED_TRACE(std::string(formats[i].name) + ", page " + p + ": " + Shown(read[i]));
            // The XML document gives its properties, then each line's text
            // followed by its words.
            if (std::string(formats[i].name) == "xml") {
                EXPECT_TRUE(InOrder(peer, read[i]));
            } else {
                EXPECT_EQ(read[i], peer);
            }
        }
    }
}

// The searchable PDF's text layer holds the page's dots again, after the
// page's own text.
TEST(DotLeadersPeers, SearchableTextLayerGivesTheDotsAsDrawn)
{
    for (const char* tool : {"pdftotext", "qpdf"})
        if (!TestTools::HaveProgram(tool))
            GTEST_SKIP() << tool << " is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "contents.pdf";
    WriteFile(pdf, FixturePdf());
    const std::string out = dir / "layer.pdf";
    // Every page goes through recognition, so every page gets its layer.
    Output({VUDCONVERT_PATH, "-o", "OCRMode=2", "searchable-pdf", pdf, out});
    for (int page = 1; page <= 2; ++page) {
        const std::string p = std::to_string(page);
        const std::string drawn = Unspaced(Words(Output({"pdftotext", "-raw", "-f", p, "-l", p, pdf, "-"})));
        const std::string layered = Unspaced(Words(Output({"pdftotext", "-raw", "-f", p, "-l", p, out, "-"})));
        EXPECT_EQ(layered, drawn + drawn) << "page " << page;
    }
}

} // namespace
