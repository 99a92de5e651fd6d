// A paragraph's last line keeps its own width in every word-processor
// format as LibreOffice lays them out: its runs are scaled by their
// own width on the page against the written face, not by the line above.
// The line above may be set tighter (condensed type, a justified line
// squeezed to its measure) or in another face; taking its scale set the
// last line up to 8 percent narrower or wider than the page has it, so a
// listing's last line wrapped and a label ran into the text beside it.
//
// (A slide has no width scale: it sets every run of one size at one
// fitted size, and its last lines are checked with the slides' lines.)
//
// Fixtures (Ghostscript): paragraphs whose lines above the last are set
// condensed, in Times and in Helvetica, and whose last line is set in the
// face's own widths, long enough that a few percent are several points.
// Checked in LibreOffice's PDF of each output: the last line's width (from
// its first word's left edge to its last word's right edge) within 3
// points of the source's, its words in order.

#include "FormatTextReaders.h"
#include "LibreOfficePrints.h"

#include "support/BoxWords.h"
#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using TestTools::BoxWord;
using TestTools::BoxWords;

// The width of the line whose first word is `first` and last word `last`
// (the occurrence of `first` that has `last` after it on its line).
bool LineWidth(const std::vector<BoxWord>& words, const std::string& first, const std::string& last, double* width)
{
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i].text != first)
            continue;
        for (std::size_t k = i; k < words.size(); ++k) {
            if (std::fabs(words[k].bottom - words[i].bottom) > 3)
                break;
            if (words[k].text == last) {
                *width = words[k].right - words[i].left;
                return true;
            }
        }
    }
    return false;
}

} // namespace

TEST(LastLineWidthPeers, LastLineKeepsItsOwnWidthInEveryFormat)
{
    const std::string missing = TestTools::MissingProgram({"gs", "pdftotext", "pdfinfo", "soffice", "timeout"});
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    struct Case {
        const char* name;
        std::string ps;
        // The last line's first and last words.
        const char* first;
        const char* last;
    };
    const std::vector<Case> cases = {
        {"times",
         "%!PS\n<< /PageSize [360 160] >> setpagedevice\n/Times-Roman findfont [10.2 0 0 11 0 0] makefont setfont\n"
         "30 120 moveto (The settings of the driver are read from its own file and) show\n"
         "30 107 moveto (the selected face is given by the line that names it here) show\n"
         "/Times-Roman findfont 11 scalefont setfont\n30 94 moveto (with the size and the scale it takes.) show\n"
         "showpage\n",
         "with", "takes."},
        {"helvetica",
         "%!PS\n<< /PageSize [360 160] >> setpagedevice\n/Helvetica findfont [9.2 0 0 10 0 0] makefont setfont\n"
         "30 120 moveto (select the face and its size from the list, then) show\n"
         "30 108 moveto (draw every character of the table on the page) show\n"
         "/Helvetica findfont 10 scalefont setfont\n30 96 moveto (with its own width and place.) show\n"
         "showpage\n",
         "with", "place."},
    };
    const LibreOfficePrints::Outputs outputs = {{"docx", "docx.docx"},
                                                {"odt", "odt.odt"},
                                                {"rtf", "rtf.rtf"},
                                                {"docx-frames", "docx-frames.docx"},
                                                {"rtf-frames", "rtf-frames.rtf"}};
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path at = dir / c.name;
        fs::create_directory(at);
        WriteFile(at / "page.ps", c.ps);
        const std::string pdf = at / "page.pdf";
        ASSERT_EQ(TestTools::PdfFromPostScript(at / "page.ps", pdf).status, 0);
        double sourceWidth = 0;
        ASSERT_TRUE(LineWidth(BoxWords(pdf), c.first, c.last, &sourceWidth));
        const std::vector<std::string> sourceWords =
            FormatTextReaders::Words(TestTools::Run({"pdftotext", pdf, "-"}).output);
        const std::vector<std::string> printed = LibreOfficePrints::ConvertAndPrint(at.string(), pdf, outputs);
        ASSERT_EQ(printed.size(), outputs.size());
        for (std::size_t n = 0; n < outputs.size(); ++n) {
            SCOPED_TRACE(outputs[n].first);
            EXPECT_EQ(TestTools::PdfPageCount(printed[n]), 1u);
            EXPECT_EQ(FormatTextReaders::Words(TestTools::Run({"pdftotext", printed[n], "-"}).output), sourceWords);
            double width = 0;
            ASSERT_TRUE(LineWidth(BoxWords(printed[n]), c.first, c.last, &width)) << "the last line is not one line";
            EXPECT_NEAR(width, sourceWidth, 3.0);
        }
    }
}
