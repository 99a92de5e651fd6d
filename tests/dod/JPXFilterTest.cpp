// The JPX filter: JPEG 2000 files made by opj_compress from images the test
// writes, decoded by our filter and checked against opj_decompress; our
// own JPX files checked the same way; the dictionary completed to match the
// samples; damaged input and bad dictionaries.

#include "DOD/COS/Filter/JPXFilter.h"
#include "DOD/COS/Filter/JPXStream.h"

#include "DOD/COS/DocumentFilters.h"
#include "dod/FilterTestSupport.h"

#include <cmath>
#include <functional>
#include <sstream>

namespace CorvantaTest {
namespace {

using Corvanta::DOD::Error;
using Corvanta::TestSupport::ReadFile;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
namespace DOD = Corvanta::DOD;

// Interleaved samples, one std::uint32_t each.
struct Image {
    // Samples run pixel by pixel along the rows from the top, so component c of pixel (x, y) is at
    // (y * width + x) * components + c. Values lie in 0 to maxval, and maxval need not fill whole
    // bytes: 4095 stands for 12-bit samples.
    std::uint32_t width = 0, height = 0, components = 0, maxval = 255;
    std::vector<std::uint32_t> samples;
};

// The same arguments give the same picture, since the noise comes from a generator seeded here.
// The phase moves with the component number, so a test notices swapped or shifted components.
// Before scaling, values stay within about 0.14 to 0.86, clear of both ends of the range.
Image MakeImage(std::uint32_t w, std::uint32_t h, std::uint32_t comps, std::uint32_t maxval, std::uint32_t seed)
{
    Image img;
    img.width = w;
    img.height = h;
    img.components = comps;
    img.maxval = maxval;
    std::mt19937 rng(seed);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            for (std::uint32_t c = 0; c < comps; ++c) {
                // Smooth gradients with a little noise, as photographs have.
                const double v = 0.5 + 0.35 * std::sin((x + 3.0 * c) / 9.0) * std::cos((y + 5.0 * c) / 13.0);
                // The remainder is made signed before 4 is taken off; in unsigned arithmetic 0 - 4
                // would wrap to a huge number. The noise is thus -0.01 to +0.01. At x = y = c = 0
                // with a remainder of 8, v is 0.5 and the sample is 0.51 * 255 = 130.05, stored as
                // 130.
                const double noise = (static_cast<int>(rng() % 9) - 4) / 400.0;
                img.samples.push_back(
                    static_cast<std::uint32_t>(std::lround(std::min(1.0, std::max(0.0, v + noise)) * maxval)));
            }
    return img;
}

// A PGM, PPM or PAM file.
std::string Netpbm(const Image& img)
{
    // One or three components make the short P5 or P6 header; other counts need P7, which names
    // its depth. One newline ends the header and the samples follow at once.
    std::ostringstream out;
    if (img.components == 1 || img.components == 3)
        out << (img.components == 1 ? "P5" : "P6") << "\n"
            << img.width << " " << img.height << "\n"
            << img.maxval << "\n";
    else
        out << "P7\nWIDTH " << img.width << "\nHEIGHT " << img.height << "\nDEPTH " << img.components << "\nMAXVAL "
            << img.maxval << "\nTUPLTYPE " << (img.components == 4 ? "RGB_ALPHA" : "GRAYSCALE_ALPHA") << "\nENDHDR\n";
    for (std::uint32_t v : img.samples) {
        // Above 255 a sample takes two bytes, high byte first: 4095 is written as 0F FF.
        // ReadNetpbm applies the same limit when it reads.
        if (img.maxval > 255)
            out << static_cast<char>(v >> 8);
        out << static_cast<char>(v & 0xFF);
    }
    return out.str();
}

// A PGX file (one component of any depth, big-endian samples), which
// keeps the depth exactly where netpbm files round it to whole bytes.
std::string Pgx(const Image& img, unsigned bits)
{
    std::ostringstream out;
    // ML announces the most significant byte first, which is the order of the loop below, and the
    // plus sign announces unsigned samples.
    out << "PG ML + " << bits << " " << img.width << " " << img.height << "\n";
    for (std::uint32_t v : img.samples) {
        if (bits > 8)
            out << static_cast<char>(v >> 8);
        out << static_cast<char>(v & 0xFF);
    }
    return out.str();
}

// Reads what Netpbm writes and what opj_decompress writes. A magic other than P7 or P5 is taken as
// three components, so callers must pass one of the three formats.
Image ReadNetpbm(const std::string& file)
{
    std::istringstream in(file);
    std::string magic;
    in >> magic;
    Image img;
    if (magic == "P7") {
        std::string key;
        // The header is read as pairs of key and value until ENDHDR or the end of the input. Keys
        // without a field here, such as TUPLTYPE, still have their value consumed, which keeps the
        // pairs in step.
        while (in >> key && key != "ENDHDR") {
            std::string value;
            in >> value;
            if (key == "WIDTH")
                img.width = std::stoul(value);
            if (key == "HEIGHT")
                img.height = std::stoul(value);
            if (key == "DEPTH")
                img.components = std::stoul(value);
            if (key == "MAXVAL")
                img.maxval = std::stoul(value);
        }
    } else {
        img.components = magic == "P5" ? 1 : 3;
        // The three numbers come in this order in both P5 and P6 headers, so one loop can fill the
        // fields and skip comments before each of them.
        std::uint32_t* fields[3] = {&img.width, &img.height, &img.maxval};
        for (std::uint32_t* f : fields) {
            in >> std::ws;
            while (in.peek() == '#') {
                std::string comment;
                std::getline(in, comment);
                in >> std::ws;
            }
            in >> *f;
        }
    }
    // Exactly one byte is dropped after the header. Skipping white space in general would also
    // swallow first samples that happen to have the value of a space or a newline.
    in.get();
    std::size_t pos = static_cast<std::size_t>(in.tellg());
    const std::size_t n = std::size_t(img.width) * img.height * img.components;
    // The count comes from the header and the loop also stops at the end of the file, so a short
    // file gives fewer samples and is reported by the check after the loop.
    for (std::size_t i = 0; i < n && pos < file.size(); ++i) {
        std::uint32_t v = static_cast<unsigned char>(file[pos++]);
        if (img.maxval > 255)
            v = (v << 8) | static_cast<unsigned char>(file[pos++]);
        img.samples.push_back(v);
    }
    EXPECT_EQ(img.samples.size(), n) << "short netpbm file";
    return img;
}

// Samples of `bits` bits each, packed as PDF holds them, rows padded.
std::string Pack(const std::vector<std::uint32_t>& samples, std::uint32_t perRow, unsigned bits)
{
    // Samples must already fit in `bits` bits, as they are merged without masking. With 4 bits and
    // three samples a row, the row 1, 2, 3 becomes the bytes 12 30 in hexadecimal, the last four
    // bits being padding.
    std::string out;
    std::uint32_t acc = 0;
    unsigned have = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // acc collects bits from the right and `have` counts those not yet written. At most 7 are
        // left over from the sample before, so with 16-bit samples 23 bits are in use and 32 are
        // enough.
        acc = (acc << bits) | samples[i];
        have += bits;
        while (have >= 8) {
            out += static_cast<char>(acc >> (have - 8));
            have -= 8;
        }
        // At the end of a row the leftover bits move to the top of a last byte and zeros fill the
        // rest, so that the next row starts on a byte boundary.
        if ((i + 1) % perRow == 0 && have) {
            out += static_cast<char>(acc << (8 - have));
            have = 0;
        }
        // Keeps just the bits still to be written. After a padded row `have` is 0, the mask is 0
        // and acc starts the next row empty.
        acc &= (1u << have) - 1;
    }
    return out;
}

// The inverse of Pack for the same perRow and bits; padding bits are skipped. The data must
// consist of whole rows, because a row that has begun is read to its end. perRow counts samples,
// not pixels: a row of 16 RGB pixels has 48.
std::vector<std::uint32_t> Unpack(const std::string& data, std::uint32_t perRow, unsigned bits)
{
    std::vector<std::uint32_t> out;
    const std::size_t rowBytes = (std::size_t(perRow) * bits + 7) / 8;
    for (std::size_t row = 0; row * rowBytes < data.size(); ++row)
        for (std::uint32_t i = 0; i < perRow; ++i) {
            std::uint32_t v = 0;
            for (unsigned k = 0; k < bits; ++k) {
                // Bits are numbered from the top bit of the first byte. With 4-bit samples, sample
                // 1 of row 0 starts at bit 4, which is byte 0 shifted right by 7 - 4 = 3.
                const std::size_t bit = row * rowBytes * 8 + std::size_t(i) * bits + k;
                v = (v << 1) | ((static_cast<unsigned char>(data[bit / 8]) >> (7 - bit % 8)) & 1);
            }
            out.push_back(v);
        }
    return out;
}

// The entries a JPX image starts with in these tests. ColorSpace and BitsPerComponent are left out
// on purpose, so a test that finds them after decoding knows that the decoder set them.
COS::Object ImageDict(std::uint32_t w, std::uint32_t h)
{
    COS::Object image;
    image.MakeStream("");
    image.dictionary.Set("Width", Int(w));
    image.dictionary.Set("Height", Int(h));
    image.dictionary.Set("Filter", Name("JPXDecode"));
    return image;
}

// Peak signal-to-noise ratio in decibels, higher meaning closer. If every 8-bit sample were off by
// one, se would equal the sample count and the result would be 10 * log10(65025), about 48.1.
double PSNR(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, double maxval)
{
    EXPECT_EQ(a.size(), b.size());
    double se = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        se += (double(a[i]) - double(b[i])) * (double(a[i]) - double(b[i]));
    // Equal samples would divide by zero. The finite 200 stands above the ratios these tests ask
    // for and can still be compared and subtracted from.
    if (se == 0)
        return 200;
    return 10 * std::log10(maxval * maxval * a.size() / se);
}

// The boxes of a JP2 file, with the header box's contents rewritable.
struct Box {
    // The type is the four-character code, and the content excludes the eight bytes of length and
    // type, which Join puts back.
    std::string type, content;
};

// Splits one level of boxes; a box that contains others keeps them unparsed in its content, and a
// second call on that content opens it. Lengths are read as 32 bits and must be 0 or at least 8,
// the size of the box header they include.
std::vector<Box> Boxes(const std::string& data)
{
    std::vector<Box> boxes;
    std::size_t pos = 0;
    while (pos + 8 <= data.size()) {
        std::uint32_t len = 0;
        for (int i = 0; i < 4; ++i)
            len = (len << 8) | static_cast<unsigned char>(data[pos + i]);
        // A length of 0 means that the box runs to the end of the data. It is replaced by the real
        // size, so Join later writes that size out and boxes may follow.
        if (len == 0)
            len = static_cast<std::uint32_t>(data.size() - pos);
        boxes.push_back({data.substr(pos + 4, 4), data.substr(pos + 8, len - 8)});
        pos += len;
    }
    return boxes;
}

// Lengths are computed afresh from the contents, so an edit may grow, shrink or add boxes without
// touching any length field itself.
std::string Join(const std::vector<Box>& boxes)
{
    std::string out;
    for (const Box& b : boxes) {
        const std::uint32_t len = static_cast<std::uint32_t>(b.content.size() + 8);
        for (int shift = 24; shift >= 0; shift -= 8)
            out += static_cast<char>(len >> shift);
        out += b.type + b.content;
    }
    return out;
}

// Opens the header box, hands its inner boxes to `edit` and puts the file together again. The
// other top-level boxes, the coded picture among them, keep their contents, so a test can change
// what the file says about its samples without coding them anew.
std::string RewriteHeader(const std::string& jp2, const std::function<void(std::vector<Box>&)>& edit)
{
    std::vector<Box> top = Boxes(jp2);
    for (Box& b : top)
        if (b.type == "jp2h") {
            std::vector<Box> inner = Boxes(b.content);
            edit(inner);
            b.content = Join(inner);
        }
    return Join(top);
}

// Two bytes, high byte first, as the fields of JP2 boxes are stored: 256 gives 01 00.
std::string U16(unsigned v)
{
    return std::string{static_cast<char>(v >> 8), static_cast<char>(v)};
}

// Decodes, turning a library error into a test failure that shows it.
bool Decode(std::string& data, COS::Object& dict, std::string* opacity = nullptr)
{
    // The failure recorded here does not end the test. The caller has to look at the result and
    // leave out checks of the decoded data.
    try {
        Filter::JPXDecode(data, dict, nullptr, opacity);
        return true;
    } catch (const Error& e) {
        ADD_FAILURE() << "JPXDecode failed: code " << e.Code() << ", extra " << e.entries[0].sec;
        return false;
    }
}

class JPXFilterTest : public FilterTest {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so the tests below may call both
        // programs without asking again.
        if (!HaveTools({"opj_compress", "opj_decompress"}))
            GTEST_SKIP() << "needs the programs opj_compress and opj_decompress";
    }

