/*
 * Compresses RGB or gray pixel rows to JPEG through libjpeg. The public functions choose a colour
 * model and a kind of destination, and all of them end in Encode, which checks the arguments,
 * fills a JPEGJob and hands it to RunJPEG. There the rows are fed in one by one, while the
 * destination callbacks collect the compressed bytes in the job's output vector. A libjpeg error
 * jumps back into RunJPEG, which returns false, and Encode turns that into an exception. A file
 * destination is written only after the whole image is encoded.
 */
#include "converter/Image/JPEGWriter.h"

#include "DOD/Util/Libjpeg.h" // first: it brings DOD/Util/Error.h
#include "converter/Error.h"
#include "converter/Image/EncodedOutput.h"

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

enum ColorModel { ColorModelRGB = 0, ColorModelGray = 1 };

constexpr std::size_t kGrowStep = 16384;

// Everything libjpeg's callbacks touch lives here, outside the frame that a
// libjpeg error leaves by longjmp.
struct JPEGJob {
    const DOD::Util::Libjpeg* jpeg = nullptr;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    jpeg_destination_mgr dest;
    std::jmp_buf jump;
    std::vector<unsigned char>* output = nullptr;
    bool outOfMemory = false;
    const unsigned char* pixels = nullptr;
    unsigned width = 0, stride = 0, height = 0, components = 0;
    J_COLOR_SPACE space = JCS_RGB;
    int quality = 0;
};

// The callbacks get only libjpeg's own struct; client_data, set in RunJPEG, leads back to the job.
JPEGJob* JobOf(j_compress_ptr cinfo)
{
    return static_cast<JPEGJob*>(cinfo->client_data);
}

// libjpeg requires error_exit not to return, so this jumps to the setjmp in RunJPEG. The message
// code stays in job->err, where Encode reads it.
void OnError(j_common_ptr cinfo)
{
    std::longjmp(static_cast<JPEGJob*>(cinfo->client_data)->jump, 1);
}

void OnMessage(j_common_ptr) {}

// Grows the output by kGrowStep; on failure leaves by the job's jump.
void Grow(JPEGJob* job, std::size_t used)
{
    // The jump waits until the catch block has ended: a longjmp out of the handler would skip the
    // release of the caught exception.
    bool failed = false;
    try {
        job->output->resize(used + kGrowStep);
    } catch (...) {
        failed = true;
    }
    if (failed) {
        job->outOfMemory = true;
        std::longjmp(job->jump, 1);
    }
    // The resize may have moved the vector's storage, so the write pointer is derived again from
    // data() each time. For 20000 encoded bytes, the first call gives 16384 bytes and the second
    // starts at offset 16384 with the vector at 32768.
    job->dest.next_output_byte = job->output->data() + used;
    job->dest.free_in_buffer = kGrowStep;
}

void InitDestination(j_compress_ptr cinfo)
{
    Grow(JobOf(cinfo), 0);
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo)
{
    JPEGJob* job = JobOf(cinfo);
    // libjpeg calls this only when the whole buffer is used.
    Grow(job, job->output->size());
    return TRUE;
}

// Cuts off the unused tail of the last step, so that the vector's size is the JPEG's length. With
// 20000 bytes written into 32768, free_in_buffer is 12768 and the size becomes 20000.
void TermDestination(j_compress_ptr cinfo)
{
    JPEGJob* job = JobOf(cinfo);
    job->output->resize(job->output->size() - job->dest.free_in_buffer);
}

// Only plain data lives in this frame: libjpeg leaves it by longjmp.
bool RunJPEG(JPEGJob* job)
{
    const DOD::Util::Libjpeg& jpeg = *job->jpeg;
    job->cinfo.err = jpeg.std_error(&job->err);
    job->err.error_exit = OnError;
    job->err.output_message = OnMessage;
    // Set before CreateCompress, which keeps err and client_data while it clears the rest of the
    // struct; an error raised inside it already needs both.
    job->cinfo.client_data = job;
    // Errors from any libjpeg call below arrive here. destroy_compress frees what libjpeg has
    // allocated so far, and the output vector is left partly filled for Encode to clear.
    if (setjmp(job->jump)) {
        jpeg.destroy_compress(&job->cinfo);
        return false;
    }
    jpeg.CreateCompress(&job->cinfo, JPEG_LIB_VERSION, sizeof job->cinfo);
    job->dest.init_destination = InitDestination;
    job->dest.empty_output_buffer = EmptyOutputBuffer;
    job->dest.term_destination = TermDestination;
    // Has to follow CreateCompress, which would wipe an earlier value.
    job->cinfo.dest = &job->dest;
    job->cinfo.image_width = job->width;
    job->cinfo.image_height = job->height;
    job->cinfo.input_components = static_cast<int>(job->components);
    job->cinfo.in_color_space = job->space;
    // Derives the JPEG's settings from in_color_space, so that field must be set first. It also
    // sets a default quality, which is why set_quality comes after it.
    jpeg.set_defaults(&job->cinfo);
    jpeg.set_quality(&job->cinfo, job->quality, TRUE);
    // Calls InitDestination, so the output gets its first 16384 bytes here; finish_compress later
    // calls TermDestination, which trims it.
    jpeg.start_compress(&job->cinfo, TRUE);
    for (unsigned row = 0; row < job->height; ++row) {
        // The cast only fits libjpeg's non-const row type; the library reads the row. The offset
        // is computed in size_t, because row times stride can exceed 32 bits.
        JSAMPROW line = const_cast<JSAMPROW>(job->pixels + std::size_t(row) * job->stride);
        jpeg.write_scanlines(&job->cinfo, &line, 1);
    }
    jpeg.finish_compress(&job->cinfo);
    jpeg.destroy_compress(&job->cinfo);
    return true;
}

