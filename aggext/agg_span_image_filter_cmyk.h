#pragma once
// Image span generators that AGG lacks: the CMYK counterparts of AGG's
// nearest-neighbour, bilinear and affine resampling RGB generators, and nearest-
// neighbour generators for gray-alpha and CMYK-alpha sources (glyph images),
// with the read-side pixel formats of those two sources.
//
// The resampling arithmetic is AGG's step for step: positions in 1/256
// pixel, weights from the filter table in 1/16384, (row weight x column
// weight + 8192) >> 14 per source pixel, sums divided by the total weight and
// clamped to 0..255.

#include "aggext/agg_color_cmyk.h"

#include <agg_basics.h>
#include <agg_color_gray.h>
#include <agg_image_filters.h>
#include <agg_span_image_filter.h>

namespace agg {

// Byte offsets of the channels of the alpha-carrying sources.
struct order_graya {
    enum graya_e { V = 0, A = 1, N = 2 };
};
struct order_cmyka {
    enum cmyka_e { C = 0, M = 1, Y = 2, K = 3, A = 4, N = 5 };
};

namespace detail_image_source {

// A pixel format that only reads: pix_width bytes a pixel over a rendering
// buffer, for AGG's image accessors.
template <class ColorT, class Order, unsigned PixWidth, class RenBuf> class pixfmt_read {
public:
    typedef RenBuf rbuf_type;
    typedef ColorT color_type;
    typedef Order order_type;
    typedef typename color_type::value_type value_type;
    enum base_scale_e { pix_width = PixWidth };

    pixfmt_read() : m_rbuf(0) {}
    explicit pixfmt_read(rbuf_type& rb) : m_rbuf(&rb) {}
    void attach(rbuf_type& rb) { m_rbuf = &rb; }

    unsigned width() const { return m_rbuf->width(); }
    unsigned height() const { return m_rbuf->height(); }
    int stride() const { return m_rbuf->stride(); }
    const int8u* pix_ptr(int x, int y) const { return m_rbuf->row_ptr(y) + x * int(pix_width); }

protected:
    rbuf_type* m_rbuf;
};

} // namespace detail_image_source

// Gray and opacity, two bytes a pixel (value, alpha).
template <class RenBuf>
class pixfmt_alpha_blend_graya : public detail_image_source::pixfmt_read<gray8, order_graya, 2, RenBuf> {
    typedef detail_image_source::pixfmt_read<gray8, order_graya, 2, RenBuf> base;

public:
    pixfmt_alpha_blend_graya() {}
    explicit pixfmt_alpha_blend_graya(RenBuf& rb) : base(rb) {}
    static void make_pix(int8u* p, const gray8& c)
    {
        p[order_graya::V] = c.v;
        p[order_graya::A] = c.a;
    }
};

// CMYK and opacity, five bytes a pixel (c, m, y, k, alpha).
template <class RenBuf>
class pixfmt_alpha_blend_cmyka : public detail_image_source::pixfmt_read<cmyka8, order_cmyka, 5, RenBuf> {
    typedef detail_image_source::pixfmt_read<cmyka8, order_cmyka, 5, RenBuf> base;

public:
    pixfmt_alpha_blend_cmyka() {}
    explicit pixfmt_alpha_blend_cmyka(RenBuf& rb) : base(rb) {}
    static void make_pix(int8u* p, const cmyka8& c)
    {
        p[order_cmyka::C] = c.c;
        p[order_cmyka::M] = c.m;
        p[order_cmyka::Y] = c.y;
        p[order_cmyka::K] = c.k;
        p[order_cmyka::A] = c.a;
    }
};

namespace detail_image_resample {

// AGG's affine resampling loop over `N` channels. For every device pixel the
// footprint is walked through the accessor's span / next_x / next_y calls;
// `read(ptr, source, fg, weight)` adds the weighted channels of the source
// pixel the accessor stands at (ptr is what the accessor returned). `store`
// receives the channels, each divided by the total weight and clamped to
// 0..255.
template <unsigned N, class Base, class Color, class Read, class Store>
void generate(Base& base, int ry, int rx, int ry_inv, int rx_inv, Color* span, int x, int y, unsigned len, Read read,
              Store store)
{
    base.interpolator().begin(x + base.filter_dx_dbl(), y + base.filter_dy_dbl(), len);
    const int diameter = base.filter().diameter();
    const int filter_scale = diameter << image_subpixel_shift;
    const int radius_x = (diameter * rx) >> 1;
    const int radius_y = (diameter * ry) >> 1;
    const int len_x_lr = (diameter * rx + image_subpixel_mask) >> image_subpixel_shift;
    const int16* weight_array = base.filter().weight_array();
    do {
        base.interpolator().coordinates(&x, &y);
        x += base.filter_dx_int() - radius_x;
        y += base.filter_dy_int() - radius_y;

        long fg[N];
        for (unsigned i = 0; i < N; ++i)
            fg[i] = 0;
        const int y_lr = y >> image_subpixel_shift;
        int y_hr = ((image_subpixel_mask - (y & image_subpixel_mask)) * ry_inv) >> image_subpixel_shift;
        int total_weight = 0;
        const int x_lr = x >> image_subpixel_shift;
        const int x_hr2 = ((image_subpixel_mask - (x & image_subpixel_mask)) * rx_inv) >> image_subpixel_shift;
        const int8u* ptr = base.source().span(x_lr, y_lr, unsigned(len_x_lr));
        for (;;) {
            const int weight_y = weight_array[y_hr];
            int x_hr = x_hr2;
            for (;;) {
                const int weight = (weight_y * weight_array[x_hr] + image_filter_scale / 2) >> image_filter_shift;
                read(ptr, base.source(), fg, weight);
                total_weight += weight;
                x_hr += rx_inv;
                if (x_hr >= filter_scale)
                    break;
                ptr = base.source().next_x();
            }
            y_hr += ry_inv;
            if (y_hr >= filter_scale)
                break;
            ptr = base.source().next_y();
        }
        unsigned values[N];
        for (unsigned i = 0; i < N; ++i) {
            long v = total_weight > 0 ? fg[i] / total_weight : 0;
            values[i] = unsigned(v < 0 ? 0 : (v > 255 ? 255 : v));
        }
        store(*span, values);
        ++span;
        ++base.interpolator();
    } while (--len);
}

} // namespace detail_image_resample

// CMYK image, nearest neighbour: the four bytes of the source pixel, opaque.
template <class Source, class Interpolator>
class span_image_filter_cmyk_nn : public span_image_filter<Source, Interpolator> {
public:
    typedef Source source_type;
    typedef cmyka8 color_type;
    typedef Interpolator interpolator_type;
    typedef span_image_filter<source_type, interpolator_type> base_type;