    // Codes `img` with opj_compress (extra options appended) into `name`.
    std::string Compress(const Image& img, const std::string& name, std::vector<std::string> options = {})
    {
        // The programs choose a file format by its extension, so the name has to match what Netpbm
        // writes: P5, P6 or P7. In the same way the extension of `name` decides between a JP2 file
        // and a bare codestream.
        const std::string src = dir / (img.components == 1 ? "in.pgm" : img.components == 3 ? "in.ppm" : "in.pam");
        WriteFile(src, Netpbm(img));
        // Without a rate among the options opj_compress codes losslessly, and several tests rely
        // on that to compare decoded samples with the original image.
        std::vector<std::string> args = {"opj_compress", "-i", src, "-o", dir / name, "-n", "3"};
        args.insert(args.end(), options.begin(), options.end());
        MustRun(args);
        return ReadFile(dir / name);
    }

    // What opj_decompress makes of coded data.
    Image Reference(const std::string& coded, const std::string& ext, int components)
    {
        // `ext` must fit the coded data, jp2 for a file of boxes and j2k for a bare codestream,
        // since opj_decompress goes by it. `components` picks an output format able to hold that
        // many.
        WriteFile(dir / ("ref." + ext), coded);
        const std::string out = dir / (components == 1 ? "ref.pgm" : components == 3 ? "ref.ppm" : "ref.pam");
        MustRun({"opj_decompress", "-i", dir / ("ref." + ext), "-o", out});
        return ReadNetpbm(ReadFile(out));
    }

