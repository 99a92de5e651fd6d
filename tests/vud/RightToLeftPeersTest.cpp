// Hebrew and Arabic text through the layout and every writer: a page draws
// an Arabic line (one word in presentation forms), a Hebrew line whose
// glyphs the content places from right to left, a Hebrew line with a number
// and a Latin word, a Latin line with a Hebrew word, and a Latin line alone,
// all through a ToUnicode map. pdftotext reads each line in reading order;
// every format's own reader must give each line's words in reading order
// too. (The CAD drawing keeps the order the glyphs stand in, as it places
// every glyph on its own.)

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

#include "converter/Layout/RightToLeftText.h"
#include "converter/Util/StringConv.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using PDFSourceTest::PdfWriter;

std::string U8(const std::u16string& text)
{
    std::string out;
    Corvanta::VUD::U16ToU8(text, out);
    return out;
}

struct Line {
    const char* what;
    // The characters as they stand on the page from left to right.
    std::u16string drawn;
    // The same line in reading order.
    std::u16string reading;
    // The content shows the glyphs in reading order, each placed left of
    // the one before (else it shows them from left to right).
    bool placedRightToLeft;
    bool rightAligned;
    // Page 1 is mostly right to left; on page 2 the Latin script has the
    // most letters (pdftotext takes one direction for a whole page).
    int page;
};

const std::vector<Line>& Lines()
{
    static const std::vector<Line> lines = {
        {"Latin line", u"Plain text 42 here", u"Plain text 42 here", false, false, 1},
        // marhaba with a fatha on its first letter (drawn before it, without
        // advance), then Muhammad in presentation forms (kept as such, as
        // pdftotext keeps them).
        {"Arabic line", u"\uFEAA\uFEE4\uFEA4\uFEE3 \u0627\u0628\u062D\u0631\u064E\u0645",
         u"\u0645\u064E\u0631\u062D\u0628\u0627 \uFEE3\uFEA4\uFEE4\uFEAA", false, true, 1},
        // shalom olam, shown from right to left.
        {"Hebrew placed right to left", u"\u05DD\u05DC\u05D5\u05E2 \u05DD\u05D5\u05DC\u05E9",
         u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD", true, true, 1},
        // mechir 250 shekel avur Linux hayom.
        {"Hebrew with a number and a Latin word",
         u"\u05DD\u05D5\u05D9\u05D4 Linux \u05E8\u05D5\u05D1\u05E2 \u05DC\u05E7\u05E9 250 \u05E8\u05D9\u05D7\u05DE",
         u"\u05DE\u05D7\u05D9\u05E8 250 \u05E9\u05E7\u05DC \u05E2\u05D1\u05D5\u05E8 Linux \u05D4\u05D9\u05D5\u05DD",
         false, true, 1},
        // A Hebrew word in a Latin line.
        {"Latin line with a Hebrew word", u"Say \u05DD\u05D5\u05DC\u05E9 twice", u"Say \u05E9\u05DC\u05D5\u05DD twice",
         false, false, 2},
        {"second Latin line", u"Another plain line", u"Another plain line", false, false, 2},
    };
    return lines;
}

// The page: each character of the lines gets a one-byte code of a simple
// font (width 500, the blank 250, the fatha 0) that the ToUnicode map gives
// back.
std::string RightToLeftPdf()
{
    std::map<char16_t, int> codes;
    int next = 0x21;
    for (const Line& line : Lines())
        for (const char16_t c : line.drawn)
            if (c != u' ' && !codes.count(c))
                codes[c] = next++;
    const auto code = [&](char16_t c) { return c == u' ' ? 0x20 : codes.at(c); };
    const auto width = [](char16_t c) { return c == u' ' ? 250 : c == 0x064E ? 0 : 500; };
    const double size = 12;
    std::ostringstream content[2];
    double y[2] = {700, 700};
    for (const Line& line : Lines()) {
        std::ostringstream& out = content[line.page - 1];
        double total = 0;
        for (const char16_t c : line.drawn)
            total += width(c) * size / 1000;
        const double left = line.rightAligned ? 540 - total : 72;
        out << "BT /F1 12 Tf ";
        char hex[8];
        if (!line.placedRightToLeft) {
            out << left << ' ' << y[line.page - 1] << " Td <";
            for (const char16_t c : line.drawn) {
                std::snprintf(hex, sizeof hex, "%02X", code(c));
                out << hex;
            }
            out << "> Tj";
        } else {
            // Reading order in the content; after each glyph the pen goes
            // back over it and the next one.
            const std::u16string& r = line.reading;
            out << left + total - width(r[0]) * size / 1000 << ' ' << y[line.page - 1] << " Td [";
            for (std::size_t i = 0; i < r.size(); ++i) {
                std::snprintf(hex, sizeof hex, "%02X", code(r[i]));
                out << '<' << hex << '>';
                if (i + 1 < r.size())
                    out << ' ' << width(r[i]) + width(r[i + 1]) << ' ';
            }
            out << "] TJ";
        }
        out << " ET\n";
        y[line.page - 1] -= 40;
    }
    std::string map = std::to_string(codes.size() + 1) + " beginbfchar\n<20> <0020>\n";
    for (const auto& entry : codes) {
        char line[32];
        std::snprintf(line, sizeof line, "<%02X> <%04X>\n", entry.second, static_cast<unsigned>(entry.first));
        map += line;
    }
    map += "endbfchar\n";
    std::vector<int> byCode(static_cast<std::size_t>(next - 0x20), 500);
    byCode[0] = 250;
    for (const auto& entry : codes)
        byCode[static_cast<std::size_t>(entry.second - 0x20)] = width(entry.first);
    std::string widths = "[";
    for (const int v : byCode)
        widths += std::to_string(v) + " ";
    widths += "]";

    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R 7 0 R] /Count 2 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                "/Resources << /Font << /F1 5 0 R >> >> >>");
    w.Stream(4, "", content[0].str());
    w.Object(7, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 8 0 R "
                "/Resources << /Font << /F1 5 0 R >> >> >>");
    w.Stream(8, "", content[1].str());
    w.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 32 /LastChar " +
                    std::to_string(next - 1) + " /Widths " + widths + " /ToUnicode 6 0 R >>");
    w.Stream(6, "",
             "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /M def\n"
             "1 begincodespacerange <00> <FF> endcodespacerange\n" +
                 map + "endcmap CMapName currentdict /CMap defineresource pop end end");
    return w.Finish();
}

