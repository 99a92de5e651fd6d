// Column sections of the word-processor formats as LibreOffice lays them
// out: LibreOffice's PDF of the DOCX, ODT and RTF of a page has the
// source's page count, reads (through pdftotext) as the source reads, and
// shows the source's drawn rules on the page that has them. Pages: a code
// listing above a typeset example of two columns, a label of two lines
// beside a list on a leading of its own (no margin's labels: the example
// is a column section of its own, and the listing keeps its lines); the
// same labels on the list's baselines, read with the lines they stand on;
// justified lines whose words stand a little raised or lowered (as marks
// above and below move the words of vowelled text), so that their widened
// word gaps line up here and there from line to line (no column section:
// each line reads whole, in the order LibreOffice reads the document); and
// a chart of large letters in rows closer together than the letters are
// tall, with rules drawn between its bands and lines of text below (no
// column sections of isolated signs, each row keeps the room it has, and
// the rules stay on the page however far the text runs).
// Every page is PostScript through Ghostscript.

#include "FormatTextReaders.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"
#include "support/WordSimilarity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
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
using TestTools::ShowText;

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
        ps += ShowText("Courier", 9, 72, 700 - 11 * i, listing[i]);
    ps += ShowText("Times-Roman", 10, 155, first, "programming", true);
    ps += ShowText("Times-Roman", 10, 155, second, "languages", true);
    const char* const items[] = {"C and C++ for the kernel work", "Python for the build scripts",
                                 "Haskell for the type checker", "Rust for the parser rewrite"};
    for (int i = 0; i < 4; ++i)
        ps += ShowText("Times-Roman", 10, 160, 595 - 13.5 * i, std::string("\267 ") + items[i]);
    return ps + "showpage\n";
}

// Twelve justified lines of 12 to 14 words between 72 and 540 points, 13
// to 15 points apart, their word gaps alike within a line and different
// from line to line; one word in five is raised and one lowered by 2.5
// points. `words` gets the words in reading order.
std::string JustifiedLinesPage(std::vector<std::string>& words)
{
    const char* const pool[] = {"the",   "quick", "brown",   "fox",     "jumps", "over",   "lazy",    "dogs",
                                "while", "seven", "wizards", "quietly", "judge", "boxing", "matches", "and",
                                "pack",  "my",    "box",     "with",    "five",  "dozen",  "liquor",  "jugs"};
    const std::size_t count = sizeof pool / sizeof pool[0];
    const double shifts[] = {-2.5, 0, 0, 2.5, 0};
    std::string ps = "%!PS\n";
    std::size_t k = 0;
    double y = 700;
    for (int line = 0; line < 12; ++line) {
        const int n = 12 + (line * 5) % 3;
        std::string list, offsets;
        for (int j = 0; j < n; ++j, ++k) {
            words.push_back(pool[k % count]);
            list += std::string(j ? " (" : "(") + pool[k % count] + ")";
            char shift[16];
            std::snprintf(shift, sizeof shift, "%s%.1f", j ? " " : "", shifts[(line * 7 + j * 3) % 5]);
            offsets += shift;
        }
        char at[64];
        std::snprintf(at, sizeof at, "%d def 72 %.1f", n - 1, y);
        ps += "/Times-Roman findfont 11 scalefont setfont /ws [" + list + "] def /os [" + offsets +
              "] def /tot 0 ws {stringwidth pop add} forall def /n " + at +
              " moveto /g 468 tot sub n div def 0 1 ws length 1 sub {/i exch def 0 os i get rmoveto ws i get "
              "show 0 os i get neg rmoveto g 0 rmoveto} for\n";
        y -= 13 + line % 3;
    }
    return ps + "showpage\n";
}

// Sixty rows of five letters in Courier of 20 points, 7 points apart, a
// rule across the chart below every fifth row, then twenty lines of text.
std::string ChartPage()
{
    std::string ps = "%!PS\n";
    double y = 760;
    for (int r = 0; r < 60; ++r) {
        for (int c = 0; c < 5; ++c)
            ps += ShowText("Courier", 20, 80 + 100 * c + (r % 3) * 7, y,
                           std::string(1, static_cast<char>('A' + (r * 5 + c) % 26)));
        if (r % 5 == 4) {
            char rule[96];
            std::snprintf(rule, sizeof rule, "1.5 setlinewidth 60 %.1f moveto 560 %.1f lineto stroke\n", y - 3, y - 3);
            ps += rule;
        }
        y -= 7;
    }
    const char* const pool[] = {"the",  "quick", "brown", "fox",   "jumps",   "over", "the",
                                "lazy", "dog",   "while", "seven", "wizards", "judge"};
    y -= 10;
    for (int i = 0; i < 20; ++i, y -= 12) {
        std::string line;
        for (int j = 0; j < 8; ++j)
            line += std::string(pool[(i + j) % 13]) + " ";
        ps += ShowText("Times-Roman", 10, 72, y, line + std::to_string(i + 1));
    }
    return ps + "showpage\n";
}