    span_image_filter_cmyk_nn() {}
    span_image_filter_cmyk_nn(source_type& src, interpolator_type& inter) : base_type(src, inter, 0) {}

    void generate(color_type* span, int x, int y, unsigned len)
    {
        base_type::interpolator().begin(x + base_type::filter_dx_dbl(), y + base_type::filter_dy_dbl(), len);
        do {
            base_type::interpolator().coordinates(&x, &y);
            const int8u* p = base_type::source().span(x >> image_subpixel_shift, y >> image_subpixel_shift, 1);
            *span = cmyka8(p[order_cmyk::C], p[order_cmyk::M], p[order_cmyk::Y], p[order_cmyk::K], 255);
            ++span;
            ++base_type::interpolator();
        } while (--len);
    }
};

// CMYK image, bilinear: the four channels of the 2 x 2 source pixels about
// the position, weighted by its 1/256-pixel fractions, as AGG's RGB
// bilinear generator weights them.
template <class Source, class Interpolator>
class span_image_filter_cmyk_bilinear : public span_image_filter<Source, Interpolator> {
public:
    typedef Source source_type;
    typedef cmyka8 color_type;
    typedef Interpolator interpolator_type;
    typedef span_image_filter<source_type, interpolator_type> base_type;

    span_image_filter_cmyk_bilinear() {}
    span_image_filter_cmyk_bilinear(source_type& src, interpolator_type& inter) : base_type(src, inter, 0) {}

