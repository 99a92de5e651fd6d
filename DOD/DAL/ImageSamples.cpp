/*
 * Converts rows of packed image samples between bit depths, into doubles and back, through 16-bit
 * tables and through a palette. Samples of less than 8 bits are packed from the high bit down,
 * 16-bit ones have their high byte first, and the components of a pixel lie side by side. The
 * public functions check their arguments before the first write, and those that read packed
 * samples go through SourceRows or CopyBlock, so source data that end early read as zeros. No
 * state is kept between calls.
 */
#include "DOD/DAL/ImageSamples.h"

#include "DOD/Util/Error.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

// The largest sample value of a depth: 1 for 1 bit, 15 for 4, 65535 for 16. The shift is done on
// 32 bits, so 16 does not overflow.
std::uint32_t MaxOf(std::uint8_t bits)
{
    return (std::uint32_t(1) << bits) - 1;
}

// Bytes of `pixels` pixels of n components at `bits`.
std::uint64_t RowBytes(std::uint64_t pixels, std::uint64_t n, std::uint64_t bits)
{
    // Adding 7 rounds a partly used last byte up: 5 pixels of 3 components at 4 bits are 60 bits,
    // and 67 / 8 gives 8 bytes.
    return (pixels * n * bits + 7) / 8;
}

// `index` counts samples from the start of the row, not pixels: component k of pixel p is p * n +
// k. Nothing is bounds-checked here; the caller must have a row long enough, which SourceRows
// provides.
std::uint32_t ReadSample(const std::uint8_t* row, std::uint64_t index, std::uint8_t bits)
{
    switch (bits) {
    case 8:
        return row[index];
    case 16:
        return (std::uint32_t(row[2 * index]) << 8) | row[2 * index + 1];
    default: {
        const std::uint64_t bit = index * bits;
        // Depths 1, 2 and 4 divide 8, so a sample never straddles two bytes. Sample 5 at 2 bits
        // starts at bit 10: byte 1, shifted right by 8 - 2 - 2 = 4, then masked with 3.
        return (row[bit / 8] >> (8 - bits - bit % 8)) & MaxOf(bits);
    }
    }
}

// Counterpart of ReadSample with the same layout. `value` is expected to fit the depth; higher
// bits are cut off, not clamped.
void WriteSample(std::uint8_t* row, std::uint64_t index, std::uint8_t bits, std::uint32_t value)
{
    switch (bits) {
    case 8:
        row[index] = static_cast<std::uint8_t>(value);
        return;
    case 16:
        row[2 * index] = static_cast<std::uint8_t>(value >> 8);
        row[2 * index + 1] = static_cast<std::uint8_t>(value);
        return;
    default: {
        const std::uint64_t bit = index * bits;
        const unsigned shift = static_cast<unsigned>(8 - bits - bit % 8);
        const std::uint8_t mask = static_cast<std::uint8_t>(MaxOf(bits) << shift);
        std::uint8_t& byte = row[bit / 8];
        // Only the bits of this sample change, since its neighbours share the byte. With 4 bits,
        // index 1 and value 9, a byte of 0xA0 becomes 0xA9. Bits behind the last sample of a row
        // therefore keep what the destination held before.
        byte = static_cast<std::uint8_t>((byte & ~mask) | ((value << shift) & mask));
        return;
    }
    }
}

// floor(value * max / span + 0.5) within 0 .. max; NaN gives 0. Multiplied
// before it is divided, so that 50 of a span of 100 is 127.5 exactly.
std::uint32_t Quantise(double value, std::uint32_t max, double span = 1)
{
    // Written as a negated test because NaN fails every comparison; `value <= 0` would let it
    // through to the cast below.
    if (!(value > 0))
        return 0;
    const double q = std::floor(value * max / span + 0.5);
    // Compared as a double before the cast, because converting a double beyond the 32-bit range is
    // undefined. Infinity also ends as max. A value of 0.5 with max 255 gives floor(128.0) = 128.
    return q >= max ? max : static_cast<std::uint32_t>(q);
}

