// The renderer's clip mask: layers held over their shape's box give the
// pixels of a page-sized mask drawn and combined by AGG (shapes nested in
// each other, partly or wholly outside the outer box, open again after),
// and write only what their boxes cover.

#include "DOD/DAL/Rendering/ClipMask.h"

#include <agg_alpha_mask_u8.h>
#include <agg_ellipse.h>
#include <agg_path_storage.h>
#include <agg_pixfmt_gray.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_scanline_p.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Corvanta::DOD::DAL::Rendering::ClipMask;
using Rasterizer = agg::rasterizer_scanline_aa<agg::rasterizer_sl_clip_int>;

constexpr unsigned kW = 120, kH = 90;

// A shape on a rasterizer clipped to the device, as the renderer sets one.
struct Shape {
    std::string name;
    // A triangle (three points) or an ellipse (centre and radii).
    bool ellipse;
    double a, b, c, d, e = 0, f = 0;

    void AddTo(Rasterizer& ras) const
    {
        ras.reset();
        ras.gamma(agg::gamma_none());
        ras.clip_box(0, 0, kW, kH);
        ras.filling_rule(agg::fill_non_zero);
        if (ellipse) {
            agg::ellipse shape(a, b, c, d, 64);
            ras.add_path(shape);
            return;
        }
        agg::path_storage path;
        path.move_to(a, b);
        path.line_to(c, d);
        path.line_to(e, f);
        path.close_polygon();
        ras.add_path(path);
    }
};

// The page-sized mask of the shape: coverage drawn as a solid 255 over 0,
// times the outer mask when given.
std::vector<std::uint8_t> PageMask(const Shape& shape, const std::vector<std::uint8_t>* outer)
{
    std::vector<std::uint8_t> mask(kW * kH, 0);
    agg::rendering_buffer rows(mask.data(), kW, kH, int(kW));
    agg::pixfmt_gray8 pixels(rows);
    agg::renderer_base<agg::pixfmt_gray8> base(pixels);
    agg::renderer_scanline_aa_solid<agg::renderer_base<agg::pixfmt_gray8>> solid(base);
    solid.color(agg::gray8(255, 255));
    Rasterizer ras;
    shape.AddTo(ras);
    agg::scanline_p8 sl;
    agg::render_scanlines(ras, sl, solid);
    if (outer)
        for (std::size_t i = 0; i < mask.size(); ++i)
            mask[i] = std::uint8_t((mask[i] * (*outer)[i] + 255) >> 8);
    return mask;
}

// Every pixel and every span operation of the mask agree with AGG's mask
// over the page-sized buffer.
void ExpectSameAs(const ClipMask& mask, const std::vector<std::uint8_t>& page, const std::string& where)
{
    SCOPED_TRACE(where);
    agg::rendering_buffer rows(const_cast<std::uint8_t*>(page.data()), kW, kH, int(kW));
    agg::amask_no_clip_u8<1, 0, agg::one_component_mask_u8> reference(rows);
    std::size_t differing = 0;
    for (unsigned y = 0; y < kH; ++y)
        for (unsigned x = 0; x < kW; ++x)
            differing += mask.pixel(int(x), int(y)) != page[y * kW + x];
    EXPECT_EQ(differing, 0u);
    // Spans starting before, inside and after the boxes, of every cover.
    for (unsigned y = 0; y < kH; y += 3) {
        for (int x = 0; x < int(kW); x += 7) {
            const int len = std::min<int>(int(kW) - x, 1 + (x * 13 + int(y)) % 50);
            std::vector<std::uint8_t> ours(len), theirs(len);
            for (int i = 0; i < len; ++i)
                ours[i] = theirs[i] = std::uint8_t((x * 31 + i * 17 + int(y)) % 256);
            mask.combine_hspan(x, int(y), ours.data(), len);
            reference.combine_hspan(x, int(y), theirs.data(), len);
            ASSERT_EQ(ours, theirs) << "combine at " << x << "," << y;
            mask.fill_hspan(x, int(y), ours.data(), len);
            reference.fill_hspan(x, int(y), theirs.data(), len);
            ASSERT_EQ(ours, theirs) << "fill at " << x << "," << y;
            EXPECT_EQ(mask.combine_pixel(x, int(y), 77), reference.combine_pixel(x, int(y), 77));
        }
    }
    for (int x = 0; x < int(kW); x += 11) {
        std::vector<std::uint8_t> ours(kH, 200), theirs(kH, 200);
        mask.combine_vspan(x, 0, ours.data(), int(kH));
        reference.combine_vspan(x, 0, theirs.data(), int(kH));
        EXPECT_EQ(ours, theirs) << "column " << x;
    }
}