std::string Missing()
{
    for (const char* tool : {"gs", "pdftotext", "pdfinfo", "pdftoppm", "soffice", "timeout"})
        if (!TestTools::HaveProgram(tool))
            return tool;
    return "";
}

// Per page of `pdf`, the number of pixel rows (at 36 dpi) that a dark run
// crosses for more than 0.6 of the page's width: the drawn rules it shows.
std::vector<int> RulesPerPage(const std::string& pdf, const std::string& prefix)
{
    std::vector<int> rules;
    if (TestTools::Run({"pdftoppm", "-r", "36", "-gray", pdf, prefix}).status != 0)
        return rules;
    for (unsigned page = 1; page <= TestTools::PdfPageCount(pdf); ++page) {
        // pdftoppm pads the page number to the width of the last one.
        std::string name;
        for (const std::string& digits : {std::to_string(page), "0" + std::to_string(page)})
            if (std::ifstream(prefix + "-" + digits + ".pgm"))
                name = prefix + "-" + digits + ".pgm";
        std::ifstream in(name, std::ios::binary);
        std::string magic;
        int width = 0, height = 0, maxval = 0;
        in >> magic >> width >> height >> maxval;
        in.get();
        std::vector<unsigned char> pixels(static_cast<std::size_t>(std::max(0, width * height)));
        in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
        int count = -1;
        if (magic == "P5" && maxval == 255 && in) {
            count = 0;
            for (int y = 0; y < height; ++y) {
                int run = 0, longest = 0;
                for (int x = 0; x < width; ++x) {
                    run = pixels[static_cast<std::size_t>(y * width + x)] < 160 ? run + 1 : 0;
                    longest = std::max(longest, run);
                }
                count += 10 * longest > 6 * width;
            }
        }
        rules.push_back(count);
    }
    return rules;
}

// The words of `document` as LibreOffice reads its text in order.
std::vector<std::string> DocumentWords(const std::string& profile, const std::string& document,
                                       const std::string& folder)
{
    const TestTools::Result r =
        TestTools::Soffice(profile, {"--convert-to", "txt:Text (encoded):UTF8", "--outdir", folder, document});
    if (r.status != 0)
        return {};
    const std::string base = document.substr(document.find_last_of('/') + 1);
    std::ifstream in(folder + "/" + base.substr(0, base.find_last_of('.')) + ".txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return Words(text.str());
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
    // When given, the page's words in reading order, which the document's
    // text (as LibreOffice reads it, not its PDF) must hold 0.95 alike:
    // pdftotext reads a line's raised words before the line.
    std::vector<std::string> order = {};
};

TEST(ColumnSectionsPeers, EachPageKeepsItsSourcesCountAndReadingInEveryWordProcessorFormat)
{
    const std::string missing = Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    std::vector<std::string> justified;
    const std::string justifiedPage = JustifiedLinesPage(justified);
    const std::vector<Case> cases = {
        {"example-beside-list", ExamplePage(588, 575), 1, true},
        {"labels-on-baselines", ExamplePage(595, 581.5), 1, true},
        {"justified-raised-words", justifiedPage, 1, false, justified},
        {"chart-of-letters", ChartPage(), 1, true},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pdf = dir / (std::string(c.name) + ".pdf");
        WriteFile(dir / (std::string(c.name) + ".ps"), c.ps);
        ASSERT_EQ(TestTools::PdfFromPostScript(dir / (std::string(c.name) + ".ps"), pdf).status, 0);
        ASSERT_EQ(TestTools::PdfPageCount(pdf), c.pages);
        const std::vector<int> sourceRules = RulesPerPage(pdf, dir / (std::string(c.name) + "-rules"));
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
        ASSERT_SOFFICE_RAN(TestTools::Run(args), dir / "profile");
        for (const std::string& stem : stems) {
            SCOPED_TRACE(stem);
            const std::string back = dir / ("lo/" + stem + ".pdf");
            EXPECT_EQ(TestTools::PdfPageCount(back), c.pages);
            // The rules stand on the page that has them, also when the
            // page's text runs on (which the page count tells).
            std::vector<int> rules = RulesPerPage(back, dir / ("lo/" + stem + "-rules"));
            rules.resize(sourceRules.size());
            EXPECT_EQ(rules, sourceRules);
            if (!c.order.empty()) {
                const std::string document = dir / (stem + "." + stem.substr(stem.find_last_of('-') + 1));
                const std::vector<std::string> read = DocumentWords(dir / "profile", document, dir / "text");
                EXPECT_GE(Similarity(read, c.order), 0.95) << Shown(read);
                continue;
            }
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
