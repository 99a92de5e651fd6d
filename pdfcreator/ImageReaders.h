#pragma once
// The readers of the image files the engine turns into PDF: JPEG (libjpeg),
// PNG (libpng), TIFF (libtiff) and BMP (our own CBitmap).
//
// Each reader appends one frame per image to the caller's list (one per page
// of a TIFF), each frame with its own size and form. Image files are outside
// input: sizes are checked against a pixel limit before anything is
// allocated, and a decoding library's fatal error ends the read through the
// library's own mechanism (never a C++ exception through C code), releases
// the decoder and the file, and throws ERR_FILE_WRONG_FORMAT with the
// library's message. The resolution a file records is ignored.
//
// A JPEG is not decoded: its bytes are the frame, stored as they are under
// /DCTDecode, so it stays the same JPEG. PNG transparency (an alpha channel or
// a transparency chunk) becomes a separate 8-bit opacity plane.

#include "DOD/DAL/Types.h"
#include "pdfcreator/Error.h"

#include <cstdint>
#include <list>
#include <string>

namespace Corvanta {
namespace PCR {

// One image of a file.
struct ImageFrame {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Bytes from one row of `data` to the next.
    std::uint32_t stride = 0;
    DOD::DAL::BitsPerComponent bitsPerComponent = DOD::DAL::BPC_8;
    DOD::DAL::ColorModel colorModel = DOD::DAL::CM_RGB;
    DOD::DAL::ColorSpace colorSpace = DOD::DAL::CS_SRGB;
    // The samples, `height` rows top row first, interleaved per pixel in the
    // model's order; for a JPEG (`dct`) the file's bytes.
    std::string data;
    bool dct = false;
    // A CMYK JPEG with Adobe's marker, whose samples are stored inverted.
    bool invertedCMYK = false;
    // Empty, or one 8-bit opacity sample per pixel, rows of `width` bytes.
    std::string alpha;
};

using ImageFrames = std::list<ImageFrame>;

// The largest image accepted, in bytes of 8-bit samples (width x height x
// components); a larger one is refused with ERR_NOT_ENOUGH_RESOURCES.
constexpr std::uint64_t kMaxImageSampleBytes = std::uint64_t(1) << 30;

// JPEG: gray, RGB (and YCbCr) or CMYK; other colour spaces (YCCK among them)
// ERR_INTERNAL.
void ReadJPG(std::wstring path, ImageFrames& frames);
// PNG: 8- and 16-bit gray, RGB and palette images, with or without alpha or
// a transparency chunk; 16-bit samples keep their high byte. Palette and gray
// images of 1, 2 or 4 bits: ERR_INTERNAL.
void ReadPNG(std::wstring path, ImageFrames& frames);
// TIFF: every page with 8 bits per sample that libtiff turns into RGBA, as
// RGB; a page of other depth refuses the whole read with ERR_INTERNAL, a page
// libtiff cannot read is skipped.
void ReadTIFF(std::wstring path, ImageFrames& frames);
// BMP: uncompressed 8- and 24-bit images, as RGB. Other depths: ERR_INTERNAL
// with the bit count; run-length, bit-field and damaged files:
// ERR_FILE_WRONG_FORMAT.
void ReadBMP(std::wstring path, ImageFrames& frames);

// ERR_NOT_ENOUGH_RESOURCES when an image of this size is beyond the limit.
void CheckImageSize(std::uint64_t width, std::uint64_t height, unsigned components);

} // namespace PCR
} // namespace Corvanta
