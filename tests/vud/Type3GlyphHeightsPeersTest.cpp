// Type 3 glyphs are as tall as the size where the font's unit is its em, as
// every other font's glyphs are, whatever box each glyph procedure declares
// (a digit, a dot, a letter with a descender, a parenthesis): fonts in
// thousandths with a bounding box taller than the em, in hundredths as TeX's
// bitmap fonts come, without a bounding box (the d1 boxes tell), without
// advances (marks placed one by one, as a plot's markers are), and scaled by
// the text matrix. A bitmap font in pixels shown at a tenth of a point keeps
// the height of its advances. The page, a running head over two columns and
// lines of each font, reads in every format as pdftotext reads it: every
// line whole, the running head before the columns, the left column before
// the right one, a word of another font after a lowered letter with its
// spaces, and every marker the clip shows.
//
// The fixture is written byte by byte; the glyph boxes are read through
// vuddump.

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using FormatTextReaders::HoldsLine;
using FormatTextReaders::Shown;
using FormatTextReaders::Words;
using PDFSourceTest::PdfWriter;

// The box a glyph procedure declares for character `c`, in thousandths of
// the em: x-height letters, ascenders, descenders, capitals, digits, a dot,
// a comma, parentheses and the hyphen each of their own height.
std::pair<int, int> GlyphBox(char c)
{
    const std::string low = "acemnorsuvwxz", tall = "bdfhiklt", deep = "gjpqy";
    if (low.find(c) != std::string::npos)
        return {0, 450};
    if (tall.find(c) != std::string::npos)
        return {0, 700};
    if (deep.find(c) != std::string::npos)
        return {-220, 450};
    if (c >= 'A' && c <= 'Z')
        return {0, 680};
    if (c >= '0' && c <= '9')
        return {0, 660};
    if (c == '.')
        return {0, 100};
    if (c == ',')
        return {-120, 100};
    if (c == '(' || c == ')')
        return {-250, 750};
    if (c == '-')
        return {220, 300};
    return {0, 700};
}

int Advance(char c)
{
    if (c == ' ')
        return 333;
    if (c == '.' || c == ',' || c == 'i' || c == 'l' || c == ':')
        return 280;
    if (c == 'm' || c == 'w' || c == 'M' || c == 'W')
        return 600;
    if (c >= 'A' && c <= 'Z')
        return 680;
    if (c == '(' || c == ')' || c == '-')
        return 333;
    return 500;
}

// The standard glyph names of the codes 32 to 126 (pdftotext reads the
// size of a Type 3 font from the advance of its "m").
std::string GlyphName(char c)
{
    static const char* const punctuation[] = {
        "space",  "exclam",   "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quotesingle",
        "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash"};
    static const char* const digits[] = {"zero", "one", "two", "three", "four",
                                         "five", "six", "seven", "eight", "nine"};
    static const char* const more[] = {"colon", "semicolon", "less", "equal", "greater", "question", "at"};
    static const char* const brackets[] = {"bracketleft", "bracketright"};
    if (c >= 32 && c < 48)
        return punctuation[c - 32];
    if (c >= '0' && c <= '9')
        return digits[c - '0'];
    if (c >= ':' && c <= '@')
        return more[c - ':'];
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return std::string(1, c);
    switch (c) {
    case '[':
        return brackets[0];
    case ']':
        return brackets[1];
    case '\\':
        return "backslash";
    case '^':
        return "asciicircum";
    case '_':
        return "underscore";
    case '`':
        return "grave";
    case '{':
        return "braceleft";
    case '|':
        return "bar";
    case '}':
        return "braceright";
    default:
        return "asciitilde";
    }
}

