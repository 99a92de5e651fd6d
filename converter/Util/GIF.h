#pragma once
// The conversion engine's GIF89a encoder: GIFStart creates the file and writes
// the header, GIFAdd appends one frame, GIFEnd writes the trailer and closes
// the file. Every frame carries its own colour table; true-colour frames are
// reduced to at most 256 colours by median cut.

#include <cstddef>
#include <cstdio>
#include <string>

namespace Corvanta {
namespace VUD {

// Creates the GIF file (it must not exist yet) with a logical screen of the
// given size; with `loop` the animation repeats forever. Returns the handle
// for GIFAdd and GIFEnd.
void* GIFStart(const std::wstring& path, unsigned short height, unsigned short width, bool loop);

// Appends one frame: `height` rows of `width` pixels, top row first, without
// padding. 1 and 8 bits per pixel: one palette index per byte, with `palette`
// (0x00RRGGBB values) of `paletteCount` entries (1 to 256); 24 bits per
// pixel: red, green, blue bytes. `delay` in hundredths of a second. When a
// frame fails, the handle stays valid and only GIFEnd releases it.
void GIFAdd(void* handle, const unsigned char* pixels, unsigned short height, unsigned short width,
            unsigned char bitsPerPixel, const unsigned long* palette, unsigned int paletteCount,
            unsigned short delay);

// Writes the trailer, closes the file and frees the handle, also when the
// trailer or the close fails (then the unfinished file is removed and the
// failure reported).
void GIFEnd(void* handle);

// The encoder's write function: writes to the C stream `userData` and
// returns the count written.
std::size_t GIFFileWriter(void* userData, const unsigned char* bytes, std::size_t length);

} // namespace VUD
} // namespace Corvanta
