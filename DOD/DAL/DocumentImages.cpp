// Images made from sample buffers by the document handle.

#include "DOD/ADP/Stream_XObject_Image.h"
#include "DOD/DAL/Document.h"
#include "DOD/DAL/Initialize.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

Image::Ptr Document::AddImage(const std::uint32_t width, const std::uint32_t stride, const std::uint32_t height,
                              const ColorModel model, const ColorSpace space, const BitsPerComponent bits,
                              const Std::String& data)
{
    if (width == 0 || stride == 0 || height == 0 || !IsCompatibleColorSpace(model, space))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (bits != BPC_1 && bits != BPC_2 && bits != BPC_4 && bits != BPC_8 && bits != BPC_16)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, bits);
    const std::uint8_t components = Colors::GetNumberOfComponents(model);
    const std::uint32_t row = Colors::CalcMinStride(width, components, static_cast<std::uint8_t>(bits));
    // Each row is read whole at its stride: a shorter stride would read the
    // last rows past the end of the caller's data.
    if (stride < row)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, stride);
    const std::uint64_t needed = static_cast<std::uint64_t>(stride) * height;
    if (data.size() < needed)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);

    ADP::Stream_XObject_ImagePtr image(new ADP::Stream_XObject_Image());
    image->width = width;
    image->height = height;
    image->bitsPerComponent = static_cast<std::uint8_t>(bits);
    image->colorSpace = m_core->Colors.CreateColorSpace(space);
    if (stride == row) {
        image->Data = data;
    } else {
        Std::String& rows = image->Data;
        rows.reserve(static_cast<std::size_t>(row) * height);
        for (std::uint32_t r = 0; r < height; ++r)
            rows.append(data, static_cast<std::size_t>(r) * stride, row);
    }
    m_core->TypedDocument.AddNewObject(image);
    return std::make_shared<Image>(m_core, image);
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
