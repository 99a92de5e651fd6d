// Justified paragraphs of Chinese and Japanese mixed with English, through
// LibreOffice: a page that LibreOffice exports from a flat ODT (WenQuanYi
// Zen Hei, justified, hyphenation off) holds paragraphs whose lines the
// writers end with line breaks. Every word-processor output, read back
// through LibreOffice's PDF, gives the page's words as pdftotext reads the
// source, line by line, on one page: a reader that stretches a line ending
// in a line break out to the paragraph's right edge sets its Chinese and
// Japanese letters apart (pdftotext then reads them as words of their own)
// and wraps the last word of a line stretched past the edge.

#include "FontTestSupport.h"
#include "LibreOfficePrints.h"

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

} // namespace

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
