// The JBIG2 filter: our own generic-region encoder checked against the
// jbig2dec program, our decoder (jbig2dec's library behind the imaging kit)
// against our encoder, the globals, and damaged or hostile streams.

#include "DOD/COS/Filter/JBIG2Filter.h"
#include "DOD/COS/Filter/AbortCheck.h"
#include "DOD/COS/Filter/JBIG2Stream.h"

#include "dod/FilterTestSupport.h"

#include <cstring>
#include <map>
#include <sstream>

namespace CorvantaTest {
namespace {

using Corvanta::DOD::Error;
using Corvanta::TestSupport::ScratchDir;
namespace DOD = Corvanta::DOD;

// A bilevel image in the library's sense (0 black), rows of ceil(w / 8)
// bytes; pad bits of each row are white (1), as the decoder gives them.
struct Bitmap {
    std::uint32_t width = 0, height = 0;
    std::string bytes;

    std::size_t RowBytes() const { return (width + 7) / 8; }
    bool Black(std::uint32_t x, std::uint32_t y) const
    {
        return !((static_cast<unsigned char>(bytes[y * RowBytes() + x / 8]) >> (7 - x % 8)) & 1);
    }
};

Bitmap MakeBitmap(std::uint32_t w, std::uint32_t h, std::uint32_t seed, int kind)
{
    Bitmap b;
    b.width = w;
    b.height = h;
    b.bytes.assign(b.RowBytes() * h, '\xFF');
    std::mt19937 rng(seed);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            bool black = false;
            switch (kind) {
            case 0:
                black = true;
                break; // all black
            case 1:
                black = (rng() & 1) != 0;
                break; // noise
            case 2:
                black = y % 12 < 8 && (x / 3) % 5 < 3 && (x / 60 + y / 12) % 3 != 0;
                break; // text-like
            default:
                black = false;
                break;
            }
            if (black)
                b.bytes[y * b.RowBytes() + x / 8] &= static_cast<char>(~(0x80 >> (x % 8)));
        }
    return b;
}

// A PBM file (1 = black) as jbig2dec writes it.
Bitmap ReadPBM(const std::string& file)
{
    std::istringstream in(file);
    std::string magic;
    in >> magic;
    EXPECT_EQ(magic, "P4");
    Bitmap b;
    auto next = [&in]() {
        in >> std::ws;
        while (in.peek() == '#') {
            std::string comment;
            std::getline(in, comment);
            in >> std::ws;
        }
        std::uint32_t v = 0;
        in >> v;
        return v;
    };
    b.width = next();
    b.height = next();
    in.get(); // the single white-space byte before the data
    const std::size_t at = static_cast<std::size_t>(in.tellg());
    b.bytes = file.substr(at, b.RowBytes() * b.height);
    for (char& c : b.bytes)
        c = static_cast<char>(~c);
    // The decoder writes pad bits as it likes; make them white.
    const unsigned tail = b.width % 8;
    if (tail)
        for (std::uint32_t y = 0; y < b.height; ++y)
            b.bytes[y * b.RowBytes() + b.RowBytes() - 1] |= static_cast<char>(0xFF >> tail);
    return b;
}

std::string Encode(const Bitmap& b)
{
    std::string data = b.bytes;
    COS::ObjectPtr parms;
    Filter::JBIG2Encode(data, parms, b.width, b.height, 1);
    EXPECT_FALSE(parms) << "the encoder makes no decode parameters";
    return data;
}

void U32(std::string& s, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        s += static_cast<char>(v >> shift);
}

// One segment with a one-byte page association and no referred segments.
std::string Segment(std::uint32_t number, unsigned type, unsigned page, const std::string& body)
{
    std::string s;
    U32(s, number);
    s += static_cast<char>(type);
    s += '\0';
    s += static_cast<char>(page);
    U32(s, static_cast<std::uint32_t>(body.size()));
    return s + body;
}

std::string PageInfo(std::uint32_t w, std::uint32_t h)
{
    std::string body;
    U32(body, w);
    U32(body, h);
    U32(body, 0);
    U32(body, 0);
    body += '\x01';
    body += std::string(2, '\0');
    return body;
}

// The size of the page-information segment our encoder writes first.
constexpr std::size_t kPageInfoSegment = 11 + 19;

// A document that serves a table of objects and decodes Flate streams.
class FakeDocument : public COS::IndirectObjectSource, public Filter::StreamDecodingSource {
public:
    std::map<unsigned long long, COS::ObjectPtr> objects;
    mutable int decoded = 0;

