// A picture drawn after the text and shown through a clip that is no
// rectangle (a diamond whose corners lie on the picture's edges, or a hair
// beyond them, as LibreOffice writes a picture cut to a shape) covers only
// the clip's inside: the words the clip leaves visible in a corner of the
// picture's box stay words of every format, as pdftotext and the page
// show them.

#include "FormatTextReaders.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using FormatTextReaders::HoldsLine;
using FormatTextReaders::Words;

struct Clip {
    const char* what;
    // The diamond's corners as offsets beyond the picture's box (0 on its
    // edges).
    double beyond;
};

// A caption in the lower left corner of the picture's box, outside the
// diamond, and a line below the box; then the picture, 300 points square,
// through the diamond.
std::string Page(const Clip& clip)
{
    const double b = clip.beyond;
    return "%!PS\n<< /PageSize [612 792] >> setpagedevice\n"
           "/Helvetica findfont 10 scalefont setfont\n"
           "72 300 moveto (Photo by Dave Hoefler on) show\n"
           "72 250 moveto (A line below the picture) show\n"
           "/pixels 256 string def\n"
           "gsave newpath " +
           std::to_string(60 - b) + " 445 moveto 210 " + std::to_string(595 + b) + " lineto " +
           std::to_string(360 + b) + " 445 lineto 210 " + std::to_string(295 - b) +
           " lineto closepath clip newpath\n"
           "60 295 translate 300 300 scale 16 16 8 [16 0 0 16 0 0] {pixels} image grestore\n"
           "showpage\n";
}

TEST(ClippedPicturePeers, WordsTheClipLeavesVisibleReachEveryFormat)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    if (!TestTools::HaveProgram("gs"))
        GTEST_SKIP() << "gs is not installed";
    const std::vector<std::string> caption = Words("Photo by Dave Hoefler on");
    const std::vector<std::string> below = Words("A line below the picture");
    for (const Clip& clip : {Clip{"corners on the box's edges", 0.0}, Clip{"corners a hair beyond them", 0.01},
                             Clip{"corners half a point beyond them", 0.5}}) {
        SCOPED_TRACE(clip.what);
        ScratchDir dir;
        const std::string pdf = dir / "page.pdf";
        ASSERT_EQ(TestTools::PdfFromProgram(dir / "page.ps", Page(clip), pdf).status, 0);
        const std::vector<std::string> peer = Words(FormatTextReaders::PeerText(pdf));
        ASSERT_TRUE(HoldsLine(peer, caption));
        ASSERT_TRUE(HoldsLine(peer, below));
        FormatTextReaders::CheckEachFormat(
            pdf, dir, FormatTextReaders::TextFlowFormats(),
            [&](const FormatTextReaders::Format&, const std::vector<std::string>& words) {
                EXPECT_TRUE(HoldsLine(words, caption));
                EXPECT_TRUE(HoldsLine(words, below));
            });
    }
}

} // namespace
