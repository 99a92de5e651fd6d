// Lines keep their setting on the slides as LibreOffice lays them out: a
// block of centred lines of different widths stays centred line by line, a
// flush-left block flush left and a flush-right block flush right, in every
// slide format. LibreOffice's PDF of each output has the source's pages,
// its words in order, every line's centre (flush-left lines: its left
// edge; flush-right lines: its right edge) within a few points of where
// the source sets it, and the lower digit of a stacked number as far below
// the upper one as in the source.
//
// The fixture, 16:9 pages in Helvetica made by Ghostscript:
// - page 1: centred lines beside flush-left lines, row for row;
// - page 2: centred lines alone;
// - page 3: flush-left lines alone;
// - page 4: flush-right lines alone;
// - page 5: a centred heading in a larger size over centred lines;
// - page 6: two rows of two flush-left boxes, each beside a big two-digit
//   number set one digit over the other, the right box of each row set a
//   little lower than the left one (as LibreOffice Impress prints a slide
//   of numbered boxes); each box's lines read in order;
// - page 7: four columns of a centred heading over centred lines, every
//   line's indent its own (as LibreOffice Impress prints a slide of four
//   teasers), each column read in order: lines after an indented first
//   line keep their own indents;
// - page 8: single words and a line of two words, flush left, set tighter
//   than the font's own widths (as a face that the reader has in a wider
//   form): each stays one line;
// - page 9: a 60-point line over a list of 11-point items set 16.5 points
//   apart (as Beamer sets its lists), each item one line of nearly the
//   width of the widest: every line keeps its baseline, and each item
//   stays a line of its own;
// - page 10: big digits, each drawn over a grey copy of itself 2.9 points
//   to the right and 2 points lower (a drop shadow), one black and one
//   red, under a line of text: each digit stands where its top copy
//   does, in that copy's colour;
// - page 11: three lines of nearly one width, the next line's first word
//   short: each stays a line of its own;
// - page 12: list items of two and three lines, a bullet or a number
//   before the text of each item's first line and the lines after it
//   starting under that text (a hanging indent, as Beamer sets its lists):
//   every line keeps its left end and baseline.
// Where a line's baseline is checked, its place is read from the glyphs'
// origins (mutool), which the reader's faces do not shift.

#include "FormatTextReaders.h"

#include "support/BoxWords.h"
#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using TestTools::BoxWord;
using TestTools::BoxWords;

enum class Set { Left, Centre, Right };

struct Line {
    Set set;
    double x; // the left edge, the axis or the right edge
    double baseline;
    double size;
    std::string text;
    int box = 0;                  // the lines of a box read in order
    bool placed = true;           // whether its place is checked
    double tracking = 0;          // points added after each character (set tighter when negative)
    int digit = 0;                // 1 and 2: the upper and the lower digit of a stacked number
    bool onBaseline = false;      // whether its left end and baseline are checked
    const char* colour = nullptr; // drawn in this colour ("#rrggbb") over a grey shadow, and shown in it
};

// A box of page 6: its number's digits, its heading and its lines, flush
// left, the first line's baseline at `top`.
std::vector<Line> NumberedBox(int box, double x, double top, const char* digits, const std::string& heading,
                              const std::vector<std::string>& lines)
{
    // The digits' own places are left unchecked (the word-processor layout
    // that the PPTX writer shares moves a big digit that touches the text
    // beside it off that text, and a reader's face sets a big digit a few
    // points off): the lower digit keeps its distance below the upper one.
    std::vector<Line> out = {{Set::Left, x, top + 30, 60, std::string(1, digits[0]), box, false, 0, 1},
                             {Set::Left, x, top - 40, 60, std::string(1, digits[1]), box, false, 0, 2},
                             {Set::Left, x + 84, top + 30, 20, heading, box}};
    for (std::size_t i = 0; i < lines.size(); ++i)
        out.push_back({Set::Left, x + 33, top - 17.0 * static_cast<double>(i), 14, lines[i], box});
    return out;
}

