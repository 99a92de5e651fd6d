/*
 * Holds one raster image as unpadded rows, top row first, with optional alpha bytes in a plane of
 * their own, and edits it or writes it out in five formats. Load, Adopt, Copy or Reset fills the
 * converter; Flip, Rotate and Crop build new planes and swap them in; the encoders read the
 * result. After Reset two converters share planes and header, so an edit replaces them and never
 * writes into the old ones. The encoders take sides and depth from the members, while the header
 * supplies the palette for BMP, TIFF and GIF.
 */
#include "converter/Image/ImageConverter.h"

#include "converter/Error.h"
#include "converter/Image/JPEGWriter.h"
#include "converter/Image/PNGWriter.h"
#include "converter/Image/TIFFWriter.h"
#include "converter/Image/EncodedOutput.h"
#include "converter/Util/GIF.h"
#include "converter/Util/Path.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace Corvanta {
namespace VUD {

namespace {

using Bytes = std::shared_ptr<unsigned char[]>;

// Allocates a plane, turning a failed allocation into an Error. Zero bytes are refused as well,
// and so is more than half the size_t range, which keeps offsets into the new array within
// ptrdiff_t.
Bytes Allocate(std::uint64_t size)
{
    if (size == 0 || size > std::numeric_limits<std::size_t>::max() / 2)
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE, static_cast<std::int64_t>(size));
    unsigned char* bytes = new (std::nothrow) unsigned char[static_cast<std::size_t>(size)];
    if (!bytes)
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE, static_cast<std::int64_t>(size));
    return Bytes(bytes);
}

