// CCITT fax filter: decoding through libtiff with our own decoder behind it,
// encoding as Group 4 through libtiff.

#include "DOD/COS/Filter/CCITTFaxDecoder.h"
#include "DOD/COS/Filter/Filter.h"
#include "DOD/COS/Filter/ScratchBuffer.h"
#include "DOD/COS/Filter/TiffStream.h"
#include "DOD/COS/Object.h"

#include <cstring>
#include <memory>

namespace Corvanta {
namespace DOD {
namespace COS {
namespace Filter {

namespace {

// Absent keys get the defaults given here. The sign of K picks the coding: below 0 Group 4, 0
// Group 3 with one-dimensional rows, above 0 Group 3 with mixed rows. Rows of 0 means not given,
// and the image's Height is used instead.
CCITTFaxParams ReadParams(const Object* params, const DocPtr& doc)
{
    CCITTFaxParams p;
    p.k = GetIntParam(params, "K", 0, doc);
    p.endOfLine = GetBoolParam(params, "EndOfLine", false, doc);
    p.encodedByteAlign = GetBoolParam(params, "EncodedByteAlign", false, doc);
    p.columns = GetIntParam(params, "Columns", 1728, doc);
    p.rows = GetIntParam(params, "Rows", 0, doc);
    p.endOfBlock = GetBoolParam(params, "EndOfBlock", true, doc);
    p.blackIs1 = GetBoolParam(params, "BlackIs1", false, doc);
    return p;
}

// Turns libtiff's 0 for a refused call into an exception, so a field that was not set cannot go
// unnoticed.
void Check(int ok)
{
    if (!ok)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
}

// libtiff's decoding into `out` (room for `room` bytes); the strip's size, or
// 0 when libtiff cannot decode the data.
std::size_t DecodeWithLibtiff(const Std::String& data, const CCITTFaxParams& p, std::uint32_t width,
                              std::uint32_t length, unsigned char* out, std::size_t room)
{
    const Util::Libtiff& lib = Util::GetLibtiff();
    auto input = std::make_shared<IO::ConstStringBuffer>(data);
    auto output = std::make_shared<IO::MemBuffer>(out, room);
    TiffStream stream(input, output);
    TiffStream::SetStripByteCount(static_cast<int>(data.size()));
    TIFF* tiff = stream.makeFileStream();
    if (!tiff)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);

    Check(lib.SetField(tiff, TIFFTAG_IMAGEWIDTH, width));
    TiffStream::SetWidth(static_cast<int>(width));
    Check(lib.SetField(tiff, TIFFTAG_IMAGELENGTH, length));
    if (p.rows <= 0)
        TiffStream::SetHeight(static_cast<int>(length));
    Check(lib.SetField(tiff, TIFFTAG_BITSPERSAMPLE, 1));
    Check(lib.SetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1));
    Check(lib.SetField(tiff, TIFFTAG_ROWSPERSTRIP, length));
    // The compression has to be set before the Group 3 options and the fax mode below: libtiff
    // knows those tags only once the fax codec is in place, and Check would throw.
    if (p.k < 0) {
        Check(lib.SetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4));
    } else {
        Check(lib.SetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX3));
        if (p.k > 0)
            Check(lib.SetField(tiff, TIFFTAG_GROUP3OPTIONS, GROUP3OPT_2DENCODING));
    }
    TiffStream::SetAlgorithm(static_cast<short>(p.k < 0 ? -1 : p.k > 0 ? 1 : 0));
    Check(lib.SetField(tiff, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB));
    Check(lib.SetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG));
    // Collects how the data differ from what the codec expects: no end-of-line codes, rows
    // starting on byte boundaries, no end-of-block code. With no difference the codec's own mode
    // is left alone.
    int mode = 0;
    if (!p.endOfLine)
        mode |= FAXMODE_NOEOL;
    if (p.encodedByteAlign)
        mode |= FAXMODE_BYTEALIGN;
    if (!p.endOfBlock)
        mode |= FAXMODE_NORTC;
    if (mode)
        Check(lib.SetField(tiff, TIFFTAG_FAXMODE, mode));
    // libtiff's fax decoder gives black as 1 bits whatever the photometric
    // value; the result is inverted below when black is to be 0.
    Check(lib.SetField(tiff, TIFFTAG_PHOTOMETRIC, p.blackIs1 ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK));
    if (!p.blackIs1)
        TiffStream::SetPhotoInter(false);

    const tmsize_t stripSize = lib.StripSize(tiff);
    // A strip larger than the buffer is not an error here: 0 sends the caller to our own decoder.
    if (stripSize <= 0 || static_cast<std::size_t>(stripSize) > room)
        return 0;
    const tmsize_t got = lib.ReadEncodedStrip(tiff, 0, out, stripSize);
    if (got < 1)
        return 0;
    // The full strip size, even if libtiff decoded less. The caller cleared the buffer, so what
    // was not written stays 0, which is white in libtiff's output.
    return static_cast<std::size_t>(stripSize);
}

} // namespace

