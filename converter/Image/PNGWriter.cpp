/*
 * Writes 8-bit gray or RGB rows, with an optional alpha plane, as PNG through a libpng that is
 * loaded at run time. The wrappers narrow their sizes and choose a destination, then ToPNG checks
 * the arguments, prepares a PNGJob with its buffers and calls RunPNGWrite. libpng sends its bytes
 * to WriteData, which appends them to a vector or writes them to a file. Failures are noted in the
 * job and leave libpng by a jump; RunPNGWrite then returns false and ToPNG chooses the exception
 * from the job's flags.
 */
#include "converter/Image/PNGWriter.h"

#include "converter/Error.h"
#include "converter/Image/EncodedOutput.h"

#include "platform/System/SharedLibrary.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace Corvanta {
namespace VUD {

namespace {

// libpng, loaded on first use (a program that writes no PNG never maps it).
// The header's ABI: soname 16.
#if PNG_LIBPNG_VER_SONUM != 16
#error "libpng 1.6 is needed"
#endif
// The table of libpng entry points used here. Each pointer takes its type from the declaration in
// png.h, so a call through the table is checked like a direct one. A new entry needs a matching
// line in Bind.
struct Libpng {
    decltype(&::png_create_info_struct) create_info_struct;
    decltype(&::png_create_write_struct) create_write_struct;
    decltype(&::png_destroy_write_struct) destroy_write_struct;
    decltype(&::png_error) error;
    decltype(&::png_get_error_ptr) get_error_ptr;
    decltype(&::png_get_io_ptr) get_io_ptr;
    decltype(&::png_longjmp) longjmp;
    decltype(&::png_set_IHDR) set_IHDR;
    decltype(&::png_set_compression_level) set_compression_level;
    decltype(&::png_set_filter) set_filter;
    decltype(&::png_set_longjmp_fn) set_longjmp_fn;
    decltype(&::png_set_sBIT) set_sBIT;
    decltype(&::png_set_write_fn) set_write_fn;
    decltype(&::png_write_end) write_end;
    decltype(&::png_write_info) write_info;
    decltype(&::png_write_row) write_row;
};

// Stops at the first symbol that cannot be bound and returns false, so the table counts as usable
// only when every entry is filled.
bool Bind(Platform::SharedLibrary& l, Libpng& e)
{
    return l.Bind("png_create_info_struct", e.create_info_struct) &&
           l.Bind("png_create_write_struct", e.create_write_struct) &&
           l.Bind("png_destroy_write_struct", e.destroy_write_struct) && l.Bind("png_error", e.error) &&
           l.Bind("png_get_error_ptr", e.get_error_ptr) && l.Bind("png_get_io_ptr", e.get_io_ptr) &&
           l.Bind("png_longjmp", e.longjmp) && l.Bind("png_set_IHDR", e.set_IHDR) &&
           l.Bind("png_set_compression_level", e.set_compression_level) &&
           l.Bind("png_set_filter", e.set_filter) &&
           l.Bind("png_set_longjmp_fn", e.set_longjmp_fn) && l.Bind("png_set_sBIT", e.set_sBIT) &&
           l.Bind("png_set_write_fn", e.set_write_fn) && l.Bind("png_write_end", e.write_end) &&
           l.Bind("png_write_info", e.write_info) && l.Bind("png_write_row", e.write_row);
}

// Null, with the loader's reason in `why`, when libpng cannot be loaded.
const Libpng* FindLibpng(std::string* why = nullptr)
{
    // A function-local static: it is constructed once, on the first call, even when several
    // threads arrive together, and later calls use the same object.
    static const Platform::LoadedLibrary<Libpng> loaded("libpng16.so.16", Bind);
    return loaded.Find(why);
}

// For libpng's callbacks, which run only once it is loaded.
const Libpng& Lib()
{
    return *FindLibpng();
}

// Everything the libpng calls touch lives here, outside the frame that
// libpng may leave by longjmp.
struct PNGJob {
    const unsigned char* pixels = nullptr;
    const unsigned char* alpha = nullptr;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::size_t stride = 0;
    unsigned channels = 1;                        // 1 gray, 3 RGB
    std::vector<unsigned char>* output = nullptr; // memory destination
    FILE* file = nullptr;                         // file destination
    std::vector<unsigned char>* row = nullptr;    // interleaving buffer for alpha
    bool outOfMemory = false;
    bool writeFailed = false;
    int writeErrno = 0;
    char message[256] = {};
};

// Has no return value to report a failure, so it records the cause in the job and calls libpng's
// error function. That ends in OnError and the jump to RunPNGWrite, and does not come back.
void WriteData(png_structp png, png_bytep data, png_size_t length)
{
    PNGJob* job = static_cast<PNGJob*>(Lib().get_io_ptr(png));
    if (job->file) {
        // Cleared first because a short fwrite need not set errno; EIO then stands in, and the
        // error still has a code.
        errno = 0;
        if (std::fwrite(data, 1, length, job->file) != length) {
            job->writeFailed = true;
            job->writeErrno = errno ? errno : EIO;
            Lib().error(png, "write failed");
        }
        return;
    }
    // The error call comes after the catch block, since jumping out of the handler would skip the
    // release of the caught exception.
    bool failed = false;
    try {
        job->output->insert(job->output->end(), data, data + length);
    } catch (...) {
        failed = true;
    }
    if (failed) {
        job->outOfMemory = true;
        Lib().error(png, "out of memory");
    }
}

// Matters only for a file, whose stream may still hold buffered bytes; the vector has nothing to
// flush.
void FlushData(png_structp png)
{
    PNGJob* job = static_cast<PNGJob*>(Lib().get_io_ptr(png));
    if (job->file && std::fflush(job->file) != 0) {
        job->writeFailed = true;
        job->writeErrno = errno ? errno : EIO;
        Lib().error(png, "write failed");
    }
}

void OnError(png_structp png, png_const_charp message)
{
    PNGJob* job = static_cast<PNGJob*>(Lib().get_error_ptr(png));
    // Keeps the first message, as a later one may only be a consequence of it.
    if (job && message && !job->message[0])
        std::strncpy(job->message, message, sizeof job->message - 1);
    // libpng does not allow its error handler to return. This jumps to the buffer that RunPNGWrite
    // obtained from set_longjmp_fn.
    Lib().longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Only plain data lives in this frame: libpng leaves it by longjmp on error.
bool RunPNGWrite(const Libpng& lib, PNGJob* job)
{
    png_structp png = lib.create_write_struct(PNG_LIBPNG_VER_STRING, job, OnError, OnWarning);
    if (!png) {
        job->outOfMemory = true;
        return false;
    }
    // No jump target of this function exists yet, so a failure up to here is seen as a null result
    // and cleaned up by hand.
    png_infop info = lib.create_info_struct(png);
    if (!info) {
        lib.destroy_write_struct(&png, nullptr);
        std::strncpy(job->message, "PNG - No enough memory (1)", sizeof job->message - 1);
        return false;
    }
    // png_jmpbuf(png), written out.
    if (setjmp(*lib.set_longjmp_fn(png, longjmp, sizeof(std::jmp_buf)))) {
        // png and info got their values before setjmp and are not changed between it and the jump,
        // so they still hold here. A local modified after setjmp would have no defined value at
        // this point.
        lib.destroy_write_struct(&png, &info);
        return false;
    }
    // Works only below the setjmp: lib.error comes back through it, and the function returns false
    // with this message in the job.
    if (job->height > 1073741823u)
        lib.error(png, "PNG - Too big image");
    lib.set_write_fn(png, job, WriteData, FlushData);
    // Gray is 0 and RGB is 2; the alpha bit adds 4, which gives colour types 4 and 6.
    int colorType = job->channels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY;
    if (job->alpha)
        colorType |= PNG_COLOR_MASK_ALPHA;
    lib.set_IHDR(png, info, job->width, job->height, 8, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // All fields are filled, whatever the image has; libpng writes only those its colour type
    // uses. It must be set before write_info, which puts the chunk into the file.
    png_color_8 significant;
    significant.red = significant.green = significant.blue = significant.gray = significant.alpha = 8;
    lib.set_sBIT(png, info, &significant);
    // Fast settings: the lowest deflate level and one filter for every row.
    // libpng's defaults (level 6, all five filters tried per row) cost more
    // than drawing the page; the pixels are the same, the file larger.
    lib.set_compression_level(png, 1);
    // Sub stores each byte as its difference from the same channel of the pixel to the left, so it
    // needs no earlier row.
    lib.set_filter(png, 0, PNG_FILTER_SUB);
    lib.write_info(png, info);
    for (png_uint_32 y = 0; y < job->height; ++y) {
        const unsigned char* src = job->pixels + std::size_t(y) * job->stride;
        // Without alpha, libpng reads the caller's row directly. It takes width * channels bytes,
        // so padding up to the stride is not written.
        if (!job->alpha) {
            lib.write_row(png, src);
            continue;
        }
        // The alpha plane is packed: its rows are width bytes apart, whatever the stride of the
        // pixels.
        const unsigned char* a = job->alpha + std::size_t(y) * job->width;
        unsigned char* dst = job->row->data();
        // Puts each alpha byte after its pixel's channels. Two RGB pixels become R G B A R G B A,
        // 8 bytes, which is the width * (channels + 1) that ToPNG gave the row buffer.
        for (png_uint_32 x = 0; x < job->width; ++x) {
            for (unsigned c = 0; c < job->channels; ++c)
                *dst++ = src[std::size_t(x) * job->channels + c];
            *dst++ = a[x];
        }
        lib.write_row(png, job->row->data());
    }
    // Writes the closing chunk through WriteData, so a write error can still jump from here.
    lib.write_end(png, info);
    lib.destroy_write_struct(&png, &info);
    return true;
}

// A wrapper's sizes as the encoder's: larger values than it takes are
// refused, never cut.
unsigned int Narrow(unsigned long value)
{
    if (value > UINT_MAX)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(value > INT64_MAX ? INT64_MAX : value));
    return static_cast<unsigned int>(value);
}

} // namespace

void ToPNG(unsigned char colourType, const unsigned char* pixels, const unsigned char* alpha, unsigned int height,
           unsigned int width, unsigned int rowStride, unsigned char** buffer, std::size_t& size, File::Ptr file)
{
    if (colourType != 0 && colourType != 2)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, colourType);
    const unsigned channels = colourType == 2 ? 3 : 1;
    // Divides rather than multiplies, so nothing can overflow. For 100 RGB pixels, a stride of 299
    // gives 299 / 3 = 99 and is refused, while 300 gives 100 and passes.
    if (!pixels || height == 0 || width == 0 || rowStride < width || rowStride / channels < width)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // Refuses both destinations at once as well as none.
    if ((buffer != nullptr) == (file != nullptr))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);

