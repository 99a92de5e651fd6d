#pragma once
// Running the PDF content interpreter over a page and watching what it hands
// on: the image glyphs given to the page's tokenizer, the final graphics
// state and the failures recorded.

#include "PDFSourceTestSupport.h"

#include "converter/Layout/GlyphObserver.h"
#include "converter/input/PDF/Draw.h"
#include "converter/input/PDF/GraphicsState.h"
#include "converter/input/PDF/Image.h"

#include <cmath>
#include <vector>

namespace PDFDrawTest {

using namespace Corvanta;

// Every glyph given to a tokenizer while it is installed.
class GlyphRecorder : public VUD::GlyphObserver {
public:
    std::vector<VUD::TokenizerGlyph> glyphs;

    GlyphRecorder() { VUD::Draw::SetGlyphObserver(this); }
    ~GlyphRecorder() override { VUD::Draw::SetGlyphObserver(nullptr); }
    GlyphRecorder(const GlyphRecorder&) = delete;
    GlyphRecorder& operator=(const GlyphRecorder&) = delete;

    void OnTokenizerGlyph(VUD::PageNumber, const VUD::TokenizerGlyph& glyph) override { glyphs.push_back(glyph); }

    std::vector<VUD::TokenizerGlyph> Images() const
    {
        std::vector<VUD::TokenizerGlyph> out;
        for (const auto& g : glyphs)
            if (g.bImage)
                out.push_back(g);
        return out;
    }
};

inline VUD::PDF::Draw& DrawerOf(VUD::PDF::Document& doc)
{
    auto* draw = dynamic_cast<VUD::PDF::Draw*>(doc.Drawer.get());
    if (!draw)
        throw std::runtime_error("no PDF drawer");
    return *draw;
}

// The glyph pass of page `page`, as a conversion draws it.
inline void GlyphPass(VUD::PDF::Document& doc, VUD::PageNumber page = 1)
{
    DrawerOf(doc).DrawThePage(page, VUD::Draw::TokensWithGaps, false, true, false, VUD::Options::FormConversionNothing,
                              nullptr);
}

// The signed areas of the closed subpaths of `path`, summed.
inline double SignedArea(agg::path_storage& path)
{
    double area = 0, x0 = 0, y0 = 0, px = 0, py = 0, x = 0, y = 0;
    bool open = false;
    path.rewind(0);
    for (unsigned cmd = path.vertex(&x, &y); !agg::is_stop(cmd); cmd = path.vertex(&x, &y)) {
        if (agg::is_move_to(cmd)) {
            if (open)
                area += px * y0 - x0 * py;
            x0 = px = x;
            y0 = py = y;
            open = true;
        } else if (agg::is_vertex(cmd)) {
            area += px * y - x * py;
            px = x;
            py = y;
        }
    }
    if (open)
        area += px * y0 - x0 * py;
    return area / 2;
}

// Bounding box (left, top, right, bottom) of the vertices of `path`.
inline std::vector<double> Bounds(agg::path_storage& path)
{
    double l = 1e300, t = 1e300, r = -1e300, b = -1e300, x = 0, y = 0;
    path.rewind(0);
    for (unsigned cmd = path.vertex(&x, &y); !agg::is_stop(cmd); cmd = path.vertex(&x, &y))
        if (agg::is_vertex(cmd)) {
            l = std::min(l, x);
            t = std::min(t, y);
            r = std::max(r, x);
            b = std::max(b, y);
        }
    return {l, t, r, b};
}

} // namespace PDFDrawTest
