// PNG and TIFF predictors of the LZW and Flate filters.

#include "DOD/COS/Filter/Filter.h"
#include "DOD/COS/Object.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace COS {
namespace Filter {

namespace {

inline unsigned char Paeth(int left, int above, int upperLeft)
{
    const int p = left + above - upperLeft;
    const int pa = std::abs(p - left);
    const int pb = std::abs(p - above);
    const int pc = std::abs(p - upperLeft);
    if (pa <= pb && pa <= pc)
        return static_cast<unsigned char>(left);
    if (pb <= pc)
        return static_cast<unsigned char>(above);
    return static_cast<unsigned char>(upperLeft);
}

// Undoes one PNG filter type on `row` (`length` bytes), `prior` being the
// decoded row above. Types outside 0..4 are the caller's concern.
void DecodeRow(int type, unsigned char* row, const unsigned char* prior, unsigned long length, unsigned long bpp)
{
    switch (type) {
    case 1:
        PNGSubDecode(row, length, bpp);
        break;
    case 2:
        PNGUpDecode(row, prior, length);
        break;
    case 3:
        PNGAverageDecode(row, prior, length, bpp);
        break;
    case 4:
        PNGPaethDecode(row, prior, length, bpp);
        break;
    default:
        break;
    }
}

// TIFF predictor 2 on one row of `columns` pixels of `colors` components
// of `bits` bits each: every component adds the one a pixel before it.
void TiffRow(unsigned char* row, std::size_t rowBytes, std::uint64_t columns, int colors, int bits)
{
    const std::size_t stride = static_cast<std::size_t>(colors);
    if (bits == 8) {
        for (std::size_t i = stride; i < rowBytes; ++i)
            row[i] = static_cast<unsigned char>(row[i] + row[i - stride]);
        return;
    }
    if (bits == 16) {
        for (std::size_t i = stride; i < rowBytes / 2; ++i) {
            const unsigned v = ((unsigned(row[2 * i]) << 8) | row[2 * i + 1]) +
                               ((unsigned(row[2 * (i - stride)]) << 8) | row[2 * (i - stride) + 1]);
            row[2 * i] = static_cast<unsigned char>(v >> 8);
            row[2 * i + 1] = static_cast<unsigned char>(v);
        }
        return;
    }
    // 1, 2 or 4 bits: components packed most significant first.
    const unsigned mask = (1u << bits) - 1;
    const std::uint64_t count = columns * static_cast<std::uint64_t>(colors);
    auto get = [&](std::uint64_t k) {
        const std::uint64_t bit = k * static_cast<std::uint64_t>(bits);
        const int shift = 8 - bits - static_cast<int>(bit % 8);
        return (row[bit / 8] >> shift) & mask;
    };
    for (std::uint64_t k = stride; k < count; ++k) {
        const unsigned v = (get(k) + get(k - stride)) & mask;
        const std::uint64_t bit = k * static_cast<std::uint64_t>(bits);
        const int shift = 8 - bits - static_cast<int>(bit % 8);
        unsigned char& b = row[bit / 8];
        b = static_cast<unsigned char>((b & ~(mask << shift)) | (v << shift));
    }
}

} // namespace

void PNGSubEncode(unsigned char* row, unsigned long length, unsigned long bpp)
{
    for (unsigned long i = length; i-- > bpp;)
        row[i] = static_cast<unsigned char>(row[i] - row[i - bpp]);
}

void PNGSubDecode(unsigned char* row, unsigned long length, unsigned long bpp)
{
    for (unsigned long i = bpp; i < length; ++i)
        row[i] = static_cast<unsigned char>(row[i] + row[i - bpp]);
}

void PNGUpEncode(unsigned char* row, const unsigned char* prior, unsigned long length)
{
    for (unsigned long i = 0; i < length; ++i)
        row[i] = static_cast<unsigned char>(row[i] - prior[i]);
}

void PNGUpDecode(unsigned char* row, const unsigned char* prior, unsigned long length)
{
    for (unsigned long i = 0; i < length; ++i)
        row[i] = static_cast<unsigned char>(row[i] + prior[i]);
}

void PNGAverageDecode(unsigned char* row, const unsigned char* prior, unsigned long length, unsigned long bpp)
{
    for (unsigned long i = 0; i < length; ++i) {
        const unsigned left = i >= bpp ? row[i - bpp] : 0;
        row[i] = static_cast<unsigned char>(row[i] + ((left + prior[i]) >> 1));
    }
}

void PNGPaethDecode(unsigned char* row, const unsigned char* prior, unsigned long length, unsigned long bpp)
{
    for (unsigned long i = 0; i < length; ++i) {
        if (i < bpp)
            row[i] = static_cast<unsigned char>(row[i] + prior[i]);
        else
            row[i] = static_cast<unsigned char>(row[i] + Paeth(row[i - bpp], prior[i], prior[i - bpp]));
    }
}

void PredictorEncode(Std::String&, ObjectPtr&, unsigned int, unsigned int, unsigned char) {}

void PredictorDecode(Std::String& data, ConstObjectPtr decodeParms, const IndirectObjectSource* document)
{
    if (!decodeParms)
        return;
    const DocPtr doc(document);
    const Object* params = decodeParms.get();
    const std::int64_t predictor = GetIntParam(params, "Predictor", 1, doc);
    if (predictor == 1)
        return;
    if (predictor != 2 && (predictor < 10 || predictor > 15))
        throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE, predictor);
    const std::int64_t colors = GetIntParam(params, "Colors", 1, doc);
    if (colors < 1 || colors > 0xFFFF)
        throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE, colors);
    const std::int64_t bits = GetIntParam(params, "BitsPerComponent", 8, doc);
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16)
        throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE, bits);
    const std::int64_t columns = GetIntParam(params, "Columns", 1, doc);
    // Rows wider than 2^32 bytes are damage, not images.
    if (columns < 1 || columns > (std::int64_t(1) << 32))
        throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE, columns);

    const std::uint64_t rowBits =
        static_cast<std::uint64_t>(columns) * static_cast<std::uint64_t>(colors) * static_cast<std::uint64_t>(bits);
    const std::uint64_t rowBytes64 = (rowBits + 7) / 8;
    if (rowBytes64 > 0xFFFFFFFFull)
        throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE);
    const std::size_t rowBytes = static_cast<std::size_t>(rowBytes64);
    const std::size_t n = data.size();

    if (predictor == 2) {
        if (columns == 1 || n < rowBytes)
            return;
        unsigned char* p = reinterpret_cast<unsigned char*>(&data[0]);
        for (std::size_t at = 0; n - at >= rowBytes; at += rowBytes)
            TiffRow(p + at, rowBytes, static_cast<std::uint64_t>(columns), static_cast<int>(colors),
                    static_cast<int>(bits));
        return;
    }

    const unsigned long bpp = static_cast<unsigned long>((colors * bits + 7) / 8);
    const std::size_t encodedRow = rowBytes + 1;
    // A bad tag with Predictor 15 is found before any byte changes.
    if (predictor == 15) {
        for (std::size_t at = 0; at < n; at += encodedRow) {
            const unsigned char tag = static_cast<unsigned char>(data[at]);
            if (tag > 4)
                throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE, tag);
        }
    }
    if (n == 0)
        return;
    // The row above the first one: zeros, but never more of them than the
    // first row can hold, whatever width the parameters claim.
    const std::vector<unsigned char> zeroRow(std::min(rowBytes, n), 0);
    unsigned char* p = reinterpret_cast<unsigned char*>(&data[0]);
    std::size_t out = 0; // end of the decoded rows, which precede the encoded ones
    for (std::size_t at = 0; at < n; at += encodedRow) {
        const std::size_t length = std::min(rowBytes, n - at - 1);
        int tag = p[at];
        if (tag > 4)
            tag = static_cast<int>(predictor - 10);
        std::memmove(p + out, p + at + 1, length);
        const unsigned char* prior = out == 0 ? zeroRow.data() : p + out - rowBytes;
        DecodeRow(tag, p + out, prior, static_cast<unsigned long>(length), bpp);
        out += length;
    }
    data.resize(out);
}

} // namespace Filter
} // namespace COS
} // namespace DOD
} // namespace Corvanta
