#pragma once
// Small pages of lines of one script in fonts that are not installed:
// simple TrueType fonts, not embedded, each letter 600 units wide (900
// for the Hangul syllables) and the blank 250, mapped back to their
// characters by a ToUnicode map. Nine lines of words of three to five
// letters run across most of the 300-point width; for a
// right-to-left script the content places each line's glyphs from right
// to left in reading order, as a right-to-left typesetter draws them.
// - Arabic in a serif font named TraditionalArabic: matched by its kind,
//   it is written as a serif face that may have no Arabic letters at all,
//   and a reader then sets them in a face of its own choice, at a width
//   scale measured for none.
// - Hebrew in a serif font named EzraSIL: the serif face has the letters,
//   but a reader sets right-to-left letters in the font a run names for
//   complex scripts, and without one in a default face of its own.
// - Urdu in a font named JameelNooriNastaleeq: the serif face has no
//   Arabic letters, a common face with them (DejaVu Sans) lacks heh goal
//   and yeh barree, which few faces have.
// - Korean (Hangul syllables) in a serif font named Batang, justified:
//   the serif face has no Hangul, and a reader sets the letters of the
//   Asian scripts in the font a run names for them, and without one in a
//   default of its own: the justified lines then break elsewhere and the
//   page runs on.

#include "PDFSourceTestSupport.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace ScriptLinesTest {

// The page of `letters` (codes 0x21 on) in the font `name`, each letter
// `units` wide; lines of a right-to-left script are placed from the right,
// others from the left, and `justified` lines but the last spread their
// blanks so that they fill the 260 points from 20 to 280.
inline std::string ScriptLinesPdf(const std::vector<char16_t>& letters, const std::string& name, bool rightToLeft,
                                  int units = 600, bool justified = false)
{
    const double size = 12;
    const double letter = units * size / 1000;
    const double blank = 250 * size / 1000;
    std::ostringstream content;
    unsigned seed = 7;
    const auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    double y = 196;
    for (int line = 0; line < 9; ++line, y -= 22) {
        // Words while the line stays within 255 points.
        std::vector<std::vector<int>> words;
        double width = 0;
        for (;;) {
            const unsigned n = 3 + next(3);
            const double w = n * letter + (words.empty() ? 0 : blank);
            if (width + w > 255)
                break;
            std::vector<int> word;
            for (unsigned k = 0; k < n; ++k)
                word.push_back(static_cast<int>(next(static_cast<unsigned>(letters.size()))));
            words.push_back(word);
            width += w;
        }
        const double gap =
            justified && line < 8 && words.size() > 1 ? blank + (260 - width) / (words.size() - 1) : blank;
        content << "BT /F1 12 Tf\n";
        double x = rightToLeft ? 280 : 20;
        for (std::size_t w = 0; w < words.size(); ++w) {
            if (w > 0)
                x += rightToLeft ? -gap : gap;
            for (const int k : words[w]) {
                if (rightToLeft)
                    x -= letter;
                char op[64];
                std::snprintf(op, sizeof op, "1 0 0 1 %.2f %.2f Tm <%02X> Tj\n", x, y, 0x21 + k);
                content << op;
                if (!rightToLeft)
                    x += letter;
            }
        }
        content << "ET\n";
    }
    std::string map = std::to_string(letters.size() + 1) + " beginbfchar\n<20> <0020>\n";
    std::string widths = "[250";
    for (std::size_t k = 0; k < letters.size(); ++k) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "<%02X> <%04X>\n", static_cast<unsigned>(0x21 + k),
                      static_cast<unsigned>(letters[k]));
        map += entry;
        widths += " " + std::to_string(units);
    }
    map += "endbfchar\n";
    widths += "]";
    PDFSourceTest::PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 220] /Contents 4 0 R "
                "/Resources << /Font << /F1 5 0 R >> >> >>");
    w.Stream(4, "", content.str());
    w.Object(5, "<< /Type /Font /Subtype /TrueType /BaseFont /" + name + " /FirstChar 32 /LastChar " +
                    std::to_string(0x20 + letters.size()) + " /Widths " + widths +
                    " /FontDescriptor 7 0 R /ToUnicode 6 0 R >>");
    w.Stream(6, "",
             "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /M def\n"
             "1 begincodespacerange <00> <FF> endcodespacerange\n" +
                 map + "endcmap CMapName currentdict /CMap defineresource pop end end");
    w.Object(7, "<< /Type /FontDescriptor /FontName /" + name +
                    " /Flags 34 /FontBBox [0 -300 1000 900] "
                    "/ItalicAngle 0 /Ascent 900 /Descent -300 /CapHeight 700 /StemV 80 >>");
    return w.Finish();
}

// Alef to ghain, then feh to yeh: 30 letters.
inline std::string ArabicLinesPdf()
{
    std::vector<char16_t> letters;
    for (char16_t c = 0x0627; c <= 0x063A; ++c)
        letters.push_back(c);
    for (char16_t c = 0x0641; c <= 0x064A; ++c)
        letters.push_back(c);
    return ScriptLinesPdf(letters, "TraditionalArabic", true);
}

// Alef to tav, final forms among them: 27 letters.
inline std::string HebrewLinesPdf()
{
    std::vector<char16_t> letters;
    for (char16_t c = 0x05D0; c <= 0x05EA; ++c)
        letters.push_back(c);
    return ScriptLinesPdf(letters, "EzraSIL", true);
}

// Fifteen Urdu letters, heh goal and yeh barree among them, in a font
// named JameelNooriNastaleeq.
inline std::string UrduLinesPdf()
{
    const std::u16string letters = u"\u0627\u0628\u062A\u062F\u0631\u0633\u0644\u0645\u0646\u0648\u06A9\u06AF"
                                   u"\u06C1\u06CC\u06D2";
    return ScriptLinesPdf(std::vector<char16_t>(letters.begin(), letters.end()), "JameelNooriNastaleeq", true);
}

// Thirty Hangul syllables of common words, in justified lines.
inline std::string HangulLinesPdf()
{
    const std::u16string letters = u"가나다라마바사아자차카타파하는이에을를의고서한대로지기도시만";
    return ScriptLinesPdf(std::vector<char16_t>(letters.begin(), letters.end()), "Batang", false, 900, true);
}

} // namespace ScriptLinesTest
