#pragma once
// Pages that tests write by hand to follow characters through the engine:
// one page whose font maps its one-byte codes to characters through a
// ToUnicode map, its glyphs placed one by one; and the UTF-8 and UTF-16
// forms of characters, for maps and for reading the outputs back.

#include "PDFSourceTestSupport.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace MappedFontPage {

// The UTF-8 of code point `c`.
inline std::string Utf8(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The code points of a UTF-8 text.
inline std::vector<char32_t> CodePoints(const std::string& s)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : b & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + k < s.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(c);
        i += n;
    }
    return out;
}

// The UTF-16 units of `c` in hexadecimal, as a ToUnicode map writes them
// (a character beyond U+FFFF as its surrogate pair).
inline std::string Utf16Hex(char32_t c)
{
    char hex[16];
    if (c < 0x10000) {
        std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(c));
    } else {
        const char32_t v = c - 0x10000;
        std::snprintf(hex, sizeof hex, "%04X%04X", static_cast<unsigned>(0xD800 + (v >> 10)),
                      static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
    }
    return hex;
}

// One code of the page's font and the character its map gives it.
struct MapEntry {
    int code;
    char32_t character;
};

// A map's "beginbfchar" section of `entries`.
inline std::string BfChars(const std::vector<MapEntry>& entries)
{
    std::string section = std::to_string(entries.size()) + " beginbfchar\n";
    for (const MapEntry& e : entries) {
        char code[8];
        std::snprintf(code, sizeof code, "<%02X>", static_cast<unsigned>(e.code));
        section += std::string(code) + " <" + Utf16Hex(e.character) + ">\n";
    }
    return section + "endbfchar\n";
}

// A glyph drawn at `x` on its line.
struct Placed {
    char code;
    double x;
};

// Content that draws each line's glyphs one by one at their places, in /F1
// at `size` points: the first line's baseline at 700, each further line
// `step` points lower.
inline std::string PlacedLines(double size, const std::vector<std::vector<Placed>>& lines, double step)
{
    std::ostringstream content;
    content << "BT /F1 " << size << " Tf ";
    double y = 700;
    for (const std::vector<Placed>& line : lines) {
        for (const Placed& g : line)
            content << "1 0 0 1 " << g.x << ' ' << y << " Tm (" << g.code << ") Tj ";
        y -= step;
    }
    content << "ET";
    return content.str();
}

// A US Letter page drawing `content`, whose font /F1 (Helvetica's name,
// codes from `firstChar` with the glyph widths `widths`) takes its
// characters from a ToUnicode map of one-byte codes holding `sections`
// (its bfchar and bfrange sections). `secondFont`, where given, is the
// page's font /F2.
inline std::string Page(const std::string& content, int firstChar, const std::vector<int>& widths,
                        const std::string& sections, const std::string& secondFont = "")
{
    PDFSourceTest::PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                            "/Resources << /Font << /F1 5 0 R ") +
                    (secondFont.empty() ? "" : "/F2 7 0 R ") + ">> >> >>");
    w.Stream(4, "", content);
    std::string shown = "[";
    for (std::size_t i = 0; i < widths.size(); ++i)
        shown += (i ? " " : "") + std::to_string(widths[i]);
    const int lastChar = firstChar + static_cast<int>(widths.size()) - 1;
    w.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar " + std::to_string(firstChar) +
                    " /LastChar " + std::to_string(lastChar) + " /Widths " + shown + "] /ToUnicode 6 0 R >>");
    w.Stream(6, "",
             "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /M def\n"
             "1 begincodespacerange <00> <FF> endcodespacerange\n" +
                 sections + "endcmap CMapName currentdict /CMap defineresource pop end end");
    if (!secondFont.empty())
        w.Object(7, secondFont);
    return w.Finish();
}

} // namespace MappedFontPage
