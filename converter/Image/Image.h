#pragma once
// The conversion engine's abstract raster image, whose implementations hand
// out their pixels as an ImageConverter.

#include "converter/Types.h"

#include <cstdint>
#include <memory>

namespace Corvanta {
namespace VUD {

class ImageConverter;

class Image {
public:
    using Ptr = std::shared_ptr<Image>;
    using ConstPtr = std::shared_ptr<const Image>;

    Image() = default;
    virtual ~Image() = default;

    // The image as a converter: downsampled when asked, stencil masks painted
    // with `color`, cut to `crop` when given, flipped, turned clockwise by
    // `rotation` degrees.
    virtual std::shared_ptr<ImageConverter> GetBitmap(bool downsample, Color color, RectF* crop, bool flip,
                                                      unsigned int rotation) = 0;

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t bitsPerPixel = 0;
};

} // namespace VUD
} // namespace Corvanta
