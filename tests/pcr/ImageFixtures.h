/*
 * Produces small JPEG, PNG, TIFF and BMP inputs for tests, together with the samples a reader
 * should find in them. Pixel data comes from fixed formulas or a seeded generator, so a run
 * repeats exactly. The JPEG and PNG writers put a file at a path and return its bytes or the
 * expected samples. The TIFF writer returns nothing: its expected samples come from decoding the
 * finished file, so writing has to come first. The BMP and claimed-size PNG builders touch no file
 * and return bytes that a caller can alter before writing them.
 */
#pragma once
// Small image files written with the Debian libraries (and BMPs by hand),
// with the samples they hold, for the image readers and the image road.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <zlib.h>

namespace ImageFixtures {

// A deterministic pattern of `count` bytes.
inline std::string Pattern(std::size_t count, unsigned seed = 1)
{
    std::string out(count, '\0');
    // The multiplication spreads neighbouring seeds far apart, so seeds 3 and 4 do not start with
    // similar bytes. All arithmetic is on 32 unsigned bits and wraps by definition, which keeps
    // the sequence the same everywhere.
    std::uint32_t x = seed * 2654435761u + 12345u;
    for (std::size_t i = 0; i < count; ++i) {
        x = x * 1103515245u + 12345u;
        // Bits 16 to 23 are taken because the low bits of such a generator repeat after a short
        // cycle.
        out[i] = char((x >> 16) & 0xFF);
    }
    return out;
}

// Tests fill this by position, so the order of the fields is part of its use: {17, 9, 3, JCS_RGB,
// true, false} is a 17 x 9 baseline RGB image.
struct JPEGSpec {
    int width = 16;
    int height = 8;
    int components = 3;
    J_COLOR_SPACE in = JCS_RGB;
    bool adobeMarker = true; // CMYK only
    bool progressive = false;
};

// Writes a JPEG of a smooth pattern; returns the file's bytes.
inline std::string WriteJPEG(const std::string& path, const JPEGSpec& spec)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it. The standard one ends the process on a fatal error, so no return codes are
    // checked below.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 the library allocates the output itself and grows it as
    // needed; the caller owns it afterwards and releases it with free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(spec.width);
    info.image_height = JDIMENSION(spec.height);
    info.input_components = spec.components;
    info.in_color_space = spec.in;
    // The defaults depend on in_color_space, so that is set first. They also choose the markers,
    // which is why the Adobe marker is overridden only after this call.
    jpeg_set_defaults(&info);
    if (spec.in == JCS_CMYK)
        info.write_Adobe_marker = spec.adobeMarker ? TRUE : FALSE;
    if (spec.progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    // One row of interleaved samples, reused for each scanline: 17 pixels of 3 components take 51
    // bytes.
    std::vector<unsigned char> row(std::size_t(spec.width * spec.components));
    for (int y = 0; y < spec.height; ++y) {
        // Neighbouring samples differ by 7 and rows by 13, modulo 256: sample 3 of row 1 is 21 +
        // 13 = 34, and sample 37 of row 0 is 259, stored as 3.
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = static_cast<unsigned char>((i * 7 + std::size_t(y) * 13) & 0xFF);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Finishing flushes the last data and stores the final address and length in buffer and size,
    // so neither may be read earlier.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Destroying the compressor leaves the memory buffer alone; its bytes are copied here before
    // the buffer is freed.
    std::string bytes(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return bytes;
}

// Also filled by position. With transparency set, WritePNG adds the tRNS chunk, while the alpha
// colour types carry their opacity in the samples and need no flag.
struct PNGSpec {
    std::uint32_t width = 7;
    std::uint32_t height = 5;
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    bool transparency = false; // a tRNS chunk (palette: per entry; gray/RGB: one colour)
};

// What a PNG holds, as 8-bit samples: the colour samples (palette expanded)
// and the opacity, empty without transparency.
struct PNGPixels {
    std::string colour;
    std::string alpha;
};

// Fills raw rows, has libpng write them, then works out the expected samples from those same rows
// and not from the file. A reader is thus compared with what went in, without a second decoder.
inline PNGPixels WritePNG(const std::string& path, const PNGSpec& spec)
{
    const int type = spec.colorType;
    // A palette image falls to the last branch: it stores one index per pixel, although it expands
    // to three colours later.
    const int channels = type == PNG_COLOR_TYPE_GRAY         ? 1
                         : type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                         : type == PNG_COLOR_TYPE_RGB        ? 3
                         : type == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                                                             : 1;
    const int bytesPerSample = spec.bitDepth == 16 ? 2 : 1;
    // Rows are packed and rounded up to whole bytes: 7 RGB pixels of 8 bits take 21 bytes, and 7
    // gray pixels of 1 bit take 1.
    const std::size_t rowBytes = (std::size_t(spec.width) * channels * spec.bitDepth + 7) / 8;
    std::string raw = Pattern(rowBytes * spec.height, unsigned(type * 31 + spec.bitDepth));
    std::vector<png_color> palette(16);
    for (int i = 0; i < 16; ++i)
        palette[std::size_t(i)] = {png_byte(i * 16), png_byte(255 - i * 16), png_byte(i * 5)};
    // Opacity runs evenly from 0 for entry 0 to 15 * 17 = 255 for entry 15, so both extremes and
    // partial values occur.
    std::vector<png_byte> paletteAlpha(16);
    for (int i = 0; i < 16; ++i)
        paletteAlpha[std::size_t(i)] = png_byte(i * 17);
    // The palette has 16 entries, so 8-bit indices are folded into 0 to 15 (0xF3 becomes 3).
    // Indices of 1, 2 or 4 bits cannot exceed their table and stay as they are.
    if (type == PNG_COLOR_TYPE_PALETTE && spec.bitDepth == 8)
        for (char& c : raw)
            c = char(static_cast<unsigned char>(c) % 16);
    // The transparent colour is taken from the start of the data, so with 8-bit samples the first
    // pixel matches it and at least one pixel is expected to be transparent.
    png_color_16 key{};
    key.gray = static_cast<unsigned char>(raw[0]);
    key.red = static_cast<unsigned char>(raw[0]);
    key.green = static_cast<unsigned char>(raw[1]);
    key.blue = static_cast<unsigned char>(raw[2]);

    std::FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    // The header comes before the palette and transparency calls, because libpng checks those
    // against the colour type and bit depth.
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, type,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // A palette may not have more entries than the depth can address: 2 for 1 bit, 4 for 2 bits,
    // and 16 for 4 and 8 bits.
    const int entries = spec.bitDepth < 4 ? 1 << spec.bitDepth : 16;
    if (type == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, palette.data(), entries);
    if (spec.transparency) {
        if (type == PNG_COLOR_TYPE_PALETTE)
            png_set_tRNS(png, info, paletteAlpha.data(), entries, nullptr);
        else
            png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    std::vector<png_bytep> rows(spec.height);
    // The pointers refer into raw, so raw must not change size until the image is written.
    // png_write_image gets all rows at once and runs the Adam7 passes over them itself.
    for (std::uint32_t y = 0; y < spec.height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(&raw[y * rowBytes]);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the buffered output, so a reader that opens the path after this function
    // returns sees the whole file.
    std::fclose(f);

    // The expected 8-bit samples (only for depths of 8 and 16).
    PNGPixels out;
    if (spec.bitDepth < 8)
        return out;
    const int colours = type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA ? 1 : 3;
    const bool hasAlpha = type == PNG_COLOR_TYPE_GRAY_ALPHA || type == PNG_COLOR_TYPE_RGB_ALPHA || spec.transparency;
    for (std::uint32_t y = 0; y < spec.height; ++y) {
        for (std::uint32_t x = 0; x < spec.width; ++x) {
            // A pixel starts at x * channels * bytesPerSample within its row: with 16-bit RGBA,
            // pixel 2 starts at byte 16, its colours at offsets 0, 2 and 4 and its alpha at 6.
            const unsigned char* p =
                reinterpret_cast<const unsigned char*>(&raw[y * rowBytes + std::size_t(x) * channels * bytesPerSample]);
            if (type == PNG_COLOR_TYPE_PALETTE) {
                const png_color c = palette[p[0]];
                out.colour += char(c.red);
                out.colour += char(c.green);
                out.colour += char(c.blue);
                if (hasAlpha)
                    out.alpha += char(paletteAlpha[p[0]]);
                continue;
            }
            for (int c = 0; c < colours; ++c)
                out.colour += char(p[c * bytesPerSample]); // the high byte
            if (type == PNG_COLOR_TYPE_GRAY_ALPHA || type == PNG_COLOR_TYPE_RGB_ALPHA) {
                out.alpha += char(p[colours * bytesPerSample]);
            } else if (hasAlpha) {
                // A pixel is transparent only if all its samples equal the key; a match in one or
                // two of the RGB samples leaves it opaque.
                const bool keyed =
                    colours == 1 ? p[0] == key.gray : p[0] == key.red && p[1] == key.green && p[2] == key.blue;
                out.alpha += keyed ? '\0' : '\xFF';
            }
        }
    }
    return out;
}

// PNG bytes whose header claims the given size, with a token data chunk.
inline std::string PNGClaiming(std::uint32_t width, std::uint32_t height)
{
    // A PNG chunk is a big-endian length, the type, the data and a checksum. The length counts the
    // data alone, while the checksum covers type and data, so body joins these two.
    auto chunk = [](const char* type, const std::string& data) {
        std::string out;
        const std::uint32_t n = std::uint32_t(data.size());
        out += char(n >> 24);
        out += char(n >> 16);
        out += char(n >> 8);
        out += char(n);
        const std::string body = std::string(type) + data;
        out += body;
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
        out += char(crc >> 24);
        out += char(crc >> 16);
        out += char(crc >> 8);
        out += char(crc);
        return out;
    };
    std::string ihdr;
    // Sizes are stored high byte first: 100000 becomes 00 01 86 A0.
    for (std::uint32_t v : {width, height}) {
        ihdr += char(v >> 24);
        ihdr += char(v >> 16);
        ihdr += char(v >> 8);
        ihdr += char(v);
    }
    // The explicit length keeps the zero bytes, at which a plain literal would end. Together with
    // the two sizes the header data reaches its required 13 bytes.
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", ihdr) +
           chunk("IDAT", std::string("\x78\x9C\x03\x00", 4)) + chunk("IEND", "");
}

// One TIFF page.
struct TIFFPage {
    // Tests give these by position, as in {8, 4, PHOTOMETRIC_RGB, 8, 3, COMPRESSION_NONE}.
    std::uint32_t width = 8;
    std::uint32_t height = 4;
    std::uint16_t photometric = PHOTOMETRIC_RGB;
    std::uint16_t bits = 8;
    std::uint16_t samples = 3;
    std::uint16_t compression = COMPRESSION_NONE;
    // False: a token strip of a few bytes instead of the samples (a header
    // that claims more than the file holds).
    bool samplesWritten = true;
};

inline void WriteTIFF(const std::string& path, const std::vector<TIFFPage>& pages)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    unsigned seed = 7;
    // The tags describe the current directory and are set before its data. TIFFWriteDirectory ends
    // the page and starts an empty directory, so each page sets them all again.
    for (const TIFFPage& page : pages) {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, page.width);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, page.height);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, page.bits);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, page.samples);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, page.photometric);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, page.compression);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        // One strip holds the whole page, which lets the token branch below stand in for all its
        // data with strip 0.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, page.height);
        if (page.photometric == PHOTOMETRIC_SEPARATED)
            TIFFSetField(tiff, TIFFTAG_INKSET, INKSET_CMYK);
        std::vector<std::uint16_t> map(256);
        if (page.photometric == PHOTOMETRIC_PALETTE) {
            std::vector<std::uint16_t> r(256), g(256), b(256);
            for (unsigned i = 0; i < 256; ++i) {
                // TIFF colour tables use 16 bits per value; multiplying by 257 maps 0 to 255 onto
                // 0 to 65535. Entry 100 gets 25700, 39835 and, since 300 wraps to 44, 11308.
                r[i] = std::uint16_t(i * 257);
                g[i] = std::uint16_t((255 - i) * 257);
                b[i] = std::uint16_t(((i * 3) & 0xFF) * 257);
            }
            TIFFSetField(tiff, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
        }
        if (!page.samplesWritten) {
            char token[16] = {};
            // The raw call stores the 16 bytes without encoding them, so the file stays tiny
            // whatever size the tags claim.
            TIFFWriteRawStrip(tiff, 0, token, sizeof token);
            TIFFWriteDirectory(tiff);
            continue;
        }
        const std::size_t rowBytes = (std::size_t(page.width) * page.samples * page.bits + 7) / 8;
        // The seed advances per page with samples, so pages of equal shape still differ and a
        // mix-up between them shows.
        const std::string data = Pattern(rowBytes * page.height, seed++);
        for (std::uint32_t y = 0; y < page.height; ++y)
            TIFFWriteScanline(tiff, const_cast<char*>(&data[y * rowBytes]), y, 0);
        TIFFWriteDirectory(tiff);
    }
    TIFFClose(tiff);
}

