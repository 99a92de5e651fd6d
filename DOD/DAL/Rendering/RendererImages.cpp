// Images, stencil masks, inline images and XObjects.
//
// An image fills the unit square of user space. Its samples are converted
// to the render's model in bands by the image cache as the span generators
// first need them, sampled nearest-neighbour when drawn at its resolution or
// larger and resampled when shrunk, and blended through the clip. Image
// XObjects drawn much smaller than their sample grid are first reduced by
// box averaging, colour samples before conversion, except Indexed ones,
// whose palette indices cannot be averaged: those are resampled after the
// look-up. A JPEG image drawn at half its size or less is decoded smaller
// instead (libjpeg's 1/2, 1/4 or 1/8 scale, never below what the box
// reduction would keep), unless it is loaded already; a Flate picture not
// loaded yet is box-reduced from its rows as they are inflated, never held
// at full size. A reduced grid covers the unit square as its source grid
// does: a last partial block stands for the samples it holds. A stencil
// Mask of an image becomes an 8-bit mask of its own grid.
//
// Sizes come from the file: every buffer size is computed in 64 bits and
// capped, sample and stencil data shorter than their rows read as zero
// bytes, never beyond their end, and an image of zero width or height draws
// nothing.
//
// A form XObject runs its content through the operator loop with its own
// matrix, bounding box and resources; whatever way the run ends, the
// caller's state comes back. A form that is already running (directly or
// through others), or nesting too deep, is damage and skipped.

#include "DOD/DAL/Rendering/ImageCache.h"
#include "DOD/DAL/Rendering/MaskedImageSpanGenerator.h"
#include "DOD/DAL/Rendering/NestedContent.h"
#include "DOD/DAL/Rendering/RenderBackend.h"
#include "DOD/DAL/Rendering/RenderState.h"

#include "DOD/ADP/Content/Operator_BI_ID_EI.h"
#include "DOD/ADP/Document.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Rectangle.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/ADP/Stream_XObject_Image.h"
#include "DOD/COS/Compression.h"
#include "DOD/COS/Filter/Filter.h"
#include "DOD/COS/Filter/ScratchBuffer.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/Syntax.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "aggext/agg_span_image_filter_cmyk.h"
#include "aggext/agg_span_image_mask.h"

#include <agg_image_accessors.h>
#include <agg_span_allocator.h>
#include <agg_span_image_filter_gray.h>
#include <agg_span_image_filter_rgb.h>
#include <agg_span_interpolator_linear.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

using namespace ADP::Content;

