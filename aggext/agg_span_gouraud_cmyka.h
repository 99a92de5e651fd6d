#pragma once
// Gouraud span generator for CMYK: AGG's RGBA generator with the channels
// c, m, y, k and a in place of r, g, b and a. The triangle, its colours and
// its dilation are set through AGG's span_gouraud base; prepare() sorts the
// vertices and sets up the three edges, generate() writes one span.
//
// Unlike AGG's RGBA generator, positions and interpolator steps are carried
// in 64 bits and clamped before they return to int, so triangles far from
// the span (or with non-finite coordinates) give clamped colours instead of
// overflowing.

#include "aggext/agg_color_cmyk.h"

#include <agg_basics.h>
#include <agg_span_gouraud.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace agg {

template <class ColorT> class span_gouraud_cmyka : public span_gouraud<ColorT> {
public:
    typedef ColorT color_type;
    typedef typename ColorT::value_type value_type;
    typedef span_gouraud<color_type> base_type;
    typedef typename base_type::coord_type coord_type;
    enum subpixel_scale_e { subpixel_shift = 4, subpixel_scale = 1 << subpixel_shift };

private:
    // Positions in 1/16 pixel are kept within this bound, far beyond any
    // raster, so that differences of two of them fit in 32 bits.
    static constexpr double position_limit = 1 << 29;

    struct cmyka_calc {
        void init(const coord_type& c1, const coord_type& c2)
        {
            m_x1 = c1.x - 0.5;
            m_y1 = c1.y - 0.5;
            m_dx = c2.x - c1.x;
            const double dy = c2.y - c1.y;
            m_1dy = (dy < 1e-5) ? 1e5 : 1.0 / dy;
            m_c1 = c1.color.c;
            m_m1 = c1.color.m;
            m_y1c = c1.color.y;
            m_k1 = c1.color.k;
            m_a1 = c1.color.a;
            m_dc = c2.color.c - m_c1;
            m_dm = c2.color.m - m_m1;
            m_dyc = c2.color.y - m_y1c;
            m_dk = c2.color.k - m_k1;
            m_da = c2.color.a - m_a1;
        }

        void calc(double y)
        {
            double k = (y - m_y1) * m_1dy;
            if (!(k > 0.0)) // NaN included
                k = 0.0;
            if (k > 1.0)
                k = 1.0;
            m_c = m_c1 + iround(m_dc * k);
            m_m = m_m1 + iround(m_dm * k);
            m_y = m_y1c + iround(m_dyc * k);
            m_k = m_k1 + iround(m_dk * k);
            m_a = m_a1 + iround(m_da * k);
            double x = (m_x1 + m_dx * k) * subpixel_scale;
            if (!(x > -position_limit))
                x = -position_limit;
            if (x > position_limit)
                x = position_limit;
            m_x = iround(x);
        }

        double m_x1;
        double m_y1;
        double m_dx;
        double m_1dy;
        int m_c1;
        int m_m1;
        int m_y1c;
        int m_k1;
        int m_a1;
        int m_dc;
        int m_dm;
        int m_dyc;
        int m_dk;
        int m_da;
        int m_c;
        int m_m;
        int m_y;
        int m_k;
        int m_a;
        int m_x;
    };

    // AGG's DDA line interpolator with 14 fraction bits, its accumulator in
    // 64 bits.
    class interpolator {
    public:
        interpolator(int y1, int y2, std::int64_t count) : m_y(y1), m_inc(std::int64_t(y2 - y1) * 16384 / count) {}
        void advance(std::int64_t n) { m_dy += m_inc * n; }
        std::int64_t y() const { return m_y + (m_dy >> 14); }

    private:
        int m_y;
        std::int64_t m_inc;
        std::int64_t m_dy = 0;
    };

    static value_type clamped(std::int64_t v)
    {
        const std::int64_t top = color_type::base_mask;
        return value_type(v < 0 ? 0 : (v > top ? top : v));
    }

public:
    span_gouraud_cmyka() {}
    span_gouraud_cmyka(const color_type& c1, const color_type& c2, const color_type& c3, double x1, double y1,
                       double x2, double y2, double x3, double y3, double d = 0)
        : base_type(c1, c2, c3, x1, y1, x2, y2, x3, y3, d)
    {
    }

    void prepare()
    {
        coord_type coord[3];
        base_type::arrange_vertices(coord);
        const double middle = coord[1].y;
        m_y2 =
            middle > -2147483648.0 && middle < 2147483647.0 ? int(middle) : (middle > 0 ? 2147483647 : -2147483647 - 1);
        m_swap = cross_product(coord[0].x, coord[0].y, coord[2].x, coord[2].y, coord[1].x, coord[1].y) < 0.0;
        m_cmyka1.init(coord[0], coord[2]);
        m_cmyka2.init(coord[0], coord[1]);
        m_cmyka3.init(coord[1], coord[2]);
    }

    void generate(color_type* span, int x, int y, unsigned len)
    {
        m_cmyka1.calc(y);
        const cmyka_calc* pc1 = &m_cmyka1;
        const cmyka_calc* pc2 = &m_cmyka2;
        if (y <= m_y2) {
            m_cmyka2.calc(y + m_cmyka2.m_1dy);
        } else {
            m_cmyka3.calc(y - m_cmyka3.m_1dy);
            pc2 = &m_cmyka3;
        }
        if (m_swap) {
            const cmyka_calc* t = pc2;
            pc2 = pc1;
            pc1 = t;
        }

        std::int64_t nlen = std::llabs(std::int64_t(pc2->m_x) - pc1->m_x);
        if (nlen <= 0)
            nlen = 1;
        interpolator c(pc1->m_c, pc2->m_c, nlen);
        interpolator m(pc1->m_m, pc2->m_m, nlen);
        interpolator yc(pc1->m_y, pc2->m_y, nlen);
        interpolator k(pc1->m_k, pc2->m_k, nlen);
        interpolator a(pc1->m_a, pc2->m_a, nlen);

        // Roll the interpolators back to the span's first pixel.
        std::int64_t start = std::int64_t(pc1->m_x) - std::int64_t(x) * subpixel_scale;
        c.advance(-start);
        m.advance(-start);
        yc.advance(-start);
        k.advance(-start);
        a.advance(-start);
        nlen += start;

        const auto step = [&] {
            c.advance(subpixel_scale);
            m.advance(subpixel_scale);
            yc.advance(subpixel_scale);
            k.advance(subpixel_scale);
            a.advance(subpixel_scale);
            ++span;
            --len;
        };
        const auto write_clamped = [&] {
            span->c = clamped(c.y());
            span->m = clamped(m.y());
            span->y = clamped(yc.y());
            span->k = clamped(k.y());
            span->a = clamped(a.y());
        };

        // Before the long edge the rolled-back values may lie outside 0..255.
        while (len && start > 0) {
            write_clamped();
            step();
            nlen -= subpixel_scale;
            start -= subpixel_scale;
        }
        // Between the edges the values are in range.
        while (len && nlen > 0) {
            span->c = value_type(c.y());
            span->m = value_type(m.y());
            span->y = value_type(yc.y());
            span->k = value_type(k.y());
            span->a = value_type(a.y());
            step();
            nlen -= subpixel_scale;
        }
        // Past the second edge (anti-aliasing and the dilation reach there).
        while (len) {
            write_clamped();
            step();
        }
    }

private:
    bool m_swap = false;
    int m_y2 = 0;
    cmyka_calc m_cmyka1;
    cmyka_calc m_cmyka2;
    cmyka_calc m_cmyka3;
};

} // namespace agg
