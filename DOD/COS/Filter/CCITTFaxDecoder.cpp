#include "DOD/COS/Filter/CCITTFaxDecoder.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace COS {
namespace Filter {

namespace {

// ---------------------------------------------------------------------------
// Code tables of ITU-T T.4, as bit patterns with their run lengths.

struct Code {
    const char* bits;
    int value;
};

const int kEOL = -2;

// clang-format off
const Code kWhiteCodes[] = {
    {"00110101", 0},     {"000111", 1},       {"0111", 2},         {"1000", 3},         {"1011", 4},
    {"1100", 5},         {"1110", 6},         {"1111", 7},         {"10011", 8},        {"10100", 9},
    {"00111", 10},       {"01000", 11},       {"001000", 12},      {"000011", 13},      {"110100", 14},
    {"110101", 15},      {"101010", 16},      {"101011", 17},      {"0100111", 18},     {"0001100", 19},
    {"0001000", 20},     {"0010111", 21},     {"0000011", 22},     {"0000100", 23},     {"0101000", 24},
    {"0101011", 25},     {"0010011", 26},     {"0100100", 27},     {"0011000", 28},     {"00000010", 29},
    {"00000011", 30},    {"00011010", 31},    {"00011011", 32},    {"00010010", 33},    {"00010011", 34},
    {"00010100", 35},    {"00010101", 36},    {"00010110", 37},    {"00010111", 38},    {"00101000", 39},
    {"00101001", 40},    {"00101010", 41},    {"00101011", 42},    {"00101100", 43},    {"00101101", 44},
    {"00000100", 45},    {"00000101", 46},    {"00001010", 47},    {"00001011", 48},    {"01010010", 49},
    {"01010011", 50},    {"01010100", 51},    {"01010101", 52},    {"00100100", 53},    {"00100101", 54},
    {"01011000", 55},    {"01011001", 56},    {"01011010", 57},    {"01011011", 58},    {"01001010", 59},
    {"01001011", 60},    {"00110010", 61},    {"00110011", 62},    {"00110100", 63},    {"11011", 64},
    {"10010", 128},      {"010111", 192},     {"0110111", 256},    {"00110110", 320},   {"00110111", 384},
    {"01100100", 448},   {"01100101", 512},   {"01101000", 576},   {"01100111", 640},   {"011001100", 704},
    {"011001101", 768},  {"011010010", 832},  {"011010011", 896},  {"011010100", 960},  {"011010101", 1024},
    {"011010110", 1088}, {"011010111", 1152}, {"011011000", 1216}, {"011011001", 1280}, {"011011010", 1344},
    {"011011011", 1408}, {"010011000", 1472}, {"010011001", 1536}, {"010011010", 1600}, {"011000", 1664},
    {"010011011", 1728},
};

const Code kBlackCodes[] = {
    {"0000110111", 0},      {"010", 1},             {"11", 2},              {"10", 3},
    {"011", 4},             {"0011", 5},            {"0010", 6},            {"00011", 7},
    {"000101", 8},          {"000100", 9},          {"0000100", 10},        {"0000101", 11},
    {"0000111", 12},        {"00000100", 13},       {"00000111", 14},       {"000011000", 15},
    {"0000010111", 16},     {"0000011000", 17},     {"0000001000", 18},     {"00001100111", 19},
    {"00001101000", 20},    {"00001101100", 21},    {"00000110111", 22},    {"00000101000", 23},
    {"00000010111", 24},    {"00000011000", 25},    {"000011001010", 26},   {"000011001011", 27},
    {"000011001100", 28},   {"000011001101", 29},   {"000001101000", 30},   {"000001101001", 31},
    {"000001101010", 32},   {"000001101011", 33},   {"000011010010", 34},   {"000011010011", 35},
    {"000011010100", 36},   {"000011010101", 37},   {"000011010110", 38},   {"000011010111", 39},
    {"000001101100", 40},   {"000001101101", 41},   {"000011011010", 42},   {"000011011011", 43},
    {"000001010100", 44},   {"000001010101", 45},   {"000001010110", 46},   {"000001010111", 47},
    {"000001100100", 48},   {"000001100101", 49},   {"000001010010", 50},   {"000001010011", 51},
    {"000000100100", 52},   {"000000110111", 53},   {"000000111000", 54},   {"000000100111", 55},
    {"000000101000", 56},   {"000001011000", 57},   {"000001011001", 58},   {"000000101011", 59},
    {"000000101100", 60},   {"000001011010", 61},   {"000001100110", 62},   {"000001100111", 63},
    {"0000001111", 64},     {"000011001000", 128},  {"000011001001", 192},  {"000001011011", 256},
    {"000000110011", 320},  {"000000110100", 384},  {"000000110101", 448},  {"0000001101100", 512},
    {"0000001101101", 576}, {"0000001001010", 640}, {"0000001001011", 704}, {"0000001001100", 768},
    {"0000001001101", 832}, {"0000001110010", 896}, {"0000001110011", 960}, {"0000001110100", 1024},
    {"0000001110101", 1088}, {"0000001110110", 1152}, {"0000001110111", 1216}, {"0000001010010", 1280},
    {"0000001010011", 1344}, {"0000001010100", 1408}, {"0000001010101", 1472}, {"0000001011010", 1536},
    {"0000001011011", 1600}, {"0000001100100", 1664}, {"0000001100101", 1728},
};

// Make-up codes of both colours for runs of 1792 and more, and the EOL.
const Code kSharedCodes[] = {
    {"00000001000", 1792},  {"00000001100", 1856},  {"00000001101", 1920},  {"000000010010", 1984},
    {"000000010011", 2048}, {"000000010100", 2112}, {"000000010101", 2176}, {"000000010110", 2240},
    {"000000010111", 2304}, {"000000011100", 2368}, {"000000011101", 2432}, {"000000011110", 2496},
    {"000000011111", 2560}, {"000000000001", kEOL},
};

// clang-format on

enum Mode { MODE_PASS, MODE_HORIZONTAL, MODE_V0, MODE_VR1, MODE_VL1, MODE_VR2, MODE_VL2, MODE_VR3, MODE_VL3 };

const Code kModeCodes[] = {
    {"0001", MODE_PASS},  {"001", MODE_HORIZONTAL}, {"1", MODE_V0},        {"011", MODE_VR1},     {"010", MODE_VL1},
    {"000011", MODE_VR2}, {"000010", MODE_VL2},     {"0000011", MODE_VR3}, {"0000010", MODE_VL3},
};

struct Entry {
    std::int8_t length = -1; // -1: no code starts with these bits
    std::int16_t value = 0;
};

// A lookup table indexed by the next `width` bits.
class Table {
public:
    explicit Table(int width) : m_width(width), m_entries(std::size_t(1) << width) {}

