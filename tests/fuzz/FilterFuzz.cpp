// Feeds arbitrary bytes to every stream decoder. The first byte chooses the
// decoder and, with the next few, its parameters; the rest is the data. Any
// failure must be a clean DOD::Error, and encoders must round-trip.

#include "DOD/COS/Filter/CCITTFaxDecoder.h"
#include "DOD/COS/Filter/Filter.h"
#include "DOD/COS/Filter/ScratchBuffer.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/ObjectLayer.h"
#include "DOD/Util/Error.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;

namespace {

ObjectPtr Int(long long v)
{
    return std::make_shared<Object>(v);
}

ObjectPtr Dict(std::vector<std::pair<const char*, ObjectPtr>> entries)
{
    auto d = std::make_shared<Object>();
    d->MakeDictionary();
    for (auto& e : entries)
        d->dictionary.Set(e.first, e.second);
    return d;
}

// Aborting rather than throwing matters: the entry point swallows Error, so a failed check
// reported that way would pass unnoticed.
[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Both functions rewrite the string in place, so they work on a copy; data stays whole for the
// comparison and for the next pair of coders.
void RoundTrip(void (*encode)(std::string&), void (*decode)(std::string&), const std::string& data)
{
    std::string s = data;
    encode(s);
    decode(s);
    if (s != data)
        Fail("round trip differs");
}

// A parameter value as a file may write it: one of the extremes (zero,
// negative, powers of two around 32 and 64 bits) for the low byte values,
// the byte itself otherwise.
long long Wide(std::uint8_t b)
{
    // Exactly sixteen entries, matching the b < 16 test below; change both together. The smallest
    // 64-bit value is written as the negated maximum minus 1, because its magnitude fits no signed
    // literal.
    static const long long kExtremes[] = {0,
                                          -1,
                                          1,
                                          3,
                                          32,
                                          65535,
                                          65536,
                                          (1ll << 20) + 1,
                                          2147483647ll,
                                          2147483648ll,
                                          4294967295ll,
                                          4294967296ll + 8,
                                          1ll << 40,
                                          9223372036854775807ll,
                                          -9223372036854775807ll - 1,
                                          -2147483648ll};
    // So 5 gives 65535 and 14 the smallest 64-bit value, while 16 gives plain 16.
    return b < 16 ? kExtremes[b] : b;
}

// Gives the three-argument LZW decoder the one-argument shape RoundTrip takes; null parameters
// leave it at its defaults.
void LZWPlain(std::string& s)
{
    Filter::LZWDecode(s, nullptr, nullptr);
}

// Reads up to p[7], so the caller must supply eight parameter bytes. The data come by value
// because the filters replace them with their result.
void Run(unsigned selector, const std::uint8_t* p, std::string data)
{
    // Every selector byte lands on a case: 0 to 10 are listed and 11 is the default, so 23 also
    // reaches the DCT round trip.
    switch (selector % 12) {
    case 0:
        Filter::ASCIIHexDecode(data);
        break;
    case 1:
        Filter::ASCII85Decode(data);
        break;
    case 2:
        Filter::RunLengthDecode(data);
        break;
    case 3:
        Filter::FlateDecode(data);
        break;
    case 4:
        Filter::LZWDecode(data, Dict({{"EarlyChange", Int(p[0] & 1)}}), nullptr);
        break;
    // With the high bits clear the ranges are Predictor 0 to 15, Colors 1 to 5, BitsPerComponent
    // 1, 2, 4, 8 or 16, and Columns 1 to 128. With the bit set, the low seven bits go through
    // Wide: 0x85 becomes Wide(5), which is 65535.
    case 5:
        // Small sound values for the high bits, anything a file can say
        // for the others: widths that overflow, zero, negative.
        Filter::PredictorDecode(data,
                                Dict({{"Predictor", Int(p[0] & 0x80 ? Wide(p[0] & 0x7F) : p[0] % 16)},
                                      {"Colors", Int(p[1] & 0x80 ? Wide(p[1] & 0x7F) : 1 + p[1] % 5)},
                                      {"BitsPerComponent", Int(p[2] & 0x80 ? Wide(p[2] & 0x7F) : 1 << (p[2] % 5))},
                                      {"Columns", Int(p[3] & 0x80 ? Wide(p[3] & 0x7F) : 1 + p[3])}}),
                                nullptr);
        break;
    case 6:
    case 7: {
        // At most 1 + 255 + 7 * 256 = 2048 pixels wide and 256 high, which bounds the output
        // buffer made below.
        const long long width = 1 + p[1] + (p[2] & 7) * 256;
        const long long height = 1 + p[3];
        const ObjectPtr image = Dict({{"Width", Int(width)}, {"Height", Int(height)}, {"BitsPerComponent", Int(1)}});
        // The signed remainder keeps the sign, so K runs from -3 to 3 and covers Group 4
        // (negative), one-dimensional (0) and mixed (positive) coding: 0xFF gives -1. Columns
        // either agrees with the image width, is a Wide value, or is an unrelated 1 to 256.
        const ObjectPtr params = Dict({{"K", Int(static_cast<std::int8_t>(p[0]) % 4)},
                                       {"Columns", Int(p[4] & 1   ? width
                                                       : p[4] & 2 ? Wide(p[5])
                                                                  : 1 + p[5])},
                                       {"Rows", Int(p[4] & 4 ? Wide(p[6]) : p[6] % 40)},
                                       {"EndOfLine", std::make_shared<Object>((p[7] & 1) != 0)},
                                       {"EncodedByteAlign", std::make_shared<Object>((p[7] & 2) != 0)},
                                       {"EndOfBlock", std::make_shared<Object>((p[7] & 4) != 0)},
                                       {"BlackIs1", std::make_shared<Object>((p[7] & 8) != 0)}});
        if (selector % 12 == 6) {
            Filter::CCITTFaxDecode(data, *image, params, nullptr);
            // The size is checked only when Rows is zero or negative. Rows are padded to whole
            // bytes, so width 9 and height 2 must give 2 * 2 = 4 bytes.
            if (data.size() != static_cast<std::size_t>(height * ((width + 7) / 8)) &&
                params->dictionary.Get("Rows")->ToInt() <= 0)
                Fail("CCITT result of the wrong size");
        } else {
            // Selector 7 calls the decoder directly with the same kind of parameters. Here columns
            // is always the image width, because the output buffer is sized from it; rows is 0 to
            // 39 and may differ from height.
            Filter::CCITTFaxParams fp;
            fp.k = static_cast<std::int8_t>(p[0]) % 4;
            fp.columns = width;
            fp.rows = p[6] % 40;
            fp.endOfLine = p[7] & 1;
            fp.encodedByteAlign = p[7] & 2;
            fp.endOfBlock = p[7] & 4;
            fp.blackIs1 = p[7] & 8;
            std::vector<unsigned char> out(static_cast<std::size_t>(height * ((width + 7) / 8)));
            Filter::DecodeCCITTFaxOwn(reinterpret_cast<const unsigned char*>(data.data()), data.size(), fp, out.data(),
                                      out.size());
        }
        break;
    }
    case 8: {
        const long long width = 1 + p[1] + p[2] * 256;
        const long long height = 1 + p[3] + p[4] * 256;
        Filter::DCTDecode(data, *Dict({{"Width", Int(width)}, {"Height", Int(height)}, {"BitsPerComponent", Int(8)}}),
                          Dict({{"ColorTransform", Int(p[0] & 1)}}), nullptr);
        break;
    }
    case 9:
        RoundTrip(Filter::FlateEncode, Filter::FlateDecode, data);
        RoundTrip(Filter::RunLengthEncode, Filter::RunLengthDecode, data);
        RoundTrip(Filter::ASCII85Encode, Filter::ASCII85Decode, data);
        RoundTrip(Filter::ASCIIHexEncode, Filter::ASCIIHexDecode, data);
        if (!data.empty())
            RoundTrip(Filter::LZWEncode, LZWPlain, data);
        break;
    case 10: {
        // Group 4 round trip of the data taken as a bitmap (padding bits 0).
        const unsigned width = 1 + p[1] % 64;
        // Width is 1 to 64, so this is 1 to 8 and the division below never meets zero.
        const unsigned rowBytes = (width + 7) / 8;
        // Only whole rows count: 20 bytes at width 20 make 6 rows of 3 bytes, and the last 2 bytes
        // are dropped.
        const unsigned height = static_cast<unsigned>(data.size() / rowBytes);
        if (height == 0)
            break;
        std::string bits = data.substr(0, static_cast<std::size_t>(height) * rowBytes);
        // Clears the unused low bits of each row's last byte. For width 20, 0xFF00 >> 4 ends in
        // 0xF0, which keeps the top four bits.
        if (width % 8)
            for (unsigned y = 0; y < height; ++y)
                bits[(y + 1) * rowBytes - 1] =
                    static_cast<char>(bits[(y + 1) * rowBytes - 1] & (0xFF00 >> (width % 8)));
        std::string coded = bits;
        ObjectPtr params;
        Filter::CCITTFaxEncode(coded, params, width, height, 1);
        // The short keys W, H and BPC are those of inline images, so this also covers the lookup
        // that the long names in the cases above do not.
        Filter::CCITTFaxDecode(coded, *Dict({{"W", Int(width)}, {"H", Int(height)}, {"BPC", Int(1)}}), params, nullptr);
        // Padding bits are the decoder's own; whole bytes must match.
        if (width % 8 == 0 && coded != bits)
            Fail("CCITT round trip differs");
        break;
    }
    default: {
        std::string coded = data;
        ObjectPtr none;
        const unsigned width = 1 + p[1] % 32;
        // Three bytes per RGB pixel, whole rows only: 95 bytes at width 10 make 3 rows.
        const unsigned height = static_cast<unsigned>(data.size() / (width * 3));
        if (height == 0)
            break;
        Filter::DCTEncode(coded, none, width, height, 8, "DeviceRGB", 1 + p[2] % 100);
        Filter::DCTDecode(coded, *Dict({{"W", Int(width)}, {"H", Int(height)}, {"BPC", Int(8)}}), nullptr, nullptr);
        // JPEG coding is lossy, so only the size can be compared, not the samples.
        if (coded.size() != std::size_t(width) * height * 3)
            Fail("DCT round trip of the wrong size");
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A static initializer runs once per process, so later inputs reuse the started layer and its
    // output limit.
    static const bool started = [] {
        if (Initialize("", 1 << 16).Failed())
            Fail("object layer start-up failed");
        // Bombs are stopped early, which keeps runs short.
        Filter::SetOutputLimit(std::size_t(32) << 20);
        return true;
    }();
    (void)started;
    // Byte 0 is the selector, bytes 1 to 8 become p[0] to p[7], and the data start at byte 9. Nine
    // bytes are therefore enough and mean empty data.
    if (size < 9)
        return 0;
    // Only Error is caught; another exception type escapes and shows up as a failure.
    try {
        Run(data[0], data + 1, std::string(reinterpret_cast<const char*>(data + 9), size - 9));
    } catch (const Error&) {
    }
    return 0;
}
