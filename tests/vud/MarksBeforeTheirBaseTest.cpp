// Combining marks drawn without advance before the character they belong
// to: TeX's negation slash (\not, \centernot) is a zero-width U+0338 set
// before the relation it strikes through, so that it lies past the end of
// the character before it, over or just before its own base. Every writer
// must give the mark in its base's word, before the base, in the order the
// page draws them (as pdftotext gives it); a slash that cannot join the
// character before it must not be lost. A mark drawn after its base, at that
// base's end or a little past it, stays with it.
// The glyph positions are those of a TeX-set page (pdfTeX, 10-point
// Computer Modern), each line moved to start near the left margin.

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using PDFSourceTest::PdfWriter;

// Codes of the page's font and their characters; N is the slash, f a
// combining acute, both without advance.
const char* const kMap = "11 beginbfchar <41> <0041> <42> <0042> <4D> <2212> <4E> <0338> <50> <2225> <51> <003D>\n"
                         "<52> <2192> <58> <0078> <65> <0065> <66> <0301> <74> <0074> endbfchar\n";
// Widths in thousandths of the font size (9.96 points), codes 0x41 to 0x74.
int WidthOf(char code)
{
    switch (code) {
    case 'A': return 750;
    case 'B': return 759;
    case 'M': return 778;
    case 'P': return 500;
    case 'Q': return 778;
    case 'R': return 1000;
    case 'X': return 571;
    case 'e': return 444;
    case 't': return 389;
    default: return 0;
    }
}

struct Drawn {
    char code;
    double x;
};
struct Case {
    const char* name;
    std::vector<Drawn> glyphs; // in drawing order
    // The characters every writer gives (UTF-8; the spacing of the line is
    // not looked at here), and the mark and its base as pdftotext gives
    // them.
    std::string text;
    std::string peer;
};

const std::string kSlash = "\xcc\xb8";              // U+0338
const std::string kParallel = "\xe2\x88\xa5";      // U+2225
const std::string kRightArrow = "\xe2\x86\x92";    // U+2192
const std::string kMinus = "\xe2\x88\x92";          // U+2212

std::vector<Case> Cases()
{
    return {
        {"a slash in the space before a relation ($A \\centernot\\parallel B$)",
         {{'A', 72.00}, {'N', 80.85}, {'P', 82.24}, {'B', 89.99}},
         "A" + kSlash + kParallel + "B",
         kSlash + kParallel},
        {"a slash over the start of a wide relation ($A \\centernot\\rightarrow B$)",
         {{'A', 72.00}, {'N', 83.34}, {'R', 82.24}, {'B', 94.97}},
         "A" + kSlash + kRightArrow + "B",
         kSlash + kRightArrow},
        {"a slash at the start of a relation with nothing before it ($\\not=$)",
         {{'N', 72.00}, {'Q', 72.00}},
         kSlash + "=",
         kSlash + "="},
        {"a slash inside the first piece of a built arrow ($\\centernot\\longrightarrow$)",
         {{'N', 76.16}, {'M', 72.00}, {'R', 78.10}},
         kSlash + kMinus + kRightArrow,
         kSlash},
        {"an accent a font places a little past its base's end, over the next letter",
         {{'B', 72.00}, {'e', 80.00}, {'f', 85.00}, {'t', 84.42}},
         "Be\xcc\x81t",
         "Be\xcc\x81t"},
        {"a mark drawn after its base, at its end, before the next letter",
         {{'X', 72.00}, {'e', 78.00}, {'f', 82.42}, {'t', 82.42}},
         "xe\xcc\x81t",
         "xe\xcc\x81t"},
    };
}

std::string MarksPdf(const std::vector<Case>& cases)
{
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                "/Resources << /Font << /F1 5 0 R >> >> >>");
    std::ostringstream content;
    content << "BT /F1 9.96 Tf ";
    double y = 700;
    for (const Case& c : cases) {
        for (const Drawn& g : c.glyphs)
            content << "1 0 0 1 " << g.x << ' ' << y << " Tm (" << g.code << ") Tj ";
        y -= 30;
    }
    content << "ET";
    w.Stream(4, "", content.str());
    std::string widths = "[";
    for (char code = 0x41; code <= 0x74; ++code)
        widths += std::to_string(WidthOf(code)) + (code == 0x74 ? "]" : " ");
    w.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 65 /LastChar 116 /Widths " + widths +
                    " /ToUnicode 6 0 R >>");
    w.Stream(6, "",
             std::string("/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /M def\n"
                         "1 begincodespacerange <00> <FF> endcodespacerange\n") +
                 kMap + "endcmap CMapName currentdict /CMap defineresource pop end end");
    return w.Finish();
}

TEST(MarksBeforeTheirBase, EveryWriterGivesTheMarkWithTheCharacterDrawnAfterIt)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    const std::vector<Case> cases = Cases();
    ScratchDir dir;
    const std::string pdf = dir / "marks.pdf";
    WriteFile(pdf, MarksPdf(cases));

    // The oracle: pdftotext gives each mark, beside its base (the one
    // inside the built arrow on a line of its own).
    const std::string peer = TestTools::Run({"pdftotext", pdf, "-"}).output;
    for (const Case& c : cases)
        EXPECT_NE(peer.find(c.peer), std::string::npos) << c.name << ": pdftotext gives\n" << peer;

    const std::vector<FormatTextReaders::Format>& formats = FormatTextReaders::TextFlowFormats();
    const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
    ASSERT_EQ(read.size(), formats.size());
    for (std::size_t i = 0; i < formats.size(); ++i) {
        SCOPED_TRACE(std::string(formats[i].name) + ": " + FormatTextReaders::Shown(read[i]));
        const std::string text = FormatTextReaders::Unspaced(read[i]);
        for (const Case& c : cases)
            EXPECT_NE(text.find(c.text), std::string::npos) << c.name;
    }
}

} // namespace
