/*
 * Codes and decodes JPEG 2000 pictures with OpenJPEG, moving pixels and coded bytes through the
 * caller's callbacks. Decoding takes in the whole coded input in JP2_Decompress_Start; the first
 * call that needs the header runs Open, which predicts size, channels and colour, and after the
 * decode Deliver checks that prediction and hands out rows. Coding collects settings in
 * JP2_Compress_SetProp, and JP2_Compress_Image does the work in one call. Both sides reach
 * OpenJPEG through one table of function pointers and keep its objects in a holder that frees
 * them.
 */
#include "platform/ImagingKit/JPEG2000Codec.h"

#include "platform/ImagingKit/JPEG2000Boxes.h"

#include "platform/System/SharedLibrary.h"

#include <openjpeg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace Corvanta {
namespace Platform {
namespace ImagingKit {

namespace {

// OpenJPEG holds every sample as 32 bits, and more while it works: images
// whose samples alone would take more than this are refused before decoding
// or coding starts.
constexpr std::uint64_t kSampleMemoryLimit = std::uint64_t(512) << 20;
// Coded data beyond this is refused.
constexpr std::uint64_t kCodedDataLimit = std::uint64_t(1) << 30;

// OpenJPEG, loaded on first use (a program that meets no JPEG 2000 picture
// never maps it).
struct Openjp2 {
    // Each pointer takes its type from the OpenJPEG header, so calls through the table are
    // type-checked although they go to a library loaded at run time.
    decltype(&::opj_create_compress) create_compress;
    decltype(&::opj_create_decompress) create_decompress;
    decltype(&::opj_decode) decode;
    decltype(&::opj_destroy_codec) destroy_codec;
    decltype(&::opj_encode) encode;
    decltype(&::opj_end_compress) end_compress;
    decltype(&::opj_end_decompress) end_decompress;
    decltype(&::opj_image_create) image_create;
    decltype(&::opj_image_destroy) image_destroy;
    decltype(&::opj_read_header) read_header;
    decltype(&::opj_set_default_decoder_parameters) set_default_decoder_parameters;
    decltype(&::opj_set_default_encoder_parameters) set_default_encoder_parameters;
    decltype(&::opj_set_error_handler) set_error_handler;
    decltype(&::opj_set_info_handler) set_info_handler;
    decltype(&::opj_set_warning_handler) set_warning_handler;
    decltype(&::opj_setup_decoder) setup_decoder;
    decltype(&::opj_setup_encoder) setup_encoder;
    decltype(&::opj_start_compress) start_compress;
    decltype(&::opj_stream_create) stream_create;
    decltype(&::opj_stream_destroy) stream_destroy;
    decltype(&::opj_stream_set_read_function) stream_set_read_function;
    decltype(&::opj_stream_set_seek_function) stream_set_seek_function;
    decltype(&::opj_stream_set_skip_function) stream_set_skip_function;
    decltype(&::opj_stream_set_user_data) stream_set_user_data;
    decltype(&::opj_stream_set_user_data_length) stream_set_user_data_length;
    decltype(&::opj_stream_set_write_function) stream_set_write_function;
};

// Fills the table; the chain stops at the first name that cannot be bound and returns false. A new
// field in Openjp2 needs its line here too.
bool Bind(SharedLibrary& l, Openjp2& e)
{
    return l.Bind("opj_create_compress", e.create_compress) && l.Bind("opj_create_decompress", e.create_decompress) &&
           l.Bind("opj_decode", e.decode) && l.Bind("opj_destroy_codec", e.destroy_codec) &&
           l.Bind("opj_encode", e.encode) && l.Bind("opj_end_compress", e.end_compress) &&
           l.Bind("opj_end_decompress", e.end_decompress) && l.Bind("opj_image_create", e.image_create) &&
           l.Bind("opj_image_destroy", e.image_destroy) && l.Bind("opj_read_header", e.read_header) &&
           l.Bind("opj_set_default_decoder_parameters", e.set_default_decoder_parameters) &&
           l.Bind("opj_set_default_encoder_parameters", e.set_default_encoder_parameters) &&
           l.Bind("opj_set_error_handler", e.set_error_handler) && l.Bind("opj_set_info_handler", e.set_info_handler) &&
           l.Bind("opj_set_warning_handler", e.set_warning_handler) && l.Bind("opj_setup_decoder", e.setup_decoder) &&
           l.Bind("opj_setup_encoder", e.setup_encoder) && l.Bind("opj_start_compress", e.start_compress) &&
           l.Bind("opj_stream_create", e.stream_create) && l.Bind("opj_stream_destroy", e.stream_destroy) &&
           l.Bind("opj_stream_set_read_function", e.stream_set_read_function) &&
           l.Bind("opj_stream_set_seek_function", e.stream_set_seek_function) &&
           l.Bind("opj_stream_set_skip_function", e.stream_set_skip_function) &&
           l.Bind("opj_stream_set_user_data", e.stream_set_user_data) &&
           l.Bind("opj_stream_set_user_data_length", e.stream_set_user_data_length) &&
           l.Bind("opj_stream_set_write_function", e.stream_set_write_function);
}

// A function-local static is built at the first call, and only once even when several threads
// arrive together.
const LoadedLibrary<Openjp2>& Loaded()
{
    static const LoadedLibrary<Openjp2> loaded("libopenjp2.so.7", Bind);
    return loaded;
}

// Null when OpenJPEG cannot be loaded.
const Openjp2* Lib()
{
    return Loaded().Find();
}

// Drops OpenJPEG's messages; failures are seen from return values instead.
void Quiet(const char*, void*) {}

// A byte buffer behind an OpenJPEG stream, read or written at a position.
struct MemoryStream {
    const std::uint8_t* data = nullptr; // reading
    std::size_t size = 0;
    std::vector<std::uint8_t>* out = nullptr; // writing
    std::uint64_t pos = 0;

