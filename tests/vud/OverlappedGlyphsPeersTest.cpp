// Glyphs drawn over each other. A glyph that repeats a character at its
// place (the second copy of fake bold, a shadow a point off) is dropped;
// text that merely overlaps other text stands beside it, as pdftotext and
// mutool read it: a line set into the one before, a raised index kerned
// into the wide box of the character before it, a letter drawn a little
// above the one before at the same x, a symbol over a relation or over a
// letter, two arrows drawn 2 points apart, the dots of a plot an eighth of
// an em apart, a narrow letter or a piece of a letter drawn over another
// letter, labels drawn at one place (each label a word of its own), two
// rows of the same text a quarter of an em apart, an opening bracket
// squeezed into the box of a closing one, marks drawn under some cells of
// a grid row before the row or over them after it (the row one word, the
// marks beside it, as pdftotext reads them), a label run into the next
// column under that column's larger mark, the layers of a chess diagram's cells (each
// rank one word, its first cell's layers too). Every writer keeps each
// character as often as pdftotext reads it, but for a row that a chart
// draws in layers at one place, cell for cell:
// that reads as its top layer (pdftotext keeps the layers under it too),
// and a row drawn in passes that fill each other's gaps reads in order.
// The page is written by hand: a ToUnicode map gives the characters, and
// each glyph is placed with its own text matrix.

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using PDFSourceTest::PdfWriter;

// The font's codes beside ASCII: East Asian characters a full em wide, the
// minus and harpoons of a TeX symbol font, an arrow, a sign that a chart's
// symbol font stacks without advance on a cell, the layers a chess font
// draws without advance under a piece.
struct Special {
    char code;
    unsigned character;
    int width; // thousandths of the size
};
const Special kSpecials[] = {
    {1, 0x3002, 1000}, {2, 0x300D, 1000}, {3, 0x300C, 1000}, {4, 0x65E5, 1000}, {5, 0x672C, 1000},
    {6, 0x8A9E, 1000}, {7, 0x2212, 778},  {8, 0x21C0, 1000}, {9, 0x21BD, 1000}, {10, 0x2192, 500},
    {11, 0x2039, 0},   {12, 0x02C7, 0},   {13, 0x00AF, 0},   {14, 0x0055, 0},   {15, 0x0056, 0},
};
// UTF-8 of each special code, for the expected texts.
const char* const kDot = "\xe3\x80\x82";   // U+3002
const char* const kClose = "\xe3\x80\x8d"; // U+300D
const char* const kOpen = "\xe3\x80\x8c";  // U+300C
const char* const kSun = "\xe6\x97\xa5";   // U+65E5
const char* const kBook = "\xe6\x9c\xac";  // U+672C
const char* const kWord = "\xe8\xaa\x9e";  // U+8A9E
const char* const kMinus = "\xe2\x88\x92"; // U+2212
const char* const kRight = "\xe2\x87\x80"; // U+21C0
const char* const kLeft = "\xe2\x86\xbd";  // U+21BD
const char* const kArrow = "\xe2\x86\x92"; // U+2192
const char* const kAngle = "\xe2\x80\xb9"; // U+2039
const char* const kCaron = "\xcc\x8c";     // U+030C, combining
const char* const kMacron = "\xc2\xaf";    // U+00AF

// Helvetica's widths of the ASCII characters the page shows.
int Width(char c)
{
    for (const Special& s : kSpecials)
        if (s.code == c)
            return s.width;
    static const std::map<char, int> widths = {
        {' ', 278}, {'*', 389}, {'.', 278}, {'=', 584}, {'1', 556}, {'A', 667}, {'B', 667}, {'F', 611}, {'M', 833},
        {'P', 667}, {'R', 722}, {'S', 667}, {'T', 611}, {'a', 556}, {'b', 556}, {'c', 500}, {'d', 556}, {'e', 556},
        {'f', 278}, {'g', 556}, {'h', 556}, {'i', 222}, {'l', 222}, {'n', 556}, {'o', 556}, {'p', 556}, {'q', 556},
        {'r', 333}, {'s', 500}, {'t', 278}, {'u', 556}, {'v', 500}, {'w', 722}, {'x', 500},
    };
    const auto it = widths.find(c);
    return it == widths.end() ? 0 : it->second;
}