namespace {

typedef agg::span_interpolator_linear<agg::trans_affine, 8> Interpolator;

// Samples a shrunk image steps over per device pixel before it is resampled.
constexpr double kShrinkLimit = 1.125;
constexpr unsigned long kBandSize = 3000;
// An unpacked stencil mask, in bytes.
constexpr std::uint64_t kMaxMaskBytes = std::uint64_t(256) << 20;

// Image pixel (x right, y down from the top row) to device space.
agg::trans_affine ImageMatrix(double width, double height, const agg::trans_affine& ctm)
{
    agg::trans_affine m(1, 0, 0, -1, 0, height);
    m.multiply(agg::trans_affine_scaling(1.0 / width, 1.0 / height));
    m.multiply(ctm);
    return m;
}

// The CTM an image is drawn with. An image that stands upright (or turned
// by a quarter) and comes out thinner than one device pixel across gets
// that pixel whole, the one holding its middle: rules set as scaled 1 x 1
// images (dvips and Ghostscript draw every rule so) show solid, as other
// renderers draw them, not as a faint line of partly covered pixels.
agg::trans_affine ImageCTM(const RenderState& st)
{
    agg::trans_affine m = st.gs.ctm;
    if (!st.options || !st.options->ThinStrokeWidening)
        return m;
    const double size = std::fabs(m.sx) + std::fabs(m.sy) + std::fabs(m.shx) + std::fabs(m.shy);
    const double tiny = 1e-6 * size;
    const bool upright = std::fabs(m.shx) <= tiny && std::fabs(m.shy) <= tiny;
    const bool quarter = std::fabs(m.sx) <= tiny && std::fabs(m.sy) <= tiny;
    if (!(size > 0) || !std::isfinite(size) || !(upright || quarter))
        return m;
    // One device axis: x' = a u + b v + t over the unit square.
    auto fit = [](double& a, double& b, double& t) {
        const double extent = std::fabs(a) + std::fabs(b);
        if (!(extent > 0) || extent >= 1)
            return;
        const double middle = t + (a + b) / 2;
        const double k = 1 / extent;
        a *= k;
        b *= k;
        t = std::floor(middle) + 0.5 - (a + b) / 2;
    };
    fit(m.sx, m.shx, m.tx);
    fit(m.shy, m.sy, m.ty);
    return m;
}

// How far one device pixel steps through the image, along its x and y.
struct Steps {
    double kx, ky, angle;
};

Steps StepsOf(const agg::trans_affine& deviceToImage)
{
    const agg::trans_affine& i = deviceToImage;
    return {std::sqrt(i.sx * i.sx + i.shx * i.shx), std::sqrt(i.shy * i.shy + i.sy * i.sy),
            std::atan2(i.shy, i.sx) * 180.0 / M_PI};
}

bool Shrunk(const Steps& s)
{
    return s.kx > kShrinkLimit || s.ky > kShrinkLimit;
}

// The resampling filter's weight table, made once: the generators only read
// it (AGG takes it by reference), so every render and thread shares it.
agg::image_filter_lut& BilinearFilter()
{
    static agg::image_filter_lut filter(agg::image_filter_bilinear(), true);
    return filter;
}

// The image's quadrilateral on a rasterizer bounded by the device clip box.
void AddQuad(const RenderState& st, Rasterizer& ras, const agg::trans_affine& m, double w, double h)
{
    ras.reset();
    ras.gamma(agg::gamma_none());
    ras.filling_rule(agg::fill_non_zero);
    ras.clip_box(st.deviceClipBox[0], st.deviceClipBox[1], st.deviceClipBox[2], st.deviceClipBox[3]);
    double xs[4] = {0, w, w, 0}, ys[4] = {0, 0, h, h};
    for (int i = 0; i < 4; ++i) {
        m.transform(&xs[i], &ys[i]);
        if (i == 0)
            ras.move_to_d(xs[i], ys[i]);
        else
            ras.line_to_d(xs[i], ys[i]);
    }
    ras.close_polygon();
}

// The image generators of one output model.
template <class PixFmt> struct ImageGenerators;
template <> struct ImageGenerators<agg::pixfmt_gray8> {
    template <class A> using Nearest = agg::span_image_filter_gray_nn<A, Interpolator>;
    template <class A> using Bilinear = agg::span_image_filter_gray_bilinear<A, Interpolator>;
    template <class A> using Resample = agg::span_image_resample_gray_affine<A>;
    template <class A> using MaskNearest = agg::span_image_mask_filter_gray_nn<A, Interpolator>;
    template <class A> using MaskResample = agg::span_image_mask_resample_gray_affine<A>;
    template <class A> using BilevelResample = agg::span_image_bilevel_resample_gray_affine<A>;
};
template <> struct ImageGenerators<agg::pixfmt_rgb24> {
    template <class A> using Nearest = agg::span_image_filter_rgb_nn<A, Interpolator>;
    template <class A> using Bilinear = agg::span_image_filter_rgb_bilinear<A, Interpolator>;
    template <class A> using Resample = agg::span_image_resample_rgb_affine<A>;
    template <class A> using MaskNearest = agg::span_image_mask_filter_rgb_nn<A, Interpolator>;
    template <class A> using MaskResample = agg::span_image_mask_resample_rgb_affine<A>;
    template <class A>
    using BilevelResample = agg::span_image_bilevel_resample_rgb_affine<A, agg::pixfmt_rgb24::order_type>;
};
template <> struct ImageGenerators<agg::pixfmt_cmyk32> {
    template <class A> using Nearest = agg::span_image_filter_cmyk_nn<A, Interpolator>;
    template <class A> using Bilinear = agg::span_image_filter_cmyk_bilinear<A, Interpolator>;
    template <class A> using Resample = agg::span_image_resample_cmyk_affine<A>;
    template <class A> using MaskNearest = agg::span_image_mask_filter_cmyk_nn<A, Interpolator>;
    template <class A> using MaskResample = agg::span_image_mask_resample_cmyk_affine<A>;
    template <class A> using BilevelResample = agg::span_image_bilevel_resample_cmyk_affine<A>;
};

// The pixels of an image of one-bit samples of one component (a fax scan,
// a black-and-white page), as the image cache would give them: each sample
// stands for one of two colours, converted once, so the image is never
// expanded to the render's model. Copies share nothing but the sample
// bytes, which they do not own.
template <class PixFmt> class BilevelPixels {
public:
    enum { B = PixFmt::pix_width };

    BilevelPixels(const ImageSource& source, const std::uint8_t (&zero)[B], const std::uint8_t (&one)[B])
        : m_source(&source)
    {
        std::copy(zero, zero + B, m_colours[0]);
        std::copy(one, one + B, m_colours[1]);
    }

    void Start(int, int) {}
    std::uint32_t width() const { return m_source->width(); }
    std::uint32_t height() const { return m_source->height(); }
    const std::uint8_t* At(std::uint32_t x, std::uint32_t y) const { return m_colours[m_source->bit(x, y) ? 1 : 0]; }
    // Pixels are no run in memory: each is one of the two colours.
    const std::uint8_t* Run(std::uint32_t x, std::uint32_t y, std::uint32_t& end) const
    {
        end = x + 1;
        return At(x, y);
    }

private:
    const ImageSource* m_source;
    std::uint8_t m_colours[2][B];
};

// Sample c of pixel (x, y): its value at `bits` bits, 0 where the data end.
unsigned SampleAt(const ImageSource& source, std::uint32_t x, std::uint32_t y, unsigned c)
{
    const unsigned bits = source.bits();
    const std::uint64_t bit = (std::uint64_t(x) * source.components() + c) * bits;
    if (bits == 16)
        return (unsigned(source.byte(y, bit / 8)) << 8) | source.byte(y, bit / 8 + 1);
    if (bits == 8)
        return source.byte(y, bit / 8);
    return (source.byte(y, bit / 8) >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
}

// A soft mask's opacity read from its own samples where a drawing reaches
// them: each sample through the Decode range [d0, d1] to a byte, the rows
// past the end of the data transparent. A mask drawn without being reduced
// first costs what the drawing reads of it, never a byte a sample of the
// whole grid (a chart's mask of 35,000 x 4,000 samples drawn a few points
// high reads a few thousand).
class SoftMaskSamples {
public:
    SoftMaskSamples(const ImageSource& source, std::uint32_t rows, double d0, double d1)
        : m_source(source), m_rows(rows), m_d0(d0), m_d1(d1), m_maximum(double((1u << source.bits()) - 1))
    {
        if (source.bits() <= 8)
            for (unsigned v = 0; v <= unsigned(m_maximum); ++v)
                m_table[v] = Opacity(v);
    }
    std::uint32_t width() const { return m_source.width(); }
    std::uint32_t height() const { return m_source.height(); }
    // The opacity of sample (x, y) of the grid.
    std::uint8_t At(std::uint32_t x, std::uint32_t y) const
    {
        if (y >= m_rows)
            return 0;
        const unsigned v = SampleAt(m_source, x, y, 0);
        return m_source.bits() <= 8 ? m_table[v] : Opacity(v);
    }

private:
    std::uint8_t Opacity(unsigned v) const { return AlphaByte(m_d0 + v / m_maximum * (m_d1 - m_d0)); }

    ImageSource m_source;
    std::uint32_t m_rows;
    double m_d0, m_d1, m_maximum;
    std::uint8_t m_table[256] = {};
};

// AGG's image accessor over a SoftMaskSamples, as image_accessor_clone
// reads a gray8 grid: positions outside the grid take the nearest edge
// sample, and a span that starts wholly inside a row steps on along the
// grid's memory order as that accessor's pixel pointer does.
class SoftMaskAccessor {
public:
    typedef agg::pixfmt_gray8 pixfmt_type;
    typedef agg::gray8 color_type;
    typedef pixfmt_type::order_type order_type;
    typedef pixfmt_type::value_type value_type;
    enum pix_width_e { pix_width = 1 };

    explicit SoftMaskAccessor(const SoftMaskSamples& samples) : m_samples(samples) {}

    const agg::int8u* span(int x, int y, unsigned len)
    {
        m_x = m_x0 = x;
        m_y = y;
        m_inside = y >= 0 && y < Height() && x >= 0 && std::int64_t(x) + len <= Width();
        return Read();
    }
    const agg::int8u* next_x()
    {
        ++m_x;
        return Read();
    }
    const agg::int8u* next_y()
    {
        ++m_y;
        m_x = m_x0;
        m_inside = m_inside && m_y >= 0 && m_y < Height();
        return Read();
    }

private:
    std::int64_t Width() const { return m_samples.width(); }
    int Height() const { return int(m_samples.height()); }
    const agg::int8u* Read()
    {
        std::int64_t x = m_x, y = m_y;
        if (m_inside) {
            // The pointer of a span inside the grid runs on into the next row.
            y += x / Width();
            x %= Width();
            m_value = y < Height() ? m_samples.At(std::uint32_t(x), std::uint32_t(y)) : 0;
        } else {
            x = x < 0 ? 0 : (x >= Width() ? Width() - 1 : x);
            y = y < 0 ? 0 : (y >= Height() ? Height() - 1 : y);
            m_value = m_samples.At(std::uint32_t(x), std::uint32_t(y));
        }
        return &m_value;
    }

    const SoftMaskSamples& m_samples;
    int m_x = 0, m_x0 = 0, m_y = 0;
    bool m_inside = false;
    agg::int8u m_value = 0;
};

// One image to draw: samples of `components` x `bits` per pixel, or an
// 8-bit mask of its own grid.
struct ImageSamples {
    std::uint32_t width = 0, height = 0;
    ADP::ColorSpacePtr colorSpace;
    std::uint8_t bits = 8;
    const std::uint8_t* data = nullptr;
    std::size_t length = 0;
    std::vector<double> decode;
    const std::uint8_t* mask = nullptr; // width x height bytes of maskWidth x maskHeight
    // Or a soft mask read from its samples (maskWidth x maskHeight of them).
    const SoftMaskSamples* maskSamples = nullptr;
    std::uint32_t maskWidth = 0, maskHeight = 0;
    // Box-reduced samples (mask) are resampled even when the reduction left
    // them near the device resolution: nearest-neighbour would drop rows.
    bool reduced = false, maskReduced = false;
    // How many samples (mask samples) across and down the unit square
    // covers; 0 for the grid's own size. A reduced grid whose last block
    // was partial covers the square with part of its last column and row:
    // that block stands for the few samples it holds, not for a whole one.
    double extentX = 0, extentY = 0, maskExtentX = 0, maskExtentY = 0;
    // What ties a whole-image conversion to this image in a pattern fill.
    const void* identity = nullptr;

    bool masked() const { return mask || maskSamples; }
};

class ImageDrawer {
public:
    ImageDrawer(Renderer& renderer, RenderState& st) : m_r(renderer), m_st(st) {}

    void DrawImage(const ImageSamples& image);
    void DrawImageMask(std::uint32_t width, std::uint32_t height, const std::uint8_t* data, std::size_t length,
                       const std::vector<double>& decode);
    // `reductionX` and `reductionY` are what the samples were already
    // divided by across and down as they were decoded (a JPEG decoded
    // smaller, a picture box-reduced as it was inflated): the image's own
    // grid of `fullWidth` x `fullHeight` is that many times theirs, its last
    // blocks maybe partial.
    void PrepareAndRenderImage(const ADP::Stream_XObject_Image& image, bool reduce, unsigned reductionX = 1,
                               unsigned reductionY = 1, std::int64_t fullWidth = 0, std::int64_t fullHeight = 0);
    // Draws an image XObject through a smaller JPEG decode when it is drawn
    // small enough to lose nothing by it; false when it was not drawn so.
    bool DrawReducedJPEG(const ADP::Stream_XObject_ImagePtr& image);
    // Draws a Flate image XObject drawn small enough to be box-reduced from
    // its rows as they are inflated, never holding it at full size; false
    // when it was not drawn so.
    bool DrawReducedFlate(const ADP::Stream_XObject_ImagePtr& image);

private:
    template <class Pipe> void DrawImageWith(Pipe& pipe, const ImageSamples& image);
    // The image's pixels from `accessor` through the clip, with its mask.
    // `shrunk`: resampled; `nearSize` with it: the samples were reduced to
    // about the device's resolution, where interpolating between the four
    // nearest touches every sample as resampling would, for less.
    template <class Pipe, class Accessor>
    void DrawSamplesWith(Pipe& pipe, const ImageSamples& image, Rasterizer& ras, Accessor& accessor,
                         Interpolator& interpolator, bool shrunk, bool nearSize = false);
    template <class Pipe>
    void DrawMaskWith(Pipe& pipe, const ImageSource& source, const agg::trans_affine& m, std::uint8_t paint);
    // A stencil mask under a pattern fill: the mask's coverage in device
    // pixels becomes the paint's soft mask (times the state's own) and the
    // pattern fills the mask's square through it, as a path fill would.
    // A stencil mask's coverage box-reduced to w x h (the unit square
    // covers extentX x extentY of it) in the fill colour.
    template <class Pipe>
    void DrawReducedMaskWith(Pipe& pipe, const std::vector<std::uint8_t>& coverage, std::uint32_t w, std::uint32_t h,
                             double extentX, double extentY);
    void DrawMaskThroughPattern(const ImageSource& source, const agg::trans_affine& m, std::uint8_t paint);

    Renderer& m_r;
    RenderState& m_st;
};

template <class Pipe> void ImageDrawer::DrawImageWith(Pipe& pipe, const ImageSamples& image)
{
    typedef typename Pipe::pixfmt_type PixFmt;
    typedef ImageCache<PixFmt> Cache;
    typedef agg::image_accessor_converter<PixFmt, Cache> Accessor;
    RenderState& st = m_st;

    const std::uint8_t n = Colors::GetNumberOfComponents(image.colorSpace);
    const double extentX = image.extentX > 0 ? image.extentX : image.width;
    const double extentY = image.extentY > 0 ? image.extentY : image.height;
    const agg::trans_affine m = ImageMatrix(extentX, extentY, ImageCTM(st));
    if (!MatrixUsable(m))
        return;
    agg::trans_affine inverse = m;
    inverse.invert();
    const Steps steps = StepsOf(inverse);
    Rasterizer ras;
    AddQuad(st, ras, m, extentX, extentY);

    const double a = std::fabs(steps.angle);
    const CoordType orientation = a >= 45.0 && a <= 135.0 ? CT_COLUMNS : CT_ROWS;
    ImageSource source(image.data, image.length, image.width, image.height, n, image.bits);
    ColorsImageConverter converter(*st.colors);
    Interpolator interpolator(inverse);
    // One bit of one component: two colours, each converted as the cache
    // converts the image, so the pixels are those of the general path. An
    // image whose converted row (column) the cache would refuse is left to
    // it, refused as before.
    const std::uint64_t line = std::uint64_t(orientation == CT_ROWS ? image.width : image.height) * PixFmt::pix_width;
    const bool refused = st.insidePatternCell ? std::uint64_t(image.width) * image.height * PixFmt::pix_width >
                                                    ImageCacheLimits::kMaxWholeImageBytes
                                              : line > ImageCacheLimits::kMaxBandBytes;
    if (n == 1 && image.bits == 1 && source.complete() && !refused) {
        const std::uint8_t samples = 0x40; // 0, then 1
        std::uint8_t pair[2 * PixFmt::pix_width] = {};
        converter.ConvertRegion(2, 1, 0, 2, 0, 1, image.colorSpace, image.decode, 1, 1, &samples, 1, st.colorModel,
                                st.colorSpace, BPC_8, 2 * PixFmt::pix_width, pair, sizeof pair);
        std::uint8_t zero[PixFmt::pix_width], one[PixFmt::pix_width];
        std::copy(pair, pair + PixFmt::pix_width, zero);
        std::copy(pair + PixFmt::pix_width, pair + 2 * PixFmt::pix_width, one);
        if (!image.masked() && Shrunk(steps) && st.options->SmoothImages) {
            // Resampled from the samples' weights and the two colours.
            agg::image_mask_accessor<PixFmt, ImageSource> bits(source);
            typename ImageGenerators<PixFmt>::template BilevelResample<decltype(bits)> gen(bits, interpolator,
                                                                                           BilinearFilter(), zero, one);
            agg::span_allocator<typename Pipe::color_type> allocator;
            m_r.ClipAndRender(ras, pipe.base, allocator, gen);
            return;
        }
        agg::image_accessor_converter<PixFmt, BilevelPixels<PixFmt>> bilevel(BilevelPixels<PixFmt>(source, zero, one));
        DrawSamplesWith(pipe, image, ras, bilevel, interpolator, Shrunk(steps));
        return;
    }
    Cache cache(source, image.width, image.height, image.bits, BPC_8, image.colorSpace, st.colorModel, st.colorSpace,
                image.decode, converter, orientation, kBandSize,
                st.insidePatternCell ? &st.wholeImages.For(image.identity) : nullptr);
    cache.SetBandHook([this] { m_r.CheckAbort(); });
    Accessor accessor(cache);
    DrawSamplesWith(pipe, image, ras, accessor, interpolator, Shrunk(steps) || image.reduced,
                    image.reduced && !Shrunk(steps));
}

template <class Pipe, class Accessor>
void ImageDrawer::DrawSamplesWith(Pipe& pipe, const ImageSamples& image, Rasterizer& ras, Accessor& accessor,
                                  Interpolator& interpolator, bool shrunk, bool nearSize)
{
    typedef typename Pipe::pixfmt_type PixFmt;
    typedef typename Pipe::color_type Color;
    typedef ImageGenerators<PixFmt> Gen;
    RenderState& st = m_st;
    agg::image_filter_lut& filter = BilinearFilter();
    agg::span_allocator<Color> allocator;

    if (!image.masked()) {
        if (shrunk && nearSize && st.options->SmoothImages) {
            typename Gen::template Bilinear<Accessor> gen(accessor, interpolator);
            m_r.ClipAndRender(ras, pipe.base, allocator, gen);
        } else if (shrunk && st.options->SmoothImages) {
            typename Gen::template Resample<Accessor> gen(accessor, interpolator, filter);
            m_r.ClipAndRender(ras, pipe.base, allocator, gen);
        } else {
            typename Gen::template Nearest<Accessor> gen(accessor, interpolator);
            m_r.ClipAndRender(ras, pipe.base, allocator, gen);
        }
        return;
    }

    // The mask on its own grid over the same unit square.
    const agg::trans_affine mm =
        ImageMatrix(image.maskExtentX > 0 ? image.maskExtentX : image.maskWidth,
                    image.maskExtentY > 0 ? image.maskExtentY : image.maskHeight, ImageCTM(st));
    if (!MatrixUsable(mm))
        return;
    agg::trans_affine maskInverse = mm;
    maskInverse.invert();
    const bool maskShrunk = Shrunk(StepsOf(maskInverse)) || image.maskReduced;
    Interpolator maskInterpolator(maskInverse);
    agg::span_allocator<agg::gray8> maskAllocator;

    auto withMaskFrom = [&](auto& imageGen, auto& maskSource) {
        using MaskAccessor = std::remove_reference_t<decltype(maskSource)>;
        MaskAccessor& maskAccessor = maskSource;
        if (maskShrunk) {
            agg::span_image_resample_gray_affine<MaskAccessor> maskGen(maskAccessor, maskInterpolator, filter);
            MaskedImageSpanGenerator<std::remove_reference_t<decltype(imageGen)>, decltype(maskGen)> gen(
                imageGen, maskGen, maskAllocator);
            m_r.ClipAndRender(ras, pipe.base, allocator, gen);
        } else {
            agg::span_image_filter_gray_nn<MaskAccessor, Interpolator> maskGen(maskAccessor, maskInterpolator);
            MaskedImageSpanGenerator<std::remove_reference_t<decltype(imageGen)>, decltype(maskGen)> gen(
                imageGen, maskGen, maskAllocator);
            m_r.ClipAndRender(ras, pipe.base, allocator, gen);
        }
    };
    auto withMask = [&](auto& imageGen) {
        if (image.maskSamples) {
            SoftMaskAccessor maskAccessor(*image.maskSamples);
            withMaskFrom(imageGen, maskAccessor);
            return;
        }
        agg::rendering_buffer maskRows(const_cast<std::uint8_t*>(image.mask), image.maskWidth, image.maskHeight,
                                       int(image.maskWidth));
        agg::pixfmt_gray8 maskPixels(maskRows);
        agg::image_accessor_clone<agg::pixfmt_gray8> maskAccessor(maskPixels);
        withMaskFrom(imageGen, maskAccessor);
    };
    if (shrunk) {
        typename Gen::template Resample<Accessor> gen(accessor, interpolator, filter);
        withMask(gen);
    } else {
        typename Gen::template Nearest<Accessor> gen(accessor, interpolator);
        withMask(gen);
    }
}

void ImageDrawer::DrawImage(const ImageSamples& image)
{
    if (image.width == 0 || image.height == 0)
        return;
    m_st.WithPipeline([&](auto& pipe) { DrawImageWith(pipe, image); });
}

template <class Pipe>
void ImageDrawer::DrawMaskWith(Pipe& pipe, const ImageSource& source, const agg::trans_affine& m, std::uint8_t paint)
{
    typedef typename Pipe::pixfmt_type PixFmt;
    typedef typename Pipe::color_type Color;
    typedef agg::image_mask_accessor<PixFmt, ImageSource> Accessor;
    typedef ImageGenerators<PixFmt> Gen;
    RenderState& st = m_st;

    agg::trans_affine inverse = m;
    inverse.invert();
    Rasterizer ras;
    AddQuad(st, ras, m, source.width(), source.height());
    Accessor accessor(source);
    Interpolator interpolator(inverse);
    agg::span_allocator<Color> allocator;
    // The fill colour as solid paths have it.
    const Color colour = PackColor<Color>(st.gs.fillColor);
    if (Shrunk(StepsOf(inverse)) && st.options->SmoothImages) {
        agg::image_filter_lut& filter = BilinearFilter();
        typename Gen::template MaskResample<Accessor> gen(accessor, interpolator, filter, colour, paint);
        m_r.ClipAndRender(ras, pipe.base, allocator, gen);
    } else {
        typename Gen::template MaskNearest<Accessor> gen(accessor, interpolator, colour, paint);
        m_r.ClipAndRender(ras, pipe.base, allocator, gen);
    }
}

// 255 when a Decode array paints (or shows) where the sample is 1, 0 where
// it is 0; ERR_PDF_SYNTAX for any other array.
std::uint8_t MaskPolarity(const std::vector<double>& decode)
{
    if (decode.empty() || (decode.size() == 2 && decode[0] == 0.0 && decode[1] == 1.0))
        return 0;
    if (decode.size() == 2 && decode[0] == 1.0 && decode[1] == 0.0)
        return 255;
    throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
}

void ReductionFactors(std::uint32_t width, std::uint32_t height, const agg::trans_affine& ctm, std::uint32_t& fx,
                      std::uint32_t& fy);
std::vector<std::uint8_t> ReduceBits(Renderer& r, const ImageSource& source, std::uint32_t fx, std::uint32_t fy,
                                     unsigned absent, unsigned zero, unsigned one, std::uint32_t& outWidth,
                                     std::uint32_t& outHeight);

// The fill colour through an 8-bit coverage grid: the spans of a gray
// generator over the grid become the colour with the coverage as opacity.
template <class Color, class GrayGenerator> class CoverageSpans {
public:
    CoverageSpans(GrayGenerator& gray, const Color& colour) : m_gray(gray), m_colour(colour) {}
    void prepare() { m_gray.prepare(); }
    void generate(Color* span, int x, int y, unsigned len)
    {
        m_levels.resize(len);
        m_gray.generate(m_levels.data(), x, y, len);
        for (unsigned i = 0; i < len; ++i) {
            span[i] = m_colour;
            const unsigned a = unsigned(m_colour.a) * m_levels[i].v + 127;
            span[i].a = typename Color::value_type((a + (a >> 8)) >> 8);
        }
    }

private:
    GrayGenerator& m_gray;
    Color m_colour;
    std::vector<agg::gray8> m_levels;
};

template <class Pipe>
void ImageDrawer::DrawReducedMaskWith(Pipe& pipe, const std::vector<std::uint8_t>& coverage, std::uint32_t w,
                                      std::uint32_t h, double extentX, double extentY)
{
    typedef typename Pipe::color_type Color;
    typedef agg::image_accessor_clone<agg::pixfmt_gray8> Accessor;
    RenderState& st = m_st;
    const agg::trans_affine m = ImageMatrix(extentX, extentY, ImageCTM(st));
    if (!MatrixUsable(m))
        return;
    agg::trans_affine inverse = m;
    inverse.invert();
    Rasterizer ras;
    AddQuad(st, ras, m, extentX, extentY);
    agg::rendering_buffer buffer(const_cast<std::uint8_t*>(coverage.data()), w, h, int(w));
    agg::pixfmt_gray8 grid(buffer);
    Accessor accessor(grid);
    Interpolator interpolator(inverse);
    agg::span_allocator<Color> allocator;
    const Color colour = PackColor<Color>(st.gs.fillColor);
    if (Shrunk(StepsOf(inverse))) {
        agg::span_image_resample_gray_affine<Accessor> gray(accessor, interpolator, BilinearFilter());
        CoverageSpans<Color, decltype(gray)> gen(gray, colour);
        m_r.ClipAndRender(ras, pipe.base, allocator, gen);
    } else {
        agg::span_image_filter_gray_bilinear<Accessor, Interpolator> gray(accessor, interpolator);
        CoverageSpans<Color, decltype(gray)> gen(gray, colour);
        m_r.ClipAndRender(ras, pipe.base, allocator, gen);
    }
}

void ImageDrawer::DrawImageMask(std::uint32_t width, std::uint32_t height, const std::uint8_t* data, std::size_t length,
                                const std::vector<double>& decode)
{
    const std::uint8_t paint = MaskPolarity(decode);
    if (width == 0 || height == 0)
        return;
    const agg::trans_affine m = ImageMatrix(width, height, ImageCTM(m_st));
    if (!MatrixUsable(m))
        return;
    const ImageSource source(data, length, width, height, 1, 1);
    const ADP::ColorSpacePtr& space = m_st.gs.fillColorSpace;
    if (!space.IsEmpty() && space->type == ADP::ColorSpace::TYPE_PATTERN) {
        DrawMaskThroughPattern(source, m, paint);
        return;
    }
    // A mask drawn a quarter of its size or smaller: its coverage
    // box-reduced from the bits, then drawn as the fill through that grid,
    // at a cost that follows the device pixels, not the samples. Masks
    // drawn larger keep the footprints of their own samples: their hard
    // edges come out sharper so, as other renderers draw them.
    std::uint32_t fx = 1, fy = 1;
    if (m_st.options->ImagePreReduction && m_st.options->SmoothImages)
        ReductionFactors(width, height, ImageCTM(m_st), fx, fy);
    if (fx >= 3 && fy >= 3) {
        const unsigned zero = paint == 0 ? 255 : 0, one = paint == 0 ? 0 : 255;
        std::uint32_t w = 0, h = 0;
        const std::vector<std::uint8_t> coverage = ReduceBits(m_r, source, fx, fy, zero, zero, one, w, h);
        m_st.WithPipeline(
            [&](auto& pipe) { DrawReducedMaskWith(pipe, coverage, w, h, double(width) / fx, double(height) / fy); });
        return;
    }
    m_st.WithPipeline([&](auto& pipe) { DrawMaskWith(pipe, source, m, paint); });
}

void ImageDrawer::DrawMaskThroughPattern(const ImageSource& source, const agg::trans_affine& m, std::uint8_t paint)
{
    RenderState& st = m_st;
    const agg::trans_affine userToDevice = st.gs.ctm;
    agg::trans_affine deviceToUser = userToDevice;
    if (!MatrixUsable(deviceToUser))
        return;
    deviceToUser.invert();
    // The square's device corners and the pixels they reach within the
    // device box.
    double xs[4] = {0, double(source.width()), double(source.width()), 0};
    double ys[4] = {0, 0, double(source.height()), double(source.height())};
    double left = st.deviceClipBox[2], top = st.deviceClipBox[3], right = st.deviceClipBox[0],
           bottom = st.deviceClipBox[1];
    for (int i = 0; i < 4; ++i) {
        m.transform(&xs[i], &ys[i]);
        left = std::min(left, xs[i]), right = std::max(right, xs[i]);
        top = std::min(top, ys[i]), bottom = std::max(bottom, ys[i]);
    }
    left = std::max(left, st.deviceClipBox[0]), top = std::max(top, st.deviceClipBox[1]);
    right = std::min(right, st.deviceClipBox[2]), bottom = std::min(bottom, st.deviceClipBox[3]);
    if (!(left < right) || !(top < bottom))
        return;
    const int x1 = int(std::floor(left)), y1 = int(std::floor(top));
    const int x2 = int(std::ceil(right)) - 1, y2 = int(std::ceil(bottom)) - 1;
    const unsigned w = unsigned(x2 - x1 + 1), h = unsigned(y2 - y1 + 1);
    if (std::uint64_t(w) * h > kMaxMaskBytes)
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE, std::int64_t(std::uint64_t(w) * h));

    // The coverage: the mask drawn in white over black, as a solid fill
    // colour would be drawn through it, into the box's own pixels.
    auto coverage = std::make_shared<SoftMaskPixels>();
    coverage->x1 = x1, coverage->y1 = y1, coverage->x2 = x2, coverage->y2 = y2;
    coverage->outside = 0;
    coverage->values.assign(std::size_t(w) * h, 0);
    {
        typedef agg::pixfmt_gray8 PixFmt;
        typedef agg::image_mask_accessor<PixFmt, ImageSource> Accessor;
        typedef ImageGenerators<PixFmt> Gen;
        agg::rendering_buffer buffer(coverage->values.data(), w, h, int(w));
        PixFmt pixels(buffer);
        agg::renderer_base<PixFmt> base(pixels);
        agg::trans_affine placed = m;
        placed.multiply(agg::trans_affine_translation(-x1, -y1));
        agg::trans_affine inverse = placed;
        inverse.invert();
        Rasterizer ras;
        ras.gamma(agg::gamma_none());
        ras.filling_rule(agg::fill_non_zero);
        ras.clip_box(0, 0, w, h);
        for (int i = 0; i < 4; ++i) {
            double x = xs[i] - x1, y = ys[i] - y1;
            if (i == 0)
                ras.move_to_d(x, y);
            else
                ras.line_to_d(x, y);
        }
        ras.close_polygon();
        Accessor accessor(source);
        Interpolator interpolator(inverse);
        agg::span_allocator<agg::gray8> allocator;
        agg::scanline_u8 sl;
        const agg::gray8 white(255);
        if (Shrunk(StepsOf(inverse)) && st.options->SmoothImages) {
            typename Gen::template MaskResample<Accessor> gen(accessor, interpolator, BilinearFilter(), white, paint);
            agg::render_scanlines_aa(ras, sl, base, allocator, gen);
        } else {
            typename Gen::template MaskNearest<Accessor> gen(accessor, interpolator, white, paint);
            agg::render_scanlines_aa(ras, sl, base, allocator, gen);
        }
    }
    if (st.gs.softMask) {
        const SoftMaskPixels& outer = *st.gs.softMask;
        for (int y = y1; y <= y2; ++y) {
            std::uint8_t* row = coverage->values.data() + std::size_t(y - y1) * w;
            for (int x = x1; x <= x2; ++x) {
                const unsigned v = unsigned(row[x - x1]) * outer.At(x, y) + 127;
                row[x - x1] = std::uint8_t((v + (v >> 8)) >> 8);
            }
        }
    }

    // The fill of the square in user space through the coverage; the
    // state's path and soft mask are put back however it ends.
    struct Restore {
        RenderState& st;
        agg::path_storage path;
        std::shared_ptr<const SoftMaskPixels> softMask;
        ~Restore()
        {
            st.path = std::move(path);
            st.gs.softMask = std::move(softMask);
        }
    } restore{st, std::move(st.path), st.gs.softMask};
    st.path = agg::path_storage();
    for (int i = 0; i < 4; ++i) {
        double x = xs[i], y = ys[i];
        deviceToUser.transform(&x, &y);
        if (i == 0)
            st.path.move_to(x, y);
        else
            st.path.line_to(x, y);
    }
    st.path.close_polygon();
    st.gs.softMask = coverage;
    m_r.FillPath(true);
}

// Block sizes of a box pre-reduction for a grid drawn with `ctm`; 1 x 1
// when the grid is not drawn small enough. Blocks of three quarters of the
// step leave the resampler some shrinking to do; a grid drawn at half its
// size or less along both axes (a scan drawn at screen resolution) is
// halved at least, so the resampler's cost follows about the device pixels,
// not the samples.
void ReductionFactors(std::uint32_t width, std::uint32_t height, const agg::trans_affine& ctm, std::uint32_t& fx,
                      std::uint32_t& fy)
{
    fx = fy = 1;
    agg::trans_affine m = ImageMatrix(width, height, ctm);
    if (!MatrixUsable(m))
        return;
    m.invert();
    const Steps s = StepsOf(m);
    if (!(s.kx >= 1.5 && s.ky >= 1.5))
        return;
    const double halved = s.kx >= 2 && s.ky >= 2 ? 2 : 0;
    const double bx = std::max(halved, std::floor(0.75 * s.kx)), by = std::max(halved, std::floor(0.75 * s.ky));
    if (bx < 2 || by < 2)
        return;
    fx = bx > width ? width : std::uint32_t(bx);
    fy = by > height ? height : std::uint32_t(by);
}

// Box means (rounded) of the 8-bit-scaled samples of a grid over fx x fy
// blocks, taken row by row as the rows come: only one band of block sums
// is held, never the grid. A row given with fewer bytes than its stride
// holds `absent` beyond its whole pixels, and so does every row never
// given, counted without being read: a grid declared far larger than its
// data costs no more than its data.
class BoxReducer {
public:
    BoxReducer(Renderer& r, std::uint32_t width, std::uint32_t height, unsigned components, unsigned bits,
               std::uint32_t fx, std::uint32_t fy, unsigned absent)
        : m_r(r), m_width(width), m_height(height), m_components(components), m_bits(bits), m_fx(fx), m_fy(fy),
          m_absent(absent), m_stride((std::uint64_t(width) * components * bits + 7) / 8),
          m_outWidth((width + fx - 1) / fx), m_outHeight((height + fy - 1) / fy),
          m_out(std::size_t(m_outWidth) * m_outHeight * components), m_sums(std::size_t(m_outWidth) * components)
    {
        // Bytes are summed down each column of the band first, a run the
        // compiler vectorises, and across the blocks once a band.
        if (bits == 8 && fy <= (1u << 24))
            m_columns.assign(std::size_t(width) * components, 0);
        // The rounded mean of every sum a whole block can have, for blocks
        // small enough (a division per reduced sample costs more than the
        // sums).
        const std::uint64_t count = std::uint64_t(fx) * fy;
        if (count <= 4096 && count * 255 < std::uint64_t(m_out.size())) {
            m_means.resize(std::size_t(count) * 255 + 1);
            for (std::size_t v = 0; v < m_means.size(); ++v)
                m_means[v] = std::uint8_t((v + count / 2) / count);
        }
    }
    std::uint32_t Width() const { return m_outWidth; }
    std::uint32_t Height() const { return m_outHeight; }
    bool Full() const { return m_y >= m_height; }

