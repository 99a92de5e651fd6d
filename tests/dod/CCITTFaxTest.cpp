// CCITT fax filter: parameter checks, Group 3 and 4 data written by tiffcp
// decoded through libtiff and through our own decoder, the own decoder's
// rules on damaged and odd data, Group 4 encoding checked by tiffcp, and
// libtiff's first use from two threads.

#include "DOD/COS/Filter/CCITTFaxDecoder.h"
#include "DOD/Util/Libtiff.h"

#include "dod/FilterTestSupport.h"

#include <tiffio.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace CorvantaTest;
using Corvanta::DOD::ERR_IMG_UNRECOGNIZED_FORMAT;
using Corvanta::DOD::ERR_NOT_ENOUGH_MEMORY;
using Corvanta::DOD::ERR_PDF_OBJECT_DAMAGED;
using Corvanta::DOD::ERR_PDF_STREAM_CORRUPTED;
using Corvanta::DOD::ERR_PDF_SYNTAX;
using Filter::CCITTFaxParams;

namespace {

// A one-bit image, 1 bits black, rows padded to bytes with 0 bits.
struct Bitmap {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::string bits;
    std::size_t RowBytes() const { return (width + 7) / 8; }
    bool Black(std::uint32_t x, std::uint32_t y) const
    {
        return (static_cast<unsigned char>(bits[y * RowBytes() + x / 8]) >> (7 - x % 8)) & 1;
    }
};

// Runs of every length class: short ones, make-up lengths and very long
// runs that need the extended make-up codes.
Bitmap MakeBitmap(std::uint32_t width, std::uint32_t height, std::uint32_t seed)
{
    Bitmap b;
    b.width = width;
    b.height = height;
    b.bits.assign(b.RowBytes() * height, '\0');
    std::mt19937 rng(seed);
    for (std::uint32_t y = 0; y < height; ++y) {
        bool black = rng() % 3 == 0;
        std::uint32_t x = 0;
        while (x < width) {
            const unsigned kind = rng() % 10;
            std::uint32_t run = kind < 6 ? 1 + rng() % 8 : kind < 9 ? 1 + rng() % 200 : 1 + rng() % 3000;
            if (y % 7 == 3 && x == 0)
                run = width; // whole rows of one colour too
            run = std::min(run, width - x);
            if (black)
                for (std::uint32_t i = x; i < x + run; ++i)
                    b.bits[y * b.RowBytes() + i / 8] =
                        static_cast<char>(b.bits[y * b.RowBytes() + i / 8] | (0x80 >> (i % 8)));
            x += run;
            black = !black;
        }
        // Every so often the row repeats the one above (vertical modes).
        if (y > 0 && rng() % 4 == 0)
            b.bits.replace(y * b.RowBytes(), b.RowBytes(), b.bits, (y - 1) * b.RowBytes(), b.RowBytes());
    }
    return b;
}

// True when `decoded` (rows of ceil(width / 8) bytes) shows the bitmap's
// pixels, black as `blackBit`; padding bits are not compared.
::testing::AssertionResult SamePixels(const Bitmap& b, const std::string& decoded, int blackBit)
{
    if (decoded.size() < b.bits.size())
        return ::testing::AssertionFailure() << "only " << decoded.size() << " of " << b.bits.size() << " bytes";
    for (std::uint32_t y = 0; y < b.height; ++y)
        for (std::uint32_t x = 0; x < b.width; ++x) {
            const int bit = (static_cast<unsigned char>(decoded[y * b.RowBytes() + x / 8]) >> (7 - x % 8)) & 1;
            if ((bit == blackBit) != b.Black(x, y))
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " differs";
        }
    return ::testing::AssertionSuccess();
}

void WriteTiff(const std::string& path, const Bitmap& b, std::uint16_t compression, const std::string& strip)
{
    TIFF* t = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, b.width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, b.height);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, b.height);
    TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    if (compression == COMPRESSION_NONE)
        EXPECT_GT(TIFFWriteEncodedStrip(t, 0, const_cast<char*>(strip.data()), static_cast<tmsize_t>(strip.size())), 0);
    else
        EXPECT_GT(TIFFWriteRawStrip(t, 0, const_cast<char*>(strip.data()), static_cast<tmsize_t>(strip.size())), 0);
    TIFFClose(t);
}