    // Copies at most what is left: with 10 bytes remaining, a request for 64 gives 10. At the end
    // it returns -1 as OPJ_SIZE_T, which OpenJPEG takes as the end of the stream.
    static OPJ_SIZE_T Read(void* buffer, OPJ_SIZE_T n, void* user)
    {
        auto* s = static_cast<MemoryStream*>(user);
        if (s->pos >= s->size)
            return static_cast<OPJ_SIZE_T>(-1);
        const std::size_t k = static_cast<std::size_t>(std::min<std::uint64_t>(n, s->size - s->pos));
        std::memcpy(buffer, s->data + s->pos, k);
        s->pos += k;
        return k;
    }

    // Writes at pos, which may lie inside earlier output when the coder goes back to fill in a
    // length; the buffer grows only when the write passes its end.
    static OPJ_SIZE_T Write(void* buffer, OPJ_SIZE_T n, void* user)
    {
        auto* s = static_cast<MemoryStream*>(user);
        // OpenJPEG is C code, so no exception may pass through it; a failed resize becomes a
        // failed write.
        try {
            if (s->pos + n > s->out->size())
                s->out->resize(static_cast<std::size_t>(s->pos + n));
        } catch (...) {
            return static_cast<OPJ_SIZE_T>(-1);
        }
        std::memcpy(s->out->data() + s->pos, buffer, n);
        s->pos += n;
        return n;
    }

    // Moves relative to pos and refuses to go before the start. It may pass the end: Read then
    // reports the end of the stream, and Write fills the gap with zeros as it resizes.
    static OPJ_OFF_T Skip(OPJ_OFF_T n, void* user)
    {
        auto* s = static_cast<MemoryStream*>(user);
        if (n < 0 && static_cast<std::uint64_t>(-n) > s->pos)
            return -1;
        s->pos += n;
        return n;
    }

    // Goes to an absolute position. Reading allows up to size itself; writing may go further,
    // since the output can still grow.
    static OPJ_BOOL Seek(OPJ_OFF_T n, void* user)
    {
        auto* s = static_cast<MemoryStream*>(user);
        if (n < 0 || (!s->out && static_cast<std::uint64_t>(n) > s->size))
            return OPJ_FALSE;
        s->pos = static_cast<std::uint64_t>(n);
        return OPJ_TRUE;
    }
};

// Ties mem to a new OpenJPEG stream, or gives null. The stream keeps the address of mem without
// owning it, so mem must stay in place while the stream is in use.
opj_stream_t* MakeStream(const Openjp2& lib, MemoryStream& mem, bool input)
{
    opj_stream_t* stream = lib.stream_create(1 << 16, input ? OPJ_TRUE : OPJ_FALSE);
    if (!stream)
        return nullptr;
    lib.stream_set_user_data(stream, &mem, nullptr);
    if (input) {
        lib.stream_set_user_data_length(stream, mem.size);
        lib.stream_set_read_function(stream, &MemoryStream::Read);
    } else {
        lib.stream_set_write_function(stream, &MemoryStream::Write);
    }
    lib.stream_set_skip_function(stream, &MemoryStream::Skip);
    lib.stream_set_seek_function(stream, &MemoryStream::Seek);
    return stream;
}

void Silence(const Openjp2& lib, opj_codec_t* codec)
{
    lib.set_info_handler(codec, &Quiet, nullptr);
    lib.set_warning_handler(codec, &Quiet, nullptr);
    lib.set_error_handler(codec, &Quiet, nullptr);
}

// Owns the OpenJPEG objects of one job, so that an early return releases whatever exists by then.
// lib must be set before the others, as the destructor calls through it; copying is off because
// two holders would free the same objects.
struct OpenJPEG {
    const Openjp2* lib = nullptr;
    opj_codec_t* codec = nullptr;
    opj_stream_t* stream = nullptr;
    opj_image_t* image = nullptr;

    OpenJPEG() = default;
    OpenJPEG(const OpenJPEG&) = delete;
    OpenJPEG& operator=(const OpenJPEG&) = delete;
    ~OpenJPEG()
    {
        if (stream)
            lib->stream_destroy(stream);
        if (codec)
            lib->destroy_codec(codec);
        if (image)
            lib->image_destroy(image);
    }
};

// A fallback by count alone: two components, or more than four, stay unknown.
long ColourCodeForCount(unsigned n)
{
    return n == 1   ? cJP2_Colorspace_Gray
           : n == 3 ? cJP2_Colorspace_RGBa
           : n == 4 ? cJP2_Colorspace_CMYK
                    : cJP2_Colorspace_Unknown;
}

// The number of colour components a code calls for, or 0 when it fixes none; Open uses it to test
// a file's claim.
unsigned ComponentsOf(long code)
{
    switch (code) {
    case cJP2_Colorspace_Gray:
        return 1;
    case cJP2_Colorspace_RGBa:
    case cJP2_Colorspace_sYCC:
    case cJP2_Colorspace_CIE_LABa:
        return 3;
    case cJP2_Colorspace_CMYK:
        return 4;
    default:
        return 0;
    }
}

} // namespace

// The settings of one coding job. Width, height, bits, input and write start empty and must be set
// before JP2_Compress_Image; the others have usable defaults.
struct JP2_Compress_Context {
    short components = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    unsigned bits = 0;
    // 0 is a bare codestream, 1 a JP2 file, 2 a JP2 file rewritten as JPX.
    long format = 2;
    long colorspace = 0;
    JP2_Callback_Input input = nullptr;
    JP2_Callback_Param inputParam = 0;
    JP2_Callback_Write write = nullptr;
    JP2_Callback_Param writeParam = 0;
    long quality = 90;
    // 0 is the irreversible wavelet, 1 the reversible one.
    long wavelet = 0;
};

// One decoding job, filled in stages: JP2_Decompress_Start sets data, jp2 and boxes, Open creates
// the OpenJPEG objects and works out what will be delivered, and Deliver only reads the result.
struct JP2_Decompress_Context {
    // Must not be resized once Open has given its address to mem.
    std::vector<std::uint8_t> data;
    bool jp2 = false;
    JP2Boxes boxes;
    bool ignorePalette = false;
    JP2_Callback_Output output = nullptr;
    JP2_Callback_Param outputParam = 0;