    // The next row, of which `bytes` (at most the stride) are held.
    void Row(const std::uint8_t* row, std::uint64_t bytes)
    {
        if (Full())
            return;
        const std::uint64_t present =
            std::min<std::uint64_t>(m_width, bytes * 8 / (std::uint64_t(m_components) * m_bits));
        if (!m_columns.empty()) {
            std::uint32_t* column = m_columns.data();
            for (std::size_t i = 0, n = std::size_t(present) * m_components; i < n; ++i)
                column[i] += row[i];
        } else {
            AddSamples(row, present);
        }
        AddAbsent(present, m_width, 1);
        if (++m_y % m_fy == 0 || m_y == m_height)
            EndBand();
    }
    // Bytes of the grid's rows in order, split anywhere; false once every
    // row is in.
    bool Put(const std::uint8_t* bytes, std::size_t length)
    {
        if (m_stride == 0)
            return false;
        while (length > 0 && !Full()) {
            if (m_held == 0 && length >= m_stride) {
                Row(bytes, m_stride);
                bytes += m_stride, length -= std::size_t(m_stride);
                continue;
            }
            if (m_pending.size() < m_stride)
                m_pending.resize(std::size_t(m_stride));
            const std::size_t n = std::size_t(std::min<std::uint64_t>(length, m_stride - m_held));
            std::memcpy(m_pending.data() + m_held, bytes, n);
            m_held += n, bytes += n, length -= n;
            if (m_held == m_stride) {
                m_held = 0;
                Row(m_pending.data(), m_stride);
            }
        }
        return !Full();
    }
    // The means; rows not given hold `absent`.
    std::vector<std::uint8_t> Finish()
    {
        if (m_held > 0 && !Full()) {
            const std::uint64_t held = m_held;
            m_held = 0;
            Row(m_pending.data(), held);
        }
        if (!Full()) {
            // The rest of this band, then whole bands, without reading.
            const std::uint32_t bandEnd =
                std::uint32_t(std::min<std::uint64_t>(m_height, (m_y / m_fy + 1) * std::uint64_t(m_fy)));
            AddAbsent(0, m_width, bandEnd - m_y);
            m_y = bandEnd;
            EndBand();
            while (!Full()) {
                const std::uint32_t end = std::uint32_t(std::min<std::uint64_t>(m_height, std::uint64_t(m_y) + m_fy));
                AddAbsent(0, m_width, end - m_y);
                m_y = end;
                EndBand();
            }
        }
        return std::move(m_out);
    }

private:
    // The band's column sums across each block, `N` components a pixel
    // (0: as many as the grid has).
    template <unsigned N> void SumColumns()
    {
        const unsigned n = N ? N : m_components;
        const std::uint32_t* column = m_columns.data();
        std::uint64_t* block = m_sums.data();
        for (std::uint64_t x0 = 0; x0 < m_width; x0 += m_fx, block += n) {
            const std::uint64_t x1 = std::min<std::uint64_t>(m_width, x0 + m_fx);
            std::uint64_t sum[N ? N : 1] = {};
            for (std::uint64_t x = x0; x < x1; ++x, column += n)
                for (unsigned c = 0; c < n; ++c) {
                    if (N)
                        sum[c] += column[c];
                    else
                        block[c] += column[c];
                }
            if (N)
                for (unsigned c = 0; c < n; ++c)
                    block[c] += sum[c];
        }
    }
    // Any depth: the sample scaled to 0..255.
    void AddSamples(const std::uint8_t* row, std::uint64_t present)
    {
        const unsigned maximum = (1u << m_bits) - 1;
        std::uint64_t* block = m_sums.data();
        for (std::uint64_t x0 = 0; x0 < present; x0 += m_fx, block += m_components) {
            const std::uint64_t x1 = std::min<std::uint64_t>(present, x0 + m_fx);
            for (std::uint64_t x = x0; x < x1; ++x)
                for (unsigned c = 0; c < m_components; ++c) {
                    const std::uint64_t bit = (x * m_components + c) * m_bits;
                    unsigned v;
                    if (m_bits == 16)
                        v = (unsigned(row[bit / 8]) << 8) | row[bit / 8 + 1];
                    else if (m_bits == 8)
                        v = row[bit / 8];
                    else
                        v = (row[bit / 8] >> (8 - m_bits - bit % 8)) & maximum;
                    block[c] += m_bits == 8 ? v : v * 255u / maximum;
                }
        }
    }
    // Pixels x .. end of `rows` rows that hold `absent`.
    void AddAbsent(std::uint64_t x, std::uint64_t end, std::uint64_t rows)
    {
        if (m_absent == 0 || rows == 0)
            return;
        while (x < end) {
            const std::uint64_t bx = x / m_fx;
            const std::uint64_t blockEnd = std::min<std::uint64_t>(end, (bx + 1) * m_fx);
            for (unsigned c = 0; c < m_components; ++c)
                m_sums[std::size_t(bx) * m_components + c] += std::uint64_t(m_absent) * (blockEnd - x) * rows;
            x = blockEnd;
        }
    }
    void EndBand()
    {
        const std::uint32_t by = (m_y - 1) / m_fy;
        const std::uint64_t y0 = std::uint64_t(by) * m_fy, y1 = m_y;
        std::uint8_t* out = m_out.data() + std::size_t(by) * m_outWidth * m_components;
        if (!m_columns.empty()) {
            switch (m_components) {
            case 1:
                SumColumns<1>();
                break;
            case 3:
                SumColumns<3>();
                break;
            case 4:
                SumColumns<4>();
                break;
            default:
                SumColumns<0>();
                break;
            }
            std::fill(m_columns.begin(), m_columns.end(), 0);
        }
        // Whole blocks' means from the table, the rest divided.
        const std::uint64_t full = std::uint64_t(m_fx) * m_fy;
        const bool whole = y1 - y0 == m_fy && !m_means.empty();
        const std::uint64_t* sum = m_sums.data();
        for (std::uint32_t bx = 0; bx < m_outWidth; ++bx) {
            const std::uint64_t x0 = std::uint64_t(bx) * m_fx, x1 = std::min<std::uint64_t>(m_width, x0 + m_fx);
            const std::uint64_t count = (x1 - x0) * (y1 - y0);
            if (whole && count == full)
                for (unsigned c = 0; c < m_components; ++c)
                    *out++ = m_means[std::size_t(*sum++)];
            else
                for (unsigned c = 0; c < m_components; ++c)
                    *out++ = std::uint8_t((*sum++ + count / 2) / count);
        }
        std::fill(m_sums.begin(), m_sums.end(), 0);
        if (by % 64 == 63)
            m_r.CheckAbort();
    }