// One Type 3 font of the fixture, its codes 32 to 126.
struct Type3Font {
    const char* resource;
    // Glyph space units per thousandth of the em (the matrix is their
    // inverse): 1 for thousandths, 0.1 for hundredths, 0.1 for a bitmap font
    // of 100 pixels to the em.
    double unitsPerThousandth;
    const char* matrix;
    bool withBox;
    bool withAdvances;
    // The glyphs' boxes as a share of the em (a marker font's are small).
    double boxShare;
    // A bounding box of its own instead of the one the glyphs make (a
    // bitmap font's box of one unit, as Ghostscript writes it), or null.
    const char* ownBox = nullptr;
};

const std::vector<Type3Font>& Fonts()
{
    static const std::vector<Type3Font> fonts = {
        {"/A", 1.0, "0.001 0 0 0.001 0 0", true, true, 1.0},
        {"/B", 0.1, "0.01 0 0 0.01 0 0", true, true, 1.0},
        {"/C", 1.0, "0.001 0 0 0.001 0 0", false, true, 1.0},
        {"/D", 1.0, "0.001 0 0 0.001 0 0", false, false, 1.0},
        {"/E", 1.0, "0.001 0 0 0.001 0 0", true, false, 0.2},
        {"/P", 0.1, "1 0 0 1 0 0", true, true, 1.0},
        {"/Q", 0.1, "1 0 0 1 0 0", true, true, 1.0, "0 0 1 1"},
    };
    return fonts;
}

// One line of the page: its font, size, start and text; `scaled` shows it
// at size 1 with a text matrix of `size`, `justified` stretches its blanks
// a little towards the column's width, as a justified line's are.
struct PageLine {
    const char* what;
    const char* font;
    double size;
    int x, y;
    const char* text;
    bool scaled;
    bool justified;
};

const char* const kLeft[] = {"this line of the left column runs on to its end",
                             "and holds words of several heights in a row",
                             "like quiet, gaps, dots. and (marks) of type",
                             "that the letters g, p and q go below a line",
                             "while b, d, f, h, k and l rise above its top",
                             "the plain letters a, c, e and o stay low",
                             "as in any other text set in type on a page",
                             "the reader takes them as one line of words",
                             "each of the words kept whole on its own row",
                             "and the column is read down the whole page",
                             "before the column beside it starts at the top",
                             "which ends the left column here."};
const char* const kRight[] = {"the right column starts at the top of the page",
                              "beside the first line of the left column too",
                              "and goes on with its own words after them all",
                              "set on the same grid of lines as the other",
                              "so that each row of the page holds two lines",
                              "one of each column of the page side by side",
                              "yet the page reads column by column as set",
                              "as the peers read it from the file it is in",
                              "the running head above them all is the first",
                              "to come of all the words written on the page",
                              "then the left column and then this one last",
                              "which ends the right column here."};
constexpr int kColumnLines = 12;
constexpr int kFirstColumnLine = 685;

const std::vector<PageLine>& Lines()
{
    static const std::vector<PageLine> lines = [] {
        std::vector<PageLine> out = {
            {"the page number of the running head", "/A", 10, 72, 742, "8", false, false},
            {"the title of the running head", "/A", 10, 380, 742, "CHAPTER TWO. THE TEST", false, false},
            {"the heading", "/A", 10, 72, 705, "Two Columns of Text", false, false},
        };
        for (int i = 0; i < kColumnLines; ++i) {
            out.push_back({"a line of the left column", "/A", 10, 72, kFirstColumnLine - 12 * i, kLeft[i], false,
                           i + 1 < kColumnLines});
            out.push_back({"a line of the right column", "/A", 10, 336, kFirstColumnLine - 12 * i, kRight[i], false,
                           i + 1 < kColumnLines});
        }
        out.push_back({"a font in hundredths", "/B", 10, 72, 520, "hundredths: quiet gaps, dots. and (marks)", false, false});
        out.push_back({"a font without a bounding box", "/C", 10, 72, 500, "no box: quiet gaps, dots.", false, false});
        out.push_back({"a font scaled by the text matrix", "/A", 12, 72, 480, "scaled: quiet gaps, dots.", true, false});
        out.push_back({"a bitmap font in pixels", "/P", 0.1, 72, 460, "pixels: quiet gaps, dots.", false, false});
        out.push_back({"a bitmap font in pixels with a box of one unit", "/Q", 0.1, 72, 440,
                       "unit box: pixels of dots.", false, false});
        return out;
    }();
    return lines;
}

