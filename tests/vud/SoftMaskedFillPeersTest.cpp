// A fill painted through a soft mask hides nothing drawn before it: Beamer
// draws a block's drop shadow as one dark rectangle under the whole block,
// painted through a mask that lets only its rim through, after the block's
// white title; every reader shows the title, and so must every format.
//
// The fixture, written byte by byte: a green title bar with a white title,
// then the dark rectangle over bar and title through a luminosity mask
// (a form that paints only a strip below the block), then the block's body
// line. The mask is set in the fill's own graphics state, or outside a
// nested save that the fill is made in.

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using FormatTextReaders::HoldsLine;
using FormatTextReaders::Words;

std::string MaskedBlock(const std::string& shadow)
{
    const std::string content = "0 0.375 0 rg 20 200 360 24 re f\n"
                                "1 g BT /F1 14 Tf 28 206 Td (Example block title) Tj ET\n" +
                                shadow + "\n0 g BT /F1 12 Tf 28 170 Td (Body text under the title) Tj ET\n";
    PDFSourceTest::PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Contents 4 0 R /Resources << /Font << /F1 5 "
                "0 R >> /ExtGState << /GS1 << /SMask << /Type /Mask /S /Luminosity /G 6 0 R >> >> >> >> >>");
    w.Stream(4, "", content);
    w.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    w.Stream(6, "/Type /XObject /Subtype /Form /BBox [0 0 400 300] /Group << /S /Transparency /CS /DeviceGray >>",
             "1 g 24 146 364 6 re f");
    return w.Finish();
}

TEST(SoftMaskedFillPeers, TextUnderAFillThroughASoftMaskReachesEveryFormat)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    const std::vector<std::string> title = Words("Example block title");
    const std::vector<std::string> body = Words("Body text under the title");
    struct Case {
        const char* what;
        const char* shadow;
    };
    for (const Case& c : {Case{"mask in the fill's own state", "q /GS1 gs 0 g 24 150 364 70 re f Q"},
                          Case{"mask outside a nested save", "q /GS1 gs q 0 g 24 150 364 70 re f Q Q"}}) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const std::string pdf = dir / "block.pdf";
        WriteFile(pdf, MaskedBlock(c.shadow));
        const std::vector<std::string> peer = Words(FormatTextReaders::PeerText(pdf));
        ASSERT_TRUE(HoldsLine(peer, title)) << FormatTextReaders::Shown(peer);
        ASSERT_TRUE(HoldsLine(peer, body));
        FormatTextReaders::CheckEachFormat(
            pdf, dir, FormatTextReaders::TextFlowFormats(),
            [&](const FormatTextReaders::Format&, const std::vector<std::string>& words) {
                EXPECT_TRUE(HoldsLine(words, title));
                EXPECT_TRUE(HoldsLine(words, body));
            });
    }
}

} // namespace