    Renderer& m_r;
    const std::uint32_t m_width, m_height;
    const unsigned m_components, m_bits;
    const std::uint32_t m_fx, m_fy;
    const unsigned m_absent;
    const std::uint64_t m_stride;
    const std::uint32_t m_outWidth, m_outHeight;
    std::vector<std::uint8_t> m_out;
    std::vector<std::uint64_t> m_sums;
    std::vector<std::uint32_t> m_columns; // 8-bit samples: this band's sums down each column
    std::vector<std::uint8_t> m_means;    // by the sum of a whole block
    std::uint32_t m_y = 0;                // rows in
    std::vector<std::uint8_t> m_pending;  // a row split between pieces
    std::uint64_t m_held = 0;
};

// BoxReducer over the whole data of `source`.
std::vector<std::uint8_t> Reduce(Renderer& r, const ImageSource& source, std::uint32_t fx, std::uint32_t fy,
                                 unsigned absent, std::uint32_t& outWidth, std::uint32_t& outHeight)
{
    BoxReducer reducer(r, source.width(), source.height(), source.components(), source.bits(), fx, fy, absent);
    const std::uint64_t stride = source.stride();
    for (std::uint64_t at = 0; !reducer.Full() && at < source.length(); at += stride)
        reducer.Row(source.data() + at, std::min<std::uint64_t>(stride, source.length() - at));
    outWidth = reducer.Width();
    outHeight = reducer.Height();
    return reducer.Finish();
}

// The one bits of a word (without a call: the build targets no CPU with
// a popcount instruction).
inline unsigned Ones(std::uint64_t x)
{
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return unsigned((x * 0x0101010101010101ull) >> 56);
}

// The one bits of a row before bit positions asked for in increasing
// order, most significant bit of each byte first: the row is read once.
class RowOnes {
public:
    explicit RowOnes(const std::uint8_t* row) : m_row(row) {}
    std::uint64_t Before(std::uint64_t bit)
    {
        const std::uint64_t whole = bit / 8;
        for (; m_byte + 8 <= whole; m_byte += 8) {
            std::uint64_t word;
            std::memcpy(&word, m_row + m_byte, sizeof word);
            m_ones += Ones(word);
        }
        for (; m_byte < whole; ++m_byte)
            m_ones += Ones(m_row[m_byte]);
        const unsigned rest = unsigned(bit % 8);
        return m_ones + (rest ? Ones(m_row[whole] >> (8 - rest)) : 0);
    }

private:
    const std::uint8_t* m_row;
    std::uint64_t m_byte = 0;
    std::uint64_t m_ones = 0;
};

// Reduce for a mask of one bit a sample (one component), read straight
// from its bits one band of fy rows at a time: a sample 0 counts as `zero`
// and 1 as `one`, pixels beyond the data as `absent`. The same bytes as
// Reduce with a reader giving those values, without reading the samples
// one by one: a mask of tens of thousands of samples a side shrinks in a
// fraction of the time, and no byte per sample is ever made of it.
std::vector<std::uint8_t> ReduceBits(Renderer& r, const ImageSource& source, std::uint32_t fx, std::uint32_t fy,
                                     unsigned absent, unsigned zero, unsigned one, std::uint32_t& outWidth,
                                     std::uint32_t& outHeight)
{
    const std::uint32_t width = source.width(), height = source.height();
    const std::uint64_t stride = source.stride();
    outWidth = (width + fx - 1) / fx;
    outHeight = (height + fy - 1) / fy;
    std::vector<std::uint8_t> out(std::size_t(outWidth) * outHeight);
    // Per block of the band: the ones, and the samples the data hold.
    std::vector<std::uint64_t> ones(outWidth), present(outWidth);
    for (std::uint32_t by = 0; by < outHeight; ++by) {
        std::fill(ones.begin(), ones.end(), 0);
        std::fill(present.begin(), present.end(), 0);
        const std::uint32_t y0 = by * fy, y1 = std::min<std::uint64_t>(height, std::uint64_t(y0) + fy);
        for (std::uint32_t y = y0; y < y1; ++y) {
            const std::uint64_t rowStart = std::uint64_t(y) * stride;
            if (source.length() <= rowStart)
                break;
            // Whole samples of this row that the data hold.
            const std::uint64_t bytes = std::min<std::uint64_t>(source.length() - rowStart, stride);
            const std::uint64_t held = std::min<std::uint64_t>(width, bytes * 8);
            RowOnes row(source.data() + rowStart);
            std::uint64_t before = 0;
            for (std::uint32_t bx = 0; bx < outWidth; ++bx) {
                const std::uint64_t x0 = std::uint64_t(bx) * fx;
                if (x0 >= held)
                    break;
                const std::uint64_t x1 = std::min<std::uint64_t>(held, x0 + fx);
                const std::uint64_t upTo = row.Before(x1);
                ones[bx] += upTo - before;
                before = upTo;
                present[bx] += x1 - x0;
            }
        }
        for (std::uint32_t bx = 0; bx < outWidth; ++bx) {
            const std::uint32_t x0 = bx * fx, x1 = std::min<std::uint64_t>(width, std::uint64_t(x0) + fx);
            const std::uint64_t count = std::uint64_t(x1 - x0) * (y1 - y0);
            const std::uint64_t sum = ones[bx] * one + (present[bx] - ones[bx]) * zero + (count - present[bx]) * absent;
            out[std::size_t(by) * outWidth + bx] = std::uint8_t((sum + count / 2) / count);
        }
        if (by % 16 == 15)
            r.CheckAbort();
    }
    return out;
}

void ImageDrawer::PrepareAndRenderImage(const ADP::Stream_XObject_Image& image, bool reduce, unsigned reductionX,
                                        unsigned reductionY, std::int64_t fullWidth, std::int64_t fullHeight)
{
    RenderState& st = m_st;
    const std::uint8_t bpc = image.bitsPerComponent;
    if (bpc != 1 && bpc != 2 && bpc != 4 && bpc != 8 && bpc != 16)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, bpc);
    const std::uint8_t n = Colors::GetNumberOfComponents(image.colorSpace);

