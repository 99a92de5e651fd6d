// Characters beyond U+FFFF (mathematical letters, an emoji) drawn where the
// page's text meets other text: cut by a cell's clip with the next cell's
// text right at the edge, or stacked over another such letter (a fraction's
// numerator over its denominator). Each is read as a surrogate pair, whose
// two halves the page's glyphs carry one by one; no half goes without the
// other, so no format shows U+FFFD or loses the character, and a character
// the clip hides all but a fifth of goes whole. The first page is written
// by hand (a ToUnicode map gives the letters), the second is LibreOffice
// Calc's own export of narrow cells, each clipped at its edge.

#include "FormatTextReaders.h"
#include "MappedFontPage.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using MappedFontPage::CodePoints;
using MappedFontPage::MapEntry;
using MappedFontPage::Utf8;

// Mathematical italic letters (U+1D455, italic h, is not assigned).
constexpr char32_t Italic(char letter)
{
    return 0x1D44E + static_cast<char32_t>(letter - 'a');
}

// The font's codes: 1 to 9 italic a to k (without h), 10 and 11 x and y,
// 12 the grinning face. Every glyph is 600 units wide.
const std::vector<MapEntry> kCodes = {{1, Italic('a')}, {2, Italic('b')}, {3, Italic('c')}, {4, Italic('d')},
                                      {5, Italic('e')}, {6, Italic('f')}, {7, Italic('g')}, {8, Italic('i')},
                                      {9, Italic('j')}, {10, U'x'},       {11, U'y'},       {12, 0x1F600},
                                      {13, Italic('k')}};

std::string Hex(std::initializer_list<int> codes)
{
    std::string out = "<";
    char b[4];
    for (const int code : codes) {
        std::snprintf(b, sizeof b, "%02X", code);
        out += b;
    }
    return out + ">";
}

// A line of the hand-written page: what is drawn, the characters every
// format keeps (without blanks between them; in this order where `ordered`,
// else each anywhere: two stacked letters are read in either order), and
// the characters none keeps.
struct Case {
    const char* what;
    std::string content;
    std::vector<std::string> kept;
    bool ordered;
    std::vector<char32_t> hidden;
};

// Two cells: `first` clipped at its edge, which cuts its last character
// (600 units of 14 pt) so that `inside` of it shows, and `second` drawn
// from just past the edge.
std::string Cells(double y, std::initializer_list<int> first, std::size_t count, double inside,
                  std::initializer_list<int> second)
{
    const double advance = 0.6 * 14;
    const double edge = 72 + advance * (static_cast<double>(count) - 1 + inside);
    std::ostringstream s;
    s << "q 72 " << y - 5 << " " << edge - 72 << " 20 re W n BT /F1 14 Tf 72 " << y << " Td " << Hex(first)
      << " Tj ET Q\n";
    s << "q " << edge << " " << y - 5 << " 40 20 re W n BT /F1 14 Tf " << edge + 0.4 << " " << y << " Td "
      << Hex(second) << " Tj ET Q\n";
    return s.str();
}

// An x in 10 pt, then `upper` raised by `rise` over `lower` lowered by
// `drop` (7 pt each, one drawn after the other in the order given), then a
// y.
std::string Stacked(double y, int upper, double rise, int lower, double drop, bool upperFirst)
{
    std::ostringstream s;
    s << "BT /F1 10 Tf 72 " << y << " Td " << Hex({10}) << " Tj ET\n";
    std::ostringstream up, down;
    up << "BT /F1 7 Tf 78 " << y + rise << " Td " << Hex({upper}) << " Tj ET\n";
    down << "BT /F1 7 Tf 78 " << y - drop << " Td " << Hex({lower}) << " Tj ET\n";
    s << (upperFirst ? up.str() + down.str() : down.str() + up.str());
    s << "BT /F1 10 Tf 83.2 " << y << " Td " << Hex({11}) << " Tj ET\n";
    return s.str();
}

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"a pair the cell's edge cuts near its middle, the next cell's text at the edge",
         Cells(700, {1, 2}, 2, 0.45, {10, 3}),
         {Utf8(Italic('a')) + Utf8(Italic('b')), "x" + Utf8(Italic('c'))},
         true,
         {}},
        {"an emoji the cell's edge cuts, most of it inside",
         Cells(660, {10, 12}, 2, 0.6, {11}),
         {"x" + Utf8(0x1F600), "y"},
         true,
         {}},
        {"a pair the cell's edge leaves a fifth of",
         Cells(620, {4, 5}, 2, 0.2, {10, 6}),
         {Utf8(Italic('d')), "x" + Utf8(Italic('f'))},
         true,
         {Italic('e')}},
        {"a fraction drawn numerator first",
         Stacked(580, 7, 3.5, 8, 1.5, true),
         {Utf8(Italic('g')), Utf8(Italic('i'))},
         false,
         {}},
        {"a fraction drawn denominator first",
         Stacked(540, 9, 3.5, 13, 2.5, false),
         {Utf8(Italic('j')), Utf8(Italic('k'))},
         false,
         {}},
    };
    return cases;
}

std::string HandPage()
{
    std::string content;
    for (const Case& c : Cases())
        content += c.content;
    return MappedFontPage::Page(content, 1, std::vector<int>(kCodes.size(), 600), MappedFontPage::BfChars(kCodes));
}

