#pragma once
// The raw samples of one image as the image cache and the stencil accessor
// read them: rows of packed samples from the top row down, each row beginning
// on a byte boundary (ceil(width x components x bits / 8) bytes), samples
// most significant bit first. The bytes are not owned.
//
// The data may be shorter than its rows (a damaged or truncated file): no
// byte beyond its length is ever read, and missing bytes read as 0. Row
// lengths and offsets are computed in 64 bits.

#include <agg_color_gray.h>
#include <agg_pixfmt_gray.h>
#include <agg_rendering_buffer.h>

#include <cstddef>
#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

template <class Blender = agg::blender_gray<agg::gray8>, class RowAccessor = agg::row_accessor<unsigned char>>
class ImagePixelFormat {
public:
    ImagePixelFormat(const std::uint8_t* data, std::size_t length, std::uint32_t width, std::uint32_t height,
                     std::uint32_t components, std::uint32_t bits)
        : m_data(data), m_length(data ? length : 0), m_width(width), m_height(height), m_components(components),
          m_bits(bits), m_stride((std::uint64_t(width) * components * bits + 7) / 8)
    {
    }

    std::uint32_t width() const { return m_width; }
    std::uint32_t height() const { return m_height; }
    std::uint32_t components() const { return m_components; }
    std::uint32_t bits() const { return m_bits; }
    // Bytes of one row.
    std::uint64_t stride() const { return m_stride; }
    const std::uint8_t* data() const { return m_data; }
    // Bytes the data really holds.
    std::size_t length() const { return m_length; }
    // Whether the data holds all its rows.
    bool complete() const { return m_stride * m_height <= m_length; }

    // Byte `index` of row `y`; 0 where the data has ended.
    std::uint8_t byte(std::uint32_t y, std::uint64_t index) const
    {
        const std::uint64_t offset = std::uint64_t(y) * m_stride + index;
        return offset < m_length ? m_data[offset] : 0;
    }
    // The first bit of the sample of column x in row y (for one-bit masks:
    // the sample itself).
    bool bit(std::uint32_t x, std::uint32_t y) const
    {
        const std::uint64_t bitOffset = std::uint64_t(x) * m_components * m_bits;
        return (byte(y, bitOffset / 8) >> (7 - bitOffset % 8)) & 1;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_length;
    std::uint32_t m_width;
    std::uint32_t m_height;
    std::uint32_t m_components;
    std::uint32_t m_bits;
    std::uint64_t m_stride;
};

using ImageSource = ImagePixelFormat<>;

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