    // GoogleTest builds a new fixture for every test, so the fixed file names below do not meet
    // between tests. Within one test, later calls overwrite the earlier input and reference files.
    ScratchDir dir;
};

// The same coded image is decoded with three dictionaries. JPXDecode replaces its input by the
// samples, hence the fresh copy of the coded data before each call.
TEST_F(JPXFilterTest, GrayFileCompletesTheDictionary)
{
    const Image img = MakeImage(45, 31, 1, 255, 1);
    const std::string coded = Compress(img, "g.jp2");
    COS::Object dict = ImageDict(45, 31);
    std::string data = coded;
    Filter::JPXDecode(data, dict, nullptr);
    EXPECT_EQ(Unpack(data, 45, 8), img.samples) << "lossless coding decodes to the original";
    ASSERT_TRUE(dict.dictionary.Get("ColorSpace"));
    EXPECT_EQ(dict.dictionary.Get("ColorSpace")->value, "DeviceGray");
    EXPECT_EQ(dict.dictionary.Get("BitsPerComponent")->ToInt(), 8);

    // A colour space of the dictionary's own is kept; the depth is still set.
    COS::Object cal = ImageDict(45, 31);
    cal.dictionary.Set("ColorSpace", Name("CalGray"));
    // This depth is deliberately wrong for the 8-bit image, so the check below shows that the
    // depth of the coded samples replaces it.
    cal.dictionary.Set("BitsPerComponent", Int(4));
    data = coded;
    Filter::JPXDecode(data, cal, nullptr);
    EXPECT_EQ(cal.dictionary.Get("ColorSpace")->value, "CalGray");
    EXPECT_EQ(cal.dictionary.Get("BitsPerComponent")->ToInt(), 8);

    // An image mask: one bit per sample, nothing written into the dictionary.
    COS::Object mask = ImageDict(45, 31);
    mask.dictionary.Set("ImageMask", Bool(true));
    data = coded;
    Filter::JPXDecode(data, mask, nullptr);
    // A row of 45 one-bit samples takes (45 + 7) / 8 = 6 bytes, and there are 31 rows.
    EXPECT_EQ(data.size(), 6u * 31);
    EXPECT_FALSE(mask.dictionary.Get("ColorSpace"));
    EXPECT_FALSE(mask.dictionary.Get("BitsPerComponent"));
    const std::vector<std::uint32_t> bits = Unpack(data, 45, 1);
    // The samples are cut at half the range: 127 becomes 0 and 128 becomes 1. The image is coded
    // without loss, so the original samples predict each bit exactly.
    for (std::size_t i = 0; i < bits.size(); ++i)
        ASSERT_EQ(bits[i], img.samples[i] >= 128 ? 1u : 0u) << i;
}

