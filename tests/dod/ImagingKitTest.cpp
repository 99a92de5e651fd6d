// The imaging kit below the filters: what its callers rely on beyond the
// filters' own tests. Exceptions of callbacks pass out of the kit (also
// through jbig2dec's allocations) with everything freed; striped pages and
// regions of unknown length; JPEG 2000 file formats; sizes from the
// codestream checked before decoding.

#include "platform/ImagingKit/JBIG2Codec.h"
#include "platform/ImagingKit/JPEG2000Codec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Corvanta::Platform::ImagingKit;

// Drives the JBIG2 and JPEG 2000 codecs entirely in memory and checks the error codes, bytes and
// pixels that come back. EncodePage and EncodeJ2 produce coded data with the kit's own
// compressors; the tests feed it back as it is or after patching header fields at fixed offsets.
// The callback structs find their state through the opaque parameter pointer, so the object passed
// there has to outlive the handle that uses it. U32 supplies the big-endian fields for the
// patches.
void U32(std::string& s, std::uint32_t v)
{
    // The highest byte goes first: 60000, which is 0xEA60, is appended as 00 00 EA 60.
    for (int shift = 24; shift >= 0; shift -= 8)
        s += static_cast<char>(v >> shift);
}

// A page of `w` x `h` coded by the kit; rows given by `pixel(x, y)` (1 black).
template <typename F> std::string EncodePage(std::uint32_t w, std::uint32_t h, F pixel)
{
    JB2_Handle_Compress c = nullptr;
    EXPECT_EQ(JB2_Compress_Start(&c, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    // Both sizes have to be set before the first line; a line handed over without them is refused,
    // as a later test shows.
    EXPECT_EQ(JB2_Compress_Set_Property(c, cJB2_Prop_Page_Width, w), 0);
    EXPECT_EQ(JB2_Compress_Set_Property(c, cJB2_Prop_Page_Height, h), 0);
    // Rows are padded to whole bytes: 37 pixels take 5 bytes, 200 take 25.
    std::vector<unsigned char> row((w + 7) / 8);
    for (std::uint32_t y = 0; y < h; ++y) {
        // The buffer serves all rows and the loop below only sets bits, so black pixels of the row
        // before would stay without this.
        std::fill(row.begin(), row.end(), 0);
        // The leftmost pixel is the highest bit of its byte: x = 10 sets 0x80 >> 2 = 0x20 in byte
        // 1.
        for (std::uint32_t x = 0; x < w; ++x)
            if (pixel(x, y))
                row[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
        EXPECT_EQ(JB2_Compress_Line(c, row.data()), 0);
    }
    JB2_Handle_Document doc = nullptr;
    // Ending the compression clears the handle and hands over a document, which needs an end call
    // of its own.
    EXPECT_EQ(JB2_Compress_End(&c, &doc), 0);
    EXPECT_EQ(c, nullptr);
    std::string out;
    EXPECT_EQ(JB2_Document_Export_Document(
                  doc,
                  [](const unsigned char* b, unsigned long offset, unsigned long n, void* p) -> unsigned long {
                      auto* s = static_cast<std::string*>(p);
                      // Cutting or growing to `offset` puts each block where the exporter says;
                      // anything held beyond that offset is dropped, which suits blocks that come
                      // in ascending order.
                      s->resize(offset);
                      s->append(reinterpret_cast<const char*>(b), n);
                      return n;
                  },
                  &out, cJB2_Export_Embedded_Stream),
              0);
    JB2_Document_End(&doc);
    return out;
}

struct Source {
    std::string data;
    // Serves reads as the filters do: past the end, an end-of-file segment.
    static unsigned long Read(unsigned char* buf, unsigned long offset, unsigned long count, void* p)
    {
        static const unsigned char eof[11] = {0x7F, 0xFF, 0xFF, 0xFF, 0x33, 0, 0, 0, 0, 0, 0};
        const std::string& d = static_cast<Source*>(p)->data;
        // The whole request is tested, not each byte: with 100 bytes of data, a read of 10 at
        // offset 95 is answered entirely from the end-of-file pattern, repeated every 11 bytes.
        for (unsigned long k = 0; k < count; ++k)
            buf[k] = offset + count <= d.size() ? static_cast<unsigned char>(d[offset + k]) : eof[k % 11];
        // The full count is reported even past the end, so the decoder never sees a short read
        // from this source.
        return count;
    }
};

// Collects decoded rows by their line number, so the result does not depend on the order in which
// they arrive.
struct Rows {
    std::vector<std::string> rows;
    static long Output(unsigned char* row, unsigned long line, unsigned long width, unsigned long, void* p)
    {
        auto* self = static_cast<Rows*>(p);
        if (self->rows.size() <= line)
            self->rows.resize(line + 1);
        // The packed row is copied, because the buffer belongs to the caller. Assigning replaces a
        // row left by an earlier decode into the same object.
        self->rows[line].assign(reinterpret_cast<char*>(row), (width + 7) / 8);
        return 0;
    }
};

// A type of its own, so that EXPECT_THROW cannot be satisfied by some other exception on the way.
struct Thrown : std::runtime_error {
    Thrown() : std::runtime_error("thrown by a callback") {}
};

TEST(ImagingKitJBIG2, AllocationCallbackExceptionsPassOutOfTheDecoder)
{
    // The pattern is a checkerboard of 4 x 4 pixel squares: bit 2 of x ^ y is set where exactly
    // one coordinate has it.
    Source src{EncodePage(200, 100, [](std::uint32_t x, std::uint32_t y) { return (x ^ y) & 4; })};
    struct Budget {
        int calls = 0;
        // Zero never fails: `calls` is raised before it is compared, so the first comparison is
        // already with 1.
        int failAt = 0;
    } budget;
    const auto alloc = [](unsigned long size, void* p) -> void* {
        auto* b = static_cast<Budget*>(p);
        // Throws before anything is allocated, so the failing call itself leaves no block behind.
        if (++b->calls == b->failAt)
            throw Thrown();
        return std::malloc(size);
    };
    const auto release = [](void* block, void*) -> long {
        std::free(block);
        return 0;
    };
    // Count the allocations of a whole decode, then fail each in turn: the
    // exception comes out (never through jbig2dec), nothing leaks.
    JB2_Handle_Document doc = nullptr;
    ASSERT_EQ(JB2_Document_Start(&doc, alloc, &budget, release, nullptr, &Source::Read, &src,
                                 static_cast<unsigned long>(src.data.size()), nullptr, nullptr),
              0);
    Rows rows;
    ASSERT_EQ(JB2_Document_Decompress_Page(doc, 1, 1, 0, 0, 0, 0, &Rows::Output, &rows), 0);
    ASSERT_EQ(rows.rows.size(), 100u);
    const int total = budget.calls;
    ASSERT_GT(total, 2);
    // About ten evenly spaced failures keep the test short: a total of 35 gives a step of 3 and k
    // = 1, 4, 7 up to 34, while totals below 20 try every allocation.
    for (int k = 1; k <= total; k += std::max(1, total / 10)) {
        budget.calls = 0;
        budget.failAt = k;
        // The same document is decoded again after each failure, so an exception must leave the
        // handle usable and not merely free of leaks.
        EXPECT_THROW(JB2_Document_Decompress_Page(doc, 1, 1, 0, 0, 0, 0, &Rows::Output, &rows), Thrown) << k;
    }
    JB2_Document_End(&doc);
    EXPECT_EQ(doc, nullptr);
}

TEST(ImagingKitJBIG2, StripedPagesAndRegionsOfUnknownLength)
{
    // With a width of 37 the last byte of each row holds only 5 pixels, so padding is exercised as
    // well.
    const auto pixel = [](std::uint32_t x, std::uint32_t y) { return (x / 3 + y / 2) % 4 == 0; };
    const std::string page = EncodePage(37, 23, pixel);
    // The page information segment is an 11-byte header and 19 bytes of data, so the region's
    // segment starts at offset 30.
    const std::size_t info = 11 + 19;
    // The page of unknown height, striped, ended by an end-of-stripe segment.
    std::string striped = page;
    // The height follows the 4-byte width in the segment's data; all ones stands for unknown.
    striped.replace(11 + 4, 4, std::string(4, '\xFF'));
    // The two striping bytes form 0x8017: the top bit marks the page as striped and the rest gives
    // the largest stripe, 23 rows.
    striped[11 + 17] = static_cast<char>(0x80);
    striped[11 + 18] = 23;
    std::string end;
    U32(end, 2);
    // The length is given because the text contains a zero byte, at which a plain C string would
    // end.
    end += std::string("\x32\x00\x01", 3);
    U32(end, 4);
    // The stripe's last row counted from zero, from which the page height follows as 22 + 1 = 23.
    U32(end, 22);
    striped += end;
    // The region's length left open: its data ends with 0xFF 0xAC and the
    // row count.
    std::string open = page;
    // Number, flags, references and page take 7 bytes of the segment header; the data length comes
    // after them.
    open.replace(info + 7, 4, std::string(4, '\xFF'));
    U32(open, 23);

    for (const std::string* data : std::vector<const std::string*>{&page, &striped, &open}) {
        Source src{*data};
        JB2_Handle_Document doc = nullptr;
        ASSERT_EQ(JB2_Document_Start(&doc, nullptr, nullptr, nullptr, nullptr, &Source::Read, &src,
                                     static_cast<unsigned long>(src.data.size()), nullptr, nullptr),
                  0);
        unsigned long pages = 0, w = 0, h = 0;
        EXPECT_EQ(JB2_Document_Get_Property(doc, cJB2_Prop_Number_Of_Pages, &pages), 0);
        EXPECT_EQ(pages, 1u);
        EXPECT_EQ(JB2_Document_Get_Property(doc, cJB2_Prop_Page_Width, &w), 0);
        // Asked before any decoding: for the striped copy the 23 cannot come from the height
        // field, which holds 0xFFFFFFFF.
        EXPECT_EQ(JB2_Document_Get_Property(doc, cJB2_Prop_Page_Height, &h), 0);
        EXPECT_EQ(w, 37u);
        EXPECT_EQ(h, 23u);
        Rows rows;
        ASSERT_EQ(JB2_Document_Decompress_Page(doc, 1, 1, 0, 0, 0, 0, &Rows::Output, &rows), 0);
        ASSERT_EQ(rows.rows.size(), 23u);
        // Reads the bits back the way EncodePage set them: x = 10 is bit 7 - 2 = 5 of byte 1.
        for (std::uint32_t y = 0; y < 23; ++y)
            for (std::uint32_t x = 0; x < 37; ++x)
                ASSERT_EQ(((static_cast<unsigned char>(rows.rows[y][x / 8]) >> (7 - x % 8)) & 1) != 0, pixel(x, y))
                    << x << "," << y;
        JB2_Document_End(&doc);
    }
}

TEST(ImagingKitJBIG2, CompressionRefusesWhatItCannotCode)
{
    JB2_Handle_Compress c = nullptr;
    ASSERT_EQ(JB2_Compress_Start(&c, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    const unsigned char row[2] = {0xFF, 0xFF};
    EXPECT_LT(JB2_Compress_Line(c, row), 0) << "no size yet";
    EXPECT_LT(JB2_Compress_Set_Property(c, cJB2_Prop_Page_Width, 0), 0);
    // Generic region templates are numbered 0 to 3, so 4 is the first value out of range.
    EXPECT_LT(JB2_Compress_Set_Property(c, cJB2_Prop_Generic_Template, 4), 0);
    EXPECT_LT(JB2_Compress_Set_Property(c, 999, 1), 0);
    // The refusals above must not spoil the handle: it still takes valid sizes, a line and the end
    // call.
    EXPECT_EQ(JB2_Compress_Set_Property(c, cJB2_Prop_Page_Width, 16), 0);
    EXPECT_EQ(JB2_Compress_Set_Property(c, cJB2_Prop_Page_Height, 1), 0);
    EXPECT_EQ(JB2_Compress_Line(c, row), 0);
    EXPECT_LT(JB2_Compress_Line(c, row), 0) << "beyond the page height";
    JB2_Handle_Document doc = nullptr;
    ASSERT_EQ(JB2_Compress_End(&c, &doc), 0);
    EXPECT_LT(JB2_Document_Export_Document(doc, nullptr, nullptr, cJB2_Export_Embedded_Stream), 0);
    // The writer accepts everything, so the error can only be about the export form asked for,
    // which is not the embedded stream.
    EXPECT_EQ(JB2_Document_Export_Document(
                  doc, [](const unsigned char*, unsigned long, unsigned long n, void*) { return n; }, nullptr, 0),
              cJB2_Error_Not_Supported);
    JB2_Document_End(&doc);
}

// --- JPEG 2000 -------------------------------------------------------------

struct Samples {
    std::uint32_t width = 0, height = 0;
    unsigned components = 0;
    std::vector<JP2_Sample> values; // interleaved

    static JP2_Error Input(JP2_Sample* out, short c, unsigned long row, unsigned long column, unsigned long count,
                           JP2_Callback_Param p)
    {
        auto* s = reinterpret_cast<Samples*>(p);
        // Samples of a pixel stand together: at width 40 with 3 components, row 2, column 5,
        // component 1 is index (80 + 5) * 3 + 1 = 256.
        for (unsigned long k = 0; k < count; ++k)
            out[k] = s->values[(std::size_t(row) * s->width + column + k) * s->components + c];
        return 0;
    }
    // Writes into `values` without growing it, so DecodeJ2 has to size the vector before the image
    // is decoded.
    static JP2_Error Output(const JP2_Sample* in, short c, unsigned long row, unsigned long column, unsigned long count,
                            JP2_Callback_Param p)
    {
        auto* s = reinterpret_cast<Samples*>(p);
        for (unsigned long k = 0; k < count; ++k)
            s->values[(std::size_t(row) * s->width + column + k) * s->components + c] = in[k];
        return 0;
    }
};

struct Bytes {
    std::string data;
    static JP2_Error Write(const unsigned char* b, unsigned long offset, unsigned long n, JP2_Callback_Param p)
    {
        auto* s = reinterpret_cast<Bytes*>(p);
        s->data.resize(offset);
        s->data.append(reinterpret_cast<const char*>(b), n);
        return 0;
    }
    static unsigned long Read(unsigned char* buf, unsigned long offset, unsigned long n, JP2_Callback_Param p)
    {
        const std::string& d = reinterpret_cast<Bytes*>(p)->data;
        // This check also keeps the subtraction below from wrapping round when the offset lies
        // past the end.
        if (offset >= d.size())
            return 0;
        const unsigned long k = std::min<unsigned long>(n, d.size() - offset);
        std::memcpy(buf, d.data() + offset, k);
        return k;
    }
};

std::string EncodeJ2(Samples& s, long format, long wavelet, long quality)
{
    JP2_Comp_Handle h = nullptr;
    Bytes out;
    EXPECT_EQ(JP2_Compress_Start(&h, nullptr, 0, nullptr, 0, static_cast<short>(s.components)), 0);
    const struct {
        long id;
        JP2_Property_Value v;
    } props[] = {{cJP2_Prop_Width, s.width},
                 {cJP2_Prop_Height, s.height},
                 {cJP2_Prop_Bits_Per_Sample, 8},
                 {cJP2_Prop_Colorspace, s.components == 1 ? cJP2_Colorspace_Gray : cJP2_Colorspace_RGBa},
                 {cJP2_Prop_File_Format, format},
                 {cJP2_Prop_Wavelet, wavelet},
                 {cJP2_Prop_Quality, quality},
                 {cJP2_Prop_Input_Function, reinterpret_cast<JP2_Property_Value>(&Samples::Input)},
                 {cJP2_Prop_Input_Parameter, reinterpret_cast<JP2_Property_Value>(&s)},
                 {cJP2_Prop_Write_Function, reinterpret_cast<JP2_Property_Value>(&Bytes::Write)},
                 {cJP2_Prop_Write_Parameter, reinterpret_cast<JP2_Property_Value>(&out)}};
    for (const auto& p : props)
        EXPECT_EQ(JP2_Compress_SetProp(h, p.id, p.v, -1, -1), 0) << p.id;
    EXPECT_EQ(JP2_Compress_Image(h), 0);
    EXPECT_EQ(JP2_Compress_End(&h), 0);
    // Taken only after the end call, so whatever the codec has written by then is included.
    return out.data;
}

Samples DecodeJ2(const std::string& coded, JP2_Error* result)
{
    Bytes in{coded};
    Samples s;
    JP2_Decomp_Handle h = nullptr;
    *result = JP2_Decompress_Start(&h, nullptr, 0, nullptr, 0, &Bytes::Read, reinterpret_cast<JP2_Callback_Param>(&in));
    if (*result)
        return s;
    unsigned long w = 0, hh = 0, n = 0;
    JP2_Decompress_SetProp(h, cJP2_Prop_Output_Function, reinterpret_cast<JP2_Property_Value>(&Samples::Output));
    JP2_Decompress_SetProp(h, cJP2_Prop_Output_Parameter, reinterpret_cast<JP2_Property_Value>(&s));
    // Each step runs only if the one before returned 0, so the first error stays in `*result` and
    // is not overwritten by a later success.
    if (!(*result = JP2_Decompress_GetProp(h, cJP2_Prop_Components, &n, 0, 0)) &&
        !(*result = JP2_Decompress_GetProp(h, cJP2_Prop_Width, &w, 0, 0)) &&
        !(*result = JP2_Decompress_GetProp(h, cJP2_Prop_Height, &hh, 0, 0))) {
        s.width = static_cast<std::uint32_t>(w);
        s.height = static_cast<std::uint32_t>(hh);
        s.components = static_cast<unsigned>(n);
        // The value -1 lies outside the 0 to 255 the tests encode, so a sample never delivered
        // shows up in the comparison.
        s.values.assign(std::size_t(w) * hh * n, -1);
        *result = JP2_Decompress_Image(h);
    }
    // Reached after every successful start, also when a property or the decoding failed.
    JP2_Decompress_End(&h);
    return s;
}

TEST(ImagingKitJPEG2000, EveryFileFormatDecodes)
{
    Samples s;
    s.width = 40;
    s.height = 30;
    s.components = 3;
    // The second term is the row number, as a row has 40 * 3 = 120 samples: i = 120 gives (840 +
    // 1) % 256 = 73.
    for (std::uint32_t i = 0; i < 40 * 30 * 3; ++i)
        s.values.push_back(static_cast<JP2_Sample>((i * 7 + i / 120) % 256));
    const std::string expectStart[3] = {std::string("\xFF\x4F\xFF\x51", 4), std::string("\x00\x00\x00\x0CjP  ", 8),
                                        std::string("\x00\x00\x00\x0CjP  ", 8)};
    for (long format = 0; format <= 2; ++format) {
        SCOPED_TRACE(format);
        const std::string coded = EncodeJ2(s, format, 1, 100);
        EXPECT_EQ(coded.substr(0, expectStart[format].size()), expectStart[format]);
        // The brand follows the 12-byte signature box and the 8-byte header of the file type box,
        // hence offset 20. A bare codestream has no boxes.
        if (format) {
            EXPECT_EQ(coded.substr(20, 4), format == 1 ? "jp2 " : "jpx ");
        }
        JP2_Error e = 0;
        const Samples back = DecodeJ2(coded, &e);
        ASSERT_EQ(e, 0);
        EXPECT_EQ(back.values, s.values) << "the reversible wavelet at full quality is lossless";
    }
}

TEST(ImagingKitJPEG2000, SizesAreCheckedBeforeDecoding)
{
    Samples s;
    s.width = 8;
    s.height = 8;
    s.components = 1;
    s.values.assign(64, 100);
    std::string coded = EncodeJ2(s, 0, 1, 100);
    // Claim 60000 x 60000 in one tile in the codestream's size marker (after
    // SOC, SIZ, its length and capabilities come the image size, its offset
    // and the tile size): 3.6 gigasamples must not be allocated.
    ASSERT_EQ(coded.substr(0, 4), std::string("\xFF\x4F\xFF\x51", 4));
    std::string big;
    U32(big, 60000);
    U32(big, 60000);
    // Two markers, a length and the capabilities take 2 bytes each, so the image size is at 8 to
    // 15, its offset at 16 to 23 and the tile size at 24 to 31.
    coded.replace(8, 8, big);
    coded.replace(24, 8, big);
    JP2_Error e = 0;
    DecodeJ2(coded, &e);
    EXPECT_EQ(e, cJP2_Error_Too_Large);

    // Not JPEG 2000 at all, and nothing.
    DecodeJ2(std::string(64, 'x'), &e);
    EXPECT_EQ(e, cJP2_Error_Invalid_Data);
    // With no data the read callback returns 0 from the first call on.
    DecodeJ2(std::string(), &e);
    EXPECT_EQ(e, cJP2_Error_Invalid_Data);
}

} // namespace
