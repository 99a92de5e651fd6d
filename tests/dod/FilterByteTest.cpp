// ASCIIHex, ASCII85, RunLength, Flate and LZW: worked cases, damaged data,
// round trips and comparison with zlib.

#include "DOD/COS/Filter/ScratchBuffer.h"
#include "DOD/COS/ObjectLayer.h"
#include "dod/FilterTestSupport.h"
#include "dod/ZlibTestSupport.h"

#include <zlib.h>

#include <chrono>
#include <future>
#include <map>
#include <string>
#include <tuple>

using namespace CorvantaTest;
using Corvanta::DOD::ERR_NOT_ENOUGH_MEMORY;
using Corvanta::DOD::ERR_PDF_STREAM_CORRUPTED;
using Corvanta::DOD::ERR_PDF_SYNTAX;

namespace {

using Fn = void (*)(std::string&);

std::string Apply(Fn f, std::string data)
{
    f(data);
    return data;
}

void LZWDecodeDefault(std::string& s)
{
    Filter::LZWDecode(s, nullptr, nullptr);
}

// A failing filter leaves the data as it was.
void ExpectCorrupted(Fn f, const std::string& input)
{
    std::string data = input;
    ExpectDODError([&] { f(data); }, ERR_PDF_STREAM_CORRUPTED);
    EXPECT_EQ(data, input);
}

// Independent LZW encoder (codes MSB first, clear code first, widths growing
// one code early when `early` is 1), written from the format's description.
std::string LZWReference(const std::string& in, int early, int resetAt = 4093)
{
    std::string out;
    std::uint32_t acc = 0;
    int bits = 0;
    int width = 9;
    auto put = [&](int code) {
        acc = (acc << width) | static_cast<std::uint32_t>(code);
        bits += width;
        while (bits >= 8) {
            out += static_cast<char>((acc >> (bits - 8)) & 0xFF);
            bits -= 8;
        }
    };
    std::map<std::string, int> table;
    int next = 258;
    auto reset = [&] {
        table.clear();
        next = 258;
    };
    put(256);
    std::string w;
    for (char c : in) {
        std::string wc = w + c;
        if (wc.size() == 1 || table.count(wc)) {
            w = wc;
            continue;
        }
        put(w.size() == 1 ? static_cast<unsigned char>(w[0]) : table[w]);
        table[wc] = next++;
        // The decoder adds each entry one code later than the encoder.
        if (next + early == 513)
            width = 10;
        else if (next + early == 1025)
            width = 11;
        else if (next + early == 2049)
            width = 12;
        if (next >= resetAt) {
            put(256);
            reset();
            width = 9;
        }
        w = std::string(1, c);
    }
    if (!w.empty())
        put(w.size() == 1 ? static_cast<unsigned char>(w[0]) : table[w]);
    put(257);
    if (bits > 0)
        out += static_cast<char>((acc << (8 - bits)) & 0xFF);
    return out;
}

} // namespace

class FilterBytes : public FilterTest {};

TEST_F(FilterBytes, ASCIIHexCases)
{
    EXPECT_EQ(Apply(Filter::ASCIIHexEncode, std::string("\x00\xFF", 2)), "00ff");
    EXPECT_EQ(Apply(Filter::ASCIIHexEncode, ""), "");
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"48 65 6C6c 6F>", "Hello"},
        {"4 8>", "\x48"},
        {"7>", "\x70"},
        {"7", "\x70"}, // no ">": as if a 0 followed, as at ">"
        {"48 6", "\x48\x60"},
        {"48>zz", "\x48"},
        {std::string("\x00"
                     "4\t8\n\f\r 9>",
                     10),
         std::string("\x48\x90", 2)},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Apply(Filter::ASCIIHexDecode, c.in), c.out) << c.in;
    ExpectCorrupted(Filter::ASCIIHexDecode, "4G");
}