// The page's content, glyph by glyph.
class Content {
public:
    // Shows `text` at (x, y) in `size` (grey when `grey` < 1) and answers
    // where the text ends.
    double Show(const std::string& text, double x, double y, double size, double grey = 0.0)
    {
        char head[96];
        std::snprintf(head, sizeof head, "BT %.2f g /F1 %.2f Tf 1 0 0 1 %.2f %.2f Tm (", grey, size, x, y);
        ops += head;
        double end = x;
        for (const char c : text) {
            char code[8];
            std::snprintf(code, sizeof code, "\\%03o", static_cast<unsigned char>(c));
            ops += code;
            end += Width(c) * size / 1000.0;
        }
        ops += ") Tj ET\n";
        return end;
    }
    std::string ops;
};

// A chart's marks drawn in grey at the given cells of a row of Helvetica
// letters 10 points high (each cell a letter of 556 thousandths wide), then
// the row over them in black.
void MarksThenRow(Content& c, double y, const char* mark, std::initializer_list<int> cells, const char* row)
{
    for (const int cell : cells)
        c.Show(mark, 72 + cell * 5.56, y, 10, 0.5);
    c.Show(row, 72, y, 10);
}

// The row first, then the marks over some of its cells, each drawn on its
// own.
void RowThenMarks(Content& c, double y, const char* mark, std::initializer_list<int> cells, const char* row)
{
    c.Show(row, 72, y, 10);
    for (const int cell : cells)
        c.Show(mark, 72 + cell * 5.56, y, 10, 0.5);
}

struct Case {
    const char* what;
    // Draws the case's glyphs with its first baseline at y.
    void (*draw)(Content&, double y);
    // Pieces every format keeps whole (read without blanks).
    std::vector<std::string> kept;
    // Every character the case shows once on the page, blanks left out.
    std::string characters;
    // The formats whose writers may leave out some of the case's text for
    // a reason of their own, apart from the overlap of glyphs: the
    // spreadsheet writers leave out a cell of dots only (a leader or a
    // rule).
    std::vector<std::string> leftOutBy = {};
    // What pdftotext reads of the case where it keeps more than the page
    // shows (a layer drawn over by another): the writers keep the
    // characters above, the top layer.
    std::string peer = {};
    // Words every format keeps as words of their own (the formats of
    // `leftOutBy` aside), as pdftotext reads them.
    std::vector<std::string> words = {};
};

