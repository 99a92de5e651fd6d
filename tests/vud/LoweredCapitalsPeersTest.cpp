// Logos whose letters are set off the line, and hyphens drawn through
// WinAnsi's second hyphen code, read as words in every format, as pdftotext
// reads them:
// - the TeX logo lowers its E by half an x-height, kerned into the T: a
//   quarter of the size in Computer Modern, more in fonts of a tall
//   x-height, where the E and X came out as a word of their own;
// - LaTeX adds a small raised A;
// - code 173 of WinAnsiEncoding is the soft hyphen, drawn as a hyphen: in
//   the middle of a word it is one, and showed as nothing before.

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using PDFSourceTest::PdfWriter;

// One line per case, in Helvetica at 10 pt; `drop` is how far the E of
// the logo is lowered, in points.
std::string TeXLine(int y, const std::string& before, double drop, const std::string& after)
{
    return "BT /F 10 Tf 72 " + std::to_string(y) + " Td [(" + before + "T) 167] TJ " + std::to_string(-drop) +
           " Ts (E) Tj 0 Ts [125 (X" + after + ")] TJ ET\n";
}

std::string Fixture()
{
    std::string content;
    // Half an x-height of Computer Modern, of a font like Open Sans, and
    // of the tallest x-heights.
    content += TeXLine(740, "the ", 2.15, " book one");
    content += TeXLine(710, "the ", 2.7, " book two");
    content += TeXLine(680, "the ", 3.1, " book three");
    // LaTeX: L, a raised A at 7 pt kerned under the L's arm, then TeX.
    content += "BT /F 10 Tf 72 650 Td [(in L) 360] TJ /F 7 Tf 2.1 Ts (A) Tj /F 10 Tf 0 Ts [150 (T) 167] TJ -2.7 Ts "
               "(E) Tj 0 Ts [125 (X now)] TJ ET\n";
    // A word drawn with code 173 between its parts.
    content += "BT /F 10 Tf 72 620 Td (run updmap\\255sys as root) Tj ET\n";
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F 5 0 "
                "R >> >> >>");
    w.Stream(4, "", content);
    w.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    return w.Finish();
}

using FormatTextReaders::HoldsLine;
using FormatTextReaders::Words;

TEST(LoweredCapitalsPeers, LogosAndDrawnSoftHyphensStayWordsInEveryFormat)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "logos.pdf";
    WriteFile(pdf, Fixture());
    const std::vector<std::vector<std::string>> lines = {
        Words("the TEX book one"), Words("the TEX book two"), Words("the TEX book three"),
        Words("in LATEX now"),     Words("run updmap-sys as root"),
    };
    const std::vector<std::string> peer = Words(FormatTextReaders::PeerText(pdf));
    for (const std::vector<std::string>& line : lines)
        ASSERT_TRUE(HoldsLine(peer, line)) << FormatTextReaders::Shown(peer);

    FormatTextReaders::CheckEachFormat(
        pdf, dir, FormatTextReaders::TextFlowFormats(),
        [&](const FormatTextReaders::Format& format, const std::vector<std::string>& read) {
            // HTML sets each size's run apart: its letters, in order, are
            // what it can show.
            if (std::string(format.name) == "html") {
                const std::string all = FormatTextReaders::Unspaced(read);
                for (const std::vector<std::string>& line : lines)
                    EXPECT_NE(all.find(FormatTextReaders::Unspaced(line)), std::string::npos)
                        << FormatTextReaders::Unspaced(line);
                return;
            }
            for (const std::vector<std::string>& line : lines)
                EXPECT_TRUE(HoldsLine(read, line)) << FormatTextReaders::Shown(line);
            // No E or X stands as a word of its own.
            EXPECT_EQ(std::count(read.begin(), read.end(), "EX"), 0);
            EXPECT_EQ(std::count(read.begin(), read.end(), "T"), 0);
        });
}

} // namespace