void PutLE16(unsigned char* p, std::uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

// Stores byte by byte, so the result is little-endian on any machine and `p` needs no alignment:
// 1078 (0x436) becomes 36 04 00 00.
void PutLE32(unsigned char* p, std::uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

std::uint32_t GetLE32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

// Normalises an angle to 0, 90, 180 or 270; ERR_WRONG_PARAM for others.
unsigned NormaliseAngle(long angle)
{
    if (angle % 90 != 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, angle);
    // The remainder keeps the sign of the angle: -90 stays -90 and is raised to 270, while 450
    // gives 90.
    long a = angle % 360;
    if (a < 0)
        a += 360;
    return static_cast<unsigned>(a);
}

// Walks the destination of a source plane of w x h pixels (rows `stride`
// bytes apart, `step` bytes per pixel), first mirrored top to bottom when
// `flip`, then turned clockwise by `angle`. Calls emit(destIndex, srcPixel)
// for every destination pixel in row order.
template <typename Emit>
void MapPlane(const unsigned char* src, std::uint32_t w, std::uint32_t h, std::size_t stride, std::size_t step,
              bool flip, unsigned angle, Emit emit)
{
    // Signed, because the walk also runs backwards through rows and pixels.
    const std::ptrdiff_t sstride = static_cast<std::ptrdiff_t>(stride);
    const std::ptrdiff_t sstep = static_cast<std::ptrdiff_t>(step);
    auto row = [&](std::uint32_t y) { return src + std::ptrdiff_t(y) * sstride; };
    std::size_t dest = 0;
    if (angle == 0 || angle == 180) {
        for (std::uint32_t r = 0; r < h; ++r) {
            // At 180 the rows run from last to first and each is read right to left. With `flip`
            // as well the two row reversals cancel: rows run first to last, still read right to
            // left.
            const std::uint32_t y = angle == 0 ? r : h - 1 - r;
            const std::uint32_t sy = flip ? h - 1 - y : y;
            const unsigned char* p = row(sy) + (angle == 0 ? 0 : std::ptrdiff_t(w - 1) * sstep);
            const std::ptrdiff_t dx = angle == 0 ? sstep : -sstep;
            for (std::uint32_t c = 0; c < w; ++c, p += dx)
                emit(dest++, p);
        }
    } else {
        // Destination row j is source column j (90) or w-1-j (270).
        for (std::uint32_t j = 0; j < w; ++j) {
            // For source rows abc and def, 90 starts at the bottom of column 0 and emits da, eb,
            // fc; 270 starts at the top of column 2 and emits cf, be, ad. Either way the
            // destination is h pixels wide and w high.
            const std::uint32_t column = angle == 90 ? j : w - 1 - j;
            // 90: bottom to top (top to bottom when flipped); 270: the reverse.
            const bool upward = (angle == 90) != flip;
            const unsigned char* p = row(upward ? h - 1 : 0) + std::ptrdiff_t(column) * sstep;
            const std::ptrdiff_t dy = upward ? -sstride : sstride;
            for (std::uint32_t i = 0; i < h; ++i, p += dy)
                emit(dest++, p);
        }
    }
}

} // namespace

// Drops this converter's references only: planes and header live on while another converter shares
// them. The depth of 0 is what the PNG and JPEG methods later report for an empty converter.
void ImageConverter::Clear()
{
    m_loaded = false;
    m_width = m_height = 0;
    m_bitsPerPixel = 0;
    m_rowLength = 0;
    m_frameDelay = 0;
    m_pixels.reset();
    m_alpha.reset();
    m_header.reset();
}

void ImageConverter::RequireLoaded() const
{
    if (!m_loaded)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
}

// Checked apart from RequireLoaded because either can hold without the other: LoadFromArray on a
// new converter gives pixels without a header, and a failed LoadFromArray keeps a header without
// pixels.
const ImageConverter::Header& ImageConverter::RequireHeader() const
{
    if (!m_header)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    return *m_header;
}

void ImageConverter::Reset(ImageConverter* other)
{
    if (other == this)
        return;
    if (!other || !other->m_loaded) {
        Clear();
        return;
    }
    m_loaded = true;
    m_width = other->m_width;
    m_height = other->m_height;
    m_bitsPerPixel = other->m_bitsPerPixel;
    m_rowLength = other->m_rowLength;
    m_frameDelay = other->m_frameDelay;
    // Shared, not copied. Edits put new planes and a new header into the edited converter alone,
    // so neither one sees the other's later changes.
    m_pixels = other->m_pixels;
    m_alpha = other->m_alpha;
    m_header = other->m_header;
}

// Builds the header, then leaves the pixels to LoadFromArray. The argument checks appear in both
// because LoadFromArray can be called alone, and here they must pass before a header is made from
// the values.
void ImageConverter::Load(const unsigned char* pixels, long width, long height, char bitsPerPixel, long stride,
                          bool flip, long angle, bool bgr)
{
    // Runs before `pixels` is read, so the source must not lie in a plane that only this converter
    // holds.
    Clear();
    if (!pixels || width <= 0 || height <= 0 || bitsPerPixel <= 0 || stride <= 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // Called for its exception only; LoadFromArray works out the angle again.
    NormaliseAngle(angle);
    const int bits = static_cast<unsigned char>(bitsPerPixel);
    if (bits != 8 && bits != 24 && bits != 32)
        throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE, bits);
    if (width > 0x7FFFFFFFL || height > 0x7FFFFFFFL)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);

    // Must come before LoadFromArray, which carries an existing header over but never makes one.
    m_header = MakeHeader(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), bits, stride);

    try {
        LoadFromArray(pixels, width, height, bitsPerPixel, stride, flip, angle, bgr);
    } catch (...) {
        // LoadFromArray keeps the header when it throws, so it is dropped here to leave the
        // converter wholly empty.
        Clear();
        throw;
    }
}

std::shared_ptr<ImageConverter::Header> ImageConverter::MakeHeader(std::uint32_t width, std::uint32_t height, int bits,
                                                                   long stride)
{
    std::shared_ptr<Header> header(new (std::nothrow) Header());
    if (!header)
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE, static_cast<std::int64_t>(sizeof(Header)));
    std::memset(header->info, 0, sizeof header->info);
    // The fields follow the BMP info header: its own size at 0, sides at 4 and 8, planes at 12,
    // bits per pixel at 14, image size at 20 and colours used at 32. Fields not set here stay
    // zero.
    PutLE32(header->info, 40);
    PutLE32(header->info + 4, width);
    PutLE32(header->info + 8, height);
    PutLE16(header->info + 12, 1);
    PutLE16(header->info + 14, static_cast<std::uint32_t>(bits));
    PutLE32(header->info + 20, static_cast<std::uint32_t>(std::uint64_t(height) * std::uint64_t(stride)));
    PutLE32(header->info + 32, bits == 8 ? 256 : 0);
    // A gray ramp with the same value in all three channels: entry 128 is 0x00808080. It is filled
    // at every depth, but only 8-bit images count its entries as used.
    for (unsigned i = 0; i < 256; ++i)
        header->palette[i] = (i << 16) | (i << 8) | i;
    // 40 info bytes, plus 256 entries at the four bytes each takes in a BMP: 40 + 1024 = 1064.
    header->length = bits == 8 ? 1064 : 40;
    return header;
}