    ImageSamples samples;
    samples.width = image.width;
    samples.height = image.height;
    samples.colorSpace = image.colorSpace;
    samples.bits = bpc;
    samples.data = reinterpret_cast<const std::uint8_t*>(image.Data.data());
    samples.length = image.Data.size();
    samples.decode = image.decode;
    samples.identity = &image;
    if (reductionX > 1 || reductionY > 1) {
        samples.extentX = double(fullWidth) / reductionX;
        samples.extentY = double(fullHeight) / reductionY;
        samples.reduced = true;
    }

    // Box pre-reduction of the samples; never of palette indices.
    std::vector<std::uint8_t> reduced;
    std::uint32_t fx = 1, fy = 1;
    if (reduce && image.colorSpace->type != ADP::ColorSpace::TYPE_INDEXED)
        ReductionFactors(samples.width, samples.height, ImageCTM(st), fx, fy);
    if (fx > 1 && fy > 1) {
        const ImageSource source(samples.data, samples.length, samples.width, samples.height, n, bpc);
        std::uint32_t w = 0, h = 0;
        if (bpc == 8) {
            reduced = Reduce(m_r, source, fx, fy, 0, w, h);
        } else if (bpc == 1 && n == 1) {
            // A black-and-white scan: the ones of each block counted from
            // whole bytes, the same means as sample by sample.
            reduced = ReduceBits(m_r, source, fx, fy, 0, 0, 255, w, h);
        } else {
            reduced = Reduce(m_r, source, fx, fy, 0, w, h);
        }
        samples.extentX = (samples.extentX > 0 ? samples.extentX : samples.width) / fx;
        samples.extentY = (samples.extentY > 0 ? samples.extentY : samples.height) / fy;
        samples.width = w;
        samples.height = h;
        samples.bits = 8;
        samples.data = reduced.data();
        samples.reduced = true;
        samples.length = reduced.size();
    }