std::vector<Line> NumberedBoxes()
{
    std::vector<Line> page;
    for (const std::vector<Line>& box :
         {NumberedBox(1, 49, 310, "01", "Harbours",
                      {"Ships arrive at dawn with", "cargo from distant ports", "and leave before the", "tide turns."}),
          NumberedBox(2, 373, 305, "03", "Markets",
                      {"Traders open their stalls", "early and sell fruit and", "cloth until late in the", "evening."}),
          NumberedBox(3, 200, 110, "02", "Schools",
                      {"Children learn to read", "and count in small rooms", "near the old square of", "the town."}),
          NumberedBox(4, 503, 106, "04", "Gardens",
                      {"Neighbours grow beans", "and herbs in narrow plots", "along the river every", "summer."})})
        page.insert(page.end(), box.begin(), box.end());
    return page;
}

// A column of page 7: a centred heading over centred lines, the first
// baseline at 184.
std::vector<Line> CentredColumn(int box, double axis, const std::string& heading, const std::vector<std::string>& lines)
{
    std::vector<Line> out = {{Set::Centre, axis, 220, 20, heading, box}};
    for (std::size_t i = 0; i < lines.size(); ++i)
        out.push_back({Set::Centre, axis, 184 - 14.0 * static_cast<double>(i), 12, lines[i], box});
    return out;
}

std::vector<Line> CentredColumns()
{
    std::vector<Line> page;
    for (const std::vector<Line>& column :
         {CentredColumn(1, 99.2, "Harbour",
                        {"Lorem ipsum dolor sit", "amet, consectetuer", "adipiscing elit. Aliquam",
                         "imperdiet lobortis metus.", "Phasellus nisi metus,", "tempes ac, porta nec,", "felis."}),
          CentredColumn(2, 297.6, "Market",
                        {"Ships arrive at dawn", "with their cargo", "from ports far to the east",
                         "and leave again before", "the tide turns back", "toward the open sea", "again."}),
          CentredColumn(3, 496, "Square",
                        {"Traders open stalls", "early in the day", "and sell fruit and bread to",
                         "the people of the town", "until late at night", "when lamps are lit", "inside."}),
          CentredColumn(4, 694.4, "Garden",
                        {"Gardens grow beans", "and sweet herbs", "in narrow plots by the river",
                         "where children play all", "summer in the shade", "of the tall poplar", "trees."})})
        page.insert(page.end(), column.begin(), column.end());
    return page;
}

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
    NumberedBoxes(),
    CentredColumns(),
    {
        {Set::Left, 60, 380, 14, "Harbour"},
        {Set::Left, 400, 380, 14, "Lighthouses", 0, true, -1.6},
        {Set::Left, 60, 300, 14, "Market"},
        {Set::Left, 400, 300, 14, "Marketplace", 0, true, -1.6},
        {Set::Left, 400, 220, 14, "Fishermen nets", 0, true, -1.6},
    },
    {
        {Set::Left, 60, 330, 60, "Harbour Lights", 0, true, 0, 0, true},
        {Set::Left, 60, 250, 11, "\u2022 Ships arrive at dawn with their cargo from ports far away", 1, true, 0, 0,
         true},
        {Set::Left, 60, 233.5, 11, "\u2022 Traders open their stalls early and sell fruit and warm cloth", 1, true, 0,
         0, true},
        {Set::Left, 60, 217, 11, "\u2022 Gardens grow beans and herbs along the narrow river", 1, true, 0, 0, true},
        {Set::Left, 60, 200.5, 11, "\u2022 Lamps are lit when the evening comes", 1, true, 0, 0, true},
    },
    {
        {Set::Left, 60, 300, 60, "7", 0, true, 0, 0, true, "#000000"},
        {Set::Left, 300, 300, 60, "42", 0, true, 0, 0, true, "#ff0000"},
        {Set::Left, 120, 390, 14, "Above the shadowed digits", 2, true, 0, 0, true},
    },
    {
        {Set::Left, 60, 250, 11, "Boats return to the harbour at the end of the day", 1, true, 0, 0, true},
        {Set::Left, 60, 233.5, 11, "in the evening light and the gulls follow them home", 1, true, 0, 0, true},
        {Set::Left, 60, 217, 11, "to the quay where the nets are hung out to dry.", 1, true, 0, 0, true},
    },
    {
        {Set::Left, 60, 330, 11, "\u2022 Every item of this list begins with a bullet before its text and", 1, true, 0,
         0, true},
        {Set::Left, 68.6, 316.5, 11, "the lines after the first start under that text.", 1, true, 0, 0, true},
        {Set::Left, 60, 303, 11, "\u2022 A second item runs on over three lines, where the bullet stands", 1, true, 0,
         0, true},
        {Set::Left, 68.6, 289.5, 11, "alone at the left edge of the list and the text keeps", 1, true, 0, 0, true},
        {Set::Left, 68.6, 276, 11, "its own left edge on every line.", 1, true, 0, 0, true},
        {Set::Left, 60, 250, 11, "1. A numbered item sets its number at the left edge of the list and", 2, true, 0, 0,
         true},
        {Set::Left, 72.2, 236.5, 11, "its text after the number on every line.", 2, true, 0, 0, true},
    },
};