// The length of the array cannot be checked here: it must hold width x height x 1 or 3 bytes, with
// no padding between rows. The image gets no alpha plane.
void ImageConverter::Adopt(std::shared_ptr<unsigned char[]> pixels, long width, long height, char bitsPerPixel)
{
    Clear();
    const int bits = static_cast<unsigned char>(bitsPerPixel);
    if (!pixels || width <= 0 || height <= 0 || width > 0x7FFFFFFFL || height > 0x7FFFFFFFL)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (bits != 8 && bits != 24)
        throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE, bits);
    const std::uint32_t w = static_cast<std::uint32_t>(width);
    const std::uint32_t h = static_cast<std::uint32_t>(height);
    const std::size_t rowLength = std::size_t(w) * (bits == 8 ? 1 : 3);
    // Made before any member is set, so a failure here leaves the converter empty instead of half
    // filled.
    m_header = MakeHeader(w, h, bits, static_cast<long>(rowLength));
    m_pixels = std::move(pixels);
    m_width = w;
    m_height = h;
    m_bitsPerPixel = static_cast<std::uint8_t>(bits);
    m_rowLength = rowLength;
    m_frameDelay = 0;
    m_loaded = true;
}

void ImageConverter::LoadFromArray(const unsigned char* pixels, long width, long height, char bitsPerPixel,
                                   long stride, bool flip, long angle, bool bgr)
{
    // Clear drops the header too, so it is held here and put back afterwards.
    std::shared_ptr<Header> header = m_header;
    Clear();
    m_header = header;
    if (!pixels || width <= 0 || height <= 0 || bitsPerPixel <= 0 || stride <= 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const unsigned a = NormaliseAngle(angle);
    const int bits = static_cast<unsigned char>(bitsPerPixel);
    if (bits != 8 && bits != 24 && bits != 32)
        throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE, bits);
    if (width > 0x7FFFFFFFL || height > 0x7FFFFFFFL)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const std::size_t srcStep = static_cast<std::size_t>(bits / 8);
    // A source row must hold its pixels: nothing is read beyond it.
    if (std::uint64_t(stride) < std::uint64_t(width) * srcStep)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);

    const std::uint32_t w = static_cast<std::uint32_t>(width);
    const std::uint32_t h = static_cast<std::uint32_t>(height);
    // A quarter turn swaps the sides of the result; the source is still walked with its own `w`
    // and `h`.
    const bool turned = a == 90 || a == 270;
    const std::uint32_t outW = turned ? h : w;
    const std::uint32_t outH = turned ? w : h;
    // A 32-bit source is split: three colour bytes go to the pixel plane and the fourth to the
    // alpha plane, so the stored depth is 24.
    const std::size_t outStep = bits == 8 ? 1 : 3;
    // Widened before multiplying, since the product can pass 32 bits: 70000 x 70000 is 4900000000.
    const std::uint64_t count = std::uint64_t(w) * h;

    Bytes out = Allocate(count * outStep);
    Bytes alpha;
    if (bits == 32)
        alpha = Allocate(count);

    unsigned char* dst = out.get();
    // Nothing moves within a row here. `bgr` has no meaning at 8 bits, and 32-bit sources never
    // take this path because their alpha must be split off.
    if (a == 0 && !flip && (bits == 8 || (bits == 24 && !bgr))) {
        // Rows as they stand: copied whole.
        const std::size_t rowBytes = std::size_t(w) * outStep;
        // Source padding is left behind: a row of five 24-bit pixels with stride 16 is stored as
        // 15 bytes.
        for (std::uint32_t r = 0; r < h; ++r)
            std::memcpy(dst + std::size_t(r) * rowBytes, pixels + std::size_t(r) * std::size_t(stride), rowBytes);
    } else if (bits == 8) {
        MapPlane(pixels, w, h, static_cast<std::size_t>(stride), 1, flip, a,
                 [dst](std::size_t i, const unsigned char* p) { dst[i] = *p; });
    } else {
        unsigned char* dstAlpha = alpha.get();
        // Exchanging offsets 0 and 2 turns blue, green, red into red, green, blue: source bytes 10
        // 20 30 are stored as 30 20 10.
        const int first = bgr ? 2 : 0;
        const int third = bgr ? 0 : 2;
        MapPlane(pixels, w, h, static_cast<std::size_t>(stride), srcStep, flip, a,
                 [dst, dstAlpha, first, third](std::size_t i, const unsigned char* p) {
                     unsigned char* q = dst + i * 3;
                     q[0] = p[first];
                     q[1] = p[1];
                     q[2] = p[third];
                     // Null for 24-bit sources, where the fourth byte would belong to the next
                     // pixel or lie beyond the row.
                     if (dstAlpha)
                         dstAlpha[i] = p[3];
                 });
    }

    // Set only once the copy is complete, so an exception above leaves the converter unloaded.
    m_pixels = out;
    m_alpha = alpha;
    m_width = outW;
    m_height = outH;
    m_bitsPerPixel = static_cast<std::uint8_t>(bits == 8 ? 8 : 24);
    m_rowLength = std::size_t(outW) * outStep;
    m_frameDelay = 0;
    m_loaded = true;
}