// The rows of a source whose data may end early: a row the data hold in
// full is read in place; a short one is copied, padded with zeros, so that
// no read goes past the data.
class SourceRows {
public:
    // `needed`: the bytes of a row that are read (up to the region's end).
    SourceRows(const std::uint8_t* source, std::size_t length, std::uint32_t stride, std::uint64_t needed)
        : m_source(source), m_length(length), m_stride(stride), m_needed(needed)
    {
    }

    // The pointer is good for m_needed bytes only, and for a short row just until the next call,
    // which may refill the pad. With stride and needed both 4 and 10 bytes of data, row 2 starts
    // at 8 and yields two real bytes and two zeros; row 3 starts at 12 and is all zeros.
    const std::uint8_t* Row(std::uint64_t r)
    {
        const std::uint64_t offset = r * m_stride;
        // The offset is compared first because the subtraction is unsigned and would wrap for a
        // row that starts behind the data.
        if (offset <= m_length && m_length - offset >= m_needed)
            return m_source + offset;
        // Refilled in full each time, so no bytes of an earlier short row remain behind the copied
        // part.
        m_pad.assign(static_cast<std::size_t>(m_needed), 0);
        if (offset < m_length)
            std::memcpy(m_pad.data(), m_source + offset, static_cast<std::size_t>(m_length - offset));
        return m_pad.data();
    }

    // Whether row r is held in full.
    bool Whole(std::uint64_t r) const
    {
        const std::uint64_t offset = r * m_stride;
        return offset <= m_length && m_length - offset >= m_needed;
    }

private:
    // Borrowed, not copied: the caller's data must outlive this object.
    const std::uint8_t* m_source;
    std::uint64_t m_length;
    std::uint64_t m_stride;
    // May be less than the stride, so a last row that lacks only its trailing padding, or pixels
    // right of the region, still counts as held.
    std::uint64_t m_needed;
    std::vector<std::uint8_t> m_pad;
};

// The region checks shared by SamplesIntToInt and SamplesIntExactlyToInt8;
// fills in strides of 0 with the least row length.
void CheckRegion(const char* function, unsigned line, std::uint32_t width, std::uint32_t height, std::uint32_t x,
                 std::uint32_t count, std::uint32_t y, std::uint32_t rows, std::uint8_t n, std::uint8_t bits,
                 std::uint32_t& sourceStride, const std::uint8_t* source, std::uint8_t targetBits,
                 std::uint32_t& destinationStride, const std::uint8_t* destination, std::size_t destinationLength)
{
    // `function` and `line` come from the caller's CORVANTA_HERE, so an error names the public
    // function and not this helper. The failures share ERR_SMALL_BUFFER, except a null
    // destination, which is ERR_WRONG_PARAM.
    if (width == 0 || height == 0)
        throw Error(ERR_SMALL_BUFFER, function, line);
    // Summed in 64 bits: in 32 bits, x = 0xFFFFFFFF with count = 2 would wrap to 1 and pass.
    if (count == 0 || std::uint64_t(x) + count > width)
        throw Error(ERR_SMALL_BUFFER, function, line);
    if (rows == 0 || std::uint64_t(y) + rows > height)
        throw Error(ERR_SMALL_BUFFER, function, line);
    if (n == 0)
        throw Error(ERR_SMALL_BUFFER, function, line);
    if (!IsSampleDepth(bits))
        throw Error(ERR_SMALL_BUFFER, function, line, bits);
    const std::uint64_t sourceRow = RowBytes(width, n, bits);
    if (sourceStride != 0 && sourceStride < sourceRow)
        throw Error(ERR_SMALL_BUFFER, function, line, sourceStride);
    // The row length may become the stride further down, which has only 32 bits.
    if (sourceRow > UINT32_MAX)
        throw Error(ERR_SMALL_BUFFER, function, line, static_cast<std::int64_t>(sourceRow));
    if (!source)
        throw Error(ERR_SMALL_BUFFER, function, line);
    if (!IsSampleDepth(targetBits))
        throw Error(ERR_SMALL_BUFFER, function, line, targetBits);
    // The destination holds just the region, so its row is measured by `count` while the source
    // row is measured by `width`.
    const std::uint64_t targetRow = RowBytes(count, n, targetBits);
    if (destinationStride != 0 && destinationStride < targetRow)
        throw Error(ERR_SMALL_BUFFER, function, line, destinationStride);
    if (targetRow > UINT32_MAX)
        throw Error(ERR_SMALL_BUFFER, function, line, static_cast<std::int64_t>(targetRow));
    if (!destination)
        throw Error(ERR_WRONG_PARAM, function, line);
    // Written through the reference, so after this call the caller works with real strides and 0
    // no longer occurs.
    if (sourceStride == 0)
        sourceStride = static_cast<std::uint32_t>(sourceRow);
    if (destinationStride == 0)
        destinationStride = static_cast<std::uint32_t>(targetRow);
    // The last row is charged its full stride too, padding included. CopyBlock depends on this, as
    // it writes rows * stride bytes.
    if (std::uint64_t(destinationStride) * rows > destinationLength)
        throw Error(ERR_SMALL_BUFFER, function, line, static_cast<std::int64_t>(destinationLength));
}