void Encode(const unsigned char* pixels, unsigned int width, ColorModel model, unsigned int stride, unsigned int height,
            ImageQuality quality, std::vector<unsigned char>& output)
{
    const unsigned components = model == ColorModelRGB ? 3 : 1;
    // Checks everything before libjpeg is loaded or memory is taken. The upper quality limit is
    // tested apart so that its error can carry the value.
    if (!pixels || width == 0 || height == 0 || quality == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (quality > 100)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, quality);
    // A row must hold its pixels; JPEG sides are at most 65500.
    if (std::uint64_t(stride) < std::uint64_t(width) * components)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // The error carries the larger side, so a 70000 x 100 image reports 70000.
    if (width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION)
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, width > height ? width : height);

    // libjpeg, loaded on first use.
    std::string why;
    const DOD::Util::Libjpeg* jpeg = DOD::Util::FindLibjpeg(&why);
    if (!jpeg)
        throw Error(ERR_MISSING_RESOURCE, CORVANTA_HERE, 0, why);
    // On the heap, so that the job is untouched by the jump back into RunJPEG. The empty
    // parentheses zero cinfo, err and dest, which have no initialisers of their own.
    std::unique_ptr<JPEGJob> job(new (std::nothrow) JPEGJob());
    if (!job)
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    job->jpeg = jpeg;
    job->output = &output;
    job->pixels = pixels;
    job->width = width;
    job->stride = stride;
    job->height = height;
    job->components = components;
    job->space = model == ColorModelRGB ? JCS_RGB : JCS_GRAYSCALE;
    job->quality = quality;
    // The partial JPEG is dropped before the throw. outOfMemory is set only by Grow; other
    // failures report libjpeg's message code.
    if (!RunJPEG(job.get())) {
        output.clear();
        throw Error(job->outOfMemory ? ERR_NOT_ENOUGH_MEMORY : ERR_UNKNOWN, CORVANTA_HERE,
                    job->outOfMemory ? 0 : job->err.msg_code);
    }
}

void ToJPEG(const unsigned char* pixels, unsigned int width, ColorModel model, unsigned int stride, unsigned int height,
            ImageQuality quality, unsigned char** out, std::size_t& size)
{
    // Both results are reset before encoding starts, so a caller that catches an exception finds a
    // null pointer and size 0.
    if (!out)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    *out = nullptr;
    size = 0;
    std::vector<unsigned char> encoded;
    Encode(pixels, width, model, stride, height, quality, encoded);
    *out = CopyToNewBuffer(encoded);
    size = encoded.size();
}

void ToJPEGFile(const unsigned char* pixels, unsigned int width, ColorModel model, unsigned int stride,
                unsigned int height, ImageQuality quality, const std::wstring& path)
{
    if (path.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // Encoding goes to memory first, so bad arguments or a libjpeg error throw before
    // WriteToNewFile is reached.
    std::vector<unsigned char> encoded;
    Encode(pixels, width, model, stride, height, quality, encoded);
    WriteToNewFile(path, encoded.data(), encoded.size());
}

void ToJPEGBuffer(const unsigned char* pixels, unsigned int width, ColorModel model, unsigned int stride,
                  unsigned int height, ImageQuality quality, BufferPtr& out)
{
    // Plain locals take the result, and out is changed only once encoding has succeeded; an
    // exception leaves it as it was.
    unsigned char* bytes = nullptr;
    std::size_t size = 0;
    ToJPEG(pixels, width, model, stride, height, quality, &bytes, size);
    out.Reset(bytes, size);
}

} // namespace

void RGB24ToJPEG(const unsigned char* pixels, unsigned int width, unsigned int stride, unsigned int height,
                 ImageQuality quality, unsigned char** out, std::size_t& size)
{
    ToJPEG(pixels, width, ColorModelRGB, stride, height, quality, out, size);
}

void RGB24ToJPEG(const unsigned char* pixels, unsigned int width, unsigned int stride, unsigned int height,
                 ImageQuality quality, BufferPtr& out)
{
    ToJPEGBuffer(pixels, width, ColorModelRGB, stride, height, quality, out);
}

void RGB24ToJPEGFile(const unsigned char* pixels, unsigned int width, unsigned int stride, unsigned int height,
                     ImageQuality quality, const std::wstring& path)
{
    ToJPEGFile(pixels, width, ColorModelRGB, stride, height, quality, path);
}

// Gray has one component, so the stride check in Encode comes down to stride at least width.
void Gray8ToJPEG(const unsigned char* pixels, unsigned int width, unsigned int stride, unsigned int height,
                 ImageQuality quality, unsigned char** out, std::size_t& size)
{
    ToJPEG(pixels, width, ColorModelGray, stride, height, quality, out, size);
}

void Gray8ToJPEG(const unsigned char* pixels, unsigned int width, unsigned int stride, unsigned int height,
                 ImageQuality quality, BufferPtr& out)
{
    ToJPEGBuffer(pixels, width, ColorModelGray, stride, height, quality, out);
}

void Gray8ToJPEGFile(const unsigned char* pixels, unsigned int width, unsigned int stride, unsigned int height,
                     ImageQuality quality, const std::wstring& path)
{
    ToJPEGFile(pixels, width, ColorModelGray, stride, height, quality, path);
}

} // namespace VUD
} // namespace Corvanta
