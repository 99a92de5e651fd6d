#pragma once
// Moving image samples between the packed layout of PDF image data and the
// forms the image colour conversion works with: doubles for a colour
// transform, packed samples of another depth, one raw byte per sample, and
// indices expanded through a converted palette.
//
// Packed layout: rows at a byte stride of at least ceil(width * n * bits / 8)
// (a stride of 0 stands for that least one), the n components of a pixel
// interleaved, 1-, 2- and 4-bit samples packed from the most significant bit,
// 16-bit samples high byte first. A region is columns x .. x + count - 1 of
// rows y .. y + rows - 1; its destination holds the region only, region row j
// at j * destination stride.
//
// The source's length travels with every call: nothing beyond it is read,
// and samples the data do not hold (a short or truncated image) read as 0.
// Only the region is touched, so a band of a large image costs the band.
//
// Every routine checks its arguments before it writes anything and throws
// DOD::Error: ERR_WRONG_PARAM or ERR_SMALL_BUFFER (the offending value as the
// extra value where there is one). Sizes are computed in 64 bits.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

// Whether `bits` is a depth of PDF image samples: 1, 2, 4, 8 or 16.
inline bool IsSampleDepth(std::uint32_t bits)
{
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16;
}

// The samples of columns x .. x + count - 1 of one source row (`row`, of
// which `rowLength` bytes may be read) as count * n doubles, pixel after
// pixel: Dmin + s * (Dmax - Dmin) / max with a Decode array (two values per
// component), s / max without; then clipped to a range array (lo, hi per
// component) when one is given (lo > hi is ERR_WRONG_PARAM).
void SamplesIntToDouble(const std::uint32_t width, const std::uint32_t x, const std::uint32_t count,
                        const std::uint32_t n, const std::vector<double>& decode, const std::vector<double>& range,
                        const std::uint8_t bits, const std::uint32_t stride, const std::uint8_t* row,
                        const std::size_t rowLength, double* out, const std::size_t outCapacity);

// The samples of columns x .. x + count - 1 of one source row as count * n
// 16-bit values, pixel after pixel, each sample s of component k replaced by
// tables[(k << bits) + s] (n tables of 2^bits entries, one after another).
// ERR_SMALL_BUFFER for tables shorter than that.
void SamplesIntToTable16(const std::uint32_t width, const std::uint32_t x, const std::uint32_t count,
                         const std::uint32_t n, const std::vector<std::uint16_t>& tables, const std::uint8_t bits,
                         const std::uint32_t stride, const std::uint8_t* row, const std::size_t rowLength,
                         std::uint16_t* out, const std::size_t outCapacity);

// count * n doubles written as one packed row at `bits` (1, 2, 4, 8 or 16):
// without a range array each value is clamped to [0, 1] and scaled to the
// depth's maximum; with one, (v - lo) / (hi - lo) is scaled. Results are
// rounded to the nearest integer and kept within the depth (a transform's
// 100.0001 per cent is full ink, not a wrapped byte). NaN writes 0.
void SamplesDoubleToInt(const std::uint32_t count, const std::uint32_t n, const std::vector<double>& range,
                        const double* values, const std::uint8_t bits, const std::uint32_t stride, std::uint8_t* out,
                        const std::size_t outCapacity);

// The region at depth `targetBits`, same components, no colour management:
// deeper samples are scaled exactly (a 2-bit 1 becomes 85 at 8 bits),
// shallower ones rounded, and a Decode array is applied (clamped to [0, 1])
// when given. Whole rows of equal depth and stride are copied as blocks.
void SamplesIntToInt(const std::uint32_t width, const std::uint32_t height, const std::uint32_t x,
                     const std::uint32_t count, const std::uint32_t y, const std::uint32_t rows, const std::uint8_t n,
                     const std::vector<double>& decode, const std::uint8_t bits, std::uint32_t sourceStride,
                     const std::uint8_t* source, const std::size_t sourceLength, const std::uint8_t targetBits,
                     std::uint32_t destinationStride, std::uint8_t* destination, const std::size_t destinationLength);

// The region's raw sample values, one byte each (a 2-bit 3 stays 3; 16-bit
// samples keep their high byte). The Decode array and target depth are
// checked as by SamplesIntToInt and otherwise ignored.
void SamplesIntExactlyToInt8(const std::uint32_t width, const std::uint32_t height, const std::uint32_t x,
                             const std::uint32_t count, const std::uint32_t y, const std::uint32_t rows,
                             const std::uint8_t n, const std::vector<double>& decode, const std::uint8_t bits,
                             std::uint32_t sourceStride, const std::uint8_t* source, const std::size_t sourceLength,
                             const std::uint8_t targetBits, std::uint32_t destinationStride, std::uint8_t* destination,
                             const std::size_t destinationLength);

// Each index (1, 2, 4 or 8 bits) of the region replaced by its palette
// entry of m samples at `targetBits` (8 or 16); an index past the last entry
// takes the last. ERR_SMALL_BUFFER for a palette of no entries.
void SamplesIndexToInt(const std::uint32_t width, const std::uint32_t height, const std::uint32_t x,
                       const std::uint32_t count, const std::uint32_t y, const std::uint32_t rows,
                       const std::uint8_t bits, std::uint32_t sourceStride, const std::uint8_t* source,
                       const std::size_t sourceLength, const std::uint8_t* palette, const std::uint32_t entries,
                       const std::uint8_t m, const std::uint8_t targetBits, std::uint32_t destinationStride,
                       std::uint8_t* destination, const std::size_t destinationLength);

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
