// Pages whose word-processor outputs LibreOffice printed on more pages, or
// lower on the page, than the source's, each case made by Ghostscript from
// PostScript. In LibreOffice's PDF of every word-processor output the pages
// are the source's and hold its words as pdftotext reads them.
// - A ruled table whose last row reaches 8 points above the page's foot,
//   with text in its first and last rows (the pages of a booklet's layout
//   diagram): RTF left the paragraph after the table open at the document's
//   end, and LibreOffice gives such a paragraph a line of its default size,
//   which went to a page of its own.
// - A ruled table of names beside the middle of their descriptions (a
//   table of properties): OpenDocument text, which has no ruled tables,
//   wrote each name that the reading order takes before the first lines of
//   its description as a paragraph before them, and every description
//   started below its name (7 pages).
// - A page drawn over a picture, with a title turned by 90 degrees beside
//   its text, after a first page: RTF set the title's text box before the
//   page's bookmark, which opens the page's first paragraph at one point,
//   and LibreOffice took the text box's paragraph properties for that
//   paragraph's, whose line in the default size moved the page's text down
//   by 14 points.

#include "LibreOfficePrints.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/WordSimilarity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Corvanta::TestSupport::NormalisedWordsOf;
using Corvanta::TestSupport::Similarity;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;

// Three columns of boxes (narrow, wide, narrow) in three bands: a band of
// 7 points at the top, one of 74 points and one of 7 points whose foot is
// 7.8 points above the page's.
const char* const kTableToTheFootPage = "%!PS\n"
                                        "<< /PageSize [74 105] >> setpagedevice\n"
                                        "0.4 setlinewidth\n"
                                        "/box { /h exch def /w exch def /y exch def /x exch def\n"
                                        "  x y moveto w 0 rlineto 0 h rlineto w neg 0 rlineto closepath stroke } def\n"
                                        "[ [6.2 9.3] [17 42.5] [61 9.3] ] { aload pop /w exch def /x exch def\n"
                                        "  x 89 w 7 box  x 14.8 w 74.2 box  x 7.8 w 7 box } forall\n"
                                        "/Helvetica-Bold findfont 6 scalefont setfont 8 91 moveto (m) show\n"
                                        "/Helvetica findfont 6 scalefont setfont 26 91 moveto (left page) show\n"
                                        "8 9.8 moveto (r) show 63 9.8 moveto (l) show\n"
                                        "showpage\n";

// A ruled table of two columns, three times four rows: a property's name
// in 8-point Helvetica-Bold beside the middle of its description of two,
// four or five lines of 10-point Times, the name between two lines of the
// description or on one.
const char* const kNamesBesideDescriptionsPage =
    "%!PS\n"
    "<< /PageSize [595 680] >> setpagedevice\n"
    "/Helvetica-Bold findfont 8 scalefont setfont\n"
    "/y 618 def\n"
    "/entry { /lines exch def /name exch def\n"
    "  /n lines length def\n"
    "  /Helvetica-Bold findfont 8 scalefont setfont\n"
    "  90 y n 1 sub 12 mul 2 div sub 1 sub moveto name show\n"
    "  /Times-Roman findfont 10 scalefont setfont\n"
    "  lines { 190 y moveto show /y y 12 sub def } forall\n"
    "  0.5 setlinewidth 86 y 9 add moveto 500 0 rlineto stroke\n"
    "  86 y 9 add moveto 0 top y sub 9 sub rlineto stroke\n"
    "  186 y 9 add moveto 0 top y sub 9 sub rlineto stroke\n"
    "  586 y 9 add moveto 0 top y sub 9 sub rlineto stroke\n"
    "  /top y 9 add def\n"
    "  /y y 6 sub def } def\n"
    "/top 628 def\n"
    "86 628 moveto 500 0 rlineto stroke\n"
    "0 1 2 { pop\n"
    "(valueMin) [(The y value to which the bottom of the axis should correspond.)\n"
    " (Default value is None in which case the axis sets it to the lowest)\n"
    " (actual data point in the example above. It is common to set)\n"
    " (this to zero to avoid misleading the eye.)] entry\n"
    "(valueMax) [(The y value to which the top of the axis should correspond.)\n"
    " (Default value is None in which case the axis sets it to the highest)\n"
    " (actual data point in the example above.)\n"
    " (this to a round number so data bars do not quite reach the top.)] entry\n"
    "(minimumTickSpacing) [(This is used when valueStep is set to None and ignored)\n"
    " (otherwise. The designer specified that tick marks should be no)\n"
    " (closer than X points apart based presumably on considerations)\n"
    " (of the label font size and angle. The chart tries values of the)\n"
    " (type one two five ten until it finds an interval which is greater)] entry\n"
    "(tickLeft) [(How far to the left of the axis should the tick marks protrude?)\n"
    " (Note that making this equal to chart height gives you a gridline)] entry\n"
    "} for\n"
    "showpage\n";

