// A gap between two glyphs parts two words or not by its width in the size
// of the text around it, whatever the sizes and baselines of the glyphs on
// either side: a footnote mark set a thin space after its word is a word of
// its own, the words placed after a symbol's lowered indices keep their
// spaces, and the thin space French sets before ! ? ; : parts the sign from
// its word after a one-character word ("; 2 cm !"). Indices and marks that
// touch their word, a formula's indices, a lowered figure inside a word,
// kerned, letter-spaced and ligature letters and letters placed one by one
// stay in their words; a map cell's index in its corner is no index of the
// cell's value below it; a footnote's mark set half a point before its
// text (TeX's script space) is a word of its own; the words of a line keep their spaces where the
// token's baseline lies elsewhere (a margin note in smaller type set lower
// before them, a low quote drawn lowered, the lowered E of the TeX logo
// before them). Each case is a line of a PostScript page that
// Ghostscript makes a PDF of, the words placed by moveto as TeX places
// them, without blanks; every format reads each line as pdftotext does.

#include "FormatTextReaders.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using FormatTextReaders::HoldsLine;
using FormatTextReaders::Shown;
using FormatTextReaders::Words;

struct Line {
    const char* what;
    // PostScript that draws the line: "(text) x dy W" shows text at x, dy
    // over the line's baseline; R, I, r and i set Times-Roman and
    // Times-Italic at 10 and 7 points.
    const char* drawn;
    // The words as a reader gives them, one after the other; or, where
    // readers order them each their own way, each a word somewhere.
    const char* words;
    bool inOrder = true;
};

const std::vector<Line>& Lines()
{
    static const std::vector<Line> lines = {
        {"a footnote mark a thin space after its word",
         "R (Le code typographique) 20 0 W 1.32 3.6 rmoveto r (1) show R 3.33 -3.6 rmoveto (precise) show",
         "typographique 1 precise"},
        {"a footnote mark that touches its word",
         "R (An English quotation) 20 0 W 0 3.6 rmoveto r (4) show R 3.33 -3.6 rmoveto (ends here) show",
         "quotation4 ends here"},
        {"words placed one by one after the indices around a symbol",
         "R (the middle symbol:) 20 0 W I (c) 108.04 0 W i (a) 103.78 3.61 W (d) 112.41 3.61 W (b) 104.59 -2.83 W "
         "(e) 112.41 -2.83 W R (This) 121.14 0 W (can) 144.64 0 W (be) 161 0 W (used) 176 0 W",
         "This can be used"},
        {"thin spaces before French signs after one-character words",
         "R (essai) 20 0 W (;) 60 0 W 3.33 0 rmoveto (2) show 3.33 0 rmoveto (cm) show 1.66 0 rmoveto (!) show "
         "3.33 0 rmoveto (pourquoi) show 3.33 0 rmoveto (pas) show 1.66 0 rmoveto (?) show",
         "; 2 cm ! pourquoi pas ?"},
        {"a raised figure after an italic letter and a lowered letter",
         "R (Then) 20 0 W 3.33 0 rmoveto I (x) show 0.3 4 rmoveto r (2) show R 3.33 -4 rmoveto (grows and) show "
         "3.33 0 rmoveto I (a) show 0 -2 rmoveto i (i) show R 3.33 2 rmoveto (falls.) show",
         "Then x2 grows and ai falls."},
        {"a lowered figure inside a word",
         "R (Water is H) 20 0 W 0 -2.2 rmoveto r (2) show R 0 2.2 rmoveto (O here.) show", "Water is H2O here."},
        {"letters spaced a little apart",
         "R (Spaced) 20 0 W 3.33 0 rmoveto 0.8 0 (letters) ashow 3.33 0 rmoveto "
         "(stay) show",
         "Spaced letters stay"},
        {"kerned letters",
         "R (AVATAR) 20 0 W 3.33 0 rmoveto (Wave) [6.4 3.9 4.7 4.4] xshow 3.33 0 rmoveto (kerned) show",
         "AVATAR Wave kerned"},
        {"a ligature and letters placed one by one",
         "R (We) 20 0 W 3.33 0 rmoveto (\\256nd) show 3.33 0 rmoveto (letters) show 3.33 0 rmoveto (p) show (l) show "
         "(a) show (c) show (e) show (d) show 3.33 0 rmoveto (alone.) show",
         "We find letters placed alone."},
        {"the line's words after a margin note in smaller type on a baseline 3 points lower",
         "8 /Times-Roman F (New) 30 -3.09 W (feature) 46.84 -3.09 W R (the) 79.93 0 W (regular) 95.51 0 W (caption) "
         "126.97 0 W (commands) 159.7 0 W (could) 215 0 W (be) 241 0 W",
         "the regular caption commands"},
        {"words after a low opening quote that a closing quote drawn 5.87 points lower stands for",
         "R (\\272) 20 -5.87 W (14) 24.58 0 W (October) 37.87 0 W (2013) 74.5 0 W (and) 98 0 W (\\272) 116.4 -5.87 W "
         "(14.X.2013) 120.98 0 W (respectively) 166 0 W",
         "October 2013 and", false},
        {"map cells whose index stands in the corner above their value",
         "/cell { /v exch def /k exch def /x exch def 5 /Times-Roman F x y moveto k show R x 3 add y 8.4 sub moveto v "
         "show } def 20 (5) (1) cell 42.7 (6) (2) cell 65.4 (7) (3) cell 88.1 (8) (4) cell",
         "5 6 7 8 1 2 3 4", false},
        {"the words after the TeX and LaTeX logos, whose E is lowered and set back over its T",
         "9.96 /Times-Roman F (T) 20 0 W (E) 24.42 -2.29 W (X,) 29.26 0 W (L) 42.24 0 W r (A) 44.75 1.92 W "
         "9.96 /Times-Roman F (T) 48.29 0 W (E) 52.71 -2.29 W (X,) 57.55 0 W 3.3 0 rmoveto (MATLAB,) show "
         "3.3 0 rmoveto (Maple,) show 3.3 0 rmoveto (R,) show 3.3 0 rmoveto (Tableau) show",
         "TEX, LATEX, MATLAB, Maple, R, Tableau"},
        {"a footnote's mark half a point before the footnote's text",
         "6 /Times-Roman F (1) 20 2.9 W 0.5 -2.9 rmoveto 8 /Times-Roman F (Goossens,) show 3 0 rmoveto (Mittelbach) show",
         "1 Goossens, Mittelbach"},
        {"a footnote's mark of two figures half a point before the footnote's text",
         "6 /Times-Roman F (12) 20 2.9 W 0.5 -2.9 rmoveto 8 /Times-Roman F (See) show 3 0 rmoveto (the) show",
         "12 See the"},
        {"an index that touches the symbol after it",
         "R (Carbon) 20 0 W r (14) 52 3.6 W R 0 -3.6 rmoveto (C) show 2.5 0 rmoveto (decays) show", "Carbon 14C decays"},
    };
    return lines;
}