// Whole rows of one depth and stride, copied as one block as far as the
// source holds them (the rest reads as zeros). True when it applied.
bool CopyBlock(std::uint32_t width, std::uint32_t count, std::uint32_t y, std::uint32_t rows, std::uint8_t bits,
               std::uint8_t targetBits, bool decode, std::uint32_t sourceStride, const std::uint8_t* source,
               std::size_t sourceLength, std::uint32_t destinationStride, std::uint8_t* destination)
{
    // No x is needed: the region checks made x + count <= width, so count == width implies x = 0.
    // The strides must match because padding bytes are copied along with the samples.
    if (bits != targetBits || decode || count != width || sourceStride != destinationStride)
        return false;
    const std::uint64_t first = std::uint64_t(y) * sourceStride;
    const std::uint64_t size = std::uint64_t(rows) * sourceStride;
    // With stride 10, y = 1, rows = 3 and 25 bytes of source, first is 10 and size 30, so 15 bytes
    // are copied and 15 zeroed. The test on `first` keeps the unsigned subtraction from wrapping.
    const std::uint64_t held = first >= sourceLength ? 0 : std::min<std::uint64_t>(size, sourceLength - first);
    // With nothing held, source + first may lie beyond the data, so the pointer is not even
    // formed.
    if (held)
        std::memcpy(destination, source + first, static_cast<std::size_t>(held));
    if (held < size)
        std::memset(destination + held, 0, static_cast<std::size_t>(size - held));
    return true;
}

} // namespace

// Handles a single row: `row` points at its start and x is applied inside it. Each sample s
// becomes low + s * (high - low) / max of its component's Decode pair, or s / max without one.
// With the pair 0 and 100 at 8 bits, 51 gives 20; a pair of 1 and 0 inverts the samples.
void SamplesIntToDouble(const std::uint32_t width, const std::uint32_t x, const std::uint32_t count,
                        const std::uint32_t n, const std::vector<double>& decode, const std::vector<double>& range,
                        const std::uint8_t bits, const std::uint32_t stride, const std::uint8_t* row,
                        const std::size_t rowLength, double* out, const std::size_t outCapacity)
{
    if (width == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (count == 0 || std::uint64_t(x) + count > width)
        throw Error(ERR_SMALL_BUFFER, CORVANTA_HERE);
    if (n == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (!decode.empty() && decode.size() != 2 * std::uint64_t(n))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(decode.size()));
    if (!range.empty() && range.size() != 2 * std::uint64_t(n))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(range.size()));
    if (!IsSampleDepth(bits))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, bits);
    // The stride is only checked, since no second row is ever read.
    if (stride != 0 && stride < RowBytes(width, n, bits))
        throw Error(ERR_SMALL_BUFFER, CORVANTA_HERE, stride);
    if (!row || !out)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const std::uint64_t values = std::uint64_t(count) * n;
    if (outCapacity < values)
        throw Error(ERR_SMALL_BUFFER, CORVANTA_HERE, static_cast<std::int64_t>(outCapacity));
    // The size check above guarantees complete pairs, so k + 1 exists. Reversed bounds are refused
    // because the clamp below needs low <= high; a reversed Decode pair is allowed.
    for (std::size_t k = 0; k < range.size(); k += 2) {
        if (range[k] > range[k + 1])
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    }

    const double max = MaxOf(bits);
    std::vector<double> low(n, 0.0), factor(n, 1.0 / max);
    if (!decode.empty()) {
        for (std::uint32_t k = 0; k < n; ++k) {
            low[k] = decode[2 * k];
            factor[k] = (decode[2 * k + 1] - decode[2 * k]) / max;
        }
    }
    // A stride of 0 will do because only row 0 is asked for. The bytes needed end at the last
    // requested pixel, not at the full width.
    SourceRows source(row, rowLength, 0, RowBytes(std::uint64_t(x) + count, n, bits));
    const std::uint8_t* samples = source.Row(0);
    const std::uint64_t first = std::uint64_t(x) * n;
    for (std::uint64_t i = 0; i < values; ++i) {
        const std::uint32_t k = static_cast<std::uint32_t>(i % n);
        double v = low[k] + ReadSample(samples, first + i, bits) * factor[k];
        // A Decode pair may reach outside the range, hence the clamp after mapping and not before.
        if (!range.empty())
            v = std::min(std::max(v, range[2 * k]), range[2 * k + 1]);
        out[i] = v;
    }
}

