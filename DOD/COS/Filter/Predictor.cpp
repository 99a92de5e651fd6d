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

// The PNG Paeth predictor: of the three neighbours it takes the one nearest to left + above -
// upperLeft. It works in int because that estimate may be negative or above 255. With left 10,
// above 20 and upperLeft 15 the estimate is 15, the distances are 5, 5 and 0, and upperLeft is
// returned.
inline unsigned char Paeth(int left, int above, int upperLeft)
{
    const int p = left + above - upperLeft;
    const int pa = std::abs(p - left);
    const int pb = std::abs(p - above);
    const int pc = std::abs(p - upperLeft);
    // Ties go to left, then above, then upperLeft. PNG fixes this order; another one would decode
    // some bytes wrongly.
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
    // Type 0 stores the bytes as they are, so there is nothing to undo.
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
        // Going forwards, row[i - stride] is already decoded when it is added. The first pixel has
        // nothing before it and stays as it is.
        for (std::size_t i = stride; i < rowBytes; ++i)
            row[i] = static_cast<unsigned char>(row[i] + row[i - stride]);
        return;
    }
    if (bits == 16) {
        // Here i counts components, not bytes, each stored high byte first. The carry has to reach
        // the high byte: 0x00FF plus 0x0002 gives 0x0101. A sum past 0xFFFF wraps, as the casts
        // drop the upper bits.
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
    // Counts real components only, so padding bits at the end of the row keep their value.
    const std::uint64_t count = columns * static_cast<std::uint64_t>(colors);
    // Reads component k. With 4 bits, k = 2 starts at bit 8 and has shift 4, the high half of byte
    // 1; k = 3 starts at bit 12 and has shift 0, the low half. No component crosses a byte,
    // because 1, 2 and 4 divide 8.
    auto get = [&](std::uint64_t k) {
        const std::uint64_t bit = k * static_cast<std::uint64_t>(bits);
        const int shift = 8 - bits - static_cast<int>(bit % 8);
        return (row[bit / 8] >> shift) & mask;
    };
    for (std::uint64_t k = stride; k < count; ++k) {
        // The mask makes the sum wrap within the component: with 2 bits, 3 + 2 gives 1. Below,
        // only this component's bits are replaced, as the byte also holds its neighbours.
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
    // Runs from the end to the front, so that row[i - bpp] still has its original value when it is
    // subtracted. A row of at most bpp bytes is left unchanged.
    for (unsigned long i = length; i-- > bpp;)
        row[i] = static_cast<unsigned char>(row[i] - row[i - bpp]);
}

void PNGSubDecode(unsigned char* row, unsigned long length, unsigned long bpp)
{
    // Runs forwards, unlike PNGSubEncode, because each byte needs the decoded value of the one bpp
    // before it.
    for (unsigned long i = bpp; i < length; ++i)
        row[i] = static_cast<unsigned char>(row[i] + row[i - bpp]);
}

void PNGUpEncode(unsigned char* row, const unsigned char* prior, unsigned long length)
{
    // The difference wraps modulo 256 and PNGUpDecode wraps back: 5 - 10 is stored as 251, and 251
    // + 10 gives 5 again.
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
        // The sum is halved before it is cut to 8 bits, so no carry is lost: 200 and 100 give 150,
        // where a sum cut first would give 22.
        row[i] = static_cast<unsigned char>(row[i] + ((left + prior[i]) >> 1));
    }
}

void PNGPaethDecode(unsigned char* row, const unsigned char* prior, unsigned long length, unsigned long bpp)
{
    for (unsigned long i = 0; i < length; ++i) {
        // With left and upper left taken as 0, Paeth would return the byte above, so the first
        // pixel adds that directly.
        if (i < bpp)
            row[i] = static_cast<unsigned char>(row[i] + prior[i]);
        else
            row[i] = static_cast<unsigned char>(row[i] + Paeth(row[i - bpp], prior[i], prior[i - bpp]));
    }
}

void PredictorEncode(Std::String&, ObjectPtr&, unsigned int, unsigned int, unsigned char) {}