// The pointer leads into the current header, which a later Load, Rotate or Crop may replace and
// free.
const unsigned long* ImageConverter::GetPaletteQuads() const
{
    return RequireHeader().palette;
}

// Read back from the header's colours-used field: 256 for an 8-bit image, 0 for the other depths.
unsigned long ImageConverter::GetPaletteCount() const
{
    return GetLE32(RequireHeader().info + 32);
}

void ImageConverter::SetHeaderGeometry(std::uint32_t width, std::uint32_t height)
{
    // Pixels loaded through LoadFromArray alone may have no header, and then there is nothing to
    // update.
    if (!m_header)
        return;
    // The header may be shared with another converter: change a copy.
    std::shared_ptr<Header> header(new (std::nothrow) Header(*m_header));
    if (!header)
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE, static_cast<std::int64_t>(sizeof(Header)));
    PutLE32(header->info + 4, width);
    PutLE32(header->info + 8, height);
    PutLE32(header->info + 20, static_cast<std::uint32_t>(std::uint64_t(width) * height * 4));
    m_header = header;
}

// Reverses the row order of both planes. The sides stay the same, so the header needs no change.
void ImageConverter::Flip()
{
    RequireLoaded();
    const std::uint64_t count = std::uint64_t(m_width) * m_height;
    // This size fits the rows copied below because every way of filling the converter keeps
    // m_rowLength equal to width times bytes per pixel. A padded row length would overrun the
    // array.
    Bytes out = Allocate(count * (m_bitsPerPixel / 8));
    for (std::uint32_t r = 0; r < m_height; ++r)
        std::memcpy(out.get() + std::size_t(r) * m_rowLength,
                    m_pixels.get() + std::size_t(m_height - 1 - r) * m_rowLength, m_rowLength);
    Bytes alpha;
    if (m_alpha) {
        alpha = Allocate(count);
        for (std::uint32_t r = 0; r < m_height; ++r)
            std::memcpy(alpha.get() + std::size_t(r) * m_width, m_alpha.get() + std::size_t(m_height - 1 - r) * m_width,
                        m_width);
    }
    // Swapped in only when both planes are ready, so a failed allocation leaves the image as it
    // was.
    m_pixels = out;
    m_alpha = alpha;
}

