#pragma once
// The PDF stream filters, one function per filter and direction.
//
// Every function replaces the whole content of its data string with the
// result; the string may hold any bytes. On failure a DOD::Error is raised
// and the data string (and any decode-parameter pointer) is left exactly as
// it was. Decode parameters are raw objects and may be empty (every
// parameter then takes its default); a parameter that is an indirect
// reference is read through the document, and fails with ERR_PDF_SYNTAX
// when there is none (inline images).
//
// The filters work in the object layer's scratch buffer, which they hold for
// the whole call, so filter calls of all threads run one after another; a
// caller must not hold the buffer itself. The object layer must be started.
// Decoded output beyond the output limit (ScratchBuffer.h) fails with
// ERR_NOT_ENOUGH_MEMORY.

#include "DOD/COS/Compression.h"
#include "DOD/COS/Filter/FilterParams.h"
#include "DOD/COS/ObjectPtr.h"
#include "DOD/Util/StringTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace COS {
namespace Filter {

// --- General-purpose byte filters -----------------------------------------

// Two lowercase hexadecimal digits per byte; no white space, no ">".
void ASCIIHexEncode(Std::String& data);
// Skips PDF white space, stops at ">" or at the end of the data (a pending
// digit is the high half of a last byte, as if a 0 followed it);
// ERR_PDF_STREAM_CORRUPTED for any other character.
void ASCIIHexDecode(Std::String& data);

// Base-85 groups, "z" for four zero bytes, ended by "~>".
void ASCII85Encode(Std::String& data);
// Skips PDF white space, stops at "~"; ERR_PDF_STREAM_CORRUPTED for a
// character outside "!".."u", "z" inside a group, a last group of one
// character or a group value beyond 32 bits.
void ASCII85Decode(Std::String& data);

// PackBits-style runs ended by the byte 128 (empty data gives that byte).
void RunLengthEncode(Std::String& data);
// Stops at 128 or at the end of the data; ERR_PDF_STREAM_CORRUPTED for a run
// cut short.
void RunLengthDecode(Std::String& data);

// zlib format at zlib's default level.
void FlateEncode(Std::String& data);
// zlib format; a stream cut short keeps what was decoded, bytes after the
// stream's end are ignored. Data damaged part-way keeps what was decoded up
// to the damage unless `strict`; ERR_PDF_STREAM_CORRUPTED for damage when
// strict, and for data that decodes to nothing before its damage.
void FlateDecode(Std::String& data);
void FlateDecode(Std::String& data, bool strict);

// libtiff's LZW code stream (TIFF 6.0: early change 1). Empty data fails with
// ERR_NOT_ENOUGH_MEMORY; ERR_NOT_INITIALIZED when libtiff fails.
void LZWEncode(Std::String& data);
// "EarlyChange" (default 1) from the decode parameters. Ends at the
// end-of-data code, at the end of the data, or at a code the table cannot
// hold yet (damage), keeping what was decoded before it.
void LZWDecode(Std::String& data, ConstObjectPtr decodeParms, const IndirectObjectSource* document);

// --- Predictors -------------------------------------------------------------

// Undoes the PNG (10 to 15) or TIFF (2) predictor of the decode parameters
// ("Predictor", "Colors", "BitsPerComponent", "Columns"). No parameters or
// Predictor 1 leave the data untouched; ERR_PDF_STREAM_CORRUPTED for values
// outside the accepted sets, and for a row tag above 4 with Predictor 15.
void PredictorDecode(Std::String& data, ConstObjectPtr decodeParms, const IndirectObjectSource* document);
// Images are compressed without a predictor: changes nothing.
void PredictorEncode(Std::String& data, ObjectPtr& decodeParms, unsigned int width, unsigned int height,
                     unsigned char bitsPerComponent);

// The PNG filter types on one row, in place, modulo 256. `bpp` is the bytes
// per pixel; `prior` the row above. Bytes past `length` are never touched.
void PNGSubEncode(unsigned char* row, unsigned long length, unsigned long bpp);
void PNGSubDecode(unsigned char* row, unsigned long length, unsigned long bpp);
void PNGUpEncode(unsigned char* row, const unsigned char* prior, unsigned long length);
void PNGUpDecode(unsigned char* row, const unsigned char* prior, unsigned long length);
void PNGAverageDecode(unsigned char* row, const unsigned char* prior, unsigned long length, unsigned long bpp);
void PNGPaethDecode(unsigned char* row, const unsigned char* prior, unsigned long length, unsigned long bpp);

// --- Decoding in pieces -----------------------------------------------------

// Takes decoded bytes in order; returns false once it needs no more.
using PieceSink = std::function<bool(const unsigned char* bytes, std::size_t length)>;

// PredictorDecode over data put in piece by piece: the pieces handed to
// `take`, end to end, are what PredictorDecode leaves of all the data put
// in. The parameters are checked by the constructor as PredictorDecode
// checks them; a bad row tag with Predictor 15 is raised when its row is
// put in (what was handed before it stands). At most one row is held.
class PredictorPieces {
public:
    PredictorPieces(ConstObjectPtr decodeParms, const IndirectObjectSource* document, PieceSink take);
    // False once `take` needs no more.
    bool Put(const unsigned char* bytes, std::size_t length);
    // Hands over the last, partial row.
    void End();

private:
    bool Row(std::size_t length);

