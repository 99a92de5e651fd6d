// Patches of patch meshes: the outline source over the patch record, and
// the patch filler into gray, RGB and CMYK buffers (flat patches fill their
// outline exactly, patches of differing corners become smooth gradients,
// pieces interpolate between their corners, hostile patches end cleanly).

#include "DOD/DAL/Rendering/FillPatch.h"
#include "DOD/DAL/Rendering/BezierPatch.h"
#include "DOD/DAL/Rendering/Patch.h"
#include "aggext/agg_pixfmt_cmyk.h"

#include <agg_alpha_mask_u8.h>
#include <agg_pixfmt_amask_adaptor.h>
#include <agg_pixfmt_gray.h>
#include <agg_pixfmt_rgb.h>
#include <agg_renderer_base.h>
#include <agg_rendering_buffer.h>

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using Corvanta::DOD::DAL::Rendering::BezierPatch;
using Corvanta::DOD::DAL::Rendering::FillPatch;
using Corvanta::DOD::DAL::Rendering::Patch;

// The patch of the rectangle (x0, y0) to (x1, y1), its control points
// evenly on straight lines, with corner colours c00, c03, c30, c33 (each
// four components).
Patch Rectangle(double x0, double y0, double x1, double y1, std::vector<std::uint8_t> colors)
{
    Patch p{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            p.x[4 * i + j] = x0 + (x1 - x0) * j / 3;
            p.y[4 * i + j] = y0 + (y1 - y0) * i / 3;
        }
    }
    for (std::size_t k = 0; k < 16 && k < colors.size(); ++k)
        p.colors[k] = colors[k];
    return p;
}

// A buffer of one pixel format with its base renderer.
template <class PixFmt, int Bytes> struct Canvas {
    Canvas(unsigned w, unsigned h, std::uint8_t fill)
        : width(w), height(h), bytes(w * h * Bytes, fill), rbuf(bytes.data(), w, h, int(w * Bytes)), pixf(rbuf),
          ren(pixf)
    {
    }
    std::uint8_t at(unsigned x, unsigned y, unsigned channel = 0) const
    {
        return bytes[(y * width + x) * Bytes + channel];
    }
    void Fill(const Patch& p, int components, int model, double percent)
    {
        FillPatch(&p, ren, components, model, BezierPatch(&p).area(), percent);
    }

    unsigned width, height;
    std::vector<std::uint8_t> bytes;
    agg::rendering_buffer rbuf;
    PixFmt pixf;
    agg::renderer_base<PixFmt> ren;
};
using Gray = Canvas<agg::pixfmt_gray8, 1>;
using Rgb = Canvas<agg::pixfmt_rgb24, 3>;
using Cmyk = Canvas<agg::pixfmt_cmyk32, 4>;

TEST(BezierPatchTest, OutlineRunsAroundTheBoundary)
{
    Patch p{};
    for (int i = 0; i < 16; ++i) {
        p.x[i] = i;
        p.y[i] = 100 + i;
    }
    BezierPatch outline(&p);
    outline.rewind(0);
    // Row and column of each entry, then its command.
    const int expected[14][3] = {{0, 0, 1}, {0, 1, 4}, {0, 2, 4}, {0, 3, 4}, {1, 3, 4}, {2, 3, 4}, {3, 3, 4},
                                 {3, 2, 4}, {3, 1, 4}, {3, 0, 4}, {2, 0, 4}, {1, 0, 4}, {0, 0, 4}, {0, 0, 0}};
    for (const auto& e : expected) {
        double x = -1, y = -1;
        const unsigned cmd = outline.vertex(&x, &y);
        EXPECT_EQ(cmd, unsigned(e[2]));
        if (cmd != BezierPatch::CMD_STOP) {
            EXPECT_EQ(x, 4 * e[0] + e[1]);
            EXPECT_EQ(y, 100 + 4 * e[0] + e[1]);
        }
    }
    double x = 0, y = 0;
    EXPECT_EQ(outline.vertex(&x, &y), unsigned(BezierPatch::CMD_STOP));
    outline.rewind(0);
    EXPECT_EQ(outline.vertex(&x, &y), unsigned(BezierPatch::CMD_MOVE_TO));

    const double corners[5] = {0, 3, 15, 12, 0};
    for (unsigned k = 0; k < 5; ++k) {
        EXPECT_EQ(outline.vertexX(k), corners[k]);
        EXPECT_EQ(outline.vertexY(k), 100 + corners[k]);
    }
}