void ImageConverter::Rotate(int angle)
{
    RequireLoaded();
    const unsigned a = NormaliseAngle(angle);
    if (a == 0)
        return;
    const std::size_t step = m_bitsPerPixel / 8;
    const std::uint64_t count = std::uint64_t(m_width) * m_height;
    Bytes out = Allocate(count * step);
    unsigned char* dst = out.get();
    // Moves `step` bytes per pixel, so the same walk serves gray and RGB.
    MapPlane(m_pixels.get(), m_width, m_height, m_rowLength, step, false, a,
             [dst, step](std::size_t i, const unsigned char* p) { std::memcpy(dst + i * step, p, step); });
    Bytes alpha;
    if (m_alpha) {
        alpha = Allocate(count);
        unsigned char* dstAlpha = alpha.get();
        // Alpha has one byte per pixel and rows of m_width bytes. The same angle and sides keep
        // each alpha value with its pixel.
        MapPlane(m_alpha.get(), m_width, m_height, m_width, 1, false, a,
                 [dstAlpha](std::size_t i, const unsigned char* p) { dstAlpha[i] = *p; });
    }
    const bool turned = a == 90 || a == 270;
    const std::uint32_t w = turned ? m_height : m_width;
    const std::uint32_t h = turned ? m_width : m_height;
    // Can throw, so it comes before the members change; a failure then leaves pixels, sides and
    // header still matching.
    SetHeaderGeometry(w, h);
    m_pixels = out;
    m_alpha = alpha;
    m_width = w;
    m_height = h;
    // Follows the new width: a 640 x 480 RGB image turned by 90 becomes 480 x 640, and its rows go
    // from 1920 to 1440 bytes.
    m_rowLength = std::size_t(w) * step;
}

// Unlike Reset, gives this converter planes and a header of its own.
void ImageConverter::Copy(const ImageConverter& other)
{
    if (&other == this)
        return;
    if (!other.m_loaded) {
        Clear();
        return;
    }
    const std::uint64_t pixelBytes = std::uint64_t(other.m_rowLength) * other.m_height;
    Bytes pixels = Allocate(pixelBytes);
    std::memcpy(pixels.get(), other.m_pixels.get(), static_cast<std::size_t>(pixelBytes));
    Bytes alpha;
    if (other.m_alpha) {
        const std::uint64_t n = std::uint64_t(other.m_width) * other.m_height;
        alpha = Allocate(n);
        std::memcpy(alpha.get(), other.m_alpha.get(), static_cast<std::size_t>(n));
    }
    // Stays null when the source has pixels but no header.
    std::shared_ptr<Header> header;
    if (other.m_header) {
        header.reset(new (std::nothrow) Header(*other.m_header));
        if (!header)
            throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE, static_cast<std::int64_t>(sizeof(Header)));
    }
    // Everything that can fail is done by now, so a failed copy leaves the old image in place.
    m_loaded = true;
    m_width = other.m_width;
    m_height = other.m_height;
    m_bitsPerPixel = other.m_bitsPerPixel;
    m_rowLength = other.m_rowLength;
    m_frameDelay = other.m_frameDelay;
    m_pixels = pixels;
    m_alpha = alpha;
    m_header = header;
}

void ImageConverter::Crop(int x1, int y1, int x2, int y2)
{
    RequireLoaded();
    // The corners may come in any order and may lie outside the image. On a 100 x 50 image,
    // Crop(80, 10, 20, 200) gives columns 20 to 79 and rows 10 to 49, a 60 x 40 result. 64-bit
    // values let signed corners meet unsigned sides without wrapping.
    std::int64_t left = std::min(x1, x2), right = std::max(x1, x2);
    std::int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
    right = std::min<std::int64_t>(right, m_width);
    bottom = std::min<std::int64_t>(bottom, m_height);
    left = std::max<std::int64_t>(left, 0);
    top = std::max<std::int64_t>(top, 0);
    if (right <= left || bottom <= top) {
        Clear();
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    }
    // The whole image is kept, so the present planes stay, shared or not.
    if (left == 0 && top == 0 && right == m_width && bottom == m_height)
        return;
    const std::uint32_t w = static_cast<std::uint32_t>(right - left);
    const std::uint32_t h = static_cast<std::uint32_t>(bottom - top);
    const std::size_t step = m_bitsPerPixel / 8;
    const std::size_t rowLength = std::size_t(w) * step;
    Bytes out = Allocate(std::uint64_t(rowLength) * h);
    // Each row is found by its offset in the old plane: with 100 RGB pixels per row, left 20 and
    // top 10, the first copy starts at 10 x 300 + 20 x 3 = 3060.
    for (std::uint32_t r = 0; r < h; ++r)
        std::memcpy(out.get() + std::size_t(r) * rowLength,
                    m_pixels.get() + std::size_t(top + r) * m_rowLength + std::size_t(left) * step, rowLength);
    Bytes alpha;
    if (m_alpha) {
        alpha = Allocate(std::uint64_t(w) * h);
        for (std::uint32_t r = 0; r < h; ++r)
            std::memcpy(alpha.get() + std::size_t(r) * w, m_alpha.get() + std::size_t(top + r) * m_width + left, w);
    }
    // As in Rotate, the step that can throw comes before the members change.
    SetHeaderGeometry(w, h);
    m_pixels = out;
    m_alpha = alpha;
    m_width = w;
    m_height = h;
    m_rowLength = rowLength;
}

