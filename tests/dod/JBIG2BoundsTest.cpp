// The JBIG2 codec's bounds on work: segments whose counts or sizes their
// data cannot hold are left out, a page far larger than what is painted on
// it is refused, and a decode can be aborted.

#include "platform/ImagingKit/JBIG2Codec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace Corvanta::Platform::ImagingKit;

// Most significant byte first: 0x01020304 gives the bytes 1, 2, 3, 4, as the cast keeps only the
// low eight bits of each shift. The shift has to be signed, since the loop ends when it drops from
// 0 to -8.
std::string U32(std::uint32_t v)
{
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8)
        s += static_cast<char>(v >> shift);
    return s;
}

// A segment of page 1 with no referred-to segments.
std::string Segment(std::uint32_t number, unsigned type, const std::string& data)
{
    // The header is 11 bytes: number (4), type, referred-to count, page, data length (4). The zero
    // is appended as a char because a "\0" literal would add nothing. The length always matches
    // the data, so a false claim can only come from counts inside the data.
    return U32(number) + static_cast<char>(type) + '\0' + '\1' + U32(static_cast<std::uint32_t>(data.size())) + data;
}

// Takes segment number 0, so segments placed after it start at 1 or higher.
std::string PageInfo(std::uint32_t w, std::uint32_t h)
{
    return Segment(0, 48, U32(w) + U32(h) + U32(0) + U32(0) + std::string(3, '\0'));
}

// Region information: size, place, combination operator.
std::string Region(std::uint32_t w, std::uint32_t h)
{
    // 17 bytes in all, placed at the origin; the type-specific fields follow directly.
    return U32(w) + U32(h) + U32(0) + U32(0) + '\0';
}

struct Source {
    std::string data;
    static unsigned long Read(unsigned char* buf, unsigned long offset, unsigned long count, void* p)
    {
        static const unsigned char eof[11] = {0x7F, 0xFF, 0xFF, 0xFF, 0x33, 0, 0, 0, 0, 0, 0};
        const std::string& d = static_cast<Source*>(p)->data;
        // The bounds test covers the whole request, not single bytes: with 100 bytes of data,
        // reading 11 at offset 95 yields only the filler, none of the last five bytes. The full
        // count is reported either way.
        for (unsigned long k = 0; k < count; ++k)
            buf[k] = offset + count <= d.size() ? static_cast<unsigned char>(d[offset + k]) : eof[k % 11];
        return count;
    }
};

unsigned long Property(const std::string& data, long property)
{
    // The document keeps reading through this pointer, so src has to live until JB2_Document_End.
    Source src{data};
    JB2_Handle_Document doc = nullptr;
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void.
    EXPECT_EQ(JB2_Document_Start(&doc, nullptr, nullptr, nullptr, nullptr, &Source::Read, &src,
                                 static_cast<unsigned long>(data.size()), nullptr, nullptr),
              0);
    // A value no test expects, so a query that leaves it untouched cannot pass as 0 or 1.
    unsigned long value = 999;
    EXPECT_EQ(JB2_Document_Get_Property(doc, property, &value), 0);
    JB2_Document_End(&doc);
    return value;
}

} // namespace

TEST(JBIG2Bounds, SegmentsClaimingMoreThanTheirDataHoldAreLeftOut)
{
    const std::string page = PageInfo(400, 300);
    const std::string junk(40, '\x5A');
    // Text region flags 0: arithmetic, no refinement; then the instances.
    const auto text = [&](std::uint32_t w, std::uint32_t h, std::uint32_t instances, const std::string& rest) {
        return Segment(2, 6, Region(w, h) + std::string(2, '\0') + U32(instances) + rest);
    };
    // Symbol dictionary flags 0: arithmetic, template 0 (eight adaptive
    // pixel bytes); then the exported and new symbol counts.
    const auto symbols = [&](std::uint32_t exported, std::uint32_t fresh) {
        return Segment(1, 0, std::string(2, '\0') + std::string(8, '\0') + U32(exported) + U32(fresh) + junk);
    };
    // Accepted cases sit beside refused ones so that the limits are not too strict either: 2000
    // glyphs in 40 bytes (320 bits) must pass, since arithmetic coding can spend less than a bit
    // on each. The 2^40 grid cells would wrap to 0 in a 32-bit product.
    const struct {
        const char* what;
        std::string segments;
        unsigned long leftOut;
    } cases[] = {
        {"glyphs a text region can code", text(400, 300, 2000, junk), 0},
        {"2^29 glyphs in 40 bytes", text(400, 300, 1u << 29, junk), 1},
        {"more glyphs than the region has pixels", text(2, 2, 5, junk), 1},
        {"symbols a dictionary can code", symbols(100, 100), 0},
        {"2^30 new symbols in 40 bytes", symbols(1, 1u << 30), 1},
        {"more exported symbols than it can have", symbols(0xFFFFFFF0u, 10), 1},
        {"2^31 patterns in 40 bytes", Segment(1, 16, std::string(3, '\0') + U32(0x7FFFFFFF) + junk), 1},
        {"a halftone grid of 2^40 cells",
         Segment(2, 22, Region(400, 300) + '\0' + U32(1u << 20) + U32(1u << 20) + std::string(12, '\0') + junk), 1},
        {"a halftone grid of the region's size",
         Segment(2, 22, Region(400, 300) + '\0' + U32(40) + U32(30) + std::string(12, '\0') + junk), 0},
        {"a region larger than the page", Segment(2, 38, Region(100000, 100000) + junk), 1},
        {"a region without its region information", Segment(2, 38, std::string(10, '\0')), 1},
        {"regions covering the page seventeen times",
         [&] {
             // Each region has 1,048,576 pixels. With 4 of the 20 left out, 16 are kept,
             // 16,777,216 pixels together.
             std::string s;
             for (std::uint32_t k = 0; k < 20; ++k)
                 s += Segment(2 + k, 38, Region(1024, 1024) + junk);
             return s;
         }(),
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Property(page + c.segments, cJB2_Prop_Segments_Left_Out), c.leftOut);
    }
}

