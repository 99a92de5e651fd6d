// Lines keep their setting on the slides as LibreOffice lays them out: a
// block of centred lines of different widths stays centred line by line, a
// flush-left block flush left and a flush-right block flush right, in every
// slide format. LibreOffice's PDF of each output has the source's pages,
// its words in order, and every line's centre (flush-left lines: its left
// edge; flush-right lines: its right edge) within a few points of where
// the source sets it.
//
// The fixture, 16:9 pages in Helvetica made by Ghostscript:
// - page 1: centred lines beside flush-left lines, row for row;
// - page 2: centred lines alone;
// - page 3: flush-left lines alone;
// - page 4: flush-right lines alone;
// - page 5: a centred heading in a larger size over centred lines.

#include "FormatTextReaders.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;

enum class Set { Left, Centre, Right };

struct Line {
    Set set;
    double x; // the left edge, the axis or the right edge
    double baseline;
    double size;
    std::string text;
};

// Every line's text is its own, so that a line is found by its words.
const std::vector<std::vector<Line>> kPages = {
    {
        {Set::Centre, 200, 380, 14, "Bright lanterns hang"},
        {Set::Centre, 200, 363, 14, "over the narrow harbour street"},
        {Set::Centre, 200, 346, 14, "where fishermen"},
        {Set::Centre, 200, 329, 14, "mend their heavy nets"},
        {Set::Centre, 200, 312, 14, "at dusk"},
        {Set::Left, 420, 380, 14, "Quiet meadows stretch beyond"},
        {Set::Left, 420, 363, 14, "the old stone wall"},
        {Set::Left, 420, 346, 14, "toward a line of tall poplars"},
        {Set::Left, 420, 329, 14, "swaying in warm wind"},
    },
    {
        {Set::Centre, 396, 300, 14, "Silver boats drift"},
        {Set::Centre, 396, 283, 14, "past the lighthouse on the point"},
        {Set::Centre, 396, 266, 14, "while gulls circle"},
        {Set::Centre, 396, 249, 14, "above the grey water"},
        {Set::Centre, 396, 232, 14, "at noon"},
    },
    {
        {Set::Left, 200, 300, 14, "Orchards bloom early"},
        {Set::Left, 200, 283, 14, "on the southern slopes"},
        {Set::Left, 200, 266, 14, "where bees gather nectar from"},
        {Set::Left, 200, 249, 14, "apple and cherry trees"},
    },
    {
        {Set::Right, 600, 300, 14, "Copper kettles simmer"},
        {Set::Right, 600, 283, 14, "on iron stoves"},
        {Set::Right, 600, 266, 14, "while bakers shape"},
        {Set::Right, 600, 249, 14, "golden loaves of rye"},
    },
    {
        {Set::Centre, 396, 320, 22, "Winter Market"},
        {Set::Centre, 396, 292, 14, "Vendors sell warm chestnuts"},
        {Set::Centre, 396, 275, 14, "and woollen scarves"},
        {Set::Centre, 396, 258, 14, "beside frozen fountains"},
    },
};

std::string PostScript()
{
    std::string ps = "%!PS\n<< /PageSize [792 446] >> setpagedevice\n"
                     "/C { dup stringwidth pop 2 div 4 -1 roll exch sub 3 -1 roll moveto show } def\n"
                     "/R { dup stringwidth pop 4 -1 roll exch sub 3 -1 roll moveto show } def\n"
                     "/L { 3 1 roll moveto show } def\n";
    for (const std::vector<Line>& page : kPages) {
        for (const Line& line : page) {
            char at[96];
            std::snprintf(at, sizeof at, "/Helvetica findfont %.0f scalefont setfont %.1f %.1f", line.size, line.x,
                          line.baseline);
            ps += std::string(at) + " (" + line.text + ") " +
                  (line.set == Set::Centre  ? "C"
                   : line.set == Set::Right ? "R"
                                            : "L") +
                  "\n";
        }
        ps += "showpage\n";
    }
    return ps;
}

struct BoxWord {
    std::string text;
    double left, top, right, bottom;
};

// The words of page `page` of `pdf` with their boxes (pdftotext -bbox).
std::vector<BoxWord> BoxWords(const std::string& pdf, int page)
{
    const std::string p = std::to_string(page);
    std::istringstream in(
        TestTools::Run({"pdftotext", "-bbox", "-f", p, "-l", p, pdf, "-"}, TestTools::ErrorOutput::Passed).output);
    std::vector<BoxWord> out;
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find("<word ");
        if (at == std::string::npos)
            continue;
        BoxWord w{};
        if (std::sscanf(line.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">", &w.left,
                        &w.top, &w.right, &w.bottom) != 4)
            continue;
        const std::size_t open = line.find('>', at) + 1, close = line.find("</word>");
        if (close == std::string::npos || close < open)
            continue;
        w.text = line.substr(open, close - open);
        out.push_back(w);
    }
    return out;
}