// ---- BMP --------------------------------------------------------------------

void ImageConverter::EncodeBMP(unsigned char** out, std::size_t& size)
{
    if (!out)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    *out = nullptr;
    // Pointer and size are cleared first, so after a later failure the caller holds null and 0,
    // with nothing to free.
    size = 0;
    RequireLoaded();
    const Header& header = RequireHeader();
    // RGB images are written with 32 bits per pixel, the fourth byte holding alpha.
    const std::uint32_t bits = m_bitsPerPixel == 8 ? 8 : 32;
    // BMP rows are padded to a multiple of four bytes: 5 gray pixels are 40 bits, rounded up to
    // two 32-bit words, or 8 bytes.
    const std::uint64_t rowBytes = ((std::uint64_t(bits) * m_width + 31) / 32) * 4;
    const std::uint32_t colorsUsed = GetLE32(header.info + 32);
    const std::uint64_t paletteBytes = m_bitsPerPixel == 8 ? 4ull * colorsUsed : 0;
    // 54 is the 14-byte file header plus the 40-byte info header. A 5 x 2 gray image with 256
    // colours takes 54 + 1024 + 16 = 1094 bytes.
    const std::uint64_t fileSize = 54 + paletteBytes + rowBytes * m_height;
    // The file's size fields are 32-bit and its sides signed 32-bit.
    if (fileSize > 0xFFFFFFFFull || m_width > 0x7FFFFFFFu || m_height > 0x7FFFFFFFu)
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, static_cast<std::int64_t>(fileSize));

    // Nothing after the null check throws, so the raw pointer needs no guard before the caller
    // receives it, to be freed with delete[].
    unsigned char* bmp = new (std::nothrow) unsigned char[static_cast<std::size_t>(fileSize)];
    if (!bmp)
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE, static_cast<std::int64_t>(fileSize));
    // Supplies the zeros for row padding and for the header fields not written below.
    std::memset(bmp, 0, static_cast<std::size_t>(fileSize));
    bmp[0] = 'B';
    bmp[1] = 'M';
    PutLE32(bmp + 2, static_cast<std::uint32_t>(fileSize));
    PutLE32(bmp + 10, static_cast<std::uint32_t>(54 + paletteBytes));
    unsigned char* info = bmp + 14;
    PutLE32(info, 40);
    PutLE32(info + 4, m_width);
    PutLE32(info + 8, m_height);
    PutLE16(info + 12, 1);
    PutLE16(info + 14, bits);
    PutLE32(info + 20, static_cast<std::uint32_t>(rowBytes * m_height));
    std::memcpy(info + 32, header.info + 32, 8); // colours used and important

    unsigned char* p = bmp + 54;
    if (m_bitsPerPixel == 8) {
        for (std::uint32_t i = 0; i < colorsUsed && i < 256; ++i, p += 4) {
            // An entry 0x00RRGGBB is written lowest byte first, which gives the blue, green, red,
            // zero order of a BMP palette.
            p[0] = static_cast<unsigned char>(header.palette[i] & 0xFF);
            p[1] = static_cast<unsigned char>((header.palette[i] >> 8) & 0xFF);
            p[2] = static_cast<unsigned char>((header.palette[i] >> 16) & 0xFF);
            p[3] = 0;
        }
        p = bmp + 54 + paletteBytes;
    }
    for (std::uint32_t r = 0; r < m_height; ++r) {
        const std::uint32_t source = m_height - 1 - r; // bottom row first
        unsigned char* dst = p + std::size_t(r) * rowBytes;
        const unsigned char* src = m_pixels.get() + std::size_t(source) * m_rowLength;
        if (m_bitsPerPixel == 8) {
            std::memcpy(dst, src, m_width);
        } else {
            // Without an alpha plane the fourth byte is 0. The 8-bit branch does not write alpha
            // at all.
            const unsigned char* a = m_alpha ? m_alpha.get() + std::size_t(source) * m_width : nullptr;
            for (std::uint32_t x = 0; x < m_width; ++x) {
                // Stored pixels are red, green, blue, while BMP wants blue first.
                dst[x * 4] = src[x * 3 + 2];
                dst[x * 4 + 1] = src[x * 3 + 1];
                dst[x * 4 + 2] = src[x * 3];
                dst[x * 4 + 3] = a ? a[x] : 0;
            }
        }
    }
    *out = bmp;
    size = static_cast<std::size_t>(fileSize);
}

