// A short word whose letters stand a little apart is one word in every
// format, even where the break between two words of the row above or below
// happens to stand at the gap between its letters: two rows whose gaps line
// up are no table. The fixture, in PostScript through Ghostscript, draws
// each letter of the words on its own:
// - "xa" in Times-Italic 9.96, its letters 0.79 points apart, under a row
//   of Times-Italic 7 whose second word starts 0.26 points right of the
//   "a" (the text right of the gap aligned);
// - "of" in Times-Roman 10, its letters 0.9 points apart, over a row whose
//   first word ends 0.3 points before the "o" does (the text left of the
//   gap aligned);
// - "<h3>text</h3>" in the third of four rows of one word each, a tag in
//   Courier 10 around "text" in Times-Italic 10 with 0.8 points after it
//   (an italic correction), every gap at the same x, beside a second
//   column and over a row whose short word leaves the band in a wide space.
// The cells of a table of two rows glued by a gutter of 2 points stay
// apart: TableCellsTest.

#include "FormatTextReaders.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using FormatTextReaders::HoldsLine;
using FormatTextReaders::Shown;
using FormatTextReaders::Words;

struct Case {
    const char* name;
    const char* page; // PostScript of the case's two rows
    const char* word; // the word every format holds whole
};

const Case kCases[] = {
    {"a two-letter word under a row whose second word starts at its second letter",
     "/Times-Italic findfont 7 selectfont 72 700 moveto (z) show\n"
     "/Times-Italic findfont 9.96 selectfont 72 680 moveto (x) show\n"
     "/at 72 (x) stringwidth pop add 0.79 add def at 680 moveto (a) show\n"
     "/Times-Italic findfont 7 selectfont at 0.26 add 700 moveto (xxxa) show\n",
     "xa"},
    {"a two-letter word over a row whose first word ends at its first letter",
     "/Times-Roman findfont 10 selectfont 72 600 moveto (o) show\n"
     "currentpoint exch 0.9 add exch moveto (f) show\n"
     "/end 72 (o) stringwidth pop add def\n"
     "end (nor) stringwidth pop sub 0.3 sub 586 moveto (nor) show end 3 add 586 moveto (quite) show\n",
     "of"},
    {"a word whose change of font leaves a gap at the same place in four rows",
     "/row { /y exch def /tag exch def\n"
     "  /Courier findfont 10 selectfont 72 y moveto (<) show tag show (>) show\n"
     "  /Times-Italic findfont 10 selectfont (text) show currentpoint exch 0.8 add exch moveto\n"
     "  /Courier findfont 10 selectfont (</) show tag show (>) show 300 y moveto (section) show } def\n"
     "(h1) 700 row (h2) 688 row (h3) 676 row (h4) 664 row\n"
     "/Courier findfont 10 selectfont 72 652 moveto (<list>) show 300 652 moveto (itemize) show\n",
     "<h3>text</h3>"},
};

TEST(ColumnEdgeWordsPeers, AShortWordWhoseGapLinesUpWithABreakOfTheNextRowStaysWhole)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    if (!TestTools::HaveProgram("gs"))
        GTEST_SKIP() << "gs is not installed";
    int n = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string ps = dir / "rows.ps", pdf = dir / ("rows" + std::to_string(++n) + ".pdf");
        WriteFile(ps, std::string("%!PS\n") + c.page + "showpage\n");
        ASSERT_EQ(TestTools::PdfFromPostScript(ps, pdf).status, 0);
        const std::vector<std::string> peer = Words(FormatTextReaders::PeerText(pdf));
        ASSERT_TRUE(HoldsLine(peer, {c.word})) << Shown(peer);
        FormatTextReaders::CheckEachFormat(pdf, dir, FormatTextReaders::TextFlowFormats(),
                                           [&](const FormatTextReaders::Format&, const std::vector<std::string>& read) {
                                               EXPECT_TRUE(HoldsLine(read, {c.word}));
                                           });
    }
}

} // namespace