std::string S(std::initializer_list<const char*> parts)
{
    std::string out;
    for (const char* p : parts)
        out += p;
    return out;
}

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"a line drawn twice 0.3 points apart (fake bold)",
         [](Content& c, double y) {
             c.Show("Bold words", 72, y, 12);
             c.Show("Bold words", 72.3, y, 12);
         },
         {"Bold", "words"},
         "Boldwords"},
        {"a grey shadow a point off, drawn first",
         [](Content& c, double y) {
             c.Show("Shadowed text", 73, y - 1, 12, 0.6);
             c.Show("Shadowed text", 72, y, 12);
         },
         {"Shadowed", "text"},
         "Shadowedtext"},
        {"a line set 7 points under a line of 12 points",
         [](Content& c, double y) {
             c.Show("First tight line", 72, y, 12);
             c.Show("Second tight line", 72, y - 7, 12);
         },
         {"First", "Second", "tight", "line"},
         "FirsttightlineSecondtightline"},
        {"a raised index kerned into the box of a wide full stop",
         [](Content& c, double y) {
             const double end = c.Show("\x04\x05\x06\x01", 72, y, 9.21);
             c.Show("*a", end - 9.21 + 4.5, y + 2.12, 6.97);
             c.Show("then", 72, y - 16, 9.96);
         },
         {S({kSun, kBook, kWord, kDot}), "then"},
         S({kSun, kBook, kWord, kDot, "*athen"})},
        {"a letter drawn 1.2 points above the one before, at its x",
         [](Content& c, double y) {
             const double x = c.Show("ab", 72, y, 10);
             c.Show("c", x, y, 10);
             const double end = c.Show("d", x, y + 1.2, 10);
             c.Show(" end", end, y, 10);
         },
         {"ab", "end"},
         "abcdend"},
        {"a smaller word set over a relation",
         [](Content& c, double y) {
             const double x = c.Show("A ", 72, y, 10);
             c.Show("def", x - 1, y + 4.5, 7);
             const double end = c.Show("=", x, y, 10);
             c.Show(" B", end, y, 10);
         },
         {"def", "B"},
         "Adef=B"},
        {"an arrow drawn over a letter",
         [](Content& c, double y) {
             const double x = c.Show("the ", 72, y, 10);
             c.Show("v", x, y, 10);
             c.Show("\x0a", x + 0.5, y + 2.5, 10);
             c.Show(" end", x + 5, y, 10);
         },
         {"the", "end"},
         S({"thev", kArrow, "end"})},
        {"two harpoons drawn 2 points apart",
         [](Content& c, double y) {
             // The glyph positions of a chemical equilibrium arrow of
             // LaTeX, moved to the left margin.
             c.Show("left", 87.69, y, 9.96);
             for (const double x : {105.13, 110.48, 116.01})
                 c.Show("\x07", x, y + 1.66, 9.96);
             c.Show("\x08", 121.37, y + 1.66, 9.96);
             c.Show("\x09", 105.13, y - 0.34, 9.96);
             for (const double x : {112.7, 118.23, 123.58})
                 c.Show("\x07", x, y - 0.34, 9.96);
             c.Show("right", 134.65, y, 9.96);
         },
         {"left", "right"},
         S({"left", kMinus, kMinus, kMinus, kRight, kLeft, kMinus, kMinus, kMinus, "right"})},
        {"a long arrow of minus signs each over half the one before, labelled above and below",
         [](Content& c, double y) {
             // LaTeX's extensible equilibrium arrow: its head is drawn over
             // the end of its shaft, and the label above joins the word
             // before it.
             c.Show("A", 91.28, y, 9.96);
             c.Show("hPa", 104.02, y + 7.78, 6.97);
             for (const double x : {101.52, 105.22, 110.75, 116.29, 121.83, 127.36})
                 c.Show("\x07", x, y + 1.66, 9.96);
             c.Show("\x08", 131.06, y + 1.66, 9.96);
             c.Show("\x09", 101.52, y - 0.33, 9.96);
             for (const double x : {107.43, 112.97, 118.51, 124.04, 129.57, 133.27})
                 c.Show("\x07", x, y - 0.33, 9.96);
             c.Show("Ta", 106.27, y - 6.77, 6.97);
             c.Show("B", 145.5, y, 9.96);
         },
         {"hPa", "B", "Ta"},
         S({"AhPa", kMinus, kMinus, kMinus, kMinus, kMinus, kMinus, kRight, kLeft, kMinus, kMinus, kMinus, kMinus,
            kMinus, kMinus, "TaB"})},
        {"the dots of a rising plot drawn 1.2 points apart",
         [](Content& c, double y) {
             for (int k = 0; k < 5; ++k)
                 c.Show(".", 100 + 1.2 * k, y + 1.5 * k, 10);
         },
         {},
         ".....",
         {"csv", "ods", "xlsx"}},
        {"a narrow letter drawn over a wide one on its line",
         [](Content& c, double y) {
             const double x = c.Show("Sa", 72, y, 10);
             c.Show("w", x, y, 10);
             c.Show("i", x + 1.5, y, 10);
             c.Show(" vedas", x + 7.22, y, 10);
         },
         {"Sa", "vedas"},
         "Sawivedas"},
        {"a piece of a letter drawn 0.4 points above the letter before it",
         [](Content& c, double y) {
             const double x = c.Show("da", 72, y, 10);
             c.Show("M", x, y, 10);
             c.Show("e", x + 1, y + 0.4, 10);
             c.Show(" rest", x + 8.33, y, 10);
         },
         {"da", "rest"},
         "daMerest"},
        {"three labels drawn at one place",
         [](Content& c, double y) {
             c.Show("north", 72, y, 10);
             c.Show("east", 72, y, 10);
             c.Show("west", 72, y, 10);
         },
         {},
         "northeastwest",
         {},
         {},
         {"north", "east", "west"}},
        {"two rows of the same text 2.5 points apart",
         [](Content& c, double y) {
             c.Show("Row seven", 72, y, 10);
             c.Show("Row seven", 72, y - 2.5, 10);
         },
         {"Row", "seven"},
         "RowsevenRowseven"},
        {"a row drawn in three layers at one place, the top one over two of its cells",
         [](Content& c, double y) {
             // A chart: a grey layer marks two cells, a grid fills the
             // row, the symbols of the top layer replace two of its cells.
             c.Show("o", 72, y, 10, 0.7);
             c.Show("o", 72 + 3 * 5.56, y, 10, 0.7);
             c.Show("obbobb", 72, y, 10, 0.4);
             c.Show("obpqbb", 72, y, 10);
         },
         {"obpqbb"},
         "obpqbb",
         {},
         "ooobpqbbobbobb"},
        {"two rows drawn in two layers, the second sharing the first's ends and covering its middle",
         [](Content& c, double y) {
             c.Show("ddhhuu", 72, y, 10, 0.6);
             c.Show("ddhhuu", 72, y - 12, 10, 0.6);
             // A sign stacked without advance on the second covering cell.
             c.Show(S({"dda", "\x0b", "auu"}), 72, y, 10);
             c.Show("ddnnuu", 72, y - 12, 10);
         },
         {S({"dda", kAngle, "auu"}), "ddnnuu"},
         S({"dda", kAngle, "auuddnnuu"}),
         {},
         S({"dda", kAngle, "auuddhhuuddhhuuddnnuu"})},
        {"a row drawn in two passes that fill each other's gaps",
         [](Content& c, double y) {
             c.Show("ab", 72, y, 10);
             c.Show("gh", 72 + 4 * 5.56, y, 10);
             c.Show("nn", 72, y - 12, 10);
             c.Show("de", 72 + 2 * 5.56, y, 10);
             c.Show("uo", 72 + 6 * 5.56, y, 10);
         },
         {"abdeghuo", "nn"},
         "abdeghuonn"},
        {"a label running into the next column of a grid, whose mark, 3 points larger, lands on its last letters",
         [](Content& c, double y) {
             const double end = c.Show("setglobal.", 72, y, 10);
             c.Show("abc", end, y, 9);
             c.Show("M", end + 0.6, y, 12);
             c.Show("M", end + 24, y, 12);
             c.Show("defined", end + 48, y, 10);
         },
         {"setglobal.", "defined"},
         "setglobal.abcMMdefined",
         {},
         {},
         {"setglobal.abc", "M", "defined"}},
        {"spacing accents drawn without advance: a caron over a letter, a macron where a letter ends",
         [](Content& c, double y) {
             c.Show("c", 72, y, 10);
             c.Show("\x0c", 73, y, 10);
             c.Show("ap", 77, y, 10);
             const double end = c.Show(" ab", 100, y, 10);
             c.Show("\x0d", end, y, 10);
             c.Show("de", end, y, 10);
         },
         {S({"c", kCaron, "ap"}), S({"ab", kMacron, "de"})},
         S({"c", kCaron, "apab", kMacron, "de"}),
         {},
         // It keeps the caron as the spacing character.
         S({"c", "\xcb\x87", "apab", kMacron, "de"})},
        {"two cells of a chess diagram: two layers without advance, then the piece with its advance over them",
         [](Content& c, double y) {
             for (const double x : {72.0, 72.0 + 12.45}) {
                 c.Show("\x0e", x, y, 14.94, 0.5);
                 c.Show("\x0f", x, y, 14.94, 1.0);
                 c.Show("M", x, y, 14.94, 0.2);
             }
         },
         {},
         "UVMUVM",
         {},
         {},
         // The first cell's layers begin the word, as the others go on in it.
         {"UVMUVM"}},
        {"a rank of a chess diagram: each cell's square a layer without advance, then the piece with its advance",
         [](Content& c, double y) {
             for (int k = 0; k < 4; ++k) {
                 c.Show(k % 2 ? "\x0f" : "\x0e", 72.0 + 12.45 * k, y, 14.94, k % 2 ? 0.6 : 1.0);
                 c.Show("M", 72.0 + 12.45 * k, y, 14.94);
             }
         },
         {},
         "UMVMUMVM",
         {},
         {},
         {"UMVMUMVM"}},
        // The rows below begin left of their marks, so that the glyphs
        // reach the tokens mixed: the row's first letters, the marks, then
        // the rest of the row over them.
        {"marks of another letter drawn under two cells of a grid row, then the row",
         [](Content& c, double y) { MarksThenRow(c, y, "q", {1, 4}, "bobbob"); },
         {"bobbob"},
         "bobbobqq",
         {},
         {},
         {"bobbob"}},
        {"marks of another letter under a grid row's second and last cells",
         [](Content& c, double y) { MarksThenRow(c, y, "q", {1, 5}, "bobbob"); },
         {"bobbob"},
         "bobbobqq",
         {},
         {},
         {"bobbob"}},
        {"marks of another letter under a grid row's first cell and a middle one",
         [](Content& c, double y) { MarksThenRow(c, y, "o", {0, 3}, "bobbob"); },
         {"bobbob"},
         "bobboboo",
         {},
         {},
         {"bobbob"}},
        {"marks under a grid row's first two cells, the second the row's own letter",
         [](Content& c, double y) { MarksThenRow(c, y, "o", {0, 1}, "bobbob"); },
         {"bobbob"},
         "bobbobo",
         {},
         "bobboboo",
         {"bobbob"}},
        {"marks of a grid row's own letter under two of its cells: repeats, the row one word",
         [](Content& c, double y) { MarksThenRow(c, y, "o", {2, 5}, "bbobbob"); },
         {"bbobbob"},
         "bbobbob",
         {},
         "bbobbob" "oo",
         {"bbobbob"}},
        // Marks drawn over a word, each on its own: the word keeps its
        // letters, the marks stand beside it, as pdftotext reads them.
        {"marks of another letter drawn over two cells of a grid row, after it",
         [](Content& c, double y) { RowThenMarks(c, y, "q", {1, 4}, "hohhoh"); },
         {"hohhoh"},
         "hohhohqq",
         {},
         {},
         {"hohhoh"}},
        {"marks drawn over a grid row's first two cells, after it",
         [](Content& c, double y) { RowThenMarks(c, y, "q", {0, 1}, "nunnun"); },
         {"nunnun"},
         "nunnunqq",
         {},
         {},
         {"nunnun"}},
        {"marks drawn over a grid row's second and last cells, after it",
         [](Content& c, double y) { RowThenMarks(c, y, "q", {1, 5}, "deddeg"); },
         {"deddeg"},
         "deddegqq",
         {},
         {},
         {"deddeg"}},
        {"one mark drawn over a middle cell of a grid row, after it",
         [](Content& c, double y) { RowThenMarks(c, y, "q", {2}, "gaggag"); },
         {"gaggag"},
         "gaggagq",
         {},
         {},
         {"gaggag"}},
        {"an opening bracket squeezed into a closing bracket's box",
         [](Content& c, double y) {
             const double end = c.Show("\x04\x05\x02", 72, y, 10);
             c.Show("\x03\x06", end - 5, y, 10);
         },
         {S({kSun, kBook, kClose}), S({kOpen, kWord})},
         S({kSun, kBook, kClose, kOpen, kWord})},
    };
    return cases;
}