TEST(JBIG2Bounds, HugePagesMustBePainted)
{
    // 3 x 117,506,426 pixels: 117 MB of bitmap that nothing paints.
    EXPECT_EQ(Property(PageInfo(3, 117506426), cJB2_Prop_Page_Plausible), 0u);
    // A blank page of ordinary size is fine, and so is a large one that a
    // region covers.
    EXPECT_EQ(Property(PageInfo(4960, 7016), cJB2_Prop_Page_Plausible), 1u);
    EXPECT_EQ(Property(PageInfo(20000, 20000) + Segment(1, 38, Region(20000, 20000) + std::string(40, '\0')),
                       cJB2_Prop_Page_Plausible),
              1u);
    // The same page again, now decoded: the refusal has to come from the decompress call, as
    // starting the document still succeeds.
    Source src{PageInfo(3, 117506426)};
    JB2_Handle_Document doc = nullptr;
    ASSERT_EQ(JB2_Document_Start(&doc, nullptr, nullptr, nullptr, nullptr, &Source::Read, &src,
                                 static_cast<unsigned long>(src.data.size()), nullptr, nullptr),
              0);
    // Counts output calls through the user pointer, since a lambda passed as a C callback cannot
    // capture. It must stay 0: the error comes before any output.
    int rows = 0;
    EXPECT_EQ(JB2_Document_Decompress_Page(
                  doc, 1, 1, 0, 0, 0, 0,
                  [](unsigned char*, unsigned long, unsigned long, unsigned long, void* p) -> long {
                      ++*static_cast<int*>(p);
                      return 0;
                  },
                  &rows),
              cJB2_Error_Invalid_Data);
    EXPECT_EQ(rows, 0);
    JB2_Document_End(&doc);
}

TEST(JBIG2Bounds, ADecodeCanBeAborted)
{
    // A page with a region the decoder works through.
    Source src{PageInfo(512, 512) +
               Segment(1, 38,
                       Region(512, 512) + std::string(1, '\0') + std::string("\x03\xFF\xFD\xFF\x02\xFE\xFE\xFE", 8) +
                           std::string(4000, '\x5A'))};
    struct State {
        JB2_Handle_Document doc = nullptr;
        int allocations = 0;
        // 0 means no abort, because the counter is raised before it is compared and so is at least
        // 1.
        int abortAt = 0;
    } state;
    // Aborts from inside the decoder's own request, yet still returns the memory, so that the
    // decode ends through the abort and not through a failed allocation.
    const auto alloc = [](unsigned long size, void* p) -> void* {
        auto* s = static_cast<State*>(p);
        if (++s->allocations == s->abortAt)
            JB2_Document_Abort(s->doc);
        return std::malloc(size);
    };
    const auto release = [](void* block, void*) -> long {
        std::free(block);
        return 0;
    };
    const auto output = [](unsigned char*, unsigned long, unsigned long, unsigned long, void*) -> long { return 0; };
    ASSERT_EQ(JB2_Document_Start(&state.doc, alloc, &state, release, nullptr, &Source::Read, &src,
                                 static_cast<unsigned long>(src.data.size()), nullptr, nullptr),
              0);
    // Undisturbed, the page decodes (damaged data shows as far as it goes).
    EXPECT_EQ(JB2_Document_Decompress_Page(state.doc, 1, 1, 0, 0, 0, 0, output, nullptr), 0);
    // With at least 3 requests, half the count is 1 or more, so abortAt never becomes 0 in the
    // loop. The list there is built once, before the counter is reset: 10 requests give aborts at
    // 1, 2 and 5.
    ASSERT_GT(state.allocations, 2);
    // Aborted at its first or a later request for memory, the decode ends.
    for (int at : {1, 2, state.allocations / 2}) {
        SCOPED_TRACE(at);
        JB2_Handle_Document doc = nullptr;
        ASSERT_EQ(JB2_Document_Start(&doc, alloc, &state, release, nullptr, &Source::Read, &src,
                                     static_cast<unsigned long>(src.data.size()), nullptr, nullptr),
                  0);
        // The allocator aborts state.doc, so the new document has to be there before decoding; the
        // swap leaves the previous one in doc to be ended.
        std::swap(doc, state.doc);
        JB2_Document_End(&doc);
        // Reset after the start and end calls, so that only requests made by the decode count
        // towards abortAt.
        state.allocations = 0;
        state.abortAt = at;
        EXPECT_EQ(JB2_Document_Decompress_Page(state.doc, 1, 1, 0, 0, 0, 0, output, nullptr), cJB2_Error_Aborted);
    }
    JB2_Document_End(&state.doc);
    EXPECT_EQ(JB2_Document_Abort(nullptr), cJB2_Error_Invalid_Parameter);
}
