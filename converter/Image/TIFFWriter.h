#pragma once
// Multi-page TIFF writer of the conversion engine's image writers.

#include <cstdint>
#include <string>

namespace Corvanta {
namespace VUD {

// Opens `path` for writing (an existing file is replaced) and returns the
// writer's handle; ERR_FILE_CREATE when it cannot be opened.
void* TIFFStart(const std::wstring& path);

// Appends one LZW-compressed page. 1, 4 or 8 bits per pixel: a palette image
// (rows of ceil(width x bits / 8) bytes) with `count` entries of `palette`
// (0x00RRGGBB); 24 bits: RGB, three bytes per pixel. An alpha plane (width x
// height bytes) is written as an unassociated alpha sample for RGB pages and
// dropped for palette pages, which cannot carry one. Sizes beyond what a
// classic TIFF file can hold are refused with ERR_OUT_OF_RANGE; other bit
// depths (16 and 32 included) with ERR_NOT_IMPLEMENTED carrying the value.
// Each page is one strip whose RowsPerStrip is the page height. What libtiff
// refuses is ERR_CORRUPTED_RESOURCE with its message; a failed write of the
// file ERR_FILE_IO. A failed page leaves the pages written before it.
void TIFFAdd(void* handle, const unsigned char* pixels, const unsigned char* alpha, std::uint32_t height,
             std::uint32_t width, unsigned char bitsPerPixel, const unsigned long* palette, unsigned long count);

// Finishes and closes the file and frees the handle; a failure to write the
// last data or to close the file is reported (ERR_FILE_IO).
void TIFFEnd(void* handle);

} // namespace VUD
} // namespace Corvanta
