// DCT filter: decoding compared with djpeg on files cjpeg made, the image
// dictionary checks, ColorTransform without an Adobe marker, and encoding.

#include "dod/FilterTestSupport.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

using namespace CorvantaTest;
using Corvanta::DOD::ERR_IMG_UNRECOGNIZED_FORMAT;
using Corvanta::DOD::ERR_INCONSISTENCY;
using Corvanta::DOD::ERR_PDF_OBJECT_DAMAGED;
using Corvanta::DOD::ERR_PDF_STREAM_CORRUPTED;
using Corvanta::DOD::ERR_PDF_SYNTAX;
using Corvanta::TestSupport::ReadFile;
using Corvanta::TestSupport::WriteFile;

namespace {

// A smooth picture with some edges: what JPEG is made for.
std::string Picture(int width, int height, int components)
{
    std::string s;
    s.reserve(static_cast<std::size_t>(width) * height * components);
    // Each value is the sum x + y, plus 50 per component, plus 60 in every second 16 by 16 square,
    // cut to a byte. At x = 16, y = 0, c = 1 that is 16 + 0 + 50 + 60 = 126. Sums above 255 wrap
    // to small values, which adds more hard edges in the larger pictures.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c)
                s += static_cast<char>((x + y + c * 50 + ((x / 16 + y / 16) % 2) * 60) & 0xFF);
    return s;
}

// Puts a binary header with maximum value 255 before the samples, which must already be
// interleaved, one byte each, with no row padding. One component gives a PGM (P5), any other count
// a PPM (P6), so callers pass 1 or 3.
std::string PNM(const std::string& samples, int width, int height, int components)
{
    return (components == 1 ? "P5\n" : "P6\n") + std::to_string(width) + " " + std::to_string(height) + "\n255\n" +
           samples;
}

// The samples of a binary PGM or PPM file.
std::string PNMSamples(const std::string& file)
{
    // The header is four fields parted by white space: the magic, width, height and maximum value.
    // The loop leaves pos on the byte after the fourth, and exactly one separator is skipped from
    // there, since a sample may itself have the value of a space or a newline. A file that ends
    // within its header makes substr throw std::out_of_range.
    std::size_t pos = 0;
    int fields = 0;
    while (fields < 4 && pos < file.size()) {
        while (pos < file.size() && isspace(static_cast<unsigned char>(file[pos])))
            ++pos;
        while (pos < file.size() && !isspace(static_cast<unsigned char>(file[pos])))
            ++pos;
        ++fields;
    }
    return file.substr(pos + 1);
}

COS::ObjectPtr Image(long long width, long long height)
{
    return Dict({{"Width", Int(width)}, {"Height", Int(height)}, {"BitsPerComponent", Int(8)}});
}

// The data is taken by value because DCTDecode replaces its argument with the samples; the
// caller's JPEG stays usable for further decodes. The image is dereferenced and must not be null,
// while params may be.
std::string Decode(std::string data, const COS::ObjectPtr& image, const COS::ObjectPtr& params = nullptr)
{
    Filter::DCTDecode(data, *image, params, nullptr);
    return data;
}

// Mean absolute difference per byte. Strings of different length, or empty ones, give 1e9, so that
// a check against an upper limit fails instead of dividing by zero or reading past the end.
double MeanError(const std::string& a, const std::string& b)
{
    if (a.size() != b.size() || a.empty())
        return 1e9;
    double sum = 0;
    // The bytes go through unsigned char because plain char may be signed: 0xFF against 0x00 must
    // count as 255, not 1.
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += std::abs(int(static_cast<unsigned char>(a[i])) - int(static_cast<unsigned char>(b[i])));
    return sum / static_cast<double>(a.size());
}

struct TestJpegError {
    // Has to stay the first member: libjpeg hands back only a pointer to this part, and error_exit
    // casts it to the whole struct to reach the jump buffer.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// RGB samples coded without a colour transform, with neither an Adobe nor a
// JFIF marker and with component identifiers 1, 2, 3, from which libjpeg
// alone would guess YCbCr.
std::string UntransformedRGBJpeg(const std::string& rgb, int width, int height)
{
    jpeg_compress_struct c;
    TestJpegError err;
    c.err = jpeg_std_error(&err.pub);
    // The standard handler ends the process, and libjpeg does not allow error_exit to return.
    // Jumping back to the setjmp below turns a libjpeg error into an empty result. This must
    // follow jpeg_std_error, which fills in all the handlers.
    err.pub.error_exit = [](j_common_ptr info) { std::longjmp(reinterpret_cast<TestJpegError*>(info->err)->jump, 1); };
    // With a null pointer and a size of zero, jpeg_mem_dest allocates the buffer itself and
    // enlarges it as needed.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // Set before jpeg_create_compress, since that call can already report an error.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&c);
        std::free(out);
        return std::string();
    }
    jpeg_create_compress(&c);
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(width);
    c.image_height = static_cast<JDIMENSION>(height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // Reads in_color_space, so that must be set first. For RGB input it chooses YCbCr as the coded
    // space, which the next call overrides.
    jpeg_set_defaults(&c);
    jpeg_set_colorspace(&c, JCS_RGB);
    jpeg_set_quality(&c, 95, TRUE);
    // For RGB, jpeg_set_colorspace asks for an Adobe marker and names the components by the
    // letters R, G and B. Either would tell a decoder that no transform was made, so these
    // overrides must come after it.
    c.write_JFIF_header = FALSE;
    c.write_Adobe_marker = FALSE;
    for (int i = 0; i < 3; ++i)
        c.comp_info[i].component_id = i + 1;
    jpeg_start_compress(&c, TRUE);
    for (int y = 0; y < height; ++y) {
        // JSAMPROW is not const, but the compressor only reads the row. Rows follow each other
        // without padding: at width 64, row 2 starts at byte 2 * 64 * 3 = 384.
        JSAMPROW row =
            reinterpret_cast<JSAMPROW>(const_cast<char*>(rgb.data())) + static_cast<std::size_t>(y) * width * 3;
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    // The pointer and size are final only after jpeg_finish_compress, so the copy is made here,
    // before the buffer is freed.
    std::string result(reinterpret_cast<char*>(out), size);
    jpeg_destroy_compress(&c);
    std::free(out);
    return result;
}

} // namespace

class DCT : public FilterTest {};

TEST_F(DCT, DecodesLikeDjpeg)
{
    CORVANTA_REQUIRE_TOOLS("cjpeg", "djpeg");
    Corvanta::TestSupport::ScratchDir dir;
    // The variants cover default chroma subsampling, progressive coding, full-resolution chroma, a
    // single component, and optimised Huffman tables with restart markers. Each needs at least two
    // options, because the failure message prints the first two.
    struct Variant {
        int components;
        std::vector<std::string> options;
    } variants[] = {
        {3, {"-quality", "85"}},
        {3, {"-quality", "60", "-progressive"}},
        {3, {"-quality", "90", "-sample", "1x1"}},
        {1, {"-quality", "75"}},
        {3, {"-quality", "100", "-optimize", "-restart", "2"}},
    };
    for (const Variant& v : variants) {
        // Neither side is a multiple of 8 or 16, so the blocks at the right and bottom edges are
        // partial and their padding must be cropped.
        const int width = 131, height = 77;
        WriteFile(dir / "in.pnm", PNM(Picture(width, height, v.components), width, height, v.components));
        std::vector<std::string> args = {"cjpeg"};
        args.insert(args.end(), v.options.begin(), v.options.end());
        args.insert(args.end(), {"-outfile", dir / "a.jpg", dir / "in.pnm"});
        MustRun(args);
        MustRun({"djpeg", "-pnm", "-outfile", dir / "a.pnm", dir / "a.jpg"});
        const std::string expected = PNMSamples(ReadFile(dir / "a.pnm"));
        const std::string ours = Decode(ReadFile(dir / "a.jpg"), Image(width, height));
        EXPECT_EQ(ours.size(), expected.size());
        // Equality must be exact, not close. Comparing inside EXPECT_TRUE keeps a failure from
        // printing the binary samples.
        EXPECT_TRUE(ours == expected) << "cjpeg " << v.options[0] << " " << v.options[1];
    }
}

// Decoded at a half, a quarter and an eighth of their size (an odd grid, so
// the last blocks are partial): the samples djpeg -scale gives, every
// sampling and coding; a reduction libjpeg's fast paths do not have is
// refused.
TEST_F(DCT, ReducedDecodesMatchDjpegScaled)
{
    CORVANTA_REQUIRE_TOOLS("cjpeg", "djpeg");
    Corvanta::TestSupport::ScratchDir dir;
    struct Variant {
        int components;
        std::vector<std::string> options;
    } variants[] = {
        {3, {"-quality", "85"}},
        {3, {"-quality", "60", "-progressive"}},
        {3, {"-quality", "90", "-sample", "1x1"}},
        {1, {"-quality", "75"}},
    };
    const int width = 131, height = 77;
    for (const Variant& v : variants) {
        WriteFile(dir / "in.pnm", PNM(Picture(width, height, v.components), width, height, v.components));
        std::vector<std::string> args = {"cjpeg"};
        args.insert(args.end(), v.options.begin(), v.options.end());
        args.insert(args.end(), {"-outfile", dir / "a.jpg", dir / "in.pnm"});
        MustRun(args);
        for (unsigned r : {2u, 4u, 8u}) {
            SCOPED_TRACE(v.options[0] + " " + v.options[1] + ", 1/" + std::to_string(r));
            MustRun({"djpeg", "-scale", "1/" + std::to_string(r), "-pnm", "-outfile", dir / "a.pnm", dir / "a.jpg"});
            const std::string expected = PNMSamples(ReadFile(dir / "a.pnm"));
            std::string ours = ReadFile(dir / "a.jpg");
            Filter::DCTDecode(ours, *Image(width, height), nullptr, nullptr, r);
            // Sizes round up: at 1/8, 131 by 77 becomes 17 by 10, so three components give 17 * 10
            // * 3 = 510 bytes.
            EXPECT_EQ(ours.size(), std::size_t((width + r - 1) / r) * ((height + r - 1) / r) * v.components);
            EXPECT_TRUE(ours == expected);
        }
    }
    std::string jpeg = Picture(40, 30, 3);
    COS::ObjectPtr none;
    Filter::DCTEncode(jpeg, none, 40, 30, 8, "DeviceRGB", 90);
    for (unsigned r : {0u, 3u, 16u}) {
        std::string data = jpeg;
        ExpectDODError([&] { Filter::DCTDecode(data, *Image(40, 30), nullptr, nullptr, r); },
                       Corvanta::DOD::ERR_WRONG_PARAM);
    }
}

TEST_F(DCT, ImageDictionaryChecks)
{
    std::string jpeg = Picture(40, 30, 3);
    COS::ObjectPtr none;
    Filter::DCTEncode(jpeg, none, 40, 30, 8, "DeviceRGB", 90);
    // Each row departs from a dictionary that fits the 40 by 30 JPEG. A missing or negative
    // dimension is a damaged object, and a value of the wrong type, an unresolved reference
    // included, is a syntax error. A dimension that contradicts the JPEG, a missing
    // BitsPerComponent or a true ImageMask makes the stream corrupted.
    const struct {
        COS::ObjectPtr image;
        Corvanta::DOD::ErrorCode code;
    } cases[] = {
        {Dict({{"Width", Int(40)}, {"Height", Int(30)}, {"BitsPerComponent", Int(12)}}), ERR_IMG_UNRECOGNIZED_FORMAT},
        {Dict({{"Width", Int(40)}, {"Height", Int(30)}, {"BitsPerComponent", Int(8)}, {"ImageMask", Bool(true)}}),
         ERR_PDF_STREAM_CORRUPTED},
        {Image(40, 31), ERR_PDF_STREAM_CORRUPTED},
        {Image(41, 30), ERR_PDF_STREAM_CORRUPTED},
        {Dict({{"Width", Int(40)}, {"Height", Int(30)}}), ERR_PDF_STREAM_CORRUPTED},
        {Dict({{"Width", Ref(4)}, {"Height", Int(30)}, {"BitsPerComponent", Int(8)}}), ERR_PDF_SYNTAX},
        {Dict({{"Width", Int(40)}, {"BitsPerComponent", Int(8)}}), ERR_PDF_OBJECT_DAMAGED},
        {Dict({{"Width", Int(40)}, {"Height", Int(-3)}, {"BitsPerComponent", Int(8)}}), ERR_PDF_OBJECT_DAMAGED},
        {Dict({{"Width", Int(40)}, {"Height", Int(30)}, {"BitsPerComponent", Name("8")}}), ERR_PDF_SYNTAX},
        {Dict({{"Width", Int(40)}, {"Height", Int(30)}, {"BPC", Int(8)}, {"IM", Int(0)}}), ERR_PDF_SYNTAX},
    };
    for (const auto& c : cases) {
        std::string data = jpeg;
        ExpectDODError([&] { Filter::DCTDecode(data, *c.image, nullptr, nullptr); }, c.code);
        // A refused decode must leave the caller's data as it was.
        EXPECT_TRUE(data == jpeg);
    }
    // Not JPEG data at all; a stream with no image.
    for (const std::string& bad : {std::string("not a jpeg"), std::string("\xFF\xD8\xFF\xD9", 4), std::string()}) {
        std::string data = bad;
        ExpectDODError([&] { Filter::DCTDecode(data, *Image(40, 30), nullptr, nullptr); }, ERR_PDF_STREAM_CORRUPTED);
    }
    // Abbreviated keys in a stream dictionary, full ones in an inline image.
    EXPECT_EQ(Decode(jpeg, Dict({{"W", Int(40)}, {"H", Int(30)}, {"BPC", Int(8)}})).size(), 40u * 30u * 3u);
    // A stream cut short decodes to its full size with libjpeg's fill.
    std::string big = Picture(300, 200, 3);
    Filter::DCTEncode(big, none, 300, 200, 8, "DeviceRGB", 90);
    // The cut leaves the JPEG header whole, so its dimensions still match the dictionary; only
    // coded picture data is lost. The result is still 300 * 200 * 3 = 180000 bytes.
    EXPECT_EQ(Decode(big.substr(0, big.size() * 2 / 3), Image(300, 200)).size(), 300u * 200u * 3u);
}

TEST_F(DCT, ColorTransformDecidesWithoutAdobeMarker)
{
    const std::string rgb = Picture(64, 48, 3);
    const std::string jpeg = UntransformedRGBJpeg(rgb, 64, 48);
    // The helper returns an empty string when libjpeg fails; going on would only test the decoder
    // on no data.
    ASSERT_FALSE(jpeg.empty());
    const std::string asCoded = Decode(jpeg, Image(64, 48), Dict({{"ColorTransform", Int(0)}}));
    EXPECT_LT(MeanError(asCoded, rgb), 3.0);
    // Without the parameter libjpeg guesses YCbCr and converts: far off.
    EXPECT_GT(MeanError(Decode(jpeg, Image(64, 48)), rgb), 20.0);
    EXPECT_GT(MeanError(Decode(jpeg, Image(64, 48), Dict({{"ColorTransform", Int(1)}})), rgb), 20.0);

    // With an Adobe marker the stream's own flag wins: our CMYK carries one
    // that says the components were not transformed.
    const std::string cmyk = Picture(64, 48, 4);
    std::string ours = cmyk;
    COS::ObjectPtr none;
    Filter::DCTEncode(ours, none, 64, 48, 8, "DeviceCMYK", 100);
    // Were the parameter obeyed here, the four components would be converted as if they were YCCK
    // and land far from the input.
    EXPECT_LT(MeanError(Decode(ours, Image(64, 48), Dict({{"ColorTransform", Int(1)}})), cmyk), 3.0);

    std::string data = jpeg;
    ExpectDODError(
        [&] {
            Filter::DCTDecode(data, *Image(64, 48), Dict({{"ColorTransform", Name("No")}}), nullptr);
        },
        ERR_PDF_SYNTAX);
}

TEST_F(DCT, Encoding)
{
    CORVANTA_REQUIRE_TOOLS("djpeg");
    Corvanta::TestSupport::ScratchDir dir;
    COS::ObjectPtr params = Dict({{"Keep", Int(1)}});
    // This copies the handle, not the dictionary, so the comparison in the loop shows whether
    // DCTEncode put another object into params.
    const COS::ObjectPtr before = params;
    // Colour-space names and the markers they lead to.
    const struct {
        const char* space;
        int components;
    } spaces[] = {{"DeviceGray", 1}, {"G", 1},          {"CalGray", 1}, {"DeviceRGB", 3}, {"RGB", 3},
                  {"CalRGB", 3},     {"DeviceCMYK", 4}, {"CMYK", 4},    {"CalCMYK", 4}};
    for (const auto& s : spaces) {
        SCOPED_TRACE(s.space);
        const std::string samples = Picture(300, 200, s.components); // far beyond the scratch buffer
        std::string jpeg = samples;
        Filter::DCTEncode(jpeg, params, 300, 200, 8, s.space, 100);
        EXPECT_EQ(params, before);
        ASSERT_GT(jpeg.size(), 4u);
        EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
        EXPECT_EQ(jpeg.find("JFIF"), std::string::npos);
        // For CMYK the Adobe marker (APP14, FF EE) directly follows the start of the image. Grey
        // and RGB go straight to a quantisation table (FF DB), so RGB relies on a decoder's
        // default of reading three unmarked components as YCbCr.
        EXPECT_EQ(jpeg.substr(2, 2), s.components == 4 ? "\xFF\xEE" : "\xFF\xDB");
        const std::string decoded = Decode(jpeg, Image(300, 200));
        EXPECT_LT(MeanError(decoded, samples), 8.0); // CMYK comes back as coded, not inverted
        // PGM and PPM hold one or three components, so CMYK is checked only against its own input.
        if (s.components != 4) {
            WriteFile(dir / "o.jpg", jpeg);
            MustRun({"djpeg", "-pnm", "-outfile", dir / "o.pnm", dir / "o.jpg"});
            EXPECT_TRUE(PNMSamples(ReadFile(dir / "o.pnm")) == decoded);
        }
    }
    for (const char* bad : {"Indexed", "ICCBased", "Lab", "Pattern", ""}) {
        std::string data = Picture(4, 4, 3);
        ExpectDODError([&] { Filter::DCTEncode(data, params, 4, 4, 8, bad, 90); }, ERR_INCONSISTENCY);
    }
    // Exactly enough samples, then one byte short.
    std::string exact = Picture(10, 10, 3);
    EXPECT_NO_THROW(Filter::DCTEncode(exact, params, 10, 10, 8, "DeviceRGB", 50));
    // 10 * 10 * 3 needs 300 bytes; dropping the first leaves 299.
    std::string shortData = Picture(10, 10, 3).substr(1);
    const std::string copy = shortData;
    ExpectDODError([&] { Filter::DCTEncode(shortData, params, 10, 10, 8, "DeviceRGB", 50); }, ERR_PDF_OBJECT_DAMAGED);
    EXPECT_EQ(shortData, copy);
    // 4-bit samples are still read as bytes: the data must hold them so.
    std::string packed(150, '\x11');
    // Packed at 4 bits, 300 samples fill exactly these 150 bytes, yet at one byte per sample 300
    // are needed, so the call is refused.
    ExpectDODError([&] { Filter::DCTEncode(packed, params, 10, 10, 4, "DeviceRGB", 50); }, ERR_PDF_OBJECT_DAMAGED);
    // An empty image is no JPEG.
    std::string empty;
    // Zero samples are needed and zero are given, so the data is not too short; the error differs
    // from the one for missing samples.
    ExpectDODError([&] { Filter::DCTEncode(empty, params, 0, 0, 8, "DeviceGray", 50); }, ERR_PDF_STREAM_CORRUPTED);
}