// Markers of a font without advances, each placed on its own inside a clip
// (as a plot's markers are): the font `font`, their baseline, how many.
struct Markers {
    const char* what;
    const char* font;
    int y;
    int count;
};

const std::vector<Markers>& MarkerRows()
{
    static const std::vector<Markers> rows = {
        {"markers of a font without advances or box", "/D", 330, 6},
        {"markers of a font without advances and a small box", "/E", 310, 5},
    };
    return rows;
}

// The baseline of the word after a lowered letter, set in another font.
constexpr int kLoweredLine = 420;

std::string Escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

std::string Number(double v)
{
    char out[32];
    std::snprintf(out, sizeof out, "%.4f", v);
    return out;
}

std::string Fixture()
{
    std::ostringstream content;
    for (const PageLine& line : Lines()) {
        double natural = 0;
        for (const char* c = line.text; *c; ++c)
            natural += Advance(*c) * line.size / 1000.0;
        const std::string text = line.text;
        const auto blanks = static_cast<double>(std::count(text.begin(), text.end(), ' '));
        const double stretch = line.justified && blanks > 0 ? std::clamp((240.0 - natural) / blanks, 0.0, 1.5) : 0.0;
        if (line.scaled)
            content << "BT " << line.font << " 1 Tf " << line.size << " 0 0 " << line.size << " " << line.x << " "
                    << line.y << " Tm (" << Escaped(line.text) << ") Tj ET\n";
        else
            content << "BT " << line.font << " " << Number(line.size) << " Tf " << Number(stretch) << " Tw "
                    << line.x << " " << line.y << " Td (" << Escaped(line.text) << ") Tj ET\n";
    }
    // The markers: the letter x, one Td each, inside a clip.
    content << "q 36 36 540 720 re W n\n";
    for (const Markers& row : MarkerRows()) {
        content << "BT " << row.font << " 10 Tf 72 " << row.y << " Td";
        for (int i = 0; i < row.count; ++i)
            content << (i ? " 30 0 Td" : "") << " (x) Tj";
        content << " ET\n";
    }
    content << "Q\n";
    // "TEX" with its E lowered, in a Type 1 font, then words of a Type 3
    // font of the same size.
    content << "BT /H 10 Tf 72 " << kLoweredLine << " Td (T) Tj 4.4 -2.2 Td (E) Tj 5.2 2.2 Td (X) Tj ET\n"
            << "BT /A 10 Tf 88.4 " << kLoweredLine << " Td (:) Tj 6.3 0 Td (words) Tj 27.6 0 Td (after) Tj"
            << " 28.6 0 Td (it.) Tj ET\n";

    PdfWriter w;
    std::string fonts;
    int next = 20;
    std::vector<std::pair<int, std::string>> objects, streams;
    for (const Type3Font& f : Fonts()) {
        const int font = next++, procs = next++, encoding = next++;
        std::string widths, differences = "32", charProcs;
        for (char c = 32; c < 127; ++c) {
            const double u = f.unitsPerThousandth;
            const std::pair<int, int> box = GlyphBox(c);
            const int advance = f.withAdvances ? Advance(c) : 0;
            widths += Number(advance * u) + " ";
            differences += " /" + GlyphName(c);
            const double low = box.first * f.boxShare * u, high = box.second * f.boxShare * u;
            const double right = (Advance(c) - 40) * f.boxShare * u;
            const std::string body = c == ' ' ? Number(advance * u) + " 0 d0"
                                              : Number(advance * u) + " 0 0 " + Number(low) + " " + Number(right) + " " +
                                                    Number(high) + " d1 0 " + Number(low) + " " + Number(right) + " " +
                                                    Number(high - low) + " re f";
            const int proc = next++;
            streams.emplace_back(proc, body);
            charProcs += "/" + GlyphName(c) + " " + std::to_string(proc) + " 0 R ";
        }
        // A box 1.12 em tall, descenders included, as TeX's fonts have.
        const std::string box = f.ownBox ? f.ownBox
                                : f.withBox ? Number(-20 * f.unitsPerThousandth * f.boxShare) + " " +
                                                Number(-250 * f.unitsPerThousandth * f.boxShare) + " " +
                                                Number(980 * f.unitsPerThousandth * f.boxShare) + " " +
                                                Number(870 * f.unitsPerThousandth * f.boxShare)
                                          : "0 0 0 0";
        objects.emplace_back(font, std::string("<< /Type /Font /Subtype /Type3 /FontBBox [") + box +
                                       "] /FontMatrix [" + f.matrix + "] /CharProcs " + std::to_string(procs) +
                                       " 0 R /Encoding " + std::to_string(encoding) +
                                       " 0 R /FirstChar 32 /LastChar 126 /Widths [" + widths +
                                       "] /ToUnicode 10 0 R /Resources << >> >>");
        objects.emplace_back(procs, "<< " + charProcs + ">>");
        objects.emplace_back(encoding, "<< /Type /Encoding /Differences [" + differences + "] >>");
        fonts += std::string(f.resource) + " " + std::to_string(font) + " 0 R ";
    }
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << " +
                    fonts + "/H 11 0 R >> >> >>");
    w.Stream(4, "", content.str());
    w.Stream(10, "",
             "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CIDSystemInfo << /Registry (Adobe) "
             "/Ordering (UCS) /Supplement 0 >> def /CMapName /U def 1 begincodespacerange <00> <FF> "
             "endcodespacerange 1 beginbfrange <20> <7E> <0020> endbfrange endcmap CMapName currentdict /CMap "
             "defineresource pop end end");
    w.Object(11, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    for (const auto& [n, body] : objects)
        w.Object(n, body);
    for (const auto& [n, body] : streams)
        w.Stream(n, "", body);
    return w.Finish();
}