// The single strip of a TIFF file, raw or decoded.
std::string ReadStrip(const std::string& path, bool raw)
{
    TIFF* t = TIFFOpen(path.c_str(), "r");
    EXPECT_NE(t, nullptr);
    if (!t)
        return std::string();
    EXPECT_EQ(TIFFNumberOfStrips(t), 1u);
    std::string s(static_cast<std::size_t>(raw ? TIFFRawStripSize(t, 0) : TIFFStripSize(t)), '\0');
    const tmsize_t got = raw ? TIFFReadRawStrip(t, 0, &s[0], static_cast<tmsize_t>(s.size()))
                             : TIFFReadEncodedStrip(t, 0, &s[0], static_cast<tmsize_t>(s.size()));
    EXPECT_GT(got, 0);
    TIFFClose(t);
    return s;
}

COS::ObjectPtr Image(long long width, long long height)
{
    return Dict({{"Width", Int(width)}, {"Height", Int(height)}, {"BitsPerComponent", Int(1)}});
}

std::string Own(const std::string& data, const CCITTFaxParams& p, std::size_t n)
{
    std::string out(n, '\x55');
    Filter::DecodeCCITTFaxOwn(reinterpret_cast<const unsigned char*>(data.data()), data.size(), p,
                              reinterpret_cast<unsigned char*>(&out[0]), n);
    return out;
}

// Bits given as text ("1 0011 ...", blanks ignored), padded with 0 bits.
std::string FromBits(const std::string& text)
{
    std::string out;
    int n = 0;
    unsigned acc = 0;
    for (char c : text) {
        if (c != '0' && c != '1')
            continue;
        acc = (acc << 1) | unsigned(c == '1');
        if (++n == 8) {
            out += static_cast<char>(acc);
            acc = 0;
            n = 0;
        }
    }
    if (n)
        out += static_cast<char>(acc << (8 - n));
    return out;
}

} // namespace

class CCITTFax : public FilterTest {};

TEST_F(CCITTFax, ImageKeysAndParameters)
{
    const std::string data = FromBits("1 1 1");
    struct Case {
        COS::ObjectPtr image;
        Corvanta::DOD::ErrorCode code;
    } cases[] = {
        {Dict({{"W", Int(8)}, {"H", Int(2)}, {"IM", Bool(false)}}), ERR_PDF_STREAM_CORRUPTED},
        {Dict({{"W", Int(8)}, {"H", Int(2)}, {"BPC", Int(8)}}), ERR_IMG_UNRECOGNIZED_FORMAT},
        {Dict({{"Width", Int(8)}, {"BitsPerComponent", Int(1)}}), ERR_PDF_OBJECT_DAMAGED},
        {Dict({{"Width", Name("x")}, {"Height", Int(2)}, {"BitsPerComponent", Int(1)}}), ERR_PDF_SYNTAX},
        {Dict({{"Width", Int(0)}, {"Height", Int(2)}, {"BitsPerComponent", Int(1)}}), ERR_PDF_OBJECT_DAMAGED},
        {Dict({{"Width", Int(8)}, {"Height", Int(2)}, {"ImageMask", Int(1)}}), ERR_PDF_SYNTAX},
        {Dict({{"Width", Ref(3)}, {"Height", Int(2)}, {"BitsPerComponent", Int(1)}}), ERR_PDF_SYNTAX},
    };
    for (const Case& c : cases) {
        std::string d = data;
        ExpectDODError([&] { Filter::CCITTFaxDecode(d, *c.image, nullptr, nullptr); }, c.code);
        EXPECT_EQ(d, data);
    }
    std::string empty;
    ExpectDODError([&] { Filter::CCITTFaxDecode(empty, *Image(8, 2), nullptr, nullptr); }, ERR_NOT_ENOUGH_MEMORY);

    // An image mask needs no bits per component; the abbreviations count.
    std::string mask = FromBits("1 1 1");
    Filter::CCITTFaxDecode(mask, *Dict({{"W", Int(8)}, {"H", Int(3)}, {"IM", Bool(true)}}),
                           Dict({{"K", Int(-1)}, {"Columns", Int(8)}}), nullptr);
    EXPECT_EQ(mask, "\xFF\xFF\xFF"); // white rows, white as 1 bits
}