    template <std::size_t N> void Add(const Code (&codes)[N])
    {
        for (const Code& code : codes) {
            const int length = static_cast<int>(std::strlen(code.bits));
            unsigned prefix = 0;
            for (int i = 0; i < length; ++i)
                prefix = (prefix << 1) | unsigned(code.bits[i] == '1');
            const unsigned shift = static_cast<unsigned>(m_width - length);
            for (unsigned rest = 0; rest < (1u << shift); ++rest) {
                Entry& e = m_entries[(prefix << shift) | rest];
                e.length = static_cast<std::int8_t>(length);
                e.value = static_cast<std::int16_t>(code.value);
            }
        }
    }

    int Width() const { return m_width; }
    const Entry& operator[](unsigned index) const { return m_entries[index]; }

private:
    int m_width;
    std::vector<Entry> m_entries;
};

struct Tables {
    Table white{12};
    Table black{13};
    Table mode{7};
    Tables()
    {
        white.Add(kWhiteCodes);
        white.Add(kSharedCodes);
        black.Add(kBlackCodes);
        black.Add(kSharedCodes);
        mode.Add(kModeCodes);
    }
};

const Tables& GetTables()
{
    static const Tables tables;
    return tables;
}

// ---------------------------------------------------------------------------

class BitReader {
public:
    BitReader(const unsigned char* data, std::size_t length) : m_data(data), m_bits(std::uint64_t(length) * 8) {}