// The text as the PostScript fixture writes it: the bullet is the
// standard encoding's.
std::string PostScriptText(std::string text)
{
    for (std::size_t at = text.find("\u2022"); at != std::string::npos; at = text.find("\u2022"))
        text.replace(at, std::string("\u2022").size(), "\\267");
    return text;
}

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
            if (line.tracking != 0) {
                char track[48];
                std::snprintf(track, sizeof track, " moveto %.1f 0 (", line.tracking);
                ps += std::string(at) + track + line.text + ") ashow\n";
                continue;
            }
            if (line.colour) {
                unsigned r = 0, g = 0, b = 0;
                std::sscanf(line.colour, "#%02x%02x%02x", &r, &g, &b);
                char shadow[160];
                std::snprintf(shadow, sizeof shadow,
                              "/Helvetica findfont %.0f scalefont setfont 0.75 setgray %.1f %.1f moveto (%s) show "
                              "%.3f %.3f %.3f setrgbcolor\n",
                              line.size, line.x + 2.9, line.baseline - 2, line.text.c_str(), r / 255.0, g / 255.0,
                              b / 255.0);
                ps += std::string(shadow) + at + " (" + line.text + ") L 0 setgray\n";
                continue;
            }
            ps += std::string(at) + " (" + PostScriptText(line.text) + ") " +
                  (line.set == Set::Centre  ? "C"
                   : line.set == Set::Right ? "R"
                                            : "L") +
                  "\n";
        }
        ps += "showpage\n";
    }
    return ps;
}

// Where `text` stands as one line of `words` (its words one after the
// other on one row), the occurrence nearest to the point (x, y) where a
// text is found more than once: its left edge and top; false when it does
// not stand there.
struct Found {
    double left, right, top;
};
bool Place(const std::vector<BoxWord>& words, const std::string& text, double x, double y, Found* found)
{
    const std::vector<std::string> wanted = FormatTextReaders::Words(text);
    bool any = false;
    for (std::size_t i = 0; i + wanted.size() <= words.size(); ++i) {
        bool match = true;
        for (std::size_t k = 0; k < wanted.size() && match; ++k)
            match = words[i + k].text == wanted[k] && std::fabs(words[i + k].top - words[i].top) < 3;
        if (!match)
            continue;
        const Found f = {words[i].left, words[i + wanted.size() - 1].right, words[i].top};
        if (!any ||
            std::fabs(f.left - x) + std::fabs(f.top - y) < std::fabs(found->left - x) + std::fabs(found->top - y))
            *found = f;
        any = true;
    }
    return any;
}

