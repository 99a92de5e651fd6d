// DCT (JPEG) filter through libjpeg.
//
// libjpeg reports fatal errors through its error manager, which must not
// return. Ours jumps back (longjmp) to the step that called libjpeg; the step
// returns false and the C++ code around it raises the DOD::Error, so no
// exception ever passes through libjpeg's C frames. The steps that hold a
// setjmp own no C++ objects, so the jump skips no destructor.

#include "DOD/COS/Filter/Filter.h"
#include "DOD/COS/Filter/ScratchBuffer.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/Syntax.h"
#include "DOD/Util/Libjpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <limits>

namespace Corvanta {
namespace DOD {
namespace COS {
namespace Filter {

namespace {

// Turns JPEG data into raw samples and back, each direction going through a libjpeg state object
// that lives on the caller's stack. Decoding reads the header, checks it against the image
// dictionary and the output limit, and only then starts libjpeg and fetches rows into a scratch
// buffer. Encoding checks that the samples suffice, then compresses into a scratch buffer that
// grows through the destination callbacks. Both replace the caller's data as their last act, so a
// failure at an earlier step leaves it as it was.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// libjpeg prints nothing: warnings do not stop the work, and errors are
// reported through the filter's result.
void DCT_output_message(j_common_ptr) {}

void DCT_error_exit(j_common_ptr cinfo)
{
    // The cast holds only because pub is the first member, so the address libjpeg keeps is also
    // that of the whole ErrorManager.
    ErrorManager* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::longjmp(err->jump, 1);
}

// std_error fills in the whole table, so it must run before the two overrides or it would
// overwrite them.
void InstallErrorManager(const Util::Libjpeg& jpeg, ErrorManager& err)
{
    jpeg.std_error(&err.pub);
    err.pub.output_message = DCT_output_message;
    err.pub.error_exit = DCT_error_exit;
}

// ---------------------------------------------------------------------------
// Decompression

// ERR_MISSING_RESOURCE when libjpeg cannot be loaded.
struct Decompressor {
    const Util::Libjpeg& jpeg;
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    bool created = false;

    // cinfo keeps a pointer to the err member of the same object, so a Decompressor must stay
    // where it was built; copying it would leave the pointer on the old one.
    Decompressor() : jpeg(Util::GetLibjpeg())
    {
        std::memset(&cinfo, 0, sizeof cinfo);
        InstallErrorManager(jpeg, err);
        cinfo.err = &err.pub;
    }
    ~Decompressor()
    {
        // If creation itself fails, the jump skips setting the flag and destroy is not called on a
        // half-built state.
        if (created)
            jpeg.destroy_decompress(&cinfo);
    }
};

// -1 keeps libjpeg's choice of colour transform; 0 or 1 is the decode
// parameters' ColorTransform.
bool ReadHeader(Decompressor& d, const unsigned char* data, std::size_t length, int colorTransform, long maxMemory)
{
    if (setjmp(d.err.jump))
        return false;
    d.jpeg.CreateDecompress(&d.cinfo, JPEG_LIB_VERSION, sizeof d.cinfo);
    d.created = true;
    // The memory manager exists only after CreateDecompress, so the cap cannot be set earlier.
    d.cinfo.mem->max_memory_to_use = maxMemory;
    // libjpeg reads straight from this memory without copying it, so the bytes must stay unchanged
    // until the last row has been read.
    d.jpeg.mem_src(&d.cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(length));
    d.jpeg.read_header(&d.cinfo, TRUE);
    // Without an Adobe marker the stream does not say whether its colours
    // were transformed; the decode parameters do.
    if (colorTransform >= 0 && !d.cinfo.saw_Adobe_marker) {
        // These overrides must come after read_header, which sets its own guesses, and before
        // start_decompress, which acts on them. With three components, 0 means the samples are
        // already RGB and pass through, while 1 converts them from YCbCr. Other component counts
        // keep libjpeg's choice.
        if (d.cinfo.num_components == 3) {
            d.cinfo.jpeg_color_space = colorTransform ? JCS_YCbCr : JCS_RGB;
            d.cinfo.out_color_space = JCS_RGB;
        } else if (d.cinfo.num_components == 4) {
            d.cinfo.jpeg_color_space = colorTransform ? JCS_YCCK : JCS_CMYK;
            d.cinfo.out_color_space = JCS_CMYK;
        }
    }
    return true;
}

bool StartDecompress(Decompressor& d)
{
    // A jump target is valid only while the function that set it is still running, so each step
    // sets its own before calling libjpeg.
    if (setjmp(d.err.jump))
        return false;
    d.jpeg.start_decompress(&d.cinfo);
    return true;
}

bool ReadScanlines(Decompressor& d, unsigned char* out, std::size_t rowStride)
{
    if (setjmp(d.err.jump))
        return false;
    // read_scanlines advances output_scanline itself, which both moves the row pointer and ends
    // the loop.
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        JSAMPROW row = out + static_cast<std::size_t>(d.cinfo.output_scanline) * rowStride;
        // If rows are still missing after this break, finish_decompress raises an error, and the
        // step returns false through the jump.
        if (d.jpeg.read_scanlines(&d.cinfo, &row, 1) != 1)
            break;
    }
    d.jpeg.finish_decompress(&d.cinfo);
    return true;
}

// ---------------------------------------------------------------------------
// Compression

struct Compressor;

// pub must stay first, since the callbacks cast libjpeg's destination pointer back to this type.
struct Destination {
    jpeg_destination_mgr pub;
    ScratchBuffer* buffer;
    bool outOfMemory;
};

// ERR_MISSING_RESOURCE when libjpeg cannot be loaded.
struct Compressor {
    const Util::Libjpeg& jpeg;
    jpeg_compress_struct cinfo;
    ErrorManager err;
    Destination dest;
    bool created = false;

