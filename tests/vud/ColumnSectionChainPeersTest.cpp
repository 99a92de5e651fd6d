// Column sections whose text the reading order does not give column after
// column, as LibreOffice lays out the word-processor formats: the page
// keeps its page count and its text stays on it. The page is a board of
// squares (the top rows of a word game's board, squares filled in and set
// close together, letters with their scores on some and three lines of
// small labels on others), which the analysis reads as a grid of text
// boxes, row of boxes by row of boxes: there the chain took the squares of
// one band before the first of another and went back, and the writers put
// column breaks into sections of one column, where LibreOffice breaks the
// page (DOCX 4 pages, ODT and RTF 3). Its letters are compared, not its
// words: how a reader parts a square's letter from its score, and in which
// order it reads the labels, is no part of the fault. And a page of two
// columns of lines that reach 8 points above the page's foot: the columns
// are the document's last section, and a last section left empty gets a
// paragraph of the reader's default style, which goes to a page of its own
// (DOCX 2 pages). PostScript through Ghostscript.

#include "LibreOfficePrints.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;

// Four rows of fifteen squares at a pitch of 14.17 points; per row, the
// kind of each square (T, D: triple and double word; t, d: triple and
// double letter), its letter and the letter's score (0 for 10).
const char* const kBoardPage =
    "%!PS\n"
    "<< /PageSize [612 792] >> setpagedevice\n"
    "0.85 0.85 0.9 setrgbcolor\n"
    "0 1 14 { /r exch def 0 1 14 { /c exch def\n"
    "  318.5 c 14.17 mul add 226 r 14.17 mul add 13.4 13.4 rectfill } for } for\n"
    "0 setgray\n"
    "/prem [ (T..d...T...d..T) (.D...t...t...D.) (..D...d.d...D..) (d..D.......D..d) ] def\n"
    "/tiles [ (P.........P....) (S.........R....) (TIKZ......O....) (R.A.......F....) ] def\n"
    "/scores [ (3.........3....) (1.........1....) (1150......1....) (1.1.......4....) ] def\n"
    "/label { /l3 exch def /l2 exch def /l1 exch def\n"
    "  /Helvetica findfont 1.81 scalefont setfont\n"
    "  [l1 l2 l3] { /s exch def /cx x 7 add def\n"
    "    cx s stringwidth pop 2 div sub ty moveto s show /ty ty 2.39 sub def } forall } def\n"
    "0 1 3 { /r exch def 0 1 14 { /c exch def\n"
    "  /x 318 c 14.17 mul add def /top 792 346.6 sub r 14.17 mul sub def\n"
    "  /ty top 1.5 sub def\n"
    "  /p prem r get c get def\n"
    "  p 84 eq { (TRIPLE) (WORD) (SCORE) label } if\n"
    "  p 68 eq { (DOUBLE) (WORD) (SCORE) label } if\n"
    "  p 116 eq { (TRIPLE) (LETTER) (SCORE) label } if\n"
    "  p 100 eq { (DOUBLE) (LETTER) (SCORE) label } if\n"
    "  /t tiles r get c get def\n"
    "  t 46 ne { /Helvetica findfont 6.48 scalefont setfont x 4 add top 6 sub moveto ( ) dup 0 t put show\n"
    "    /Helvetica findfont 3.16 scalefont setfont x 10.5 add top 9 sub moveto\n"
    "    scores r get c get 48 sub dup 0 eq { pop (10) } { 2 string cvs } ifelse show } if\n"
    "} for } for\n"
    "showpage\n";

// Two columns of 64 lines of 10-point Helvetica, six words a line, at a
// pitch of 12 points from 770 down to 14 points above the page's foot.
const char* const kColumnsToTheFootPage =
    "%!PS\n"
    "<< /PageSize [612 792] >> setpagedevice\n"
    "/Helvetica findfont 10 scalefont setfont\n"
    "/words [(alpha) (beta) (gamma) (delta) (epsilon) (zeta) (eta) (theta) (iota) (kappa) (lambda) (mu)\n"
    "  (nu) (xi) (omicron) (pi) (rho) (sigma) (tau) (upsilon) (phi) (chi) (psi) (omega)] def\n"
    "/k 0 def\n"
    "/next { /k k 7 mul 5 add 24 mod def words k get } def\n"
    "[36 320] { /x exch def 770 -12 14 { x exch moveto 6 { next show ( ) show } repeat } for } forall\n"
    "showpage\n";

// The letters and digits of `text`, counted.
std::map<char, int> Signs(const std::string& text)
{
    std::map<char, int> signs;
    for (const char c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            ++signs[c];
    return signs;
}

// The share of the signs of `source` that `shown` holds.
double SharedSigns(const std::string& shown, const std::string& source)
{
    const std::map<char, int> a = Signs(shown), b = Signs(source);
    int total = 0, shared = 0;
    for (const auto& entry : b) {
        total += entry.second;
        const auto it = a.find(entry.first);
        shared += it == a.end() ? 0 : std::min(it->second, entry.second);
    }
    return total == 0 ? 1.0 : static_cast<double>(shared) / total;
}

std::string PageText(const std::string& pdf, unsigned page)
{
    return TestTools::Run(
               {"pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), "-enc", "UTF-8", pdf, "-"},
               TestTools::ErrorOutput::Passed)
        .output;
}

struct Case {
    const char* name;
    const char* ps;
};

TEST(ColumnSectionChainPeers, SectionsReadOutOfColumnOrderKeepThePageInEveryWordProcessorFormat)
{
    for (const char* tool : {"gs", "pdftotext", "pdfinfo", "soffice", "timeout"})
        if (!TestTools::HaveProgram(tool))
            GTEST_SKIP() << tool << " is not installed";
    const std::vector<Case> cases = {
        {"board", kBoardPage},
        {"columns to the foot", kColumnsToTheFootPage},
    };
    // Names that differ before their extensions: LibreOffice names each PDF
    // after that part alone.
    const LibreOfficePrints::Outputs outputs = {
        {"docx", "docx.docx"},
        {"odt", "odt.odt"},
        {"rtf", "rtf.rtf"},
        {"docx-frames", "docx-frames.docx"},
        {"rtf-frames", "rtf-frames.rtf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string pdf = dir / "page.pdf";
        WriteFile(dir / "page.ps", c.ps);
        ASSERT_EQ(TestTools::PdfFromPostScript(dir / "page.ps", pdf).status, 0);
        ASSERT_EQ(TestTools::PdfPageCount(pdf), 1u);
        const std::string source = PageText(pdf, 1);
        ASSERT_GT(Signs(source).size(), 10u);
        const std::vector<std::string> printed = LibreOfficePrints::ConvertAndPrint(dir.Path(), pdf, outputs);
        ASSERT_EQ(printed.size(), outputs.size());
        for (std::size_t n = 0; n < outputs.size(); ++n) {
            SCOPED_TRACE(outputs[n].first);
            EXPECT_EQ(TestTools::PdfPageCount(printed[n]), 1u);
            EXPECT_GE(SharedSigns(PageText(printed[n], 1), source), 0.95);
        }
    }
}

} // namespace
