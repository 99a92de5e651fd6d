#pragma once
// Stencil-mask drawing: an accessor over one-bit mask rows and span
// generators that paint a fill colour through the mask, nearest neighbour or
// resampled with AGG's filter table, for gray, RGB and CMYK targets.
//
// The source is any type with width(), height() and bit(x, y) (the sample at
// column x of row y, most significant bit first; positions inside the mask
// only). The accessor clamps every position into the mask, so edge samples
// repeat outside it. The paint value says which samples paint: 0 paints
// where the sample is 0, any other value where it is 1.

#include "aggext/agg_color_cmyk.h"
#include "aggext/agg_span_image_filter_cmyk.h"

#include <agg_basics.h>
#include <agg_color_gray.h>
#include <agg_color_rgba.h>
#include <agg_image_filters.h>
#include <agg_span_image_filter.h>
#include <agg_span_interpolator_linear.h>

#include <cstddef>

namespace agg {

template <class PixFmt, class Source> class image_mask_accessor {
public:
    typedef PixFmt pixfmt_type;
    typedef Source source_type;

    image_mask_accessor() : m_source(0), m_x(0), m_x0(0), m_y(0) {}
    explicit image_mask_accessor(const source_type& source) : m_source(&source), m_x(0), m_x0(0), m_y(0) {}
    void attach(const source_type& source) { m_source = &source; }
    unsigned width() const { return unsigned(m_source->width()); }
    unsigned height() const { return unsigned(m_source->height()); }
    // The rows of one-bit samples when the source holds them all (stride
    // bytes a row, packed most significant bit first), else 0.
    const int8u* packed_rows() const
    {
        return m_source->components() * m_source->bits() == 1 && m_source->complete() ? m_source->data() : 0;
    }
    std::size_t stride() const { return std::size_t(m_source->stride()); }

    // The accessor holds no pixel pointer: it stands at a position whose
    // sample `bit()` reads. The returned pointer is not to be read.
    const int8u* span(int x, int y, unsigned)
    {
        m_x = m_x0 = x;
        m_y = y;
        return 0;
    }
    const int8u* next_x()
    {
        ++m_x;
        return 0;
    }
    const int8u* next_y()
    {
        ++m_y;
        m_x = m_x0;
        return 0;
    }

    // The sample at the clamped position: 0 or 1.
    unsigned bit() const
    {
        const int w = int(m_source->width()), h = int(m_source->height());
        if (w <= 0 || h <= 0)
            return 0;
        const int x = m_x < 0 ? 0 : (m_x >= w ? w - 1 : m_x);
        const int y = m_y < 0 ? 0 : (m_y >= h ? h - 1 : m_y);
        return m_source->bit(unsigned(x), unsigned(y)) ? 1u : 0u;
    }

private:
    const source_type* m_source;
    int m_x;
    int m_x0;
    int m_y;
};

namespace detail_image_mask {

inline unsigned paint_alpha(unsigned bit, int16u paint_value)
{
    return (bit != 0) == (paint_value != 0) ? 255u : 0u;
}

// The weights AGG's affine resampling gives the samples under one pixel's
// footprint, over packed one-bit rows: `ones` sums those of the 1 samples,
// `total` all of them. The walk is AGG's (the first step in each direction
// always taken, every further one while the weight index stays below the
// filter's scale; positions clamped into the grid), so the sums are those
// its generators form. A footprint without a 1 sample is found from its
// bytes and not walked: `walked` false, both sums 0.
struct footprint {
    long ones;
    long total;
    bool walked;
};

inline footprint footprint_weights(const int8u* rows, std::size_t stride, int w, int h, const int16* weights,
                                   int filter_scale, int rx_inv, int ry_inv, int x_lr, int y_lr, int x_hr2, int y_hr2)
{
    int columns = 1, count_rows = 1;
    for (int hr = x_hr2 + rx_inv; hr < filter_scale; hr += rx_inv)
        ++columns;
    for (int hr = y_hr2 + ry_inv; hr < filter_scale; hr += ry_inv)
        ++count_rows;
    const auto clamp = [](int v, int n) { return v < 0 ? 0 : (v >= n ? n - 1 : v); };
    const int x0 = clamp(x_lr, w), x1 = clamp(x_lr + columns - 1, w);
    const int y0 = clamp(y_lr, h), y1 = clamp(y_lr + count_rows - 1, h);
    bool any = false;
    for (int r = y0; r <= y1 && !any; ++r) {
        const int8u* row = rows + std::size_t(r) * stride;
        for (int b = x0 >> 3; b <= x1 >> 3; ++b) {
            unsigned byte = row[b];
            if (b == x0 >> 3)
                byte &= 0xFFu >> (x0 & 7);
            if (b == x1 >> 3)
                byte &= (0xFFu << (7 - (x1 & 7))) & 0xFFu;
            if (byte) {
                any = true;
                break;
            }
        }
    }
    footprint f = {0, 0, false};
    if (!any)
        return f;
    f.walked = true;
    int y_hr = y_hr2;
    for (int r = 0; r < count_rows; ++r, y_hr += ry_inv) {
        const int weight_y = weights[y_hr];
        const int8u* row = rows + std::size_t(clamp(y_lr + r, h)) * stride;
        int x_hr = x_hr2;
        for (int c = 0; c < columns; ++c, x_hr += rx_inv) {
            const int weight = (weight_y * weights[x_hr] + image_filter_scale / 2) >> image_filter_shift;
            const int xi = clamp(x_lr + c, w);
            if ((row[xi >> 3] >> (7 - (xi & 7))) & 1)
                f.ones += weight;
            f.total += weight;
        }
    }
    return f;
}

// AGG's affine resampling loop over a span with packed one-bit rows,
// handing each pixel's footprint weights to `store(color, footprint)`.
template <class Base, class Color, class Store>
void generate_bilevel(Base& base, int rx, int ry, int rx_inv, int ry_inv, Color* span, int x, int y, unsigned len,
                      Store store)
{
    const int8u* rows = base.source().packed_rows();
    const std::size_t stride = base.source().stride();
    const int w = int(base.source().width()), h = int(base.source().height());
    base.interpolator().begin(x + base.filter_dx_dbl(), y + base.filter_dy_dbl(), len);
    const int diameter = base.filter().diameter();
    const int filter_scale = diameter << image_subpixel_shift;
    const int radius_x = (diameter * rx) >> 1;
    const int radius_y = (diameter * ry) >> 1;
    const int16* weights = base.filter().weight_array();
    do {
        base.interpolator().coordinates(&x, &y);
        x += base.filter_dx_int() - radius_x;
        y += base.filter_dy_int() - radius_y;
        const int y_hr2 = ((image_subpixel_mask - (y & image_subpixel_mask)) * ry_inv) >> image_subpixel_shift;
        const int x_hr2 = ((image_subpixel_mask - (x & image_subpixel_mask)) * rx_inv) >> image_subpixel_shift;
        store(*span, footprint_weights(rows, stride, w, h, weights, filter_scale, rx_inv, ry_inv,
                                       x >> image_subpixel_shift, y >> image_subpixel_shift, x_hr2, y_hr2));
        ++span;
        ++base.interpolator();
    } while (--len);
}

} // namespace detail_image_mask

// Nearest neighbour: the fill colour, opaque where the sample under the
// pixel centre paints, transparent elsewhere.
template <class Accessor, class ColorT, class Interpolator = span_interpolator_linear<trans_affine, 8>>
class span_image_mask_filter_nn : public span_image_filter<Accessor, Interpolator> {
public:
    typedef Accessor source_type;
    typedef ColorT color_type;
    typedef Interpolator interpolator_type;
    typedef span_image_filter<source_type, interpolator_type> base_type;