TEST_F(CCITTFax, DecodesWhatTiffcpWrites)
{
    CORVANTA_REQUIRE_TOOLS("tiffcp");
    Corvanta::TestSupport::ScratchDir dir;
    const Bitmap b = MakeBitmap(3001, 40, 17);
    WriteTiff(dir / "plain.tif", b, COMPRESSION_NONE, b.bits);
    struct Variant {
        const char* option;
        long long k;
        bool byteAlign;
    } variants[] = {
        {"g4", -1, false}, {"g3", 0, false}, {"g3:2d", 4, false}, {"g3:fill", 0, true}, {"g3:2d:fill", 4, true}};
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.option);
        const std::string out = dir / (std::string("coded-") + v.option + ".tif");
        MustRun({"tiffcp", "-c", v.option, "-r", std::to_string(b.height), dir / "plain.tif", out});
        const std::string coded = ReadStrip(out, true);
        ASSERT_FALSE(coded.empty());
        for (bool blackIs1 : {false, true}) {
            COS::ObjectPtr params = Dict({{"K", Int(v.k)},
                                          {"Columns", Int(b.width)},
                                          {"Rows", Int(b.height)},
                                          {"EndOfLine", Bool(v.k >= 0)},
                                          {"EncodedByteAlign", Bool(v.byteAlign)},
                                          {"EndOfBlock", Bool(false)},
                                          {"BlackIs1", Bool(blackIs1)}});
            std::string data = coded;
            Filter::CCITTFaxDecode(data, *Image(b.width, b.height), params, nullptr);
            EXPECT_EQ(data.size(), b.bits.size());
            EXPECT_TRUE(SamePixels(b, data, blackIs1 ? 1 : 0)) << "libtiff, BlackIs1 " << blackIs1;

            CCITTFaxParams p;
            p.k = v.k;
            p.columns = b.width;
            p.rows = b.height;
            p.endOfLine = v.k >= 0;
            p.encodedByteAlign = v.byteAlign;
            p.blackIs1 = blackIs1;
            for (bool endOfBlock : {false, true}) {
                p.endOfBlock = endOfBlock;
                EXPECT_TRUE(SamePixels(b, Own(coded, p, b.bits.size()), blackIs1 ? 1 : 0))
                    << "own decoder, BlackIs1 " << blackIs1 << ", EndOfBlock " << endOfBlock;
            }
        }
    }
}

TEST_F(CCITTFax, EncodesGroup4ThatTiffcpReads)
{
    CORVANTA_REQUIRE_TOOLS("tiffcp");
    Corvanta::TestSupport::ScratchDir dir;
    for (std::uint32_t width : {1u, 13u, 1728u, 2500u}) {
        SCOPED_TRACE(width);
        const Bitmap b = MakeBitmap(width, 23, width);
        std::string data = b.bits;
        COS::ObjectPtr params = Dict({{"Old", Int(1)}});
        const COS::ObjectPtr old = params;
        Filter::CCITTFaxEncode(data, params, b.width, b.height, 1);
        ASSERT_NE(params, old);
        EXPECT_EQ(old->dictionary.Size(), 1u); // the old object is left alone
        ASSERT_EQ(params->dictionary.Size(), 4u);
        EXPECT_EQ(params->dictionary.Get("K")->ToInt(), -1);
        EXPECT_EQ(params->dictionary.Get("Columns")->ToInt(), width);
        EXPECT_EQ(params->dictionary.Get("Rows")->ToInt(), 23);
        EXPECT_TRUE(params->dictionary.Get("BlackIs1")->ToBoolean());

        WriteTiff(dir / "ours.tif", b, COMPRESSION_CCITTFAX4, data);
        MustRun({"tiffcp", "-c", "none", dir / "ours.tif", dir / "plain.tif"});
        EXPECT_TRUE(SamePixels(b, ReadStrip(dir / "plain.tif", false), 1));

        // And back through our own decoder with the parameters it produced.
        std::string back = data;
        Filter::CCITTFaxDecode(back, *Image(width, 23), params, nullptr);
        EXPECT_EQ(back.size(), b.bits.size());
        EXPECT_TRUE(SamePixels(b, back, 1));
    }
    std::string shortData(10, '\0');
    COS::ObjectPtr params;
    ExpectDODError([&] { Filter::CCITTFaxEncode(shortData, params, 16, 6, 1); }, ERR_PDF_OBJECT_DAMAGED);
    EXPECT_EQ(params, nullptr);
}

