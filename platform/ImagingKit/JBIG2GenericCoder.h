#pragma once
// Lossless coding of a bilevel bitmap as a JBIG2 generic region: the MQ
// arithmetic coder with generic-region template 0 and its four adaptive
// pixels at their nominal places, without typical prediction.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Corvanta {
namespace Platform {
namespace ImagingKit {

// The MQ coder of ISO/IEC 14492 Annex E (the same as JPEG 2000's).
class MQEncoder {
public:
    // One probability state per context: the state index (0 to 46) and the
    // more probable symbol, kept as (index << 1) | mps.
    using Context = std::uint8_t;

    MQEncoder();
    void Encode(Context& cx, int bit);
    // Ends the code: the final bytes and the marker 0xFF 0xAC.
    void Flush();
    const std::vector<std::uint8_t>& Bytes() const { return m_out; }

private:
    void RenormE();
    void ByteOut();
    void Emit(std::uint32_t byte);

    std::uint32_t m_a;
    std::uint32_t m_c;
    int m_ct;
    std::uint32_t m_b; // the byte not yet committed
    bool m_haveB;      // false while m_b is the phantom byte before the output
    std::vector<std::uint8_t> m_out;
};

class GenericRegionEncoder {
public:
    // The adaptive pixels written in the region's header: (x, y) pairs.
    static const std::int8_t kAdaptivePixels[8];

    explicit GenericRegionEncoder(std::uint32_t width);
    // One row, ceil(width / 8) bytes, 1 = black, most significant bit first.
    void AddRow(const std::uint8_t* row);
    // Ends coding and gives the coded bytes.
    const std::vector<std::uint8_t>& Finish();

private:
    std::uint32_t m_width;
    // The current row and the two above it, one byte per pixel, with four
    // white pixels of margin on each side.
    std::vector<std::uint8_t> m_rows[3];
    std::vector<MQEncoder::Context> m_contexts;
    MQEncoder m_coder;
    bool m_finished = false;
};

} // namespace ImagingKit
} // namespace Platform
} // namespace Corvanta
