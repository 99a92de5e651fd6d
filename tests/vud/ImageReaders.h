#pragma once
// Independent readers for the images the converter writes: PNG through
// libpng's reading side, TIFF through libtiff's RGBA reader, JPEG through the
// djpeg program, BMP from its documented layout.

#include "support/RunProgram.h"

#include <png.h>
#include <tiffio.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ImageReaders {

struct Decoded {
    bool ok = false;
    unsigned width = 0, height = 0, channels = 0; // samples per pixel in `pixels`
    std::vector<unsigned char> pixels;
    std::string note;
};

// Reads a PNG in the format of its own colour type (1 gray, 2 gray+alpha,
// 3 RGB, 4 RGBA), 8 bits per sample.
inline Decoded ReadPNG(const std::vector<unsigned char>& bytes)
{
    Decoded d;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        d.note = image.message;
        return d;
    }
    const bool alpha = image.format & PNG_FORMAT_FLAG_ALPHA;
    const bool colour = image.format & PNG_FORMAT_FLAG_COLOR;
    image.format = colour ? (alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB) : (alpha ? PNG_FORMAT_GA : PNG_FORMAT_GRAY);
    d.width = image.width;
    d.height = image.height;
    d.channels = (colour ? 3 : 1) + (alpha ? 1 : 0);
    d.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, d.pixels.data(), 0, nullptr)) {
        d.note = image.message;
        return d;
    }
    d.ok = true;
    return d;
}

struct TIFFPage {
    unsigned width = 0, height = 0;
    uint16_t bitsPerSample = 0, samplesPerPixel = 0, photometric = 0, compression = 0, extraSamples = 0;
    std::vector<uint32_t> rgba; // TIFFGetR/G/B/A of each pixel, top row first
};

inline std::vector<TIFFPage> ReadTIFF(const std::string& path)
{
    std::vector<TIFFPage> pages;
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
        return pages;
    do {
        TIFFPage page;
        uint32_t w = 0, h = 0;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
        TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &page.bitsPerSample);
        TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &page.samplesPerPixel);
        TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &page.photometric);
        TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &page.compression);
        uint16_t count = 0;
        uint16_t* types = nullptr;
        if (TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &count, &types) && count > 0)
            page.extraSamples = types[0];
        page.width = w;
        page.height = h;
        page.rgba.resize(std::size_t(w) * h);
        if (!TIFFReadRGBAImageOriented(tif, w, h, page.rgba.data(), ORIENTATION_TOPLEFT, 0))
            page.rgba.clear();
        pages.push_back(std::move(page));
    } while (TIFFReadDirectory(tif));
    TIFFClose(tif);
    return pages;
}

// Parses a binary PNM (P5 gray or P6 RGB) as djpeg writes it.
inline Decoded ParsePNM(const std::string& s)
{
    Decoded d;
    std::size_t p = 0;
    auto token = [&]() {
        while (p < s.size() && (s[p] == ' ' || s[p] == '\n' || s[p] == '\r' || s[p] == '\t'))
            ++p;
        const std::size_t start = p;
        while (p < s.size() && !(s[p] == ' ' || s[p] == '\n' || s[p] == '\r' || s[p] == '\t'))
            ++p;
        return s.substr(start, p - start);
    };
    const std::string magic = token();
    if (magic != "P5" && magic != "P6")
        return d;
    d.width = static_cast<unsigned>(std::stoul(token()));
    d.height = static_cast<unsigned>(std::stoul(token()));
    token(); // maximum value
    ++p;     // the single blank before the samples
    d.channels = magic == "P6" ? 3 : 1;
    const std::size_t n = std::size_t(d.width) * d.height * d.channels;
    if (p + n > s.size())
        return d;
    d.pixels.assign(s.begin() + p, s.begin() + p + n);
    d.ok = true;
    return d;
}

// Reads an uncompressed 8-bit (its palette applied), 24- or 32-bit BMP
// (BITMAPINFOHEADER) as RGB, top row first.
inline Decoded ReadBMP(const std::string& s)
{
    Decoded d;
    const auto u32 = [&](std::size_t at) {
        return std::uint32_t(static_cast<unsigned char>(s[at])) |
               std::uint32_t(static_cast<unsigned char>(s[at + 1])) << 8 |
               std::uint32_t(static_cast<unsigned char>(s[at + 2])) << 16 |
               std::uint32_t(static_cast<unsigned char>(s[at + 3])) << 24;
    };
    if (s.size() < 54 || s.compare(0, 2, "BM") != 0)
        return d;
    const std::uint32_t offset = u32(10), width = u32(18), compression = u32(30);
    const std::int32_t height = static_cast<std::int32_t>(u32(22));
    const unsigned bits = static_cast<unsigned char>(s[28]) | static_cast<unsigned char>(s[29]) << 8;
    if ((bits != 8 && bits != 24 && bits != 32) || (compression != 0 && compression != 3) || width == 0 || height == 0)
        return d;
    // The palette (blue, green, red, unused) follows the header.
    const std::size_t palette = 14 + u32(14);
    const std::uint32_t colours = bits == 8 ? (u32(46) == 0 ? 256 : u32(46)) : 0;
    if (bits == 8 && (colours > 256 || palette + colours * 4 > offset))
        return d;
    const unsigned rows = static_cast<unsigned>(height < 0 ? -height : height);
    const std::size_t stride = (std::size_t(width) * bits / 8 + 3) / 4 * 4;
    if (offset + stride * rows > s.size())
        return d;
    d.width = width, d.height = rows, d.channels = 3;
    d.pixels.resize(std::size_t(width) * rows * 3);
    for (unsigned y = 0; y < rows; ++y) {
        const std::size_t row = offset + stride * (height < 0 ? y : rows - 1 - y);
        for (unsigned x = 0; x < width; ++x) {
            std::size_t at = row + std::size_t(x) * bits / 8;
            if (bits == 8) {
                const unsigned index = static_cast<unsigned char>(s[at]);
                if (index >= colours)
                    return Decoded();
                at = palette + index * 4;
            }
            for (int c = 0; c < 3; ++c)
                d.pixels[(std::size_t(y) * width + x) * 3 + c] = static_cast<unsigned char>(s[at + 2 - c]);
        }
    }
    d.ok = true;
    return d;
}

inline Decoded ReadJPEG(const std::string& path)
{
    const TestTools::Result r = TestTools::Run({"djpeg", "-pnm", path});
    if (r.status != 0)
        return Decoded();
    return ParsePNM(r.output);
}

// The note of a file ReadPicture does not take for a picture.
inline const char* const kNotAPicture = "not a picture";

// Reads a JPEG, PNG or BMP file, told apart by its first bytes; `ok` false
// with the note kNotAPicture for any other file.
inline Decoded ReadPicture(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() > 2 && static_cast<unsigned char>(bytes[0]) == 0xFF)
        return ReadJPEG(path);
    if (bytes.size() > 8 && bytes.compare(1, 3, "PNG") == 0)
        return ReadPNG(std::vector<unsigned char>(bytes.begin(), bytes.end()));
    if (bytes.compare(0, 2, "BM") == 0)
        return ReadBMP(bytes);
    Decoded none;
    none.note = kNotAPicture;
    return none;
}

} // namespace ImageReaders
