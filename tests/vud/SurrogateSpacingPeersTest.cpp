// Letters beyond U+FFFF (mathematical italic letters, as unicode-math sets
// formulas) are spaced as the same glyphs mapped to letters of the basic
// plane: each character, a surrogate pair or one unit, counts once in the
// measures that find word spaces. Each line is drawn twice with the same
// glyph widths and positions, once through a ToUnicode map to the
// mathematical letters and once to ASCII letters: every format reads both
// as pdftotext reads them, the same words with the same spaces.

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using PDFSourceTest::PdfWriter;

struct Line {
    const char* what;
    // The line's letters and blanks (no "h": mathematical italic h is a
    // hole of its block, the letter being U+210E).
    const char* text;
    // The space between two letters, in thousandths of the font size.
    int letterSpacing;
};

const std::vector<Line>& Lines()
{
    static const std::vector<Line> lines = {
        {"a word set tight", "xay", 0},
        {"a word with its letters slightly apart (italic spacing)", "xay", 80},
        {"a word with its letters a tenth of an em apart", "abc", 100},
        {"a word with its letters further apart", "bcd", 160},
        {"two words, the second a long one", "xyz word", 0},
        {"two words with loose letters", "zap core", 100},
    };
    return lines;
}

// Mathematical italic small a is U+1D44E.
char32_t MathLetter(char c)
{
    return 0x1D44E + static_cast<char32_t>(c - 'a');
}

std::string Utf8(char32_t c)
{
    std::string out;
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
    return out;
}

// The words of `text` in mathematical letters (blanks stay blanks).
std::string MathText(const std::string& text)
{
    std::string out;
    for (const char c : text)
        out += c == ' ' ? std::string(1, ' ') : Utf8(MathLetter(c));
    return out;
}

// A ToUnicode map of the one-byte codes a to z (and the blank) to the
// mathematical letters, or to themselves.
std::string ToUnicode(bool math)
{
    std::string cmap = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CIDSystemInfo << /Registry "
                       "(Adobe) /Ordering (UCS) /Supplement 0 >> def /CMapName /U def 1 begincodespacerange <00> <FF> "
                       "endcodespacerange 27 beginbfchar\n<20> <0020>\n";
    for (char c = 'a'; c <= 'z'; ++c) {
        char entry[32];
        if (math) {
            const char32_t v = MathLetter(c) - 0x10000;
            std::snprintf(entry, sizeof entry, "<%02X> <%04X%04X>\n", static_cast<unsigned>(c),
                          static_cast<unsigned>(0xD800 + (v >> 10)), static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
        } else {
            std::snprintf(entry, sizeof entry, "<%02X> <%04X>\n", static_cast<unsigned>(c), static_cast<unsigned>(c));
        }
        cmap += entry;
    }
    cmap += "endbfchar endcmap CMapName currentdict /CMap defineresource pop end end";
    return cmap;
}

// A one-page document of `content` whose fonts /F1 (mapped to mathematical
// letters) and /F2 (mapped to the basic plane) are the same Times-Italic
// glyphs, every glyph 500 wide and the blank 250.
std::string TwinFontsPage(const std::string& content)
{
    const std::string widths = [] {
        std::string w;
        for (int c = 32; c <= 122; ++c)
            w += c == 32 ? "250 " : "500 ";
        return w;
    }();
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 "
                "5 0 R /F2 7 0 R >> >> >>");
    w.Stream(4, "", content);
    for (int n : {5, 7}) {
        w.Object(n, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Italic /FirstChar 32 /LastChar 122 /Widths [" +
                        widths + "] /ToUnicode " + std::to_string(n + 1) + " 0 R >>");
        w.Stream(n + 1, "", ToUnicode(n == 5));
    }
    return w.Finish();
}

// Each line in the mathematical font (F1), then its twin in the ASCII one
// (F2) below it; the two fonts have the same glyphs and widths.
std::string Fixture()
{
    std::ostringstream content;
    int y = 740;
    for (const Line& line : Lines()) {
        for (const char* font : {"/F1", "/F2"}) {
            content << "BT " << font << " 12 Tf 72 " << y << " Td [";
            const std::string text = line.text;
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (i > 0 && text[i] != ' ' && text[i - 1] != ' ')
                    content << " " << -line.letterSpacing << " ";
                content << "(" << text[i] << ")";
            }
            content << "] TJ ET\n";
            y -= 28;
        }
        y -= 12;
    }
    return TwinFontsPage(content.str());
}

