/*
 * Codes a bilevel page losslessly, pixel by pixel, with an adaptive binary arithmetic coder.
 * AddRow unpacks a row to one byte per pixel and codes each pixel under 16 already coded
 * neighbours, which select the adaptive state that Encode reads and updates. Encode narrows the
 * interval held in m_a and m_c, RenormE scales it back up, and ByteOut moves finished bits out.
 * Rows must come from the top, since the two rows above feed the contexts, and all before Finish,
 * which ends the stream.
 */
#include "platform/ImagingKit/JBIG2GenericCoder.h"

#include <algorithm>

namespace Corvanta {
namespace Platform {
namespace ImagingKit {

namespace {

// One probability state: qe is the part of the interval given to the less probable bit, nmps and
// nlps are the next states, and switchMps flips which bit counts as likelier.
struct QeEntry {
    std::uint16_t qe;
    std::uint8_t nmps;
    std::uint8_t nlps;
    std::uint8_t switchMps;
};

// The probability estimation table (ISO/IEC 14492 Table E.1).
constexpr QeEntry kQe[47] = {
    {0x5601, 1, 1, 1},   {0x3401, 2, 6, 0},   {0x1801, 3, 9, 0},   {0x0AC1, 4, 12, 0},  {0x0521, 5, 29, 0},
    {0x0221, 38, 33, 0}, {0x5601, 7, 6, 1},   {0x5401, 8, 14, 0},  {0x4801, 9, 14, 0},  {0x3801, 10, 14, 0},
    {0x3001, 11, 17, 0}, {0x2401, 12, 18, 0}, {0x1C01, 13, 20, 0}, {0x1601, 29, 21, 0}, {0x5601, 15, 14, 1},
    {0x5401, 16, 14, 0}, {0x5101, 17, 15, 0}, {0x4801, 18, 16, 0}, {0x3801, 19, 17, 0}, {0x3401, 20, 18, 0},
    {0x3001, 21, 19, 0}, {0x2801, 22, 19, 0}, {0x2401, 23, 20, 0}, {0x2201, 24, 21, 0}, {0x1C01, 25, 22, 0},
    {0x1801, 26, 23, 0}, {0x1601, 27, 24, 0}, {0x1401, 28, 25, 0}, {0x1201, 29, 26, 0}, {0x1101, 30, 27, 0},
    {0x0AC1, 31, 28, 0}, {0x09C1, 32, 29, 0}, {0x08A1, 33, 30, 0}, {0x0521, 34, 31, 0}, {0x0441, 35, 32, 0},
    {0x02A1, 36, 33, 0}, {0x0221, 37, 34, 0}, {0x0141, 38, 35, 0}, {0x0111, 39, 36, 0}, {0x0085, 40, 37, 0},
    {0x0049, 41, 38, 0}, {0x0025, 42, 39, 0}, {0x0015, 43, 40, 0}, {0x0009, 44, 41, 0}, {0x0005, 45, 42, 0},
    {0x0001, 45, 43, 0}, {0x5601, 46, 46, 0},
};

// Contexts reach 4 pixels left and 3 right of x, so zeroed margins of 4 keep edge reads in bounds
// and white.
constexpr int kMargin = 4;

} // namespace

MQEncoder::MQEncoder() : m_a(0x8000), m_c(0), m_ct(12), m_b(0), m_haveB(false) {}

void MQEncoder::Emit(std::uint32_t byte)
{
    if (m_haveB)
        m_out.push_back(static_cast<std::uint8_t>(m_b));
    m_b = byte;
    m_haveB = true;
}

// The newest byte waits in m_b because a later carry may still add one to it. After 0xFF only 7
// new bits go out, so the carry, bit 27 of m_c, lands in the next byte's top bit instead of
// rippling through the 0xFF.
void MQEncoder::ByteOut()
{
    if (m_b == 0xFF) {
        Emit(m_c >> 20);
        m_c &= 0xFFFFF;
        m_ct = 7;
        return;
    }
    if (m_c < 0x8000000) {
        Emit(m_c >> 19);
        m_c &= 0x7FFFF;
        m_ct = 8;
        return;
    }
    // A carry into the byte not yet committed.
    ++m_b;
    if (m_b == 0xFF) {
        m_c &= 0x7FFFFFF;
        Emit(m_c >> 20);
        m_c &= 0xFFFFF;
        m_ct = 7;
    } else {
        Emit(m_c >> 19);
        m_c &= 0x7FFFF;
        m_ct = 8;
    }
}

void MQEncoder::RenormE()
{
    do {
        m_a <<= 1;
        m_c <<= 1;
        if (--m_ct == 0)
            ByteOut();
    } while ((m_a & 0x8000) == 0);
}

// A context packs the state index above its likelier bit. From context 0, coding a 0 leaves m_a at
// 0x29FF, below qe, so m_a becomes 0x5601, the context 2, and one shift gives 0xAC02.
void MQEncoder::Encode(Context& cx, int bit)
{
    const unsigned index = cx >> 1;
    const unsigned mps = cx & 1;
    const QeEntry& e = kQe[index];
    if (static_cast<unsigned>(bit != 0) == mps) {
        m_a -= e.qe;
        if ((m_a & 0x8000) == 0) {
            // If the remainder is smaller than qe, the two bits trade subintervals, so the
            // likelier one keeps the larger.
            if (m_a < e.qe)
                m_a = e.qe;
            else
                m_c += e.qe;
            cx = static_cast<Context>((e.nmps << 1) | mps);
            RenormE();
        } else {
            m_c += e.qe;
        }
    } else {
        m_a -= e.qe;
        if (m_a < e.qe)
            m_c += e.qe;
        else
            m_a = e.qe;
        const unsigned newMps = e.switchMps ? 1 - mps : mps;
        cx = static_cast<Context>((e.nlps << 1) | newMps);
        RenormE();
    }
}

void MQEncoder::Flush()
{
    // Sets as many low bits of C as the interval allows, so the decoder
    // needs the fewest bytes.
    const std::uint32_t tempC = m_c + m_a;
    m_c |= 0xFFFF;
    if (m_c >= tempC)
        m_c -= 0x8000;
    m_c <<= m_ct;
    ByteOut();
    m_c <<= m_ct;
    ByteOut();
    // A pending 0xFF already serves as the marker's first byte.
    if (m_b != 0xFF)
        Emit(0xFF);
    Emit(0xAC);
    Emit(0); // commits the marker; the placeholder is never written
    m_haveB = false;
}

// Template 0 with the nominal adaptive pixels (3,-1), (-3,-1), (2,-2), (-2,-2).
const std::int8_t GenericRegionEncoder::kAdaptivePixels[8] = {3, -1, -3, -1, 2, -2, -2, -2};

GenericRegionEncoder::GenericRegionEncoder(std::uint32_t width) : m_width(width), m_contexts(1u << 16, 0)
{
    for (auto& row : m_rows)
        row.assign(static_cast<std::size_t>(width) + 2 * kMargin, 0);
}

void GenericRegionEncoder::AddRow(const std::uint8_t* row)
{
    // Shift the rows up: m_rows[0] is two above, m_rows[1] one above.
    std::swap(m_rows[0], m_rows[1]);
    // Swapped in this order, buffers a, b, c become b, c, a, and the oldest is overwritten with
    // the new row.
    std::swap(m_rows[1], m_rows[2]);
    std::uint8_t* cur = m_rows[2].data() + kMargin;
    for (std::uint32_t x = 0; x < m_width; ++x)
        cur[x] = (row[x >> 3] >> (7 - (x & 7))) & 1;

    const std::uint8_t* up2 = m_rows[0].data() + kMargin;
    const std::uint8_t* up1 = m_rows[1].data() + kMargin;
    // Signed, so that x - 1 at x = 0 reaches the left margin rather than wrapping.
    for (std::int64_t x = 0; x < m_width; ++x) {
        // Pixels to the right of x in the current row are not coded yet:
        // the context reads only those to its left.
        unsigned ctx = cur[x - 1];
        ctx |= cur[x - 2] << 1;
        ctx |= cur[x - 3] << 2;
        ctx |= cur[x - 4] << 3;
        ctx |= up1[x + 3] << 4; // adaptive pixel 1
        ctx |= up1[x + 2] << 5;
        ctx |= up1[x + 1] << 6;
        ctx |= up1[x] << 7;
        ctx |= up1[x - 1] << 8;
        ctx |= up1[x - 2] << 9;
        ctx |= up1[x - 3] << 10; // adaptive pixel 2
        ctx |= up2[x + 2] << 11; // adaptive pixel 3
        ctx |= up2[x + 1] << 12;
        ctx |= up2[x] << 13;
        ctx |= up2[x - 1] << 14;
        ctx |= up2[x - 2] << 15; // adaptive pixel 4
        m_coder.Encode(m_contexts[ctx], cur[x]);
    }
}

const std::vector<std::uint8_t>& GenericRegionEncoder::Finish()
{
    // A second flush would append another marker, so repeated calls skip it.
    if (!m_finished) {
        m_coder.Flush();
        m_finished = true;
    }
    return m_coder.Bytes();
}

} // namespace ImagingKit
} // namespace Platform
} // namespace Corvanta