// `tables` holds one table of 2^bits entries per component, back to back, so component k starts at
// k << bits. At 4 bits with 3 components that is 48 entries, and sample 5 of component 2 reads
// entry 32 + 5 = 37.
void SamplesIntToTable16(const std::uint32_t width, const std::uint32_t x, const std::uint32_t count,
                         const std::uint32_t n, const std::vector<std::uint16_t>& tables, const std::uint8_t bits,
                         const std::uint32_t stride, const std::uint8_t* row, const std::size_t rowLength,
                         std::uint16_t* out, const std::size_t outCapacity)
{
    if (width == 0 || n == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (count == 0 || std::uint64_t(x) + count > width)
        throw Error(ERR_SMALL_BUFFER, CORVANTA_HERE);
    if (!IsSampleDepth(bits))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, bits);
    if (stride != 0 && stride < RowBytes(width, n, bits))
        throw Error(ERR_SMALL_BUFFER, CORVANTA_HERE, stride);
    if (!row || !out)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // This keeps each lookup in bounds without a test per sample, as a sample cannot exceed 2^bits
    // - 1. A larger table is accepted.
    if (tables.size() < (std::uint64_t(n) << bits))
        throw Error(ERR_SMALL_BUFFER, CORVANTA_HERE, static_cast<std::int64_t>(tables.size()));
    const std::uint64_t values = std::uint64_t(count) * n;
    if (outCapacity < values)
        throw Error(ERR_SMALL_BUFFER, CORVANTA_HERE, static_cast<std::int64_t>(outCapacity));

    SourceRows source(row, rowLength, 0, RowBytes(std::uint64_t(x) + count, n, bits));
    const std::uint8_t* samples = source.Row(0);
    const std::uint64_t first = std::uint64_t(x) * n;
    const std::uint16_t* table = tables.data();
    // Same result as the general loop, without its bit handling and its modulo per sample.
    // `values` is a multiple of n, so the inner loop ends exactly on the last one.
    if (bits == 8) {
        const std::uint8_t* in = samples + first;
        for (std::uint64_t i = 0; i < values; i += n)
            for (std::uint32_t k = 0; k < n; ++k)
                out[i + k] = table[(std::size_t(k) << 8) + in[i + k]];
        return;
    }
    for (std::uint64_t i = 0; i < values; ++i) {
        const std::uint32_t k = static_cast<std::uint32_t>(i % n);
        out[i] = table[(std::size_t(k) << bits) + ReadSample(samples, first + i, bits)];
    }
}

