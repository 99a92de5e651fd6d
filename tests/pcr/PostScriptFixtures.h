#pragma once
// PostScript programs for the PostScript road: pages of several sizes, text
// in standard and other fonts, images of each kind and a link by pdfmark.

#include <cstdio>
#include <string>
#include <vector>

namespace PostScriptFixtures {

struct PageSpec {
    int width = 612;
    int height = 792;
    std::string text = "Hello";
};

inline std::string HexSamples(std::size_t count, unsigned seed)
{
    std::string out;
    unsigned x = seed;
    for (std::size_t i = 0; i < count; ++i) {
        x = x * 1103515245u + 12345u;
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", (x >> 16) & 0xFF);
        out += hex;
        if (i % 40 == 39)
            out += '\n';
    }
    return out + "\n";
}

// An image of `components` (1 or 3) at `bits`, `size` samples square, drawn
// 100 points wide at (x, y).
inline std::string Image(int size, int components, int bits, int x, int y, unsigned seed)
{
    const std::size_t rowBytes = (std::size_t(size) * components * bits + 7) / 8;
    std::string out = "gsave " + std::to_string(x) + " " + std::to_string(y) + " translate 100 100 scale\n";
    out += "/row " + std::to_string(rowBytes) + " string def\n";
    const std::string size_ = std::to_string(size);
    if (components == 1)
        out += size_ + " " + size_ + " " + std::to_string(bits) + " [" + size_ + " 0 0 -" + size_ + " 0 " + size_ +
               "] { currentfile row readhexstring pop } image\n";
    else
        out += size_ + " " + size_ + " " + std::to_string(bits) + " [" + size_ + " 0 0 -" + size_ + " 0 " + size_ +
               "] { currentfile row readhexstring pop } false 3 colorimage\n";
    out += HexSamples(rowBytes * std::size_t(size), seed);
    return out + "grestore\n";
}

// Pages with their sizes and text (Helvetica and DejaVu Sans), the first
// page with an RGB, a gray and a one-bit image and a link.
inline std::string Program(const std::vector<PageSpec>& pages, bool images = false)
{
    std::string out = "%!PS-Adobe-3.0\n";
    bool first = true;
    for (const PageSpec& page : pages) {
        out +=
            "<< /PageSize [" + std::to_string(page.width) + " " + std::to_string(page.height) + "] >> setpagedevice\n";
        out += "/Helvetica findfont 18 scalefont setfont 40 " + std::to_string(page.height - 60) + " moveto (" +
               page.text + ") show\n";
        out += "/DejaVuSans findfont 14 scalefont setfont 40 " + std::to_string(page.height - 90) + " moveto (Sans " +
               page.text + ") show\n";
        if (first && images) {
            out += Image(120, 3, 8, 40, 100, 1);
            out += Image(120, 1, 8, 160, 100, 2);
            out += Image(240, 1, 1, 280, 100, 3);
            out += "[ /Rect [40 40 200 60] /Border [0 0 1] /Action << /Subtype /URI /URI (https://example.org/) >> "
                   "/Subtype /Link /ANN pdfmark\n";
        }
        first = false;
        out += "showpage\n";
    }
    return out;
}

} // namespace PostScriptFixtures