    span_image_mask_filter_nn() : m_paint_value(0) {}
    span_image_mask_filter_nn(source_type& src, interpolator_type& inter, const color_type& color, int16u paint_value)
        : base_type(src, inter, 0), m_color(color), m_paint_value(paint_value)
    {
        m_color.a = 255;
    }

    void generate(color_type* span, int x, int y, unsigned len)
    {
        base_type::interpolator().begin(x + base_type::filter_dx_dbl(), y + base_type::filter_dy_dbl(), len);
        do {
            base_type::interpolator().coordinates(&x, &y);
            base_type::source().span(x >> image_subpixel_shift, y >> image_subpixel_shift, 1);
            *span = m_color;
            span->a = typename color_type::value_type(
                detail_image_mask::paint_alpha(base_type::source().bit(), m_paint_value));
            ++span;
            ++base_type::interpolator();
        } while (--len);
    }

private:
    color_type m_color;
    int16u m_paint_value;
};

// Resampled: the fill colour with the filter-weighted share of painting
// samples under the pixel as its alpha.
template <class Accessor, class ColorT>
class span_image_mask_resample_affine : public span_image_resample_affine<Accessor> {
public:
    typedef Accessor source_type;
    typedef ColorT color_type;
    typedef span_image_resample_affine<source_type> base_type;
    typedef typename base_type::interpolator_type interpolator_type;

