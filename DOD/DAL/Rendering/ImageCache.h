#pragma once
// Lazy conversion of one image's samples into the pixel layout of the target
// pixel array (8-bit gray, RGB or CMYK), for the image span generators.
//
// `ImageCache` converts the image in bands of rows (or of columns, for an
// image turned by about a quarter turn, so that device rows walk along the
// bands) when a pixel of the band is first asked for, and keeps the two
// bands used last: memory stays at two bands however large the image. A
// request anywhere in the image moves the window to the band holding it,
// forwards or backwards and by any number of bands. Bands are cut to the
// image's real extent, and narrowed so that one band buffer stays below a
// cap; an image whose single row (or column) would pass the cap is refused.
//
// While a tiling pattern paints its cells the renderer hands a whole-image
// buffer instead: the whole image is converted into it once and every tile
// reads it from there. The renderer keeps one such buffer per image
// (`WholeImageBuffers`), so no image ever reads another's pixels.
//
// `agg::image_accessor_converter` is the AGG image accessor over a copy of
// the cache: positions outside the image repeat its edge pixels. Copies share
// the converted bands.
//
// The conversion itself is the converter's (the document's colour converter
// behind `ColorsImageConverter`); its errors pass out of the `At` or `span`
// call that needed the band. The sample data may be shorter than its rows:
// the converter is told its real length and reads nothing beyond it.

// Before Colors.h: Little CMS defines the rendering intents' names as macros.
#include "DOD/ADP/Content/GraphicsStateOperators.h"

#include "DOD/DAL/Colors.h"
#include "DOD/DAL/Rendering/ImagePixelFormat.h"
#include "DOD/DAL/Types.h"
#include "DOD/Util/Error.h"

#include "DOD/ADP/ColorSpace.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

// Which way an image is banded.
enum CoordType : std::int32_t {
    CT_COLUMNS = 0,
    CT_ROWS = 1,
};

// The converted pixels of one whole image, kept while a pattern fill lasts.
struct WholeImageBuffer {
    std::vector<std::uint8_t> pixels;
    bool filled = false;
};

// The renderer's whole-image buffers, one per image drawn in a pattern fill,
// found again by the image's identity (its stream object, or the inline
// image operator). Emptied when the fill ends.
class WholeImageBuffers {
public:
    WholeImageBuffer& For(const void* image) { return m_buffers[image]; }
    void Clear() { m_buffers.clear(); }
    std::size_t Count() const { return m_buffers.size(); }

private:
    std::map<const void*, WholeImageBuffer> m_buffers;
};

// The document's colour converter as the cache converts through it; the
// colour table it fills is kept from one band to the next.
class ColorsImageConverter {
public:
    explicit ColorsImageConverter(Colors& colors) : m_colors(colors) {}

    void ConvertRegion(std::uint32_t width, std::uint32_t height, std::uint32_t x, std::uint32_t count, std::uint32_t y,
                       std::uint32_t rows, ADP::ColorSpacePtr space, const std::vector<double>& decode,
                       std::uint8_t bits, std::uint32_t sourceStride, const std::uint8_t* source,
                       std::size_t sourceLength, ColorModel model, ColorSpace outputSpace, BitsPerComponent targetBits,
                       std::uint32_t destinationStride, std::uint8_t* destination, std::size_t destinationLength)
    {
        m_colors.ConvertImage(width, height, x, count, y, rows, space, decode, bits, sourceStride, source, sourceLength,
                              model, outputSpace, targetBits, destinationStride, destination, destinationLength,
                              ADP::FunctionPtr(), ADP::FunctionPtr(), m_table);
    }

private:
    Colors& m_colors;
    Colors::ColorTable m_table;
};

// Limits of the cache's buffers, in bytes.
struct ImageCacheLimits {
    // One band buffer.
    static constexpr std::uint64_t kMaxBandBytes = std::uint64_t(64) << 20;
    // A whole converted image.
    static constexpr std::uint64_t kMaxWholeImageBytes = std::uint64_t(512) << 20;
};