// Where `text` stands as one line of `words` (its words one after the
// other on one row): its left and right edge; false when it does not.
bool Place(const std::vector<BoxWord>& words, const std::string& text, double* left, double* right)
{
    const std::vector<std::string> wanted = FormatTextReaders::Words(text);
    for (std::size_t i = 0; i + wanted.size() <= words.size(); ++i) {
        bool found = true;
        for (std::size_t k = 0; k < wanted.size() && found; ++k)
            found = words[i + k].text == wanted[k] && std::fabs(words[i + k].top - words[i].top) < 3;
        if (found) {
            *left = words[i].left;
            *right = words[i + wanted.size() - 1].right;
            return true;
        }
    }
    return false;
}

// The place that the line's setting keeps: its left edge, axis or right
// edge.
double Kept(const Line& line, double left, double right)
{
    return line.set == Set::Left ? left : line.set == Set::Right ? right : (left + right) / 2;
}

int PagesOf(const std::string& pdf)
{
    std::istringstream in(TestTools::Run({"pdfinfo", pdf}).output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("Pages:", 0) == 0)
            return std::stoi(line.substr(6));
    return -1;
}

TEST(SlideLineSettingPeers, LinesKeepTheirSettingInEverySlideFormat)
{
    for (const char* tool : {"gs", "pdftotext", "pdfinfo", "soffice", "timeout"})
        if (!TestTools::HaveProgram(tool))
            GTEST_SKIP() << tool << " is not installed";
    ScratchDir dir;
    WriteFile(dir / "lines.ps", PostScript());
    const std::string pdf = dir / "lines.pdf";
    ASSERT_EQ(TestTools::PdfFromPostScript(dir / "lines.ps", pdf).status, 0);

    // Where the source sets each line, as the oracle reads it.
    std::vector<std::vector<double>> source(kPages.size());
    for (std::size_t p = 0; p < kPages.size(); ++p)
        for (const Line& line : kPages[p]) {
            double left = 0, right = 0;
            ASSERT_TRUE(Place(BoxWords(pdf, static_cast<int>(p + 1)), line.text, &left, &right)) << line.text;
            source[p].push_back(Kept(line, left, right));
        }

    struct Case {
        const char* format;
        const char* file; // names differ before the extension: LibreOffice names its PDF after that part
    };
    for (const Case& c : std::vector<Case>{{"odp", "slides-odp.odp"}, {"pptx", "slides-pptx.pptx"}}) {
        SCOPED_TRACE(c.format);
        const std::string out = dir / c.file;
        const TestTools::Result converted = TestTools::Run({VUDCONVERT_PATH, c.format, pdf, out});
        ASSERT_EQ(converted.status, 0) << converted.output;
        const TestTools::Result office =
            TestTools::Soffice(dir / "profile", {"--convert-to", "pdf", "--outdir", dir / "lo", out});
        ASSERT_EQ(office.status, 0) << office.output;
        const std::string back = dir / ("lo/" + std::string(c.file).substr(0, std::string(c.file).find('.')) + ".pdf");
        ASSERT_EQ(PagesOf(back), static_cast<int>(kPages.size()));
        for (std::size_t p = 0; p < kPages.size(); ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            const std::string n = std::to_string(p + 1);
            const std::vector<std::string> read =
                FormatTextReaders::Words(TestTools::Run({"pdftotext", "-f", n, "-l", n, back, "-"}).output);
            std::vector<std::string> lines;
            for (const Line& line : kPages[p])
                lines.push_back(line.text);
            EXPECT_EQ(FormatTextReaders::FirstLineOutOfOrder(read, lines), "") << FormatTextReaders::Shown(read);
            const std::vector<BoxWord> words = BoxWords(back, static_cast<int>(p + 1));
            for (std::size_t i = 0; i < kPages[p].size(); ++i) {
                const Line& line = kPages[p][i];
                double left = 0, right = 0;
                if (!Place(words, line.text, &left, &right)) {
                    ADD_FAILURE() << "\"" << line.text << "\" is not one line";
                    continue;
                }
                EXPECT_NEAR(Kept(line, left, right), source[p][i], 5.0) << line.text;
            }
        }
    }
}

} // namespace