namespace {

// The predictor parameters, checked; Predictor 1 when there are none.
struct Params {
    std::int64_t predictor = 1;
    std::int64_t colors = 1;
    std::int64_t bits = 8;
    std::int64_t columns = 1;
    std::size_t rowBytes = 0;
};

// Throws on values out of range, so both decoders can size their rows from the result without
// checks of their own. Without parameters, or with Predictor 1, it returns early: rowBytes stays 0
// and the remaining parameters are not looked at.
Params ReadParams(const ConstObjectPtr& decodeParms, const IndirectObjectSource* document)
{
    Params p;
    if (!decodeParms)
        return p;
    const DocPtr doc(document);
    const Object* params = decodeParms.get();
    p.predictor = GetIntParam(params, "Predictor", 1, doc);
    if (p.predictor == 1)
        return p;
    if (p.predictor != 2 && (p.predictor < 10 || p.predictor > 15))
        throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE, p.predictor);
    p.colors = GetIntParam(params, "Colors", 1, doc);
    if (p.colors < 1 || p.colors > 0xFFFF)
        throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE, p.colors);
    p.bits = GetIntParam(params, "BitsPerComponent", 8, doc);
    if (p.bits != 1 && p.bits != 2 && p.bits != 4 && p.bits != 8 && p.bits != 16)
        throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE, p.bits);
    p.columns = GetIntParam(params, "Columns", 1, doc);
    // Rows wider than 2^32 bytes are damage, not images.
    if (p.columns < 1 || p.columns > (std::int64_t(1) << 32))
        throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE, p.columns);

    // Cannot overflow: the limits above keep the product below 2^52.
    const std::uint64_t rowBits = static_cast<std::uint64_t>(p.columns) * static_cast<std::uint64_t>(p.colors) *
                                  static_cast<std::uint64_t>(p.bits);
    // Rows are padded to whole bytes: 10 columns of one 1-bit component are 10 bits and take 2
    // bytes.
    const std::uint64_t rowBytes64 = (rowBits + 7) / 8;
    // Keeps the row length within 32 bits, so the later casts to unsigned long lose nothing where
    // that type has 32 bits.
    if (rowBytes64 > 0xFFFFFFFFull)
        throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE);
    p.rowBytes = static_cast<std::size_t>(rowBytes64);
    return p;
}

} // namespace

// Decodes in place. PNG data ends up shorter by one tag byte per row, while TIFF data keeps its
// size. PredictorPieces does the same work for data that arrives in parts.
void PredictorDecode(Std::String& data, ConstObjectPtr decodeParms, const IndirectObjectSource* document)
{
    const Params params = ReadParams(decodeParms, document);
    const std::int64_t predictor = params.predictor, colors = params.colors, bits = params.bits,
                       columns = params.columns;
    if (predictor == 1)
        return;
    const std::size_t rowBytes = params.rowBytes;
    const std::size_t n = data.size();

    if (predictor == 2) {
        // With one column no pixel has another before it in its row, so there is nothing to add.
        // Data shorter than one row is left as it is.
        if (columns == 1 || n < rowBytes)
            return;
        unsigned char* p = reinterpret_cast<unsigned char*>(&data[0]);
        // `at` never passes n, so the unsigned difference cannot wrap. An incomplete last row
        // stays as it came.
        for (std::size_t at = 0; n - at >= rowBytes; at += rowBytes)
            TiffRow(p + at, rowBytes, static_cast<std::uint64_t>(columns), static_cast<int>(colors),
                    static_cast<int>(bits));
        return;
    }

    // Bytes from one pixel to the next, rounded up so that it is at least 1: one 1-bit component
    // gives 1, three 16-bit components give 6.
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
    // With rowBytes 4, the second row is read from offset 6 and put at offset 4, so writing never
    // overtakes reading.
    for (std::size_t at = 0; at < n; at += encodedRow) {
        // The last row may be cut short; a tag with nothing after it gives length 0.
        const std::size_t length = std::min(rowBytes, n - at - 1);
        int tag = p[at];
        // Only Predictor 10 to 14 can get here, as 15 was checked above. The declared predictor
        // replaces the bad tag: 12 gives type 2, Up.
        if (tag > 4)
            tag = static_cast<int>(predictor - 10);
        // Source and target may overlap, which memcpy does not allow.
        std::memmove(p + out, p + at + 1, length);
        // Only the last row can be short, so the row above is whole and starts rowBytes before
        // `out`.
        const unsigned char* prior = out == 0 ? zeroRow.data() : p + out - rowBytes;
        DecodeRow(tag, p + out, prior, static_cast<unsigned long>(length), bpp);
        out += length;
    }
    data.resize(out);
}