// A LibreOffice Calc sheet of narrow columns (`width`), every cell holding
// three characters beyond U+FFFF that it cannot show whole: each cell's
// text is clipped at its edge, where the next cell's text begins.
std::string CalcSheet(const char* width)
{
    static const char* const kRows[][4] = {
        {"𝑎𝑏𝑐", "𝑑𝑒𝑓", "𝑔𝑗𝑘", "end"},
        {"𝐀𝐁𝐂", "𝐃𝐄𝐅", "𝐆𝐇𝐈", "end"},
        {"😀😁😂", "😃😄😅", "😆😇😈", "end"},
        {"𠮷𠮷𠮷", "𠀋𠀋𠀋", "𡈽𡈽𡈽", "end"},
    };
    static const char* const kFonts[] = {"DejaVu Math TeX Gyre", "DejaVu Math TeX Gyre", "DejaVu Sans",
                                         "WenQuanYi Zen Hei"};
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
        "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.2\" "
        "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">\n<office:font-face-decls>";
    for (const char* font : {"DejaVu Math TeX Gyre", "DejaVu Sans", "WenQuanYi Zen Hei"})
        s += std::string("<style:font-face style:name=\"") + font + "\" svg:font-family=\"'" + font + "'\"/>";
    s += "</office:font-face-decls><office:automatic-styles><style:style style:name=\"co1\" "
         "style:family=\"table-column\"><style:table-column-properties style:column-width=\"" +
         std::string(width) + "\"/></style:style>";
    for (int i = 0; i < 4; ++i)
        s += "<style:style style:name=\"ce" + std::to_string(i) +
             "\" style:family=\"table-cell\"><style:text-properties style:font-name=\"" + kFonts[i] +
             "\" fo:font-size=\"11pt\"/></style:style>";
    s += "</office:automatic-styles><office:body><office:spreadsheet><table:table table:name=\"S\">"
         "<table:table-column table:style-name=\"co1\" table:number-columns-repeated=\"4\"/>\n";
    for (int i = 0; i < 4; ++i) {
        s += "<table:table-row>";
        for (const char* cell : kRows[i])
            s += "<table:table-cell table:style-name=\"ce" + std::to_string(i) +
                 "\" office:value-type=\"string\"><text:p>" + cell + "</text:p></table:table-cell>";
        s += "</table:table-row>\n";
    }
    return s + "</table:table></office:spreadsheet></office:body></office:document>\n";
}

bool Holds(const std::vector<char32_t>& text, char32_t c)
{
    return std::find(text.begin(), text.end(), c) != text.end();
}

TEST(SurrogatePairsPeers, ACharacterBeyondTheBmpIsNeverHalvedByAClipOrAStackedLetter)
{
    if (const std::string missing = FormatTextReaders::Missing(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "pairs.pdf";
    WriteFile(pdf, HandPage());
    FormatTextReaders::CheckEachFormat(pdf, dir, FormatTextReaders::TextFlowFormats(),
                                       [](const FormatTextReaders::Format&, const std::vector<std::string>& words) {
                                           const std::string letters = FormatTextReaders::Unspaced(words);
                                           const std::vector<char32_t> text = CodePoints(letters);
                                           EXPECT_FALSE(Holds(text, 0xFFFD));
                                           for (const Case& c : Cases()) {
                                               std::size_t at = 0;
                                               for (const std::string& piece : c.kept) {
                                                   const std::size_t found = letters.find(piece, at);
                                                   EXPECT_NE(found, std::string::npos) << c.what << ": " << piece;
                                                   if (found != std::string::npos && c.ordered)
                                                       at = found + piece.size();
                                               }
                                               for (const char32_t gone : c.hidden)
                                                   EXPECT_FALSE(Holds(text, gone)) << c.what;
                                           }
                                       });
}

TEST(SurrogatePairsPeers, CalcCellsCutAtTheirEdgesKeepEveryCharacterThePeerReads)
{
    if (const std::string missing = FormatTextReaders::Missing(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    if (TestTools::Run({"fc-list", ":charset=1d44e"}).output.find("DejaVu Math") == std::string::npos)
        GTEST_SKIP() << "the DejaVu Math TeX Gyre font is not installed";
    ScratchDir dir;
    // Two widths that cut different characters.
    for (const char* width : {"0.6cm", "0.7cm"}) {
        SCOPED_TRACE(width);
        const std::string sheet = dir / (std::string("cells-") + width + ".fods");
        WriteFile(sheet, CalcSheet(width));
        const TestTools::Result lo =
            TestTools::Soffice(dir / "calc-profile", {"--convert-to", "pdf", "--outdir", dir / width, sheet});
        ASSERT_SOFFICE_RAN(lo, dir / "calc-profile");
        const std::string pdf = dir / (std::string(width) + "/cells-" + width + ".pdf");
        // Calc writes what the clip shows of each cell; pdftotext reads
        // those characters (and U+FFFD where Calc's own map gives half a
        // pair, which every format shows as U+FFFD too).
        const std::vector<char32_t> peer = CodePoints(FormatTextReaders::PeerText(pdf));
        std::set<char32_t> beyond;
        for (const char32_t c : peer)
            if (c > 0xFFFF)
                beyond.insert(c);
        ASSERT_GE(beyond.size(), 12u) << "Calc's export has lost its characters";

        const ScratchDir out;
        FormatTextReaders::CheckEachFormat(
            pdf, out, FormatTextReaders::TextFlowFormats(),
            [&](const FormatTextReaders::Format&, const std::vector<std::string>& words) {
                const std::vector<char32_t> text = CodePoints(FormatTextReaders::Unspaced(words));
                for (const char32_t c : beyond)
                    EXPECT_TRUE(Holds(text, c)) << std::hex << static_cast<unsigned>(c);
            });
    }
}

} // namespace