// With lossy coding the original can't serve as the expected result, so the samples are held
// against what opj_decompress makes of the same bytes. The cases cover files and bare codestreams,
// the irreversible transform (-I), tiles (-t) and subsampled components (-s).
TEST_F(JPXFilterTest, LossyFilesAndCodestreamsMatchOpjDecompress)
{
    struct Case {
        std::uint32_t w, h, comps;
        std::string name;
        std::vector<std::string> options;
        const char* colourSpace;
    } cases[] = {
        {64, 40, 3, "rgb.jp2", {"-r", "20"}, "DeviceRGB"},
        {33, 17, 3, "rgb.j2k", {"-r", "8"}, "DeviceRGB"},
        {70, 50, 1, "gray.j2k", {"-r", "30", "-I"}, "DeviceGray"},
        {80, 24, 3, "tiles.jp2", {"-t", "32,16", "-r", "10"}, "DeviceRGB"},
        {40, 40, 3, "sub.jp2", {"-s", "2,2"}, "DeviceRGB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image img = MakeImage(c.w, c.h, c.comps, 255, c.w);
        const std::string coded = Compress(img, c.name, c.options);
        // The last three characters of the name are its extension, so names here need one of
        // exactly that length: rgb.j2k gives j2k.
        const Image ref = Reference(coded, c.name.substr(c.name.size() - 3), static_cast<int>(c.comps));
        COS::Object dict = ImageDict(c.w, c.h);
        std::string data = coded;
        // Decode has already recorded the failure; going on to the next case still tests the
        // remaining ones.
        if (!Decode(data, dict))
            continue;
        ASSERT_EQ(data.size(), std::size_t(c.w) * c.h * c.comps);
        const std::vector<std::uint32_t> ours = Unpack(data, c.w * c.comps, 8);
        if (c.name != "sub.jp2") {
            EXPECT_EQ(ours, ref.samples);
        } else {
            // Subsampled components are brought to full size in a way of
            // our own; the picture stays the same.
            EXPECT_GT(PSNR(ours, ref.samples, 255), 30);
        }
        EXPECT_EQ(dict.dictionary.Get("ColorSpace")->value, c.colourSpace);
    }
}

// PDF allows 1, 2, 4, 8 or 16 bits per component, so other depths must be widened to the next of
// these and the samples stretched to the new range: 3 bits become 4, 7 become 8, and 9 or 12
// become 16.
TEST_F(JPXFilterTest, DepthsAreNormalisedToBitsPerComponent)
{
    struct Case {
        unsigned bits;
        unsigned pdfBits;
    } cases[] = {{16, 16}, {12, 16}, {9, 16}, {4, 4}, {3, 4}, {1, 1}, {7, 8}, {2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        const std::uint32_t maxval = (1u << c.bits) - 1;
        const Image img = MakeImage(23, 19, 1, maxval, c.bits);
        // opj_compress keeps the depth of a PGX file from 8 bits up; below,
        // it widens the samples, so those come from our own (lossless)
        // encoder.
        std::string coded;
        if (c.bits >= 8) {
            WriteFile(dir / "d.pgx", Pgx(img, c.bits));
            MustRun({"opj_compress", "-i", dir / "d.pgx", "-o", dir / "d.jp2", "-n", "3"});
            coded = ReadFile(dir / "d.jp2");
        } else {
            // JPXEncode works in place, so `coded` goes in as packed samples and comes out as a
            // JPX file. Quality 100 keeps the samples exact, as the comparison below needs.
            coded = Pack(img.samples, 23, c.bits);
            COS::Object unused;
            Filter::JPXEncode(coded, unused, 23, 19, static_cast<std::uint8_t>(c.bits), "DeviceGray", 100);
        }
        COS::Object dict = ImageDict(23, 19);
        std::string data = coded;
        Filter::JPXDecode(data, dict, nullptr);
        EXPECT_EQ(dict.dictionary.Get("BitsPerComponent")->ToInt(), static_cast<long long>(c.pdfBits));
        // Rows are padded to whole bytes: at 4 bits, 23 samples take (92 + 7) / 8 = 12 bytes, so
        // 19 rows take 228.
        ASSERT_EQ(data.size(), (23 * c.pdfBits + 7) / 8 * 19);
        const std::vector<std::uint32_t> got = Unpack(data, 23, c.pdfBits);
        // 64 bits are needed for the product below: at 16 bits, 65535 * 65535 * 2 is about 8.6
        // thousand million, more than 32 bits hold.
        const std::uint64_t top = (std::uint64_t(1) << c.pdfBits) - 1;
        for (std::size_t i = 0; i < got.size(); ++i) {
            // This is sample * top / maxval rounded to nearest, in integers. From 3 to 4 bits,
            // sample 5 gives (5 * 15 * 2 + 7) / 14 = 11, where the exact value is 10.7. When both
            // depths are equal the sample comes back unchanged.
            const std::uint32_t want = static_cast<std::uint32_t>((img.samples[i] * top * 2 + maxval) / (2 * maxval));
            ASSERT_EQ(got[i], want) << "sample " << i;
        }
    }
}

TEST_F(JPXFilterTest, OpacityChannelGoesApartFromTheColours)
{
    const Image img = MakeImage(20, 12, 4, 255, 9);
    // opj_compress writes no channel definitions: add one that names the
    // fourth component the opacity of the whole image.
    const std::string plain = Compress(img, "a.jp2", {"-mct", "0"});
    // The added box holds a count of four, then for each channel its number, its type and what it
    // belongs to. Colour channels have type 0 and belong to colours 1 to 3, so channel 0 is (0, 0,
    // 1); the opacity is (3, 1, 0), where 0 means the whole image.
    const std::string coded = RewriteHeader(plain, [](std::vector<Box>& boxes) {
        std::string cdef = U16(4);
        for (unsigned c = 0; c < 4; ++c)
            cdef += U16(c) + U16(c == 3 ? 1 : 0) + U16(c == 3 ? 0 : c + 1);
        boxes.push_back({"cdef", cdef});
    });
    // The colours must be the same whether or not the caller asks for the opacity. The old text in
    // `alpha` shows that a requested opacity replaces the string's contents instead of being added
    // to them.
    for (bool wanted : {false, true}) {
        COS::Object dict = ImageDict(20, 12);
        std::string data = coded;
        std::string alpha = "old";
        Filter::JPXDecode(data, dict, nullptr, wanted ? &alpha : nullptr);
        EXPECT_EQ(dict.dictionary.Get("ColorSpace")->value, "DeviceRGB");
        ASSERT_EQ(data.size(), 20u * 12 * 3) << "three colour samples a pixel, as DeviceRGB says";
        // The decoded data steps three samples a pixel and the source four, so an opacity sample
        // left among the colours would shift everything after the first pixel.
        for (std::size_t p = 0; p < 20 * 12; ++p)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(static_cast<unsigned char>(data[p * 3 + c]), img.samples[p * 4 + c]);
        if (wanted) {
            ASSERT_EQ(alpha.size(), 20u * 12);
            for (std::size_t p = 0; p < alpha.size(); ++p)
                ASSERT_EQ(static_cast<unsigned char>(alpha[p]), img.samples[p * 4 + 3]);
        } else {
            EXPECT_EQ(alpha, "old");
        }
    }

    // With SMaskInData 0, 1 or 2 the file engine's decoding gives the colour
    // samples the colour space describes and nothing else: read as three
    // components, samples with the opacity still among them come out as
    // stripes of shifted colours.
    for (int inData : {0, 1, 2}) {
        SCOPED_TRACE(inData);
        COS::Object stream = ImageDict(20, 12);
        stream.value = coded;
        stream.dictionary.Set("SMaskInData", Int(inData));
        COS::DocumentFilters::Decode(COS::DocumentFilters::Kind::JPX, stream, nullptr, nullptr,
                                     [](COS::Object&) { return false; });
        EXPECT_EQ(stream.dictionary.Get("ColorSpace")->value, "DeviceRGB");
        // Decoding keeps the entry as it was, including for the values 1 and 2 that announce
        // opacity in the data.
        EXPECT_EQ(stream.dictionary.Get("SMaskInData")->ToInt(), inData);
        ASSERT_EQ(stream.value.size(), 20u * 12 * 3);
        for (std::size_t p = 0; p < 20 * 12; ++p)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(static_cast<unsigned char>(stream.value[p * 3 + c]), img.samples[p * 4 + c]) << p;
    }

    // At 4 bits the colours are packed as they are, the opacity left out.
    const Image small = MakeImage(21, 9, 4, 15, 3);
    // Four samples a pixel are packed before coding, so a row is 84 samples or 42 bytes. The width
    // passed to the encoder stays 21 pixels.
    std::string packed = Pack(small.samples, 21 * 4, 4);
    COS::Object unused;
    // DeviceCMYK is named here to get four components coded; the channel definition added next
    // turns the fourth into opacity. The dictionary below therefore names DeviceRGB for the three
    // that remain.
    Filter::JPXEncode(packed, unused, 21, 9, 4, "DeviceCMYK", 100);
    const std::string withAlpha = RewriteHeader(packed, [](std::vector<Box>& boxes) {
        std::string cdef = U16(4);
        for (unsigned c = 0; c < 4; ++c)
            cdef += U16(c) + U16(c == 3 ? 1 : 0) + U16(c == 3 ? 0 : c + 1);
        boxes.push_back({"cdef", cdef});
    });
    COS::Object stream = ImageDict(21, 9);
    stream.value = withAlpha;
    stream.dictionary.Set("SMaskInData", Int(1));
    stream.dictionary.Set("ColorSpace", Name("DeviceRGB"));
    COS::DocumentFilters::Decode(COS::DocumentFilters::Kind::JPX, stream, nullptr, nullptr,
                                 [](COS::Object&) { return false; });
    EXPECT_EQ(stream.dictionary.Get("BitsPerComponent")->ToInt(), 4);
    // A row is now 63 samples of 4 bits, 252 bits or 32 bytes with padding, so the nine rows take
    // 288 bytes.
    ASSERT_EQ(stream.value.size(), (21u * 3 * 4 + 7) / 8 * 9);
    std::vector<std::uint32_t> colours;
    for (std::size_t p = 0; p < 21 * 9; ++p)
        for (int c = 0; c < 3; ++c)
            colours.push_back(small.samples[p * 4 + c]);
    EXPECT_EQ(Unpack(stream.value, 21 * 3, 4), colours);
}

// One coded picture gets different colour specifications by exchanging the contents of its colr
// box. The component transform is switched off (-mct 0), so the stored components are the image's
// own and just their meaning changes.
TEST_F(JPXFilterTest, ColourSpecificationsBecomePDFColourSpaces)
{
    const Image img = MakeImage(16, 16, 3, 255, 4);
    const std::string plain = Compress(img, "c.jp2", {"-mct", "0"});
    const auto withColour = [&](const std::string& colr) {
        return RewriteHeader(plain, [&](std::vector<Box>& boxes) {
            for (Box& b : boxes)
                if (b.type == "colr")
                    b.content = colr;
        });
    };
    // Method 1 (an enumerated space), precedence and approximation, then the first three bytes of
    // the four-byte number of the space; callers add the last byte, 0x12 for sYCC or 0x0E for
    // CIELab. The explicit lengths matter, as a string built from a bare literal would end at its
    // first zero byte.
    const std::string enumerated = std::string("\x01\x00\x00", 3) + std::string("\x00\x00\x00", 3);

    // sYCC: decoded to RGB, as opj_decompress does.
    const std::string ycc = withColour(enumerated + "\x12");
    const Image ref = Reference(ycc, "jp2", 3);
    COS::Object dict = ImageDict(16, 16);
    std::string data = ycc;
    Filter::JPXDecode(data, dict, nullptr);
    EXPECT_EQ(dict.dictionary.Get("ColorSpace")->value, "DeviceRGB");
    const std::vector<std::uint32_t> ours = Unpack(data, 48, 8);
    ASSERT_EQ(ours.size(), ref.samples.size());
    // Both decoders convert sYCC to RGB with their own rounding, so a difference of one step is
    // allowed. The values are made signed first, because an unsigned difference below zero would
    // wrap.
    for (std::size_t i = 0; i < ours.size(); ++i)
        ASSERT_LE(std::abs(int(ours[i]) - int(ref.samples[i])), 1) << i;

    // CIE Lab with the default ranges: a Lab array.
    dict = ImageDict(16, 16);
    data = withColour(enumerated + "\x0E");
    Filter::JPXDecode(data, dict, nullptr);
    const COS::ObjectPtr lab = dict.dictionary.Get("ColorSpace");
    // The type and size are asserted before the elements are used, since a name in place of the
    // array would have no elements to read.
    ASSERT_EQ(lab->type, COS::OBJ_ARRAY);
    ASSERT_EQ(lab->array.Size(), 2u);
    EXPECT_EQ(lab->array[0]->value, "Lab");
    const COS::ObjectPtr range = lab->array[1]->dictionary.Get("Range");
    ASSERT_TRUE(range && range->array.Size() == 4);
    // The default a and b ranges are 170 and 200 wide, with zero at samples 128 and 96. Samples 0
    // and 255 thus stand for about -85.3 and 84.7 in a, and -75.3 and 124.7 in b, and those are
    // the limits Range must give.
    const double want[4] = {-128 * 170 / 255.0, 127 * 170 / 255.0, -96 * 200 / 255.0, 159 * 200 / 255.0};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(range->array[i]->ToDouble(), want[i], 1e-6);
    EXPECT_TRUE(lab->array[1]->dictionary.Get("WhitePoint"));

    // An ICC profile: the device space of three components.
    dict = ImageDict(16, 16);
    // Method 2 says that an ICC profile follows; the 128 bytes after it are filler and not a
    // usable profile.
    data = withColour(std::string("\x02\x00\x00", 3) + std::string(128, '\x01'));
    Filter::JPXDecode(data, dict, nullptr);
    EXPECT_EQ(dict.dictionary.Get("ColorSpace")->value, "DeviceRGB");
    EXPECT_EQ(data.size(), 16u * 16 * 3);
}

TEST_F(JPXFilterTest, PaletteImagesGiveColoursOrIndices)
{
    const Image img = MakeImage(24, 10, 1, 255, 6);
    const std::string plain = Compress(img, "p.jp2");
    const std::string coded = RewriteHeader(plain, [](std::vector<Box>& boxes) {
        // The palette box: 256 entries, three columns, and a depth byte for each column that holds
        // the depth less one, so 7 means 8 bits.
        std::string pclr = U16(256) + std::string(1, '\x03') + std::string(3, '\x07');
        // Entry i is (i, 255 - i, i / 2), for example (200, 55, 100) for 200. The columns differ,
        // so columns in the wrong order would fail the check below.
        for (unsigned i = 0; i < 256; ++i)
            pclr += std::string{static_cast<char>(i), static_cast<char>(255 - i), static_cast<char>(i / 2)};
        // One record for each output channel: component 0, mapping type 1 (through the palette)
        // and the column to take. All three channels read the one coded component.
        std::string cmap;
        for (unsigned k = 0; k < 3; ++k)
            cmap += U16(0) + std::string{'\x01', static_cast<char>(k)};
        // The file was written as a gray image, but the palette makes three channels, so its
        // colour specification has to become enumerated space 16, sRGB.
        for (Box& b : boxes)
            if (b.type == "colr")
                b.content = std::string("\x01\x00\x00\x00\x00\x00\x10", 7);
        boxes.push_back({"pclr", pclr});
        boxes.push_back({"cmap", cmap});
    });
    COS::Object dict = ImageDict(24, 10);
    std::string data = coded;
    Filter::JPXDecode(data, dict, nullptr);
    EXPECT_EQ(dict.dictionary.Get("ColorSpace")->value, "DeviceRGB");
    ASSERT_EQ(data.size(), 24u * 10 * 3);
    for (std::size_t p = 0; p < 240; ++p) {
        const unsigned i = img.samples[p];
        ASSERT_EQ(static_cast<unsigned char>(data[3 * p]), i);
        ASSERT_EQ(static_cast<unsigned char>(data[3 * p + 1]), 255 - i);
        ASSERT_EQ(static_cast<unsigned char>(data[3 * p + 2]), i / 2);
    }

    // The dictionary names an indexed space: the indices themselves.
    COS::Object indexed = ImageDict(24, 10);
    auto cs = std::make_shared<COS::Object>();
    cs->MakeArray();
    cs->array.PushBack(Name("Indexed"));
    cs->array.PushBack(Name("DeviceRGB"));
    cs->array.PushBack(Int(255));
    // The lookup table has 256 entries of three bytes, the size that Indexed over DeviceRGB needs
    // for a highest index of 255. Its contents play no part in the check, which expects the
    // indices.
    cs->array.PushBack(std::make_shared<COS::Object>(std::string(768, 'x'), false));
    indexed.dictionary.Set("ColorSpace", cs);
    data = coded;
    Filter::JPXDecode(data, indexed, nullptr);
    EXPECT_EQ(Unpack(data, 24, 8), img.samples);
    EXPECT_EQ(indexed.dictionary.Get("ColorSpace")->type, COS::OBJ_ARRAY);
}

TEST_F(JPXFilterTest, BadDictionariesAndDataLeaveEverythingAsItWas)
{
    const Image img = MakeImage(16, 8, 1, 255, 2);
    const std::string coded = Compress(img, "b.jp2");
    // Each case changes one thing, either the dictionary through `edit` or the coded data, and
    // names the error it must lead to. The cases that damage the data keep a sound dictionary, and
    // the other way round.
    struct Case {
        const char* what;
        std::function<void(COS::Object&)> edit;
        std::string data;
        DOD::ErrorCode code;
    } cases[] = {
        {"no width", [](COS::Object& d) { d.dictionary.Erase("Width"); }, coded, DOD::ERR_IMG_UNRECOGNIZED_FORMAT},
        {"height 0", [](COS::Object& d) { d.dictionary.Set("Height", Int(0)); }, coded,
         DOD::ERR_IMG_UNRECOGNIZED_FORMAT},
        {"width a name", [](COS::Object& d) { d.dictionary.Set("Width", Name("W")); }, coded, DOD::ERR_PDF_SYNTAX},
        {"width indirect, no document", [](COS::Object& d) { d.dictionary.Set("Width", Ref(4)); }, coded,
         DOD::ERR_PDF_SYNTAX},
        {"image mask a number", [](COS::Object& d) { d.dictionary.Set("ImageMask", Int(1)); }, coded,
         DOD::ERR_PDF_SYNTAX},
        {"SMaskInData a name", [](COS::Object& d) { d.dictionary.Set("SMaskInData", Name("x")); }, coded,
         DOD::ERR_NOT_IMPLEMENTED},
        {"SMaskInData 3", [](COS::Object& d) { d.dictionary.Set("SMaskInData", Int(3)); }, coded,
         DOD::ERR_IMG_UNRECOGNIZED_FORMAT},
        {"SMaskInData with SMask",
         [](COS::Object& d) {
             d.dictionary.Set("SMaskInData", Int(1));
             d.dictionary.Set("SMask", Ref(5));
         },
         coded, DOD::ERR_PDF_OBJECT_DAMAGED},
        {"another width", [](COS::Object& d) { d.dictionary.Set("Width", Int(17)); }, coded,
         DOD::ERR_PDF_OBJECT_DAMAGED},
        {"not JPEG 2000", [](COS::Object&) {}, std::string(200, 'j'), DOD::ERR_UNKNOWN},
        {"empty", [](COS::Object&) {}, std::string(), DOD::ERR_UNKNOWN},
        {"cut short", [](COS::Object&) {}, coded.substr(0, coded.size() / 3), DOD::ERR_UNKNOWN},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        COS::Object dict = ImageDict(16, 8);
        c.edit(dict);
        // Taken after the edit and before the call, so the comparison below would catch an entry
        // that was completed before the decode failed.
        const COS::Object before = dict;
        const std::string data = c.data;
        ExpectDODError([&] { Filter::JPXDecode(c.data, dict, nullptr); }, c.code);
        EXPECT_EQ(c.data, data);
        EXPECT_TRUE(dict == before);
    }

    // Two components without a channel definition: no PDF colour space,
    // unless the dictionary names one.
    const Image two = MakeImage(8, 8, 2, 255, 3);
    WriteFile(dir / "two.pam", Netpbm(two));
    MustRun({"opj_compress", "-i", dir / "two.pam", "-o", dir / "two.jp2", "-n", "2"});
    const std::string twoCoded = ReadFile(dir / "two.jp2");
    COS::Object dict = ImageDict(8, 8);
    std::string data = twoCoded;
    // The samples themselves are sound, so this fails just for want of a colour space. The checks
    // that follow show that neither the data nor the depth entry is written in that case.
    ExpectDODError([&] { Filter::JPXDecode(data, dict, nullptr); }, DOD::ERR_IMG_UNRECOGNIZED_FORMAT);
    EXPECT_EQ(data, twoCoded);
    EXPECT_FALSE(dict.dictionary.Get("BitsPerComponent"));
}

TEST_F(JPXFilterTest, EncodingRoundTripsWithinTheQuality)
{
    // Quality q aims at a peak signal-to-noise ratio of 20 + 0.3 q dB, met
    // within 3 dB; 100 is lossless. Higher quality never looks worse.
    struct Case {
        const char* colourSpace;
        std::uint32_t comps;
        std::vector<int> qualities;
    } cases[] = {{"DeviceRGB", 3, {1, 10, 30, 50, 70, 90, 99, 100}},
                 {"G", 1, {10, 75, 100}},
                 {"DeviceCMYK", 4, {40, 80, 100}},
                 {"CalRGB", 3, {60}}};
    // The qualities in a case must stand in rising order, because each result is compared with the
    // one before it.
    for (const Case& c : cases) {
        const Image img = MakeImage(96, 64, c.comps, 255, c.comps);
        double previous = 0;
        for (int quality : c.qualities) {
            SCOPED_TRACE(std::string(c.colourSpace) + " quality " + std::to_string(quality));
            std::string data = Pack(img.samples, 96 * c.comps, 8);
            COS::Object unused = ImageDict(96, 64);
            Filter::JPXEncode(data, unused, 96, 64, 8, c.colourSpace, quality);
            ASSERT_GT(data.size(), 40u);
            // The JPEG 2000 signature box, then a file-type box of the JPX brand.
            EXPECT_EQ(data.substr(0, 12), std::string("\x00\x00\x00\x0CjP  \r\n\x87\n", 12));
            // The signature box fills bytes 0 to 11 and the length of the file-type box bytes 12
            // to 15, so its type starts at 16 and the brand at 20.
            EXPECT_EQ(data.substr(16, 8), "ftypjpx ");

            COS::Object dict = ImageDict(96, 64);
            std::string decoded = data;
            ASSERT_TRUE(Decode(decoded, dict));
            const std::vector<std::uint32_t> back = Unpack(decoded, 96 * c.comps, 8);
            // Quality 50 must reach 20 + 15 - 3 = 32 dB. At 100 the samples are equal and PSNR
            // returns 200, which also satisfies the comparison with the quality before.
            const double psnr = PSNR(img.samples, back, 255);
            if (quality == 100)
                EXPECT_EQ(back, img.samples) << "quality 100 is lossless";
            else
                EXPECT_GE(psnr, 20.0 + 0.3 * quality - 3.0);
            // Half a decibel of slack lets neighbouring qualities such as 99 and 100, or a small
            // rounding effect, pass without hiding a real drop.
            EXPECT_GE(psnr, previous - 0.5);
            previous = psnr;
            // The name given to the encoder does not come back as such: G returns as DeviceGray
            // and CalRGB as DeviceRGB, according to the number of components.
            EXPECT_EQ(dict.dictionary.Get("ColorSpace")->value, c.comps == 1   ? "DeviceGray"
                                                                : c.comps == 3 ? "DeviceRGB"
                                                                               : "DeviceCMYK");
            // An independent decoder reads the same picture.
            if (c.comps != 4) {
                EXPECT_EQ(Reference(data, "jp2", static_cast<int>(c.comps)).samples, back);
            }
        }
    }
}

TEST_F(JPXFilterTest, EncodingOtherDepthsAndBadArguments)
{
    // These depths exist in PDF as they are, so the samples must return without stretching. At a
    // width of 37, the 1-bit and 4-bit rows also end inside a byte and test the padding in both
    // directions.
    for (unsigned bits : {1u, 4u, 16u}) {
        SCOPED_TRACE(bits);
        const Image img = MakeImage(37, 21, 1, (1u << bits) - 1, bits);
        std::string data = Pack(img.samples, 37, bits);
        COS::Object unused;
        Filter::JPXEncode(data, unused, 37, 21, static_cast<std::uint8_t>(bits), "DeviceGray", 100);
        COS::Object dict = ImageDict(37, 21);
        Filter::JPXDecode(data, dict, nullptr);
        EXPECT_EQ(dict.dictionary.Get("BitsPerComponent")->ToInt(), static_cast<long long>(bits));
        const std::vector<std::uint32_t> back = Unpack(data, 37, bits);
        EXPECT_EQ(back, img.samples) << "quality 100 is lossless";
    }

    // 300 bytes are exactly 10 x 10 pixels of three 8-bit components, so the first two cases fail
    // for their own reason and not for the size. One more row needs 330 bytes and is too much.
    const std::string original(300, '\x40');
    struct Bad {
        const char* what;
        const char* colourSpace;
        // In the last case 65536 * 65536 * 4 is 2^34, which would wrap to 0 in 32 bits and pass
        // for a tiny image. The expected error shows that the size is judged without wrapping.
        std::uint32_t w, h;
        int quality;
        DOD::ErrorCode code;
    } bad[] = {
        {"indexed", "Indexed", 10, 10, 90, DOD::ERR_INCONSISTENCY},
        {"quality 0", "DeviceRGB", 10, 10, 0, DOD::ERR_UNKNOWN},
        {"too little data", "DeviceRGB", 10, 11, 90, DOD::ERR_PDF_OBJECT_DAMAGED},
        {"beyond 32 bits", "DeviceCMYK", 0x10000, 0x10000, 90, DOD::ERR_PDF_OBJECT_DAMAGED},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        std::string data = original;
        COS::Object unused;
        ExpectDODError([&] { Filter::JPXEncode(data, unused, b.w, b.h, 8, b.colourSpace, b.quality); }, b.code);
        EXPECT_EQ(data, original);
    }
}

// The steps of a coding run have an order: first the components, then CompressStart, then the
// properties, and CompressEnd last. Each call out of turn or out of range has to return its error
// code instead of throwing.
TEST_F(JPXFilterTest, StreamStepsReportMisuse)
{
    Filter::JpxStream s;
    EXPECT_EQ(s.SetSamplesPerPixel("Separation"), -35);
    EXPECT_EQ(s.CompressStart(), -100); // no components yet
    ASSERT_EQ(s.SetSamplesPerPixel("DeviceRGB"), 0);
    // The width itself would be acceptable; the call fails because CompressStart has not yet
    // opened the codec.
    EXPECT_EQ(s.SetWidth(10), -100); // no handle
    EXPECT_EQ(s.SetProperties(), -4);
    ASSERT_EQ(s.CompressStart(), 0);
    EXPECT_EQ(s.CompressStart(), -100); // open already
    EXPECT_EQ(s.SetWidth(0), -100);
    EXPECT_EQ(s.SetBitsPerSample(39), -100);
    EXPECT_EQ(s.SetQuality(101), -100);
    EXPECT_LT(s.SetBitsPerSample(28), 0) << "the codec takes at most 16 bits";
    // The refused calls above must not spoil the open stream: it still closes without an error.
    EXPECT_EQ(s.CompressEnd(), 0);
    std::string name;
    // Asked of a stream that was opened for coding and is closed again, so there is no decoded
    // image whose colour space could be named.
    EXPECT_EQ(s.GetColorSpace(name), -14);
}

} // namespace
} // namespace CorvantaTest
