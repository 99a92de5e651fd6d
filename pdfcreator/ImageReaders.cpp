#include "pdfcreator/ImageReaders.h"

#include "pdfcreator/CBitmap.h"
#include "pdfcreator/Util/Path.h"
#include "pdfcreator/Util/StringConv.h"

#include <cerrno>
#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

namespace Corvanta {
namespace PCR {

namespace {

using namespace DOD::DAL;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

FilePtr OpenForReading(const std::wstring& path)
{
    FilePtr file(FileOpen(path, L"rb"));
    if (!file)
        throw Error(ERR_FILE_OPEN, CORVANTA_HERE, errno, ToU8(path));
    return file;
}

// --- JPEG -------------------------------------------------------------------

// libjpeg's fatal errors return here through longjmp, with the message kept.
struct JPEGErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void JPEGErrorExit(j_common_ptr info)
{
    JPEGErrorManager* manager = reinterpret_cast<JPEGErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

void JPEGOutputMessage(j_common_ptr) {}

struct JPEGHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int components = 0;
    J_COLOR_SPACE colorSpace = JCS_UNKNOWN;
    bool adobeMarker = false;
};

// Reads the header of the JPEG in memory; false with the library's message
// when it cannot. No C++ object with a destructor lives across the jump.
bool ReadJPEGHeader(const std::string& bytes, JPEGHeader& header, std::string& message)
{
    jpeg_decompress_struct info;
    JPEGErrorManager errors;
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = JPEGErrorExit;
    errors.pub.output_message = JPEGOutputMessage;
    errors.message[0] = '\0';
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        message = errors.message;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    header.width = info.image_width;
    header.height = info.image_height;
    header.components = info.num_components;
    header.colorSpace = info.jpeg_color_space;
    header.adobeMarker = info.saw_Adobe_marker;
    jpeg_destroy_decompress(&info);
    return true;
}

// --- PNG --------------------------------------------------------------------

struct PNGErrors {
    char message[256] = "";
};

void PNGError(png_structp png, png_const_charp text)
{
    PNGErrors* errors = static_cast<PNGErrors*>(png_get_error_ptr(png));
    std::snprintf(errors->message, sizeof errors->message, "%s", text ? text : "");
    png_longjmp(png, 1);
}

void PNGWarning(png_structp, png_const_charp) {}

// What the PNG reader hands over from inside the jump scope.
struct PNGImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int colorType = 0;
    int bitDepth = 0;
    unsigned channels = 0; // after the transforms
    std::vector<unsigned char> pixels;
    bool refusedDepth = false;
    bool tooLarge = false;
};

bool DecodePNG(std::FILE* file, PNGImage& image, PNGErrors& errors)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &errors, PNGError, PNGWarning);
    if (!png) {
        std::snprintf(errors.message, sizeof errors.message, "Cannot create the PNG decoder");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // Row pointers are plain memory, freed on every way out.
    png_bytep* volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        std::free(rows);
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    if (!info)
        png_error(png, "Cannot create the PNG decoder");
    png_init_io(png, file);
    png_read_info(png, info);
    image.width = png_get_image_width(png, info);
    image.height = png_get_image_height(png, info);
    image.colorType = png_get_color_type(png, info);
    image.bitDepth = png_get_bit_depth(png, info);
    if (image.bitDepth != 8 && image.bitDepth != 16) {
        image.refusedDepth = true;
        png_destroy_read_struct(&png, &info, nullptr);
        return true;
    }
    // Four channels at most after the transforms: check before allocating.
    const std::uint64_t bytes = std::uint64_t(image.width) * image.height * 4;
    if (image.width == 0 || image.height == 0 || bytes > kMaxImageSampleBytes) {
        image.tooLarge = true;
        png_destroy_read_struct(&png, &info, nullptr);
        return true;
    }
    if (image.colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (image.bitDepth == 16)
        png_set_strip_16(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    image.channels = png_get_channels(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    if (rowBytes != std::size_t(image.width) * image.channels)
        png_error(png, "Unexpected PNG row length");
    image.pixels.resize(rowBytes * image.height);
    rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * image.height));
    if (!rows)
        png_error(png, "Out of memory");
    for (std::uint32_t y = 0; y < image.height; ++y)
        rows[y] = image.pixels.data() + std::size_t(y) * rowBytes;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    std::free(rows);
    rows = nullptr;
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// --- TIFF -------------------------------------------------------------------

int TIFFErrorKeep(TIFF*, void* user, const char* module, const char* format, va_list args)
{
    std::string& message = *static_cast<std::string*>(user);
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    message = module ? std::string(module) + ": " + text : std::string(text);
    return 1;
}

int TIFFWarningDrop(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

struct TIFFCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

} // namespace

void CheckImageSize(std::uint64_t width, std::uint64_t height, unsigned components)
{
    // Each factor fits 32 bits, so the product of the first two fits 64.
    const std::uint64_t pixels = width * height;
    if (width > 0xFFFFFFFFu || height > 0xFFFFFFFFu || pixels > kMaxImageSampleBytes / components)
        throw Error(ERR_NOT_ENOUGH_RESOURCES, CORVANTA_HERE, std::int64_t(pixels > 0x7FFFFFFFFFFFFFFF ? 0 : pixels),
                    "Image too large");
}

void ReadJPG(std::wstring path, ImageFrames& frames)
{
    FilePtr file = OpenForReading(path);
    ImageFrame frame;
    {
        std::string bytes;
        char buffer[1 << 16];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
            bytes.append(buffer, got);
        if (std::ferror(file.get()))
            throw Error(ERR_FILE_IO, CORVANTA_HERE, errno);
        frame.data.swap(bytes);
    }
    JPEGHeader header;
    std::string message;
    if (!ReadJPEGHeader(frame.data, header, message))
        throw Error(ERR_FILE_WRONG_FORMAT, CORVANTA_HERE, message);
    CheckImageSize(header.width, header.height, unsigned(header.components));

    if (header.components == 3 &&
        (header.colorSpace == JCS_YCbCr || header.colorSpace == JCS_RGB || header.colorSpace == JCS_UNKNOWN)) {
        frame.colorModel = CM_RGB;
        frame.colorSpace = CS_SRGB;
    } else if (header.components == 1 && header.colorSpace == JCS_GRAYSCALE) {
        frame.colorModel = CM_GRAY;
        frame.colorSpace = CS_GRAY_GAMMA_2_2;
    } else if (header.components == 4 && header.colorSpace == JCS_CMYK) {
        frame.colorModel = CM_CMYK;
        frame.colorSpace = CS_ISO_COATED_V2;
        // Adobe's applications write CMYK JPEGs inverted, and mark them.
        frame.invertedCMYK = header.adobeMarker;
    } else {
        throw Error(ERR_INTERNAL, CORVANTA_HERE, header.colorSpace, "Unsupported JPEG colour space");
    }
    frame.width = header.width;
    frame.height = header.height;
    frame.stride = header.width * std::uint32_t(header.components);
    frame.bitsPerComponent = BPC_8;
    frame.dct = true;
    frames.push_back(std::move(frame));
}

void ReadPNG(std::wstring path, ImageFrames& frames)
{
    FilePtr file = OpenForReading(path);
    PNGImage image;
    PNGErrors errors;
    if (!DecodePNG(file.get(), image, errors))
        throw Error(ERR_FILE_WRONG_FORMAT, CORVANTA_HERE, errors.message);
    if (image.refusedDepth)
        throw Error(ERR_INTERNAL, CORVANTA_HERE, image.bitDepth, "Unsupported PNG bit depth");
    if (image.tooLarge)
        CheckImageSize(image.width, image.height, 4);

    ImageFrame frame;
    frame.width = image.width;
    frame.height = image.height;
    frame.bitsPerComponent = BPC_8;
    const bool gray = image.channels <= 2;
    const bool alpha = image.channels == 2 || image.channels == 4;
    const unsigned colours = gray ? 1 : 3;
    frame.colorModel = gray ? CM_GRAY : CM_RGB;
    frame.colorSpace = gray ? CS_GRAY_GAMMA_2_2 : CS_SRGB;
    frame.stride = image.width * colours;
    if (!alpha) {
        frame.data.assign(image.pixels.begin(), image.pixels.end());
    } else {
        const std::size_t count = std::size_t(image.width) * image.height;
        frame.data.resize(count * colours);
        frame.alpha.resize(count);
        const unsigned char* in = image.pixels.data();
        for (std::size_t i = 0; i < count; ++i, in += image.channels) {
            for (unsigned c = 0; c < colours; ++c)
                frame.data[i * colours + c] = char(in[c]);
            frame.alpha[i] = char(in[colours]);
        }
    }
    frames.push_back(std::move(frame));
}

void ReadTIFF(std::wstring path, ImageFrames& frames)
{
    std::string message;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    TIFFOpenOptionsSetErrorHandlerExtR(options, TIFFErrorKeep, &message);
    TIFFOpenOptionsSetWarningHandlerExtR(options, TIFFWarningDrop, nullptr);
    std::unique_ptr<TIFF, TIFFCloser> tiff(TIFFOpenExt(ToU8(path).c_str(), "r", options));
    TIFFOpenOptionsFree(options);
    if (!tiff) {
        if (!FileDirExists(path))
            throw Error(ERR_FILE_OPEN, CORVANTA_HERE, 0, ToU8(path));
        throw Error(ERR_FILE_WRONG_FORMAT, CORVANTA_HERE, message);
    }

    do {
        char refusal[1024];
        TIFFRGBAImage reader;
        if (!TIFFRGBAImageOK(tiff.get(), refusal) || !TIFFRGBAImageBegin(&reader, tiff.get(), 0, refusal))
            continue;
        const std::uint32_t width = reader.width;
        const std::uint32_t height = reader.height;
        const unsigned bits = reader.bitspersample;
        if (bits != 8) {
            TIFFRGBAImageEnd(&reader);
            throw Error(ERR_INTERNAL, CORVANTA_HERE, bits, "Unsupported TIFF bit depth");
        }
        try {
            CheckImageSize(width, height, 4);
        } catch (...) {
            TIFFRGBAImageEnd(&reader);
            throw;
        }
        std::vector<std::uint32_t> raster;
        try {
            raster.resize(std::size_t(width) * height);
        } catch (const std::bad_alloc&) {
            TIFFRGBAImageEnd(&reader);
            continue;
        }
        const int read = TIFFRGBAImageGet(&reader, raster.data(), width, height);
        TIFFRGBAImageEnd(&reader);
        if (!read)
            continue;

        ImageFrame frame;
        frame.width = width;
        frame.height = height;
        frame.stride = width * 3;
        frame.bitsPerComponent = BPC_8;
        frame.colorModel = CM_RGB;
        frame.colorSpace = CS_SRGB;
        frame.data.resize(std::size_t(frame.stride) * height);
        // The raster's first row is the image's bottom row.
        char* out = &frame.data[0];
        for (std::uint32_t y = height; y-- > 0;) {
            const std::uint32_t* in = &raster[std::size_t(y) * width];
            for (std::uint32_t x = 0; x < width; ++x) {
                *out++ = char(TIFFGetR(in[x]));
                *out++ = char(TIFFGetG(in[x]));
                *out++ = char(TIFFGetB(in[x]));
            }
        }
        frames.push_back(std::move(frame));
    } while (TIFFReadDirectory(tiff.get()));
}

void ReadBMP(std::wstring path, ImageFrames& frames)
{
    CBitmap bitmap;
    ImageFrame frame;
    if (!bitmap.Load(path, frame.data))
        throw Error(ERR_INTERNAL, CORVANTA_HERE, 0, "Not a readable bitmap");
    frame.width = bitmap.GetWidth();
    frame.height = bitmap.GetHeight();
    frame.stride = frame.width * 3;
    frame.bitsPerComponent = BPC_8;
    frame.colorModel = CM_RGB;
    frame.colorSpace = CS_SRGB;
    frames.push_back(std::move(frame));
}

} // namespace PCR
} // namespace Corvanta