    bool opened = false;
    // Declared before opj, so that it is destroyed after the stream that points to it.
    MemoryStream mem;
    OpenJPEG opj;

    // What will be delivered.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // The delivered grid on the reference grid: its step and first point.
    std::uint32_t stepX = 1, stepY = 1;
    std::uint64_t originX = 0, originY = 0;
    // Counts all components handed to the caller, including those counted in opacity.
    unsigned delivered = 0;
    unsigned opacity = 0;
    std::vector<unsigned> bits;
    std::vector<bool> isSigned; // of the codestream's components
    long colorspace = 0;
    bool convertYCC = false;
    std::vector<JP2_Channel_Def> channels;
    std::uint32_t lab[6] = {};

    JP2_Error Open();
    JP2_Error Deliver();
};

// Reads the codestream's header, not its samples, and settles what the property queries report.
// Once it has succeeded, later calls return at once, so queries are cheap and ignorePalette has to
// be set before the first of them.
JP2_Error JP2_Decompress_Context::Open()
{
    if (opened)
        return cJP2_Error_OK;
    opj.lib = Lib();
    if (!opj.lib)
        return cJP2_Error_Missing_Library;
    const Openjp2& lib = *opj.lib;
    opj_dparameters_t params;
    lib.set_default_decoder_parameters(&params);
    // OpenJPEG then leaves palette indices as they are and passes over the channel definitions;
    // boxesApply below mirrors this.
    if (ignorePalette)
        params.flags |= OPJ_DPARAMETERS_IGNORE_PCLR_CMAP_CDEF_FLAG;
    opj.codec = lib.create_decompress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    if (!opj.codec)
        return cJP2_Error_Not_Enough_Memory;
    Silence(lib, opj.codec);
    mem.data = data.data();
    mem.size = data.size();
    opj.stream = MakeStream(lib, mem, true);
    if (!opj.stream)
        return cJP2_Error_Not_Enough_Memory;
    // The decoder must be set up before the header is read; read_header creates the image, which
    // opj then owns.
    if (!lib.setup_decoder(opj.codec, &params) || !lib.read_header(opj.stream, opj.codec, &opj.image) || !opj.image)
        return cJP2_Error_Invalid_Data;
    const opj_image_t& img = *opj.image;
    if (img.numcomps == 0 || !img.comps || img.x1 <= img.x0 || img.y1 <= img.y0)
        return cJP2_Error_Invalid_Data;
    // The image comes at the resolution of its finest component: with every
    // component subsampled alike, that is the components' own size.
    std::uint64_t samples = 0;
    for (unsigned i = 0; i < img.numcomps; ++i) {
        const opj_image_comp_t& c = img.comps[i];
        // A zero step would divide by zero below, and an unsigned sample of 32 bits would not fit
        // OpenJPEG's signed 32-bit one.
        if (c.dx == 0 || c.dy == 0 || c.prec == 0 || c.prec > 31)
            return cJP2_Error_Invalid_Data;
        // The smallest step wins, so chroma with step 2 does not halve a picture whose luma has
        // step 1. The first component sets the starting value, as the default of 1 would otherwise
        // win every time.
        stepX = i ? std::min(stepX, c.dx) : c.dx;
        stepY = i ? std::min(stepY, c.dy) : c.dy;
        // Counts each component at its own size, rounded up: 5 columns at dx 2 make (5 + 1) / 2 =
        // 3.
        samples +=
            (std::uint64_t(img.x1 - img.x0) + c.dx - 1) / c.dx * ((std::uint64_t(img.y1 - img.y0) + c.dy - 1) / c.dy);
    }
    // Both edges are rounded up to points of the delivered grid: x0 = 3, x1 = 10 and step 2 give
    // origin 2 and width 5 - 2 = 3, for the reference columns 4, 6 and 8.
    originX = (img.x0 + stepX - 1) / stepX;
    originY = (img.y0 + stepY - 1) / stepY;
    width = (img.x1 + stepX - 1) / stepX - originX;
    height = (img.y1 + stepY - 1) / stepY - originY;
    // A narrow image can fall between grid points: x0 = 1, x1 = 2 and step 4 give 1 - 1 = 0
    // columns.
    if (width == 0 || height == 0)
        return cJP2_Error_Invalid_Data;
    // The decoded components, and the full-size rows handed out.
    if (samples * 4 > kSampleMemoryLimit || std::uint64_t(width) * img.numcomps * 4 > kSampleMemoryLimit)
        return cJP2_Error_Too_Large;

    // Predict what OpenJPEG will make of the palette and the channel
    // definitions, so the caller can size its output; Deliver checks it.
    const bool boxesApply = jp2 && !ignorePalette;
    // Both boxes are needed: the mapping says which component goes through which palette column,
    // so its length, not the codestream's count, becomes the number of components delivered.
    const bool palette = boxesApply && boxes.paletteEntries && !boxes.mappings.empty();
    if (palette) {
        delivered = static_cast<unsigned>(boxes.mappings.size());
        for (const auto& m : boxes.mappings) {
            if (m.component >= img.numcomps || (m.type == 1 && m.column >= boxes.paletteDepths.size()))
                return cJP2_Error_Invalid_Data;
            // For a palette column the depth byte decides: 0x07 is 8 bits unsigned, 0x87 is 8 bits
            // signed. A direct mapping keeps the component's own depth.
            bits.push_back(m.type == 1 ? (boxes.paletteDepths[m.column] & 0x7F) + 1u : img.comps[m.component].prec);
            isSigned.push_back(m.type == 1 ? (boxes.paletteDepths[m.column] & 0x80) != 0
                                           : img.comps[m.component].sgnd != 0);
        }
    } else {
        delivered = img.numcomps;
        for (unsigned i = 0; i < img.numcomps; ++i) {
            bits.push_back(img.comps[i].prec);
            isSigned.push_back(img.comps[i].sgnd != 0);
        }
    }
    if (boxesApply)
        for (const auto& ch : boxes.channels)
            if (ch.channel < delivered && (ch.type == 1 || ch.type == 2))
                ++opacity;
    if (opacity >= delivered)
        opacity = 0;
    const unsigned colour = delivered - opacity;

    long code = 0;
    if (boxes.method == 1) {
        switch (boxes.enumerated) {
        case 16:
            code = cJP2_Colorspace_RGBa;
            break;
        case 17:
            code = cJP2_Colorspace_Gray;
            break;
        case 18:
            code = cJP2_Colorspace_sYCC;
            break;
        case 12:
            code = cJP2_Colorspace_CMYK;
            break;
        case 14:
            code = cJP2_Colorspace_CIE_LABa;
            break;
        default:
            break;
        }
    } else if (boxes.method == 2 || boxes.method == 3) {
        code = cJP2_Colorspace_ICC;
    }
    // The caller will get indices, so the colour space belongs to the palette's columns and is
    // matched against their number.
    const bool indices = jp2 && ignorePalette && boxes.paletteEntries;
    // A claim that does not fit the component count gives way to the fallback: greyscale declared
    // over three colour components becomes RGB. An ICC profile is kept, as its component count is
    // not known here.
    if (code != cJP2_Colorspace_ICC && ComponentsOf(code) != (indices ? boxes.paletteDepths.size() : colour))
        code = ColourCodeForCount(indices ? static_cast<unsigned>(boxes.paletteDepths.size()) : colour);
    convertYCC = code == cJP2_Colorspace_sYCC && !indices;
    // Indices are reported one code higher than direct samples of the same space; 0 stays 0.
    colorspace = indices && code ? code + 1 : code;

    if (code == cJP2_Colorspace_CIE_LABa) {
        // Half the range of the first component, 128 for 8 bits. It centres a* by default and
        // makes the b* offset 128 / 4 * 3 = 96.
        const std::uint32_t half = bits[0] >= 32 ? 0x80000000u : 1u << (bits[0] - 1);
        if (boxes.hasLabParams) {
            std::copy(boxes.lab, boxes.lab + 6, lab);
        } else {
            // The defaults of ITU-T T.800 for CIE Lab.
            lab[0] = 100;
            lab[1] = 0;
            lab[2] = 170;
            lab[3] = half;
            lab[4] = 200;
            lab[5] = half / 4 * 3;
        }
    }

    // Describes the order in which Deliver hands out channels, colour first: with four components
    // and one of them opacity, channels 0 to 2 carry colours 1 to 3, and channel 3 is opacity with
    // association 0, the whole image.
    for (unsigned i = 0; i < delivered; ++i) {
        if (i < colour)
            channels.push_back({i, cJP2_Channel_Type_Color, i + 1});
        else
            channels.push_back({i, cJP2_Channel_Type_Opacity, 0});
    }
    if (boxesApply)
        for (const auto& ch : boxes.channels)
            if (ch.channel < delivered && ch.type == 2) {
                // Keep the premultiplied kind on the (first) opacity channel.
                channels[colour].type = cJP2_Channel_Type_Opacity_Premultiplied;
                break;
            }
    opened = true;
    return cJP2_Error_OK;
}

// Hands out the decoded image from the top row down, at the size Open worked out; Open and the
// decode must come first. Coarser components are enlarged by repeating samples, and signed samples
// are shifted so that the lowest value is 0.
JP2_Error JP2_Decompress_Context::Deliver()
{
    const opj_image_t& img = *opj.image;
    // The caller may have sized its buffers by Open's prediction, so a decoded image that differs
    // from it is refused rather than delivered.
    if (img.numcomps != delivered)
        return cJP2_Error_Invalid_Data;
    std::vector<unsigned> order; // colour components, then opacity
    for (unsigned i = 0; i < img.numcomps; ++i) {
        const opj_image_comp_t& c = img.comps[i];
        if (!c.data || c.w == 0 || c.h == 0 || c.dx == 0 || c.dy == 0 || c.prec != bits[i])
            return cJP2_Error_Invalid_Data;
        // This pass takes colour and the next one opacity, each in the file's order: alpha flags
        // 1, 0, 0, 0 give the order 1, 2, 3, 0.
        if (!c.alpha)
            order.push_back(i);
    }
    for (unsigned i = 0; i < img.numcomps; ++i)
        if (img.comps[i].alpha)
            order.push_back(i);
    const auto alphas =
        std::count_if(img.comps, img.comps + img.numcomps, [](const opj_image_comp_t& c) { return c.alpha != 0; });
    if (static_cast<unsigned>(alphas) != opacity)
        return cJP2_Error_Invalid_Data;

    // One row of every channel is held at a time, as the YCC conversion needs all three components
    // of a pixel together.
    std::vector<std::vector<JP2_Sample>> rows(delivered, std::vector<JP2_Sample>(width));
    for (std::uint32_t y = 0; y < height; ++y) {
        for (unsigned k = 0; k < delivered; ++k) {
            const opj_image_comp_t& c = img.comps[order[k]];
            // With 8 signed bits, shift is 128 and top 255, which moves -128..127 to 0..255.
            // Unsigned samples are only clamped.
            const std::int64_t shift = c.sgnd ? std::int64_t(1) << (c.prec - 1) : 0;
            const std::int64_t top = (std::int64_t(1) << c.prec) - 1;
            // Goes from the delivered row to the reference grid and on to the component's own
            // rows: with origin 0, stepY 1 and dy 2, rows 4 and 5 both use sample row 2.
            std::int64_t cy = std::int64_t((originY + y) * stepY / c.dy) - c.y0;
            // Rounding down can land before the first sample: for an image starting at 1 with dy
            // 2, the component starts at row 1 but 1 / 2 is 0, which gives -1.
            cy = std::min<std::int64_t>(std::max<std::int64_t>(cy, 0), c.h - 1);
            const OPJ_INT32* src = c.data + cy * c.w;
            JP2_Sample* dst = rows[k].data();
            for (std::uint32_t x = 0; x < width; ++x) {
                std::int64_t cx = std::int64_t((originX + x) * stepX / c.dx) - c.x0;
                cx = std::min<std::int64_t>(std::max<std::int64_t>(cx, 0), c.w - 1);
                const std::int64_t v = std::int64_t(src[cx]) + shift;
                dst[x] = static_cast<JP2_Sample>(std::min<std::int64_t>(std::max<std::int64_t>(v, 0), top));
            }
        }
        if (convertYCC) {
            const double offset = double(std::int64_t(1) << (bits[order[0]] - 1));
            const double top = double((std::int64_t(1) << bits[order[0]]) - 1);
            for (std::uint32_t x = 0; x < width; ++x) {
                // The three inputs are read before the rows are overwritten. With 8 bits, Y 200
                // and Cr 255 give red 200 + 1.402 * 127 = 378.05, which is clamped to 255.
                const double yy = rows[0][x];
                const double cb = rows[1][x] - offset;
                const double cr = rows[2][x] - offset;
                const double rgb[3] = {yy + 1.402 * cr, yy - 0.344136 * cb - 0.714136 * cr, yy + 1.772 * cb};
                for (int k = 0; k < 3; ++k)
                    rows[k][x] = static_cast<JP2_Sample>(std::lround(std::min(std::max(rgb[k], 0.0), top)));
            }
        }
        // The channel number passed is the position after reordering, not the component's index in
        // the file. A non-zero answer from the callback ends the delivery.
        for (unsigned k = 0; k < delivered; ++k)
            if (output(rows[k].data(), static_cast<short>(k), y, 0, width, outputParam) != 0)
                return cJP2_Error_Callback;
    }
    return cJP2_Error_OK;
}

// Creates a job with default settings. Memory comes from new, so the malloc and free callbacks are
// ignored; on failure *handle is left as it was.
JP2_Error JP2_Compress_Start(JP2_Comp_Handle* handle, JP2_Callback_Malloc, JP2_Callback_Param, JP2_Callback_Free,
                             JP2_Callback_Param, short components)
{
    if (!handle)
        return cJP2_Error_Invalid_Pointer;
    if (components < 1 || components > 16)
        return cJP2_Error_Invalid_Property;
    auto* ctx = new (std::nothrow) JP2_Compress_Context();
    if (!ctx)
        return cJP2_Error_Not_Enough_Memory;
    ctx->components = components;
    *handle = ctx;
    return cJP2_Error_OK;
}

// Checks each value by itself as it arrives; whether enough has been set is for JP2_Compress_Image
// to find out. Settings hold for the whole picture, so a tile or component other than -1 is
// refused.
JP2_Error JP2_Compress_SetProp(JP2_Comp_Handle handle, long property, JP2_Property_Value value, long tile,
                               short component)
{
    if (!handle)
        return cJP2_Error_Invalid_Handle;
    if (tile != -1 || component != -1)
        return cJP2_Error_Invalid_Property;
    switch (property) {
    case cJP2_Prop_Width:
    case cJP2_Prop_Height:
        if (value <= 0 || value > 0x7FFFFFFF)
            return cJP2_Error_Invalid_Property;
        (property == cJP2_Prop_Width ? handle->width : handle->height) = static_cast<std::uint32_t>(value);
        return cJP2_Error_OK;
    case cJP2_Prop_Bits_Per_Sample:
        if (value < 1 || value > 16)
            return cJP2_Error_Invalid_Property;
        handle->bits = static_cast<unsigned>(value);
        return cJP2_Error_OK;
    case cJP2_Prop_File_Format:
        if (value < 0 || value > 2)
            return cJP2_Error_Invalid_Property;
        handle->format = static_cast<long>(value);
        return cJP2_Error_OK;
    case cJP2_Prop_Colorspace:
        if (value != cJP2_Colorspace_Gray && value != cJP2_Colorspace_RGBa && value != cJP2_Colorspace_CMYK)
            return cJP2_Error_Invalid_Property;
        handle->colorspace = static_cast<long>(value);
        return cJP2_Error_OK;
    case cJP2_Prop_Input_Function:
        handle->input = reinterpret_cast<JP2_Callback_Input>(value);
        return cJP2_Error_OK;
    case cJP2_Prop_Input_Parameter:
        handle->inputParam = value;
        return cJP2_Error_OK;
    case cJP2_Prop_Write_Function:
        handle->write = reinterpret_cast<JP2_Callback_Write>(value);
        return cJP2_Error_OK;
    case cJP2_Prop_Write_Parameter:
        handle->writeParam = value;
        return cJP2_Error_OK;
    case cJP2_Prop_Quality:
        if (value < 1 || value > 100)
            return cJP2_Error_Invalid_Property;
        handle->quality = static_cast<long>(value);
        return cJP2_Error_OK;
    case cJP2_Prop_Rate_Allocation:
        // The value is checked but not stored, so it has no effect on the coding.
        return value == 0 || value == 1 ? cJP2_Error_OK : cJP2_Error_Invalid_Property;
    case cJP2_Prop_Wavelet:
        if (value != 0 && value != 1)
            return cJP2_Error_Invalid_Property;
        handle->wavelet = static_cast<long>(value);
        return cJP2_Error_OK;
    default:
        return cJP2_Error_Invalid_Property;
    }
}

// Pulls the whole picture in through the input callback, codes it into memory and only then hands
// out bytes, so a failure in coding writes nothing. The job's settings are only read and stay as
// they are.
JP2_Error JP2_Compress_Image(JP2_Comp_Handle handle)
{
    if (!handle)
        return cJP2_Error_Invalid_Handle;
    const JP2_Compress_Context& c = *handle;
    if (!c.width || !c.height || !c.bits || !c.input || !c.write)
        return cJP2_Error_Wrong_State;
    const std::uint64_t samples = std::uint64_t(c.width) * c.height * c.components;
    if (samples * 4 > kSampleMemoryLimit)
        return cJP2_Error_Too_Large;

    std::vector<opj_image_cmptparm_t> parms(c.components);
    for (auto& p : parms) {
        std::memset(&p, 0, sizeof p);
        p.dx = p.dy = 1;
        p.w = c.width;
        p.h = c.height;
        p.prec = c.bits;
        p.sgnd = 0;
    }
    const OPJ_COLOR_SPACE space = c.colorspace == cJP2_Colorspace_Gray   ? OPJ_CLRSPC_GRAY
                                  : c.colorspace == cJP2_Colorspace_RGBa ? OPJ_CLRSPC_SRGB
                                  : c.colorspace == cJP2_Colorspace_CMYK ? OPJ_CLRSPC_CMYK
                                                                         : OPJ_CLRSPC_UNSPECIFIED;
    OpenJPEG opj;
    opj.lib = Lib();
    if (!opj.lib)
        return cJP2_Error_Missing_Library;
    const Openjp2& lib = *opj.lib;
    opj.image = lib.image_create(c.components, parms.data(), space);
    if (!opj.image)
        return cJP2_Error_Not_Enough_Memory;
    // image_create lays out the components only; the image's own area on the reference grid has to
    // be set here.
    opj.image->x0 = opj.image->y0 = 0;
    opj.image->x1 = c.width;
    opj.image->y1 = c.height;
    const JP2_Sample top = static_cast<JP2_Sample>((std::int64_t(1) << c.bits) - 1);
    // Rows are asked for plane by plane, all of component 0 first, so the input callback must be
    // able to go through the picture once per component.
    for (short k = 0; k < c.components; ++k) {
        JP2_Sample* plane = opj.image->comps[k].data;
        for (std::uint32_t y = 0; y < c.height; ++y) {
            // The callback writes straight into OpenJPEG's plane; the clamp below then brings
            // values outside the chosen depth back into range.
            JP2_Sample* row = plane + std::size_t(y) * c.width;
            if (c.input(row, k, y, 0, c.width, c.inputParam) != 0)
                return cJP2_Error_Callback;
            for (std::uint32_t x = 0; x < c.width; ++x)
                row[x] = std::min(std::max(row[x], 0), top);
        }
    }

    opj_cparameters_t p;
    lib.set_default_encoder_parameters(&p);
    p.tcp_numlayers = 1;
    // Quality 100 sets no limit on the coded size. Together with the reversible wavelet this keeps
    // the samples exactly.
    if (c.quality >= 100) {
        p.cp_disto_alloc = 1;
        p.tcp_rates[0] = 0; // every coding pass
    } else {
        // The coder stops adding passes once its estimate of the peak
        // signal-to-noise ratio reaches the target. Quality q aims at
        // 20 + 0.3 q dB (20.3 dB at 1, 49.7 dB at 99); the estimate runs
        // about 2 dB above what decoding gives, hence the margin.
        p.cp_fixed_quality = 1;
        // The default quality of 90 gives 22 + 27 = 49 dB.
        p.tcp_distoratio[0] = 22.0f + 0.3f * static_cast<float>(c.quality);
    }
    p.irreversible = c.wavelet == 0 ? 1 : 0;
    // The transform treats the first three components as red, green and blue, so it is kept for
    // pictures declared as RGB.
    p.tcp_mct = c.components == 3 && c.colorspace == cJP2_Colorspace_RGBa ? 1 : 0;
    // Each level of resolution halves the image; the smallest must keep a
    // sample.
    int levels = 1;
    // A shorter side of 5 goes 5, 2, 1 and gives 3 levels; a side of 32 or more reaches the limit
    // of 6.
    for (std::uint32_t side = std::min(c.width, c.height); side > 1 && levels < 6; side >>= 1)
        ++levels;
    p.numresolution = levels;

    opj.codec = lib.create_compress(c.format == 0 ? OPJ_CODEC_J2K : OPJ_CODEC_JP2);
    if (!opj.codec)
        return cJP2_Error_Not_Enough_Memory;
    Silence(lib, opj.codec);
    std::vector<std::uint8_t> coded;
    MemoryStream mem;
    mem.out = &coded;
    opj.stream = MakeStream(lib, mem, false);
    if (!opj.stream)
        return cJP2_Error_Not_Enough_Memory;
    // The calls must run in this order; coded is complete only after end_compress.
    if (!lib.setup_encoder(opj.codec, &p, opj.image) || !lib.start_compress(opj.codec, opj.image, opj.stream) ||
        !lib.encode(opj.codec, opj.stream) || !lib.end_compress(opj.codec, opj.stream))
        return cJP2_Error_Coding;
    // The stream leads through mem to coded, which may be replaced below. Setting the pointer to
    // null keeps the destructor from destroying the stream twice.
    lib.stream_destroy(opj.stream);
    opj.stream = nullptr;

    try {
        if (c.format == 2)
            coded = MakeJPXFile(coded, static_cast<unsigned>(c.components));
    } catch (const std::bad_alloc&) {
        return cJP2_Error_Not_Enough_Memory;
    }
    constexpr std::size_t kChunk = 1 << 20;
    // Each call passes the offset and at most 1 MiB: 2.5 MiB take three calls, the last with half
    // a MiB.
    for (std::size_t at = 0; at < coded.size(); at += kChunk) {
        const std::size_t n = std::min(kChunk, coded.size() - at);
        if (c.write(coded.data() + at, static_cast<unsigned long>(at), static_cast<unsigned long>(n), c.writeParam) !=
            0)
            return cJP2_Error_Callback;
    }
    return cJP2_Error_OK;
}

// Clears the caller's handle, so a second call reports an invalid handle instead of freeing twice.
JP2_Error JP2_Compress_End(JP2_Comp_Handle* handle)
{
    if (!handle || !*handle)
        return cJP2_Error_Invalid_Handle;
    delete *handle;
    *handle = nullptr;
    return cJP2_Error_OK;
}

// Takes in all the coded data before it returns, so the read callback is not called later. Once
// the arguments are accepted, *handle stays null until everything has succeeded.
JP2_Error JP2_Decompress_Start(JP2_Decomp_Handle* handle, JP2_Callback_Malloc, JP2_Callback_Param, JP2_Callback_Free,
                               JP2_Callback_Param, JP2_Callback_Read read, JP2_Callback_Param readParam)
{
    if (!handle || !read)
        return cJP2_Error_Invalid_Pointer;
    *handle = nullptr;
    // Frees the job on the early returns below; release hands it to the caller at the end.
    std::unique_ptr<JP2_Decompress_Context> ctx(new (std::nothrow) JP2_Decompress_Context());
    if (!ctx)
        return cJP2_Error_Not_Enough_Memory;
    try {
        constexpr unsigned long kChunk = 1 << 16;
        for (;;) {
            const std::size_t at = ctx->data.size();
            if (at >= kCodedDataLimit)
                return cJP2_Error_Too_Large;
            ctx->data.resize(at + kChunk);
            // The min keeps a callback that reports more than was asked for from claiming bytes
            // beyond the chunk. A chunk that is not full marks the end, so 131072 bytes take three
            // calls, the last giving 0.
            const unsigned long got =
                std::min(read(ctx->data.data() + at, static_cast<unsigned long>(at), kChunk, readParam), kChunk);
            ctx->data.resize(at + got);
            if (got < kChunk)
                break;
        }
    } catch (const std::bad_alloc&) {
        return cJP2_Error_Not_Enough_Memory;
    }
    const std::uint8_t* d = ctx->data.data();
    const std::size_t n = ctx->data.size();
    // A bare codestream leaves boxes empty, so Open chooses its colour space by component count.
    if (IsJP2File(d, n)) {
        ctx->jp2 = true;
        ctx->boxes = ReadJP2Boxes(d, n);
    } else if (!IsCodestream(d, n)) {
        return cJP2_Error_Invalid_Data;
    }
    *handle = ctx.release();
    return cJP2_Error_OK;
}

JP2_Error JP2_Decompress_SetProp(JP2_Decomp_Handle handle, long property, JP2_Property_Value value)
{
    if (!handle)
        return cJP2_Error_Invalid_Handle;
    switch (property) {
    case cJP2_Prop_Output_Function:
        handle->output = reinterpret_cast<JP2_Callback_Output>(value);
        return cJP2_Error_OK;
    case cJP2_Prop_Output_Parameter:
        handle->outputParam = value;
        return cJP2_Error_OK;
    case cJP2_Prop_Ignore_Palette:
        // Open has already settled counts, depths and colour by this flag, so a later change would
        // no longer match them.
        if (handle->opened)
            return cJP2_Error_Wrong_State;
        handle->ignorePalette = value != 0;
        return cJP2_Error_OK;
    case cJP2_Prop_Decoder_Switch_16:
    case cJP2_Prop_Decoder_Switch_21:
    case cJP2_Prop_Input_Cache:
        // Accepted without effect, so callers that set these need no special case.
        return cJP2_Error_OK;
    default:
        return cJP2_Error_Invalid_Property;
    }
}

// The first query reads the header through Open, so decoding errors can come back from here.
// component matters only for size, depth and sign.
JP2_Error JP2_Decompress_GetProp(JP2_Decomp_Handle handle, long property, unsigned long* value, long, short component)
{
    if (!handle)
        return cJP2_Error_Invalid_Handle;
    if (!value)
        return cJP2_Error_Invalid_Pointer;
    if (const JP2_Error e = handle->Open())
        return e;
    const JP2_Decompress_Context& c = *handle;
    const bool perComponent = property == cJP2_Prop_Width || property == cJP2_Prop_Height ||
                              property == cJP2_Prop_Bits_Per_Sample || property == cJP2_Prop_Signed_Samples;
    // component indexes bits and isSigned below, so it must lie within the delivered components;
    // width and height are the same for each.
    if (perComponent && (component < 0 || static_cast<unsigned>(component) >= c.delivered))
        return cJP2_Error_Invalid_Property;
    switch (property) {
    case cJP2_Prop_Width:
        *value = c.width;
        return cJP2_Error_OK;
    case cJP2_Prop_Height:
        *value = c.height;
        return cJP2_Error_OK;
    case cJP2_Prop_Components:
        *value = c.delivered;
        return cJP2_Error_OK;
    case cJP2_Prop_Bits_Per_Sample:
        *value = c.bits[component];
        return cJP2_Error_OK;
    case cJP2_Prop_Signed_Samples:
        *value = c.isSigned[component] ? 1 : 0;
        return cJP2_Error_OK;
    case cJP2_Prop_Colorspace:
        *value = static_cast<unsigned long>(c.colorspace);
        return cJP2_Error_OK;
    case cJP2_Prop_Lab_Range_L:
    case cJP2_Prop_Lab_Offset_L:
    case cJP2_Prop_Lab_Range_A:
    case cJP2_Prop_Lab_Offset_A:
    case cJP2_Prop_Lab_Range_B:
    case cJP2_Prop_Lab_Offset_B:
        // The property's distance from cJP2_Prop_Lab_Range_L is the index into lab, so the six
        // codes must be consecutive and in its order.
        if (c.colorspace != cJP2_Colorspace_CIE_LABa)
            return cJP2_Error_Invalid_Property;
        *value = c.lab[property - cJP2_Prop_Lab_Range_L];
        return cJP2_Error_OK;
    default:
        return cJP2_Error_Invalid_Property;
    }
}

// The array belongs to the handle and lasts until JP2_Decompress_End; the caller must not free it.
JP2_Error JP2_Decompress_GetChannelDefs(JP2_Decomp_Handle handle, const JP2_Channel_Def** defs, unsigned long* count)
{
    if (!handle)
        return cJP2_Error_Invalid_Handle;
    if (!defs || !count)
        return cJP2_Error_Invalid_Pointer;
    if (const JP2_Error e = handle->Open())
        return e;
    *defs = handle->channels.data();
    *count = static_cast<unsigned long>(handle->channels.size());
    return cJP2_Error_OK;
}

// Uses only the boxes read at the start and does not run Open, so a caller can look at the palette
// first and then still choose cJP2_Prop_Ignore_Palette.
JP2_Error JP2_Decompress_GetPalette(JP2_Decomp_Handle handle, JP2_Palette_Params* palette)
{
    if (!handle)
        return cJP2_Error_Invalid_Handle;
    if (!palette)
        return cJP2_Error_Invalid_Pointer;
    palette->entries = handle->jp2 ? handle->boxes.paletteEntries : 0;
    palette->columns = handle->jp2 ? static_cast<unsigned long>(handle->boxes.paletteDepths.size()) : 0;
    return cJP2_Error_OK;
}

// Decodes all samples and then delivers them. The output callback must be set before; Open runs
// here if no query has run it yet.
JP2_Error JP2_Decompress_Image(JP2_Decomp_Handle handle)
{
    if (!handle)
        return cJP2_Error_Invalid_Handle;
    if (!handle->output)
        return cJP2_Error_Wrong_State;
    if (const JP2_Error e = handle->Open())
        return e;
    const Openjp2& lib = *handle->opj.lib;
    // Decoding fills the planes of the image made by read_header, and applying a palette can
    // change its component count, so Deliver looks at the image afresh.
    if (!lib.decode(handle->opj.codec, handle->opj.stream, handle->opj.image) ||
        !lib.end_decompress(handle->opj.codec, handle->opj.stream))
        return cJP2_Error_Invalid_Data;
    return handle->Deliver();
}

// Frees the coded data and the OpenJPEG objects, and ends the life of the array given by
// JP2_Decompress_GetChannelDefs.
JP2_Error JP2_Decompress_End(JP2_Decomp_Handle* handle)
{
    if (!handle || !*handle)
        return cJP2_Error_Invalid_Handle;
    delete *handle;
    *handle = nullptr;
    return cJP2_Error_OK;
}

// Gives the reason why OpenJPEG cannot be used, or an empty string when it can, so a caller can
// ask without starting a job.
std::string JP2_Library_Unavailable()
{
    std::string why;
    return Loaded().Find(&why) ? std::string() : why;
}

} // namespace ImagingKit
} // namespace Platform
} // namespace Corvanta