TEST_F(CCITTFax, OwnDecoderRules)
{
    CCITTFaxParams g4;
    g4.k = -1;
    g4.columns = 5;
    // V0 V0: two white rows; a last row decoded from the last bits is kept.
    EXPECT_EQ(Own(FromBits("1 1"), g4, 3), std::string("\xF8\xF8\x00", 3));
    g4.blackIs1 = true;
    EXPECT_EQ(Own(FromBits("1 1"), g4, 3), std::string("\x00\x00\x00", 3)); // padding stays 0
    g4.blackIs1 = false;

    // Horizontal mode: white 2 (0111), black 3 (10): 11000 then white rest.
    g4.columns = 8;
    EXPECT_EQ(Own(FromBits("001 0111 10 1  1 1 1"), g4, 2), std::string("\xC7\xC7", 2));

    // An invalid mode code ends decoding: rows before it kept, rest zero.
    EXPECT_EQ(Own(FromBits("1 1 0000001 1 1"), g4, 4), std::string("\xFF\xFF\x00\x00", 4));

    // EndOfBlock false with Rows 3: three rows at most.
    g4.endOfBlock = false;
    g4.rows = 3;
    EXPECT_EQ(Own(FromBits("1 1 1 1 1"), g4, 5), std::string("\xFF\xFF\xFF\x00\x00", 5));

    // One-dimensional: a leading EOL is skipped; runs past Columns are cut
    // (white 5 = 1100, black 6 = 0010).
    CCITTFaxParams g3;
    g3.columns = 8;
    EXPECT_EQ(Own(FromBits("000000000001 1100 0010"), g3, 1), "\xF8");
    EXPECT_EQ(Own(FromBits("1100 0010"), g3, 2), std::string("\xF8\x00", 2));

    // An EOFB ends Group 4 data; what follows is not decoded.
    g4 = CCITTFaxParams();
    g4.k = -1;
    g4.columns = 8;
    EXPECT_EQ(Own(FromBits("1 000000000001 000000000001 1 1"), g4, 3), std::string("\xFF\x00\x00", 3));

    // Widths the own decoder refuses give zero bytes, never a crash.
    g4.columns = 0;
    EXPECT_EQ(Own(FromBits("1"), g4, 2), std::string(2, '\0'));
}

TEST_F(CCITTFax, DamagedDataFallsBackToTheOwnDecoder)
{
    const Bitmap b = MakeBitmap(200, 30, 5);
    std::string coded = b.bits;
    COS::ObjectPtr params;
    Filter::CCITTFaxEncode(coded, params, b.width, b.height, 1);
    // Cut in the middle: libtiff gives up, the own decoder keeps the rows
    // it can read and the result keeps its full size.
    std::string cut = coded.substr(0, coded.size() / 2);
    Filter::CCITTFaxDecode(cut, *Image(b.width, b.height), params, nullptr);
    ASSERT_EQ(cut.size(), b.bits.size());
    Bitmap top = b;
    top.height = 5;
    EXPECT_TRUE(SamePixels(top, cut, 1));

    // A width far beyond any fax: libtiff's tables for it are refused and the
    // result is still Height rows of zero-filled bytes.
    std::string wide = coded;
    Filter::CCITTFaxDecode(wide, *Image(1500000000, 1), Dict({{"K", Int(-1)}}), nullptr);
    EXPECT_EQ(wide.size(), 187500000u);

    // Garbage of all kinds: always Height rows of bytes, no crash.
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        std::string junk = RandomBytes(1 + seed % 64, seed, seed % 2 ? 256 : 3);
        for (long long k : {-1, 0, 3}) {
            std::string d = junk;
            Filter::CCITTFaxDecode(d, *Image(37, 9), Dict({{"K", Int(k)}, {"Columns", Int(37)}}), nullptr);
            ASSERT_EQ(d.size(), 9u * 5u) << "seed " << seed << ", K " << k;
        }
    }
}

