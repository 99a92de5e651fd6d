// LZW: encoding through libtiff's codec, decoding by our own decoder.

#include "DOD/COS/Filter/Filter.h"
#include "DOD/COS/Filter/ScratchBuffer.h"
#include "DOD/COS/Filter/TiffStream.h"
#include "DOD/COS/Object.h"

#include <cstring>
#include <memory>

namespace Corvanta {
namespace DOD {
namespace COS {
namespace Filter {

namespace {

const int kClear = 256;
const int kEnd = 257;
const int kFirstFree = 258;
const int kTableSize = 4097;

// The state of one decoding: the code table, the bit reader and the sequence
// of the current code.
class LZWDecoder {
public:
    LZWDecoder(const unsigned char* input, std::size_t length, int earlyChange)
        : m_input(input), m_length(length), m_earlyChange(earlyChange)
    {
        // Roots have length 1; their prefix is the byte itself.
        for (int i = 0; i < 256; ++i)
            m_table[i] = Entry{1, static_cast<std::uint32_t>(i), static_cast<std::uint8_t>(i)};
        m_table[kClear] = Entry{0, 0, 0};
        m_table[kEnd] = Entry{0, 0, 0};
        Reset();
    }
    virtual ~LZWDecoder() = default;

    // Decodes everything into `buffer`, growing it as needed; returns the
    // number of bytes produced.
    std::size_t Run(ScratchBuffer& buffer)
    {
        std::size_t produced = 0;
        for (;;) {
            int code = ReadCode();
            if (code < 0 || code == kEnd)
                break;
            if (code == kClear) {
                Reset();
                continue;
            }
            if (m_nextCode >= kTableSize)
                Reset();
            if (!Expand(code))
                break;
            while (buffer.Size() - produced < m_seqLength)
                buffer.Grow();
            std::memcpy(buffer.Data() + produced, m_sequence, m_seqLength);
            produced += m_seqLength;
        }
        return produced;
    }

private:
    struct Entry {
        std::uint32_t length;
        std::uint32_t prefix;
        std::uint8_t last;
    };

    const unsigned char* m_input;
    std::size_t m_length;
    std::size_t m_pos = 0;
    int m_earlyChange;
    std::uint32_t m_bits = 0;
    int m_bitCount = 0;
    Entry m_table[kTableSize];
    int m_nextCode = kFirstFree;
    int m_codeWidth = 9;
    int m_prevCode = -1;
    std::uint8_t m_firstByte = 0;
    unsigned char m_sequence[kTableSize];
    std::uint32_t m_seqLength = 0;
    bool m_first = true;

    void Reset()
    {
        m_nextCode = kFirstFree;
        m_codeWidth = 9;
        m_seqLength = 0;
        m_prevCode = -1;
        m_first = true;
    }

    // The next code at the current width; -1 at the end of the data.
    int ReadCode()
    {
        while (m_bitCount < m_codeWidth) {
            if (m_pos >= m_length)
                return -1;
            m_bits = (m_bits << 8) | m_input[m_pos++];
            m_bitCount += 8;
        }
        m_bitCount -= m_codeWidth;
        return static_cast<int>((m_bits >> m_bitCount) & ((1u << m_codeWidth) - 1));
    }

    // Puts the sequence of `code` into m_sequence and adds the table entry;
    // false when the code cannot stand here (damage: decoding ends).
    bool Expand(int code)
    {
        if (code < 256) {
            m_sequence[0] = static_cast<unsigned char>(code);
            m_seqLength = 1;
        } else if (code < m_nextCode) {
            const Entry& e = m_table[code];
            std::uint32_t length = e.length;
            if (length == 0 || length > kTableSize)
                return false;
            int c = code;
            for (std::uint32_t i = length; i-- > 1;) {
                m_sequence[i] = m_table[c].last;
                c = static_cast<int>(m_table[c].prefix);
            }
            m_sequence[0] = static_cast<unsigned char>(c);
            m_seqLength = length;
        } else if (code == m_nextCode && !m_first) {
            // The previous sequence followed by its own first byte; it is
            // still in m_sequence.
            if (m_seqLength >= kTableSize)
                return false;
            m_sequence[m_seqLength] = m_sequence[0];
            ++m_seqLength;
        } else {
            // Beyond the table, or the next code right after a reset, when
            // there is no previous sequence to build it from.
            return false;
        }
        m_firstByte = m_sequence[0];
        if (m_first) {
            m_first = false;
        } else {
            Entry& e = m_table[m_nextCode];
            e.length = m_table[m_prevCode].length + 1;
            e.prefix = static_cast<std::uint32_t>(m_prevCode);
            e.last = m_firstByte;
            ++m_nextCode;
            const int next = m_nextCode + m_earlyChange;
            if (next == 512)
                m_codeWidth = 10;
            else if (next == 1024)
                m_codeWidth = 11;
            else if (next == 2048)
                m_codeWidth = 12;
        }
        m_prevCode = code;
        return true;
    }
};

} // namespace

void LZWEncode(Std::String& data)
{
    if (data.size() > 0xFFFFFFFFu)
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    // Room for the worst case, 12 bits per byte plus the clear and end codes.
    ScratchBuffer buffer(data.size() + data.size() / 2 + 64);
    const Util::Libtiff& lib = Util::GetLibtiff();
    auto input = std::make_shared<IO::ConstStringBuffer>(data);
    auto output = std::make_shared<IO::MemBuffer>(buffer.Data(), buffer.Size());
    TiffStream stream(input, output);
    stream.SetReadingOff();
    TIFF* tiff = stream.makeFileStream();
    if (!tiff)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    const std::uint32_t width = static_cast<std::uint32_t>(data.size());
    if (!lib.SetField(tiff, TIFFTAG_IMAGEWIDTH, width) || !lib.SetField(tiff, TIFFTAG_IMAGELENGTH, 1) ||
        !lib.SetField(tiff, TIFFTAG_BITSPERSAMPLE, 8) || !lib.SetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1) ||
        !lib.SetField(tiff, TIFFTAG_ROWSPERSTRIP, 1) || !lib.SetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW) ||
        !lib.SetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE) ||
        !lib.SetField(tiff, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB) ||
        !lib.SetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG))
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    if (lib.WriteEncodedStrip(tiff, 0, const_cast<char*>(data.data()), static_cast<tmsize_t>(data.size())) <= 0)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    // libtiff may hold the end of the strip until it is flushed.
    if (!lib.FlushData(tiff))
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    Std::String result(reinterpret_cast<const char*>(buffer.Data()), static_cast<std::size_t>(stream.BytesWritten()));
    data.swap(result);
}

void LZWDecode(Std::String& data, ConstObjectPtr decodeParms, const IndirectObjectSource* document)
{
    int earlyChange = 1;
    if (const ConstObjectPtr value = GetParam(decodeParms.get(), "EarlyChange", DocPtr(document))) {
        if (value->type == OBJ_NUMERIC) {
            // Only 0 and 1 are meaningful; anything else cannot make a code
            // width jump out of the table.
            const std::int64_t v = value->ToInt();
            earlyChange = static_cast<int>(v < -4096 ? -4096 : v > 4096 ? 4096 : v);
        }
    }
    ScratchBuffer buffer(0);
    auto decoder =
        std::make_unique<LZWDecoder>(reinterpret_cast<const unsigned char*>(data.data()), data.size(), earlyChange);
    const std::size_t produced = decoder->Run(buffer);
    data.assign(reinterpret_cast<const char*>(buffer.Data()), produced);
}

} // namespace Filter
} // namespace COS
} // namespace DOD
} // namespace Corvanta