// The RGB samples of every page as libtiff's RGBA reader decodes them.
inline std::vector<std::string> DecodeTIFFPages(const std::string& path)
{
    std::vector<std::string> pages;
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    if (!tiff)
        return pages;
    // TIFFOpen has already loaded the first directory, so the body runs before the first advance.
    do {
        std::uint32_t w = 0, h = 0;
        TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &h);
        std::vector<std::uint32_t> raster(std::size_t(w) * h);
        std::string rgb;
        // The plain RGBA call puts the bottom row first; the oriented one is asked for the top row
        // first. If it fails, an empty string is still added, so that positions keep matching the
        // pages.
        if (TIFFReadRGBAImageOriented(tiff, w, h, raster.data(), ORIENTATION_TOPLEFT, 0))
            for (std::uint32_t p : raster) {
                rgb += char(TIFFGetR(p));
                rgb += char(TIFFGetG(p));
                rgb += char(TIFFGetB(p));
            }
        pages.push_back(rgb);
    } while (TIFFReadDirectory(tiff));
    TIFFClose(tiff);
    return pages;
}

// A BMP of 8 or 24 bits, rows stored bottom-up or top-down. `pixels` holds
// the RGB samples top row first (8 bits: palette indices, one byte each; the
// palette maps index i to (i, 255 - i, i / 2)). Returns the file's bytes.
inline std::string BMPBytes(std::int32_t width, std::int32_t height, int bits, bool topDown, const std::string& pixels,
                            std::uint32_t paletteEntries = 256, std::uint32_t compression = 0)
{
    auto u16 = [](std::string& s, unsigned v) {
        s += char(v & 0xFF);
        s += char((v >> 8) & 0xFF);
    };
    auto u32 = [](std::string& s, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s += char((v >> (8 * i)) & 0xFF);
    };
    // BMP rows are padded to a multiple of four bytes: 5 pixels of 24 bits take 15 bytes and are
    // stored in 16, and 7 pixels of 8 bits are stored in 8.
    const std::uint32_t rowLength = (std::uint32_t(width) * std::uint32_t(bits) / 8 + 3) / 4 * 4;
    const std::uint32_t tableBytes = bits == 8 ? paletteEntries * 4 : 0;
    // The pixels follow the 14-byte file header, the 40-byte info header and the table: offset 54
    // for 24 bits, 1078 for 8 bits with 256 entries.
    const std::uint32_t offset = 14 + 40 + tableBytes;
    std::string out = "BM";
    u32(out, offset + rowLength * std::uint32_t(height < 0 ? -height : height));
    u32(out, 0);
    u32(out, offset);
    u32(out, 40);
    u32(out, std::uint32_t(width));
    // Callers pass a positive height. A negative value in the field marks rows stored top-down, so
    // topDown alone decides the sign.
    u32(out, std::uint32_t(topDown ? -height : height));
    u16(out, 1);
    u16(out, unsigned(bits));
    // The value goes into the header only; the rows below stay plain, whatever it says.
    u32(out, compression);
    for (int i = 0; i < 3; ++i)
        u32(out, 0);
    u32(out, bits == 8 ? paletteEntries : 0);
    u32(out, 0);
    for (std::uint32_t i = 0; i < tableBytes / 4; ++i) {
        out += char(i / 2);   // blue
        out += char(255 - i); // green
        out += char(i);       // red
        out += '\0';
    }
    const int bytesPerPixel = bits / 8;
    for (std::int32_t k = 0; k < height; ++k) {
        // The row to copy for storage position k: bottom-up with height 3, position 0 takes row 2,
        // the last one of the picture.
        const std::int32_t y = topDown ? k : height - 1 - k;
        std::string row;
        for (std::int32_t x = 0; x < width; ++x) {
            const char* p =
                &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * std::size_t(bytesPerPixel)];
            if (bits == 24) {
                // The file stores blue first, so the RGB samples are written in reverse.
                row += p[2];
                row += p[1];
                row += p[0];
            } else {
                row += p[0];
            }
        }
        row.resize(rowLength, '\0');
        out += row;
    }
    return out;
}

} // namespace ImageFixtures
