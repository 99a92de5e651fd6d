// A word of letters that the page draws as one word stays one word in
// every text writer, also where the layout cuts it at a column's edge: a
// word of an overfull line that runs past its column's margin, across a
// rule or the gap between the columns of the lines around it, is never
// written with blanks inside it (the plain text's columns start after it),
// as pdftotext reads it.
//
// The fixtures are pages of Times-Roman lines written in PostScript and made
// PDFs by Ghostscript.

#include "FormatTextReaders.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using FormatTextReaders::Shown;
using FormatTextReaders::Words;

// Nine lines of a key in two columns, and an overfull line below them whose
// last word is drawn in two parts, touching, with a rule from the lines
// above down to it through the place where the parts meet.
const char* const kRuledKey = R"(%!PS
<< /PageSize [612 792] >> setpagedevice
/Times-Roman findfont 10 scalefont setfont
0 1 8 { /i exch def /y 700 i 12 mul sub def
  72 y moveto (Bulbs clustered, leaves) show 200 y moveto (Flowers blue) show } for
72 592 moveto (An overfull key line, A. scil) show currentpoint pop /cx exch def 0.3 0 rmoveto (loides) show
0.5 setlinewidth cx 0.15 add 580 moveto cx 0.15 add 720 lineto stroke
showpage
)";

TEST(WordsStayWholePeers, AWordCutAtAColumnEdgeIsWrittenWhole)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    if (!TestTools::HaveProgram("gs"))
        GTEST_SKIP() << "gs is not installed";
    ScratchDir dir;
    const std::string ps = dir / "page.ps";
    const std::string pdf = dir / "page.pdf";
    WriteFile(ps, kRuledKey);
    ASSERT_EQ(TestTools::PdfFromPostScript(ps, pdf).status, 0);
    const std::vector<std::string> peer = Words(TestTools::Run({"pdftotext", pdf, "-"}).output);
    ASSERT_NE(std::find(peer.begin(), peer.end(), "scilloides"), peer.end()) << Shown(peer);
    const std::vector<FormatTextReaders::Format> formats =
        FormatTextReaders::TextFlowFormatsAnd({{"txt-memory", "txt", "txt"}});
    const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
    ASSERT_FORMATS_READ(read, formats);
    for (std::size_t i = 0; i < formats.size(); ++i)
        EXPECT_NE(std::find(read[i].begin(), read[i].end(), "scilloides"), read[i].end())
            << formats[i].name << ": " << Shown(read[i]);
}

} // namespace