// The place that the line's setting keeps: its left edge, axis or right
// edge.
double Kept(const Line& line, double left, double right)
{
    return line.set == Set::Left ? left : line.set == Set::Right ? right : (left + right) / 2;
}

TEST(SlideLineSettingPeers, LinesKeepTheirSettingInEverySlideFormat)
{
    const std::string missing = TestTools::MissingProgram({"gs", "pdftotext", "pdfinfo", "soffice", "timeout"});
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    WriteFile(dir / "lines.ps", PostScript());
    const std::string pdf = dir / "lines.pdf";
    ASSERT_EQ(TestTools::PdfFromPostScript(dir / "lines.ps", pdf).status, 0);

    // Where the source sets each line, as the oracle reads it.
    std::vector<std::vector<Found>> source(kPages.size());
    for (std::size_t p = 0; p < kPages.size(); ++p)
        for (const Line& line : kPages[p]) {
            Found f{};
            ASSERT_TRUE(
                Place(BoxWords(pdf, static_cast<int>(p + 1)), line.text, line.x, 446 - line.baseline - line.size, &f))
                << line.text;
            source[p].push_back(f);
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
        ASSERT_SOFFICE_RAN(office, dir / "profile");
        const std::string back = dir / ("lo/" + std::string(c.file).substr(0, std::string(c.file).find('.')) + ".pdf");
        ASSERT_EQ(TestTools::PdfPageCount(back), kPages.size());
        for (std::size_t p = 0; p < kPages.size(); ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            const std::string n = std::to_string(p + 1);
            const std::vector<std::string> read =
                FormatTextReaders::Words(TestTools::Run({"pdftotext", "-f", n, "-l", n, back, "-"}).output);
            for (int box = 0; box <= 4; ++box) {
                std::vector<std::string> lines;
                for (const Line& line : kPages[p])
                    if (line.box == box)
                        lines.push_back(line.text);
                EXPECT_EQ(FormatTextReaders::FirstLineOutOfOrder(read, lines), "") << FormatTextReaders::Shown(read);
            }
            const std::vector<BoxWord> words = BoxWords(back, static_cast<int>(p + 1));
            const std::vector<TestTools::BaselineWord> origins =
                TestTools::BaselineWords(back, static_cast<int>(p + 1));
            for (const Line& line : kPages[p]) {
                if (!line.onBaseline)
                    continue;
                // The first word's occurrence nearest to where the page
                // sets the line.
                const std::string first = FormatTextReaders::Words(line.text).front();
                const double x = line.x, y = 446 - line.baseline;
                const TestTools::BaselineWord* near = nullptr;
                for (const TestTools::BaselineWord& w : origins)
                    if (w.text == first && (!near || std::fabs(w.left - x) + std::fabs(w.baseline - y) <
                                                         std::fabs(near->left - x) + std::fabs(near->baseline - y)))
                        near = &w;
                if (!near) {
                    ADD_FAILURE() << "\"" << first << "\" is not on the slide";
                    continue;
                }
                EXPECT_NEAR(near->left, x, 1.5) << line.text;
                EXPECT_NEAR(near->baseline, y, 1.5) << line.text;
                if (line.colour) {
                    EXPECT_EQ(near->colour, line.colour) << line.text;
                }
            }
            // The tops of each box's digits, here and in the source.
            std::map<int, std::pair<double, double>> digitTops[3];
            for (std::size_t i = 0; i < kPages[p].size(); ++i) {
                const Line& line = kPages[p][i];
                const Found& was = source[p][i];
                Found f{};
                if (!Place(words, line.text, was.left, was.top, &f)) {
                    ADD_FAILURE() << "\"" << line.text << "\" is not one line";
                    continue;
                }
                if (line.digit > 0)
                    digitTops[line.digit][line.box] = {f.top, was.top};
                if (!line.placed)
                    continue;
                EXPECT_NEAR(Kept(line, f.left, f.right), Kept(line, was.left, was.right), 5.0) << line.text;
            }
            for (const auto& upper : digitTops[1]) {
                const auto lower = digitTops[2].find(upper.first);
                ASSERT_NE(lower, digitTops[2].end()) << "box " << upper.first;
                EXPECT_NEAR(lower->second.first - upper.second.first, lower->second.second - upper.second.second, 5.0)
                    << "the digits of box " << upper.first;
            }
        }
    }
}

} // namespace