TEST_F(FilterBytes, ASCII85Cases)
{
    const struct {
        std::string in;
        std::string out;
    } enc[] = {
        {std::string(4, '\0'), "z~>"},
        {std::string(1, '\0'), "!!~>"},
        {std::string(5, '\0'), "z!!~>"},
        {"A", "5l~>"},
        {"Man ", "9jqo^~>"},
        {"Man", "9jqo~>"},
        {"", ""},
    };
    for (const auto& c : enc)
        EXPECT_EQ(Apply(Filter::ASCII85Encode, c.in), c.out) << Hex(c.in);

    const struct {
        std::string in;
        std::string out;
    } dec[] = {
        {"9jqo^~>", "Man "},
        {"9jqo", "Man"},
        {"z~>", std::string(4, '\0')},
        {"s8W-!", "\xFF\xFF\xFF\xFF"},
        // Damage that is mended: empty data, a lone "z", all six white-space
        // characters of PDF (NUL, tab, LF, FF, CR, space) between digits.
        {"~>", ""},
        {"", ""},
        {"z", std::string(4, '\0')},
        {std::string("9j\tq\0o\f^\r\n ~>", 13), "Man "},
    };
    for (const auto& c : dec)
        EXPECT_EQ(Apply(Filter::ASCII85Decode, c.in), c.out) << c.in;

    for (const char* bad : {"uuuuu", "!!z!!", "9~>", "9jqo^v~>", "9jqo^{"})
        ExpectCorrupted(Filter::ASCII85Decode, bad);
}

TEST_F(FilterBytes, RunLengthCases)
{
    EXPECT_EQ(Apply(Filter::RunLengthEncode, ""), "\x80");
    EXPECT_EQ(Apply(Filter::RunLengthEncode, "ABCC"), std::string("\x02"
                                                                  "ABC"
                                                                  "\x00"
                                                                  "C\x80",
                                                                  7));
    EXPECT_EQ(Apply(Filter::RunLengthEncode, "AAAAB"), std::string("\xFD"
                                                                   "A\x00"
                                                                   "B\x80",
                                                                   5));
    EXPECT_EQ(Apply(Filter::RunLengthEncode, std::string(130, 'A')), "\x81"
                                                                     "A\xFF"
                                                                     "A\x80");

    EXPECT_EQ(Apply(Filter::RunLengthDecode, "\x80"), "");
    EXPECT_EQ(Apply(Filter::RunLengthDecode, "\xFD"
                                             "A"),
              "AAAA");
    EXPECT_EQ(Apply(Filter::RunLengthDecode, "\x80"
                                             "AB"),
              "");
    ExpectCorrupted(Filter::RunLengthDecode, "\x02"
                                             "AB");
    ExpectCorrupted(Filter::RunLengthDecode, "\xFF");
}

TEST_F(FilterBytes, FlateCasesAndZlib)
{
    EXPECT_EQ(Apply(Filter::FlateEncode, ""), std::string("\x78\x9C\x03\x00\x00\x00\x00\x01", 8));
    EXPECT_EQ(Apply(Filter::FlateDecode, ""), "");

    // Our encoder's output is zlib's own; zlib's output decodes to the input.
    const std::string text = CompressibleBytes(200000, 7);
    std::string ours = text;
    Filter::FlateEncode(ours);
    std::vector<unsigned char> back(text.size());
    uLongf backLen = static_cast<uLongf>(back.size());
    ASSERT_EQ(uncompress(back.data(), &backLen, reinterpret_cast<const Bytef*>(ours.data()), ours.size()), Z_OK);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back.data()), backLen), text);

    std::vector<unsigned char> z(compressBound(text.size()));
    uLongf zLen = static_cast<uLongf>(z.size());
    ASSERT_EQ(compress2(z.data(), &zLen, reinterpret_cast<const Bytef*>(text.data()), text.size(), 9), Z_OK);
    const std::string zlibStream(reinterpret_cast<char*>(z.data()), zLen);
    EXPECT_EQ(Apply(Filter::FlateDecode, zlibStream), text);

    // Bytes after the stream's end are ignored; a stream cut short keeps
    // what was decoded up to the cut.
    EXPECT_EQ(Apply(Filter::FlateDecode, zlibStream + "\r\nendstream junk"), text);
    const std::string cut = Apply(Filter::FlateDecode, zlibStream.substr(0, zlibStream.size() / 2));
    EXPECT_GT(cut.size(), 0u);
    EXPECT_LT(cut.size(), text.size());
    EXPECT_EQ(cut, text.substr(0, cut.size()));

    // Data damaged part-way keeps what was decoded before the damage, as
    // other readers do; a strict caller gets the error, its data unchanged.
    const std::string damaged = FlateBrokenAfter(text.substr(0, 70000));
    EXPECT_EQ(Apply(Filter::FlateDecode, damaged), text.substr(0, 70000));
    const auto strict = [](std::string& s) { Filter::FlateDecode(s, true); };
    ExpectCorrupted(strict, damaged);
    EXPECT_EQ(Apply(strict, zlibStream), text);
    // Data that decodes to nothing is no Flate data, strict or not.
    ExpectCorrupted(Filter::FlateDecode, "not a zlib stream");
    std::string badStart = zlibStream;
    for (std::size_t i = 2; i < 40; ++i)
        badStart[i] = static_cast<char>(0xFF);
    ExpectCorrupted(Filter::FlateDecode, badStart);
}

