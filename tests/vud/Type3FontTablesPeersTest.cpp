// A font table shows each glyph of a font in a cell of its own, rows closer
// together than the glyphs are tall: here the arrows of a drawing font,
// whose advances run down to a few hundredths of the em while their ink is
// as wide as a letter's, in a Type 3 font whose box alone tells its em.
// Each is a word of its own in every format, as pdftotext reads it, beside
// a table of a font of ordinary advances.
//
// The fixture is written byte by byte.

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using FormatTextReaders::Shown;
using FormatTextReaders::Words;
using PDFSourceTest::PdfWriter;

// The size of the table's glyphs and the distance of its rows, as a TeX
// font table sets them.
constexpr double kSize = 19.92;
constexpr double kRow = 14.4;
constexpr double kColumn = 46.7;

// A cell of a table: its font resource, column and row from the table's
// top left corner, and the character.
struct Cell {
    const char* font;
    int column, row;
    char c;
};

// A case: what it shows, the table's top left corner, its cells, and the
// words a reader gives (each as often as all cases list it).
struct Case {
    const char* what;
    double left, top;
    std::vector<Cell> cells;
    std::vector<std::string> words;
};

// The fonts: /T a Type 3 font whose glyphs have the ink of a letter and
// advances of a quarter of the em, those of the table's codes 12 to 50
// thousandths; /U a Type 3 font of ordinary advances.
const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"glyphs of a Type 3 font with advances of a few hundredths of the em",
         72,
         740,
         {{"/T", 0, 0, ';'}, {"/T", 1, 0, '<'}, {"/T", 2, 0, '?'}, {"/T", 3, 0, '>'}, {"/T", 0, 1, '@'},
          {"/T", 1, 1, 'A'}, {"/T", 2, 1, 'B'}, {"/T", 3, 1, 'C'}},
         {";", "<", "?", ">", "@", "A", "B", "C"}},
        {"glyphs of a Type 3 font of ordinary advances",
         72,
         660,
         {{"/U", 0, 0, '('}, {"/U", 1, 0, ')'}, {"/U", 2, 0, '+'}, {"/U", 3, 0, '#'}, {"/U", 0, 1, '0'},
          {"/U", 1, 1, '1'}, {"/U", 2, 1, '2'}, {"/U", 3, 1, '3'}},
         {"(", ")", "+", "#", "0", "1", "2", "3"}},
    };
    return cases;
}

// The advances of /T's glyphs in thousandths.
int NarrowAdvance(char c)
{
    static const std::map<char, int> narrow = {{';', 50}, {'<', 36}, {'?', 24}, {'>', 12},
                                               {'@', 12}, {'A', 24}, {'B', 36}, {'C', 50}};
    const auto it = narrow.find(c);
    return it == narrow.end() ? 250 : it->second;
}

std::string Number(double v)
{
    char out[32];
    std::snprintf(out, sizeof out, "%.3f", v);
    return out;
}

std::string Escaped(char c)
{
    return c == '(' || c == ')' || c == '\\' ? std::string("\\") + c : std::string(1, c);
}

std::string Fixture()
{
    std::ostringstream content;
    for (const Case& c : Cases())
        for (const Cell& cell : c.cells)
            content << "BT " << cell.font << " " << kSize << " Tf " << Number(c.left + kColumn * cell.column) << " "
                    << Number(c.top - kRow * cell.row) << " Td (" << Escaped(cell.c) << ") Tj ET\n";

    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << "
                "/T 20 0 R /U 30 0 R >> >> >>");
    w.Stream(4, "", content.str());
    w.Stream(10, "",
             "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Table def\n"
             "1 begincodespacerange <00> <FF> endcodespacerange\n"
             "1 beginbfrange <20> <7E> <0020> endbfrange\nendcmap CMapName currentdict /CMap defineresource pop end "
             "end");
    // The Type 3 fonts: every glyph a box of ink 500 units wide and 700
    // tall, /T's advances narrow.
    int next = 40;
    for (const int font : {20, 30}) {
        std::string widths, charProcs;
        for (char c = 32; c < 127; ++c) {
            const int advance = font == 20 ? NarrowAdvance(c) : 556;
            widths += std::to_string(advance) + " ";
            const int proc = next++;
            w.Stream(proc, "",
                     c == ' ' ? std::to_string(advance) + " 0 d0"
                              : std::to_string(advance) + " 0 0 0 500 700 d1 0 0 500 700 re f");
            charProcs += "/g" + std::to_string(static_cast<int>(c)) + " " + std::to_string(proc) + " 0 R ";
        }
        std::string differences = "32";
        for (char c = 32; c < 127; ++c)
            differences += " /g" + std::to_string(static_cast<int>(c));
        w.Object(font, "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 500 700] /FontMatrix [0.001 0 0 0.001 0 0] "
                       "/CharProcs " +
                           std::to_string(font + 1) + " 0 R /Encoding " + std::to_string(font + 2) +
                           " 0 R /FirstChar 32 /LastChar 126 /Widths [" + widths +
                           "] /ToUnicode 10 0 R /Resources << >> >>");
        w.Object(font + 1, "<< " + charProcs + ">>");
        w.Object(font + 2, "<< /Type /Encoding /Differences [" + differences + "] >>");
    }
    return w.Finish();
}

TEST(Type3FontTablesPeers, EachCellOfAFontTableIsAWordInEveryFormat)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "table.pdf";
    WriteFile(pdf, Fixture());

    std::map<std::string, long> listed;
    for (const Case& c : Cases())
        for (const std::string& word : c.words)
            ++listed[word];
    // Every word of the case as often as the cases list it.
    const auto reads = [&listed](const std::vector<std::string>& words, const Case& c) {
        for (const std::string& word : c.words)
            if (std::count(words.begin(), words.end(), word) != listed[word])
                return false;
        return true;
    };
    const std::vector<std::string> peer = Words(FormatTextReaders::PeerText(pdf));
    for (const Case& c : Cases())
        EXPECT_TRUE(reads(peer, c)) << "pdftotext, " << c.what << ": " << Shown(peer);

    const std::vector<FormatTextReaders::Format> formats = FormatTextReaders::ReadWith(
        FormatTextReaders::ReadWith(FormatTextReaders::TextFlowFormats(), "xml", "xml-blocks"), "html", "html-inline");
    FormatTextReaders::CheckEachFormat(pdf, dir, formats,
                                       [&reads](const FormatTextReaders::Format&, const std::vector<std::string>& words) {
                                           for (const Case& c : Cases())
                                               EXPECT_TRUE(reads(words, c)) << c.what << ": " << Shown(words);
                                       });
}

} // namespace
