// The renderer's own AGG pieces for shadings: the CMYK pixel format's
// blending, the CMYK Gouraud span generator (channel for channel what AGG's
// RGBA generator gives) and the two-circle radial gradient function, with
// points and triangles far outside the raster.

#include "aggext/agg_color_cmyk.h"
#include "aggext/agg_gradient_radial_shading.h"
#include "aggext/agg_pixfmt_cmyk.h"
#include "aggext/agg_span_gouraud_cmyka.h"

#include <agg_alpha_mask_u8.h>
#include <agg_color_rgba.h>
#include <agg_pixfmt_amask_adaptor.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_u.h>
#include <agg_span_allocator.h>
#include <agg_span_gouraud_rgba.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// A CMYK buffer of `width` x 1 pixels, every byte `fill`.
struct Row {
    explicit Row(unsigned width, std::uint8_t fill = 0)
        : bytes(width * 4, fill), rbuf(bytes.data(), width, 1, width * 4)
    {
        pixf.attach(rbuf);
    }
    std::uint8_t at(unsigned x, unsigned channel) const { return bytes[4 * x + channel]; }

    std::vector<std::uint8_t> bytes;
    agg::rendering_buffer rbuf;
    agg::pixfmt_cmyk32 pixf;
};

TEST(CmykPixelFormat, SolidSpansBlendByCoverage)
{
    const struct {
        std::uint8_t stored;
        agg::cmyka8 color;
        std::uint8_t cover;
        std::uint8_t expected; // every channel
    } cases[] = {
        {0, agg::cmyka8(200, 200, 200, 200, 255), 255, 200}, // alpha (255 x 256) >> 8 = 255 copies
        {0, agg::cmyka8(200, 200, 200, 200, 255), 127, 99},  // alpha 127: (200 x 127) >> 8
        {200, agg::cmyka8(0, 0, 0, 0, 255), 128, 100},       // alpha 128, a negative difference floored
        {200, agg::cmyka8(0, 0, 0, 0, 255), 0, 200},         // no coverage, no change
        {10, agg::cmyka8(90, 90, 90, 90, 0), 255, 10},       // a transparent colour paints nothing
        {0, agg::cmyka8(255, 255, 255, 255, 128), 255, 127}, // colour alpha 128 at full coverage
        {255, agg::cmyka8(0, 0, 0, 0, 1), 255, 254},         // alpha 1: floor(-255 / 256) is -1
        {1, agg::cmyka8(0, 0, 0, 0, 255), 254, 0},           // alpha 254 from 1 to 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.expected));
        Row solid(3, c.stored);
        const std::uint8_t covers[3] = {c.cover, c.cover, c.cover};
        solid.pixf.blend_solid_hspan(0, 0, 3, c.color, covers);
        Row line(3, c.stored);
        line.pixf.blend_hline(0, 0, 3, c.color, c.cover);
        Row vertical(3, c.stored);
        vertical.pixf.blend_solid_vspan(1, 0, 1, c.color, covers);
        Row colours(3, c.stored);
        const agg::cmyka8 spans[3] = {c.color, c.color, c.color};
        colours.pixf.blend_color_hspan(0, 0, 3, spans, covers, 0);
        Row single(3, c.stored);
        single.pixf.blend_color_hspan(0, 0, 3, spans, nullptr, c.cover);
        for (unsigned x = 0; x < 3; ++x) {
            for (unsigned k = 0; k < 4; ++k) {
                EXPECT_EQ(solid.at(x, k), c.expected);
                EXPECT_EQ(line.at(x, k), c.expected);
                EXPECT_EQ(colours.at(x, k), c.expected);
                EXPECT_EQ(single.at(x, k), c.expected);
            }
        }
        EXPECT_EQ(vertical.at(1, 2), c.expected);
    }
}

