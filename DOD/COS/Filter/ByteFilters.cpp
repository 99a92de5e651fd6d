// ASCIIHex, ASCII85, RunLength and Flate, both directions.

#include "DOD/COS/Filter/Filter.h"
#include "DOD/COS/Filter/ScratchBuffer.h"
#include "DOD/COS/Syntax.h"

#include <zlib.h>

#include <cstring>
#include <limits>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace COS {
namespace Filter {

namespace {

// The digit's value, 0 to 15, for both letter cases; -1 for other bytes, which ASCIIHexDecode
// turns into an error.
int HexValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Makes sure `need` more bytes fit after `used` bytes of the buffer.
void Ensure(ScratchBuffer& buffer, std::size_t used, std::size_t need)
{
    if (need > std::numeric_limits<std::size_t>::max() - used)
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    // `used` must not exceed the buffer's size, or this subtraction wraps to a huge number and
    // nothing grows. One call may need several steps of growth.
    while (buffer.Size() - used < need)
        buffer.Grow();
}

// Replaces the data with the first `length` bytes of the buffer. The filters call it as their last
// step, so an exception on the way leaves the caller's data as they were.
void Assign(Std::String& data, const ScratchBuffer& buffer, std::size_t length)
{
    data.assign(reinterpret_cast<const char*>(buffer.Data()), length);
}

} // namespace

void ASCIIHexEncode(Std::String& data)
{
    static const char kDigits[] = "0123456789abcdef";
    const std::size_t n = data.size();
    if (n > std::numeric_limits<std::size_t>::max() / 2)
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    ScratchBuffer buffer(n * 2);
    unsigned char* out = buffer.Data();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char b = static_cast<unsigned char>(data[i]);
        out[2 * i] = static_cast<unsigned char>(kDigits[b >> 4]);
        out[2 * i + 1] = static_cast<unsigned char>(kDigits[b & 15]);
    }
    Assign(data, buffer, n * 2);
}

void ASCIIHexDecode(Std::String& data)
{
    const std::size_t n = data.size();
    // Two digits make one byte, and the extra byte is for an odd count: five digits need 5 / 2 + 1
    // = 3 bytes.
    ScratchBuffer buffer(n / 2 + 1);
    unsigned char* out = buffer.Data();
    std::size_t length = 0;
    // The first digit of a pair waits here, -1 when none does, so white space may stand between
    // the two: "4 1 7>" gives 0x41 and 0x70.
    int high = -1;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = data[i];
        if (IsWhiteSpace(c))
            continue;
        if (c == '>') {
            if (high >= 0)
                out[length++] = static_cast<unsigned char>(high << 4);
            // Cleared so that the test after the loop does not write the same digit a second time.
            high = -1;
            break;
        }
        const int v = HexValue(static_cast<unsigned char>(c));
        if (v < 0)
            throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE, static_cast<unsigned char>(c));
        if (high < 0) {
            high = v;
        } else {
            out[length++] = static_cast<unsigned char>((high << 4) | v);
            high = -1;
        }
    }
    // Without ">" a lone last digit ends the data as it would before ">":
    // as if a 0 followed it.
    if (high >= 0)
        out[length++] = static_cast<unsigned char>(high << 4);
    Assign(data, buffer, length);
}

