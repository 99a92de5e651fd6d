#include "textlayer/Renderer.h"

#include "aggext/agg_pixfmt_cmyk.h"
#include "textlayer/Error.h"

#include <agg_conv_curve.h>
#include <agg_conv_transform.h>
#include <agg_gamma_functions.h>
#include <agg_pixfmt_gray.h>
#include <agg_pixfmt_rgb.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_scanline_u.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Corvanta {
namespace TDL {

Renderer::Renderer(Point width, Point height, Point leftMargin, Point rightMargin, Point topMargin, Point bottomMargin,
                   Point lineSpacing, Font::Ptr font, const U16String& content, const RenderingOptions& options)
    : m_Options(options), m_GlyphCache(m_FontEngine), m_Width(width), m_Height(height), m_LeftMargin(leftMargin),
      m_RightMargin(rightMargin), m_TopMargin(topMargin), m_BottomMargin(bottomMargin), m_LineSpacing(lineSpacing),
      m_Font(std::move(font)), m_Content(content)
{
}

Renderer::~Renderer() = default;

void Renderer::AdjustClipBox(double& x1, double& y1, double& x2, double& y2, BoxAdjustment boxAdjustment)
{
    switch (boxAdjustment) {
    case BoxAdjustmentInward:
        x1 = std::ceil(x1);
        y1 = std::ceil(y1);
        x2 = std::floor(x2);
        y2 = std::floor(y2);
        break;
    case BoxAdjustmentOutward:
        x1 = std::floor(x1);
        y1 = std::floor(y1);
        x2 = std::ceil(x2);
        y2 = std::ceil(y2);
        break;
    case BoxAdjustmentNearest:
        x1 = std::round(x1);
        y1 = std::round(y1);
        x2 = std::round(x2);
        y2 = std::round(y2);
        break;
    default:
        break;
    }
}

void Renderer::Render(PixArray pixArray, double pageX1, double pageX2, double pageY1, double pageY2, double targetX1,
                      double targetX2, double targetY1, double targetY2, int32 rotation, BoxAdjustment boxAdjustment,
                      Event::Ptr /*abortEvent*/, std::size_t /*checkInterval*/)
{
    if (!(pageX1 < pageX2) || !(pageY1 < pageY2) || !(targetX1 < targetX2) || !(targetY1 < targetY2))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    rotation %= 360;
    if (rotation < 0)
        rotation += 360;
    if (rotation % 90 != 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);

    const double visibleX1 = std::max(pageX1, targetX1), visibleX2 = std::min(pageX2, targetX2);
    const double visibleY1 = std::max(pageY1, targetY1), visibleY2 = std::min(pageY2, targetY2);

    const ColorModel model = pixArray.GetColorModel();
    if (model != ColorModelGray && model != ColorModelRGB && model != ColorModelCMYK)
        throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE);
    m_ColorModel = model;
    const uint32 widthPx = pixArray.GetWidth();
    const uint32 heightPx = pixArray.GetHeight();
    const int32 stride = pixArray.GetStride();
    uint8* const data = pixArray.GetData();

    // White page: no ink for CMYK, full light for gray and RGB. Row r starts
    // r * stride bytes after row 0, which is the last row in memory when the
    // stride is negative.
    const std::size_t rowBytes = std::size_t(std::abs(std::int64_t(stride)));
    const int white = model == ColorModelCMYK ? 0 : 255;
    if (heightPx != 0 && rowBytes != 0) {
        for (uint32 row = 0; row < heightPx; ++row) {
            const std::int64_t offset = stride < 0 ? std::int64_t(heightPx - 1 - row) * std::int64_t(rowBytes)
                                                   : std::int64_t(row) * std::int64_t(rowBytes);
            std::memset(data + offset, white, rowBytes);
        }
    }
    // An empty buffer, or a target box that does not meet the page box, shows nothing.
    if (widthPx == 0 || heightPx == 0 || !(visibleX1 < visibleX2) || !(visibleY1 < visibleY2))
        return;

    m_Rows.attach(data, widthPx, heightPx, stride);
    m_Rasterizer.reset();
    m_Rasterizer.gamma(agg::gamma_none());
    m_Path.remove_all();

