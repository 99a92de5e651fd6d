#pragma once
// Description of a caller-owned pixel buffer that a text page is drawn into.

#include "textlayer/Types.h"

#include <vector>

namespace Corvanta {
namespace TDL {

enum ColorModel : int32 {
    ColorModelGray = 20, // 1 byte a pixel
    ColorModelRGB = 30,  // 3 bytes a pixel: red, green, blue
    ColorModelCMYK = 40, // 4 bytes a pixel: cyan, magenta, yellow, black
};

class PixArray {
public:
    enum BitsPerComponent : int32 { BitsPerComponent8 = 0 };
    enum ColorComponentOrder : int32 { ColorComponentOrderDefault = 0 };

    // Checks and stores the description; throws ERR_WRONG_PARAM for a null
    // buffer, a width or height of 1, an unknown colour model, bit depth or
    // component order, or rows that do not fit their stride. A stride of 0
    // means rows bottom-up and tightly packed. The pixels are not owned.
    PixArray(uint8* data, uint32 width, uint32 height, ColorModel colorModel, std::vector<double> backgroundColor,
             BitsPerComponent bitsPerComponent, ColorComponentOrder colorComponentOrder, int32 stride);
    virtual ~PixArray() = default;

    uint8* GetData() const { return m_Data; }
    uint32 GetWidth() const { return m_Width; }
    uint32 GetHeight() const { return m_Height; }
    ColorModel GetColorModel() const { return m_ColorModel; }
    const std::vector<double>& GetBackgroundColor() const { return m_BackgroundColor; }
    BitsPerComponent GetBitsPerComponent() const { return m_BitsPerComponent; }
    ColorComponentOrder GetColorComponentOrder() const { return m_ColorComponentOrder; }
    // Bytes from one row to the next; negative: row 0 is the last row in memory.
    int32 GetStride() const { return m_Stride; }

    // 1, 3 or 4; 0 for a value that is no colour model.
    static unsigned BytesPerPixel(ColorModel colorModel);

private:
    uint8* m_Data;
    uint32 m_Width;
    uint32 m_Height;
    ColorModel m_ColorModel;
    std::vector<double> m_BackgroundColor;
    BitsPerComponent m_BitsPerComponent;
    ColorComponentOrder m_ColorComponentOrder;
    int32 m_Stride;
};

} // namespace TDL
} // namespace Corvanta