void ASCII85Encode(Std::String& data)
{
    const std::size_t n = data.size();
    // Empty data stay empty: not even the "~>" is written.
    if (n == 0)
        return;
    if (n > (std::numeric_limits<std::size_t>::max() - 8) / 5 * 4)
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    // Worst case: five characters for each full group, five for a partial one (it uses at most
    // four) and two for "~>".
    ScratchBuffer buffer(n / 4 * 5 + 5 + 2);
    unsigned char* out = buffer.Data();
    std::size_t length = 0;
    const unsigned char* in = reinterpret_cast<const unsigned char*>(data.data());
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        std::uint32_t v = (std::uint32_t(in[i]) << 24) | (std::uint32_t(in[i + 1]) << 16) |
                          (std::uint32_t(in[i + 2]) << 8) | std::uint32_t(in[i + 3]);
        // Four zero bytes become the single character "z" instead of "!!!!!".
        if (v == 0) {
            out[length++] = 'z';
            continue;
        }
        // The remainders come lowest digit first, so the group is filled from its end.
        for (int k = 4; k >= 0; --k) {
            out[length + k] = static_cast<unsigned char>(v % 85 + 33);
            v /= 85;
        }
        length += 5;
    }
    const std::size_t rest = n - i;
    if (rest > 0) {
        // The rest is padded with zero bytes and only its first rest + 1 digits are kept. A lone
        // 0xFF gives v = 0xFF000000, whose digits start 81, 81, so "rr" is written. Zero bytes are
        // not shortened to "z" here, because that would decode to four bytes.
        unsigned char last[4] = {0, 0, 0, 0};
        std::memcpy(last, in + i, rest);
        std::uint32_t v = (std::uint32_t(last[0]) << 24) | (std::uint32_t(last[1]) << 16) |
                          (std::uint32_t(last[2]) << 8) | std::uint32_t(last[3]);
        unsigned char digits[5];
        for (int k = 4; k >= 0; --k) {
            digits[k] = static_cast<unsigned char>(v % 85 + 33);
            v /= 85;
        }
        std::memcpy(out + length, digits, rest + 1);
        length += rest + 1;
    }
    out[length++] = '~';
    out[length++] = '>';
    Assign(data, buffer, length);
}

void ASCII85Decode(Std::String& data)
{
    const std::size_t n = data.size();
    ScratchBuffer buffer(n + 4);
    std::size_t length = 0;
    std::uint32_t digits[5];
    int count = 0;

    // Decodes the pending group of `count` digits (2 to 5).
    auto flush = [&]() {
        // 64 bits are needed: five digits reach 85^5 - 1 = 4437053124. Missing digits count as 84,
        // the highest, to make up for those the encoder dropped. "rr" then gives 4278608874, whose
        // top byte is 0xFF again; with zeros in their place it would be 0xFE.
        std::uint64_t v = 0;
        for (int k = 0; k < 5; ++k)
            v = v * 85 + (k < count ? digits[k] : 84);
        if (v > 0xFFFFFFFFull)
            throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE, static_cast<std::int64_t>(v));
        const int bytes = count - 1;
        Ensure(buffer, length, 4);
        // Taken after Ensure, so that it points into the buffer as it is after any growth.
        unsigned char* out = buffer.Data() + length;
        for (int k = 0; k < bytes; ++k)
            out[k] = static_cast<unsigned char>(v >> (24 - 8 * k));
        length += static_cast<std::size_t>(bytes);
        count = 0;
    };

    for (std::size_t i = 0; i < n; ++i) {
        const char c = data[i];
        if (IsWhiteSpace(c))
            continue;
        // The data end at "~"; whatever follows, the ">" included, is not looked at.
        if (c == '~')
            break;
        if (c == 'z') {
            // "z" stands for a whole group, so it cannot come while digits of another are pending.
            if (count != 0)
                throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE);
            // One character becomes four bytes here, so many of them can outgrow the starting size
            // of n + 4.
            Ensure(buffer, length, 4);
            std::memset(buffer.Data() + length, 0, 4);
            length += 4;
            continue;
        }
        // Bytes from 128 up fail either way: as a signed char they are negative and below '!', as
        // an unsigned one they are above 'u'.
        if (c < '!' || c > 'u')
            throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE, static_cast<unsigned char>(c));
        digits[count++] = static_cast<std::uint32_t>(c - '!');
        if (count == 5)
            flush();
    }
    // A single digit has 85 values and cannot carry a byte, so a group of one is damage, not a
    // short ending.
    if (count == 1)
        throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE);
    if (count > 1)
        flush();
    Assign(data, buffer, length);
}

