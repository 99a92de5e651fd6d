#pragma once
// CMYK pixel format over an AGG row accessor: four bytes a pixel (cyan,
// magenta, yellow, black), no stored alpha. Follows the interface of AGG's
// plain RGB pixel formats so that AGG's base and scanline renderers drive it.

#include "aggext/agg_color_cmyk.h"

#include <agg_basics.h>
#include <agg_rendering_buffer.h>

#include <cstring>

namespace agg {

// Blends with the arithmetic of AGG's plain (non-premultiplied) RGB blender,
// applied to the black channel as to the other three: a stored byte d takes
// d + floor((s - d) * alpha / 256), which stays within 0 to 255.
template <class ColorT = cmyka8, class Order = order_cmyk> struct blender_cmyk {
    typedef ColorT color_type;
    typedef Order order_type;
    typedef typename color_type::value_type value_type;
    typedef typename color_type::calc_type calc_type;
    typedef typename color_type::long_type long_type;

    // `alpha` is the effective opacity 0..255 (colour opacity times cover).
    static AGG_INLINE void blend_pix(value_type* p, const color_type& c, unsigned alpha)
    {
        p[Order::C] = blend_channel(p[Order::C], c.c, alpha);
        p[Order::M] = blend_channel(p[Order::M], c.m, alpha);
        p[Order::Y] = blend_channel(p[Order::Y], c.y, alpha);
        p[Order::K] = blend_channel(p[Order::K], c.k, alpha);
    }

    static AGG_INLINE void copy_pix(value_type* p, const color_type& c)
    {
        p[Order::C] = c.c;
        p[Order::M] = c.m;
        p[Order::Y] = c.y;
        p[Order::K] = c.k;
    }

    // The opacity of colour `a` under coverage `cover`: (a * (cover + 1)) >> 8.
    static AGG_INLINE unsigned alpha_of(unsigned a, unsigned cover) { return (a * (cover + 1)) >> 8; }

private:
    static AGG_INLINE value_type blend_channel(value_type p, value_type c, unsigned alpha)
    {
        // Arithmetic shift of a signed product, as AGG's RGB blender does.
        const long_type delta = (long_type(c) - long_type(p)) * long_type(alpha);
        return value_type(long_type(p) + (delta >> color_type::base_shift));
    }
};

template <class Blender, class RenBuf> class pixfmt_alpha_blend_cmyk {
public:
    typedef RenBuf rbuf_type;
    typedef typename rbuf_type::row_data row_data;
    typedef Blender blender_type;
    typedef typename blender_type::color_type color_type;
    typedef typename blender_type::order_type order_type;
    typedef typename color_type::value_type value_type;
    typedef typename color_type::calc_type calc_type;
    enum base_scale_e {
        base_shift = color_type::base_shift,
        base_scale = color_type::base_scale,
        base_mask = color_type::base_mask,
        pix_width = 4
    };

    pixfmt_alpha_blend_cmyk() : m_rbuf(0) {}
    explicit pixfmt_alpha_blend_cmyk(rbuf_type& rb) : m_rbuf(&rb) {}
    void attach(rbuf_type& rb) { m_rbuf = &rb; }

    AGG_INLINE unsigned width() const { return m_rbuf->width(); }
    AGG_INLINE unsigned height() const { return m_rbuf->height(); }
    AGG_INLINE int stride() const { return m_rbuf->stride(); }

    AGG_INLINE int8u* row_ptr(int y) { return m_rbuf->row_ptr(y); }
    AGG_INLINE const int8u* row_ptr(int y) const { return m_rbuf->row_ptr(y); }
    AGG_INLINE row_data row(int y) const { return m_rbuf->row(y); }

    AGG_INLINE int8u* pix_ptr(int x, int y) { return m_rbuf->row_ptr(y) + x * pix_width; }
    AGG_INLINE const int8u* pix_ptr(int x, int y) const { return m_rbuf->row_ptr(y) + x * pix_width; }

    AGG_INLINE color_type pixel(int x, int y) const
    {
        const value_type* p = pix_ptr(x, y);
        return color_type(p[order_type::C], p[order_type::M], p[order_type::Y], p[order_type::K]);
    }

    AGG_INLINE void copy_pixel(int x, int y, const color_type& c) { blender_type::copy_pix(pix_ptr(x, y), c); }

    AGG_INLINE void blend_pixel(int x, int y, const color_type& c, int8u cover) { blend_one(pix_ptr(x, y), c, cover); }

    void copy_hline(int x, int y, unsigned len, const color_type& c)
    {
        value_type* p = pix_ptr(x, y);
        do {
            blender_type::copy_pix(p, c);
            p += pix_width;
        } while (--len);
    }

    // One colour, one coverage, `len` >= 1 pixels of row y from column x.
    void blend_hline(int x, int y, unsigned len, const color_type& c, int8u cover)
    {
        if (c.is_transparent())
            return;
        value_type* p = pix_ptr(x, y);
        const unsigned alpha = blender_type::alpha_of(c.a, cover);
        if (alpha == base_mask) {
            do {
                blender_type::copy_pix(p, c);
                p += pix_width;
            } while (--len);
        } else {
            do {
                blender_type::blend_pix(p, c, alpha);
                p += pix_width;
            } while (--len);
        }
    }

    // One colour, one coverage byte per pixel.
    void blend_solid_hspan(int x, int y, unsigned len, const color_type& c, const int8u* covers)
    {
        if (c.is_transparent())
            return;
        value_type* p = pix_ptr(x, y);
        do {
            blend_one(p, c, *covers++);
            p += pix_width;
        } while (--len);
    }

    void copy_vline(int x, int y, unsigned len, const color_type& c)
    {
        do {
            blender_type::copy_pix(pix_ptr(x, y++), c);
        } while (--len);
    }

    // One colour, one coverage, `len` >= 1 pixels of column x from row y.
    void blend_vline(int x, int y, unsigned len, const color_type& c, int8u cover)
    {
        if (c.is_transparent())
            return;
        const unsigned alpha = blender_type::alpha_of(c.a, cover);
        do {
            value_type* p = pix_ptr(x, y++);
            if (alpha == base_mask)
                blender_type::copy_pix(p, c);
            else
                blender_type::blend_pix(p, c, alpha);
        } while (--len);
    }

    void blend_solid_vspan(int x, int y, unsigned len, const color_type& c, const int8u* covers)
    {
        if (c.is_transparent())
            return;
        do {
            blend_one(pix_ptr(x, y++), c, *covers++);
        } while (--len);
    }

    void copy_color_vspan(int x, int y, unsigned len, const color_type* colors)
    {
        do {
            blender_type::copy_pix(pix_ptr(x, y++), *colors++);
        } while (--len);
    }

    void blend_color_vspan(int x, int y, unsigned len, const color_type* colors, const int8u* covers, int8u cover)
    {
        do {
            blend_one(pix_ptr(x, y++), *colors++, covers ? *covers++ : cover);
        } while (--len);
    }

    // Copies `len` pixels of a row of another buffer of this format.
    template <class RenBuf2> void copy_from(const RenBuf2& from, int xdst, int ydst, int xsrc, int ysrc, unsigned len)
    {
        const int8u* p = from.row_ptr(ysrc);
        if (p)
            std::memmove(m_rbuf->row_ptr(xdst, ydst, len) + xdst * pix_width, p + xsrc * pix_width, len * pix_width);
    }

    static AGG_INLINE void make_pix(int8u* p, const color_type& c) { blender_type::copy_pix(p, c); }

    void copy_color_hspan(int x, int y, unsigned len, const color_type* colors)
    {
        value_type* p = pix_ptr(x, y);
        do {
            blender_type::copy_pix(p, *colors++);
            p += pix_width;
        } while (--len);
    }

    void blend_color_hspan(int x, int y, unsigned len, const color_type* colors, const int8u* covers, int8u cover)
    {
        value_type* p = pix_ptr(x, y);
        do {
            blend_one(p, *colors++, covers ? *covers++ : cover);
            p += pix_width;
        } while (--len);
    }

private:
    static AGG_INLINE void blend_one(value_type* p, const color_type& c, unsigned cover)
    {
        if (c.is_transparent())
            return;
        const unsigned alpha = blender_type::alpha_of(c.a, cover);
        if (alpha == base_mask)
            blender_type::copy_pix(p, c);
        else
            blender_type::blend_pix(p, c, alpha);
    }

    rbuf_type* m_rbuf;
};

typedef blender_cmyk<cmyka8, order_cmyk> blender_cmyk8;
typedef pixfmt_alpha_blend_cmyk<blender_cmyk8, rendering_buffer> pixfmt_cmyk32;

} // namespace agg
