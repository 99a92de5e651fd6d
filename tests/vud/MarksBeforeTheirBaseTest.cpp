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
#include "MappedFontPage.h"

#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using MappedFontPage::Placed;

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

struct Case {
    const char* name;
    std::vector<Placed> glyphs; // in drawing order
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
    std::vector<std::vector<Placed>> lines;
    for (const Case& c : cases)
        lines.push_back(c.glyphs);
    std::vector<int> widths;
    for (char code = 0x41; code <= 0x74; ++code)
        widths.push_back(WidthOf(code));
    return MappedFontPage::Page(MappedFontPage::PlacedLines(9.96, lines, 30), 0x41, widths, kMap);
}

TEST(MarksBeforeTheirBase, EveryWriterGivesTheMarkWithTheCharacterDrawnAfterIt)
{
    if (const std::string missing = FormatTextReaders::Missing(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    const std::vector<Case> cases = Cases();
    ScratchDir dir;
    const std::string pdf = dir / "marks.pdf";
    WriteFile(pdf, MarksPdf(cases));

    // The oracle: pdftotext gives each mark, beside its base (the one
    // inside the built arrow on a line of its own).
    const std::string peer = FormatTextReaders::PeerText(pdf);
    for (const Case& c : cases)
        EXPECT_NE(peer.find(c.peer), std::string::npos) << c.name << ": pdftotext gives\n" << peer;

    FormatTextReaders::CheckEachFormat(pdf, dir, FormatTextReaders::TextFlowFormats(),
                                       [&](const FormatTextReaders::Format&, const std::vector<std::string>& words) {
                                           const std::string text = FormatTextReaders::Unspaced(words);
                                           for (const Case& c : cases)
                                               EXPECT_NE(text.find(c.text), std::string::npos) << c.name;
                                       });
}

} // namespace