std::string Page()
{
    Content content;
    double y = 1172;
    for (const Case& c : Cases()) {
        c.draw(content, y);
        y -= 36;
    }
    std::string map;
    int entries = 0;
    for (int code = 1; code < 128; ++code) {
        unsigned character = static_cast<unsigned>(code);
        bool special = false;
        for (const Special& s : kSpecials)
            if (s.code == code) {
                character = s.character;
                special = true;
            }
        if (Width(static_cast<char>(code)) == 0 && !special)
            continue;
        char entry[32];
        std::snprintf(entry, sizeof entry, "<%02X> <%04X>\n", static_cast<unsigned>(code), character);
        map += entry;
        ++entries;
    }
    std::string widths;
    for (int code = 1; code < 128; ++code)
        widths += " " + std::to_string(Width(static_cast<char>(code)));
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 1224] /Contents 4 0 R "
                "/Resources << /Font << /F1 5 0 R >> >> >>");
    w.Stream(4, "", content.ops);
    w.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 1 /LastChar 127 /Widths [" + widths +
                    " ] /ToUnicode 6 0 R >>");
    w.Stream(6, "",
             "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /U def\n"
             "1 begincodespacerange <00> <FF> endcodespacerange\n" +
                 std::to_string(entries) + " beginbfchar\n" + map +
                 "endbfchar endcmap CMapName currentdict /CMap defineresource pop end end");
    return w.Finish();
}

