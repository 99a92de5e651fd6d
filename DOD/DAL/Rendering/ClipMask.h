#pragma once
// The alpha mask every paint of a render passes through.
//
// Open, it lets every pixel through unchanged and costs nothing. A
// tiling-pattern paint closes it to the coverage of the painted shape, held
// only over the shape's box: everywhere outside that box the mask is 0, so
// closing and opening it cost what the box covers, however large the page.
// A paint inside a pattern's cell closes it further, over the part of its
// box that lies in the outer box, to its coverage times the outer coverage;
// when that paint ends the outer layer, never touched, is the mask again.
//
// The coverage of a shape is drawn as AGG draws a solid 255 over 0 in an
// 8-bit gray buffer, and combined with a span's covers as AGG's alpha masks
// combine them, so the pixels are those of a page-sized mask.
//
// The paint running may also be partly transparent: a constant opacity and
// a soft mask (device pixels over a box, one value outside it) multiply the
// mask's value. Both are set for each paint (SetPaint) and cost nothing
// while the paint is opaque and unmasked. A clip kept as coverage (device
// pixels over a box, 0 outside it) multiplies it too while it is set
// (SetClip).

#include <agg_basics.h>
#include <agg_color_gray.h>
#include <agg_pixfmt_gray.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_p.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

// A soft mask in device pixels: `values` over the box x1..x2, y1..y2
// (inclusive, rows of x2 - x1 + 1 bytes), `outside` everywhere else.
struct SoftMaskPixels {
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
    std::uint8_t outside = 0;
    std::vector<std::uint8_t> values;

    bool Inside(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
    const std::uint8_t* Row(int y) const { return values.data() + std::size_t(y - y1) * unsigned(x2 - x1 + 1); }
    std::uint8_t At(int x, int y) const { return Inside(x, y) ? Row(y)[x - x1] : outside; }
};

class ClipMask {
public:
    typedef agg::int8u cover_type;
    enum cover_scale_e { cover_shift = 8, cover_none = 0, cover_full = 255 };

    // Opens the mask for a device of width x height pixels and starts the
    // count of written bytes again.
    void Reset(unsigned width, unsigned height)
    {
        m_width = int(std::min<unsigned>(width, INT32_MAX));
        m_height = int(std::min<unsigned>(height, INT32_MAX));
        m_depth = 0;
        m_top = nullptr;
        m_written = 0;
        m_alpha = cover_full;
        m_soft = nullptr;
        m_clip = nullptr;
        m_plain = true;
    }

    // Drops every layer and the memory they hold; the count stays.
    void Release()
    {
        m_depth = 0;
        m_top = nullptr;
        Update();
        m_layers.clear();
        m_layers.shrink_to_fit();
    }

    bool IsOpen() const { return m_depth == 0; }

    // The opacity (0 to 255) and soft mask (none: null) of the paint that
    // follows; the caller keeps the soft mask alive while it is set.
    void SetPaint(cover_type alpha, const SoftMaskPixels* soft)
    {
        m_alpha = alpha;
        m_soft = soft;
        Update();
    }
    cover_type PaintAlpha() const { return m_alpha; }
    const SoftMaskPixels* PaintSoftMask() const { return m_soft; }
    // Nothing but the pattern layers (if any) is applied.
    bool PaintOpaque() const { return m_alpha == cover_full && !m_soft && !m_clip; }
    // The coverage of the clip the paint runs under (none: null); the
    // caller keeps it alive while it is set.
    void SetClip(const SoftMaskPixels* clip)
    {
        m_clip = clip;
        Update();
    }
    const SoftMaskPixels* Clip() const { return m_clip; }
    // The layers closing the mask: 0 when open.
    std::size_t Depth() const { return m_depth; }

