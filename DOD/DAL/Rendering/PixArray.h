#pragma once
// The description of a caller's pixel buffer that a page render writes
// into: 8 bits per component, no alpha, pixels packed one after the other
// (gray: 1 byte; RGB: R, G, B; CMYK: C, M, Y, K with 0 meaning no ink).
//
// Rows: the renderer's device row 0 is the lower edge of the page. With a
// positive stride device row r starts at buffer + r * stride (bottom row
// first in memory); with a negative stride, the default, at
// buffer + (height - 1 - r) * |stride| (top row first, as image files
// store them). |stride| bytes of every row belong to the render.
//
// The buffer is the caller's; the array neither owns nor resizes it. The
// caller guarantees height * |stride| bytes.

#include "DOD/DAL/Types.h"

#include <cstdint>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

class PixArray {
public:
    enum BitsPerComponent : std::int32_t { BPC_8 = 0 };
    enum ColorComponentOrder : std::int32_t { CCO_NATURAL = 0 };

    std::uint8_t* buffer = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    ColorModel colorModel = CM_RGB;
    ColorSpace colorSpace = CS_SRGB;
    // One value per component of the model, 0 to 1, device values of the
    // model; filled into the rendered area first.
    std::vector<double> background;
    BitsPerComponent bitsPerComponent = BPC_8;
    ColorComponentOrder componentOrder = CCO_NATURAL;
    std::int32_t stride = 0;

    // ERR_WRONG_PARAM for a colour space that does not fit the model (or
    // another model), a null buffer, bits or order other than 0, and a
    // stride whose size is below a row's bytes. A background of the wrong
    // length becomes white ({1}, {1, 1, 1}, {0, 0, 0, 0}); a stride of 0
    // becomes -(width * bytes per pixel). Width or height 0 paint nothing.
    PixArray(std::uint8_t* buffer, std::uint32_t width, std::uint32_t height, ColorModel model, ColorSpace space,
             const std::vector<double>& background, BitsPerComponent bpc = BPC_8,
             ColorComponentOrder order = CCO_NATURAL, std::int32_t stride = 0);
    virtual ~PixArray() = default;
    PixArray(const PixArray&) = default;
    PixArray& operator=(const PixArray&) = default;

    unsigned BytesPerPixel() const;
    // The first byte of device row r (0 = bottom), in 64-bit arithmetic.
    std::uint8_t* Row(std::uint32_t r) const;
};

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