    // Only the buffer's address is kept, so the buffer must outlive the Compressor.
    explicit Compressor(ScratchBuffer& buffer) : jpeg(Util::GetLibjpeg())
    {
        std::memset(&cinfo, 0, sizeof cinfo);
        std::memset(&dest, 0, sizeof dest);
        InstallErrorManager(jpeg, err);
        cinfo.err = &err.pub;
        dest.buffer = &buffer;
    }
    ~Compressor()
    {
        if (created)
            jpeg.destroy_compress(&cinfo);
    }
};

void InitDestination(j_compress_ptr cinfo)
{
    Destination* dest = reinterpret_cast<Destination*>(cinfo->dest);
    dest->pub.next_output_byte = dest->buffer->Data();
    dest->pub.free_in_buffer = dest->buffer->Size();
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo)
{
    Destination* dest = reinterpret_cast<Destination*>(cinfo->dest);
    // libjpeg calls this when the buffer is full and expects all of it to be taken, so the whole
    // size counts as used, whatever free_in_buffer says.
    const std::size_t used = dest->buffer->Size();
    bool grown = true;
    try {
        dest->buffer->Grow();
    } catch (...) {
        grown = false;
    }
    if (!grown) {
        // The jump is made here, after the catch block has ended, so it does not leave an
        // exception half handled. The flag tells the caller that memory, not the data, was the
        // cause.
        dest->outOfMemory = true;
        (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
    }
    // The start address is fetched again because growing may move the bytes. If the size went from
    // 4096 to 8192, writing resumes at offset 4096 with 4096 free.
    dest->pub.next_output_byte = dest->buffer->Data() + used;
    dest->pub.free_in_buffer = dest->buffer->Size() - used;
    return TRUE;
}

// Nothing needs flushing: the bytes are already in the buffer, and DCTEncode works out their
// length from free_in_buffer.
void TermDestination(j_compress_ptr) {}

bool Compress(Compressor& c, const unsigned char* samples, std::uint32_t width, std::uint32_t height, int components,
              J_COLOR_SPACE space, int quality)
{
    if (setjmp(c.err.jump))
        return false;
    c.jpeg.CreateCompress(&c.cinfo, JPEG_LIB_VERSION, sizeof c.cinfo);
    c.created = true;
    c.dest.pub.init_destination = InitDestination;
    c.dest.pub.empty_output_buffer = EmptyOutputBuffer;
    c.dest.pub.term_destination = TermDestination;
    // CreateCompress clears the structure except for its error manager, so the destination must be
    // attached after it.
    c.cinfo.dest = &c.dest.pub;
    c.cinfo.image_width = width;
    c.cinfo.image_height = height;
    c.cinfo.input_components = components;
    c.cinfo.in_color_space = space;
    // The defaults depend on in_color_space, which must therefore be set first; they also
    // overwrite the JFIF flag and the quantization tables, so those are set afterwards.
    c.jpeg.set_defaults(&c.cinfo);
    c.cinfo.write_JFIF_header = FALSE;
    // TRUE limits the quantization values to 255, which baseline JPEG requires even at low
    // quality.
    c.jpeg.set_quality(&c.cinfo, quality, TRUE);
    c.jpeg.start_compress(&c.cinfo, TRUE);
    const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(components);
    while (c.cinfo.next_scanline < c.cinfo.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(samples) + static_cast<std::size_t>(c.cinfo.next_scanline) * stride;
        c.jpeg.write_scanlines(&c.cinfo, &row, 1);
    }
    // This writes out the last coded bytes, so free_in_buffer is final only once it returns.
    c.jpeg.finish_compress(&c.cinfo);
    return true;
}

} // namespace

void DCTDecode(Std::String& data, const Object& image, ConstObjectPtr decodeParms, const IndirectObjectSource* document,
               unsigned reduction)
{
    if (reduction != 1 && reduction != 2 && reduction != 4 && reduction != 8)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(reduction));
    const DocPtr doc(document);
    const ImageKeys keys = GetImageKeys(image, doc);
    int precision = 0;
    if (keys.hasBitsPerComponent) {
        if (keys.bitsPerComponent != 8)
            throw Error(ERR_IMG_UNRECOGNIZED_FORMAT, CORVANTA_HERE, keys.bitsPerComponent);
        precision = 8;
    }
    if (keys.imageMask)
        precision = 1;
    // Zero means the dictionary gave neither a bit depth nor a mask flag. A mask replaces 8 with
    // 1, and that value must then match the stream's own precision.
    if (precision == 0)
        throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE);
    int colorTransform = -1;
    if (const ConstObjectPtr ct = GetParam(decodeParms.get(), "ColorTransform", doc)) {
        if (ct->type != OBJ_NUMERIC)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, static_cast<std::int64_t>(ct->type));
        colorTransform = ct->ToDouble() != 0.0 ? 1 : 0;
    }

