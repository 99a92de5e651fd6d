#pragma once
// JPEG encoders of the conversion engine: RGB or gray rows (top row first,
// rows `stride` bytes apart) to a new buffer, into a BufferPtr, or to a new
// file. Quality 1 to 100.

#include "converter/Image/BufferPtr.h"
#include "converter/Types.h"

#include <cstddef>
#include <string>

namespace Corvanta {
namespace VUD {

// Three bytes red, green, blue per pixel; stride at least 3 x width.
void RGB24ToJPEG(const unsigned char* pixels, unsigned int width, unsigned int stride, unsigned int height,
                 ImageQuality quality, unsigned char** out, std::size_t& size);
void RGB24ToJPEG(const unsigned char* pixels, unsigned int width, unsigned int stride, unsigned int height,
                 ImageQuality quality, BufferPtr& out);
void RGB24ToJPEGFile(const unsigned char* pixels, unsigned int width, unsigned int stride, unsigned int height,
                     ImageQuality quality, const std::wstring& path);

// One byte gray per pixel.
void Gray8ToJPEG(const unsigned char* pixels, unsigned int width, unsigned int stride, unsigned int height,
                 ImageQuality quality, unsigned char** out, std::size_t& size);
void Gray8ToJPEG(const unsigned char* pixels, unsigned int width, unsigned int stride, unsigned int height,
                 ImageQuality quality, BufferPtr& out);
void Gray8ToJPEGFile(const unsigned char* pixels, unsigned int width, unsigned int stride, unsigned int height,
                     ImageQuality quality, const std::wstring& path);

} // namespace VUD
} // namespace Corvanta