void ImageConverter::SaveBMP(const std::wstring& path)
{
    RequireLoaded();
    if (path.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    unsigned char* bytes = nullptr;
    std::size_t size = 0;
    EncodeBMP(&bytes, size);
    // Takes over the array at once, so it is freed even when writing the file fails.
    std::unique_ptr<unsigned char[]> owned(bytes);
    WriteToNewFile(path, bytes, size);
}

// ---- PNG and JPEG -----------------------------------------------------------

void ImageConverter::EncodePNG(unsigned char** out, std::size_t& size)
{
    // The writers report the length as unsigned long, so a local receives it and `size` changes
    // only after success.
    unsigned long length = 0;
    // An empty converter has depth 0 and ends in ERR_NOT_IMPLEMENTED, not in the ERR_INCONSISTENCY
    // that RequireLoaded raises.
    if (m_loaded && m_bitsPerPixel == 24)
        RGB24ToPNG(m_pixels.get(), m_alpha.get(), m_height, m_width, m_rowLength, out, length);
    else if (m_loaded && m_bitsPerPixel == 8)
        Gray8ToPNG(m_pixels.get(), m_alpha.get(), m_height, m_width, m_rowLength, out, length);
    else
        throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE, m_bitsPerPixel);
    size = length;
}

void ImageConverter::SavePNG(const std::wstring& path)
{
    if (m_loaded && m_bitsPerPixel == 24)
        RGB24ToPNGFile(m_pixels.get(), m_alpha.get(), m_height, m_width, m_rowLength, path);
    else if (m_loaded && m_bitsPerPixel == 8)
        Gray8ToPNGFile(m_pixels.get(), m_alpha.get(), m_height, m_width, m_rowLength, path);
    else
        throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE, m_bitsPerPixel);
}

namespace {
// The JPEG writers are given the row length as unsigned. A longer row is refused, since a cut
// value would make them step through the pixels wrongly.
unsigned JPEGStride(std::size_t rowLength)
{
    if (rowLength > std::numeric_limits<unsigned>::max())
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, static_cast<std::int64_t>(rowLength));
    return static_cast<unsigned>(rowLength);
}
} // namespace

void ImageConverter::EncodeJPEG(unsigned char** out, std::size_t& size, ImageQuality quality)
{
    // The argument order differs from the PNG writers: width, stride, height here, but height,
    // width, row length there. No alpha is passed, so a JPEG loses it.
    if (m_loaded && m_bitsPerPixel == 24)
        RGB24ToJPEG(m_pixels.get(), m_width, JPEGStride(m_rowLength), m_height, quality, out, size);
    else if (m_loaded && m_bitsPerPixel == 8)
        Gray8ToJPEG(m_pixels.get(), m_width, JPEGStride(m_rowLength), m_height, quality, out, size);
    else
        throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE, m_bitsPerPixel);
}

void ImageConverter::EncodeJPEG(BufferPtr& out, ImageQuality quality)
{
    if (m_loaded && m_bitsPerPixel == 24)
        RGB24ToJPEG(m_pixels.get(), m_width, JPEGStride(m_rowLength), m_height, quality, out);
    else if (m_loaded && m_bitsPerPixel == 8)
        Gray8ToJPEG(m_pixels.get(), m_width, JPEGStride(m_rowLength), m_height, quality, out);
    else
        throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE, m_bitsPerPixel);
}

void ImageConverter::SaveJPEG(const std::wstring& path, ImageQuality quality)
{
    if (m_loaded && m_bitsPerPixel == 24)
        RGB24ToJPEGFile(m_pixels.get(), m_width, JPEGStride(m_rowLength), m_height, quality, path);
    else if (m_loaded && m_bitsPerPixel == 8)
        Gray8ToJPEGFile(m_pixels.get(), m_width, JPEGStride(m_rowLength), m_height, quality, path);
    else
        throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE, m_bitsPerPixel);
}

// ---- TIFF and GIF -----------------------------------------------------------