    std::uint64_t Left() const { return m_bits - m_pos; }

    // The next `n` bits (n <= 16), 0 bits beyond the end.
    unsigned Peek(int n) const
    {
        unsigned v = 0;
        std::uint64_t byte = m_pos >> 3;
        const int skip = static_cast<int>(m_pos & 7);
        // Three bytes cover any 16 bits from any bit position.
        std::uint32_t window = 0;
        for (int i = 0; i < 3; ++i, ++byte)
            window = (window << 8) | (byte < (m_bits >> 3) ? m_data[byte] : 0u);
        v = (window >> (24 - skip - n)) & ((1u << n) - 1);
        return v;
    }
    void Skip(std::uint64_t n) { m_pos = std::min(m_bits, m_pos + n); }
    std::uint64_t Position() const { return m_pos; }
    void SetPosition(std::uint64_t pos) { m_pos = std::min(m_bits, pos); }
    void AlignToByte() { Skip((8 - (m_pos & 7)) & 7); }

private:
    const unsigned char* m_data;
    std::uint64_t m_bits;
    std::uint64_t m_pos = 0;
};

const int kEndOfData = -1;

class Decoder {
public:
    Decoder(const unsigned char* data, std::size_t length, const CCITTFaxParams& params)
        : m_in(data, length), m_params(params), m_columns(static_cast<int>(params.columns)), m_tables(GetTables())
    {
        m_ref.reserve(static_cast<std::size_t>(m_columns) + 3);
        m_cur.reserve(static_cast<std::size_t>(m_columns) + 3);
        m_ref.assign(3, m_columns);
    }

    void Run(unsigned char* out, std::size_t n)
    {
        const std::size_t rowBytes = (static_cast<std::size_t>(m_columns) + 7) / 8;
        std::size_t produced = 0;
        bool twoD = m_params.k < 0;
        // Fill bits and an end-of-line code before the first row, and for
        // mixed coding the tag bit of the first row.
        SkipToEOL();
        if (m_params.k > 0) {
            twoD = m_in.Peek(1) == 0;
            m_in.Skip(1);
        }
        std::int64_t rowsDone = 0;
        while (produced < n && m_in.Left() > 0) {
            const std::uint64_t before = m_in.Left();
            const bool ok = twoD ? Decode2D() : Decode1D();
            if (!ok || m_in.Left() == before)
                break;
            const std::size_t take = std::min(rowBytes, n - produced);
            Render(out + produced, take);
            produced += take;
            ++rowsDone;

            // Between rows: alignment, end-of-line and end-of-block codes.
            if (!m_params.endOfBlock && m_params.rows > 0 && rowsDone == m_params.rows)
                break;
            bool eol;
            if (m_params.encodedByteAlign) {
                // Aligned rows: with end-of-line codes the fill bits come
                // before the code, which ends on a byte boundary; without
                // them the next row starts on the next byte.
                const std::uint64_t rowEnd = m_in.Position();
                eol = SkipToEOL();
                if (!eol) {
                    m_in.SetPosition(rowEnd);
                    m_in.AlignToByte();
                    if (m_in.Left() < 12 && m_in.Peek(12) == 0)
                        m_in.Skip(m_in.Left());
                }
            } else {
                eol = SkipToEOL();
            }
            if (m_in.Left() == 0)
                break;
            if (m_params.k > 0) {
                twoD = m_in.Peek(1) == 0;
                m_in.Skip(1);
            }
            if (m_params.endOfBlock && eol && IsEOL()) {
                // The rest of an RTC (six EOLs) or an EOFB (two): the end.
                break;
            }
        }
        std::memset(out + produced, 0, n - produced);
        if (m_params.blackIs1) {
            for (std::size_t i = 0; i < produced; ++i)
                out[i] = static_cast<unsigned char>(~out[i]);
            ClearFaxRowPadding(out, produced, static_cast<std::uint64_t>(m_columns));
        }
    }

private:
    BitReader m_in;
    const CCITTFaxParams& m_params;
    const int m_columns;
    const Tables& m_tables;
    // Changing elements: where the colour changes, starting white; the
    // reference line is closed by three entries of m_columns.
    std::vector<int> m_ref;
    std::vector<int> m_cur;

