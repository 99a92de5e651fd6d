#include "textlayer/PixArray.h"

#include "textlayer/Error.h"

#include <climits>
#include <cstdint>

namespace Corvanta {
namespace TDL {

unsigned PixArray::BytesPerPixel(ColorModel colorModel)
{
    switch (colorModel) {
    case ColorModelGray:
        return 1;
    case ColorModelRGB:
        return 3;
    case ColorModelCMYK:
        return 4;
    }
    return 0;
}

PixArray::PixArray(uint8* data, uint32 width, uint32 height, ColorModel colorModel, std::vector<double> backgroundColor,
                   BitsPerComponent bitsPerComponent, ColorComponentOrder colorComponentOrder, int32 stride)
    : m_Data(data), m_Width(width), m_Height(height), m_ColorModel(colorModel),
      m_BackgroundColor(std::move(backgroundColor)), m_BitsPerComponent(bitsPerComponent),
      m_ColorComponentOrder(colorComponentOrder), m_Stride(stride)
{
    if (data == nullptr || width == 1 || height == 1)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    switch (colorModel) {
    case ColorModelCMYK:
        if (m_BackgroundColor.size() != 4)
            m_BackgroundColor = {0.0, 0.0, 0.0, 0.0};
        break;
    case ColorModelRGB:
        if (m_BackgroundColor.size() != 3)
            m_BackgroundColor = {1.0, 1.0, 1.0};
        break;
    case ColorModelGray:
        if (m_BackgroundColor.size() != 1)
            m_BackgroundColor = {1.0};
        break;
    default:
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    }
    if (bitsPerComponent != BitsPerComponent8)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (colorComponentOrder != ColorComponentOrderDefault)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);

    // Rows must fit their stride and every row must be addressable by the
    // renderer's int coordinates, or drawing would run past the buffer.
    const std::int64_t rowBytes = std::int64_t(width) * BytesPerPixel(colorModel);
    if (rowBytes > INT32_MAX || height > uint32(INT_MAX))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (stride == 0)
        m_Stride = -int32(rowBytes);
    const std::int64_t strideBytes = m_Stride < 0 ? -std::int64_t(m_Stride) : std::int64_t(m_Stride);
    if (strideBytes < rowBytes)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

} // namespace TDL
} // namespace Corvanta