    // Page points to device pixels; the page box always fills the buffer.
    const double W = widthPx, H = heightPx;
    const double sx = W / (pageX2 - pageX1), sy = H / (pageY2 - pageY1);
    const double ax = H / (pageX2 - pageX1), by = W / (pageY2 - pageY1);
    if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(ax) || !std::isfinite(by))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // Device pixels per page point along page x and page y.
    double glyphScaleX = sx, glyphScaleY = sy;
    switch (rotation) {
    case 0:
        m_Matrix = agg::trans_affine(sx, 0.0, 0.0, sy, -pageX1 * sx, -pageY1 * sy);
        break;
    case 90:
        m_Matrix = agg::trans_affine(0.0, -ax, by, 0.0, -pageY1 * by, H + pageX1 * ax);
        glyphScaleX = ax;
        glyphScaleY = by;
        break;
    case 180:
        m_Matrix = agg::trans_affine(-sx, 0.0, 0.0, -sy, W + pageX1 * sx, H + pageY1 * sy);
        break;
    default: // 270
        m_Matrix = agg::trans_affine(0.0, ax, -by, 0.0, W + pageY1 * by, -pageX1 * ax);
        glyphScaleX = ax;
        glyphScaleY = by;
        break;
    }

    double cx[4] = {visibleX1, visibleX2, visibleX2, visibleX1};
    double cy[4] = {visibleY1, visibleY1, visibleY2, visibleY2};
    for (int i = 0; i < 4; ++i)
        m_Matrix.transform(&cx[i], &cy[i]);
    double clipX1 = *std::min_element(cx, cx + 4), clipX2 = *std::max_element(cx, cx + 4);
    double clipY1 = *std::min_element(cy, cy + 4), clipY2 = *std::max_element(cy, cy + 4);
    AdjustClipBox(clipX1, clipY1, clipX2, clipY2, boxAdjustment);
    m_Rasterizer.clip_box(clipX1, clipY1, clipX2, clipY2);

    // Glyphs are hinted at their size in device pixels and handed back in
    // page units. Sizes are given in points at 72 dpi, that is in pixels, so
    // fractional pixel sizes are kept instead of being cut to whole pixels.
    const double fontSize = m_Font->GetFontSize();
    if (!m_FontEngine.load_font(m_Font->GetFace()))
        throw Error(ERR_UNKNOWN, CORVANTA_HERE);
    m_FontEngine.hinting(true);
    m_FontEngine.flip_y(false);
    m_FontEngine.resolution(72);
    if (!m_FontEngine.width(fontSize * glyphScaleX) || !m_FontEngine.height(fontSize * glyphScaleY))
        throw Error(ERR_UNKNOWN, CORVANTA_HERE);
    m_FontEngine.transform(agg::trans_affine_scaling(1.0 / glyphScaleX, 1.0 / glyphScaleY));
    const double approximationScale = m_Options.m_CurveApproximationFactor * glyphScaleY;

    // Lay the lines out in page coordinates. A line is not wrapped: once the
    // pen has passed the right limit, the rest of the line is skipped.
    const double rightLimit = m_Width - m_RightMargin;
    double baseline = m_Height - m_TopMargin - fontSize;
    double pen = m_LeftMargin;
    // A font of size 0 has no ink (FreeType would draw it at its smallest size).
    const U16String& text = m_Content;
    std::size_t i = fontSize > 0 ? 0 : text.size();
    while (i < text.size()) {
        if (pen >= rightLimit) {
            const std::size_t lineFeed = text.find(u'\n', i);
            if (lineFeed != U16String::npos)
                i = lineFeed;
        }
        const char16_t unit = text[i++];
        if (unit == u'\n') {
            baseline -= m_LineSpacing + fontSize;
            pen = m_LeftMargin;
            continue;
        }
        const agg::glyph_cache* glyph = m_GlyphCache.glyph(unit);
        if (glyph && glyph->data_size != 0) {
            m_GlyphCache.init_embedded_adaptors(glyph, pen, baseline);
            agg::conv_curve<agg::font_engine_freetype_base_tdl::path_adaptor_type> curves(m_GlyphCache.path_adaptor());
            curves.approximation_scale(approximationScale);
            m_Path.concat_path(curves);
        }
        pen += m_Font->GetWidth(unit) * fontSize;
    }

    FillPath(true);
}

template <class PixFmt> void Renderer::FillWith(const typename PixFmt::color_type& color)
{
    PixFmt pixels(m_Rows);
    agg::renderer_base<PixFmt> base(pixels);
    agg::renderer_scanline_aa_solid<agg::renderer_base<PixFmt>> solid(base);
    solid.color(color);
    agg::scanline_u8 scanline;
    agg::render_scanlines(m_Rasterizer, scanline, solid);
}

void Renderer::FillPath(bool nonZero)
{
    if (m_ColorModel != ColorModelGray && m_ColorModel != ColorModelRGB && m_ColorModel != ColorModelCMYK)
        throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE);
    if (m_Rows.buf() == nullptr || m_Rows.width() == 0 || m_Rows.height() == 0)
        return;
    m_Rasterizer.filling_rule(nonZero ? agg::fill_non_zero : agg::fill_even_odd);
    agg::conv_transform<agg::path_storage> devicePath(m_Path, m_Matrix);
    m_Rasterizer.add_path(devicePath);
    switch (m_ColorModel) {
    case ColorModelGray:
        FillWith<agg::pixfmt_gray8>(agg::gray8(0, 255));
        break;
    case ColorModelRGB:
        FillWith<agg::pixfmt_rgb24>(agg::rgba8(0, 0, 0, 255));
        break;
    case ColorModelCMYK:
        FillWith<agg::pixfmt_cmyk32>(agg::cmyka8(0, 0, 0, 255, 255));
        break;
    }
}

} // namespace TDL
} // namespace Corvanta