// The way back from SamplesIntToDouble, for one row: each component's range is spread over 0 to
// max and rounded. With the range -100 to 100 at 8 bits, 0 becomes 100 * 255 / 200 = 127.5, stored
// as 128. Without a range, 0 to 1 is assumed.
void SamplesDoubleToInt(const std::uint32_t count, const std::uint32_t n, const std::vector<double>& range,
                        const double* values, const std::uint8_t bits, const std::uint32_t stride, std::uint8_t* out,
                        const std::size_t outCapacity)
{
    if (count == 0 || n == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (!range.empty() && range.size() != 2 * std::uint64_t(n))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(range.size()));
    if (!values)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (!IsSampleDepth(bits))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, bits);
    const std::uint64_t rowLength = RowBytes(count, n, bits);
    if (stride != 0 && stride < rowLength)
        throw Error(ERR_SMALL_BUFFER, CORVANTA_HERE, stride);
    if (!out)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // Only the bytes of the one row are required, even when a longer stride was given.
    if (outCapacity < rowLength)
        throw Error(ERR_SMALL_BUFFER, CORVANTA_HERE, static_cast<std::int64_t>(outCapacity));

    const std::uint32_t max = MaxOf(bits);
    std::vector<double> low(n, 0.0), span(n, 1.0);
    if (!range.empty()) {
        for (std::uint32_t k = 0; k < n; ++k) {
            low[k] = range[2 * k];
            span[k] = range[2 * k + 1] - range[2 * k];
        }
    }
    const std::uint64_t total = std::uint64_t(count) * n;
    for (std::uint64_t i = 0; i < total; ++i) {
        const std::uint32_t k = static_cast<std::uint32_t>(i % n);
        double v = values[i];
        if (range.empty())
            v = std::min(v, 1.0);
        // A component whose range has no extent, or is reversed, is written as 0; Quantise divides
        // by the span and must not see 0. Values outside the range end at 0 or max there.
        WriteSample(out, i, bits, span[k] > 0 ? Quantise(v - low[k], max, span[k]) : 0);
    }
}