// `text` without blanks and without the direction marks pdftotext puts
// around runs (U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069).
std::string Letters(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\f')
            continue;
        if (c == 0xE2 && i + 2 < text.size()) {
            const unsigned char b = static_cast<unsigned char>(text[i + 1]);
            const unsigned char d = static_cast<unsigned char>(text[i + 2]);
            if ((b == 0x80 && ((d >= 0x8E && d <= 0x8F) || (d >= 0xAA && d <= 0xAE))) ||
                (b == 0x81 && d >= 0xA6 && d <= 0xA9)) {
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

using FormatTextReaders::HoldsLine;

// Arabic set glyph by glyph in reading order, each glyph placed by its own
// text matrix, as LuaTeX sets it: "dajajatu abi" with its vowel marks, at
// the positions of a real page. A mark drawn after its letter stands left
// of the letter's box, over the next letter's (the fatha of the first dal
// lies over the jim after it); two marks stand a little lower. (char, x,
// offset below the baseline, width in thousandths of the font size)
struct PlacedGlyph {
    char16_t c;
    double x;
    double rise;
    int width;
};

const std::vector<PlacedGlyph>& LuaTeXWord()
{
    static const std::vector<PlacedGlyph> glyphs = {
        {0x062F, 360.75, 0, 461}, {0x064E, 359.81, 0, 0},   {0x062C, 352.06, 0, 621}, {0x064E, 350.77, 0, 0},
        {0x0627, 348.77, 0, 235}, {0x062C, 340.08, 0, 621}, {0x064E, 338.79, 0, 0},   {0x0629, 334.64, 0, 389},
        {0x064F, 332.69, 0, 0},   {0x0623, 327.10, 0, 240}, {0x064E, 328.72, 0.24, 0}, {0x0628, 323.39, 0, 264},
        {0x0650, 322.05, 0.92, 0}, {0x064A, 316.57, 0, 488},
    };
    return glyphs;
}

// One line of glyphs placed one by one: its baseline and font size.
struct PlacedLine {
    const std::vector<PlacedGlyph>* glyphs;
    double baseline;
    double size;
};

// A page of lines set glyph by glyph, each glyph by its own text matrix, in
// one font whose ToUnicode map gives every glyph its character; a Latin
// line above, so that the first of them is not the page's first line.
std::string GlyphByGlyphPdf(const std::vector<PlacedLine>& lines)
{
    // One code per character and width: the forms of a letter (initial,
    // final) differ in width.
    std::map<std::pair<char16_t, int>, int> codes;
    std::map<int, int> widths;
    for (const PlacedLine& line : lines)
        for (const PlacedGlyph& g : *line.glyphs) {
            const std::pair<char16_t, int> key(g.c, g.width);
            if (!codes.count(key))
                codes[key] = 0x21 + static_cast<int>(codes.size());
            widths[codes[key]] = g.width;
        }
    std::ostringstream content;
    content << "BT /F1 14 Tf 1 0 0 1 72 700 Tm <" << std::hex << codes.begin()->second << std::dec << "> Tj\n";
    for (const PlacedLine& line : lines) {
        content << "/F1 " << line.size << " Tf\n";
        for (const PlacedGlyph& g : *line.glyphs) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%02X", codes[{g.c, g.width}]);
            content << "1 0 0 1 " << g.x << ' ' << line.baseline - g.rise << " Tm <" << hex << "> Tj\n";
        }
    }
    content << "ET";
    std::string map = std::to_string(codes.size()) + " beginbfchar\n";
    for (const auto& entry : codes) {
        char line[32];
        std::snprintf(line, sizeof line, "<%02X> <%04X>\n", entry.second, static_cast<unsigned>(entry.first.first));
        map += line;
    }
    std::string w = "[";
    for (const auto& entry : widths)
        w += std::to_string(entry.second) + " ";
    w += "]";
    PdfWriter pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                  "/Resources << /Font << /F1 5 0 R >> >> >>");
    pdf.Stream(4, "", content.str());
    pdf.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 33 /LastChar " +
                      std::to_string(0x20 + codes.size()) + " /Widths " + w + " /ToUnicode 6 0 R >>");
    pdf.Stream(6, "",
               "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /M def\n"
               "1 begincodespacerange <00> <FF> endcodespacerange\n" +
                   map + "endbfchar\nendcmap CMapName currentdict /CMap defineresource pop end end");
    return pdf.Finish();
}