TEST(BezierPatchTest, AreaOfTheCornerQuadrilateral)
{
    const Patch square = Rectangle(0, 0, 10, 10, {});
    EXPECT_DOUBLE_EQ(BezierPatch(&square).area(), 100);
    // Clockwise or not, and whatever the inner points.
    Patch bulging = Rectangle(10, 10, 0, 0, {});
    bulging.y[1] = -50;
    bulging.x[5] = 70;
    EXPECT_DOUBLE_EQ(BezierPatch(&bulging).area(), 100);
    const Patch line = Rectangle(0, 5, 10, 5, {});
    EXPECT_EQ(BezierPatch(&line).area(), 0);
}

TEST(FillPatchTest, FlatPatchFillsExactlyItsOutline)
{
    // Corner colours within 2 levels of each other: one fill in corner 0's
    // colour.
    const Patch p = Rectangle(2, 3, 12, 9, {200, 10, 20, 30, 201, 11, 21, 31, 199, 12, 22, 32, 201, 10, 20, 30});
    Gray gray(16, 12, 0);
    gray.Fill(p, 1, 20, 0.01);
    Rgb rgb(16, 12, 0);
    rgb.Fill(p, 3, 30, 0.01);
    Cmyk cmyk(16, 12, 0);
    cmyk.Fill(p, 4, 40, 0.01);
    for (unsigned y = 0; y < 12; ++y) {
        for (unsigned x = 0; x < 16; ++x) {
            const bool inside = x >= 2 && x < 12 && y >= 3 && y < 9;
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(gray.at(x, y), inside ? 200 : 0);
            EXPECT_EQ(rgb.at(x, y, 0), inside ? 200 : 0);
            EXPECT_EQ(rgb.at(x, y, 2), inside ? 20 : 0);
            EXPECT_EQ(cmyk.at(x, y, 0), inside ? 200 : 0);
            EXPECT_EQ(cmyk.at(x, y, 3), inside ? 30 : 0);
        }
    }

    // A curved edge: the top boundary bulges up to about y = 1.
    Patch curved = Rectangle(2, 8, 14, 12, {90, 0, 0, 0, 90, 0, 0, 0, 90, 0, 0, 0, 90, 0, 0, 0});
    curved.y[1] = curved.y[2] = -1.33;
    Gray bulge(16, 14, 0);
    bulge.Fill(curved, 1, 20, 0.01);
    EXPECT_EQ(bulge.at(8, 2), 90);
    EXPECT_EQ(bulge.at(8, 0), 0);
    EXPECT_EQ(bulge.at(2, 2), 0);
    EXPECT_EQ(bulge.at(0, 9), 0);
    EXPECT_EQ(bulge.at(8, 11), 90);
    EXPECT_EQ(bulge.at(8, 12), 0);
}

TEST(FillPatchTest, DifferingCornersBecomeASmoothGradient)
{
    // Left corners 0, right corners 255 in the first component; the others
    // run the other way or stay.
    const Patch p = Rectangle(0, 0, 64, 4, {0, 100, 255, 7, 255, 100, 0, 7, 0, 100, 255, 7, 255, 100, 0, 7});
    Gray gray(64, 4, 33);
    gray.Fill(p, 1, 20, 0.01);
    Rgb rgb(64, 4, 33);
    rgb.Fill(p, 3, 30, 0.01);
    Cmyk cmyk(64, 4, 33);
    cmyk.Fill(p, 4, 40, 0.01);
    for (unsigned y = 0; y < 4; ++y) {
        int previous = -1;
        for (unsigned x = 0; x < 64; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const double linear = 255.0 * (x + 0.5) / 64;
            const int v = gray.at(x, y);
            EXPECT_NEAR(v, linear, 6);
            EXPECT_GE(v, previous);
            previous = v;
            EXPECT_EQ(rgb.at(x, y, 0), v);
            EXPECT_EQ(rgb.at(x, y, 1), 100);
            EXPECT_NEAR(rgb.at(x, y, 2), 255 - linear, 6);
            EXPECT_EQ(cmyk.at(x, y, 0), v);
            EXPECT_EQ(cmyk.at(x, y, 1), 100);
            EXPECT_EQ(cmyk.at(x, y, 2), rgb.at(x, y, 2));
            EXPECT_EQ(cmyk.at(x, y, 3), 7);
        }
    }
}

TEST(FillPatchTest, OneSplitInterpolatesEachPieceBetweenItsCorners)
{
    // The size test stops after one split (each piece is a quarter of the
    // whole). The right pieces start at the middle of the top edge and at
    // the centre, 0 and 255 averaging down to 127; each piece then runs
    // between its corners' colours, instead of showing its corner 0's.
    const Patch p = Rectangle(0, 0, 8, 8, {0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0});
    Gray gray(8, 8, 50);
    gray.Fill(p, 1, 20, 25);
    for (unsigned y = 0; y < 8; ++y) {
        int previous = -1;
        for (unsigned x = 0; x < 8; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const int v = gray.at(x, y);
            EXPECT_NEAR(v, 255.0 * (x + 0.5) / 8, 10);
            EXPECT_GT(v, previous);
            previous = v;
        }
    }
}