    COS::ObjectPtr ReadIndirectObject(COS::ObjectNumber num, COS::GenerationNumber) const override
    {
        auto it = objects.find(num);
        if (it == objects.end())
            throw Error(DOD::ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
        return std::make_shared<COS::Object>(*it->second);
    }
    bool DecodeIndirectObject(COS::Object& stream) const override
    {
        ++decoded;
        if (stream.dictionary.Get("Filter"))
            Filter::FlateDecode(stream.value);
        stream.dictionary.Erase("Filter");
        return true;
    }
};

class JBIG2FilterTest : public FilterTest {};

TEST_F(JBIG2FilterTest, RoundTripsAndJbig2decReadsOurPages)
{
    struct Case {
        std::uint32_t w, h;
        int kind;
    } cases[] = {{1, 1, 0}, {16, 2, 0}, {9, 8, 1}, {100, 37, 2}, {333, 211, 1}, {1200, 90, 2}, {64, 64, 3}};
    const bool haveTool = HaveTools({"jbig2dec"});
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " kind " + std::to_string(c.kind));
        const Bitmap in = MakeBitmap(c.w, c.h, c.w * 7 + c.h, c.kind);
        std::string coded = Encode(in);
        ASSERT_GT(coded.size(), kPageInfoSegment);
        // Structured pages compress; noise may not, but stays bounded.
        if (c.kind != 1 && in.bytes.size() > 1000) {
            EXPECT_LT(coded.size(), in.bytes.size() / 4);
        }

        std::string decoded = coded;
        Filter::JBIG2Decode(decoded, COS::ConstObjectPtr(), nullptr);
        EXPECT_EQ(decoded, in.bytes);

        if (haveTool) {
            Corvanta::TestSupport::WriteFile(dir / "page.jb2", coded);
            MustRun({"jbig2dec", "-q", "-e", "-t", "pbm", "-o", dir / "page.pbm", dir / "page.jb2"});
            const Bitmap out = ReadPBM(Corvanta::TestSupport::ReadFile(dir / "page.pbm"));
            EXPECT_EQ(out.width, c.w);
            EXPECT_EQ(out.height, c.h);
            EXPECT_EQ(out.bytes, in.bytes) << "jbig2dec reads another picture";
        }
    }
    if (!haveTool)
        GTEST_SKIP() << "needs the program jbig2dec for the independent check";
}

TEST_F(JBIG2FilterTest, AllZeroBytesAreAllBlackPixels)
{
    CORVANTA_REQUIRE_TOOLS("jbig2dec");
    Bitmap in;
    in.width = 16;
    in.height = 2;
    in.bytes.assign(4, '\0');
    const std::string coded = Encode(in);
    ScratchDir dir;
    Corvanta::TestSupport::WriteFile(dir / "page.jb2", coded);
    MustRun({"jbig2dec", "-q", "-e", "-t", "pbm", "-o", dir / "page.pbm", dir / "page.jb2"});
    const Bitmap out = ReadPBM(Corvanta::TestSupport::ReadFile(dir / "page.pbm"));
    for (std::uint32_t y = 0; y < 2; ++y)
        for (std::uint32_t x = 0; x < 16; ++x)
            EXPECT_TRUE(out.Black(x, y)) << x << "," << y;
}

TEST_F(JBIG2FilterTest, EncoderChecksTheDataAgainstTheSize)
{
    std::string data(8, '\0');
    COS::ObjectPtr parms;
    ExpectDODError([&] { Filter::JBIG2Encode(data, parms, 9, 8, 1); }, DOD::ERR_PDF_OBJECT_DAMAGED);
    EXPECT_EQ(data, std::string(8, '\0'));
    // 72 bits pass the check, but rows are two bytes: the fifth row reaches
    // beyond the data.
    data.assign(9, '\0');
    ExpectDODError([&] { Filter::JBIG2Encode(data, parms, 9, 8, 1); }, DOD::ERR_WRONG_PARAM);
    EXPECT_EQ(data, std::string(9, '\0'));
    // The product is taken in 64 bits: it cannot wrap to a small count.
    ExpectDODError([&] { Filter::JBIG2Encode(data, parms, 0x10000, 0x10000, 1); }, DOD::ERR_PDF_OBJECT_DAMAGED);
    // A zero size passes the check and is refused by the codec.
    ExpectDODError([&] { Filter::JBIG2Encode(data, parms, 0, 8, 1); }, DOD::ERR_NOT_INITIALIZED);
    std::string empty;
    ExpectDODError([&] { Filter::JBIG2Encode(empty, parms, 0, 0, 1); }, DOD::ERR_NOT_ENOUGH_MEMORY);
}