std::string LuaTeXPdf()
{
    return GlyphByGlyphPdf({{&LuaTeXWord(), 615.43, 14}});
}

TEST(RightToLeftText, DrawnTextComesInReadingOrder)
{
    using Corvanta::VUD::DrawnTextInReadingOrder;
    struct Case {
        const char* what;
        std::u16string drawn;
        std::u16string reading;
    };
    const Case cases[] = {
        {"no right-to-left letter", u"abc 123 def", u"abc 123 def"},
        {"one Hebrew word", u"\u05DD\u05D5\u05DC\u05E9", u"\u05E9\u05DC\u05D5\u05DD"},
        // Two numbers between Hebrew words keep their digits, and are read
        // from right to left as numbers of their own.
        {"two numbers in Hebrew", u"\u05D0 34 12 \u05D1", u"\u05D1 12 34 \u05D0"},
        {"a date in Hebrew", u"31/12/2026 \u05D3\u05E2", u"\u05E2\u05D3 31/12/2026"},
        // A Latin word and a number beside it stay one left-to-right run.
        {"Latin and a number in Hebrew", u"\u05D0 abc 12 \u05D1", u"\u05D1 abc 12 \u05D0"},
        // A mark stays after its letter, a Hebrew point as a Latin accent
        // (the page's glyphs put every mark after its letter, whichever way
        // it was drawn). Blanks around the text stay.
        {"Hebrew with a point", u" \u05D1\u05D0\u05B8 ", u" \u05D0\u05B8\u05D1 "},
        {"Latin accent in Hebrew", u"\u05D0 e\u0301x \u05D1", u"\u05D1 e\u0301x \u05D0"},
        {"Arabic-Indic digits", u"\u0661\u0662 \u0628\u0627", u"\u0627\u0628 \u0661\u0662"},
        // Parentheses come as the map gives them: the reading keeps them.
        {"parentheses", u")\u05DD\u05DC\u05D5\u05E2(", u"(\u05E2\u05D5\u05DC\u05DD)"},
        {"Hebrew word in Latin text", u"a \u05D1\u05D0 b", u"a \u05D0\u05D1 b"},
        // A pair of surrogates stays whole.
        {"emoji in Hebrew", u"\u05D1 \U0001F600 \u05D0", u"\u05D0 \U0001F600 \u05D1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(U8(DrawnTextInReadingOrder(c.drawn)), U8(c.reading)) << c.what;
}

TEST(RightToLeftPeers, EveryFormatReadsRightToLeftLinesInReadingOrder)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "rtl.pdf";
    WriteFile(pdf, RightToLeftPdf());

    // The oracle: pdftotext reads every line with the same letters in the
    // same order (its blanks around numbers and Latin words are its own).
    const TestTools::Result peer = TestTools::Run({"pdftotext", pdf, "-"});
    ASSERT_EQ(peer.status, 0) << peer.output;
    std::vector<std::string> peerLines;
    std::istringstream peerText(peer.output);
    for (std::string l; std::getline(peerText, l);)
        peerLines.push_back(Letters(l));
    for (const Line& line : Lines())
        EXPECT_NE(std::find(peerLines.begin(), peerLines.end(), Letters(U8(line.reading))), peerLines.end())
            << "pdftotext reads the " << line.what << " otherwise:\n"
            << peer.output;

    const std::vector<FormatTextReaders::Format>& formats = FormatTextReaders::TextFlowFormats();
    const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
    ASSERT_FORMATS_READ(read, formats);
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const std::string format = formats[i].name;
        std::string shown;
        for (const std::string& w : read[i])
            shown += w + ' ';
        SCOPED_TRACE(format + ": " + shown);
        for (const Line& line : Lines())
            EXPECT_TRUE(HoldsLine(read[i], FormatTextReaders::Words(U8(line.reading)))) << line.what;
    }
    // The XML writer's word boxes still run from left to right although a
    // word's first character in reading order is its rightmost.
    const TestTools::Result boxes =
        TestTools::Run({"/usr/bin/python3", "-c",
                        "import sys, xml.etree.ElementTree as ET\n"
                        "for w in ET.parse(sys.argv[1]).getroot().iter('word'):\n"
                        "    print(w.get('left'), w.get('right'), (w.text or '').strip())\n",
                        dir / "xml.xml"});
    ASSERT_EQ(boxes.status, 0) << boxes.output;
    std::istringstream words(boxes.output);
    int count = 0;
    for (std::string l; std::getline(words, l); ++count) {
        std::istringstream fields(l);
        int left = 0;
        int right = 0;
        fields >> left >> right;
        EXPECT_LT(left, right) << l;
    }
    EXPECT_EQ(count, 20) << boxes.output;
}

} // namespace