    // The stencil Mask: one byte a sample, 255 where the image shows.
    std::vector<std::uint8_t> mask;
    if (!image.mask.IsEmpty()) {
        ADP::Memory::AutoLockPtr maskLock(image.mask);
        const ADP::Stream_XObject_Image& m = *image.mask.operator->();
        const std::uint8_t show = MaskPolarity(m.decode) == 0 ? 0 : 1; // the sample value that shows
        if (m.width != 0 && m.height != 0) {
            const ImageSource bitsSource(reinterpret_cast<const std::uint8_t*>(m.Data.data()), m.Data.size(), m.width,
                                         m.height, 1, 1);
            std::uint32_t mx = 1, my = 1;
            if (reduce)
                ReductionFactors(m.width, m.height, ImageCTM(st), mx, my);
            const std::uint64_t bytes =
                (std::uint64_t(m.width) + mx - 1) / mx * ((std::uint64_t(m.height) + my - 1) / my);
            if (bytes > kMaxMaskBytes)
                throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE, std::int64_t(bytes));
            std::uint32_t w = 0, h = 0;
            mask = ReduceBits(m_r, bitsSource, mx, my, show ? 0u : 255u, show ? 0u : 255u, show ? 255u : 0u, w, h);
            samples.mask = mask.data();
            samples.maskReduced = mx > 1 && my > 1;
            samples.maskWidth = w;
            samples.maskHeight = h;
            samples.maskExtentX = double(m.width) / mx;
            samples.maskExtentY = double(m.height) / my;
        }
    }

    // An opacity byte per pixel of a grid of its own (a soft mask) or of
    // the image (colour-key masking), reduced as the image is.
    auto useOpacity = [&](std::vector<std::uint8_t>&& full, std::uint32_t width, std::uint32_t height) {
        std::uint32_t mx = 1, my = 1;
        if (reduce)
            ReductionFactors(width, height, ImageCTM(st), mx, my);
        samples.maskExtentX = samples.maskExtentY = 0;
        if (mx > 1 && my > 1) {
            samples.maskExtentX = double(width) / mx;
            samples.maskExtentY = double(height) / my;
            const ImageSource source(full.data(), full.size(), width, height, 1, 8);
            std::uint32_t w = 0, h = 0;
            mask = Reduce(m_r, source, mx, my, 0, w, h);
            width = w, height = h;
            samples.maskReduced = true;
        } else {
            mask = std::move(full);
        }
        samples.mask = mask.data();
        samples.maskWidth = width;
        samples.maskHeight = height;
    };
    auto checkSize = [](std::uint32_t width, std::uint32_t height) {
        const std::uint64_t bytes = std::uint64_t(width) * height;
        if (bytes > kMaxMaskBytes)
            throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE, std::int64_t(bytes));
    };
    // Pinned while the image is drawn: a soft mask read where drawn reads
    // its samples then.
    ADP::Memory::AutoLockPtr softMaskLock(image.sMask);
    std::unique_ptr<SoftMaskSamples> softMask;
    if (!image.sMask.IsEmpty()) {
        // The soft mask replaces any Mask: its gray samples (through its
        // Decode) are the opacity.
        const ADP::Stream_XObject_Image& m = *image.sMask.operator->();
        const std::uint8_t bits = m.bitsPerComponent;
        if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16)
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, bits);
        if (m.width != 0 && m.height != 0) {
            const ImageSource source(reinterpret_cast<const std::uint8_t*>(m.Data.data()), m.Data.size(), m.width,
                                     m.height, 1, bits);
            const double maximum = double((1u << bits) - 1);
            const double d0 = m.decode.size() >= 2 ? m.decode[0] : 0.0;
            const double d1 = m.decode.size() >= 2 ? m.decode[1] : 1.0;
            std::uint32_t mx = 1, my = 1;
            if (reduce)
                ReductionFactors(m.width, m.height, ImageCTM(st), mx, my);
            if (bits == 1 && mx > 1 && my > 1) {
                // Shrunk straight from its bits: only the shrunk mask is
                // ever held (a scan's mask of 35,000 x 4,000 samples is
                // 150 MB a byte a sample).
                std::uint32_t w = 0, h = 0;
                mask = ReduceBits(m_r, source, mx, my, 0, AlphaByte(d0), AlphaByte(d1), w, h);
                samples.mask = mask.data();
                samples.maskReduced = true;
                samples.maskWidth = w;
                samples.maskHeight = h;
                samples.maskExtentX = double(m.width) / mx;
                samples.maskExtentY = double(m.height) / my;
            } else if (mx <= 1 || my <= 1) {
                // Not reduced: read where the drawing reaches it.
                const std::uint64_t stride = (std::uint64_t(m.width) * bits + 7) / 8;
                const std::uint32_t rows =
                    std::uint32_t(std::min<std::uint64_t>(m.height, stride ? m.Data.size() / stride : 0));
                softMask = std::make_unique<SoftMaskSamples>(source, rows, d0, d1);
                samples.mask = nullptr;
                samples.maskSamples = softMask.get();
                samples.maskWidth = m.width;
                samples.maskHeight = m.height;
                samples.maskExtentX = samples.maskExtentY = 0;
            } else {
                checkSize(m.width, m.height);
                std::vector<std::uint8_t> full(std::size_t(m.width) * m.height, 0);
                const std::uint64_t stride = (std::uint64_t(m.width) * bits + 7) / 8;
                const std::uint32_t rows =
                    std::uint32_t(std::min<std::uint64_t>(m.height, stride ? m.Data.size() / stride : 0));
                for (std::uint32_t y = 0; y < rows; ++y) {
                    for (std::uint32_t x = 0; x < m.width; ++x)
                        full[std::size_t(y) * m.width + x] =
                            AlphaByte(d0 + SampleAt(source, x, y, 0) / maximum * (d1 - d0));
                    if (y % 256 == 255)
                        m_r.CheckAbort();
                }
                useOpacity(std::move(full), m.width, m.height);
            }
        }
    } else if (!image.colorKeyMask.IsEmpty() && !image.imageMask) {
        // Colour-key masking: a pixel whose every sample lies in its range
        // is not painted.
        const auto& ranges = *image.colorKeyMask.operator->();
        if (ranges.size() >= std::size_t(2) * n && n > 0) {
            std::vector<long long> low(n), high(n);
            for (unsigned c = 0; c < n; ++c) {
                low[c] = ranges[2 * c].IsEmpty() ? 0 : ranges[2 * c]->Value;
                high[c] = ranges[2 * c + 1].IsEmpty() ? -1 : ranges[2 * c + 1]->Value;
            }
            checkSize(image.width, image.height);
            const ImageSource source(reinterpret_cast<const std::uint8_t*>(image.Data.data()), image.Data.size(),
                                     image.width, image.height, n, bpc);
            std::vector<std::uint8_t> full(std::size_t(image.width) * image.height, 255);
            const std::uint64_t stride = (std::uint64_t(image.width) * n * bpc + 7) / 8;
            const std::uint32_t rows =
                std::uint32_t(std::min<std::uint64_t>(image.height, stride ? image.Data.size() / stride : 0));
            for (std::uint32_t y = 0; y < rows; ++y) {
                for (std::uint32_t x = 0; x < image.width; ++x) {
                    bool keyed = true;
                    for (unsigned c = 0; c < n && keyed; ++c) {
                        const long long v = SampleAt(source, x, y, c);
                        keyed = v >= low[c] && v <= high[c];
                    }
                    if (keyed)
                        full[std::size_t(y) * image.width + x] = 0;
                }
                if (y % 256 == 255)
                    m_r.CheckAbort();
            }
            useOpacity(std::move(full), image.width, image.height);
        }
    }
    DrawImage(samples);
}