    bool IsEOL() const { return m_in.Left() >= 12 && m_in.Peek(12) == 1; }

    // Skips 0 bits that precede an end-of-line code and the code itself;
    // true when one was consumed.
    bool SkipToEOL()
    {
        while (m_in.Left() >= 12 && m_in.Peek(12) == 0)
            m_in.Skip(1);
        if (m_in.Left() < 12 && m_in.Peek(12) == 0)
            m_in.Skip(m_in.Left()); // only fill bits are left
        if (IsEOL()) {
            m_in.Skip(12);
            return true;
        }
        return false;
    }

    // One run of the colour: make-up codes up to a terminating code.
    // kEndOfData when the data end; kEOL, not consumed, at an end-of-line
    // code. An unknown code is taken as a run of 1 after one bit.
    int ReadRun(bool white)
    {
        const Table& table = white ? m_tables.white : m_tables.black;
        int sum = 0;
        for (;;) {
            if (m_in.Left() == 0)
                return kEndOfData;
            const Entry& e = table[m_in.Peek(table.Width())];
            if (e.length < 0) {
                m_in.Skip(1);
                return sum + 1;
            }
            if (static_cast<std::uint64_t>(e.length) > m_in.Left())
                return kEndOfData;
            if (e.value == kEOL)
                return kEOL;
            m_in.Skip(static_cast<std::uint64_t>(e.length));
            sum = std::min(sum + e.value, m_columns + 2560);
            if (e.value < 64)
                return sum;
        }
    }

    // Adds a changing element; positions beyond the row are cut to its end.
    void Add(int pos) { m_cur.push_back(std::min(pos, m_columns)); }

    void Close()
    {
        if (m_cur.empty() || m_cur.back() < m_columns)
            m_cur.push_back(m_columns);
    }

    bool Decode1D()
    {
        m_cur.clear();
        int pos = 0;
        bool white = true;
        while (pos < m_columns) {
            const int run = ReadRun(white);
            if (run == kEndOfData && m_cur.empty())
                return false; // only a piece of a code was left
            if (run == kEndOfData || run == kEOL)
                break; // a row cut short keeps its runs
            pos = std::min(pos + run, m_columns);
            Add(pos);
            white = !white;
        }
        Close();
        SetReference();
        return true;
    }

