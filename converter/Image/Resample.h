#pragma once
// Resampling of rendered page pixels to an exact size.

#include <memory>

namespace Corvanta {
namespace VUD {

// Pixels of `bytes` interleaved 8-bit channels (1 gray, 3 RGB), `stride`
// bytes a row, scaled to `toWidth` x `toHeight` (both at least 1) by area
// averaging: each target pixel is the mean of the source area it covers,
// partly covered source pixels counting by their share. The rows of the
// answer are packed (stride toWidth * bytes).
std::unique_ptr<unsigned char[]> ResamplePixels(const unsigned char* pixels, unsigned width, unsigned height,
                                                unsigned stride, unsigned bytes, unsigned toWidth,
                                                unsigned toHeight);

} // namespace VUD
} // namespace Corvanta