// The value of `key` in `stream`'s dictionary, a reference followed once
// (a stream without its data); null when absent or unreadable.
COS::ConstObjectPtr Entry(const ADP::Document& doc, const COS::Object& stream, const char* key)
{
    COS::ConstObjectPtr value = stream.dictionary.Get(key);
    if (value && value->type == COS::OBJ_REFERENCE) {
        COS::ObjectPtr target;
        if (doc.GetCOSObjectSkeleton(*value, target).Failed())
            return nullptr;
        value = target;
    }
    return value;
}

bool ImageDrawer::DrawReducedJPEG(const ADP::Stream_XObject_ImagePtr& imageRef)
{
    const ADP::Memory::SwapableRef* record = imageRef.GetRef();
    // A loaded image has its samples already; a new or changed one has no
    // stored form to decode. A pattern cell keeps its images' conversions
    // by the image object, which here would last one drawing only.
    if (!record || record->objNum == 0 || !record->document || record->object || record->modified ||
        m_st.insidePatternCell)
        return false;
    ADP::Document& doc = *record->document;
    const agg::trans_affine ctm = ImageCTM(m_st);
    auto choose = [&](const COS::Object& stream, std::int64_t width, std::int64_t height) -> unsigned {
        if (width > std::int64_t(UINT32_MAX) || height > std::int64_t(UINT32_MAX))
            return 1;
        // Stencil masks, colour-key masks (exact sample values) and palette
        // indices cannot be averaged.
        const COS::ConstObjectPtr imageMask = Entry(doc, stream, "ImageMask");
        if (imageMask && imageMask->type == COS::OBJ_BOOLEAN && imageMask->ToBoolean())
            return 1;
        const COS::ConstObjectPtr mask = Entry(doc, stream, "Mask");
        if (mask && mask->type != COS::OBJ_STREAM)
            return 1;
        const COS::ConstObjectPtr space = Entry(doc, stream, "ColorSpace");
        if (!space || space->type == COS::OBJ_ARRAY) {
            if (!space || space->array.Empty())
                return 1;
            const COS::ConstObjectPtr family = space->array.items[0];
            if (!family || family->type != COS::OBJ_NAME || COS::IsCSNameIndexed(family->value, true))
                return 1;
        } else if (space->type != COS::OBJ_NAME) {
            return 1;
        }
        // The largest reduction that keeps no fewer samples than the box
        // pre-reduction keeps.
        std::uint32_t fx = 1, fy = 1;
        ReductionFactors(std::uint32_t(width), std::uint32_t(height), ctm, fx, fy);
        const std::uint32_t f = std::min(fx, fy);
        return f >= 8 ? 8 : f >= 4 ? 4 : f >= 2 ? 2 : 1;
    };
    unsigned reduction = 1;
    std::int64_t fullWidth = 0, fullHeight = 0;
    const COS::ObjectPtr object = doc.LoadReducedJPEG(record->objNum, record->genNum,
                                                      [&](const COS::Object& stream, std::int64_t w, std::int64_t h) {
                                                          reduction = choose(stream, w, h);
                                                          fullWidth = w;
                                                          fullHeight = h;
                                                          return reduction;
                                                      });
    if (!object)
        return false;
    const ADP::Stream_XObject_ImagePtr reduced = ADP::Stream_XObject_Image::Create(doc, object, true);
    ADP::Memory::AutoLockPtr lock(reduced);
    const ADP::Stream_XObject_Image& image = *reduced.operator->();
    if (image.colorSpace.IsEmpty() || image.width == 0 || image.height == 0)
        return false;
    PrepareAndRenderImage(image, true, reduction, reduction, fullWidth, fullHeight);
    return true;
}