// Rescales a region to another depth, through Decode when there is one. It tries a block copy
// first, then a table of results for sources up to 8 bits, and computes sample by sample for
// 16-bit sources. The region lands at the start of the destination, not at x and y.
void SamplesIntToInt(const std::uint32_t width, const std::uint32_t height, const std::uint32_t x,
                     const std::uint32_t count, const std::uint32_t y, const std::uint32_t rows, const std::uint8_t n,
                     const std::vector<double>& decode, const std::uint8_t bits, std::uint32_t sourceStride,
                     const std::uint8_t* source, const std::size_t sourceLength, const std::uint8_t targetBits,
                     std::uint32_t destinationStride, std::uint8_t* destination, const std::size_t destinationLength)
{
    CheckRegion(CORVANTA_HERE, width, height, x, count, y, rows, n, bits, sourceStride, source, targetBits,
                destinationStride, destination, destinationLength);
    if (!decode.empty() && decode.size() != 2u * n)
        throw Error(ERR_SMALL_BUFFER, CORVANTA_HERE, static_cast<std::int64_t>(decode.size()));
    if (CopyBlock(width, count, y, rows, bits, targetBits, !decode.empty(), sourceStride, source, sourceLength,
                  destinationStride, destination))
        return;

    const std::uint32_t max = MaxOf(bits);
    const std::uint32_t targetMax = MaxOf(targetBits);
    std::vector<double> low(n, 0.0), factor(n, 0.0);
    // Does not run without a Decode array; low and factor are then never read.
    for (std::size_t k = 0; k < decode.size() / 2; ++k) {
        low[k] = decode[2 * k];
        factor[k] = (decode[2 * k + 1] - decode[2 * k]) / max;
    }
    // Each source value's result, when there are few enough of them.
    std::vector<std::uint32_t> lookup;
    // At most 256 entries per component. For 16-bit sources the table stays empty, which the
    // sample loop uses as its sign to compute directly.
    if (bits <= 8) {
        lookup.resize(std::size_t(n) << bits);
        for (std::uint32_t k = 0; k < n; ++k) {
            for (std::uint32_t s = 0; s <= max; ++s) {
                std::uint32_t q;
                // Without Decode, widening is exact because the smaller maximum divides the larger
                // one: 4 to 8 bits is s * 255 / 15 = 17 * s. Narrowing rounds to the nearest value
                // by doubling both sides: 8 to 4 bits turns 128 into (128 * 15 * 2 + 255) / 510 =
                // 8. With Decode, results below 0 become 0 in Quantise.
                if (!decode.empty())
                    q = Quantise(std::min(low[k] + s * factor[k], 1.0), targetMax);
                else if (bits <= targetBits)
                    q = static_cast<std::uint32_t>(std::uint64_t(s) * targetMax / max);
                else
                    q = static_cast<std::uint32_t>((std::uint64_t(s) * targetMax * 2 + max) / (2 * std::uint64_t(max)));
                lookup[(std::size_t(k) << bits) + s] = q;
            }
        }
    }
    SourceRows sourceRows(source, sourceLength, sourceStride, RowBytes(std::uint64_t(x) + count, n, bits));
    const std::uint64_t first = std::uint64_t(x) * n;
    const std::uint64_t total = std::uint64_t(count) * n;
    for (std::uint32_t j = 0; j < rows; ++j) {
        const std::uint8_t* row = sourceRows.Row(std::uint64_t(y) + j);
        std::uint8_t* target = destination + std::size_t(j) * destinationStride;
        // Reached when CopyBlock declined, for part of a row or for differing strides. The samples
        // need no change, so each row is still copied whole.
        if (bits == 8 && targetBits == 8 && decode.empty()) {
            std::memcpy(target, row + first, static_cast<std::size_t>(total));
            continue;
        }
        for (std::uint64_t i = 0; i < total; ++i) {
            const std::uint32_t k = static_cast<std::uint32_t>(i % n);
            const std::uint32_t s = ReadSample(row, first + i, bits);
            std::uint32_t q;
            // Past the table only 16-bit sources remain. Without Decode they are kept for a 16-bit
            // target and rounded otherwise: 32768 to 8 bits is (32768 * 255 * 2 + 65535) / 131070
            // = 128.
            if (!lookup.empty())
                q = lookup[(std::size_t(k) << bits) + s];
            else if (!decode.empty())
                q = Quantise(std::min(low[k] + s * factor[k], 1.0), targetMax);
            else if (targetBits == 16)
                q = s;
            else
                q = static_cast<std::uint32_t>((std::uint64_t(s) * targetMax * 2 + max) / (2 * std::uint64_t(max)));
            WriteSample(target, i, targetBits, q);
        }
    }
}

// Keeps the sample values instead of scaling them: a 4-bit 9 is stored as the byte 9, where
// SamplesIntToInt would give 153. The Decode array is ignored, and targetBits matters only to the
// checks and to a stride left at 0.
void SamplesIntExactlyToInt8(const std::uint32_t width, const std::uint32_t height, const std::uint32_t x,
                             const std::uint32_t count, const std::uint32_t y, const std::uint32_t rows,
                             const std::uint8_t n, const std::vector<double>&, const std::uint8_t bits,
                             std::uint32_t sourceStride, const std::uint8_t* source, const std::size_t sourceLength,
                             const std::uint8_t targetBits, std::uint32_t destinationStride, std::uint8_t* destination,
                             const std::size_t destinationLength)
{
    CheckRegion(CORVANTA_HERE, width, height, x, count, y, rows, n, bits, sourceStride, source, targetBits,
                destinationStride, destination, destinationLength);
    // One byte a sample, whatever depth was asked for.
    if (std::uint64_t(destinationStride) < std::uint64_t(count) * n)
        throw Error(ERR_SMALL_BUFFER, CORVANTA_HERE, destinationStride);
    // The depths are passed as 8 and 8 because the output is bytes whatever targetBits says.
    if (bits == 8 && CopyBlock(width, count, y, rows, 8, 8, false, sourceStride, source, sourceLength,
                               destinationStride, destination))
        return;
    SourceRows sourceRows(source, sourceLength, sourceStride, RowBytes(std::uint64_t(x) + count, n, bits));
    const std::uint64_t first = std::uint64_t(x) * n;
    const std::uint64_t total = std::uint64_t(count) * n;
    for (std::uint32_t j = 0; j < rows; ++j) {
        const std::uint8_t* row = sourceRows.Row(std::uint64_t(y) + j);
        std::uint8_t* target = destination + std::size_t(j) * destinationStride;
        if (bits == 8) {
            std::memcpy(target, row + first, static_cast<std::size_t>(total));
            continue;
        }
        for (std::uint64_t i = 0; i < total; ++i) {
            const std::uint32_t s = ReadSample(row, first + i, bits);
            // A 16-bit sample is cut to its high byte without rounding, so 0x12FF gives 0x12.
            target[i] = static_cast<std::uint8_t>(bits == 16 ? s >> 8 : s);
        }
    }
}

