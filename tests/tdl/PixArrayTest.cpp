/*
 * Checks three layers beneath the renderer: the description of a caller's pixel buffer, the
 * blending of CMYK pixels and the engine that turns glyphs into outlines. The buffer tests cover
 * which arguments are refused and which defaults are filled in. The blending tests work out the
 * expected bytes with integer shifts, so a change of rounding shows up. The engine tests run on
 * real FreeType faces, which the test itself opens and releases.
 */
#include "textlayer/PixArray.h"
#include "aggext/agg_pixfmt_cmyk.h"
#include "textlayer/Error.h"
#include "textlayer/font_engine_freetype_base_tdl.h"

#include "TdlTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Corvanta {
namespace TDL {
namespace {

// Takes model, depth and order as plain integers and casts them, so that values outside the
// enumerations can be tried. The object is a temporary; only the code of its refusal, or success,
// comes back.
ErrorCode MakeCode(uint8* data, uint32 w, uint32 h, int model, std::vector<double> bg = {}, int bpc = 0, int order = 0,
                   int32 stride = 0)
{
    try {
        PixArray(data, w, h, ColorModel(model), bg, PixArray::BitsPerComponent(bpc),
                 PixArray::ColorComponentOrder(order), stride);
    } catch (const Error& e) {
        return e.Code();
    }
    return ERR_SUCCESS;
}

TEST(TdlPixArray, RefusedArguments)
{
    // Large enough for the biggest accepted case: 4 rows with a stride of 16 bytes.
    uint8 pixels[64] = {};
    struct Case {
        const char* what;
        ErrorCode expected;
        ErrorCode actual;
    };
    // The constructors run while this table is being built. A side of 1 is refused although 0 by 0
    // is accepted. Four pixels take 12 bytes in model 30 and 16 in model 40, so strides of 11 and
    // -15 are each one byte short; the sign does not matter to that check.
    const Case cases[] = {
        {"null buffer", ERR_WRONG_PARAM, MakeCode(nullptr, 4, 4, 30)},
        {"width 1", ERR_WRONG_PARAM, MakeCode(pixels, 1, 4, 20)},
        {"height 1", ERR_WRONG_PARAM, MakeCode(pixels, 4, 1, 20)},
        {"width and height 0", ERR_SUCCESS, MakeCode(pixels, 0, 0, 30)},
        {"model 25", ERR_WRONG_PARAM, MakeCode(pixels, 4, 4, 25)},
        {"bits per component 1", ERR_WRONG_PARAM, MakeCode(pixels, 4, 4, 20, {}, 1)},
        {"component order 1", ERR_WRONG_PARAM, MakeCode(pixels, 4, 4, 20, {}, 0, 1)},
        // A stride smaller than a row would let the renderer write past the buffer.
        {"stride below the row", ERR_WRONG_PARAM, MakeCode(pixels, 4, 4, 30, {}, 0, 0, 11)},
        {"negative stride below the row", ERR_WRONG_PARAM, MakeCode(pixels, 4, 4, 40, {}, 0, 0, -15)},
        {"padded stride", ERR_SUCCESS, MakeCode(pixels, 4, 4, 30, {}, 0, 0, 16)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(TdlPixArray, BackgroundAndStrideDefaults)
{
    uint8 pixels[64] = {};
    const PixArray rgb(pixels, 3, 2, ColorModelRGB, {}, PixArray::BitsPerComponent8,
                       PixArray::ColorComponentOrderDefault, 0);
    // A background whose number of components does not fit the model is replaced as a whole by
    // white: three ones in RGB, four zeros in CMYK, a single one in gray.
    EXPECT_EQ(rgb.GetBackgroundColor(), (std::vector<double>{1, 1, 1}));
    // Stride 0 asks for tightly packed rows stored from the bottom up: 3 pixels of 3 bytes give
    // -9, and likewise -12 for CMYK and -3 for gray.
    EXPECT_EQ(rgb.GetStride(), -9);
    const PixArray cmyk(pixels, 3, 2, ColorModelCMYK, {0.5, 0.5, 0.5}, PixArray::BitsPerComponent8,
                        PixArray::ColorComponentOrderDefault, 0);
    EXPECT_EQ(cmyk.GetBackgroundColor(), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(cmyk.GetStride(), -12);
    const PixArray gray(pixels, 3, 2, ColorModelGray, {0.1, 0.2, 0.3}, PixArray::BitsPerComponent8,
                        PixArray::ColorComponentOrderDefault, 0);
    EXPECT_EQ(gray.GetBackgroundColor(), (std::vector<double>{1}));
    EXPECT_EQ(gray.GetStride(), -3);
    const PixArray given(pixels, 3, 2, ColorModelGray, {0.25}, PixArray::BitsPerComponent8,
                         PixArray::ColorComponentOrderDefault, 8);
    // A given stride is kept with its sign, even if it is wider than the 3-byte row.
    EXPECT_EQ(given.GetStride(), 8);
    EXPECT_EQ(given.GetBackgroundColor(), (std::vector<double>{0.25}));
}

TEST(TdlCmykPixelFormat, HorizontalLineBlend)
{
    uint8 pixels[2 * 4 * 4];
    std::memset(pixels, 0, sizeof(pixels));
    agg::rendering_buffer rows(pixels, 4, 2, 16);
    agg::pixfmt_cmyk32 format(rows);

    // The third argument is a length, not an end column: starting at 1, it covers pixels 1 and 2.
    // At full opacity and full cover the colour is copied without rounding.
    format.blend_hline(1, 0, 2, agg::cmyka8(10, 20, 30, 255, 255), 255);
    const uint8 copied[16] = {0, 0, 0, 0, 10, 20, 30, 255, 10, 20, 30, 255, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(pixels, copied, 16), 0);

    format.blend_hline(0, 0, 4, agg::cmyka8(200, 200, 200, 200, 0), 255);
    EXPECT_EQ(std::memcmp(pixels, copied, 16), 0) << "opacity 0 changes nothing";

    // cover 127 at full opacity: alpha 127; 0 + (255 * 127 >> 8) = 126.
    format.blend_hline(0, 1, 1, agg::cmyka8(0, 0, 0, 255, 255), 127);
    EXPECT_EQ(pixels[16 + 3], 126);
    EXPECT_EQ(pixels[16 + 0], 0);
    // Removing ink uses the arithmetic shift of a negative product.
    format.blend_hline(0, 1, 1, agg::cmyka8(0, 0, 0, 0, 255), 127);
    // -126 * 127 is -16002, and the shift rounds down to -63, leaving 63. A division by 256 would
    // round towards zero and leave 64.
    EXPECT_EQ(pixels[16 + 3], 126 + ((-126 * 127) >> 8));
}

TEST(TdlCmykPixelFormat, SpanBlendUsesOneCoverPerPixel)
{
    uint8 pixels[3 * 4] = {};
    agg::rendering_buffer rows(pixels, 3, 1, 12);
    agg::pixfmt_cmyk32 format(rows);
    // The blend weight is opacity * (cover + 1) >> 8. Cover 255 copies the colour, cover 0 gives
    // weight 0 and leaves the pixel empty, and cover 63 gives weight 63, hence 255 * 63 >> 8 = 62.
    const agg::int8u covers[3] = {255, 0, 63};
    format.blend_solid_hspan(0, 0, 3, agg::cmyka8(0, 128, 0, 255, 255), covers);
    EXPECT_EQ(pixels[1], 128);
    EXPECT_EQ(pixels[3], 255);
    EXPECT_EQ(pixels[4 + 3], (255 * ((255 * 1) >> 8)) >> 8);
    EXPECT_EQ(pixels[8 + 3], (255 * ((255 * 64) >> 8)) >> 8);
}

TEST(TdlGlyphEngine, SizesSignatureAndStamp)
{
    TDL_REQUIRE_FONTS();
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr, other = nullptr;
    ASSERT_EQ(FT_New_Face(library, "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf", 0, &face), 0);
    ASSERT_EQ(FT_New_Face(library, "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", 0, &other), 0);
    {
        // The inner block ends the engine's life before the faces it was given are released.
        agg::font_engine_freetype_base_tdl engine;
        EXPECT_STREQ(engine.font_signature(), "");
        // A size cannot be set until a face is loaded.
        EXPECT_FALSE(engine.width(12));
        EXPECT_TRUE(engine.load_font(face));
        // The stamp moves on when the face changes and stays when the same face is loaded again.
        const int stamp = engine.change_stamp();
        engine.load_font(face);
        EXPECT_EQ(engine.change_stamp(), stamp);
        engine.load_font(other);
        EXPECT_EQ(engine.change_stamp(), stamp + 1);
        engine.load_font(face);

        EXPECT_TRUE(engine.width(10.99));
        // Sizes are kept in 64ths of a pixel and cut, not rounded: 10.99 * 64 = 703.36 becomes
        // 703. The face itself is set to 10 whole pixels.
        EXPECT_DOUBLE_EQ(engine.width(), 703 / 64.0);
        EXPECT_EQ(face->size->metrics.x_ppem, 10);

        engine.hinting(true);
        engine.flip_y(false);
        engine.transform(agg::trans_affine());
        ASSERT_TRUE(engine.width(12));
        ASSERT_TRUE(engine.height(12));
        // 768 is 12 * 64 for both height and width. The single digit before the zeros follows
        // flip_y: it is 0 here and 1 after the flip below.
        EXPECT_STREQ(engine.font_signature(),
                     "0,0:768x768,1,0,00000000,000100000000000000000000000100000000000000000000");

        // An outline in 26.6 page units, read back by AGG's adaptor.
        ASSERT_TRUE(engine.prepare_glyph('H'));
        EXPECT_GT(engine.data_size(), 0u);
        EXPECT_EQ(engine.data_size() % 8, 0u);
        EXPECT_GE(engine.bounds().x1, 0);
        EXPECT_LE(engine.bounds().x2, 8);
        EXPECT_GE(engine.bounds().y1, 0);
        EXPECT_LE(engine.bounds().y2, 10);
        EXPECT_NEAR(engine.advance_x(), 7.0, 0.6); // 0.6 em at 12 pixels, hinted
        // The size belongs to the glyph prepared last, so the buffer is allocated after
        // prepare_glyph and before the outline is written.
        std::vector<agg::int8u> data(engine.data_size());
        engine.write_glyph_to(data.data());
        agg::font_engine_freetype_base_tdl::path_adaptor_type adaptor;
        adaptor.init(data.data(), unsigned(data.size()), 100.0, 200.0);
        double x = 0, y = 0;
        unsigned cmd = adaptor.vertex(&x, &y);
        EXPECT_TRUE(agg::is_move_to(cmd));
        // The adaptor adds the offsets 100 and 200 to the stored points. An H has no part left of
        // its origin or below the baseline, so its first point cannot be smaller than they are.
        EXPECT_GE(x, 100.0);
        EXPECT_GE(y, 200.0);

        // Descending glyphs have negative coordinates; flipping negates y.
        ASSERT_TRUE(engine.prepare_glyph('p'));
        EXPECT_LT(engine.bounds().y1, 0);
        engine.flip_y(true);
        ASSERT_TRUE(engine.prepare_glyph('p'));
        // Once flipped, the descender lies above zero and the body of the letter below it. The
        // glyph has to be prepared again for the bounds to follow.
        EXPECT_GT(engine.bounds().y2, 0);
        EXPECT_LT(engine.bounds().y1, 0);
        EXPECT_STREQ(engine.font_signature(),
                     "0,0:768x768,1,1,00000000,000100000000000000000000000100000000000000000000");
    }
    // Faces go before the library, because FT_Done_FreeType releases whatever faces are still open
    // and their handles would then be invalid.
    FT_Done_Face(other);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

} // namespace
} // namespace TDL
} // namespace Corvanta