namespace {

TEST(RightToLeftPeers, MarksBesideTheirLetterKeepAWordSetGlyphByGlyphWhole)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "luatex.pdf";
    WriteFile(pdf, LuaTeXPdf());
    // dajajatu abi, each letter with its mark, in reading order.
    const std::u16string reading = u"\u062F\u064E\u062C\u064E\u0627\u062C\u064E\u0629\u064F "
                                   u"\u0623\u064E\u0628\u0650\u064A";
    // pdftotext reads the letters in the same order (it places each mark
    // by its own x, so the letters are compared without their marks).
    const auto withoutMarks = [](const std::string& text) {
        // U+064B to U+065F are D9 8B to D9 9F in UTF-8.
        const std::string letters = Letters(text);
        std::string out;
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const unsigned char b = static_cast<unsigned char>(letters[i]);
            const unsigned char n = i + 1 < letters.size() ? static_cast<unsigned char>(letters[i + 1]) : 0;
            if (b == 0xD9 && n >= 0x8B && n <= 0x9F)
                ++i;
            else
                out += letters[i];
        }
        return out;
    };
    const TestTools::Result peer = TestTools::Run({"pdftotext", pdf, "-"});
    ASSERT_EQ(peer.status, 0) << peer.output;
    EXPECT_NE(withoutMarks(peer.output).find(withoutMarks(U8(reading))), std::string::npos) << peer.output;

    const std::vector<FormatTextReaders::Format> formats = {
        {"txt", "txt", "txt"}, {"docx", "docx", "docx"}, {"odt", "odt", "odt"},
        {"xml", "xml", "xml"}, {"html", "html", "html"}, {"xlsx", "xlsx", "xlsx"},
    };
    const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
    ASSERT_FORMATS_READ(read, formats);
    for (std::size_t i = 0; i < formats.size(); ++i) {
        SCOPED_TRACE(std::string(formats[i].name) + ": " + FormatTextReaders::Shown(read[i]));
        EXPECT_TRUE(HoldsLine(read[i], FormatTextReaders::Words(U8(reading))));
    }
}

} // namespace

