#pragma once
// PNG encoders of the conversion engine's image writers: 8-bit gray or RGB
// rows, with an optional alpha plane, to memory or to a new file.

#include <string>

namespace Corvanta {
namespace VUD {

// Encodes `height` rows of `width` gray pixels (rows `stride` bytes apart,
// top row first) as an 8-bit PNG; with a non-null `alpha` plane (width x
// height bytes) the PNG is gray with alpha. The result is a new buffer
// (array new) owned by the caller, with its length.
void Gray8ToPNG(const unsigned char* pixels, const unsigned char* alpha, unsigned long height, unsigned long width,
                unsigned long stride, unsigned char** out, unsigned long& size);
// The same for RGB pixels (three bytes red, green, blue; stride at least
// 3 x width).
void RGB24ToPNG(const unsigned char* pixels, const unsigned char* alpha, unsigned long height, unsigned long width,
                unsigned long stride, unsigned char** out, unsigned long& size);

// The same PNG written to a new file; an existing file is refused.
void Gray8ToPNGFile(const unsigned char* pixels, const unsigned char* alpha, unsigned long height,
                    unsigned long width, unsigned long stride, const std::wstring& path);
void RGB24ToPNGFile(const unsigned char* pixels, const unsigned char* alpha, unsigned long height,
                    unsigned long width, unsigned long stride, const std::wstring& path);

} // namespace VUD
} // namespace Corvanta
