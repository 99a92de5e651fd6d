// Text mirrored left to right stands upright on its line: the reversed,
// lowered E of the XeTeX logo is drawn through a text matrix that mirrors
// it ([-1 0 0 1 ...]), its origin at its right edge. pdftotext reads the
// logo as one word in its line ("XETEX,"), and so does every format, the
// spreadsheets too: the mirrored letter is no text turned upside down
// (which the spreadsheets leave out) and no word of its own at the page's
// end. The page is written by hand, each glyph with its own text matrix,
// the letters' positions those TeX gives the logo.

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"
#include "SpreadsheetTextReaders.h"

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

std::string Page()
{
    // Helvetica at 9.96 points: X is 6.64 wide, E 6.64, T 6.09.
    const std::string content = "BT /F1 9.96 Tf 1 0 0 1 72 700 Tm (Engines: pdfTeX,) Tj ET\n"
                                "BT /F1 9.96 Tf 1 0 0 1 150 700 Tm (X) Tj ET\n"
                                // The reversed E, 2.14 points lower, its box
                                // from 155.7 to 162.34.
                                "BT /F1 9.96 Tf -1 0 0 1 162.34 697.86 Tm (E) Tj ET\n"
                                "BT /F1 9.96 Tf 1 0 0 1 160.9 700 Tm (T) Tj ET\n"
                                "BT /F1 9.96 Tf 1 0 0 1 165.5 697.86 Tm (E) Tj ET\n"
                                "BT /F1 9.96 Tf 1 0 0 1 170.6 700 Tm (X, LuaTeX and more.) Tj ET\n"
                                "BT /F1 9.96 Tf 1 0 0 1 72 680 Tm (The next line.) Tj ET\n";
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                "/Resources << /Font << /F1 5 0 R >> >> >>");
    w.Stream(4, "", content);
    w.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    return w.Finish();
}

// The letters E of `words`: "Engines" and the logo hold three.
std::size_t Es(const std::vector<std::string>& words)
{
    std::size_t n = 0;
    for (const std::string& w : words)
        n += static_cast<std::size_t>(std::count(w.begin(), w.end(), 'E'));
    return n;
}

bool Holds(const std::vector<std::string>& words, const std::string& word)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

TEST(MirroredTextPeers, AMirroredLetterReadsInItsWordInEveryFormat)
{
    std::string missing = FormatTextReaders::Missing();
    if (missing.empty())
        missing = SpreadsheetTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "mirrored.pdf";
    WriteFile(pdf, Page());

    const std::vector<std::string> peer = FormatTextReaders::Words(FormatTextReaders::PeerText(pdf));
    ASSERT_TRUE(Holds(peer, "XETEX,")) << "pdftotext gives " << FormatTextReaders::Shown(peer);
    ASSERT_EQ(Es(peer), 3u) << FormatTextReaders::Shown(peer);

    const auto check = [](const std::string& format, const std::vector<std::string>& words) {
        EXPECT_TRUE(Holds(words, "XETEX,")) << format;
        EXPECT_EQ(Es(words), 3u) << format;
        EXPECT_TRUE(FormatTextReaders::InOrder({"pdfTeX,", "XETEX,", "LuaTeX", "line."}, words)) << format;
    };
    // The XML document through its blocks' values, its text once.
    std::vector<FormatTextReaders::Format> formats = FormatTextReaders::TextFlowFormats();
    for (FormatTextReaders::Format& f : formats)
        if (std::string(f.name) == "xml")
            f.reader = "xml-blocks";
    FormatTextReaders::CheckEachFormat(
        pdf, dir, formats,
        [&](const FormatTextReaders::Format& f, const std::vector<std::string>& words) { check(f.name, words); });
    SpreadsheetTextReaders::CheckEachFormat(
        pdf, dir, [&](const std::string& f, const std::vector<std::string>& words) { check(f, words); });
}

} // namespace