    // These vectors belong to this frame, not to RunPNGWrite's, so a libpng jump cannot skip their
    // destructors.
    std::vector<unsigned char> row;
    std::vector<unsigned char> output;
    PNGJob job;
    job.pixels = pixels;
    job.alpha = alpha;
    job.width = width;
    job.height = height;
    job.stride = rowStride;
    job.channels = channels;
    job.row = &row;
    if (file) {
        job.file = file->GetHandle();
    } else {
        *buffer = nullptr;
        size = 0;
        job.output = &output;
    }
    try {
        // The row buffer gets its full size now, because RunPNGWrite writes into it through a raw
        // pointer.
        if (alpha)
            row.resize(std::size_t(width) * (channels + 1));
        // Only a first guess, a quarter of the raw pixels plus 1024 and at most 64 MiB; WriteData
        // grows the vector beyond it. A 1000 x 1000 RGB image reserves 751024 bytes.
        if (!file)
            output.reserve(std::min<std::size_t>(std::size_t(width) * height * channels / 4 + 1024, 64u << 20));
    } catch (const std::bad_alloc&) {
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE, static_cast<std::int64_t>(width) * (channels + 1));
    }
    std::string why;
    const Libpng* lib = FindLibpng(&why);
    if (!lib)
        throw Error(ERR_MISSING_RESOURCE, CORVANTA_HERE, 0, why);
    // The flags are tested before the message, because failed writes and failed growth also pass
    // through OnError and leave a text there.
    if (!RunPNGWrite(*lib, &job)) {
        if (job.writeFailed)
            throw Error(ERR_FILE_IO, CORVANTA_HERE, job.writeErrno);
        if (job.outOfMemory)
            throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
        throw Error(ERR_CORRUPTED_RESOURCE, CORVANTA_HERE, 0, job.message);
    }
    if (!file) {
        *buffer = CopyToNewBuffer(output);
        size = output.size();
    }
}