// A word the layout cuts in two (it sets the page's last rows as a table
// whose column edge falls between two letters set a little apart) is
// written whole by the writers that join such cuts: the word of
// mathematical letters as its twin in the basic plane. Each font's rows
// lie apart from the other's: a row of a small "z" and a word, then the
// two-letter word under it.
std::string CutFixture()
{
    std::ostringstream content;
    const auto glyph = [&content](const char* font, double size, double x, double y, char c) {
        content << "BT " << font << " " << size << " Tf 1 0 0 1 " << x << " " << y << " Tm (" << c << ") Tj ET\n";
    };
    int y = 700;
    for (const char* font : {"/F1", "/F2"}) {
        glyph(font, 7, 72, y, 'z');
        double x = 72 + 6.03;
        for (const char c : std::string("xxxa")) {
            glyph(font, 7, x, y, c);
            x += c == 'x' && x < 80 ? 4.6 : 3.5;
        }
        glyph(font, 9.96, 72, y - 20, 'x');
        glyph(font, 9.96, 72 + 4.98 + 0.79, y - 20, 'a');
        y -= 100;
    }
    return TwinFontsPage(content.str());
}

using FormatTextReaders::HoldsLine;
using FormatTextReaders::Shown;
using FormatTextReaders::Words;

TEST(SurrogateSpacingPeers, LettersBeyondTheBasicPlaneAreSpacedAsTheirTwinsInEveryFormat)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "letters.pdf";
    WriteFile(pdf, Fixture());

    // The oracle reads both versions of every line as written.
    const std::vector<std::string> peer = Words(TestTools::Run({"pdftotext", pdf, "-"}).output);
    for (const Line& line : Lines()) {
        EXPECT_TRUE(HoldsLine(peer, Words(line.text))) << "pdftotext, " << line.what << ": " << Shown(peer);
        EXPECT_TRUE(HoldsLine(peer, Words(MathText(line.text)))) << "pdftotext, " << line.what << ": " << Shown(peer);
    }

    const std::vector<FormatTextReaders::Format>& formats = FormatTextReaders::TextFlowFormats();
    const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
    ASSERT_FORMATS_READ(read, formats);
    for (std::size_t i = 0; i < formats.size(); ++i) {
        SCOPED_TRACE(std::string(formats[i].name) + ": " + Shown(read[i]));
        for (const Line& line : Lines()) {
            EXPECT_TRUE(HoldsLine(read[i], Words(line.text))) << "basic plane, " << line.what;
            EXPECT_TRUE(HoldsLine(read[i], Words(MathText(line.text)))) << "beyond U+FFFF, " << line.what;
        }
    }
}

TEST(SurrogateSpacingPeers, AWordOfLettersBeyondTheBasicPlaneCutByTheLayoutIsJoinedAsItsTwin)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "cut.pdf";
    WriteFile(pdf, CutFixture());
    const std::vector<std::string> peer = Words(TestTools::Run({"pdftotext", pdf, "-"}).output);
    ASSERT_TRUE(HoldsLine(peer, Words("xa"))) << Shown(peer);
    ASSERT_TRUE(HoldsLine(peer, Words(MathText("xa")))) << Shown(peer);

    const std::vector<FormatTextReaders::Format>& formats = FormatTextReaders::TextFlowFormats();
    const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
    ASSERT_FORMATS_READ(read, formats);
    for (std::size_t i = 0; i < formats.size(); ++i) {
        SCOPED_TRACE(std::string(formats[i].name) + ": " + Shown(read[i]));
        // The twin in the basic plane: as it reads, whole or cut, so reads
        // the word beyond it.
        const bool whole = HoldsLine(read[i], Words("xa"));
        EXPECT_TRUE(whole || HoldsLine(read[i], Words("x a")));
        EXPECT_TRUE(HoldsLine(read[i], Words(MathText(whole ? "xa" : "x a"))));
    }
}

} // namespace