// The glyphs of vuddump's list: character, left, baseline (from the top),
// advance and height.
struct Glyph {
    unsigned code;
    double x, y, width, height;
};

std::vector<Glyph> GlyphList(const std::string& pdf)
{
    const TestTools::Result dump = TestTools::Run({VUDDUMP_PATH, pdf});
    EXPECT_EQ(dump.status, 0) << dump.output;
    std::vector<Glyph> glyphs;
    std::istringstream in(dump.output);
    for (std::string line; std::getline(in, line);) {
        Glyph g{};
        unsigned page = 0;
        if (std::sscanf(line.c_str(), "glyph\t%u\tU+%x\t%lf\t%lf\t%lf\t%lf", &page, &g.code, &g.x, &g.y, &g.width,
                        &g.height) == 6)
            glyphs.push_back(g);
    }
    return glyphs;
}

// The glyphs on the baseline `y` (page coordinates, from the bottom) from
// `x` on.
std::vector<Glyph> On(const std::vector<Glyph>& glyphs, int y, int x = 0)
{
    std::vector<Glyph> out;
    for (const Glyph& g : glyphs)
        if (std::fabs((792 - g.y) - y) < 0.01 && g.x >= x - 0.01)
            out.push_back(g);
    return out;
}

TEST(Type3GlyphHeights, GlyphsOfAFontWhoseUnitIsItsEmAreAsTallAsTheSize)
{
    ScratchDir dir;
    const std::string pdf = dir / "heights.pdf";
    WriteFile(pdf, Fixture());
    const std::vector<Glyph> glyphs = GlyphList(pdf);
    for (const PageLine& line : Lines()) {
        SCOPED_TRACE(line.what);
        const std::vector<Glyph> shown = On(glyphs, line.y, line.x);
        std::size_t visible = 0;
        for (const char* c = line.text; *c; ++c)
            visible += *c != ' ';
        ASSERT_GE(shown.size(), visible);
        for (const Glyph& g : shown) {
            if (g.code == ' ' || g.x > line.x + 250)
                continue;
            SCOPED_TRACE(std::string("U+") + std::to_string(g.code));
            if (std::string(line.font) == "/P" || std::string(line.font) == "/Q")
                // A tenth of a point is no size: the glyph keeps its advance
                // as its height, whatever box of a unit the font declares.
                EXPECT_NEAR(g.height, g.width, 0.01);
            else
                EXPECT_NEAR(g.height, line.size, 0.01);
        }
    }
    for (const Markers& row : MarkerRows()) {
        SCOPED_TRACE(row.what);
        const std::vector<Glyph> shown = On(glyphs, row.y);
        EXPECT_EQ(shown.size(), static_cast<std::size_t>(row.count));
        for (const Glyph& g : shown)
            EXPECT_NEAR(g.height, 10.0, 0.01);
    }
}