template <class PixFmtDst, class PixFmtSrc = ImageSource, class Converter = ColorsImageConverter> class ImageCache {
public:
    enum { B = PixFmtDst::pix_width };

    // `wholeImage` null: bands; otherwise the buffer this image is converted
    // into once. ERR_NOT_ENOUGH_MEMORY (the byte count as extra value) for an
    // image whose buffers would pass the limits; ERR_WRONG_PARAM for an empty
    // image or band size 0.
    ImageCache(const PixFmtSrc& source, std::uint32_t width, std::uint32_t height, std::uint8_t bits,
               BitsPerComponent targetBits, ADP::ColorSpacePtr colorSpace, ColorModel model, ColorSpace space,
               const std::vector<double>& decode, Converter& converter, CoordType orientation, unsigned long bandSize,
               WholeImageBuffer* wholeImage)
        : m_State(std::make_shared<State>(source, converter))
    {
        if (width == 0 || height == 0 || bandSize == 0)
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
        State& s = *m_State;
        s.width = width;
        s.height = height;
        s.bits = bits;
        s.targetBits = targetBits;
        s.colorSpace = colorSpace;
        s.model = model;
        s.space = space;
        s.decode = decode;
        s.rows = orientation == CT_ROWS;
        s.whole = wholeImage;
        // The converter takes the row length of the samples in 32 bits.
        if (source.stride() > UINT32_MAX)
            throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE, std::int64_t(source.stride()));
        const std::uint64_t line = std::uint64_t(s.rows ? width : height) * B; // bytes of one row (column)
        if (wholeImage) {
            const std::uint64_t bytes = std::uint64_t(width) * height * B;
            if (bytes > ImageCacheLimits::kMaxWholeImageBytes)
                throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE, std::int64_t(bytes > INT64_MAX ? INT64_MAX : bytes));
            return;
        }
        if (line > ImageCacheLimits::kMaxBandBytes)
            throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE, std::int64_t(line));
        const std::uint64_t extent = s.rows ? height : width;
        std::uint64_t band = bandSize < extent ? bandSize : extent;
        if (band * line > ImageCacheLimits::kMaxBandBytes)
            band = ImageCacheLimits::kMaxBandBytes / line;
        s.band = std::uint32_t(band);
        for (Band& b : s.bands)
            b.pixels.resize(std::size_t(band * line));
    }

    // Called before each band (or the whole image) is converted; may throw
    // (the renderer polls its abort event there).
    void SetBandHook(std::function<void()> hook) { m_State->hook = std::move(hook); }

    // Chooses the band alignment from the first position asked for: bands
    // start at the end of the image nearer to it.
    void Start(int x, int y)
    {
        State& s = *m_State;
        const std::int64_t p = s.rows ? y : x;
        const std::int64_t extent = s.rows ? s.height : s.width;
        s.backward = (p - extent < 0 ? extent - p : p - extent) <= (p < 0 ? -p : p);
    }

    // The converted pixel at column x, row y (inside the image).
    const std::uint8_t* At(std::uint32_t x, std::uint32_t y)
    {
        std::uint32_t end = 0;
        return Run(x, y, end);
    }

    // As At, and in `end` the column past the pixels of row y from x on
    // that follow it in memory (the row's end, or its band's); they stay
    // there until the cache converts another band.
    const std::uint8_t* Run(std::uint32_t x, std::uint32_t y, std::uint32_t& end)
    {
        State& s = *m_State;
        if (s.whole) {
            if (!s.whole->filled)
                FillWhole();
            end = s.width;
            return s.whole->pixels.data() + (std::size_t(y) * s.width + x) * B;
        }
        const std::uint32_t p = s.rows ? y : x;
        Band* band = nullptr;
        if (s.bands[s.front].Holds(p))
            band = &s.bands[s.front];
        else if (s.bands[1 - s.front].Holds(p))
            band = &s.bands[1 - s.front];
        else {
            s.front = 1 - s.front; // the band used longer ago takes the new one
            band = &s.bands[s.front];
            FillBand(*band, p);
        }
        if (band == &s.bands[1 - s.front])
            s.front = 1 - s.front;
        const std::uint32_t offset = p - band->first;
        if (s.rows) {
            end = s.width;
            return band->pixels.data() + (std::size_t(offset) * s.width + x) * B;
        }
        end = band->first + band->count;
        return band->pixels.data() + (std::size_t(y) * band->count + offset) * B;
    }

    std::uint32_t width() const { return m_State->width; }
    std::uint32_t height() const { return m_State->height; }
    // Rows (columns) per band; 0 with a whole-image buffer.
    std::uint32_t BandSize() const { return m_State->band; }
    // Bands converted so far by this cache and its copies.
    std::size_t Conversions() const { return m_State->conversions; }

