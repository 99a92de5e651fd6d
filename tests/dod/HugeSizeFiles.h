#pragma once
// Tiny PDF files that declare huge sizes: stream lengths, object-stream
// counts, decompression bombs, image and filter parameters. Each names one
// object that the reader reads and decodes; what must come of it is a clean
// library error or a result bounded by the data, quickly and in bounded
// memory. Shared by the tests, which check the outcome and the memory, and
// by the benchmark, which times the table; so this header needs no test
// framework.

#include "DOD/COS/Document.h"
#include "DOD/COS/Filter/ScratchBuffer.h"
#include "DOD/COS/Object.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/Util/Error.h"

#include "ZlibTestSupport.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CorvantaTest {

struct HugeSizeCase {
    std::string name;
    std::string file;                            // the PDF file's bytes
    Corvanta::DOD::COS::ObjectNumber object = 0; // read, and decoded when a stream
    std::size_t outputLimit = 0;                 // decoder output limit for the case (0: the default)
    bool mustFail = false;                       // a clean error is the only right outcome
    std::size_t maxDecoded = 0;                  // otherwise the result may be at most this long
};

struct HugeSizeOutcome {
    bool failed = false;
    Corvanta::DOD::ErrorCode code = Corvanta::DOD::ERR_SUCCESS;
    std::size_t decoded = 0;
};

namespace HugeSize {

// A PDF file with a classic cross-reference table over its objects.
class File {
public:
    File() : m_data("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n") {}