TEST(Type3GlyphHeightsPeers, TheRunningHeadTheColumnsAndEveryLineReadInEveryFormat)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "heights.pdf";
    WriteFile(pdf, Fixture());

    const std::vector<std::string> lowered = {"TEX:", "words", "after", "it."};
    const std::vector<std::string> peer = Words(FormatTextReaders::PeerText(pdf));
    for (const PageLine& line : Lines())
        EXPECT_TRUE(HoldsLine(peer, Words(line.text))) << "pdftotext reads " << line.what << " otherwise: " << Shown(peer);
    EXPECT_TRUE(HoldsLine(peer, lowered)) << Shown(peer);
    const std::size_t peerMarkers = static_cast<std::size_t>(std::count(peer.begin(), peer.end(), "x"));
    EXPECT_EQ(peerMarkers, 11u) << Shown(peer);

    // The XML document's text once, each block's value; HTML's runs of
    // another font go on without a blank, as a browser shows them.
    const std::vector<FormatTextReaders::Format> formats = FormatTextReaders::ReadWith(
        FormatTextReaders::ReadWith(FormatTextReaders::TextFlowFormats(), "xml", "xml-blocks"), "html", "html-inline");
    FormatTextReaders::CheckEachFormat(pdf, dir, formats, [&](const FormatTextReaders::Format& format,
                                                              const std::vector<std::string>& words) {
        const std::string name = format.name;
        for (const PageLine& line : Lines())
            EXPECT_TRUE(HoldsLine(words, Words(line.text))) << line.what << ": " << line.text;
        EXPECT_TRUE(HoldsLine(words, lowered)) << "the words after a lowered letter";
        EXPECT_EQ(static_cast<std::size_t>(std::count(words.begin(), words.end(), "x")), peerMarkers)
            << "the markers";
        // The running head, then the left column down to its end, then the
        // right column: the order pdftotext reads (the spreadsheets set the
        // columns' lines row by row into cells).
        if (name == "csv" || name == "fixed-csv" || name == "xlsx" || name == "ods" || name == "xml2003")
            return;
        const auto at = [&](const std::string& text) {
            const std::vector<std::string> wanted = Words(text);
            return std::search(words.begin(), words.end(), wanted.begin(), wanted.end()) - words.begin();
        };
        EXPECT_LT(at("CHAPTER TWO. THE TEST"), at(kLeft[0])) << "the running head before the columns";
        EXPECT_LT(at(kLeft[0]), at(kLeft[kColumnLines - 1]));
        EXPECT_LT(at(kLeft[kColumnLines - 1]), at(kRight[0])) << "the left column before the right one";
        EXPECT_LT(at(kRight[0]), at(kRight[kColumnLines - 1]));
    });
}

} // namespace
