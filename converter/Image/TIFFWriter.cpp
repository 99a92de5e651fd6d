/*
 * Builds a multi-page TIFF file through libtiff, one LZW strip per page. TIFFStart opens the file
 * and returns a libtiff handle, TIFFAdd writes one page per call, and TIFFEnd closes the file. A
 * TIFFSink stays behind the handle for its whole life: the stream callbacks do their file work
 * through it and record failures and messages there, and TIFFAdd and TIFFEnd read it to choose
 * their exceptions. Each handle needs one TIFFEnd, which also frees the sink.
 */
#include "converter/Image/TIFFWriter.h"

#include "DOD/Util/Libtiff.h" // first: it brings DOD/Util/Error.h
#include "converter/Error.h"
#include "converter/Util/Path.h"
#include "converter/Util/StringConv.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace Corvanta {
namespace VUD {

namespace {

// The client stream behind a libtiff handle: a C file whose every write,
// seek and close is checked, and the last message libtiff reported.
struct TIFFSink {
    FILE* file = nullptr;
    bool failed = false;
    int err = 0;
    char message[512] = {};
};

tmsize_t ReadProc(thandle_t h, void* buf, tmsize_t size)
{
    TIFFSink* sink = static_cast<TIFFSink*>(h);
    if (size <= 0)
        return 0;
    return static_cast<tmsize_t>(std::fread(buf, 1, static_cast<std::size_t>(size), sink->file));
}

// A short write is recorded in the sink and also returned as the smaller count, so libtiff sees
// the failure as well.
tmsize_t WriteProc(thandle_t h, void* buf, tmsize_t size)
{
    TIFFSink* sink = static_cast<TIFFSink*>(h);
    if (size <= 0)
        return 0;
    const std::size_t written = std::fwrite(buf, 1, static_cast<std::size_t>(size), sink->file);
    if (written != static_cast<std::size_t>(size)) {
        sink->failed = true;
        sink->err = errno;
    }
    return static_cast<tmsize_t>(written);
}

toff_t SeekProc(thandle_t h, toff_t offset, int whence)
{
    TIFFSink* sink = static_cast<TIFFSink*>(h);
    // toff_t is unsigned, so a backward move from the current position or the end arrives as a
    // huge value. Only an absolute offset of that size is refused.
    if (offset > static_cast<toff_t>(INT64_MAX) && whence == SEEK_SET)
        return static_cast<toff_t>(-1);
    // Cleared so that a code found after a failed seek comes from that seek; EIO stands in when
    // none was set.
    errno = 0;
    if (fseeko(sink->file, static_cast<off_t>(offset), whence) != 0) {
        // A seek writes out the buffered data first: its failure is ours.
        if (std::ferror(sink->file)) {
            sink->failed = true;
            sink->err = errno ? errno : EIO;
        }
        return static_cast<toff_t>(-1);
    }
    // libtiff expects the new absolute position, not fseeko's zero.
    const off_t pos = ftello(sink->file);
    return pos < 0 ? static_cast<toff_t>(-1) : static_cast<toff_t>(pos);
}

int CloseProc(thandle_t h)
{
    TIFFSink* sink = static_cast<TIFFSink*>(h);
    // The pointer is cleared before fclose, because the stream is gone even when fclose fails. A
    // second call then does nothing, and TIFFStart can tell from it whether the file still needs
    // closing.
    if (!sink->file)
        return 0;
    FILE* f = sink->file;
    sink->file = nullptr;
    // fclose writes out the last buffered bytes, so a full disk may show up only here.
    if (std::fclose(f) != 0) {
        sink->failed = true;
        sink->err = errno;
        return -1;
    }
    return 0;
}

toff_t SizeProc(thandle_t h)
{
    TIFFSink* sink = static_cast<TIFFSink*>(h);
    // Measures by moving to the end, then returns to the saved position, as libtiff's next
    // transfer depends on it.
    const off_t saved = ftello(sink->file);
    if (saved < 0 || fseeko(sink->file, 0, SEEK_END) != 0)
        return 0;
    const off_t end = ftello(sink->file);
    fseeko(sink->file, saved, SEEK_SET);
    return end < 0 ? 0 : static_cast<toff_t>(end);
}

// 0 says that the file cannot be mapped, so libtiff goes through ReadProc instead.
int MapProc(thandle_t, void**, toff_t*)
{
    return 0;
}

void UnmapProc(thandle_t, void*, toff_t) {}

// libtiff's messages go to the handle's sink, never to the terminal.
int OnMessage(TIFF*, void* userData, const char* module, const char* fmt, va_list ap)
{
    TIFFSink* sink = static_cast<TIFFSink*>(userData);
    if (sink) {
        // The module, ":" and the message, cut to the buffer.
        std::size_t used = 0;
        if (module && *module) {
            const int n = std::snprintf(sink->message, sizeof sink->message, "%s:", module);
            // snprintf returns the length it wanted, not what it stored. A 600-byte prefix is
            // counted as 511, which leaves one byte for the terminator written below.
            used = n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), sizeof sink->message - 1);
        }
        std::vsnprintf(sink->message + used, sizeof sink->message - used, fmt, ap);
    }
    // A nonzero result tells libtiff that the message is dealt with, so its global handler is not
    // called.
    return 1;
}

int OnWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

// libtiff, loaded on first use; ERR_MISSING_RESOURCE with the loader's
// reason when it cannot be.
const DOD::Util::Libtiff& Lib()
{
    std::string why;
    if (const DOD::Util::Libtiff* lib = DOD::Util::FindLibtiff(&why))
        return *lib;
    throw Error(ERR_MISSING_RESOURCE, CORVANTA_HERE, 0, why);
}

TIFFSink* SinkOf(const DOD::Util::Libtiff& lib, TIFF* tif)
{
    return static_cast<TIFFSink*>(lib.Clientdata(tif));
}

} // namespace

void* TIFFStart(const std::wstring& path)
{
    if (path.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // Loaded first, so a missing library throws before the sink or the file exists.
    const DOD::Util::Libtiff& lib = Lib();
    TIFFSink* sink = new (std::nothrow) TIFFSink;
    if (!sink)
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    // Read access as well: libtiff reads back the previous directory to link
    // the next page to it.
    errno = 0;
    sink->file = FileOpen(path, L"w+b");
    if (!sink->file) {
        // Saved at once, because the delete and the path conversion may change errno.
        const int err = errno;
        delete sink;
        throw Error(ERR_FILE_CREATE, CORVANTA_HERE, err, ToU8(path));
    }
    TIFFOpenOptions* options = lib.OpenOptionsAlloc();
    if (!options) {
        std::fclose(sink->file);
        delete sink;
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    }
    // The handlers are set in the open options rather than on the handle, so that messages from
    // the opening itself reach the sink too.
    lib.OpenOptionsSetErrorHandlerExtR(options, OnMessage, sink);
    lib.OpenOptionsSetWarningHandlerExtR(options, OnWarning, sink);
    const std::string name = ToU8(path);
    TIFF* tif = lib.ClientOpenExt(name.c_str(), "w", sink, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc, MapProc,
                                  UnmapProc, options);
    // libtiff has copied the handlers into the handle by now, so the options are not needed any
    // longer.
    lib.OpenOptionsFree(options);
    if (!tif) {
        // Copied out, because the text lives in the sink that is deleted before the throw.
        const std::string message = sink->message;
        if (sink->file)
            std::fclose(sink->file);
        delete sink;
        throw Error(ERR_FILE_CREATE, CORVANTA_HERE, 0, message);
    }
    return tif;
}

void TIFFAdd(void* handle, const unsigned char* pixels, const unsigned char* alpha, std::uint32_t height,
             std::uint32_t width, unsigned char bitsPerPixel, const unsigned long* palette, unsigned long count)
{
    if (!handle || !pixels)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (height == 0 || width == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const bool paletted = bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8;
    if (!paletted && bitsPerPixel != 24)
        throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE, bitsPerPixel);
    if (paletted && (!palette || count == 0))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);

    const DOD::Util::Libtiff& lib = Lib();
    TIFF* tif = static_cast<TIFF*>(handle);
    // Alpha is used with 24-bit pixels only; for a paletted page the plane is ignored.
    const bool withAlpha = alpha && !paletted;
    const unsigned samples = paletted ? 1 : (withAlpha ? 4 : 3);
    // Rows are packed and paletted ones end on a whole byte: 10 pixels at 1 bit take (10 + 7) / 8
    // = 2 bytes, and 3 pixels at 4 bits take (12 + 7) / 8 = 2. The caller's rows must have this
    // length, as no stride is passed.
    const std::uint64_t rowBytes = paletted ? (std::uint64_t(width) * bitsPerPixel + 7) / 8 : std::uint64_t(width) * 3;
    const std::uint64_t outRowBytes = paletted ? rowBytes : std::uint64_t(width) * samples;
    // The whole page is one strip: 1000 x 800 pixels with alpha make 4000 * 800 = 3200000 bytes.
    const std::uint64_t stripBytes = outRowBytes * height;
    // A classic TIFF file addresses at most 4 GiB; the strip's byte count is
    // a 32-bit field.
    if (stripBytes > 0xFFFFFFFFull - (1u << 20))
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, static_cast<std::int64_t>(stripBytes));

    std::vector<unsigned char> interleaved;
    // Without alpha the caller's pixels go to libtiff as they are; a copy is made only to
    // interleave.
    const unsigned char* data = pixels;
    if (withAlpha) {
        try {
            interleaved.resize(static_cast<std::size_t>(stripBytes));
        } catch (const std::bad_alloc&) {
            throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE, static_cast<std::int64_t>(stripBytes));
        }
        const std::size_t n = std::size_t(width) * height;
        // Both planes are read as one unbroken run. Pixel 1 takes colour bytes 3 to 5 and
        // alpha[1], and fills bytes 4 to 7.
        for (std::size_t i = 0; i < n; ++i) {
            interleaved[i * 4] = pixels[i * 3];
            interleaved[i * 4 + 1] = pixels[i * 3 + 1];
            interleaved[i * 4 + 2] = pixels[i * 3 + 2];
            interleaved[i * 4 + 3] = alpha[i];
        }
        data = interleaved.data();
    }

    // Stops at the first tag libtiff refuses. SetField is variadic, so each value must have the
    // type libtiff reads for that tag. Rows per strip equal to the height is what makes the page a
    // single strip.
    bool ok = lib.SetField(tif, TIFFTAG_IMAGEWIDTH, width) && lib.SetField(tif, TIFFTAG_IMAGELENGTH, height) &&
              lib.SetField(tif, TIFFTAG_BITSPERSAMPLE, paletted ? bitsPerPixel : 8) &&
              lib.SetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples) &&
              lib.SetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW) &&
              lib.SetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
              lib.SetField(tif, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB) &&
              lib.SetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
              lib.SetField(tif, TIFFTAG_ROWSPERSTRIP, height) &&
              lib.SetField(tif, TIFFTAG_PHOTOMETRIC, paletted ? PHOTOMETRIC_PALETTE : PHOTOMETRIC_RGB);
    if (ok && withAlpha) {
        // Unassociated alpha: the colours are stored as given, not multiplied by it.
        const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
        ok = lib.SetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    if (ok && paletted) {
        // The colour map must have 2 to the power of the bit depth entries, 16 for 4 bits. A
        // shorter palette is filled up with black and surplus colours are ignored.
        const std::size_t entries = std::size_t(1) << bitsPerPixel;
        std::vector<uint16_t> red(entries, 0), green(entries, 0), blue(entries, 0);
        for (std::size_t i = 0; i < entries && i < count; ++i) {
            // Palette entries hold red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
            // Multiplying by 257 spreads 8 bits over the full 16: 255 becomes 65535 and 128
            // becomes 32896.
            red[i] = static_cast<uint16_t>(((palette[i] >> 16) & 0xFF) * 257);
            green[i] = static_cast<uint16_t>(((palette[i] >> 8) & 0xFF) * 257);
            blue[i] = static_cast<uint16_t>((palette[i] & 0xFF) * 257);
        }
        ok = lib.SetField(tif, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    }
    // The failed flag is not cleared between pages, so after one failed write later pages and
    // TIFFEnd report a file error too.
    TIFFSink* sink = SinkOf(lib, tif);
    if (ok)
        ok = lib.WriteEncodedStrip(tif, 0, const_cast<unsigned char*>(data), static_cast<tmsize_t>(stripBytes)) >= 0 &&
             lib.WriteDirectory(tif);
    // Our own failed writes are file errors; what libtiff refuses is
    // reported with its message.
    if (sink->failed || (sink->file && std::ferror(sink->file)))
        throw Error(ERR_FILE_IO, CORVANTA_HERE, sink->err, sink->message);
    if (!ok)
        throw Error(ERR_CORRUPTED_RESOURCE, CORVANTA_HERE, 0, sink->message);
}

void TIFFEnd(void* handle)
{
    if (!handle)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const DOD::Util::Libtiff& lib = Lib();
    TIFF* tif = static_cast<TIFF*>(handle);
    // Fetched before Close, which frees the handle it is read from.
    TIFFSink* sink = SinkOf(lib, tif);
    // Flushed separately because Close returns no result.
    const bool flushed = lib.Flush(tif) != 0;
    // Runs CloseProc, which may still set failed and err, so the sink is read only afterwards and
    // deleted last.
    lib.Close(tif);
    const bool failed = !flushed || sink->failed;
    const int err = sink->err;
    // Freed before the throw: the handle is finished even when this function reports an error, and
    // must not be passed in again.
    delete sink;
    if (failed)
        throw Error(ERR_FILE_IO, CORVANTA_HERE, err);
}

} // namespace VUD
} // namespace Corvanta