TEST(CmykPixelFormat, ChannelsKeepTheirOrderAndCoveragesApplyPerPixel)
{
    Row row(4);
    const agg::cmyka8 colors[4] = {agg::cmyka8(10, 20, 30, 40), agg::cmyka8(50, 60, 70, 80, 0),
                                   agg::cmyka8(255, 255, 255, 255), agg::cmyka8(1, 2, 3, 4)};
    const std::uint8_t covers[4] = {255, 255, 127, 0};
    row.pixf.blend_color_hspan(0, 0, 4, colors, covers, 255);
    const std::uint8_t expected[16] = {10, 20, 30, 40, 0, 0, 0, 0, 126, 126, 126, 126, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(expected, expected + 16), row.bytes);
    const agg::cmyka8 p = row.pixf.pixel(0, 0);
    EXPECT_EQ(p.k, 40);

    // Through AGG's base renderer, which clips and draws lines with them.
    Row base(4);
    agg::renderer_base<agg::pixfmt_cmyk32> ren(base.pixf);
    ren.blend_vline(1, -5, 5, agg::cmyka8(9, 8, 7, 6), 255);
    ren.copy_hline(2, 0, 10, agg::cmyka8(1, 1, 1, 1));
    EXPECT_EQ(base.at(1, 0), 9);
    EXPECT_EQ(base.at(3, 3), 1);
    EXPECT_EQ(base.at(0, 0), 0);

    // The format under the names the renderer spells it with.
    std::vector<std::uint8_t> bytes(8, 0);
    agg::row_accessor<unsigned char> rows(bytes.data(), 2, 1, 8);
    agg::pixfmt_alpha_blend_cmyk<agg::blender_cmyk<agg::cmyka8, agg::order_cmyk>, agg::row_accessor<unsigned char>>
        spelled(rows);
    spelled.copy_pixel(1, 0, agg::cmyka8(1, 2, 3, 4));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 0, 0, 0, 1, 2, 3, 4}));
}

// The spans of a CMYK and an RGBA Gouraud generator over the same triangle:
// (c, m, y, a) of the one are (r, g, b, a) of the other, and k is compared
// through a second RGBA generator that carries it in r.
void CompareGouraud(const double (&v)[6], const agg::cmyka8 (&colors)[3], double dilation)
{
    agg::span_gouraud_cmyka<agg::cmyka8> cmyk;
    agg::span_gouraud_rgba<agg::rgba8> rgba;
    agg::span_gouraud_rgba<agg::rgba8> black;
    cmyk.colors(colors[0], colors[1], colors[2]);
    rgba.colors(agg::rgba8(colors[0].c, colors[0].m, colors[0].y, colors[0].a),
                agg::rgba8(colors[1].c, colors[1].m, colors[1].y, colors[1].a),
                agg::rgba8(colors[2].c, colors[2].m, colors[2].y, colors[2].a));
    black.colors(agg::rgba8(colors[0].k, 0, 0, 0), agg::rgba8(colors[1].k, 0, 0, 0), agg::rgba8(colors[2].k, 0, 0, 0));
    for (auto* g :
         {static_cast<agg::span_gouraud<agg::rgba8>*>(&rgba), static_cast<agg::span_gouraud<agg::rgba8>*>(&black)})
        g->triangle(v[0], v[1], v[2], v[3], v[4], v[5], dilation);
    cmyk.triangle(v[0], v[1], v[2], v[3], v[4], v[5], dilation);
    cmyk.prepare();
    rgba.prepare();
    black.prepare();
    const unsigned len = 70;
    std::vector<agg::cmyka8> a(len);
    std::vector<agg::rgba8> b(len), k(len);
    for (int y = -3; y < 64; ++y) {
        cmyk.generate(a.data(), -4, y, len);
        rgba.generate(b.data(), -4, y, len);
        black.generate(k.data(), -4, y, len);
        for (unsigned i = 0; i < len; ++i) {
            ASSERT_EQ(a[i].c, b[i].r) << "y " << y << " x " << i;
            ASSERT_EQ(a[i].m, b[i].g) << "y " << y << " x " << i;
            ASSERT_EQ(a[i].y, b[i].b) << "y " << y << " x " << i;
            ASSERT_EQ(a[i].a, b[i].a) << "y " << y << " x " << i;
            ASSERT_EQ(a[i].k, k[i].r) << "y " << y << " x " << i;
        }
    }
}