    span_image_mask_resample_affine() : m_paint_value(0) {}
    span_image_mask_resample_affine(source_type& src, interpolator_type& inter, image_filter_lut& filter,
                                    const color_type& color, int16u paint_value)
        : base_type(src, inter, filter), m_color(color), m_paint_value(paint_value)
    {
        m_color.a = 255;
    }

    void generate(color_type* span, int x, int y, unsigned len)
    {
        const color_type color = m_color;
        const int16u paint = m_paint_value;
        if (this->source().packed_rows()) {
            // The walk's sum is 255 x the weight of the 1 samples.
            detail_image_mask::generate_bilevel(
                *this, this->m_rx, this->m_ry, this->m_rx_inv, this->m_ry_inv, span, x, y, len,
                [color, paint](color_type& c, const detail_image_mask::footprint& f) {
                    long v = f.total > 0 ? 255 * f.ones / f.total : 0;
                    v = v < 0 ? 0 : (v > 255 ? 255 : v);
                    c = color;
                    c.a = typename color_type::value_type(paint != 0 ? unsigned(v) : 255u - unsigned(v));
                });
            return;
        }
        detail_image_resample::generate<1>(
            *this, this->m_ry, this->m_rx, this->m_ry_inv, this->m_rx_inv, span, x, y, len,
            [](const int8u*, source_type& source, long* fg, int weight) {
                fg[0] += long(source.bit() * 255u) * weight;
            },
            [color, paint](color_type& c, const unsigned* v) {
                c = color;
                c.a = typename color_type::value_type(paint != 0 ? v[0] : 255u - v[0]);
            });
    }

private:
    color_type m_color;
    int16u m_paint_value;
};

// Resampled one-bit image of two colours (`zero` and `one`, N bytes each in
// the target's pixel order): each channel the filter-weighted mean of the
// two colours by the samples under the pixel, opaque; the sums AGG's
// resampling generators form over the two colours' pixels, from the sample
// weights alone. `Store` sets a colour from N channels as those generators
// do. The accessor must have packed rows.
template <class Accessor, class ColorT, unsigned N, class Store>
class span_image_bilevel_resample_affine : public span_image_resample_affine<Accessor> {
public:
    typedef Accessor source_type;
    typedef ColorT color_type;
    typedef span_image_resample_affine<source_type> base_type;
    typedef typename base_type::interpolator_type interpolator_type;

    span_image_bilevel_resample_affine(source_type& src, interpolator_type& inter, image_filter_lut& filter,
                                       const int8u* zero, const int8u* one)
        : base_type(src, inter, filter)
    {
        for (unsigned i = 0; i < N; ++i)
            m_zero[i] = zero[i], m_one[i] = one[i];
    }