// Replaces each index by its palette entry. The palette must already be in the target's depth and
// byte order, with `entries` entries of m components; its length is not passed, so the caller
// answers for it.
void SamplesIndexToInt(const std::uint32_t width, const std::uint32_t height, const std::uint32_t x,
                       const std::uint32_t count, const std::uint32_t y, const std::uint32_t rows,
                       const std::uint8_t bits, std::uint32_t sourceStride, const std::uint8_t* source,
                       const std::size_t sourceLength, const std::uint8_t* palette, const std::uint32_t entries,
                       const std::uint8_t m, const std::uint8_t targetBits, std::uint32_t destinationStride,
                       std::uint8_t* destination, const std::size_t destinationLength)
{
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8)
        throw Error(ERR_SMALL_BUFFER, CORVANTA_HERE, bits);
    if (width == 0 || height == 0 || count == 0 || std::uint64_t(x) + count > width || rows == 0 ||
        std::uint64_t(y) + rows > height || m == 0 || !source || !destination)
        throw Error(ERR_SMALL_BUFFER, CORVANTA_HERE);
    const std::uint64_t sourceRow = RowBytes(width, 1, bits);
    if (sourceStride != 0 && sourceStride < sourceRow)
        throw Error(ERR_SMALL_BUFFER, CORVANTA_HERE, sourceStride);
    // An empty palette has to be refused here: entries - 1 below would wrap and the clamp would no
    // longer limit anything.
    if (!palette || entries == 0)
        throw Error(ERR_SMALL_BUFFER, CORVANTA_HERE);
    if (targetBits != 8 && targetBits != 16)
        throw Error(ERR_SMALL_BUFFER, CORVANTA_HERE, targetBits);
    const std::uint64_t targetRow = RowBytes(count, m, targetBits);
    if (destinationStride != 0 && destinationStride < targetRow)
        throw Error(ERR_SMALL_BUFFER, CORVANTA_HERE, destinationStride);
    if (sourceStride == 0)
        sourceStride = static_cast<std::uint32_t>(sourceRow);
    if (destinationStride == 0)
        destinationStride = static_cast<std::uint32_t>(targetRow);
    if (std::uint64_t(rows) * destinationStride > destinationLength)
        throw Error(ERR_SMALL_BUFFER, CORVANTA_HERE, static_cast<std::int64_t>(destinationLength));

    // Bytes per palette entry and per output pixel alike: 3 components at 16 bits make 6.
    const std::size_t entryBytes = std::size_t(m) * (targetBits / 8);
    SourceRows sourceRows(source, sourceLength, sourceStride, RowBytes(std::uint64_t(x) + count, 1, bits));
    for (std::uint32_t j = 0; j < rows; ++j) {
        const std::uint8_t* row = sourceRows.Row(std::uint64_t(y) + j);
        std::uint8_t* target = destination + std::size_t(j) * destinationStride;
        for (std::uint32_t i = 0; i < count; ++i) {
            // An index past the palette takes the last entry: with 10 entries, a 4-bit index of 13
            // reads entry 9. Indices padded in for short data are 0 and take the first.
            const std::uint32_t index = std::min(ReadSample(row, std::uint64_t(x) + i, bits), entries - 1);
            std::memcpy(target + std::size_t(i) * entryBytes, palette + std::size_t(index) * entryBytes, entryBytes);
        }
    }
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
