// Span generators of image drawing: stencil masks paint the fill colour
// where their samples paint (nearest neighbour and resampled, for gray, RGB
// and CMYK), CMYK images keep their four bytes, glyph images with alpha are
// transparent outside, and the masked-image combiner takes its alpha from
// the mask.

#include "DOD/DAL/Rendering/ImagePixelFormat.h"
#include "DOD/DAL/Rendering/MaskedImageSpanGenerator.h"
#include "aggext/agg_span_image_filter_cmyk.h"
#include "aggext/agg_span_image_mask.h"

#include "aggext/agg_pixfmt_cmyk.h"
#include <agg_image_accessors.h>
#include <agg_pixfmt_gray.h>
#include <agg_rendering_buffer.h>
#include <agg_span_allocator.h>
#include <agg_span_image_filter_gray.h>
#include <agg_span_interpolator_linear.h>

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

using namespace Corvanta;
using DOD::DAL::Rendering::ImageSource;
using DOD::DAL::Rendering::MaskedImageSpanGenerator;

namespace {

typedef agg::span_interpolator_linear<agg::trans_affine, 8> Interpolator;
typedef agg::image_mask_accessor<agg::pixfmt_gray8, ImageSource> MaskAccessor;

// One device row of `len` pixels from a generator, device x mapped to source
// x by `toSource`.
template <class Generator, class Color> std::vector<Color> Row(Generator& gen, int y, unsigned len)
{
    std::vector<Color> span(len);
    gen.prepare();
    gen.generate(span.data(), 0, y, len);
    return span;
}

TEST(ImageSpanGeneratorsTest, StencilNearestNeighbourPaintsWhereTheSamplesPaint)
{
    // One row of 10 samples 1100100111 plus fill bits; device pixel = sample.
    const std::uint8_t bits[] = {0xC9, 0xC0};
    ImageSource mask(bits, sizeof bits, 10, 1, 1, 1);
    MaskAccessor accessor(mask);
    agg::trans_affine identity;
    Interpolator interpolator(identity);
    const char expected[] = "1100100111"
                            "11"; // beyond the right edge: the last sample repeats, never a fill bit
    for (unsigned paint : {0u, 255u}) {
        agg::span_image_mask_filter_rgb_nn<MaskAccessor> gen(accessor, interpolator, agg::rgba8(255, 127, 0), paint);
        std::vector<agg::rgba8> row = Row<decltype(gen), agg::rgba8>(gen, 0, 12);
        for (unsigned i = 0; i < 12; ++i) {
            const bool paints = (expected[i] == '1') == (paint != 0);
            EXPECT_EQ(row[i].a, paints ? 255 : 0) << paint << " at " << i;
            EXPECT_EQ(row[i].r, 255);
            EXPECT_EQ(row[i].g, 127);
        }
    }
    // Gray and CMYK targets give their own colour type the same alpha.
    agg::span_image_mask_filter_gray_nn<MaskAccessor> gray(accessor, interpolator, agg::gray8(40), 255);
    agg::span_image_mask_filter_cmyk_nn<MaskAccessor> cmyk(accessor, interpolator, agg::cmyka8(1, 2, 3, 4), 255);
    std::vector<agg::gray8> g = Row<decltype(gray), agg::gray8>(gray, 0, 3);
    std::vector<agg::cmyka8> c = Row<decltype(cmyk), agg::cmyka8>(cmyk, 0, 3);
    EXPECT_EQ(g[1].a, 255);
    EXPECT_EQ(g[2].a, 0);
    EXPECT_EQ(g[1].v, 40);
    EXPECT_EQ(c[0].a, 255);
    EXPECT_EQ(c[2].a, 0);
    EXPECT_EQ(c[0].k, 4);
}

TEST(ImageSpanGeneratorsTest, ResampledStencilGivesTheShareOfPaintingSamples)
{
    // 8 x 8 samples: the left half 1, the right half 0; drawn at 2 x 2
    // device pixels (4 samples a pixel), so each pixel sees one half.
    std::vector<std::uint8_t> bits(8, 0xF0);
    ImageSource mask(bits.data(), bits.size(), 8, 8, 1, 1);
    MaskAccessor accessor(mask);
    agg::trans_affine toSource = agg::trans_affine_scaling(4.0);
    Interpolator interpolator(toSource);
    agg::image_filter_lut filter(agg::image_filter_bilinear(), true);
    // A one-pixel-wide device image of the whole mask: half the samples paint.
    agg::trans_affine whole = agg::trans_affine_scaling(8.0);
    Interpolator wholeInterpolator(whole);
    for (unsigned paint : {255u, 0u}) {
        agg::span_image_mask_resample_gray_affine<MaskAccessor> gen(accessor, interpolator, filter, agg::gray8(0),
                                                                    paint);
        std::vector<agg::gray8> row = Row<decltype(gen), agg::gray8>(gen, 0, 2);
        const unsigned left = paint ? row[0].a : 255 - row[0].a;
        const unsigned right = paint ? row[1].a : 255 - row[1].a;
        EXPECT_GT(left, 200u) << paint;
        EXPECT_LT(right, 55u) << paint;
        agg::span_image_mask_resample_cmyk_affine<MaskAccessor> half(accessor, wholeInterpolator, filter,
                                                                     agg::cmyka8(0, 0, 0, 255), paint);
        std::vector<agg::cmyka8> one = Row<decltype(half), agg::cmyka8>(half, 0, 1);
        EXPECT_NEAR(one[0].a, 128, 40) << paint;
        EXPECT_EQ(one[0].k, 255);
    }
}

TEST(ImageSpanGeneratorsTest, CmykImagesKeepTheirBytesAndAverageWhenShrunk)
{
    // 4 x 1 CMYK pixels: two of (200, 0, 100, 50), two of (0, 100, 0, 250).
    std::uint8_t pixels[] = {200, 0, 100, 50, 200, 0, 100, 50, 0, 100, 0, 250, 0, 100, 0, 250};
    agg::rendering_buffer rows(pixels, 4, 1, 16);
    agg::pixfmt_cmyk32 source(rows);
    agg::image_accessor_clone<agg::pixfmt_cmyk32> accessor(source);
    agg::trans_affine identity;
    Interpolator interpolator(identity);
    agg::span_image_filter_cmyk_nn<decltype(accessor), Interpolator> nn(accessor, interpolator);
    nn.prepare();
    agg::cmyka8 span[4];
    nn.generate(span, 0, 0, 4);
    EXPECT_EQ(span[0].c, 200);
    EXPECT_EQ(span[0].k, 50);
    EXPECT_EQ(span[3].m, 100);
    EXPECT_EQ(span[3].k, 250);
    EXPECT_EQ(span[3].a, 255);

    // Shrunk to one device pixel: the mean of the four.
    agg::trans_affine shrink = agg::trans_affine_scaling(4.0, 1.0);
    Interpolator shrinking(shrink);
    agg::image_filter_lut filter(agg::image_filter_bilinear(), true);
    agg::span_image_resample_cmyk_affine<decltype(accessor)> resample(accessor, shrinking, filter);
    resample.prepare();
    agg::cmyka8 mean;
    resample.generate(&mean, 0, 0, 1);
    EXPECT_NEAR(mean.c, 100, 30);
    EXPECT_NEAR(mean.m, 50, 15);
    EXPECT_NEAR(mean.k, 150, 30);
    EXPECT_EQ(mean.a, 255);
}

TEST(ImageSpanGeneratorsTest, GlyphImagesAreTransparentOutside)
{
    std::uint8_t graya[] = {10, 255, 20, 128};
    agg::rendering_buffer grayRows(graya, 2, 1, 4);
    agg::pixfmt_alpha_blend_graya<agg::rendering_buffer> graySource(grayRows);
    agg::image_accessor_clip<decltype(graySource)> grayAccessor(graySource, agg::gray8(255, 0));
    agg::trans_affine shift = agg::trans_affine_translation(-1.0, 0.0); // device x 0 is image x -1
    Interpolator interpolator(shift);
    agg::span_image_filter_graya_nn<decltype(grayAccessor), Interpolator> gray(grayAccessor, interpolator);
    agg::gray8 g[4];
    gray.generate(g, 0, 0, 4);
    EXPECT_EQ(g[0].a, 0);
    EXPECT_EQ(g[1].v, 10);
    EXPECT_EQ(g[1].a, 255);
    EXPECT_EQ(g[2].v, 20);
    EXPECT_EQ(g[2].a, 128);
    EXPECT_EQ(g[3].a, 0);

    std::uint8_t cmyka[] = {1, 2, 3, 4, 200};
    agg::rendering_buffer cmykRows(cmyka, 1, 1, 5);
    agg::pixfmt_alpha_blend_cmyka<agg::rendering_buffer> cmykSource(cmykRows);
    agg::image_accessor_clip<decltype(cmykSource)> cmykAccessor(cmykSource, agg::cmyka8(0, 0, 0, 0, 0));
    agg::span_image_filter_cmyka_nn<decltype(cmykAccessor), Interpolator> cmyk(cmykAccessor, interpolator);
    agg::cmyka8 c[2];
    cmyk.generate(c, 0, 0, 2);
    EXPECT_EQ(c[0].a, 0);
    EXPECT_EQ(c[1].c, 1);
    EXPECT_EQ(c[1].k, 4);
    EXPECT_EQ(c[1].a, 200);
}

TEST(ImageSpanGeneratorsTest, MaskedImageTakesItsAlphaFromTheMask)
{
    // Image: 300 gray pixels of value 90; mask: values 0, 128, 255 repeating.
    std::vector<std::uint8_t> image(300, 90), mask(300);
    for (unsigned i = 0; i < 300; ++i)
        mask[i] = std::uint8_t(i % 3 == 0 ? 0 : (i % 3 == 1 ? 128 : 255));
    agg::rendering_buffer imageRows(image.data(), 300, 1, 300), maskRows(mask.data(), 300, 1, 300);
    agg::pixfmt_gray8 imagePix(imageRows), maskPix(maskRows);
    agg::image_accessor_clone<agg::pixfmt_gray8> imageAccessor(imagePix), maskAccessor(maskPix);
    agg::trans_affine identity;
    Interpolator imageInterpolator(identity), maskInterpolator(identity);
    agg::span_image_filter_gray_nn<decltype(imageAccessor), Interpolator> imageGen(imageAccessor, imageInterpolator);
    agg::span_image_filter_gray_nn<decltype(maskAccessor), Interpolator> maskGen(maskAccessor, maskInterpolator);
    agg::span_allocator<agg::gray8> allocator;
    MaskedImageSpanGenerator<decltype(imageGen), decltype(maskGen)> masked(imageGen, maskGen, allocator);
    masked.prepare();
    std::vector<agg::gray8> span(300);
    masked.generate(span.data(), 0, 0, 300);
    for (unsigned i = 0; i < 300; ++i) {
        ASSERT_EQ(span[i].v, 90) << i;
        ASSERT_EQ(span[i].a, mask[i]) << i;
    }
    EXPECT_EQ(allocator.max_span_len(), 512u);
}

} // namespace
