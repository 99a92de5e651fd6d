#pragma once
// PNG encoders of the conversion engine's image writers: 8-bit gray or RGB
// rows, with an optional alpha plane, to memory or to a file.
//
// Every PNG carries an sBIT chunk of 8 for each channel. Errors that libpng
// reports become ERR_CORRUPTED_RESOURCE carrying its message (libpng leaves
// its frames by its own jump, never by a C++ exception); a failed write of
// the file is ERR_FILE_IO.

#include "converter/Util/File.h"

#include <cstddef>
#include <string>

namespace Corvanta {
namespace VUD {

// The encoder. `colourType` 0 (gray, one byte per pixel) or 2 (RGB, three
// bytes red, green, blue); `height` rows of `width` pixels, each row
// `rowStride` bytes after the previous one (at least the row's bytes); with a
// non-null `alpha` plane (rows of exactly `width` bytes) the PNG is of colour
// type 4 or 6. Exactly one destination: `file` (then `buffer` null), or
// `buffer` with an empty `file`, which receives a new buffer (array new)
// owned by the caller, `size` its length; the memory output grows as
// needed. ERR_WRONG_PARAM for any other argument combination.
void ToPNG(unsigned char colourType, const unsigned char* pixels, const unsigned char* alpha, unsigned int height,
           unsigned int width, unsigned int rowStride, unsigned char** buffer, std::size_t& size, File::Ptr file);

// Creates the file `path` (ERR_FILE_CREATE when anything exists there, which
// stays untouched) and encodes into it; a failed encoding removes the file.
void ToPNGFile(unsigned char colourType, const unsigned char* pixels, const unsigned char* alpha, unsigned long height,
               unsigned long width, unsigned int rowStride, const std::wstring& path);

// ToPNG into memory with colour type 0 (gray) or 2 (RGB, stride at least
// 3 x width).
void Gray8ToPNG(const unsigned char* pixels, const unsigned char* alpha, unsigned long height, unsigned long width,
                unsigned long stride, unsigned char** out, unsigned long& size);
void RGB24ToPNG(const unsigned char* pixels, const unsigned char* alpha, unsigned long height, unsigned long width,
                unsigned long stride, unsigned char** out, unsigned long& size);

// ToPNGFile with colour type 0 or 2.
void Gray8ToPNGFile(const unsigned char* pixels, const unsigned char* alpha, unsigned long height, unsigned long width,
                    unsigned long stride, const std::wstring& path);
void RGB24ToPNGFile(const unsigned char* pixels, const unsigned char* alpha, unsigned long height, unsigned long width,
                    unsigned long stride, const std::wstring& path);

} // namespace VUD
} // namespace Corvanta
