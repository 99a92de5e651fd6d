// Small pages through LibreOffice: a label whose letters are taller than
// the label and whose line runs to its right edge (30 x 10 points, 12-point
// text), a strip of one line (144 x 12 points, 14-point text), a
// business card (252 x 144 points) and a ruled table of three rows that
// fills a page 38 points high (its rows, as drawn, leave no room for the
// paragraphs that begin and end the page), made by Ghostscript. In LibreOffice's
// PDF of every word-processor output each page's words are there as
// pdftotext reads the source, on one page: readers wrap a line wider than
// the page's text area and set a line that does not fit below it on a page
// of its own, or drop it. Simple RTF, which flows the text with margins of
// its own, keeps the business card on its page too.

#include "LibreOfficePrints.h"
#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"
#include "support/WordSimilarity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Corvanta::TestSupport::NormalisedWordsOf;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;

struct Line {
    const char* font;
    int size, x, y; // baseline from the page's foot
    const char* text;
};

std::string SmallPage(int w, int h, const std::vector<Line>& lines, const std::string& drawing)
{
    std::ostringstream ps;
    ps << "%!PS\n<< /PageSize [" << w << ' ' << h << "] >> setpagedevice\n" << drawing;
    for (const Line& l : lines)
        ps << '/' << l.font << " findfont " << l.size << " scalefont setfont " << l.x << ' ' << l.y << " moveto ("
           << l.text << ") show\n";
    ps << "showpage\n";
    return ps.str();
}

unsigned Pages(const std::string& pdf)
{
    const std::string info = TestTools::Run({"pdfinfo", pdf}).output;
    std::smatch m;
    return std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))")) ? std::stoul(m[1]) : 0u;
}

} // namespace

TEST(SmallPagesPeers, EveryLineStaysOnItsPage)
{
    for (const char* tool : {"gs", "pdftotext", "pdfinfo", "soffice", "timeout"})
        if (!TestTools::HaveProgram(tool))
            GTEST_SKIP() << tool << " is not installed";
    ScratchDir dir;
    struct Case {
        const char* name;
        int width, height;
        std::vector<Line> lines;
        // Simple RTF flows the text with margins of its own: it keeps a
        // page that holds its lines' height.
        bool simpleRtf = false;
        // PostScript drawn before the lines.
        std::string drawing = {};
        // A turned word of the drawing, written as a shape whose text
        // LibreOffice's PDF holds as a drawing: not among the words read.
        const char* turned = nullptr;
    };
    // A ruled table of three rows filling a page 38 points high (its rules
    // from 0.5 to 37.5), one line of text in each cell and a turned word
    // in one of them.
    const std::string grid = "0.7 setlinewidth\n"
                             "1 0.5 moveto 77 0.5 lineto 1 13 moveto 77 13 lineto 1 25 moveto 77 25 lineto "
                             "1 37.5 moveto 77 37.5 lineto\n"
                             "1 0.5 moveto 1 37.5 lineto 40 0.5 moveto 40 37.5 lineto 77 0.5 moveto 77 37.5 lineto "
                             "stroke\n"
                             // A turned word in a cell: the page has an
                             // object to place after the table.
                             "gsave /Helvetica findfont 7 scalefont setfont 66 16 moveto 20 rotate (x) show "
                             "grestore\n";
    const std::vector<Case> cases = {
        {"label", 30, 10, {{"Helvetica", 12, 1, 2, "Ab"}, {"Helvetica", 12, 15, 2, "Cd"}}},
        {"strip", 144, 12, {{"Helvetica", 14, 2, 1, "Tiny strip label"}}},
        {"card",
         252,
         144,
         {{"Helvetica-Bold", 16, 14, 112, "Jane Example"},
          {"Helvetica", 9, 14, 96, "Senior Engineer"},
          {"Helvetica", 9, 14, 40, "Phone 555 0100"},
          {"Helvetica", 9, 14, 28, "jane@example.org"},
          {"Helvetica", 9, 14, 16, "12 Sample Street, Exampletown"}},
         true},
        {"table",
         78,
         38,
         {{"Helvetica", 9, 4, 28, "Ab"},
          {"Helvetica", 9, 44, 28, "Cd"},
          {"Helvetica", 9, 4, 16, "Ef"},
          {"Helvetica", 9, 44, 16, "Gh"},
          {"Helvetica", 9, 4, 4, "Ij"},
          {"Helvetica", 9, 44, 4, "Kl"}},
         false,
         grid,
         "x"},
    };
    const std::vector<std::pair<std::string, std::string>> layoutOutputs = {{"docx", "docx.docx"},
                                                                            {"docx-frames", "docx-frames.docx"},
                                                                            {"rtf", "rtf.rtf"},
                                                                            {"rtf-frames", "rtf-frames.rtf"},
                                                                            {"odt", "odt.odt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<std::string, std::string>> outputs = layoutOutputs;
        if (c.simpleRtf)
            outputs.push_back({"rtf-simple", "rtf-simple.rtf"});
        const fs::path at = dir / c.name;
        fs::create_directory(at);
        const std::string pdf = at / "page.pdf";
        WriteFile(at / "page.ps", SmallPage(c.width, c.height, c.lines, c.drawing));
        ASSERT_EQ(TestTools::PdfFromPostScript(at / "page.ps", pdf).status, 0);
        ASSERT_EQ(Pages(pdf), 1u);
        auto source = NormalisedWordsOf(TestTools::Run({"pdftotext", pdf, "-"}).output);
        ASSERT_FALSE(source.empty());
        if (c.turned) {
            const auto at = std::find(source.begin(), source.end(), c.turned);
            ASSERT_NE(at, source.end()) << c.turned;
            source.erase(at);
        }
        const std::vector<std::string> printed = LibreOfficePrints::ConvertAndPrint(at.string(), pdf, outputs);
        ASSERT_EQ(printed.size(), outputs.size());
        for (std::size_t n = 0; n < outputs.size(); ++n) {
            const auto& output = outputs[n];
            SCOPED_TRACE(output.first);
            const std::string shown = printed[n];
            EXPECT_EQ(Pages(shown), 1u);
            EXPECT_EQ(NormalisedWordsOf(TestTools::Run({"pdftotext", shown, "-"}).output), source);
        }
    }
}