std::string Page()
{
    std::ostringstream ps;
    ps << "%!PS\n<< /PageSize [420 400] >> setpagedevice\n"
          "/F { findfont exch scalefont setfont } def\n"
          "/R { 10 /Times-Roman F } def /I { 10 /Times-Italic F } def\n"
          "/r { 7 /Times-Roman F } def /i { 7 /Times-Italic F } def\n"
          "/W { y add moveto show } def\n";
    int y = 370;
    for (const Line& line : Lines()) {
        ps << "/y " << y << " def " << line.drawn << "\n";
        y -= 20;
    }
    ps << "showpage\n";
    return ps.str();
}

TEST(WordGapsPeers, GapsPartWordsByTheSizeOfTheTextAroundThemInEveryFormat)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    if (!TestTools::HaveProgram("gs"))
        GTEST_SKIP() << "gs is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "page.pdf";
    ASSERT_EQ(TestTools::PdfFromProgram(dir / "page.ps", Page(), pdf).status, 0);

    // A spreadsheet writes a figure of a cell of its own as a number, which
    // its reader may give with decimals.
    const auto reads = [](std::vector<std::string> words, const Line& line) {
        for (std::string& word : words)
            if (word.size() == 8 && word[0] >= '0' && word[0] <= '9' && word.compare(1, 7, ".000000") == 0)
                word.resize(1);
        if (line.inOrder)
            return HoldsLine(words, Words(line.words));
        for (const std::string& word : Words(line.words))
            if (std::find(words.begin(), words.end(), word) == words.end())
                return false;
        return true;
    };
    const std::vector<std::string> peer = Words(FormatTextReaders::PeerText(pdf));
    for (const Line& line : Lines())
        EXPECT_TRUE(reads(peer, line)) << "pdftotext, " << line.what << ": " << Shown(peer);

    // The XML document read once by its blocks' values (its other elements
    // repeat the words), HTML as a browser shows its runs.
    const std::vector<FormatTextReaders::Format> formats = FormatTextReaders::ReadWith(
        FormatTextReaders::ReadWith(FormatTextReaders::TextFlowFormats(), "xml", "xml-blocks"), "html", "html-inline");
    FormatTextReaders::CheckEachFormat(
        pdf, dir, formats, [&reads](const FormatTextReaders::Format&, const std::vector<std::string>& words) {
            for (const Line& line : Lines())
                EXPECT_TRUE(reads(words, line)) << line.what;
        });
}

} // namespace
