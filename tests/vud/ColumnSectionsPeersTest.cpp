// Column sections of the word-processor formats as LibreOffice lays them
// out: LibreOffice's PDF of the DOCX, ODT and RTF of a page has the
// source's page count and reads (through pdftotext) as the source reads.
// Pages: a code listing above a typeset example of two columns, a label of
// two lines beside a list on a leading of its own (no margin's labels: the
// example is a column section of its own, and the listing keeps its lines);
// and the same labels on the list's baselines, read with the lines they
// stand on.
// Every page is PostScript through Ghostscript.

#include "FormatTextReaders.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"
#include "support/WordSimilarity.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::Similarity;
using Corvanta::TestSupport::WriteFile;
using FormatTextReaders::Shown;
using FormatTextReaders::Unspaced;
using FormatTextReaders::Words;

std::string Show(const char* font, double size, double x, double y, const std::string& text, bool right = false)
{
    char at[160];
    std::snprintf(at, sizeof at, "/%s findfont %.1f scalefont setfont %.2f %.2f moveto (", font, size, x, y);
    std::string escaped;
    for (const char c : text) {
        if (c == '\\' || c == '(' || c == ')')
            escaped += '\\';
        escaped += c;
    }
    return at + escaped + (right ? ") rshow\n" : ") show\n");
}

// A listing of eight lines of code, then a typeset example: the label
// "programming languages" on two lines, set flush right 5 points before a
// list of four items 13.5 points apart, the label's lines at `first` and
// `second` points (the list's at 595, 581.5, 568 and 554.5).
std::string ExamplePage(double first, double second)
{
    std::string ps = "%!PS\n/rshow { dup stringwidth pop neg 0 rmoveto show } def\n";
    const char* const listing[] = {"\\begin{cvitem}{programming languages}",
                                   "  \\begin{itemize}",
                                   "    \\item C and C++ for the kernel work",
                                   "    \\item Python for the build scripts",
                                   "    \\item Haskell for the type checker",
                                   "    \\item Rust for the parser rewrite",
                                   "  \\end{itemize}",
                                   "\\end{cvitem}"};
    for (int i = 0; i < 8; ++i)
        ps += Show("Courier", 9, 72, 700 - 11 * i, listing[i]);
    ps += Show("Times-Roman", 10, 155, first, "programming", true);
    ps += Show("Times-Roman", 10, 155, second, "languages", true);
    const char* const items[] = {"C and C++ for the kernel work", "Python for the build scripts",
                                 "Haskell for the type checker", "Rust for the parser rewrite"};
    for (int i = 0; i < 4; ++i)
        ps += Show("Times-Roman", 10, 160, 595 - 13.5 * i, std::string("\267 ") + items[i]);
    return ps + "showpage\n";
}

std::string Missing()
{
    for (const char* tool : {"gs", "pdftotext", "pdfinfo", "soffice", "timeout"})
        if (!TestTools::HaveProgram(tool))
            return tool;
    return "";
}

unsigned PageCount(const std::string& pdf)
{
    unsigned pages = 0;
    std::istringstream info(TestTools::Run({"pdfinfo", pdf}).output);
    for (std::string line; std::getline(info, line);)
        std::sscanf(line.c_str(), "Pages: %u", &pages);
    return pages;
}

std::vector<std::string> PageWords(const std::string& pdf, unsigned page)
{
    return Words(
        TestTools::Run({"pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), "-enc", "UTF-8", pdf, "-"},
                       TestTools::ErrorOutput::Passed)
            .output);
}

struct Case {
    const char* name;
    std::string ps;
    unsigned pages;
    // Every page reads word for word as the source's (blanks between
    // words aside: LibreOffice's PDF may part a word at a backslash);
    // otherwise each page's words are 0.95 alike.
    bool exact;
};

TEST(ColumnSectionsPeers, EachPageKeepsItsSourcesCountAndReadingInEveryWordProcessorFormat)
{
    const std::string missing = Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    const std::vector<Case> cases = {
        {"example-beside-list", ExamplePage(588, 575), 1, true},
        {"labels-on-baselines", ExamplePage(595, 581.5), 1, true},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pdf = dir / (std::string(c.name) + ".pdf");
        WriteFile(dir / (std::string(c.name) + ".ps"), c.ps);
        ASSERT_EQ(TestTools::PdfFromPostScript(dir / (std::string(c.name) + ".ps"), pdf).status, 0);
        ASSERT_EQ(PageCount(pdf), c.pages);
        // File names differ before their extension: LibreOffice names its
        // PDF after that part alone.
        std::vector<std::string> args =
            TestTools::SofficeCommand(dir / "profile", {"--convert-to", "pdf", "--outdir", dir / "lo"});
        std::vector<std::string> stems;
        for (const char* format : {"docx", "odt", "rtf"}) {
            const std::string stem = std::string(c.name) + "-" + format;
            const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, format, pdf, dir / (stem + "." + format)});
            ASSERT_EQ(r.status, 0) << format << ": " << r.output;
            args.push_back(dir / (stem + "." + format));
            stems.push_back(stem);
        }
        ASSERT_EQ(TestTools::Run(args).status, 0);
        for (const std::string& stem : stems) {
            SCOPED_TRACE(stem);
            const std::string back = dir / ("lo/" + stem + ".pdf");
            EXPECT_EQ(PageCount(back), c.pages);
            for (unsigned page = 1; page <= c.pages; ++page) {
                const std::vector<std::string> source = PageWords(pdf, page);
                const std::vector<std::string> shown = PageWords(back, page);
                if (c.exact)
                    EXPECT_EQ(Unspaced(shown), Unspaced(source)) << "page " << page << ": " << Shown(shown);
                else
                    EXPECT_GE(Similarity(shown, source), 0.95) << "page " << page << ": " << Shown(shown);
            }
        }
    }
}

} // namespace
