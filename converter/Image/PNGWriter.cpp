#include "converter/Image/PNGWriter.h"

#include "converter/Error.h"
#include "converter/Image/EncodedOutput.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace Corvanta {
namespace VUD {

namespace {

// Everything the libpng calls touch lives here, outside the frame that
// libpng may leave by longjmp.
struct PNGJob {
    const unsigned char* pixels = nullptr;
    const unsigned char* alpha = nullptr;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::size_t stride = 0;
    unsigned channels = 1; // 1 gray, 3 RGB
    std::vector<unsigned char>* output = nullptr;
    std::vector<unsigned char>* row = nullptr; // interleaving buffer for alpha
    bool outOfMemory = false;
    char message[128] = {};
};

void WriteData(png_structp png, png_bytep data, png_size_t length)
{
    PNGJob* job = static_cast<PNGJob*>(png_get_io_ptr(png));
    bool failed = false;
    try {
        job->output->insert(job->output->end(), data, data + length);
    } catch (...) {
        failed = true;
    }
    if (failed) {
        job->outOfMemory = true;
        png_error(png, "out of memory");
    }
}

void FlushData(png_structp) {}

void OnError(png_structp png, png_const_charp message)
{
    PNGJob* job = static_cast<PNGJob*>(png_get_error_ptr(png));
    if (job && message)
        std::strncpy(job->message, message, sizeof job->message - 1);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Only plain data lives in this frame: libpng leaves it by longjmp on error.
bool RunPNGWrite(PNGJob* job)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, job, OnError, OnWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, job, WriteData, FlushData);
    int colorType = job->channels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY;
    if (job->alpha)
        colorType |= PNG_COLOR_MASK_ALPHA;
    png_set_IHDR(png, info, job->width, job->height, 8, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (png_uint_32 y = 0; y < job->height; ++y) {
        const unsigned char* src = job->pixels + std::size_t(y) * job->stride;
        if (!job->alpha) {
            png_write_row(png, src);
            continue;
        }
        const unsigned char* a = job->alpha + std::size_t(y) * job->width;
        unsigned char* dst = job->row->data();
        for (png_uint_32 x = 0; x < job->width; ++x) {
            for (unsigned c = 0; c < job->channels; ++c)
                *dst++ = src[std::size_t(x) * job->channels + c];
            *dst++ = a[x];
        }
        png_write_row(png, job->row->data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

void EncodePNG(const unsigned char* pixels, const unsigned char* alpha, unsigned long height, unsigned long width,
               unsigned long stride, unsigned channels, std::vector<unsigned char>& output)
{
    if (!pixels || height == 0 || width == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // PNG sizes are 31-bit; rows must hold their pixels.
    const unsigned long kMaxSide = 0x7FFFFFFFul;
    if (height > kMaxSide || width > kMaxSide)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (stride < width || stride / channels < width)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);

    std::vector<unsigned char> row;
    PNGJob job;
    job.pixels = pixels;
    job.alpha = alpha;
    job.width = static_cast<png_uint_32>(width);
    job.height = static_cast<png_uint_32>(height);
    job.stride = stride;
    job.channels = channels;
    job.output = &output;
    job.row = &row;
    try {
        if (alpha)
            row.resize(std::size_t(width) * (channels + 1));
        output.reserve(std::size_t(width) * height * channels / 4 + 1024);
    } catch (const std::bad_alloc&) {
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    }
    if (!RunPNGWrite(&job)) {
        if (job.outOfMemory)
            throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
        throw Error(ERR_UNKNOWN, CORVANTA_HERE, 0, job.message);
    }
}

void ToPNG(const unsigned char* pixels, const unsigned char* alpha, unsigned long height, unsigned long width,
           unsigned long stride, unsigned channels, unsigned char** out, unsigned long& size)
{
    if (!out)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    *out = nullptr;
    size = 0;
    std::vector<unsigned char> encoded;
    EncodePNG(pixels, alpha, height, width, stride, channels, encoded);
    *out = CopyToNewBuffer(encoded);
    size = encoded.size();
}

void ToPNGFile(const unsigned char* pixels, const unsigned char* alpha, unsigned long height, unsigned long width,
               unsigned long stride, unsigned channels, const std::wstring& path)
{
    if (path.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    std::vector<unsigned char> encoded;
    EncodePNG(pixels, alpha, height, width, stride, channels, encoded);
    WriteToNewFile(path, encoded.data(), encoded.size());
}

} // namespace

void Gray8ToPNG(const unsigned char* pixels, const unsigned char* alpha, unsigned long height, unsigned long width,
                unsigned long stride, unsigned char** out, unsigned long& size)
{
    ToPNG(pixels, alpha, height, width, stride, 1, out, size);
}

void RGB24ToPNG(const unsigned char* pixels, const unsigned char* alpha, unsigned long height, unsigned long width,
                unsigned long stride, unsigned char** out, unsigned long& size)
{
    ToPNG(pixels, alpha, height, width, stride, 3, out, size);
}

void Gray8ToPNGFile(const unsigned char* pixels, const unsigned char* alpha, unsigned long height,
                    unsigned long width, unsigned long stride, const std::wstring& path)
{
    ToPNGFile(pixels, alpha, height, width, stride, 1, path);
}

void RGB24ToPNGFile(const unsigned char* pixels, const unsigned char* alpha, unsigned long height,
                    unsigned long width, unsigned long stride, const std::wstring& path)
{
    ToPNGFile(pixels, alpha, height, width, stride, 3, path);
}

} // namespace VUD
} // namespace Corvanta