    PieceSink m_take;
    int m_predictor = 1;
    int m_colors = 1;
    int m_bits = 8;
    std::uint64_t m_columns = 1;
    std::size_t m_rowBytes = 0, m_rowSize = 0;
    unsigned long m_bpp = 1;
    std::vector<unsigned char> m_row, m_prior;
    std::size_t m_held = 0; // bytes of m_row filled
};

// FlateDecode and then PredictorDecode with `decodeParms`, handing the
// decoded bytes to `take` as they are inflated, never holding them whole:
// the pieces end to end are the bytes the two whole-data calls leave, as
// far as `take` asks for them; inflating stops when it returns false.
// False when the data are damaged part-way (the pieces handed are what
// FlateDecode keeps, FlateDecode with `strict` raises it); the check value
// after the data is not verified, as nothing before it depends on it. Other errors as
// those calls raise them, found only up to where `take` stops. Nothing
// decoded is held, so the output limit does not apply: `take` bounds what
// is inflated.
bool FlateDecodeInPieces(const Std::String& data, ConstObjectPtr decodeParms, const IndirectObjectSource* document,
                         const PieceSink& take);

// --- Image filters ----------------------------------------------------------

// CCITT Group 3 / Group 4 fax data to a one-bit image of rows of
// ceil(Width / 8) bytes, black as 0 bits unless BlackIs1. `image` is the
// image's dictionary (a stream or an inline image's dictionary), read under
// full and abbreviated key names.
void CCITTFaxDecode(Std::String& data, const Object& image, ConstObjectPtr decodeParms,
                    const IndirectObjectSource* document);
// A one-bit image (1 bits black) to Group 4; `decodeParms` is pointed at a
// new dictionary with "K" -1, "Columns", "Rows" and "BlackIs1" true.
void CCITTFaxEncode(Std::String& data, ObjectPtr& decodeParms, unsigned int width, unsigned int height,
                    unsigned char bitsPerComponent);

// JPEG data to 8-bit interleaved samples (gray, RGB or CMYK, as coded;
// Adobe-inverted CMYK is not inverted). The stream must match the image
// dictionary's Width, Height and BitsPerComponent 8. Without an Adobe
// marker, "ColorTransform" of the decode parameters decides whether three
// or four components are converted from YCbCr / YCCK. A `reduction` of 2,
// 4 or 8 decodes the picture at that fraction of its size (libjpeg's scaled
// inverse transform, a mean of each block's samples): ceil(Width /
// reduction) x ceil(Height / reduction) samples; 1 decodes it whole, any
// other value is ERR_WRONG_PARAM.
void DCTDecode(Std::String& data, const Object& image, ConstObjectPtr decodeParms,
               const IndirectObjectSource* document, unsigned reduction = 1);
// 8-bit samples to baseline JPEG at `quality` (1 to 100) without a JFIF
// segment; the colour-space name gives the components. `decodeParms` is
// left alone.
void DCTEncode(Std::String& data, ObjectPtr& decodeParms, const std::uint32_t width, const std::uint32_t height,
               const std::uint8_t bitsPerComponent, const Std::String& colorSpace,
               Compression::CMImageComprQuality quality);

} // namespace Filter
} // namespace COS
} // namespace DOD
} // namespace Corvanta