TEST_F(JBIG2FilterTest, GlobalsAreDecodedThroughTheirFiltersAndPutFirst)
{
    const Bitmap in = MakeBitmap(40, 30, 3, 2);
    const std::string coded = Encode(in);
    // The page-information segment goes to the globals; the page stream
    // alone then has no page.
    std::string globals = coded.substr(0, kPageInfoSegment);
    const std::string page = coded.substr(kPageInfoSegment);
    Filter::FlateEncode(globals);

    FakeDocument doc;
    auto stream = std::make_shared<COS::Object>();
    stream->MakeStream(globals);
    stream->dictionary.Set("Filter", Name("FlateDecode"));
    doc.objects[7] = stream;
    doc.objects[8] = Int(5);

    std::string data = page;
    ExpectDODError([&] { Filter::JBIG2Decode(data, COS::ConstObjectPtr(), &doc); }, DOD::ERR_PDF_STREAM_CORRUPTED);
    EXPECT_EQ(data, page);

    Filter::JBIG2Decode(data, Dict({{"JBIG2Globals", Ref(7)}}), &doc);
    EXPECT_EQ(data, in.bytes);
    EXPECT_EQ(doc.decoded, 1);

    struct Bad {
        COS::ObjectPtr parms;
        const COS::IndirectObjectSource* doc;
        DOD::ErrorCode code;
    } bad[] = {
        {Dict({{"JBIG2Globals", Dict({})}}), &doc, DOD::ERR_PDF_STRUCTURE},  // direct, not a reference
        {Dict({{"JBIG2Globals", Ref(8)}}), &doc, DOD::ERR_PDF_STRUCTURE},    // not a stream
        {Dict({{"JBIG2Globals", Ref(7)}}), nullptr, DOD::ERR_PDF_SYNTAX},    // no document
        {Dict({{"JBIG2Globals", Ref(9)}}), &doc, DOD::ERR_OBJECT_NOT_FOUND}, // the document's own error
    };
    for (const Bad& b : bad) {
        data = page;
        ExpectDODError([&] { Filter::JBIG2Decode(data, b.parms, b.doc); }, b.code);
        EXPECT_EQ(data, page);
    }
}

TEST_F(JBIG2FilterTest, GlobalsWithoutAStreamDecoderMustBeUnfiltered)
{
    const Bitmap in = MakeBitmap(20, 10, 5, 2);
    const std::string coded = Encode(in);
    struct PlainDocument : COS::IndirectObjectSource {
        COS::ObjectPtr globals;
        COS::ObjectPtr ReadIndirectObject(COS::ObjectNumber, COS::GenerationNumber) const override
        {
            return std::make_shared<COS::Object>(*globals);
        }
    } doc;
    doc.globals = std::make_shared<COS::Object>();
    doc.globals->MakeStream(coded.substr(0, kPageInfoSegment));
    std::string data = coded.substr(kPageInfoSegment);
    Filter::JBIG2Decode(data, Dict({{"JBIG2Globals", Ref(3)}}), &doc);
    EXPECT_EQ(data, in.bytes);

    doc.globals->dictionary.Set("Filter", Name("FlateDecode"));
    data = coded.substr(kPageInfoSegment);
    ExpectDODError(
        [&] {
            Filter::JBIG2Decode(data, Dict({{"JBIG2Globals", Ref(3)}}), &doc);
        },
        DOD::ERR_PDF_UNSUPPORTED_FEATURE);
}