private:
    struct Band {
        std::vector<std::uint8_t> pixels;
        std::uint32_t first = 0;
        std::uint32_t count = 0; // 0: nothing converted
        bool Holds(std::uint32_t p) const { return count != 0 && p >= first && p - first < count; }
    };
    struct State {
        State(const PixFmtSrc& src, Converter& conv) : source(src), converter(conv) {}
        const PixFmtSrc& source;
        Converter& converter;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::uint8_t bits = 8;
        BitsPerComponent targetBits = BPC_8;
        ADP::ColorSpacePtr colorSpace;
        ColorModel model = CM_RGB;
        ColorSpace space = CS_SRGB;
        std::vector<double> decode;
        bool rows = true;
        bool backward = false;
        std::uint32_t band = 0;
        Band bands[2];
        int front = 0;
        WholeImageBuffer* whole = nullptr;
        std::function<void()> hook;
        std::size_t conversions = 0;
    };

    void Convert(std::uint32_t x, std::uint32_t count, std::uint32_t y, std::uint32_t rows, std::uint32_t dstStride,
                 std::uint8_t* dst, std::size_t dstLength)
    {
        State& s = *m_State;
        if (s.hook)
            s.hook();
        s.converter.ConvertRegion(s.width, s.height, x, count, y, rows, s.colorSpace, s.decode, s.bits,
                                  std::uint32_t(s.source.stride()), s.source.data(), s.source.length(), s.model,
                                  s.space, s.targetBits, dstStride, dst, dstLength);
        ++s.conversions;
    }

    void FillWhole()
    {
        State& s = *m_State;
        s.whole->pixels.assign(std::size_t(s.width) * s.height * B, 0);
        Convert(0, s.width, 0, s.height, s.width * B, s.whole->pixels.data(), s.whole->pixels.size());
        s.whole->filled = true;
    }

    void FillBand(Band& band, std::uint32_t p)
    {
        State& s = *m_State;
        const std::uint32_t extent = s.rows ? s.height : s.width;
        std::uint32_t first, count;
        if (s.backward) {
            const std::uint32_t last = extent - 1 - ((extent - 1 - p) / s.band) * s.band;
            first = last + 1 >= s.band ? last + 1 - s.band : 0;
            count = last - first + 1;
        } else {
            first = (p / s.band) * s.band;
            count = extent - first < s.band ? extent - first : s.band;
        }
        band.count = 0; // stays empty should the conversion fail
        if (s.rows)
            Convert(0, s.width, first, count, s.width * B, band.pixels.data(), std::size_t(count) * s.width * B);
        else
            Convert(first, count, 0, s.height, count * B, band.pixels.data(), std::size_t(count) * s.height * B);
        band.first = first;
        band.count = count;
    }

    std::shared_ptr<State> m_State;
};

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta

namespace agg {

// AGG image accessor over a copy of an image cache; positions outside the
// image repeat its edge pixels. The first `span` call lets the cache choose
// its band alignment.
template <class PixFmtDst, class Cache> class image_accessor_converter {
public:
    typedef PixFmtDst pixfmt_type;
    typedef typename pixfmt_type::color_type color_type;
    typedef typename pixfmt_type::order_type order_type;
    typedef typename pixfmt_type::value_type value_type;
    enum pix_width_e { pix_width = pixfmt_type::pix_width };

    explicit image_accessor_converter(const Cache& cache) : m_cache(cache) {}

    const int8u* span(int x, int y, unsigned)
    {
        if (!m_started) {
            m_cache.Start(x, y);
            m_started = true;
        }
        m_x = m_x0 = x;
        m_y = y;
        return pixel();
    }
    const int8u* next_x()
    {
        ++m_x;
        return pixel();
    }
    const int8u* next_y()
    {
        ++m_y;
        m_x = m_x0;
        return pixel();
    }

private:
    // Pixels of the run last asked for are read in place, without asking
    // the cache again: filters read many neighbours of one row in turn.
    const int8u* pixel()
    {
        const int w = int(m_cache.width()), h = int(m_cache.height());
        const unsigned x = unsigned(m_x < 0 ? 0 : (m_x >= w ? w - 1 : m_x));
        const unsigned y = unsigned(m_y < 0 ? 0 : (m_y >= h ? h - 1 : m_y));
        if (m_run && y == m_runY && x >= m_runX && x < m_runEnd)
            return m_run + std::size_t(x - m_runX) * pix_width;
        m_run = m_cache.Run(x, y, m_runEnd);
        m_runX = x;
        m_runY = y;
        return m_run;
    }

    Cache m_cache;
    bool m_started = false;
    int m_x = 0;
    int m_x0 = 0;
    int m_y = 0;
    const int8u* m_run = nullptr;
    unsigned m_runX = 0, m_runY = 0, m_runEnd = 0;
};

} // namespace agg