    // Closes the mask to the coverage of the rasterizer's shape (device
    // pixels, fill rule and gamma as set), within the current layer's box
    // and times its coverage.
    template <class Ras> void Push(Ras& ras)
    {
        if (m_layers.size() <= m_depth)
            m_layers.resize(m_depth + 1);
        const Layer* outer = m_depth > 0 ? &m_layers[m_depth - 1] : nullptr;
        Layer& layer = m_layers[m_depth];
        int x1 = 0, y1 = 0, x2 = m_width - 1, y2 = m_height - 1;
        if (outer) {
            x1 = outer->x1, y1 = outer->y1, x2 = outer->x2, y2 = outer->y2;
        }
        if (ras.rewind_scanlines()) {
            x1 = std::max(x1, ras.min_x());
            y1 = std::max(y1, ras.min_y());
            x2 = std::min(x2, ras.max_x());
            y2 = std::min(y2, ras.max_y());
        } else {
            x2 = x1 - 1;
        }
        if (x2 < x1 || y2 < y1) {
            x1 = y1 = 0;
            x2 = y2 = -1;
        }
        layer.x1 = x1, layer.y1 = y1, layer.x2 = x2, layer.y2 = y2;
        const unsigned w = unsigned(x2 - x1 + 1), h = unsigned(y2 - y1 + 1);
        layer.covers.assign(std::size_t(w) * h, 0);
        m_written += std::uint64_t(w) * h;
        ++m_depth;
        m_top = &layer;
        Update();
        if (w == 0 || h == 0)
            return;

        agg::rendering_buffer rows(layer.covers.data(), w, h, int(w));
        agg::pixfmt_gray8 pixels(rows);
        Shifted shifted(pixels, x1, y1);
        agg::renderer_base<Shifted> base(shifted);
        base.clip_box(x1, y1, x2, y2);
        agg::renderer_scanline_aa_solid<agg::renderer_base<Shifted>> solid(base);
        solid.color(agg::gray8(255, 255));
        agg::scanline_p8 sl;
        agg::render_scanlines(ras, sl, solid);
        if (!outer)
            return;
        for (int y = y1; y <= y2; ++y) {
            std::uint8_t* row = layer.covers.data() + std::size_t(y - y1) * w;
            const std::uint8_t* from = outer->Row(y) + (x1 - outer->x1);
            for (unsigned i = 0; i < w; ++i)
                row[i] = std::uint8_t((row[i] * from[i] + cover_full) >> cover_shift);
        }
        m_written += std::uint64_t(w) * h;
    }

    // The layer below becomes the mask (open below the last).
    void Pop()
    {
        if (m_depth == 0)
            return;
        --m_depth;
        m_top = m_depth > 0 ? &m_layers[m_depth - 1] : nullptr;
        Update();
    }

    // Opens the mask.
    void Open()
    {
        m_depth = 0;
        m_top = nullptr;
        Update();
    }

    // The box (inclusive, device pixels) outside which the mask is 0;
    // false when open or when the mask is 0 everywhere.
    bool Box(int& x1, int& y1, int& x2, int& y2) const
    {
        if (!m_top || m_top->x2 < m_top->x1)
            return false;
        x1 = m_top->x1, y1 = m_top->y1, x2 = m_top->x2, y2 = m_top->y2;
        return true;
    }

    // Mask bytes set (cleared, drawn or combined) since the last Reset.
    std::uint64_t Written() const { return m_written; }

    // --- The alpha mask of agg::pixfmt_amask_adaptor -----------------------------------
    cover_type pixel(int x, int y) const
    {
        if (m_plain)
            return cover_full;
        cover_type v = cover_full;
        if (m_top)
            v = m_top->Inside(x, y) ? m_top->Row(y)[x - m_top->x1] : 0;
        return Paint(v, x, y);
    }
    cover_type combine_pixel(int x, int y, cover_type value) const
    {
        if (m_plain)
            return value;
        return cover_type((cover_full + value * pixel(x, y)) >> cover_shift);
    }
    void fill_hspan(int x, int y, cover_type* dst, int count) const
    {
        if (!m_top)
            std::memset(dst, cover_full, std::size_t(std::max(count, 0)));
        else
            Span(x, y, dst, count,
                 [](cover_type* d, const cover_type* m, int n) { std::memcpy(d, m, std::size_t(n)); });
        if (!m_plain)
            PaintSpan(x, y, dst, count);
    }
    void combine_hspan(int x, int y, cover_type* dst, int count) const
    {
        if (m_plain)
            return;
        if (m_top)
            Span(x, y, dst, count, [](cover_type* d, const cover_type* m, int n) {
                for (int i = 0; i < n; ++i)
                    d[i] = cover_type((cover_full + d[i] * m[i]) >> cover_shift);
            });
        PaintSpan(x, y, dst, count);
    }
    void fill_vspan(int x, int y, cover_type* dst, int count) const
    {
        for (int i = 0; i < count; ++i)
            dst[i] = pixel(x, y + i);
    }
    void combine_vspan(int x, int y, cover_type* dst, int count) const
    {
        if (m_plain)
            return;
        for (int i = 0; i < count; ++i)
            dst[i] = combine_pixel(x, y + i, dst[i]);
    }

private:
    struct Layer {
        // The box, inclusive; empty when x2 < x1.
        int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
        std::vector<std::uint8_t> covers;