void CCITTFaxDecode(Std::String& data, const Object& image, ConstObjectPtr decodeParms,
                    const IndirectObjectSource* document)
{
    const DocPtr doc(document);
    const CCITTFaxParams p = ReadParams(decodeParms.get(), doc);
    const ImageKeys keys = GetImageKeys(image, doc);
    // Fax data have one bit per pixel. BitsPerComponent may be absent only for an image mask.
    if (keys.hasBitsPerComponent && keys.bitsPerComponent != 1)
        throw Error(ERR_IMG_UNRECOGNIZED_FORMAT, CORVANTA_HERE, keys.bitsPerComponent);
    if (!keys.hasBitsPerComponent && !keys.imageMask)
        throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE);
    if (data.empty())
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    if (keys.width > 0xFFFFFFFFll || keys.height > 0xFFFFFFFFll)
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);

    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(keys.width) + 7) / 8;
    const std::uint64_t limit = GetOutputLimit();
    // A positive Rows goes before the image's Height. With Rows 100 and Height 120, libtiff is
    // asked for 100 rows, while our own decoder fills all 120.
    const std::uint64_t length = p.rows > 0 ? static_cast<std::uint64_t>(p.rows) : keys.height;
    if (length > 0xFFFFFFFFull || rowBytes > limit || keys.height > static_cast<std::int64_t>(limit / rowBytes) ||
        length > limit / rowBytes)
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    // `n` is the size of the image and `strip` that of libtiff's output. They can differ, so the
    // buffer takes the larger.
    const std::size_t n = static_cast<std::size_t>(keys.height * rowBytes);
    const std::size_t strip = static_cast<std::size_t>(length * rowBytes);

    ScratchBuffer buffer(0);
    buffer.Reserve(std::max<std::size_t>(std::max(n, strip), 1));
    // The buffer holds whatever an earlier filter left; libtiff writes the
    // pixels of each row but not the bits after them.
    std::memset(buffer.Data(), 0, std::max(n, strip));
    const std::size_t got = DecodeWithLibtiff(data, p, static_cast<std::uint32_t>(keys.width),
                                              static_cast<std::uint32_t>(length), buffer.Data(), buffer.Size());
    if (got > 0) {
        unsigned char* out = buffer.Data();
        if (!p.blackIs1) {
            for (std::size_t i = 0; i < got; ++i)
                out[i] = static_cast<unsigned char>(~out[i]);
        }
        // Must come after the inversion, which turns the cleared bits behind each row into 1s. For
        // a width of 10 a row has two bytes, and the second is masked with 0xC0.
        ClearFaxRowPadding(out, got, static_cast<std::uint64_t>(keys.width));
        data.assign(reinterpret_cast<const char*>(out), got);
        return;
    }
    // This decoder applies BlackIs1 and clears the padding itself, so its output is not inverted
    // here. It writes all `n` bytes, so nothing from libtiff's failed attempt remains.
    DecodeCCITTFaxOwn(reinterpret_cast<const unsigned char*>(data.data()), data.size(), p, buffer.Data(), n);
    data.assign(reinterpret_cast<const char*>(buffer.Data()), n);
}

void CCITTFaxEncode(Std::String& data, ObjectPtr& decodeParms, unsigned int width, unsigned int height,
                    unsigned char bitsPerComponent)
{
    const std::uint64_t rowBytes = (std::uint64_t(width) + 7) / 8;
    const std::uint64_t bits = std::uint64_t(width) * height * bitsPerComponent;
    // The second test counts the padding of each row: 10 by 3 pixels are 30 bits, which fit in 4
    // bytes, but the rows take 2 * 3 = 6.
    if (std::uint64_t(data.size()) * 8 < bits || data.size() < rowBytes * height)
        throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
    // Keeps the buffer size computed below from overflowing: 2^40 bytes ask for 2^43 + 1024.
    if (data.size() > (std::size_t(1) << 40))
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);

    // Group 4 can code worse than the raw bits: up to about six times.
    ScratchBuffer buffer(data.size() * 8 + 1024);
    auto input = std::make_shared<IO::ConstStringBuffer>(data);
    auto output = std::make_shared<IO::MemBuffer>(buffer.Data(), buffer.Size());
    Std::String coded;
    {
        const Util::Libtiff& lib = Util::GetLibtiff();
        TiffStream stream(input, output);
        stream.SetReadingOff();
        TIFF* tiff = stream.makeFileStream();
        if (!tiff)
            throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
        Check(lib.SetField(tiff, TIFFTAG_IMAGEWIDTH, width));
        Check(lib.SetField(tiff, TIFFTAG_IMAGELENGTH, height));
        Check(lib.SetField(tiff, TIFFTAG_BITSPERSAMPLE, 1));
        Check(lib.SetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1));
        Check(lib.SetField(tiff, TIFFTAG_ROWSPERSTRIP, height));
        Check(lib.SetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4));
        // A 1 bit is black here, and the pixels are passed on as they are. BlackIs1 in the
        // parameters below has to agree with this.
        Check(lib.SetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE));
        Check(lib.SetField(tiff, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB));
        Check(lib.SetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG));
        // Exactly the image's rows are coded; data beyond them are ignored.
        const tmsize_t size = static_cast<tmsize_t>(height) * lib.ScanlineSize(tiff);
        if (lib.WriteEncodedStrip(tiff, 0, const_cast<char*>(data.data()), size) < 1)
            throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
        // The count has to be read while `stream` still exists, which is why `coded` is declared
        // outside the block.
        coded.assign(reinterpret_cast<const char*>(buffer.Data()), static_cast<std::size_t>(stream.BytesWritten()));
    }
    auto params = std::make_shared<Object>();
    params->MakeDictionary();
    // These entries let CCITTFaxDecode read the result back: K of -1 selects Group 4, and BlackIs1
    // stops the inversion, so a 1 bit coded here comes back as 1. Without Columns a reader would
    // assume 1728.
    params->dictionary.Set("K", std::make_shared<Object>(-1));
    params->dictionary.Set("Columns", std::make_shared<Object>(static_cast<long long>(width)));
    params->dictionary.Set("Rows", std::make_shared<Object>(static_cast<long long>(height)));
    params->dictionary.Set("BlackIs1", std::make_shared<Object>(true));
    // Both results are handed over at the very end, so a failure above leaves the caller's data
    // and parameters unchanged.
    data.swap(coded);
    decodeParms = std::move(params);
}

} // namespace Filter
} // namespace COS
} // namespace DOD
} // namespace Corvanta