// Two pages: a line of text, then a page drawn over a picture, with a rule
// and a title turned by 90 degrees beside twelve lines of 10-point
// Helvetica.
const char* const kTurnedTitleOverPicturePages =
    "%!PS\n"
    "<< /PageSize [300 200] >> setpagedevice /Helvetica findfont 10 scalefont setfont 60 150 moveto (First page) show "
    "showpage\n"
    "<< /PageSize [300 200] >> setpagedevice\n"
    "gsave 300 200 scale 2 2 8 [2 0 0 2 0 0] {<f0e0d0c0>} image grestore\n"
    "/Helvetica-Bold findfont 14 scalefont setfont\n"
    "gsave 22 30 translate 90 rotate 0 0 moveto (Project Structure) show grestore\n"
    "0.5 setlinewidth 60 190 moveto 280 190 lineto stroke\n"
    "/Helvetica findfont 10 scalefont setfont\n"
    "/y 180 def\n"
    "[(The meaning of the commands is not frozen but)\n"
    " (adapts to the current situation. A file can be read)\n"
    " (many times, only once or never. The following table)\n"
    " (shows what will happen when it is read by the program)\n"
    " (and the lines below it stand near the foot of the page)\n"
    " (so that a page moved down by a line does not fit)\n"
    " (on its page and the last line goes to the next page)\n"
    " (of the document as the reader prints it, in the end)\n"
    " (where no line of the source stood before this one)\n"
    " (nor this one which is the last line of the page)\n"
    " (and this one here)\n"
    " (the very last)] { 60 y moveto show /y y 13.5 sub def } forall\n"
    "showpage\n";

// The top of the first word `word` on page `page` of `pdf` as pdftotext
// reads it, or -1.
double WordTop(const std::string& pdf, unsigned page, const std::string& word)
{
    const std::string boxes =
        TestTools::Run({"pdftotext", "-bbox", "-f", std::to_string(page), "-l", std::to_string(page), pdf, "-"}).output;
    std::smatch m;
    const std::regex box("<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\"[^>]*>" + word + "</word>");
    return std::regex_search(boxes, m, box) ? std::stod(m[1]) : -1.0;
}

unsigned Pages(const std::string& pdf)
{
    const std::string info = TestTools::Run({"pdfinfo", pdf}).output;
    std::smatch m;
    return std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))")) ? std::stoul(m[1]) : 0u;
}

} // namespace

TEST(WordPagesPeers, EachPageStaysOnItsPageInEveryWordProcessorFormat)
{
    for (const char* tool : {"gs", "pdftotext", "pdfinfo", "soffice", "timeout"})
        if (!TestTools::HaveProgram(tool))
            GTEST_SKIP() << tool << " is not installed";
    const struct {
        const char* name; // a folder name: LibreOffice's profile path is a URL

        const char* ps;
        const char* placed; // a word of the last page that stays where it stands, or null
    } cases[] = {
        {"table-to-the-foot", kTableToTheFootPage, nullptr},
        {"names-beside-descriptions", kNamesBesideDescriptionsPage, nullptr},
        {"turned-title-over-picture", kTurnedTitleOverPicturePages, "meaning"},
    };
    const LibreOfficePrints::Outputs outputs = {{"docx", "docx.docx"},
                                                {"odt", "odt.odt"},
                                                {"rtf", "rtf.rtf"},
                                                {"docx-frames", "docx-frames.docx"},
                                                {"rtf-frames", "rtf-frames.rtf"}};
    ScratchDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path at = dir / c.name;
        fs::create_directory(at);
        const std::string pdf = at / "page.pdf";
        WriteFile(at / "page.ps", c.ps);
        ASSERT_EQ(TestTools::PdfFromPostScript(at / "page.ps", pdf).status, 0);
        const unsigned pages = Pages(pdf);
        ASSERT_GE(pages, 1u);
        const auto source = NormalisedWordsOf(TestTools::Run({"pdftotext", pdf, "-"}).output);
        ASSERT_FALSE(source.empty());
        const std::vector<std::string> printed = LibreOfficePrints::ConvertAndPrint(at.string(), pdf, outputs);
        ASSERT_EQ(printed.size(), outputs.size());
        for (std::size_t n = 0; n < outputs.size(); ++n) {
            SCOPED_TRACE(outputs[n].first);
            EXPECT_EQ(Pages(printed[n]), pages);
            if (c.placed) {
                const double top = WordTop(pdf, pages, c.placed);
                ASSERT_GE(top, 0.0);
                EXPECT_NEAR(WordTop(printed[n], pages, c.placed), top, 4.0);
            }
            // OpenDocument text leaves out turned text.
            const auto shown = NormalisedWordsOf(TestTools::Run({"pdftotext", printed[n], "-"}).output);
            EXPECT_GE(Similarity(shown, source), 0.95);
        }
    }
}