    File& Object(Corvanta::DOD::COS::ObjectNumber n, const std::string& body)
    {
        m_offsets[n] = m_data.size();
        m_data += std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
        return *this;
    }
    File& Stream(Corvanta::DOD::COS::ObjectNumber n, const std::string& dict, const std::string& data)
    {
        return Object(n, "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
                             "\nendstream");
    }
    // The table, and a trailer naming object 1 as the catalog.
    std::string Finish()
    {
        const std::size_t at = m_data.size();
        const Corvanta::DOD::COS::ObjectNumber last = m_offsets.empty() ? 0 : m_offsets.rbegin()->first;
        m_data += "xref\n0 " + std::to_string(last + 1) + "\n0000000000 65535 f \n";
        for (Corvanta::DOD::COS::ObjectNumber n = 1; n <= last; ++n) {
            char line[32];
            if (m_offsets.count(n))
                std::snprintf(line, sizeof line, "%010llu 00000 n \n", static_cast<unsigned long long>(m_offsets[n]));
            else
                std::snprintf(line, sizeof line, "0000000000 00001 f \n");
            m_data += line;
        }
        m_data += "trailer\n<< /Size " + std::to_string(last + 1) + " /Root 1 0 R >>\nstartxref\n" +
                  std::to_string(at) + "\n%%EOF\n";
        return m_data;
    }
    std::string& Data() { return m_data; }
    std::map<Corvanta::DOD::COS::ObjectNumber, std::size_t>& Offsets() { return m_offsets; }

private:
    std::string m_data;
    std::map<Corvanta::DOD::COS::ObjectNumber, std::size_t> m_offsets;
};

inline File WithCatalog()
{
    File f;
    f.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    f.Object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    return f;
}

// A file whose object stream says it holds 10^9 objects and whose
// cross-reference stream puts object 5 at index 999,999,999 of it;
// `header` and `first` make the stream's header and its /First.
inline std::string ObjectStreamOfAbillion(const std::string& header = "4 0 ", const std::string& first = "4")
{
    File f = WithCatalog();
    f.Stream(3, "/Type /ObjStm /N 1000000000 /First " + first, header + "(inside)");
    const std::size_t xrefAt = f.Data().size();
    // Entries of 1 + 4 + 4 bytes: type, field 2, field 3.
    std::string entries;
    auto entry = [&](unsigned type, std::uint32_t a, std::uint32_t b) {
        entries += static_cast<char>(type);
        for (int k = 3; k >= 0; --k)
            entries += static_cast<char>(a >> (8 * k));
        for (int k = 3; k >= 0; --k)
            entries += static_cast<char>(b >> (8 * k));
    };
    entry(0, 0, 0xFFFF);
    for (Corvanta::DOD::COS::ObjectNumber n = 1; n <= 3; ++n)
        entry(1, static_cast<std::uint32_t>(f.Offsets()[n]), 0);
    entry(2, 3, 0);
    entry(2, 3, 999999999);
    entry(1, static_cast<std::uint32_t>(xrefAt), 0);
    f.Data() += "6 0 obj\n<< /Type /XRef /Size 7 /W [1 4 4] /Root 1 0 R /Length " + std::to_string(entries.size()) +
                " >>\nstream\n" + entries + "\nendstream\nendobj\nstartxref\n" + std::to_string(xrefAt) + "\n%%EOF\n";
    return f.Data();
}

// A JBIG2 page declaration of 3 x 117,506,426 pixels and nothing on it.
inline std::string EmptyHugeJbig2Page()
{
    const unsigned char segment[] = {0, 0, 0, 0, 48,   0,    1,    0,    0, 0, 19, // page information
                                     0, 0, 0, 3, 0x07, 0x00, 0x00, 0x7A,           // width 3, height 117506426
                                     0, 0, 0, 0, 0,    0,    0,    0,    0, 0, 0}; // resolution, flags
    return std::string(reinterpret_cast<const char*>(segment), sizeof segment);
}

// A JPEG 2000 codestream of one 8-bit component declaring `size` x `size`
// pixels in one tile, with no coded data at all.
inline std::string EmptyJpxCodestream(std::uint32_t size)
{
    std::string c = "\xFF\x4F"; // start of codestream
    const auto u16 = [&](unsigned v) {
        c += static_cast<char>(v >> 8);
        c += static_cast<char>(v);
    };
    const auto u32 = [&](std::uint32_t v) {
        u16(v >> 16);
        u16(v & 0xFFFF);
    };
    u16(0xFF51); // image and tile size
    u16(41);
    u16(0);
    u32(size);
    u32(size);
    u32(0);
    u32(0);
    u32(size);
    u32(size);
    u32(0);
    u32(0);
    u16(1);
    c += "\x07\x01\x01";
    u16(0xFF52); // coding style: 5 levels, 64 x 64 blocks, reversible
    u16(12);
    c += std::string("\x00\x00\x00\x01\x00\x05\x04\x04\x00\x01", 10);
    u16(0xFF5C); // quantisation: none, 16 exponents
    u16(19);
    c += '\x40';
    c += std::string(16, '\x40');
    u16(0xFFD9); // end of codestream
    return c;
}

inline std::vector<HugeSizeCase> Cases()
{
    std::vector<HugeSizeCase> cases;
    const auto add = [&](std::string name, std::string file, Corvanta::DOD::COS::ObjectNumber object, bool mustFail,
                         std::size_t maxDecoded, std::size_t limit = 0) {
        HugeSizeCase c;
        c.name = std::move(name);
        c.file = std::move(file);
        c.object = object;
        c.mustFail = mustFail;
        c.maxDecoded = maxDecoded;
        c.outputLimit = limit;
        cases.push_back(std::move(c));
    };
    {
        File f = WithCatalog();
        f.Object(4, "<< /Length 9223372036854775807 >>\nstream\n0123456789\nendstream");
        add("stream /Length 2^63 - 1", f.Finish(), 4, false, 10);
    }
    {
        File f = WithCatalog();
        f.Object(4, "<< /Length 5 0 R >>\nstream\n0123456789\nendstream");
        f.Object(5, "9223372036854775808");
        add("stream /Length 2^63 by reference", f.Finish(), 4, false, 10);
    }
    add("object stream of 10^9 objects", ObjectStreamOfAbillion(), 5, true, 0);
    add("object stream with /First 2^63 - 1", ObjectStreamOfAbillion("4 0 ", "9223372036854775807"), 4, true, 0);
    add("object stream with an offset of 2^63 - 1", ObjectStreamOfAbillion("4 9223372036854775807 ", "22"), 4, true, 0);
    add("object stream with /First -2^63", ObjectStreamOfAbillion("4 0 ", "-9223372036854775808"), 4, true, 0);
    {
        File f = WithCatalog();
        f.Stream(4, "/Filter /FlateDecode", DeflateBytes(std::string(std::size_t(40) << 20, '\0')));
        add("Flate bomb: 40 MB of zeros, 16 MB output limit", f.Finish(), 4, true, 0, std::size_t(16) << 20);
    }
    {
        File f = WithCatalog();
        f.Stream(4,
                 "/Type /XObject /Subtype /Image /Width 32768 /Height 32768 /ColorSpace /DeviceGray "
                 "/BitsPerComponent 8 /Filter /FlateDecode",
                 DeflateBytes(std::string(std::size_t(10) << 20, '\0')));
        add("10 MB of zeros in an image declared as 1 GB", f.Finish(), 4, false, std::size_t(10) << 20);
    }
    const std::string sixtyFour = DeflateBytes(std::string(64, '\x02'));
    const struct {
        const char* name;
        const char* params;
        bool mustFail;
    } predictors[] = {
        {"predictor /Columns 2^31", "/Predictor 12 /Columns 2147483648", false},
        {"predictor /Columns 2^40", "/Predictor 12 /Columns 1099511627776", true},
        {"predictor /Columns 0", "/Predictor 12 /Columns 0", true},
        {"predictor /Columns -1", "/Predictor 2 /Columns -1", true},
        {"predictor /Colors 2^31", "/Predictor 15 /Colors 2147483648 /Columns 4", true},
        {"predictor /Colors 0", "/Predictor 12 /Colors 0", true},
        {"predictor /BitsPerComponent 0", "/Predictor 12 /BitsPerComponent 0", true},
        {"predictor /BitsPerComponent 2^32 + 8", "/Predictor 12 /BitsPerComponent 4294967304", true},
        {"predictor widest row", "/Predictor 14 /Colors 65535 /BitsPerComponent 16 /Columns 32768", false},
        {"TIFF predictor widest row", "/Predictor 2 /Colors 65535 /BitsPerComponent 16 /Columns 32768", false},
    };
    for (const auto& p : predictors) {
        File f = WithCatalog();
        f.Stream(4, std::string("/Filter /FlateDecode /DecodeParms << ") + p.params + " >>", sixtyFour);
        add(p.name, f.Finish(), 4, p.mustFail, 64);
    }
    {
        File f = WithCatalog();
        f.Stream(4,
                 "/Type /XObject /Subtype /Image /Width 1048576 /Height 2147483648 /ImageMask true "
                 "/Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns 1048576 /Rows 2147483648 >>",
                 std::string("\x00\x10\x01", 3));
        add("CCITT image of 2^20 x 2^31", f.Finish(), 4, true, 0);
    }
    for (std::uint32_t size : {60000u, 11000u}) {
        File f = WithCatalog();
        const std::string side = std::to_string(size);
        f.Stream(4,
                 "/Type /XObject /Subtype /Image /Width " + side + " /Height " + side +
                     " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /JPXDecode",
                 EmptyJpxCodestream(size));
        add("JPEG 2000 image of " + side + " x " + side + " with no coded data", f.Finish(), 4, false,
            std::size_t(size) * size);
    }
    {
        File f = WithCatalog();
        f.Stream(4, "/Type /XObject /Subtype /Image /Width 3 /Height 117506426 /ImageMask true /Filter /JBIG2Decode",
                 EmptyHugeJbig2Page());
        add("JBIG2 page of 3 x 117,506,426 with nothing on it", f.Finish(), 4, true, 0);
    }
    return cases;
}

// The hostile files kept beside the sources (none when they are missing).
inline std::vector<HugeSizeCase> FixtureCases(const std::string& folder)
{
    std::vector<HugeSizeCase> cases;
    const struct {
        const char* file;
        Corvanta::DOD::COS::ObjectNumber object;
        bool mustFail;
        std::size_t maxDecoded;
    } known[] = {
        {"predictor-columns-2p31.pdf", 4, false, 64},
        {"jbig2-text-region-slow.pdf", 5, false, 400 * 50},
        {"jbig2-huge-empty-page.pdf", 1, true, 0},
    };
    for (const auto& k : known) {
        std::ifstream in(folder + "/" + k.file, std::ios::binary);
        if (!in)
            continue;
        HugeSizeCase c;
        c.name = k.file;
        c.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        c.object = k.object;
        c.mustFail = k.mustFail;
        c.maxDecoded = k.maxDecoded;
        cases.push_back(std::move(c));
    }
    return cases;
}

// Opens the file tolerantly, reads the case's object and decodes it. Only
// the library's own errors are caught: anything else is a fault.
inline HugeSizeOutcome Run(const HugeSizeCase& c)
{
    namespace DOD = Corvanta::DOD;
    HugeSizeOutcome outcome;
    DOD::COS::Filter::SetOutputLimit(c.outputLimit);
    try {
        auto document = std::make_shared<DOD::COS::Document>(std::make_shared<DOD::IO::ConstStringBuffer>(c.file),
                                                             false, nullptr, 0, DOD::COS::Options{});
        DOD::COS::ObjectPtr object = document->ReadIndirectObject(c.object, 0);
        if (object->type == DOD::COS::OBJ_STREAM)
            document->DecodeIndirectObject(*object);
        outcome.decoded = object->value.size();
    } catch (const DOD::Error& e) {
        outcome.failed = true;
        outcome.code = e.Code();
    }
    DOD::COS::Filter::SetOutputLimit(0);
    return outcome;
}

} // namespace HugeSize
} // namespace CorvantaTest