bool ImageDrawer::DrawReducedFlate(const ADP::Stream_XObject_ImagePtr& imageRef)
{
    const ADP::Memory::SwapableRef* record = imageRef.GetRef();
    // As for JPEGs: only an image not loaded and unchanged, outside pattern cells.
    if (!record || record->objNum == 0 || !record->document || record->object || record->modified ||
        m_st.insidePatternCell)
        return false;
    ADP::Document& doc = *record->document;
    COS::ObjectPtr reducedObject;
    std::unique_ptr<BoxReducer> reducer;
    std::uint32_t fx = 1, fy = 1, fullWidth = 0, fullHeight = 0;
    const bool read = doc.ReadFlateImageInPieces(
        record->objNum, record->genNum,
        [&](const COS::Object& stream) {
            // The stored dictionary without its data: the image's keys read
            // as the whole image reads them.
            reducedObject = std::make_shared<COS::Object>();
            reducedObject->MakeStream(Std::String());
            reducedObject->dictionary = stream.dictionary;
            for (const char* key : {"Filter", "DecodeParms", "DecodeParams", "Length", "DL"})
                reducedObject->dictionary.Erase(key);
            const ADP::Stream_XObject_ImagePtr header = ADP::Stream_XObject_Image::Create(doc, reducedObject, true);
            ADP::Memory::AutoLockPtr lock(header);
            const ADP::Stream_XObject_Image& image = *header.operator->();
            const unsigned bpc = image.bitsPerComponent;
            // Palette indices and exact colour keys cannot be averaged; a
            // one-bit gray scan has its own reduction from the bits.
            if (image.imageMask || image.colorSpace.IsEmpty() ||
                image.colorSpace->type == ADP::ColorSpace::TYPE_INDEXED || !image.colorKeyMask.IsEmpty() ||
                (bpc != 1 && bpc != 2 && bpc != 4 && bpc != 8 && bpc != 16))
                return false;
            const unsigned n = Colors::GetNumberOfComponents(image.colorSpace);
            if (n == 0 || (bpc == 1 && n == 1))
                return false;
            ReductionFactors(image.width, image.height, ImageCTM(m_st), fx, fy);
            if (fx < 2 || fy < 2)
                return false;
            reducer = std::make_unique<BoxReducer>(m_r, image.width, image.height, n, bpc, fx, fy, 0);
            // The reduced grid is held whole: no larger than a decoder's output may be.
            if (std::uint64_t(reducer->Width()) * reducer->Height() * n > COS::Filter::GetOutputLimit())
                return false;
            fullWidth = image.width;
            fullHeight = image.height;
            return true;
        },
        [&](const unsigned char* bytes, std::size_t length) { return reducer->Put(bytes, length); });
    if (!read)
        return false;
    const std::uint32_t w = reducer->Width(), h = reducer->Height();
    reducedObject->value = Std::String();
    {
        std::vector<std::uint8_t> samples = reducer->Finish();
        reducedObject->value.assign(reinterpret_cast<const char*>(samples.data()), samples.size());
    }
    auto number = [](std::int64_t value) {
        auto v = std::make_shared<COS::Object>();
        v->MakeNumeric(static_cast<long long>(value));
        return v;
    };
    reducedObject->dictionary.Set("Width", number(w));
    reducedObject->dictionary.Set("Height", number(h));
    reducedObject->dictionary.Set("BitsPerComponent", number(8));
    const ADP::Stream_XObject_ImagePtr reduced = ADP::Stream_XObject_Image::Create(doc, reducedObject, true);
    ADP::Memory::AutoLockPtr lock(reduced);
    PrepareAndRenderImage(*reduced.operator->(), true, fx, fy, fullWidth, fullHeight);
    return true;
}

// The named entry of one of the XObject maps, or an empty reference.
template <class Map> typename Map::mapped_type Find(const Map& map, const std::string& name)
{
    const auto it = map.find(name);
    return it == map.end() ? typename Map::mapped_type() : it->second;
}

} // namespace

void Renderer::Operator_Do(const Operator* op, bool skip)
{
    RenderState& st = *m_state;
    if (st.pathOpen || st.pendingClip)
        return;
    if (st.resources.IsEmpty())
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    const std::string& name = static_cast<const ADP::Content::Operator_Do*>(op)->name;
    const auto& xobjects = st.resources->m_XObject;

    ADP::Stream_XObject_ImagePtr image = Find(xobjects.Entries1, name);
    if (!image.IsEmpty()) {
        if (skip || !st.optionalContent.ShowsXObject(image.GetRef()))
            return;
        const PaintScope paint(st, false);
        ReadResource(RenderError::RESOURCE_IMAGE, ObjectNumberOf(image), [&] {
            if (m_options.ImagePreReduction && !st.uncolouredGlyph) {
                ImageDrawer drawer(*this, st);
                if (drawer.DrawReducedJPEG(image) || drawer.DrawReducedFlate(image))
                    return;
            }
            ADP::Memory::AutoLockPtr lock(image);
            if (image->width == 0 || image->height == 0)
                return;

            ImageDrawer drawer(*this, st);
            if (image->colorSpace.IsEmpty()) {
                if (!image->imageMask)
                    throw Error(ERR_PDF_RESOURCE_DAMAGED, CORVANTA_HERE);
                drawer.DrawImageMask(image->width, image->height,
                                     reinterpret_cast<const std::uint8_t*>(image->Data.data()), image->Data.size(),
                                     image->decode);
                return;
            }
            if (st.uncolouredGlyph)
                return;
            drawer.PrepareAndRenderImage(*image.operator->(), m_options.ImagePreReduction);
        });
        return;
    }
    if (!Find(xobjects.Entries2, name).IsEmpty())
        return; // PostScript XObjects are not drawn
    ADP::Stream_XObject_FormPtr form = Find(xobjects.Entries3, name);
    if (form.IsEmpty())
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    if (!PaintTransparencyGroup(form, name))
        RunForm(form, name);
}

void Renderer::RunForm(const ADP::Stream_XObject_FormPtr& form, const std::string& name)
{
    RenderState& st = *m_state;
    ADP::Memory::AutoLockPtr lock(form);
    const ADP::Stream_XObject_Form& f = *form.operator->();
    NestingGuard::Scope guard(st.nestingGuard, &f);
    if (!guard.Entered())
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    const Matrix& fm = f.matrix;
    agg::trans_affine ctm(fm.a, fm.b, fm.c, fm.d, fm.e, fm.f);
    ctm.multiply(st.gs.ctm);
    if (!MatrixUsable(ctm))
        return;
    // The content read once per render while it fits the kept bytes.
    ADP::Content::Operators::ConstPtr operators;
    const auto kept = st.formContents.find(form.GetRef());
    if (kept != st.formContents.end()) {
        operators = kept->second.second;
    } else {
        auto read = std::make_shared<ADP::Content::Operators>(PDF_VERSION_1_7, COS::Compression(), false);
        read->Load(std::make_shared<IO::ConstStringBuffer>(f.Data));
        if (form.GetRef() && st.formContentBytes + f.Data.size() <= RenderState::kMaxKeptCellBytes) {
            st.formContentBytes += f.Data.size();
            st.formContents.emplace(form.GetRef(), std::make_pair(form, read));
        }
        operators = std::move(read);
    }

    NestedContentRun run(st);
    NestingScope where(*this, "form " + name);
    if (!f.resources.IsEmpty())
        st.resources = f.resources;
    st.gs.ctm = ctm;
    st.patternBaseMatrix = ctm;
    if (!f.bBox.IsEmpty()) {
        const ADP::Rectangle& box = *f.bBox.operator->();
        const double x1 = box.LowerLeftX.GetAsDouble(), y1 = box.LowerLeftY.GetAsDouble();
        const double x2 = box.UpperRightX.GetAsDouble(), y2 = box.UpperRightY.GetAsDouble();
        agg::path_storage rect;
        rect.move_to(std::min(x1, x2), std::min(y1, y2));
        rect.line_to(std::max(x1, x2), std::min(y1, y2));
        rect.line_to(std::max(x1, x2), std::max(y1, y2));
        rect.line_to(std::min(x1, x2), std::max(y1, y2));
        rect.close_polygon();
        UpdateClippingPath(rect, true);
    }
    if (st.monitor)
        st.monitor->EnteringXObjectForm(name);
    IterateThroughOps(*operators);
    if (st.monitor)
        st.monitor->ExitingXObjectForm(name);
}

void Renderer::Operator_BI_ID_EI(const Operator* op, bool skip)
{
    RenderState& st = *m_state;
    if (st.pathOpen || st.pendingClip || skip)
        return;
    const PaintScope paint(st, false);
    ReadResource(RenderError::RESOURCE_INLINE_IMAGE, 0, [&] {
        const auto* bi = static_cast<const ADP::Content::Operator_BI_ID_EI*>(op);
        const auto* data = reinterpret_cast<const std::uint8_t*>(bi->data.data());
        ImageDrawer drawer(*this, st);
        ADP::ColorSpacePtr space = bi->colorSpace;
        if (space.IsEmpty() && bi->colorSpaceName.empty()) {
            if (!bi->imageMask)
                throw Error(ERR_PDF_RESOURCE_DAMAGED, CORVANTA_HERE);
            drawer.DrawImageMask(bi->width, bi->height, data, bi->data.size(), bi->decode);
            return;
        }
        if (st.uncolouredGlyph)
            return;
        if (space.IsEmpty()) {
            if (st.resources.IsEmpty())
                throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
            space = Find(st.resources->m_ColorSpace.Entries, bi->colorSpaceName);
            if (space.IsEmpty())
                throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        }
        ImageSamples samples;
        samples.width = bi->width;
        samples.height = bi->height;
        samples.colorSpace = space;
        samples.bits = bi->bitsPerComponent;
        samples.data = data;
        samples.length = bi->data.size();
        samples.decode = bi->decode;
        samples.identity = bi;
        drawer.DrawImage(samples);
    });
}

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