PredictorPieces::PredictorPieces(ConstObjectPtr decodeParms, const IndirectObjectSource* document, PieceSink take)
    : m_take(std::move(take))
{
    const Params p = ReadParams(decodeParms, document);
    m_predictor = static_cast<int>(p.predictor);
    // The row members are not needed then, as Put passes the bytes straight to the sink.
    if (m_predictor == 1)
        return;
    m_colors = static_cast<int>(p.colors);
    m_bits = static_cast<int>(p.bits);
    m_columns = static_cast<std::uint64_t>(p.columns);
    m_rowBytes = p.rowBytes;
    m_bpp = static_cast<unsigned long>((p.colors * p.bits + 7) / 8);
    // PNG rows carry their tag byte in front. The row grows as its bytes
    // come: damaged parameters may claim rows far wider than the data.
    m_rowSize = m_predictor == 2 ? m_rowBytes : m_rowBytes + 1;
}

// Decodes the `length` bytes held (a whole row, or the last part of one)
// and hands them over.
bool PredictorPieces::Row(std::size_t length)
{
    if (m_predictor == 2) {
        // Only whole rows are predicted; one column is its own value.
        if (length == m_rowBytes && m_columns != 1)
            TiffRow(m_row.data(), m_rowBytes, m_columns, m_colors, m_bits);
        return m_take(m_row.data(), length);
    }
    if (length == 0)
        return true;
    int tag = m_row[0];
    if (tag > 4) {
        // Unlike PredictorDecode, which checks the tags first, this meets a bad tag only when its
        // row is complete, after earlier rows have gone to the sink.
        if (m_predictor == 15)
            throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE, tag);
        tag = m_predictor - 10;
    }
    unsigned char* row = m_row.data() + 1;
    const unsigned long bytes = static_cast<unsigned long>(length - 1);
    // The row above the first one: zeros.
    if (m_prior.size() < bytes)
        m_prior.resize(bytes, 0);
    DecodeRow(tag, row, m_prior.data(), bytes, m_bpp);
    // Only a whole row can have another below it, so a short last one is not kept.
    if (bytes == m_rowBytes)
        std::memcpy(m_prior.data(), row, bytes);
    return m_take(row, bytes);
}

// Collects bytes until a whole row is held, however the input is cut up, and hands on each row as
// it is completed. False from the sink ends the call with the rest of this piece unread. End must
// follow the last call, or an incomplete row is lost.
bool PredictorPieces::Put(const unsigned char* bytes, std::size_t length)
{
    if (m_predictor == 1)
        return length == 0 || m_take(bytes, length);
    while (length > 0) {
        // m_held is below m_rowSize here, so n is at least 1 and the loop moves on.
        const std::size_t n = std::min(length, m_rowSize - m_held);
        if (m_row.size() < m_held + n)
            m_row.resize(m_held + n);
        std::memcpy(m_row.data() + m_held, bytes, n);
        m_held += n, bytes += n, length -= n;
        if (m_held == m_rowSize) {
            // Cleared before Row, which may throw, so that End does not hand on the same row
            // again. The bytes themselves stay in m_row.
            m_held = 0;
            if (!Row(m_rowSize))
                return false;
        }
    }
    return true;
}

// Hands on the part of a row still held. The sink's answer is not used, as nothing follows that it
// could stop. A second call finds m_held at 0 and does nothing.
void PredictorPieces::End()
{
    if (m_held > 0) {
        const std::size_t held = m_held;
        m_held = 0;
        Row(held);
    }
}

} // namespace Filter
} // namespace COS
} // namespace DOD
} // namespace Corvanta
