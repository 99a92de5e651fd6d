/*
 * The constructor checks and completes the buffer's description once, and Row then relies on the
 * resulting stride without checking the row index.
 */
#include "DOD/DAL/Rendering/PixArray.h"

#include "DOD/DAL/Initialize.h"
#include "DOD/Util/Error.h"

#include <cstdlib>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

PixArray::PixArray(std::uint8_t* buffer_, std::uint32_t width_, std::uint32_t height_, ColorModel model,
                   ColorSpace space, const std::vector<double>& background_, BitsPerComponent bpc,
                   ColorComponentOrder order, std::int32_t stride_)
    : buffer(buffer_), width(width_), height(height_), colorModel(model), colorSpace(space), background(background_),
      bitsPerComponent(bpc), componentOrder(order), stride(stride_)
{
    // Tested before BytesPerPixel is used, since that counts 3 bytes for any model other than gray
    // and CMYK.
    if (!IsCompatibleColorSpace(model, space))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, model);
    if (!buffer)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const unsigned components = BytesPerPixel();
    if (background.size() != components) {
        if (model == CM_CMYK)
            background.assign(4, 0.0);
        else
            background.assign(components, 1.0);
    }
    if (bpc != BPC_8)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, bpc);
    if (order != CCO_NATURAL)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, order);
    // Widened before multiplying: 1,500,000,000 RGB pixels need 4,500,000,000 bytes, which would
    // wrap in 32 bits to 205,032,704.
    const std::int64_t rowBytes = std::int64_t(width) * components;
    if (stride == 0) {
        // The largest 32-bit signed value, so that the cast and negation below cannot overflow. A
        // width of 0 leaves the stride at 0.
        if (rowBytes > 0x7fffffff)
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, rowBytes);
        stride = -std::int32_t(rowBytes);
    } else if (std::llabs(std::int64_t(stride)) < rowBytes) {
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, stride);
    }
}

unsigned PixArray::BytesPerPixel() const
{
    switch (colorModel) {
    case CM_GRAY:
        return 1;
    case CM_CMYK:
        return 4;
    default:
        return 3;
    }
}

std::uint8_t* PixArray::Row(std::uint32_t r) const
{
    // Held in 64 bits so that negating even the lowest 32-bit stride is defined.
    const std::int64_t s = stride;
    if (s >= 0)
        return buffer + std::int64_t(r) * s;
    // With height 10 and stride -300, row 0 starts at byte 2700 and row 9 at byte 0; r must be
    // below height.
    return buffer + (std::int64_t(height) - 1 - std::int64_t(r)) * -s;
}

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