    bool Decode2D()
    {
        m_cur.clear();
        int a0 = -1;
        bool white = true;
        std::size_t b = 0;
        while (a0 < m_columns) {
            // b1: the first changing element after a0 of the colour opposite
            // to a0's; the reference line's changes alternate, starting with
            // a change to black at even indices.
            while (m_ref[b] <= a0 && b + 3 < m_ref.size())
                ++b;
            std::size_t j = b;
            if ((j & 1) != (white ? 0u : 1u))
                ++j;
            const int b1 = m_ref[std::min(j, m_ref.size() - 2)];
            const int b2 = m_ref[std::min(j + 1, m_ref.size() - 1)];

            if (m_in.Left() == 0) {
                if (m_cur.empty())
                    return false;
                break; // data end inside the row: keep what it has
            }
            if (IsEOL())
                break; // premature end of the row
            const Entry& e = m_tables.mode[m_in.Peek(7)];
            if (e.length < 0 || static_cast<std::uint64_t>(e.length) > m_in.Left())
                return false;
            m_in.Skip(static_cast<std::uint64_t>(e.length));
            const int start = std::max(a0, 0);
            const int last = m_cur.empty() ? 0 : m_cur.back();
            switch (e.value) {
            case MODE_PASS:
                // b2 lies right of a0 (or is the row's end): always progress.
                (void)b1;
                a0 = std::max(b2, start);
                break;
            case MODE_HORIZONTAL: {
                const int r1 = ReadRun(white);
                if (r1 < 0)
                    return false;
                const int r2 = ReadRun(!white);
                if (r2 < 0)
                    return false;
                const int a1 = std::min(start + r1, m_columns);
                const int a2 = std::min(a1 + r2, m_columns);
                if (r1 + r2 == 0)
                    return false; // no progress: damage
                Add(a1);
                Add(a2);
                a0 = a2;
                break;
            }
            default: {
                static const int kOffsets[] = {0, 0, 0, 1, -1, 2, -2, 3, -3};
                const int a1 = b1 + kOffsets[e.value];
                // a1 must lie right of a0 (at the row's start, at 0 or
                // beyond) and not before the changes already made.
                if (a1 < 0 || a1 < last || (a0 >= 0 && a1 <= a0) || a1 > m_columns + 3)
                    return false;
                Add(a1);
                a0 = std::min(a1, m_columns);
                white = !white;
                break;
            }
            }
        }
        Close();
        SetReference();
        return true;
    }

    void SetReference()
    {
        m_ref.clear();
        for (int c : m_cur)
            if (c < m_columns)
                m_ref.push_back(c);
        m_ref.insert(m_ref.end(), 3, m_columns);
    }

    // Writes the current row: white pixels as 1 bits, the rest 0.
    void Render(unsigned char* row, std::size_t bytes) const
    {
        std::memset(row, 0, bytes);
        const std::size_t bits = bytes * 8;
        int from = 0;
        bool white = true;
        for (int to : m_cur) {
            if (white)
                SetBits(row, bits, static_cast<std::size_t>(from), static_cast<std::size_t>(std::max(from, to)));
            from = std::max(from, to);
            white = !white;
        }
    }

    static void SetBits(unsigned char* row, std::size_t limit, std::size_t from, std::size_t to)
    {
        to = std::min(to, limit);
        for (std::size_t i = from; i < to;) {
            if ((i & 7) == 0 && to - i >= 8) {
                const std::size_t whole = (to - i) / 8;
                std::memset(row + i / 8, 0xFF, whole);
                i += whole * 8;
            } else {
                row[i / 8] = static_cast<unsigned char>(row[i / 8] | (0x80u >> (i & 7)));
                ++i;
            }
        }
    }
};

} // namespace

void ClearFaxRowPadding(unsigned char* out, std::size_t n, std::uint64_t columns)
{
    const unsigned tail = static_cast<unsigned>(columns % 8);
    if (tail == 0)
        return;
    const std::uint64_t rowBytes = (columns + 7) / 8;
    const unsigned char keep = static_cast<unsigned char>(0xFF00u >> tail);
    for (std::uint64_t end = rowBytes; end <= n; end += rowBytes)
        out[end - 1] &= keep;
}

void DecodeCCITTFaxOwn(const unsigned char* data, std::size_t length, const CCITTFaxParams& params, unsigned char* out,
                       std::size_t n)
{
    if (params.columns < 1 || params.columns > kMaxFaxColumns) {
        std::memset(out, 0, n);
        return;
    }
    Decoder decoder(data, length, params);
    decoder.Run(out, n);
}

} // namespace Filter
} // namespace COS
} // namespace DOD
} // namespace Corvanta