TEST(GouraudCmyka, SpansEqualAggsRgbaChannelForChannel)
{
    const double triangles[][6] = {
        {5, 5, 50, 10, 20, 55},              // counter-clockwise
        {5, 5, 20, 55, 50, 10},              // clockwise
        {2, 30, 60, 30, 30, 2},              // two vertices at one y (below)
        {2, 3, 60, 3, 30, 58},               // two vertices at one y (above)
        {10.3, 0.7, 10.4, 60.2, 10.9, 30.5}, // thinner than a pixel
        {0, 0, 60, 60, 30, 30},              // degenerate: all on one line
        {-20, -10, 80, 20, 10, 90},          // reaching beyond the spans
    };
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> byte(0, 255);
    for (const auto& t : triangles) {
        for (double dilation : {0.0, 1.0}) {
            SCOPED_TRACE(testing::Message() << t[0] << "," << t[1] << " " << t[2] << "," << t[3] << " " << t[4] << ","
                                            << t[5] << " dilation " << dilation);
            agg::cmyka8 colors[3];
            for (auto& c : colors)
                c = agg::cmyka8(byte(rng), byte(rng), byte(rng), byte(rng), byte(rng));
            CompareGouraud(t, colors, dilation);
        }
    }
}

TEST(GouraudCmyka, PaintsTrianglesThroughAggsScanlineRenderer)
{
    // A triangle over a 20 x 20 CMYK buffer behind a full alpha mask, as the
    // mesh painter draws it; the colour runs from the left vertex (cyan 0)
    // to the right ones (cyan 200).
    std::vector<std::uint8_t> bytes(20 * 20 * 4, 7);
    agg::rendering_buffer rows(bytes.data(), 20, 20, 80);
    agg::pixfmt_cmyk32 pixf(rows);
    std::vector<std::uint8_t> maskBytes(20 * 20, 255);
    agg::rendering_buffer maskRows(maskBytes.data(), 20, 20, 20);
    agg::amask_no_clip_u8<1u, 0u, agg::one_component_mask_u8> mask(maskRows);
    agg::pixfmt_amask_adaptor<agg::pixfmt_cmyk32, decltype(mask)> masked(pixf, mask);
    agg::renderer_base<decltype(masked)> ren(masked);

    agg::span_gouraud_cmyka<agg::cmyka8> gouraud(agg::cmyka8(0, 50, 0, 90), agg::cmyka8(200, 50, 0, 90),
                                                 agg::cmyka8(200, 50, 0, 90), 0, 10, 20, 0, 20, 20);
    agg::span_allocator<agg::cmyka8> allocator;
    agg::rasterizer_scanline_aa<> ras;
    ras.add_path(gouraud);
    agg::scanline_u8 sl;
    agg::render_scanlines_aa(ras, sl, ren, allocator, gouraud);

    const auto at = [&](int x, int y, int k) { return bytes[(y * 20 + x) * 4 + k]; };
    EXPECT_EQ(at(0, 0, 0), 7);  // outside the triangle
    EXPECT_EQ(at(0, 19, 3), 7); // outside the triangle
    int previous = -1;
    for (int x = 4; x < 19; ++x) {
        EXPECT_EQ(at(x, 10, 1), 50);
        EXPECT_EQ(at(x, 10, 3), 90);
        EXPECT_NEAR(at(x, 10, 0), 200 * (x + 0.5) / 20, 6) << x;
        EXPECT_GE(at(x, 10, 0), previous);
        previous = at(x, 10, 0);
    }
}