TEST_F(JBIG2FilterTest, DamagedAndHostileStreams)
{
    const Bitmap in = MakeBitmap(64, 48, 11, 2);
    const std::string coded = Encode(in);
    struct Case {
        const char* what;
        std::string data;
        DOD::ErrorCode code;
    } cases[] = {
        {"empty", "", DOD::ERR_NOT_ENOUGH_MEMORY},
        {"two pages", coded + coded, DOD::ERR_PDF_STREAM_CORRUPTED},
        {"no page information", coded.substr(kPageInfoSegment), DOD::ERR_PDF_STREAM_CORRUPTED},
        {"garbage", std::string(100, '\x5A'), DOD::ERR_PDF_STREAM_CORRUPTED},
        {"a page of 2^31 x 2^31 pixels", Segment(0, 48, 1, PageInfo(0x7FFFFFFF, 0x7FFFFFFF)),
         DOD::ERR_NOT_ENOUGH_MEMORY},
        {"an intermediate generic region, which the decoder lacks",
         Segment(0, 48, 1, PageInfo(8, 8)) + Segment(1, 36, 1, std::string(30, '\0')), DOD::ERR_INCONSISTENCY},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = c.data;
        ExpectDODError([&] { Filter::JBIG2Decode(c.data, COS::ConstObjectPtr(), nullptr); }, c.code);
        EXPECT_EQ(c.data, before);
    }

    // A page cut inside its region decodes as far as the data goes, or
    // fails cleanly; a page whose last segment ends exactly at the end of
    // the data decodes whole.
    for (std::size_t cut : {coded.size() - 1, coded.size() - 7, kPageInfoSegment + 20}) {
        std::string data = coded.substr(0, cut);
        try {
            Filter::JBIG2Decode(data, COS::ConstObjectPtr(), nullptr);
            EXPECT_EQ(data.size(), in.bytes.size());
        } catch (const Error& e) {
            EXPECT_EQ(e.Code(), DOD::ERR_PDF_STREAM_CORRUPTED);
        }
    }
}

TEST_F(JBIG2FilterTest, ReadsPastTheDataServeTheEndOfFileSegment)
{
    const std::string data = "0123456789";
    Filter::Jbig2Stream stream(std::make_shared<Corvanta::DOD::IO::ConstStringBuffer>(data),
                               Corvanta::DOD::IO::MemBuffer::Ptr());
    unsigned char buf[16];
    EXPECT_EQ(Filter::Jbig2Stream::Read(buf, 2, 8, &stream), 8u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 8), "23456789");
    EXPECT_EQ(stream.EOFPosition(), 0u);
    // Straddling the end: end-of-file bytes only.
    EXPECT_EQ(Filter::Jbig2Stream::Read(buf, 8, 6, &stream), 6u);
    EXPECT_EQ(std::memcmp(buf, Filter::Jbig2Stream::m_EOF, 6), 0);
    // The next read past the end goes on where that one stopped, wrapping.
    EXPECT_EQ(Filter::Jbig2Stream::Read(buf, 40, 7, &stream), 7u);
    EXPECT_EQ(std::memcmp(buf, Filter::Jbig2Stream::m_EOF + 6, 5), 0);
    EXPECT_EQ(std::memcmp(buf + 5, Filter::Jbig2Stream::m_EOF, 2), 0);
    EXPECT_EQ(stream.EOFPosition(), 2u);

    // A decode stops at the end-of-file header read right after the last
    // segment; every decode starts at the first byte of it.
    const Bitmap in = MakeBitmap(30, 20, 2, 2);
    const std::string coded = Encode(in);
    for (int round = 0; round < 2; ++round) {
        Filter::Jbig2Stream s(std::make_shared<Corvanta::DOD::IO::ConstStringBuffer>(coded),
                              Corvanta::DOD::IO::MemBuffer::Ptr());
        ASSERT_EQ(s.DocumentStart(), 0);
        EXPECT_EQ(s.EOFPosition(), 6u) << "the first six header bytes were read past the data";
        ASSERT_EQ(s.GetProperties(), 0);
        EXPECT_EQ(s.Width(), 30u);
        EXPECT_EQ(s.Height(), 20u);
        EXPECT_EQ(s.DpmX(), 3800u);
        EXPECT_EQ(s.DocumentEnd(), 0);
    }
}

// The coded data of the first stream of a PDF file, up to "endstream".
std::string FirstStream(const std::string& pdf)
{
    const std::size_t start = pdf.find("stream\n");
    const std::size_t end = pdf.find("endstream", start);
    if (start == std::string::npos || end == std::string::npos)
        return std::string();
    std::string data = pdf.substr(start + 7, end - start - 7);
    if (!data.empty() && data.back() == '\n')
        data.pop_back();
    return data;
}