// The code points of a UTF-8 text.
std::vector<unsigned> CodePoints(const std::string& s)
{
    std::vector<unsigned> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        unsigned c = n == 1 ? b : b & (0x3Fu >> (n - 1));
        for (int k = 1; k < n && i + k < s.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
        out.push_back(c);
        i += static_cast<std::size_t>(n);
    }
    return out;
}

std::string Hex(const std::vector<unsigned>& codes)
{
    std::string out;
    for (const unsigned c : codes) {
        char b[12];
        std::snprintf(b, sizeof b, " U+%04X", c);
        out += b;
    }
    return out;
}

// The characters `read` holds fewer times than `least` ("missing") and
// more times than `most` ("extra"); empty when it holds each at least as
// often as the one and at most as often as the other.
std::string Difference(const std::string& read, const std::string& least, const std::string& most)
{
    std::vector<unsigned> a = CodePoints(read);
    std::vector<unsigned> b = CodePoints(least);
    std::vector<unsigned> c = CodePoints(most);
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    std::sort(c.begin(), c.end());
    std::vector<unsigned> missing;
    std::vector<unsigned> extra;
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(missing));
    std::set_difference(a.begin(), a.end(), c.begin(), c.end(), std::back_inserter(extra));
    if (missing.empty() && extra.empty())
        return "";
    return "missing" + Hex(missing) + "; extra" + Hex(extra);
}

