// Letters kerned back over the letter before them, as TeX sets its logos:
// the LaTeX logo draws a smaller A, raised, over the right part of the L,
// and the TeX logo a lowered E between the T and the X. No letter hides
// another: every output format keeps the words before the logo, the logo
// and the words after it, as pdftotext reads them.

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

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
using PDFSourceTest::PdfWriter;

// A letter of a logo: the kern before it (a TJ number: thousandths of its
// own size, positive to the left), its rise and its font size.
struct Placed {
    char c;
    int kern;
    double rise;
    double size;
};

// A piece of a line: a text in 12 pt, or a logo.
struct Part {
    const char* text;
    const std::vector<Placed>* logo;
};

struct Case {
    const char* what;
    std::vector<Part> parts;
    // The line's words, as pdftotext reads them.
    const char* words;
};

// The kerns, rises and sizes of a real page (12 pt; the LaTeX logo's A in
// 8 pt, its left part over the L).
const std::vector<Placed>* LaTeX()
{
    static const std::vector<Placed> logo = {
        {'L', 0, 0, 12}, {'A', 579, 2.74, 8}, {'T', 170, 0, 12}, {'E', 171, -2.89, 12}, {'X', 217, 0, 12}};
    return &logo;
}

const std::vector<Placed>* TeX()
{
    static const std::vector<Placed> logo = {{'T', 0, 0, 12}, {'E', 171, -2.89, 12}, {'X', 217, 0, 12}};
    return &logo;
}

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"the LaTeX logo after words of its line",
         {{"Short guide to ", nullptr}, {"", LaTeX()}, {" for you", nullptr}},
         "Short guide to LATEX for you"},
        // The words before the second logo, and the first logo with them,
        // were lost.
        {"two LaTeX logos on one line",
         {{"Guide to ", nullptr}, {"", LaTeX()}, {"2e: see guide to ", nullptr}, {"", LaTeX()}, {"2e here", nullptr}},
         "Guide to LATEX2e: see guide to LATEX2e here"},
        {"the LaTeX logo opening its line", {{"", LaTeX()}, {" makes books", nullptr}}, "LATEX makes books"},
        {"the TeX logo after words of its line",
         {{"Knuth wrote ", nullptr}, {"", TeX()}, {" long ago", nullptr}},
         "Knuth wrote TEX long ago"},
        // The lines are drawn in this order: this one is the page's last.
        // The L, set aside under the A, was lost with no line after it.
        {"the LaTeX logo opening the page's last line", {{"", LaTeX()}, {" ends it", nullptr}}, "LATEX ends it"},
    };
    return cases;
}

std::string LogosPdf()
{
    std::ostringstream content;
    int y = 700;
    for (const Case& c : Cases()) {
        content << "BT 72 " << y << " Td\n";
        for (const Part& part : c.parts) {
            if (!part.logo) {
                content << "/F1 12 Tf 0 Ts (" << part.text << ") Tj\n";
                continue;
            }
            for (const Placed& p : *part.logo)
                content << "/F1 " << p.size << " Tf " << p.rise << " Ts [" << p.kern << " (" << p.c << ")] TJ\n";
        }
        content << "ET\n";
        y -= 40;
    }
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                "/Resources << /Font << /F1 5 0 R >> >> >>");
    w.Stream(4, "", content.str());
    w.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    return w.Finish();
}

using FormatTextReaders::HoldsLine;

TEST(KernedLettersPeers, ALetterKernedOverTheOneBeforeHidesNothingInAnyFormat)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "logos.pdf";
    WriteFile(pdf, LogosPdf());

    const std::vector<std::string> peer = FormatTextReaders::Words(TestTools::Run({"pdftotext", pdf, "-"}).output);
    for (const Case& c : Cases())
        EXPECT_TRUE(HoldsLine(peer, FormatTextReaders::Words(c.words)))
            << "pdftotext reads " << c.what << " otherwise: " << FormatTextReaders::Shown(peer);

    const std::vector<FormatTextReaders::Format>& formats = FormatTextReaders::TextFlowFormats();
    const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
    ASSERT_FORMATS_READ(read, formats);
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const std::string format = formats[i].name;
        SCOPED_TRACE(format + ": " + FormatTextReaders::Shown(read[i]));
        const std::string letters = FormatTextReaders::Unspaced(read[i]);
        for (const Case& c : Cases()) {
            // Every letter, in order.
            EXPECT_NE(letters.find(FormatTextReaders::Unspaced(FormatTextReaders::Words(c.words))), std::string::npos)
                << c.what;
            // And the words as words, but in HTML, which writes a raised
            // letter as a positioned span of its own (read as a word apart).
            if (format != "html") {
                EXPECT_TRUE(HoldsLine(read[i], FormatTextReaders::Words(c.words))) << c.what;
            }
        }
    }
}

} // namespace
