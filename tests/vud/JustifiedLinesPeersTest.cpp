// Justified paragraphs of Chinese and Japanese mixed with English, through
// LibreOffice: a page that LibreOffice exports from a flat ODT (WenQuanYi
// Zen Hei, justified, hyphenation off) holds paragraphs whose lines the
// writers end with line breaks. Every word-processor output, read back
// through LibreOffice's PDF, gives the page's words as pdftotext reads the
// source, line by line, on one page: a reader that stretches a line ending
// in a line break out to the paragraph's right edge sets its Chinese and
// Japanese letters apart (pdftotext then reads them as words of their own)
// and wraps the last word of a line stretched past the edge.
// And a justified paragraph of Helvetica condensed by 0.4 point a letter,
// its words in two colours (as links of a reference list have; Ghostscript):
// every line is one token of many runs, the writers condense them by whole
// twips, and a run written a fraction of a twip a letter wider than on the
// page makes a line points wider, so that its last word wraps (LibreOffice
// also leaves a run's last letter unspaced, a little more at every colour
// change).

#include "FontTestSupport.h"
#include "LibreOfficePrints.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"
#include "support/WordSimilarity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Corvanta::TestSupport::NormalisedWordsOf;
using Corvanta::TestSupport::ScratchDir;

const char kFont[] = "WenQuanYi Zen Hei";

std::string JustifiedPage()
{
    const std::string decls =
        std::string("<style:font-face style:name=\"") + kFont + "\" svg:font-family=\"'" + kFont + "'\"/>";
    const std::string styles =
        "<style:page-layout style:name=\"pm1\"><style:page-layout-properties fo:page-width=\"300pt\" "
        "fo:page-height=\"300pt\" fo:margin-top=\"36pt\" fo:margin-bottom=\"36pt\" fo:margin-left=\"36pt\" "
        "fo:margin-right=\"36pt\"/></style:page-layout>"
        "<style:style style:name=\"P1\" style:family=\"paragraph\"><style:paragraph-properties "
        "fo:text-align=\"justify\" fo:margin-bottom=\"6pt\"/><style:text-properties style:font-name=\"" +
        std::string(kFont) + "\" fo:font-size=\"11pt\" style:font-name-asian=\"" + kFont +
        "\" style:font-size-asian=\"11pt\" fo:hyphenate=\"false\"/></style:style>";
    const std::string master = "<style:master-page style:name=\"Standard\" style:page-layout-name=\"pm1\"/>";
    std::string body;
    for (const char* text :
         {"Mixed \xE4\xB8\xAD\xE6\x96\x87 and English words in one justified paragraph, "
          "\xE7\x84\xB6\xE5\x90\x8E\xE5\x86\x8D\xE5\x86\x99\xE4\xB8\x80\xE4\xBA\x9B\xE4\xB8\xAD\xE6\x96\x87"
          "\xE5\xAD\x97\xE6\x9D\xA5\xE6\x8D\xA2\xE8\xA1\x8C\xEF\xBC\x8C\xE7\x9C\x8B\xE7\x9C\x8B\xE7\xBB\x93"
          "\xE6\x9E\x9C\xE3\x80\x82",
          "English and \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E mixed in a justified paragraph, "
          "\xE3\x81\xB2\xE3\x82\x89\xE3\x81\x8C\xE3\x81\xAA\xE3\x81\xA8\xE3\x82\xAB\xE3\x82\xBF\xE3\x82\xAB"
          "\xE3\x83\x8A\xE3\x81\xA8\xE6\xBC\xA2\xE5\xAD\x97\xE3\x81\x8C\xE6\xB7\xB7\xE3\x81\x96\xE3\x81\xA3"
          "\xE3\x81\x9F\xE6\x96\x87\xE3\x81\xA7\xE3\x81\x99\xE3\x80\x82"})
        body += std::string("<text:p text:style-name=\"P1\">") + text + "</text:p>";
    return VUDTest::FlatODT(decls, styles, body, master);
}

unsigned Pages(const std::string& pdf)
{
    const std::string info = TestTools::Run({"pdfinfo", pdf}).output;
    std::smatch m;
    return std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))")) ? std::stoul(m[1]) : 0u;
}

// The words of each line of the PDF's text.
std::vector<std::vector<std::string>> LineWords(const std::string& pdf)
{
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(TestTools::Run({"pdftotext", pdf, "-"}).output);
    for (std::string line; std::getline(in, line);) {
        auto words = NormalisedWordsOf(line);
        if (!words.empty())
            lines.push_back(std::move(words));
    }
    return lines;
}

