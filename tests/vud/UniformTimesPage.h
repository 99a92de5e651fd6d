#pragma once
// The one-page documents of the word-spacing tests: a page whose content
// the test writes, in Type 1 fonts of the Times family whose glyphs are all
// half an em wide (the space a quarter of one), so that every glyph lands
// where the test's arithmetic puts it. Each font may name an encoding and
// carry a ToUnicode map.

#include "PDFSourceTestSupport.h"

#include <string>
#include <vector>

namespace UniformTimesPage {

struct Font {
    // The resource name the content selects it by ("F1"), and the base font.
    std::string resource;
    std::string baseFont;
    // An encoding name ("WinAnsiEncoding"); empty for the font's own.
    std::string encoding;
    // A ToUnicode CMap; empty for none.
    std::string toUnicode;
};

// The widths of codes 32 (the space, 250) to `lastChar` (500 each).
inline std::string Widths(int lastChar)
{
    std::string widths;
    for (int c = 32; c <= lastChar; ++c)
        widths += c == 32 ? "250 " : "500 ";
    return widths;
}

// A document of one page `width` by `height` points showing `content` with
// `fonts`, whose widths are given for the codes 32 to `lastChar`.
inline std::string Page(const std::string& content, const std::vector<Font>& fonts, int lastChar = 122, int width = 612,
                        int height = 792)
{
    PDFSourceTest::PdfWriter w;
    std::string resources;
    int n = 5;
    std::vector<int> objects;
    for (const Font& f : fonts) {
        objects.push_back(n);
        resources += "/" + f.resource + " " + std::to_string(n) + " 0 R ";
        n += f.toUnicode.empty() ? 1 : 2;
    }
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) + " " + std::to_string(height) +
                    "] /Contents 4 0 R /Resources << /Font << " + resources + ">> >> >>");
    w.Stream(4, "", content);
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        const Font& f = fonts[i];
        std::string font = "<< /Type /Font /Subtype /Type1 /BaseFont /" + f.baseFont;
        if (!f.encoding.empty())
            font += " /Encoding /" + f.encoding;
        font += " /FirstChar 32 /LastChar " + std::to_string(lastChar) + " /Widths [" + Widths(lastChar) + "]";
        if (!f.toUnicode.empty())
            font += " /ToUnicode " + std::to_string(objects[i] + 1) + " 0 R";
        w.Object(objects[i], font + " >>");
        if (!f.toUnicode.empty())
            w.Stream(objects[i] + 1, "", f.toUnicode);
    }
    return w.Finish();
}

} // namespace UniformTimesPage