TEST(OverlappedGlyphsPeers, RepeatsAreDroppedAndOverlappingTextIsKeptInEveryWriter)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "overlapped.pdf";
    WriteFile(pdf, Page());

    std::string all;
    for (const Case& c : Cases())
        all += c.characters;
    // What the writer of `format` keeps of the page.
    const auto kept = [](const std::string& format) {
        std::string out;
        for (const Case& c : Cases())
            if (std::find(c.leftOutBy.begin(), c.leftOutBy.end(), format) == c.leftOutBy.end())
                out += c.characters;
        return out;
    };
    // The oracle: pdftotext reads each character of the page once, and
    // the covered layers too.
    std::string peerReads;
    for (const Case& c : Cases())
        peerReads += c.peer.empty() ? c.characters : c.peer;
    const std::string peer =
        FormatTextReaders::Unspaced(FormatTextReaders::Words(TestTools::Run({"pdftotext", pdf, "-"}).output));
    ASSERT_EQ(Difference(peer, peerReads, peerReads), "") << "pdftotext gives " << peer;

    // The XML document through its blocks' values, its text once; the HTML
    // page as a browser shows it (a layer in another colour is a run of its
    // own, in the word).
    std::vector<FormatTextReaders::Format> formats = FormatTextReaders::TextFlowFormats();
    for (FormatTextReaders::Format& f : formats) {
        if (std::string(f.name) == "xml")
            f.reader = "xml-blocks";
        if (std::string(f.name) == "html")
            f.reader = "html-inline";
    }
    const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
    ASSERT_FORMATS_READ(read, formats);
    for (std::size_t i = 0; i < formats.size(); ++i) {
        SCOPED_TRACE(std::string(formats[i].name) + ": " + FormatTextReaders::Shown(read[i]));
        const std::string text = FormatTextReaders::Unspaced(read[i]);
        EXPECT_EQ(Difference(text, kept(formats[i].name), all), "");
        for (const Case& c : Cases())
            for (const std::string& piece : c.kept)
                if (std::find(c.leftOutBy.begin(), c.leftOutBy.end(), formats[i].name) == c.leftOutBy.end()) {
                    EXPECT_NE(text.find(piece), std::string::npos) << c.what << ": " << piece;
                }
        for (const Case& c : Cases())
            for (const std::string& word : c.words)
                if (std::find(c.leftOutBy.begin(), c.leftOutBy.end(), formats[i].name) == c.leftOutBy.end()) {
                    EXPECT_NE(std::find(read[i].begin(), read[i].end(), word), read[i].end())
                        << c.what << ": the word " << word;
                }
    }
}

} // namespace