TEST(GouraudCmyka, DistantTrianglesGiveClampedSpans)
{
    const double triangles[][6] = {
        {-1e12, -1e12, 1e12, 5, 3, 1e12},
        {1e15, 0, 1e15 + 1, 1, 1e15, 2},
        {0, 0, 1e-300, 1e300, 1, 1},
        {0, 0, std::numeric_limits<double>::quiet_NaN(), 3, 4, 4},
    };
    for (const auto& t : triangles) {
        // Yellow and alpha are the same at the three vertices, so they must
        // come out unchanged wherever the span lies; a position or step
        // that overflowed would show as another value.
        agg::span_gouraud_cmyka<agg::cmyka8> g(agg::cmyka8(0, 255, 20, 200, 255), agg::cmyka8(255, 0, 20, 100, 255),
                                               agg::cmyka8(128, 128, 20, 0, 255), t[0], t[1], t[2], t[3], t[4], t[5],
                                               1.0);
        g.prepare();
        std::vector<agg::cmyka8> span(64);
        for (int y : {INT_MIN / 2, -5, 0, 3, INT_MAX / 2}) {
            for (int x : {INT_MIN / 2, -100000, 0, INT_MAX / 2}) {
                g.generate(span.data(), x, y, 64);
                for (const agg::cmyka8& c : span) {
                    ASSERT_EQ(c.y, 20) << x << "," << y;
                    ASSERT_EQ(c.a, 255) << x << "," << y;
                }
            }
        }
    }
}

TEST(RadialShadingGradient, RadiiOfTheCircleFamily)
{
    // Circle 0 through circle 1's centre moves one unit inwards.
    agg::gradient_radial_shading touching(0, 0, 10, 10, 0, 0);
    EXPECT_EQ(touching.start_radius(), 159);
    EXPECT_EQ(touching.end_radius(), 0);

    // Concentric circles of radii 16 and 160 (1/16 units).
    agg::gradient_radial_shading nested(0, 0, 1, 0, 0, 10);
    EXPECT_EQ(nested.calculate(80, 0, 0), 80);
    EXPECT_EQ(nested.calculate(0, 0, 0), 0);
    EXPECT_EQ(nested.calculate(0, -160, 0), 160);
    EXPECT_EQ(nested.calculate(200, 0, 0), 200);

    // The larger circle first: nested with r1 <= r0 takes the smaller
    // parameter.
    agg::gradient_radial_shading shrinking(0, 0, 10, 0, 0, 1);
    EXPECT_EQ(shrinking.calculate(80, 0, 0), 80);

    // Side by side: no circle of the family passes through (0, 160).
    agg::gradient_radial_shading apart(0, 0, 1, 20, 0, 2);
    EXPECT_EQ(apart.calculate(0, 160, 0), INT_MIN);
    // Inside the end circle the smaller parameter's circle colours the
    // point; outside it and without extension the larger one's.
    // point; outside it and without extension the larger one's. (The
    // circle through the end centre has t = 0.905 and radius 30.5.)
    EXPECT_EQ(apart.calculate(320, 0, 0), 30);
    EXPECT_EQ(apart.calculate(330, 0, 0), 31);
    EXPECT_EQ(apart.calculate(400, 0, 0), 38);
    EXPECT_EQ(apart.calculate(0, 0, 0), 17);
    agg::gradient_radial_shading extended(0, 0, 1, 20, 0, 2);
    extended.extend(true);
    EXPECT_TRUE(extended.extend());
    EXPECT_EQ(extended.calculate(320, 0, 0), 34);
    EXPECT_EQ(extended.calculate(0, 0, 0), 17);
}

TEST(RadialShadingGradient, DistantPointsAndCirclesStayInRange)
{
    const double circles[][6] = {
        {0, 0, 1, 20, 0, 2},
        {0, 0, 1e12, 1e12, 0, 1},
        {-1e300, 0, 0, 1e300, 0, 1e300},
        {0, 0, 0, 0, 0, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0, 1, 0, 0, 2},
    };
    for (const auto& c : circles) {
        for (bool extend : {false, true}) {
            agg::gradient_radial_shading g(c[0], c[1], c[2], c[3], c[4], c[5]);
            g.extend(extend);
            for (int x : {INT_MIN, -1, 0, 7, INT_MAX}) {
                for (int y : {INT_MIN, 0, INT_MAX}) {
                    const int r = g.calculate(x, y, 0);
                    EXPECT_TRUE(r == INT_MIN || r >= -2 * (1 << 30)) << r;
                }
            }
        }
    }
}

} // namespace