// Five lines justified from 72 (the first indented to 87) to 540 points and
// a last line, in 10-point Helvetica condensed by 0.4 point a letter, every
// other word dark red.
std::string CondensedReferences()
{
    std::string program = R"(%!PS
<< /PageSize [612 792] >> setpagedevice
/Helvetica findfont 10 scalefont setfont
/R 540 def /ax -0.40 def
/jline { moveto /ws exch def /x0 currentpoint pop def
  /n ws length 1 sub def /nat ( ) stringwidth pop n mul def
  ws { dup stringwidth pop nat add /nat exch def length n add /n exch def } forall
  /nat nat n ax mul add def
  /cx R x0 sub nat sub ws length 1 sub div def
  /i 0 def
  ws { i 2 mod 0 eq { 0 0 0 } { 0.6 0 0.1 } ifelse setrgbcolor
       ax 0 3 -1 roll ashow
       i ws length 1 sub lt { cx 0 32 ax 0 ( ) awidthshow } if
       /i i 1 add def } forall } def
)";
    const char* lines[] = {
        "Giorcelli (2019), Takeda et al. (2019), Takeda (2019), Saito et al. (2017), Ryza et al. (2015), Takeda et al.",
        "(2015), Takeda et al. (2014), Yamazaki and Takeda (2013), Takeda et al. (2012), Bergemann et al. (2011), "
        "Goldin",
        "and Katz (2011), Takeda (2010), Mankiw and Weinzierl (2010), Romer and Romer (2010), Takeda and Kanemi "
        "(2010),",
        "Yamasue et al. (2009), Goldin and Katz (2008), Babiker and Eckaus (2007), Takeda (2007), Yamasue et al. "
        "(2007),",
        "Peri (2007), Kusuoka and Yamasue (2006), Babiker and Rutherford (2005), Takeda (2005), Ishikawa and Kiyono "
        "(2003),"};
    int y = 700;
    for (const char* line : lines) {
        program += "[";
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            program += " (";
            for (const char c : word)
                program += c == '(' || c == ')' ? std::string("\\") + c : std::string(1, c);
            program += ")";
        }
        program += " ] " + std::to_string(y == 700 ? 87 : 72) + " " + std::to_string(y) + " jline\n";
        y -= 12;
    }
    program += "0 0 0 setrgbcolor 72 " + std::to_string(y) +
               " moveto -0.4 0 (Brooke et al. \\(2003\\), De Gorter and Swinnen \\(2002\\).) ashow\nshowpage\n";
    return program;
}

} // namespace

TEST(JustifiedLinesPeers, CondensedLinesOfManyRunsKeepTheirLastWord)
{
    for (const char* tool : {"pdftotext", "pdfinfo", "soffice", "timeout", "gs"})
        if (!TestTools::HaveProgram(tool))
            GTEST_SKIP() << tool << " is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "references.pdf";
    const TestTools::Result gs = TestTools::PdfFromProgram(dir / "references.ps", CondensedReferences(), pdf);
    ASSERT_EQ(gs.status, 0) << gs.output;
    const auto source = LineWords(pdf);
    ASSERT_EQ(source.size(), 6u);
    const std::vector<std::pair<std::string, std::string>> outputs = {{"docx", "docx.docx"},
                                                                      {"docx-frames", "docx-frames.docx"},
                                                                      {"rtf", "rtf.rtf"},
                                                                      {"rtf-frames", "rtf-frames.rtf"},
                                                                      {"odt", "odt.odt"}};
    const std::vector<std::string> printed = LibreOfficePrints::ConvertAndPrint(dir.Path(), pdf, outputs);
    ASSERT_EQ(printed.size(), outputs.size());
    for (std::size_t n = 0; n < outputs.size(); ++n) {
        SCOPED_TRACE(outputs[n].first);
        EXPECT_EQ(Pages(printed[n]), 1u);
        EXPECT_EQ(LineWords(printed[n]), source);
    }
}

TEST(JustifiedLinesPeers, CjkLinesKeepTheirLettersTogether)
{
    for (const char* tool : {"pdftotext", "pdfinfo", "soffice", "timeout", "fc-list"})
        if (!TestTools::HaveProgram(tool))
            GTEST_SKIP() << tool << " is not installed";
    if (TestTools::Run({"fc-list", kFont}).output.empty())
        GTEST_SKIP() << kFont << " is not installed (scripts/setup installs fonts-wqy-zenhei)";
    ScratchDir dir;
    const std::string pdf = dir / "justified.pdf";
    ASSERT_TRUE(VUDTest::ExportWithLibreOffice(dir, JustifiedPage(), pdf));
    ASSERT_EQ(Pages(pdf), 1u);
    const auto source = LineWords(pdf);
    // The fixture's paragraphs take more than a line each.
    ASSERT_GE(source.size(), 4u);
    const std::vector<std::pair<std::string, std::string>> outputs = {{"docx", "docx.docx"},
                                                                      {"docx-frames", "docx-frames.docx"},
                                                                      {"rtf", "rtf.rtf"},
                                                                      {"rtf-frames", "rtf-frames.rtf"},
                                                                      {"odt", "odt.odt"}};
    const std::vector<std::string> printed = LibreOfficePrints::ConvertAndPrint(dir.Path(), pdf, outputs);
    ASSERT_EQ(printed.size(), outputs.size());
    for (std::size_t n = 0; n < outputs.size(); ++n) {
        const auto& output = outputs[n];
        SCOPED_TRACE(output.first);
        const std::string shown = printed[n];
        EXPECT_EQ(Pages(shown), 1u);
        EXPECT_EQ(LineWords(shown), source);
    }
}