TEST(ClipMask, LayersGiveThePixelsOfAPageSizedMask)
{
    const Shape outer{"outer ellipse", true, 50, 40, 30.3, 20.7};
    struct Case {
        Shape inner;
        // The inner layer's box lies within these many pixels.
        std::uint64_t boxBound;
    } cases[] = {
        {{"inside the outer box", false, 30.2, 30.5, 70.7, 28.1, 45.5, 55.9}, 42 * 29},
        {{"crossing the outer box", false, 60.5, 10.2, 115.3, 40.4, 70.1, 85.8}, 21 * 46},
        {{"beyond the outer box", true, 105, 75, 8, 8}, 0},
        {{"reaching beyond the page", false, -20, -20, 50, -10, 10, 50}, 33 * 33},
    };
    ClipMask mask;
    mask.Reset(kW, kH);
    std::vector<std::uint8_t> open(kW * kH, 255);
    ExpectSameAs(mask, open, "open");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inner.name);
        mask.Reset(kW, kH);
        Rasterizer ras;
        outer.AddTo(ras);
        mask.Push(ras);
        std::vector<std::uint8_t> outerPage = PageMask(outer, nullptr);
        ExpectSameAs(mask, outerPage, "outer");
        // The outer ellipse's box: 61 x 43 pixels at most.
        const std::uint64_t outerWritten = mask.Written();
        EXPECT_LE(outerWritten, 62u * 44u);
        EXPECT_GT(outerWritten, 58u * 40u);

        c.inner.AddTo(ras);
        mask.Push(ras);
        EXPECT_EQ(mask.Depth(), 2u);
        std::vector<std::uint8_t> innerPage = PageMask(c.inner, &outerPage);
        ExpectSameAs(mask, innerPage, "inner");
        // Cleared and combined within the box, once each.
        EXPECT_LE(mask.Written() - outerWritten, 2 * c.boxBound);

        mask.Pop();
        ExpectSameAs(mask, outerPage, "outer again");
        mask.Pop();
        EXPECT_TRUE(mask.IsOpen());
        ExpectSameAs(mask, open, "open again");
    }
}

// Opening drops every layer at once; Release keeps the count.
TEST(ClipMask, OpensFromAnyDepth)
{
    ClipMask mask;
    mask.Reset(kW, kH);
    Rasterizer ras;
    const Shape shapes[] = {{"a", true, 50, 40, 30, 20}, {"b", true, 60, 40, 30, 20}, {"c", true, 55, 45, 10, 10}};
    for (const Shape& s : shapes) {
        s.AddTo(ras);
        mask.Push(ras);
    }
    EXPECT_EQ(mask.Depth(), 3u);
    EXPECT_EQ(mask.pixel(5, 5), 0);
    mask.Open();
    EXPECT_TRUE(mask.IsOpen());
    EXPECT_EQ(mask.pixel(5, 5), 255);
    const std::uint64_t written = mask.Written();
    EXPECT_GT(written, 0u);
    mask.Release();
    EXPECT_EQ(mask.Written(), written);
    mask.Pop();
    EXPECT_TRUE(mask.IsOpen());
}

} // namespace