TEST_F(FilterBytes, FlateOutputNeverGrowsPastTheLimit)
{
    // Zeros inflating to far more than the limit; the limit is not a power
    // of two times the buffer's size, so doubling would overshoot it.
    const std::size_t limit = (std::size_t(24) << 20) + 12345;
    const std::string bomb = DeflateBytes(std::string(std::size_t(40) << 20, '\0'));
    Filter::SetOutputLimit(limit);
    std::string data = bomb;
    ExpectDODError([&] { Filter::FlateDecode(data); }, ERR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(data, bomb);
    std::size_t held = 0;
    {
        Filter::ScratchBuffer buffer;
        held = Corvanta::DOD::COS::GetBufferSize(buffer.Data());
    }
    Filter::SetOutputLimit(0);
    EXPECT_LE(held, limit);
    // Output right up to the limit still decodes.
    Filter::SetOutputLimit(std::size_t(8) << 20);
    std::string exact = DeflateBytes(std::string(std::size_t(8) << 20, 'x'));
    Filter::FlateDecode(exact);
    Filter::SetOutputLimit(0);
    EXPECT_EQ(exact.size(), std::size_t(8) << 20);
}

TEST_F(FilterBytes, RoundTripsOverManySizes)
{
    const Fn encoders[] = {Filter::ASCIIHexEncode, Filter::ASCII85Encode, Filter::RunLengthEncode, Filter::FlateEncode,
                           Filter::LZWEncode};
    const Fn decoders[] = {Filter::ASCIIHexDecode, Filter::ASCII85Decode, Filter::RunLengthDecode, Filter::FlateDecode,
                           LZWDecodeDefault};
    std::uint32_t seed = 1;
    for (std::size_t n : {1u, 2u, 3u, 4u, 5u, 127u, 128u, 129u, 4095u, 4096u, 4097u, 70000u}) {
        for (int kind = 0; kind < 3; ++kind) {
            const std::string data = kind == 0   ? RandomBytes(n, seed++)
                                     : kind == 1 ? CompressibleBytes(n, seed++)
                                                 : std::string(n, '\0');
            for (std::size_t f = 0; f < 5; ++f) {
                std::string coded = data;
                encoders[f](coded);
                decoders[f](coded);
                ASSERT_EQ(coded, data) << "filter " << f << ", " << n << " bytes, kind " << kind;
            }
        }
    }
}

TEST_F(FilterBytes, LZWAgainstIndependentEncoder)
{
    // Long enough to fill the table several times: resets by the clear code.
    const std::string data = CompressibleBytes(300000, 3) + RandomBytes(20000, 4);
    for (int early : {0, 1}) {
        const std::string coded = LZWReference(data, early);
        std::string decoded = coded;
        Filter::LZWDecode(decoded, early ? nullptr : Dict({{"EarlyChange", Int(0)}}), nullptr);
        EXPECT_EQ(decoded, data) << "EarlyChange " << early;
    }
    // An EarlyChange that is not a number is ignored.
    std::string decoded = LZWReference(data, 1);
    Filter::LZWDecode(decoded, Dict({{"EarlyChange", Name("No")}}), nullptr);
    EXPECT_EQ(decoded, data);

    // A table that fills without a clear code resets by itself.
    const std::string full = LZWReference(data, 1, 4097 + 1);
    decoded = full;
    EXPECT_NO_THROW(Filter::LZWDecode(decoded, nullptr, nullptr));

    // Our encoder's stream has libtiff's form: it starts with the clear code.
    std::string ours = data.substr(0, 1000);
    Filter::LZWEncode(ours);
    EXPECT_EQ(static_cast<unsigned char>(ours[0]), 0x80);
}

TEST_F(FilterBytes, LZWDamage)
{
    // clear, 'A', 'B', code 300 (beyond the next free code 260): ends there.
    auto codes = [](std::initializer_list<int> list) {
        std::string out;
        std::uint32_t acc = 0;
        int bits = 0;
        for (int c : list) {
            acc = (acc << 9) | static_cast<std::uint32_t>(c);
            bits += 9;
            while (bits >= 8) {
                out += static_cast<char>((acc >> (bits - 8)) & 0xFF);
                bits -= 8;
            }
        }
        if (bits)
            out += static_cast<char>((acc << (8 - bits)) & 0xFF);
        return out;
    };
    EXPECT_EQ(Apply(LZWDecodeDefault, codes({256, 'A', 'B', 300, 'C', 257})), "AB");
    // The next free code right after a clear code has nothing to refer to.
    EXPECT_EQ(Apply(LZWDecodeDefault, codes({256, 'A', 256, 258, 'C', 257})), "A");
    EXPECT_EQ(Apply(LZWDecodeDefault, codes({258, 'C', 257})), "");
    // The code equal to the next one repeats the previous sequence.
    EXPECT_EQ(Apply(LZWDecodeDefault, codes({256, 'A', 258, 257})), "AAA");
    // Data ending without the end code keep what was decoded.
    EXPECT_EQ(Apply(LZWDecodeDefault, codes({256, 'X', 'Y'})), "XY");
    EXPECT_EQ(Apply(LZWDecodeDefault, ""), "");

    // An indirect EarlyChange needs a document.
    std::string data = codes({256, 'A', 257});
    ExpectDODError([&] { Filter::LZWDecode(data, Dict({{"EarlyChange", Ref(5)}}), nullptr); }, ERR_PDF_SYNTAX);

    // LZWEncode of empty data has nothing to hand libtiff.
    std::string empty;
    ExpectDODError([&] { Filter::LZWEncode(empty); }, ERR_NOT_ENOUGH_MEMORY);
}

TEST_F(FilterBytes, ScratchBufferShrinksAfterAnOversizedUse)
{
    auto bufferSize = [] {
        unsigned char* buffer = COS::GetBuffer(0);
        const std::size_t size = COS::GetBufferSize(buffer);
        COS::ReleaseBuffer(buffer);
        return size;
    };
    // Growth up to the default size stays for the next use ...
    std::string data = CompressibleBytes(3u << 20, 9);
    Filter::FlateEncode(data);
    Filter::FlateDecode(data);
    EXPECT_GE(bufferSize(), std::size_t(3) << 20);
    // ... a stream beyond it gives its memory back.
    std::string big(COS::kDefaultBufferSize + 1000, 'x');
    Filter::FlateEncode(big);
    Filter::FlateDecode(big);
    EXPECT_EQ(big.size(), COS::kDefaultBufferSize + 1000);
    EXPECT_EQ(bufferSize(), kTestBufferSize);
}

TEST_F(FilterBytes, OutputLimitStopsBombs)
{
    // 64 MiB of zeros in a few kilobytes of Flate.
    std::string bomb(64u << 20, '\0');
    Filter::FlateEncode(bomb);
    ASSERT_LT(bomb.size(), 200000u);
    Filter::SetOutputLimit(1u << 20);
    const std::string before = bomb;
    ExpectDODError([&] { Filter::FlateDecode(bomb); }, ERR_NOT_ENOUGH_MEMORY);
    EXPECT_TRUE(bomb == before);
    std::string rl;
    for (int i = 0; i < 20000; ++i)
        rl += "\x81X";
    ExpectDODError([&] { Filter::RunLengthDecode(rl); }, ERR_NOT_ENOUGH_MEMORY);
    Filter::SetOutputLimit(0);
    EXPECT_EQ(Filter::GetOutputLimit(), Filter::kDefaultOutputLimit);
    Filter::FlateDecode(bomb);
    EXPECT_EQ(bomb.size(), 64u << 20);
}

// A filter on a thread while another holds the shared scratch buffer works
// in a block of its own thread instead of waiting: small and growing
// outputs decode as zlib made them, and the output limit holds there too.
TEST_F(FilterBytes, FiltersOnAnotherThreadDoNotWaitForTheScratchBuffer)
{
    struct Case {
        const char* name;
        std::string plain;
        std::size_t limit; // 0: the default
    };
    const Case cases[] = {
        {"small", CompressibleBytes(5000, 3), 0},
        {"grows past the first block", CompressibleBytes(3u << 20, 5), 0},
        {"a bomb past the limit", std::string(std::size_t(8) << 20, '\0'), std::size_t(1) << 20},
    };
    unsigned char* held = COS::GetBuffer(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string packed = DeflateBytes(c.plain);
        Filter::SetOutputLimit(c.limit);
        auto decoded = std::async(std::launch::async, [&packed] {
            std::string data = packed;
            try {
                Filter::FlateDecode(data);
            } catch (const Corvanta::DOD::Error& e) {
                return std::string("error ") + std::to_string(static_cast<int>(e.Code()));
            }
            // A second filter on the same thread reuses its block.
            std::string again = packed;
            Filter::FlateDecode(again);
            return again == data ? data : std::string("second decode differs");
        });
        const bool finished = decoded.wait_for(std::chrono::minutes(5)) == std::future_status::ready;
        if (!finished)
            COS::ReleaseBuffer(held);
        ASSERT_TRUE(finished) << "the filter waited for the held buffer";
        const std::string result = decoded.get();
        Filter::SetOutputLimit(0);
        if (c.limit != 0)
            EXPECT_EQ(result, "error " + std::to_string(static_cast<int>(ERR_NOT_ENOUGH_MEMORY)));
        else
            EXPECT_TRUE(result == c.plain) << result.substr(0, 40);
    }
    COS::ReleaseBuffer(held);
}

// A thread's own block is as large as its filters have needed, not a
// fixed megabyte: a page worker decoding content streams of a few
// kilobytes holds a block of that order, which grows for a larger stream.
TEST_F(FilterBytes, ThreadBlockIsSizedByWhatItsFiltersNeed)
{
    struct Case {
        const char* name;
        std::size_t plain;
        std::size_t most; // the block's size after the decode, at most
    };
    const Case cases[] = {
        {"a content stream of a few kilobytes", 5000, std::size_t(64) << 10},
        {"a stream of three megabytes", std::size_t(3) << 20, std::size_t(8) << 20},
    };
    unsigned char* held = COS::GetBuffer(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string plain = CompressibleBytes(c.plain, 11);
        const std::string packed = DeflateBytes(plain);
        auto sizes = std::async(std::launch::async, [&packed] {
            const std::size_t before = Filter::ScratchBuffer::ThreadBlockSize();
            std::string data = packed;
            Filter::FlateDecode(data);
            return std::make_tuple(before, Filter::ScratchBuffer::ThreadBlockSize(), data);
        });
        ASSERT_EQ(sizes.wait_for(std::chrono::minutes(5)), std::future_status::ready);
        const auto [before, after, data] = sizes.get();
        EXPECT_EQ(before, 0u) << "a new thread has no block of its own";
        EXPECT_TRUE(data == plain);
        EXPECT_GE(after, c.plain);
        EXPECT_LE(after, c.most);
    }
    COS::ReleaseBuffer(held);
}
