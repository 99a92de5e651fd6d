// Pages that the file turns (/Rotate 0, 90, 180 and 270, as qpdf sets it)
// over one content of three horizontal lines and one line drawn at 90
// degrees: vudconvert's plain text, DOCX (as python3-docx reads it) and ODT
// (as python3-odf reads it) hold the
// horizontal lines word for word as pdftotext reads the source, whichever
// way the page is shown; without the automatic rotation the conversion page
// keeps the rotation pdfinfo reports.

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;

const char* const kPage = "%!PS\n"
                          "/Helvetica findfont 12 scalefont setfont\n"
                          "72 720 moveto (The first line of ordinary words runs across the page) show\n"
                          "72 704 moveto (and a second line of ordinary words follows right under it) show\n"
                          "72 688 moveto (while the third line closes this short paragraph of text.) show\n"
                          "gsave 500 300 translate 90 rotate 0 0 moveto (Sideways label reads upward) show grestore\n"
                          "showpage\n";
const std::set<std::string> kSideways = {"Sideways", "label", "reads", "upward"};

std::vector<std::string> WordsBesideSideways(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        if (!kSideways.count(w))
            words.push_back(w);
    return words;
}

std::string Missing()
{
    for (const char* tool : {"gs", "qpdf", "pdftotext", "pdfinfo"})
        if (!TestTools::HaveProgram(tool))
            return tool;
    if (TestTools::Run({"/usr/bin/python3", "-c", "import docx, odf"}).status != 0)
        return "python3-docx or python3-odf";
    return "";
}

TEST(TurnedPagesPeers, TurnedPagesConvertTheirLinesAsPdftotextReadsThem)
{
    const std::string missing = Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    const std::string upright = dir / "r0.pdf";
    ASSERT_EQ(TestTools::PdfFromProgram(dir / "page.ps", kPage, upright).status, 0);
    for (const unsigned rotation : {0u, 90u, 180u, 270u}) {
        SCOPED_TRACE("/Rotate " + std::to_string(rotation));
        const std::string pdf = dir / ("r" + std::to_string(rotation) + ".pdf");
        if (rotation != 0) {
            ASSERT_EQ(TestTools::Run({"qpdf", "--rotate=+" + std::to_string(rotation), upright, pdf}).status, 0);
        }
        const std::vector<std::string> truth = WordsBesideSideways(TestTools::Run({"pdftotext", pdf, "-"}).output);
        ASSERT_EQ(truth.size(), 31u);

        // The page as the file shows it.
        unsigned shown = 999;
        std::istringstream info(TestTools::Run({"pdfinfo", pdf}).output);
        for (std::string line; std::getline(info, line);)
            std::sscanf(line.c_str(), "Page rot: %u", &shown);
        EXPECT_EQ(shown, rotation);
        const TestTools::Result dump =
            TestTools::Run({VUDDUMP_PATH, "-q", "-opt", "UseAutoRotation=false", pdf}, TestTools::ErrorOutput::Passed);
        ASSERT_EQ(dump.status, 0) << dump.output;
        const TestTools::Result pages = TestTools::Run({VUDDUMP_PATH, "-opt", "UseAutoRotation=false", pdf});
        unsigned page = 0, width = 0, length = 0, rotated = 999;
        int x = 0, y = 0;
        ASSERT_EQ(std::sscanf(pages.output.c_str(), "page\t%u\t%u\t%u\t%d\t%d\t%u", &page, &width, &length, &x, &y,
                              &rotated),
                  6)
            << pages.output;
        EXPECT_EQ(rotated, rotation);

        struct Output {
            const char* format;
            const char* name;
        } outputs[] = {{"txt", "out.txt"}, {"docx", "out.docx"}, {"odt", "out.odt"}};
        for (const Output& o : outputs) {
            SCOPED_TRACE(o.format);
            const std::string out = dir / (std::to_string(rotation) + o.name);
            const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, o.format, pdf, out});
            ASSERT_EQ(r.status, 0) << r.output;
            std::string text;
            if (std::string(o.format) == "txt")
                text = Corvanta::TestSupport::ReadFile(out);
            else if (std::string(o.format) == "docx")
                text = TestTools::Run({"/usr/bin/python3", "-c",
                                       "import sys, docx\n"
                                       "print('\\n'.join(p.text for p in docx.Document(sys.argv[1]).paragraphs))\n",
                                       out})
                           .output;
            else
                text = TestTools::Run({"/usr/bin/python3", "-c",
                                       "import sys\n"
                                       "from odf.opendocument import load\n"
                                       "from odf import text, teletype\n"
                                       "for p in load(sys.argv[1]).getElementsByType(text.P):\n"
                                       "    print(teletype.extractText(p))\n",
                                       out})
                           .output;
            // The byte-order mark of the text file is no word.
            if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
                text.erase(0, 3);
            EXPECT_EQ(WordsBesideSideways(text), truth) << text;
        }
    }
}

} // namespace