TEST_F(CCITTFax, RowPaddingIsZeroWhateverTheBufferHeld)
{
    // A bitmap whose rows end inside a byte, coded as Group 4.
    const Bitmap b = MakeBitmap(13, 30, 5);
    std::string coded = b.bits;
    COS::ObjectPtr params;
    Filter::CCITTFaxEncode(coded, params, b.width, b.height, 1);
    for (bool blackIs1 : {false, true}) {
        SCOPED_TRACE(blackIs1 ? "BlackIs1" : "black 0");
        // An earlier filter leaves the shared buffer full of 1 bits.
        std::string dirt(std::size_t(4) << 20, '\0');
        for (std::size_t i = 0; i < dirt.size(); i += 2)
            dirt.replace(i, 2, "\x81\xFF");
        Filter::RunLengthDecode(dirt);
        ASSERT_EQ(static_cast<unsigned char>(dirt.back()), 0xFF);

        std::string data = coded;
        params->dictionary.Set("BlackIs1", Bool(blackIs1));
        Filter::CCITTFaxDecode(data, *Image(b.width, b.height), params, nullptr);
        ASSERT_EQ(data.size(), b.bits.size());
        EXPECT_TRUE(SamePixels(b, data, blackIs1 ? 1 : 0));
        for (std::uint32_t y = 0; y < b.height; ++y)
            EXPECT_EQ(static_cast<unsigned char>(data[y * b.RowBytes() + 1]) & 0x07, 0) << "row " << y;

        // The own decoder too.
        CCITTFaxParams p;
        p.k = -1;
        p.columns = b.width;
        p.rows = b.height;
        p.blackIs1 = blackIs1;
        const std::string own = Own(coded, p, b.bits.size());
        EXPECT_TRUE(SamePixels(b, own, blackIs1 ? 1 : 0));
        for (std::uint32_t y = 0; y < b.height; ++y)
            EXPECT_EQ(static_cast<unsigned char>(own[y * b.RowBytes() + 1]) & 0x07, 0) << "own, row " << y;
    }
}

namespace {

// Two threads code and decode a bitmap each, starting at once; whether
// libtiff was found and both got their own pixels back, on stderr.
bool CodeFromTwoThreadsAtOnce()
{
    const Bitmap bitmaps[2] = {MakeBitmap(1728, 40, 3), MakeBitmap(301, 57, 4)};
    std::atomic<int> waiting{2};
    bool same[2] = {false, false};
    auto code = [&](int i) {
        const Bitmap& b = bitmaps[i];
        waiting.fetch_sub(1);
        while (waiting.load() > 0)
            std::this_thread::yield();
        try {
            std::string data = b.bits;
            COS::ObjectPtr params;
            Filter::CCITTFaxEncode(data, params, b.width, b.height, 1);
            Filter::CCITTFaxDecode(data, *Image(b.width, b.height), params, nullptr);
            same[i] = data.size() == b.bits.size() && SamePixels(b, data, 1);
        } catch (...) {
        }
    };
    std::thread first(code, 0);
    std::thread second(code, 1);
    first.join();
    second.join();
    const bool found = Corvanta::DOD::Util::FindLibtiff() != nullptr;
    std::fprintf(stderr, "found %d, pixels %d %d\n", found, same[0], same[1]);
    return found && same[0] && same[1];
}

} // namespace

// libtiff is looked up on first use: in a fresh process (the death test's
// child runs this program again) two threads coding at once, the first
// calls into libtiff of that process, both get their own pixels back.
TEST_F(CCITTFax, FirstUseFromTwoThreadsAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(CodeFromTwoThreadsAtOnce() ? 0 : 1), ::testing::ExitedWithCode(0), "found 1, pixels 1 1");
}