namespace {

// Words of a real LuaTeX page (Amiri, 11.96 pt), glyph by glyph in reading
// order as above. In "wa-bi-husni" the initial hah has an advance of a
// twentieth of an em, and the ba before it in reading order (right of it)
// starts exactly where that advance ends; in "wa-lakinnahu" the font's
// anchor puts the superscript alef's origin on the tatweel more than half an
// em below the baseline.
const std::vector<PlacedGlyph>& CursiveWord()
{
    static const std::vector<PlacedGlyph> glyphs = {
        {0x0648, 93.43, 0, 400}, {0x064E, 92.70, 0, 0}, {0x0628, 85.42, 0, 587}, {0x0650, 87.79, 0, 0},
        {0x062D, 84.76, 0, 55},  {0x064F, 82.49, 0, 0}, {0x0633, 77.97, 0, 568}, {0x0652, 78.71, 0, 0},
        {0x0646, 70.62, 0, 615}, {0x0650, 71.29, 0.76, 0},
    };
    return glyphs;
}

const std::vector<PlacedGlyph>& AnchoredMarkWord()
{
    static const std::vector<PlacedGlyph> glyphs = {
        {0x0648, 144.27, 0, 400}, {0x064E, 143.54, 0, 0},    {0x0644, 142.18, 0, 175}, {0x0640, 139.97, 0, 185},
        {0x0670, 138.76, 6.66, 0}, {0x0643, 132.93, 0, 588}, {0x0650, 133.36, 0, 0},  {0x0646, 130.01, 0, 244},
        {0x0651, 128.52, 0, 0},   {0x064E, 130.91, -0.61, 0}, {0x0647, 125.48, 0, 379},
    };
    return glyphs;
}

// The characters of `text` (UTF-8) without blanks and direction marks, each
// with the number of times it occurs.
std::map<char32_t, int> CharacterCounts(const std::string& text)
{
    std::u16string units;
    Corvanta::VUD::U8ToU16(Letters(text), units);
    std::map<char32_t, int> counts;
    for (char16_t c : units)
        ++counts[c];
    return counts;
}

TEST(RightToLeftPeers, EveryMarkOfALetterSetGlyphByGlyphReachesEveryFormat)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    struct Case {
        const char* what;
        const std::vector<PlacedGlyph>* glyphs;
        // The word in reading order, each mark after its letter.
        std::u16string reading;
    };
    const Case cases[] = {
        {"a letter after a cursive letter's short advance", &CursiveWord(),
         u"\u0648\u064E\u0628\u0650\u062D\u064F\u0633\u0652\u0646\u0650"},
        {"a mark placed off the baseline by its anchor", &AnchoredMarkWord(),
         u"\u0648\u064E\u0644\u0640\u0670\u0643\u0650\u0646\u0651\u064E\u0647"},
    };
    std::vector<PlacedLine> lines;
    double baseline = 600;
    for (const Case& c : cases) {
        lines.push_back({c.glyphs, baseline, 11.96});
        baseline -= 24;
    }
    ScratchDir dir;
    const std::string pdf = dir / "marks.pdf";
    WriteFile(pdf, GlyphByGlyphPdf(lines));

    // pdftotext reads every mark of every word (it orders marks by their
    // own x, so only the counts of the characters are compared with it).
    const TestTools::Result peer = TestTools::Run({"pdftotext", pdf, "-"});
    ASSERT_EQ(peer.status, 0) << peer.output;
    const std::map<char32_t, int> peerCounts = CharacterCounts(peer.output);
    std::string all;
    for (const Case& c : cases)
        all += U8(c.reading);
    for (const auto& [c, n] : CharacterCounts(all)) {
        const auto found = peerCounts.find(c);
        EXPECT_TRUE(found != peerCounts.end() && found->second >= n) << "pdftotext lacks U+" << std::hex
                                                                     << static_cast<unsigned>(c);
    }

    const std::vector<FormatTextReaders::Format>& formats = FormatTextReaders::TextFlowFormats();
    const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
    ASSERT_FORMATS_READ(read, formats);
    for (std::size_t i = 0; i < formats.size(); ++i) {
        SCOPED_TRACE(std::string(formats[i].name) + ": " + FormatTextReaders::Shown(read[i]));
        for (const Case& c : cases)
            EXPECT_TRUE(HoldsLine(read[i], FormatTextReaders::Words(U8(c.reading)))) << c.what;
    }
}

} // namespace