void ToPNGFile(unsigned char colourType, const unsigned char* pixels, const unsigned char* alpha, unsigned long height,
               unsigned long width, unsigned int rowStride, const std::wstring& path)
{
    if (path.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // The arguments are checked before anything is created.
    const unsigned int h = Narrow(height), w = Narrow(width);
    const File::Ptr file = std::make_shared<File>(path, true, true, true, true);
    // ToPNG's signature needs it, but a file destination leaves it untouched.
    std::size_t size = 0;
    ToPNG(colourType, pixels, alpha, h, w, rowStride, nullptr, size, file);
    // Reached only when ToPNG returned without an exception.
    file->Close();
}

void Gray8ToPNG(const unsigned char* pixels, const unsigned char* alpha, unsigned long height, unsigned long width,
                unsigned long stride, unsigned char** out, unsigned long& size)
{
    if (!out)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // A separate size_t, since a reference to unsigned long need not bind to ToPNG's parameter.
    // When ToPNG throws, size keeps its old value, while *out is already null if the arguments had
    // passed.
    std::size_t length = 0;
    ToPNG(0, pixels, alpha, Narrow(height), Narrow(width), Narrow(stride), out, length, nullptr);
    size = length;
}

void RGB24ToPNG(const unsigned char* pixels, const unsigned char* alpha, unsigned long height, unsigned long width,
                unsigned long stride, unsigned char** out, unsigned long& size)
{
    if (!out)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    std::size_t length = 0;
    ToPNG(2, pixels, alpha, Narrow(height), Narrow(width), Narrow(stride), out, length, nullptr);
    size = length;
}

void Gray8ToPNGFile(const unsigned char* pixels, const unsigned char* alpha, unsigned long height, unsigned long width,
                    unsigned long stride, const std::wstring& path)
{
    // Narrow runs before the call, so an oversized stride throws before ToPNGFile creates
    // anything; height and width are narrowed there.
    ToPNGFile(0, pixels, alpha, height, width, Narrow(stride), path);
}

void RGB24ToPNGFile(const unsigned char* pixels, const unsigned char* alpha, unsigned long height, unsigned long width,
                    unsigned long stride, const std::wstring& path)
{
    ToPNGFile(2, pixels, alpha, height, width, Narrow(stride), path);
}

} // namespace VUD
} // namespace Corvanta
