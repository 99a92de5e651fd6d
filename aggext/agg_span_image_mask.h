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

namespace agg {

template <class PixFmt, class Source> class image_mask_accessor {
public:
    typedef PixFmt pixfmt_type;
    typedef Source source_type;

    image_mask_accessor() : m_source(0), m_x(0), m_x0(0), m_y(0) {}
    explicit image_mask_accessor(const source_type& source) : m_source(&source), m_x(0), m_x0(0), m_y(0) {}
    void attach(const source_type& source) { m_source = &source; }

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