        bool Inside(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
        const std::uint8_t* Row(int y) const { return covers.data() + std::size_t(y - y1) * unsigned(x2 - x1 + 1); }
    };

    // The layer's gray buffer addressed in device pixels.
    class Shifted {
    public:
        typedef agg::pixfmt_gray8::color_type color_type;
        typedef agg::pixfmt_gray8::row_data row_data;

        Shifted(agg::pixfmt_gray8& pixels, int x, int y) : m_pixels(pixels), m_x(x), m_y(y) {}
        unsigned width() const { return unsigned(m_x) + m_pixels.width(); }
        unsigned height() const { return unsigned(m_y) + m_pixels.height(); }
        void blend_hline(int x, int y, unsigned len, const color_type& c, agg::int8u cover)
        {
            m_pixels.blend_hline(x - m_x, y - m_y, len, c, cover);
        }
        void blend_solid_hspan(int x, int y, unsigned len, const color_type& c, const agg::int8u* covers)
        {
            m_pixels.blend_solid_hspan(x - m_x, y - m_y, len, c, covers);
        }

    private:
        agg::pixfmt_gray8& m_pixels;
        int m_x, m_y;
    };

    // Applies `inside` to the part of the span in the top layer's box; the
    // rest of the span is masked out.
    template <class F> void Span(int x, int y, cover_type* dst, int count, F inside) const
    {
        const Layer& l = *m_top;
        if (count <= 0)
            return;
        if (y < l.y1 || y > l.y2 || x > l.x2 || x + count - 1 < l.x1) {
            std::memset(dst, 0, std::size_t(count));
            return;
        }
        const int from = std::max(x, l.x1), to = std::min(x + count - 1, l.x2);
        if (from > x)
            std::memset(dst, 0, std::size_t(from - x));
        inside(dst + (from - x), l.Row(y) + (from - l.x1), to - from + 1);
        if (to < x + count - 1)
            std::memset(dst + (to - x + 1), 0, std::size_t(x + count - 1 - to));
    }

    void Update() { m_plain = !m_top && m_alpha == cover_full && !m_soft && !m_clip; }

    static cover_type Times(cover_type a, cover_type b) { return cover_type((cover_full + a * b) >> cover_shift); }

    // v times the clip's coverage and the paint's soft mask at (x, y) and
    // its opacity.
    cover_type Paint(cover_type v, int x, int y) const
    {
        if (m_clip)
            v = Times(v, m_clip->At(x, y));
        if (m_soft)
            v = Times(v, m_soft->At(x, y));
        if (m_alpha != cover_full)
            v = Times(v, m_alpha);
        return v;
    }

    // The span's covers times the pixels of `s`.
    static void Multiply(const SoftMaskPixels& s, int x, int y, cover_type* dst, int count)
    {
        int i = 0;
        if (y >= s.y1 && y <= s.y2 && x + count - 1 >= s.x1 && x <= s.x2) {
            const int from = std::max(x, s.x1), to = std::min(x + count - 1, s.x2);
            for (; x + i < from; ++i)
                dst[i] = Times(dst[i], s.outside);
            const std::uint8_t* row = s.Row(y) + (from - s.x1);
            for (; x + i <= to; ++i)
                dst[i] = Times(dst[i], row[x + i - from]);
        }
        for (; i < count; ++i)
            dst[i] = Times(dst[i], s.outside);
    }

    // The span's covers times the clip's coverage, the paint's soft mask
    // and its opacity.
    void PaintSpan(int x, int y, cover_type* dst, int count) const
    {
        if (count <= 0)
            return;
        if (m_clip)
            Multiply(*m_clip, x, y, dst, count);
        if (m_soft)
            Multiply(*m_soft, x, y, dst, count);
        if (m_alpha != cover_full)
            for (int i = 0; i < count; ++i)
                dst[i] = Times(dst[i], m_alpha);
    }

    int m_width = 0, m_height = 0;
    std::vector<Layer> m_layers;
    std::size_t m_depth = 0;
    const Layer* m_top = nullptr;
    std::uint64_t m_written = 0;
    cover_type m_alpha = cover_full;
    const SoftMaskPixels* m_soft = nullptr;
    const SoftMaskPixels* m_clip = nullptr;
    // Open, opaque and unmasked: every pixel passes unchanged.
    bool m_plain = true;
};

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