TEST_F(JBIG2FilterTest, TheCallersAbortCheckStopsADecode)
{
    const Bitmap in = MakeBitmap(300, 200, 5, 2);
    const std::string coded = Encode(in);
    // Asked while the page decodes; a stop ends it with ERR_ABORTED and the
    // data as it was, wherever it comes.
    for (int stopAt : {1, 2, 3}) {
        SCOPED_TRACE(stopAt);
        int asked = 0;
        const Filter::AbortCheckScope scope([&] { return ++asked >= stopAt; });
        std::string data = coded;
        ExpectDODError([&] { Filter::JBIG2Decode(data, COS::ConstObjectPtr(), nullptr); }, DOD::ERR_ABORTED);
        EXPECT_EQ(data, coded);
        EXPECT_EQ(asked, stopAt);
    }
    // A check that never stops is asked, and the page decodes whole; the
    // innermost scope is the one asked, and none is left once it closes.
    int outerAsked = 0, innerAsked = 0;
    {
        const Filter::AbortCheckScope outer([&] { return ++outerAsked > 0; });
        const Filter::AbortCheckScope inner([&] { return ++innerAsked < 0; });
        std::string data = coded;
        Filter::JBIG2Decode(data, COS::ConstObjectPtr(), nullptr);
        EXPECT_EQ(data, in.bytes);
    }
    EXPECT_EQ(outerAsked, 0);
    EXPECT_GT(innerAsked, 0);
    EXPECT_FALSE(Filter::AbortRequested());
    std::string data = coded;
    Filter::JBIG2Decode(data, COS::ConstObjectPtr(), nullptr);
    EXPECT_EQ(data, in.bytes);
}

// tests/data/hostile holds two files that cost far more than their size:
// jbig2-text-region-slow.pdf, a 399 x 400 JBIG2 image whose text region
// claims 536,870,914 glyph instances in a few bytes (jbig2dec alone works on
// it for minutes), and jbig2-huge-empty-page.pdf, a JBIG2 stream declaring
// a page of 3 x 117,506,426 pixels with no coded data. Each ends at once,
// in a clean error or a page no larger than its declared size.
TEST_F(JBIG2FilterTest, HostileStreamsEndInABoundedResult)
{
    struct Case {
        const char* file;
        std::size_t pageBytes;
    } cases[] = {
        {"jbig2-text-region-slow.pdf", (399 + 7) / 8 * 400},
        {"jbig2-huge-empty-page.pdf", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string coded =
            FirstStream(Corvanta::TestSupport::ReadFile(std::string(CORVANTA_TEST_DATA) + "/hostile/" + c.file));
        ASSERT_FALSE(coded.empty());
        // Any check of the decode's progress comes back: the decode is asked
        // while it works.
        int asked = 0;
        const Filter::AbortCheckScope scope([&] { return ++asked > 1000000; });
        std::string data = coded;
        try {
            Filter::JBIG2Decode(data, COS::ConstObjectPtr(), nullptr);
            EXPECT_GT(c.pageBytes, 0u) << "decoded a page that cannot be justified";
            EXPECT_EQ(data.size(), c.pageBytes);
        } catch (const Error& e) {
            EXPECT_NE(e.Code(), DOD::ERR_ABORTED);
            EXPECT_EQ(data, coded);
        }
    }
}

TEST_F(JBIG2FilterTest, StreamStepsReportMisuse)
{
    Filter::Jbig2Stream s;
    EXPECT_EQ(s.SetWidth(8), -500);
    EXPECT_EQ(s.Compress(), -1);
    EXPECT_EQ(s.GetProperties(), -7);
    EXPECT_EQ(s.Decompress(), -7);
    ASSERT_EQ(s.Start(), 0);
    EXPECT_EQ(s.Start(), -20);
    EXPECT_EQ(s.SetWidth(0), -500);
    EXPECT_EQ(s.SetHeight(0), -500);
    EXPECT_EQ(s.SetRowBytes(0), -500);
    EXPECT_EQ(s.SetDpmX(0), -500);
    ExpectDODError([&] { Filter::Jbig2Stream::Message("bad", Corvanta::Platform::ImagingKit::cJB2_Message_Error, &s); },
                   DOD::ERR_INCONSISTENCY);
    Filter::Jbig2Stream::Message("note", Corvanta::Platform::ImagingKit::cJB2_Message_Warning, &s);
}

} // namespace
} // namespace CorvantaTest