// The lines beside a big stacked number keep their baselines on the slide:
// the number's lower digit touches the column of text beside it, and
// written in one run with the line beside it, it gave that line its height
// (the line, and the lines after it in its box, moved by 6 to 10 points).
// The page is page 6 of LibreOffice's PDF of its own Impress template
// Grey_Elegant (four boxes, each a two-digit number set one digit over the
// other beside a heading and five lines). The digits' own places are left
// unchecked (the layout moves a digit that touches the text beside it off
// that text).
TEST(SlideLineSettingPeers, LinesBesideStackedDigitsKeepTheirBaselines)
{
    const std::string missing = TestTools::MissingProgram({"pdftotext", "mutool", "qpdf", "soffice", "timeout"});
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    const std::string otp = "/usr/lib/libreoffice/share/template/common/presnt/Grey_Elegant.otp";
    if (!std::filesystem::exists(otp))
        GTEST_SKIP() << otp << " is not installed";
    ScratchDir dir;
    const TestTools::Result exported =
        TestTools::Soffice(dir / "profile", {"--convert-to", "pdf", "--outdir", dir / "template", otp});
    ASSERT_SOFFICE_RAN(exported, dir / "profile");
    const std::string whole = dir / "template/Grey_Elegant.pdf";
    ASSERT_GE(TestTools::PdfPageCount(whole), 6u);
    const std::string pdf = dir / "numbered-boxes.pdf";
    ASSERT_EQ(TestTools::Run({"qpdf", "--empty", "--pages", whole, "6", "--", pdf}).status, 0);
    // The lines' first words, and the lines' baselines in the source.
    const std::vector<std::string> starts = {"Lorem", "consectetur", "do", "ut", "aliqua."};
    std::vector<TestTools::BaselineWord> lines;
    const std::vector<TestTools::BaselineWord> source = TestTools::BaselineWords(pdf, 1);
    for (std::size_t i = 0; i < source.size(); ++i)
        if (std::find(starts.begin(), starts.end(), source[i].text) != starts.end() &&
            (source[i].text != "Lorem" || (i + 1 < source.size() && source[i + 1].text == "ipsum")))
            lines.push_back(source[i]);
    // Five lines in each of four boxes (a heading "Lorem" is no line's
    // start).
    ASSERT_EQ(lines.size(), 20u);
    for (const char* format : {"pptx", "odp"}) {
        SCOPED_TRACE(format);
        const std::string out = dir / (std::string("slide-") + format + "." + format);
        const TestTools::Result converted = TestTools::Run({VUDCONVERT_PATH, format, pdf, out});
        ASSERT_EQ(converted.status, 0) << converted.output;
        const TestTools::Result office =
            TestTools::Soffice(dir / "profile", {"--convert-to", "pdf", "--outdir", dir / "lo", out});
        ASSERT_SOFFICE_RAN(office, dir / "profile");
        const std::vector<TestTools::BaselineWord> words =
            TestTools::BaselineWords(dir / (std::string("lo/slide-") + format + ".pdf"), 1);
        for (const TestTools::BaselineWord& line : lines) {
            const TestTools::BaselineWord* near = nullptr;
            for (const TestTools::BaselineWord& w : words)
                if (w.text == line.text &&
                    (!near || std::fabs(w.left - line.left) + std::fabs(w.baseline - line.baseline) <
                                  std::fabs(near->left - line.left) + std::fabs(near->baseline - line.baseline)))
                    near = &w;
            ASSERT_NE(near, nullptr) << line.text;
            EXPECT_NEAR(near->baseline, line.baseline, 2.0) << line.text << " at " << line.left;
        }
    }
}