void RunLengthEncode(Std::String& data)
{
    const std::size_t n = data.size();
    const unsigned char* in = reinterpret_cast<const unsigned char*>(data.data());
    ScratchBuffer buffer(0);
    std::size_t length = 0;
    std::size_t i = 0;
    // Each turn writes a run of 2 to 128 equal bytes or a literal of 1 to 128 bytes. "abbb"
    // becomes 1 'a' 'b', then 255 'b', then the end mark 128.
    while (i < n) {
        std::size_t count = 1;
        while (i + count < n && count < 128 && in[i + count] == in[i])
            ++count;
        if (count >= 2) {
            Ensure(buffer, length, 2);
            // Counts of 2 to 128 give 255 down to 129, so a run never starts with 128, the end
            // mark. Literals use 0 to 127 for the same reason.
            buffer.Data()[length++] = static_cast<unsigned char>(257 - count);
            buffer.Data()[length++] = in[i];
            i += count;
            continue;
        }
        // A literal run ends before the second byte of an equal pair.
        std::size_t run = 1;
        while (i + run < n && run < 128 && in[i + run] != in[i + run - 1])
            ++run;
        Ensure(buffer, length, run + 1);
        buffer.Data()[length++] = static_cast<unsigned char>(run - 1);
        std::memcpy(buffer.Data() + length, in + i, run);
        length += run;
        i += run;
    }
    // The end mark is written for empty data too, which become the single byte 128.
    Ensure(buffer, length, 1);
    buffer.Data()[length++] = 128;
    Assign(data, buffer, length);
}

void RunLengthDecode(Std::String& data)
{
    const std::size_t n = data.size();
    const unsigned char* in = reinterpret_cast<const unsigned char*>(data.data());
    ScratchBuffer buffer(0);
    std::size_t length = 0;
    std::size_t i = 0;
    // Data without the end mark are accepted: decoding then stops at the end of the input. Bytes
    // after the mark are ignored.
    while (i < n) {
        const unsigned b = in[i++];
        if (b == 128)
            break;
        if (b > 128) {
            if (i >= n)
                throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE);
            // The reverse of the encoder's length byte: 255 repeats the next byte twice, 129
            // repeats it 128 times.
            const std::size_t count = 257 - b;
            Ensure(buffer, length, count);
            std::memset(buffer.Data() + length, in[i++], count);
            length += count;
        } else {
            const std::size_t count = b + 1;
            // A literal that is cut short is an error; its remaining bytes are not kept.
            if (n - i < count)
                throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE);
            Ensure(buffer, length, count);
            std::memcpy(buffer.Data() + length, in + i, count);
            length += count;
            i += count;
        }
    }
    Assign(data, buffer, length);
}

void FlateEncode(Std::String& data)
{
    // compressBound is the most that compress can produce for this size, so one call is enough and
    // no growing loop is needed.
    const uLong bound = compressBound(static_cast<uLong>(data.size()));
    ScratchBuffer buffer(bound);
    // On the way in this is the room in the buffer; compress replaces it with the number of bytes
    // written.
    uLongf length = static_cast<uLongf>(buffer.Size());
    const int rc =
        compress(buffer.Data(), &length, reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()));
    if (rc == Z_MEM_ERROR)
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    if (rc != Z_OK)
        throw Error(ERR_UNKNOWN, CORVANTA_HERE, rc);
    Assign(data, buffer, length);
}

void FlateDecode(Std::String& data)
{
    FlateDecode(data, false);
}

namespace {

// One zlib stream inflated into output spaces its caller gives, call by call.
class Inflater {
public:
    enum Step { MORE, END, DAMAGED };