TEST(FillPatchTest, HostilePatchesEndCleanly)
{
    const std::vector<std::uint8_t> corners = {0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0};
    const double nan = std::numeric_limits<double>::quiet_NaN();

    // A whole area of 0 or NaN never counts a piece as small: the colours
    // alone end the splitting, as with a size limit of 0.
    const Patch p = Rectangle(0, 0, 16, 16, corners);
    Gray reference(16, 16, 9);
    FillPatch(&p, reference.ren, 1, 20, BezierPatch(&p).area(), 0.0);
    for (double whole : {0.0, nan, -5.0}) {
        Gray canvas(16, 16, 9);
        FillPatch(&p, canvas.ren, 1, 20, whole, 0.5);
        EXPECT_EQ(canvas.bytes, reference.bytes) << whole;
    }

    // Corners on one line: nothing to paint, and no endless splitting.
    const Patch line = Rectangle(0, 5, 16, 5, corners);
    Gray flat(16, 16, 9);
    flat.Fill(line, 1, 20, 0.01);
    EXPECT_EQ(flat.bytes, std::vector<std::uint8_t>(16 * 16, 9));

    // Control points that are not numbers, or infinite: not painted.
    for (double bad : {nan, std::numeric_limits<double>::infinity()}) {
        Patch broken = Rectangle(0, 0, 16, 16, corners);
        broken.x[5] = bad;
        Gray canvas(16, 16, 9);
        canvas.Fill(broken, 1, 20, 0.01);
        EXPECT_EQ(canvas.bytes, std::vector<std::uint8_t>(16 * 16, 9));
    }

    // Far beyond the target: painted where it overlaps, quickly.
    const Patch huge = Rectangle(-1e9, -1e9, 1e9, 1e9, {77, 0, 0, 0, 77, 0, 0, 0, 77, 0, 0, 0, 77, 0, 0, 0});
    Gray canvas(16, 16, 9);
    canvas.Fill(huge, 1, 20, 0.01);
    EXPECT_EQ(canvas.bytes, std::vector<std::uint8_t>(16 * 16, 77));
}

TEST(FillPatchTest, PaintsThroughTheRenderersAlphaMask)
{
    // The renderer paints every patch through an 8-bit mask: the left half
    // masked out, the right half at half weight.
    std::vector<std::uint8_t> maskBytes(8 * 4, 0);
    for (unsigned y = 0; y < 4; ++y) {
        for (unsigned x = 4; x < 8; ++x)
            maskBytes[y * 8 + x] = 128;
    }
    agg::rendering_buffer maskRows(maskBytes.data(), 8, 4, 8);
    agg::amask_no_clip_u8<1u, 0u, agg::one_component_mask_u8> mask(maskRows);
    Cmyk canvas(8, 4, 0);
    agg::pixfmt_amask_adaptor<agg::pixfmt_cmyk32, decltype(mask)> masked(canvas.pixf, mask);
    agg::renderer_base<decltype(masked)> ren(masked);
    const Patch p = Rectangle(0, 0, 8, 4, {200, 100, 0, 50, 200, 100, 0, 50, 200, 100, 0, 50, 200, 100, 0, 50});
    FillPatch(&p, ren, 4, 40, BezierPatch(&p).area(), 0.01);
    for (unsigned y = 0; y < 4; ++y) {
        for (unsigned x = 0; x < 8; ++x) {
            // Weight (255 x (128 + 1)) >> 8 = 128 on the right.
            EXPECT_EQ(canvas.at(x, y, 0), x < 4 ? 0 : 100) << x << "," << y;
            EXPECT_EQ(canvas.at(x, y, 3), x < 4 ? 0 : 25) << x << "," << y;
        }
    }
}

TEST(FillPatchTest, ColourModelMustMatchTheBuffer)
{
    const Patch p = Rectangle(0, 0, 4, 4, {});
    Gray gray(4, 4, 0);
    EXPECT_THROW(gray.Fill(p, 1, 30, 0.01), std::bad_any_cast);
    Rgb rgb(4, 4, 0);
    EXPECT_THROW(rgb.Fill(p, 3, 40, 0.01), std::bad_any_cast);
    Cmyk cmyk(4, 4, 0);
    EXPECT_THROW(cmyk.Fill(p, 4, 20, 0.01), std::bad_any_cast);
    EXPECT_NO_THROW(cmyk.Fill(p, 4, 41, 0.01));
}

} // namespace