    const std::size_t limit = GetOutputLimit();
    Decompressor d;
    if (!ReadHeader(d, reinterpret_cast<const unsigned char*>(data.data()), data.size(), colorTransform,
                    static_cast<long>(std::min<std::size_t>(limit, std::numeric_limits<long>::max()))))
        throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE);
    // The comparison uses the full coded size, before any reduction.
    if (d.cinfo.data_precision != precision || static_cast<std::int64_t>(d.cinfo.image_width) != keys.width ||
        static_cast<std::int64_t>(d.cinfo.image_height) != keys.height)
        throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE);
    // libjpeg's scaled inverse transform: each 8 x 8 block gives
    // 8 / reduction samples a side, the last partial block rounded up.
    const std::uint64_t width = (std::uint64_t(d.cinfo.image_width) + reduction - 1) / reduction;
    const std::uint64_t height = (std::uint64_t(d.cinfo.image_height) + reduction - 1) / reduction;
    // A 1001 x 500 RGB image at reduction 4 gives 251 x 125 x 3 = 94125 bytes. Checking this
    // before StartDecompress refuses an oversized picture before libjpeg allocates its working
    // memory.
    const std::uint64_t total = width * height * static_cast<std::uint64_t>(d.cinfo.num_components);
    if (total > limit)
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    d.cinfo.scale_num = 1;
    d.cinfo.scale_denom = reduction;
    if (!StartDecompress(d))
        throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE);
    // The limit was checked against our own rounding, so libjpeg must arrive at the same size.
    if (d.cinfo.output_width != width || d.cinfo.output_height != height)
        throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE);
    const std::size_t stride =
        static_cast<std::size_t>(d.cinfo.output_width) * static_cast<std::size_t>(d.cinfo.output_components);
    // The size is computed again because output_components, which sets the real row length, can
    // differ from the num_components used above.
    const std::uint64_t size = std::uint64_t(stride) * d.cinfo.output_height;
    if (size > limit)
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    ScratchBuffer buffer(static_cast<std::size_t>(size));
    if (!ReadScanlines(d, buffer.Data(), stride))
        throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE);
    data.assign(reinterpret_cast<const char*>(buffer.Data()), static_cast<std::size_t>(size));
}

void DCTEncode(Std::String& data, ObjectPtr&, const std::uint32_t width, const std::uint32_t height,
               const std::uint8_t bitsPerComponent, const Std::String& colorSpace,
               Compression::CMImageComprQuality quality)
{
    int components;
    J_COLOR_SPACE space;
    if (IsCSNameDeviceGray(colorSpace, true) || colorSpace == "CalGray") {
        components = 1;
        space = JCS_GRAYSCALE;
    } else if (IsCSNameDeviceRGB(colorSpace, true) || colorSpace == "CalRGB") {
        components = 3;
        space = JCS_RGB;
    } else if (IsCSNameDeviceCMYK(colorSpace, true) || colorSpace == "CMYK" || colorSpace == "CalCMYK") {
        components = 4;
        space = JCS_CMYK;
    } else {
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    }
    // The samples are read as 8-bit, whatever the bits per component say, so
    // the data must hold them at that size too.
    const std::uint64_t samples = std::uint64_t(width) * height * static_cast<std::uint64_t>(components);
    // Both tests are needed. A 10 x 10 RGB image at 1 bit has 300 bits but still needs 300 bytes;
    // at 16 bits it needs 600.
    const std::uint64_t bits = samples * bitsPerComponent;
    if (bits > std::uint64_t(data.size()) * 8 || samples > data.size())
        throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);

    // Declared before the Compressor so that it is destroyed after it.
    ScratchBuffer buffer(0);
    Compressor c(buffer);
    if (!Compress(c, reinterpret_cast<const unsigned char*>(data.data()), width, height, components, space, quality))
        throw Error(c.dest.outOfMemory ? ERR_NOT_ENOUGH_MEMORY : ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE);
    // The buffer is usually larger than the stream: a size of 8192 with 192 bytes free means 8000
    // bytes were written.
    const std::size_t length = buffer.Size() - c.dest.pub.free_in_buffer;
    data.assign(reinterpret_cast<const char*>(buffer.Data()), length);
}

} // namespace Filter
} // namespace COS
} // namespace DOD
} // namespace Corvanta