    explicit Inflater(const Std::String& data) : m_inLeft(data.size())
    {
        // Zeroed allocator fields make zlib use its own memory functions, and no input is offered
        // until Next sets avail_in.
        std::memset(&m_z, 0, sizeof m_z);
        // zlib reads the caller's string in place, so it must live and stay unchanged as long as
        // Next is called. The pointer is set just once: zlib moves it on as it reads.
        m_z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        if (inflateInit(&m_z) != Z_OK)
            throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE);
    }
    ~Inflater() { inflateEnd(&m_z); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // The check value at the end is not computed.
    void SkipCheck() { inflateValidate(&m_z, 0); }
    std::size_t Produced() const { return m_produced; }
    // zlib's code for the damage met.
    int Damage() const { return m_damage; }

    // Inflates into `out` (`room` bytes), adding what it wrote to `got`.
    // MORE: go on (into more room when `got` filled it); END: the stream
    // ended or its input is used up (a stream cut short keeps what was
    // decoded); DAMAGED: damage after some output. Data that give nothing
    // at all are not Flate data.
    Step Next(unsigned char* out, std::size_t room, std::size_t& got)
    {
        // zlib counts in 32 bits: feed it in pieces.
        const uInt inChunk = static_cast<uInt>(std::min<std::size_t>(m_inLeft, 1u << 30));
        const uInt outChunk = static_cast<uInt>(std::min<std::size_t>(room, 1u << 30));
        m_z.avail_in = inChunk;
        m_z.next_out = out;
        m_z.avail_out = outChunk;
        const int rc = inflate(&m_z, Z_NO_FLUSH);
        // avail_in now holds what zlib left unread. The next call offers that part again, along
        // with any input beyond the chunk.
        m_inLeft -= inChunk - m_z.avail_in;
        got = outChunk - m_z.avail_out;
        m_produced += got;
        if (rc == Z_STREAM_END)
            return END;
        // With the output full, zlib may still hold bytes back even when the input is used up, so
        // go on. With room left, go on only if input remains and this call made progress;
        // Z_BUF_ERROR means it made none. Empty data end here with no output and no error.
        if (rc == Z_OK || rc == Z_BUF_ERROR)
            return m_z.avail_out == 0 || (m_inLeft != 0 && rc != Z_BUF_ERROR) ? MORE : END;
        if (rc == Z_MEM_ERROR)
            throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
        // Only a data error after some output counts as damage that leaves something to keep.
        // Other codes, such as a request for a preset dictionary, fail even after output.
        if (m_produced == 0 || rc != Z_DATA_ERROR)
            throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE, rc);
        m_damage = rc;
        return DAMAGED;
    }

private:
    z_stream m_z;
    std::size_t m_inLeft;
    std::size_t m_produced = 0;
    int m_damage = Z_OK;
};

} // namespace

void FlateDecode(Std::String& data, bool strict)
{
    ScratchBuffer buffer(0);
    Inflater inflater(data);
    for (;;) {
        const std::size_t produced = inflater.Produced();
        // Next must be given room: with none, avail_out would be 0 after each call, the answer
        // would stay MORE and the loop would not end.
        if (produced == buffer.Size())
            buffer.Grow();
        std::size_t got = 0;
        const Inflater::Step step = inflater.Next(buffer.Data() + produced, buffer.Size() - produced, got);
        if (step == Inflater::MORE)
            continue;
        // Damage part-way: what was decoded before it is kept, as other
        // readers do, unless the caller wants damage reported.
        if (step == Inflater::DAMAGED && strict)
            throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE, inflater.Damage());
        break;
    }
    // The data are replaced only now, when the inflater, which reads from them, is done.
    Assign(data, buffer, inflater.Produced());
}

bool FlateDecodeInPieces(const Std::String& data, ConstObjectPtr decodeParms, const IndirectObjectSource* document,
                         const PieceSink& take)
{
    // Inflated bytes pass through `rows` on their way to `take`; `data` itself is not changed.
    PredictorPieces rows(std::move(decodeParms), document, take);
    // The pieces go through a buffer of their own: this holds no scratch
    // buffer, whatever `take` does with the bytes. Nothing decoded is held,
    // so the output limit does not apply: the taker bounds what is read.
    std::vector<unsigned char> piece(std::size_t(1) << 16);
    Inflater inflater(data);
    // A wrong check value is damage after the last byte, which keeps every
    // byte anyway.
    inflater.SkipCheck();
    Inflater::Step step = Inflater::MORE;
    while (step == Inflater::MORE) {
        std::size_t got = 0;
        step = inflater.Next(piece.data(), piece.size(), got);
        // Bytes are handed on before `step` is looked at, so output that came with the end or with
        // damage still reaches the taker. A taker that wants no more counts as success, and End is
        // then not called.
        if (got > 0 && !rows.Put(piece.data(), got))
            return true;
    }
    rows.End();
    // False tells the caller that the bytes it took stop at damage. Data damaged before the first
    // byte do not get here: Next throws.
    return step != Inflater::DAMAGED;
}

} // namespace Filter
} // namespace COS
} // namespace DOD
} // namespace Corvanta