    void generate(color_type* span, int x, int y, unsigned len)
    {
        detail_image_mask::generate_bilevel(
            *this, this->m_rx, this->m_ry, this->m_rx_inv, this->m_ry_inv, span, x, y, len,
            [this](color_type& c, const detail_image_mask::footprint& f) {
                unsigned v[N];
                for (unsigned i = 0; i < N; ++i) {
                    if (!f.walked) {
                        v[i] = m_zero[i];
                        continue;
                    }
                    long s = long(m_zero[i]) * (f.total - f.ones) + long(m_one[i]) * f.ones;
                    s = f.total > 0 ? s / f.total : 0;
                    v[i] = unsigned(s < 0 ? 0 : (s > 255 ? 255 : s));
                }
                Store()(c, v);
            });
    }

private:
    int8u m_zero[N];
    int8u m_one[N];
};

namespace detail_image_mask {
struct store_gray {
    void operator()(gray8& c, const unsigned* v) const { c = gray8(v[0], 255); }
};
template <class Order> struct store_rgb {
    void operator()(rgba8& c, const unsigned* v) const { c = rgba8(v[Order::R], v[Order::G], v[Order::B], 255); }
};
struct store_cmyk {
    void operator()(cmyka8& c, const unsigned* v) const { c = cmyka8(v[0], v[1], v[2], v[3], 255); }
};
} // namespace detail_image_mask

template <class Accessor>
using span_image_bilevel_resample_gray_affine =
    span_image_bilevel_resample_affine<Accessor, gray8, 1, detail_image_mask::store_gray>;
template <class Accessor, class Order = order_rgb>
using span_image_bilevel_resample_rgb_affine =
    span_image_bilevel_resample_affine<Accessor, rgba8, 3, detail_image_mask::store_rgb<Order>>;
template <class Accessor>
using span_image_bilevel_resample_cmyk_affine =
    span_image_bilevel_resample_affine<Accessor, cmyka8, 4, detail_image_mask::store_cmyk>;

// The generators by target.
template <class Accessor, class Interpolator = span_interpolator_linear<trans_affine, 8>>
class span_image_mask_filter_gray_nn : public span_image_mask_filter_nn<Accessor, gray8, Interpolator> {
public:
    using span_image_mask_filter_nn<Accessor, gray8, Interpolator>::span_image_mask_filter_nn;
};
template <class Accessor, class Interpolator = span_interpolator_linear<trans_affine, 8>>
class span_image_mask_filter_rgb_nn : public span_image_mask_filter_nn<Accessor, rgba8, Interpolator> {
public:
    using span_image_mask_filter_nn<Accessor, rgba8, Interpolator>::span_image_mask_filter_nn;
};
template <class Accessor, class Interpolator = span_interpolator_linear<trans_affine, 8>>
class span_image_mask_filter_cmyk_nn : public span_image_mask_filter_nn<Accessor, cmyka8, Interpolator> {
public:
    using span_image_mask_filter_nn<Accessor, cmyka8, Interpolator>::span_image_mask_filter_nn;
};
template <class Accessor>
class span_image_mask_resample_gray_affine : public span_image_mask_resample_affine<Accessor, gray8> {
public:
    using span_image_mask_resample_affine<Accessor, gray8>::span_image_mask_resample_affine;
};
template <class Accessor>
class span_image_mask_resample_rgb_affine : public span_image_mask_resample_affine<Accessor, rgba8> {
public:
    using span_image_mask_resample_affine<Accessor, rgba8>::span_image_mask_resample_affine;
};
template <class Accessor>
class span_image_mask_resample_cmyk_affine : public span_image_mask_resample_affine<Accessor, cmyka8> {
public:
    using span_image_mask_resample_affine<Accessor, cmyka8>::span_image_mask_resample_affine;
};

} // namespace agg
