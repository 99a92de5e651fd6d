#pragma once
// Draws one text page into a caller's pixel buffer with AGG: black,
// anti-aliased glyph outlines on white, at any scale, rotated by a multiple of
// 90 degrees and clipped to a box of the page. Made by Page::Render for one
// call and thrown away.

#include "textlayer/Font.h"
#include "textlayer/PixArray.h"
#include "textlayer/RenderingOptions.h"
#include "textlayer/font_engine_freetype_base_tdl.h"

#include <agg_font_cache_manager.h>
#include <agg_path_storage.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_rendering_buffer.h>
#include <agg_trans_affine.h>

#include <cstddef>

namespace Corvanta {
namespace TDL {

class Renderer {
public:
    Renderer(Point width, Point height, Point leftMargin, Point rightMargin, Point topMargin, Point bottomMargin,
             Point lineSpacing, Font::Ptr font, const U16String& content, const RenderingOptions& options);
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Maps the page box onto the whole buffer, clears it to white and draws
    // the text that falls into the target box. The abort event and the check
    // interval are accepted for the callers' common render signature; a text
    // page always renders to completion.
    void Render(PixArray pixArray, double pageX1, double pageX2, double pageY1, double pageY2, double targetX1,
                double targetX2, double targetY1, double targetY2, int32 rotation, BoxAdjustment boxAdjustment,
                Event::Ptr abortEvent, std::size_t checkInterval);

    // Fills the path gathered so far in black; true: non-zero winding rule.
    void FillPath(bool nonZero);

    // Fits a device rectangle (x1 <= x2, y1 <= y2) to whole pixels.
    static void AdjustClipBox(double& x1, double& y1, double& x2, double& y2, BoxAdjustment boxAdjustment);

private:
    template <class PixFmt> void FillWith(const typename PixFmt::color_type& color);

    RenderingOptions m_Options;
    ColorModel m_ColorModel = ColorModelRGB;
    agg::rendering_buffer m_Rows;
    agg::font_engine_freetype_base_tdl m_FontEngine;
    agg::font_cache_manager<agg::font_engine_freetype_base_tdl> m_GlyphCache;
    agg::path_storage m_Path;
    agg::rasterizer_scanline_aa<> m_Rasterizer;
    agg::trans_affine m_Matrix;
    Point m_Width;
    Point m_Height;
    Point m_LeftMargin;
    Point m_RightMargin;
    Point m_TopMargin;
    Point m_BottomMargin;
    Point m_LineSpacing;
    Font::Ptr m_Font;
    const U16String& m_Content;
};

} // namespace TDL
} // namespace Corvanta