    void generate(color_type* span, int x, int y, unsigned len)
    {
        base_type::interpolator().begin(x + base_type::filter_dx_dbl(), y + base_type::filter_dy_dbl(), len);
        do {
            int xh, yh;
            base_type::interpolator().coordinates(&xh, &yh);
            xh -= base_type::filter_dx_int();
            yh -= base_type::filter_dy_int();
            const int xl = xh >> image_subpixel_shift, yl = yh >> image_subpixel_shift;
            xh &= image_subpixel_mask;
            yh &= image_subpixel_mask;
            unsigned fg[4] = {0, 0, 0, 0};
            auto add = [&fg](const int8u* p, unsigned weight) {
                for (unsigned i = 0; i < 4; ++i)
                    fg[i] += weight * p[i];
            };
            add(base_type::source().span(xl, yl, 2), (image_subpixel_scale - xh) * (image_subpixel_scale - yh));
            add(base_type::source().next_x(), xh * (image_subpixel_scale - yh));
            add(base_type::source().next_y(), (image_subpixel_scale - xh) * yh);
            add(base_type::source().next_x(), xh * yh);
            const unsigned shift = image_subpixel_shift * 2, half = 1u << (shift - 1);
            *span = cmyka8(int8u((fg[0] + half) >> shift), int8u((fg[1] + half) >> shift),
                           int8u((fg[2] + half) >> shift), int8u((fg[3] + half) >> shift), 255);
            ++span;
            ++base_type::interpolator();
        } while (--len);
    }
};

// CMYK image, affine resampling with a filter table: four weighted channels.
template <class Source> class span_image_resample_cmyk_affine : public span_image_resample_affine<Source> {
public:
    typedef Source source_type;
    typedef cmyka8 color_type;
    typedef span_image_resample_affine<source_type> base_type;
    typedef typename base_type::interpolator_type interpolator_type;

    span_image_resample_cmyk_affine() {}
    span_image_resample_cmyk_affine(source_type& src, interpolator_type& inter, image_filter_lut& filter)
        : base_type(src, inter, filter)
    {
    }

    void generate(color_type* span, int x, int y, unsigned len)
    {
        detail_image_resample::generate<4>(
            *this, this->m_ry, this->m_rx, this->m_ry_inv, this->m_rx_inv, span, x, y, len,
            [](const int8u* p, source_type&, long* fg, int weight) {
                for (unsigned i = 0; i < 4; ++i)
                    fg[i] += long(p[i]) * weight;
            },
            [](color_type& c, const unsigned* v) { c = cmyka8(v[0], v[1], v[2], v[3], 255); });
    }
};

// Gray-alpha source (glyph image), nearest neighbour: value and alpha copied.
template <class Source, class Interpolator>
class span_image_filter_graya_nn : public span_image_filter<Source, Interpolator> {
public:
    typedef Source source_type;
    typedef gray8 color_type;
    typedef Interpolator interpolator_type;
    typedef span_image_filter<source_type, interpolator_type> base_type;

    span_image_filter_graya_nn() {}
    span_image_filter_graya_nn(source_type& src, interpolator_type& inter) : base_type(src, inter, 0) {}

    void generate(color_type* span, int x, int y, unsigned len)
    {
        base_type::interpolator().begin(x + base_type::filter_dx_dbl(), y + base_type::filter_dy_dbl(), len);
        do {
            base_type::interpolator().coordinates(&x, &y);
            const int8u* p = base_type::source().span(x >> image_subpixel_shift, y >> image_subpixel_shift, 1);
            span->v = p[order_graya::V];
            span->a = p[order_graya::A];
            ++span;
            ++base_type::interpolator();
        } while (--len);
    }
};

// CMYK-alpha source (glyph image), nearest neighbour: five bytes copied.
template <class Source, class Interpolator>
class span_image_filter_cmyka_nn : public span_image_filter<Source, Interpolator> {
public:
    typedef Source source_type;
    typedef cmyka8 color_type;
    typedef Interpolator interpolator_type;
    typedef span_image_filter<source_type, interpolator_type> base_type;

    span_image_filter_cmyka_nn() {}
    span_image_filter_cmyka_nn(source_type& src, interpolator_type& inter) : base_type(src, inter, 0) {}

    void generate(color_type* span, int x, int y, unsigned len)
    {
        base_type::interpolator().begin(x + base_type::filter_dx_dbl(), y + base_type::filter_dy_dbl(), len);
        do {
            base_type::interpolator().coordinates(&x, &y);
            const int8u* p = base_type::source().span(x >> image_subpixel_shift, y >> image_subpixel_shift, 1);
            *span =
                cmyka8(p[order_cmyka::C], p[order_cmyka::M], p[order_cmyka::Y], p[order_cmyka::K], p[order_cmyka::A]);
            ++span;
            ++base_type::interpolator();
        } while (--len);
    }
};

} // namespace agg