namespace {
// Finishes a TIFF or GIF whose writing failed: its handle is released and
// the unfinished file removed, so that no broken file is left behind.
template <typename End>
void Abandon(void* handle, const std::wstring& path, End end)
{
    // The handle is ended before the file is removed, because some platforms refuse to delete a
    // file that is still open.
    try {
        end(handle);
    } catch (...) {
        // The handle goes as far as it can; the writing's own failure is the
        // one reported.
    }
    try {
        FileRemove(path);
    } catch (...) {
        // A file that cannot be removed stays behind; the writing's own failure
        // is the one reported.
    }
}

// GIF sides are 16-bit fields: larger images are refused, never truncated.
unsigned short GIFSide(std::uint32_t side)
{
    if (side > 0xFFFF)
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, side);
    return static_cast<unsigned short>(side);
}
} // namespace

void ImageConverter::WriteTIFF(const std::wstring& path, const std::vector<const ImageConverter*>& images)
{
    if (path.empty() || images.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // The whole list is checked before the file is started, so a null or empty entry at its end
    // does not leave a file behind.
    for (const ImageConverter* image : images) {
        if (!image)
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
        image->RequireLoaded();
        image->RequireHeader();
    }
    // Outside the try: if starting fails there is no handle to end.
    void* handle = TIFFStart(path);
    try {
        for (const ImageConverter* image : images)
            TIFFAdd(handle, image->m_pixels.get(), image->m_alpha.get(), image->m_height, image->m_width,
                    image->m_bitsPerPixel, image->GetPaletteQuads(), image->GetPaletteCount());
    } catch (...) {
        Abandon(handle, path, TIFFEnd);
        throw;
    }
    // Also outside the try, since Abandon would end the same handle a second time.
    TIFFEnd(handle);
}

// A single image is written as a still picture (delay 0); a list as an
// animation over the largest sides found, looping when it has two or more
// frames.
void ImageConverter::WriteGIF(const std::wstring& path, const std::vector<const ImageConverter*>& images,
                              bool single)
{
    if (path.empty() || images.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    std::uint32_t width = 0, height = 0;
    for (const ImageConverter* image : images) {
        if (!image)
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
        image->RequireLoaded();
        image->RequireHeader();
        // The largest width and height may come from different images: 640 x 480 and 320 x 600
        // give a 640 x 600 canvas.
        width = std::max(width, image->m_width);
        height = std::max(height, image->m_height);
    }
    // Both sides are checked while the arguments are evaluated, so an oversized image is refused
    // before GIFStart runs. As these are the maxima, the GIFSide calls in the loop cannot fail.
    void* handle = GIFStart(path, GIFSide(height), GIFSide(width), images.size() >= 2);
    try {
        for (const ImageConverter* image : images)
            GIFAdd(handle, image->m_pixels.get(), GIFSide(image->m_height), GIFSide(image->m_width),
                   image->m_bitsPerPixel, image->GetPaletteQuads(),
                   static_cast<unsigned int>(image->GetPaletteCount()), single ? 0 : image->m_frameDelay);
    } catch (...) {
        Abandon(handle, path, GIFEnd);
        throw;
    }
    GIFEnd(handle);
}

namespace {
// The pointers are borrowed and hold only while `images` does. Null entries are passed on for the
// writers to refuse.
std::vector<const ImageConverter*> Pointers(const ImageConverter::ImgVector& images)
{
    std::vector<const ImageConverter*> out;
    out.reserve(images.size());
    for (const ImageConverter::Ptr& image : images)
        out.push_back(image.get());
    return out;
}
} // namespace

void ImageConverter::SaveTIFF(const std::wstring& path) const
{
    RequireLoaded();
    WriteTIFF(path, {this});
}

void ImageConverter::SaveTIFF(const std::wstring& path, const ImgVector& images)
{
    WriteTIFF(path, Pointers(images));
}

void ImageConverter::SaveGIF(const std::wstring& path) const
{
    RequireLoaded();
    WriteGIF(path, {this}, true);
}

void ImageConverter::SaveGIF(const std::wstring& path, const ImgVector& images)
{
    // A list with one image is still written as a list, so its own frame delay is kept, unlike in
    // the overload above.
    WriteGIF(path, Pointers(images), false);
}

} // namespace VUD
} // namespace Corvanta
