#pragma once
// Shared pieces of the file-engine tests: a view of a document's table and
// load state, a small writer of PDF files with correct offsets, and a fixture
// that starts the object layer.

#include "DOD/COS/Document.h"
#include "DOD/COS/ObjectLayer.h"
#include "DOD/COS/ReaderWriter.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/IO/StringBuffer.h"

#include "ObjectTestEnv.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <limits>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace COS {

// What the tests look at inside a document.
struct DocumentTestAccess {
    static const std::vector<CRTEntry>& Table(const Document& d) { return d.crt; }
    static std::int64_t StartXRef(const Document& d) { return d.startXRef; }
    static bool Hybrid(const Document& d) { return d.hybrid; }
    static bool RewriteHeader(const Document& d) { return d.rewriteHeader; }
    static const std::vector<ObjectNumber>& Structural(const Document& d) { return d.structuralObjects; }
    static std::size_t KeptObjectStreams(const Document& d) { return d.objectStreamCache.size(); }
    static bool Repaired(const Document& d) { return d.repaired; }
    static std::uint32_t Id(const Document& d) { return d.documentId; }
    static std::size_t DamagedHeaderLength(const std::string& bytes)
    {
        return Document::DamagedHeaderLength(bytes.data(), bytes.size());
    }
    static const CRTEntry* Entry(const Document& d, ObjectNumber n)
    {
        for (const CRTEntry& e : d.crt)
            if (e.objNum == n)
                return &e;
        return nullptr;
    }
};

} // namespace COS
} // namespace DOD
} // namespace Corvanta

namespace CorvantaTest {

using Corvanta::DOD::COS::ObjectNumber;

// Writes a PDF file object by object, keeping the offsets for the tables.
class PdfBuilder {
public:
    explicit PdfBuilder(const std::string& version = "1.4") : data("%PDF-" + version + "\n%\xE2\xE3\xCF\xD3\n") {}

    std::string data;
    std::map<ObjectNumber, std::int64_t> offsets;

    std::int64_t Object(ObjectNumber n, const std::string& body, unsigned gen = 0)
    {
        const std::int64_t at = static_cast<std::int64_t>(data.size());
        offsets[n] = at;
        data += std::to_string(n) + " " + std::to_string(gen) + " obj\n" + body + "\nendobj\n";
        return at;
    }

    // A stream object with its /Length; `dict` holds the other entries.
    std::int64_t Stream(ObjectNumber n, const std::string& dict, const std::string& content)
    {
        return Object(n, "<< " + dict + " /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                             "\nendstream");
    }

    // A classic table of one subsection covering 0 to the highest object
    // number given, with objects not written listed as free; then the
    // trailer (its entries in `trailer`, without the brackets) and the
    // startxref line.
    std::int64_t ClassicXRef(const std::string& trailer, const std::vector<ObjectNumber>& only = {})
    {
        const std::int64_t at = static_cast<std::int64_t>(data.size());
        if (only.empty()) {
            const ObjectNumber last = offsets.empty() ? 0 : offsets.rbegin()->first;
            data += "xref\n0 " + std::to_string(last + 1) + "\n0000000000 65535 f \n";
            for (ObjectNumber n = 1; n <= last; ++n)
                data += offsets.count(n) ? Entry(offsets[n], 0, 'n') : Entry(0, 1, 'f');
        } else {
            data += "xref\n0 1\n0000000000 65535 f \n";
            for (ObjectNumber n : only)
                data += std::to_string(n) + " 1\n" + Entry(offsets[n], 0, 'n');
        }
        data += "trailer\n<< " + trailer + " >>\n";
        StartXRef(at);
        return at;
    }

    void StartXRef(std::int64_t at) { data += "startxref\n" + std::to_string(at) + "\n%%EOF\n"; }

    static std::string Entry(std::int64_t offset, unsigned gen, char kind)
    {
        char line[32];
        std::snprintf(line, sizeof line, "%010lld %05u %c \n", static_cast<long long>(offset), gen, kind);
        return line;
    }
};

// Lower-case hexadecimal digits of `bytes`.
inline std::string HexOf(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// One PDF value from its text, read tolerantly as in a PDF 1.7 file.
inline Corvanta::DOD::COS::ObjectPtr ParseObject(const std::string& text)
{
    std::string copy = text + " ";
    auto in = std::make_shared<Corvanta::DOD::IO::ConstStringBuffer>(copy);
    Corvanta::DOD::COS::ReaderWriter reader(in, nullptr, Corvanta::DOD::PDF_VERSION_1_7, false);
    return reader.ReadObject(false, true);
}

// A stream over a string that refuses to grow beyond a limit, as a full disk
// would (ERR_FILE_IO).
class LimitedStream : public Corvanta::DOD::IO::StringBuffer {
public:
    explicit LimitedStream(std::string& data) : Corvanta::DOD::IO::StringBuffer(data) {}
    std::int64_t limit = std::numeric_limits<std::int64_t>::max();
    void PutChar(Corvanta::DOD::IO::int64 pos, char c) override { PutChars(pos, &c, 1); }
    void PutChars(Corvanta::DOD::IO::int64 pos, const Corvanta::DOD::Std::String& data) override
    {
        PutChars(pos, data.data(), data.size());
    }
    void PutChars(Corvanta::DOD::IO::int64 pos, const void* data, std::size_t n) override
    {
        if (pos + static_cast<std::int64_t>(n) > limit)
            throw Corvanta::DOD::Error(Corvanta::DOD::ERR_FILE_IO, CORVANTA_HERE);
        Corvanta::DOD::IO::StringBuffer::PutChars(pos, data, n);
    }
};

// A minimal document: catalog 1, pages 2, info 3.
inline PdfBuilder SimpleDocument(const std::string& version = "1.4")
{
    PdfBuilder b(version);
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    b.Object(3, "<< /Producer (test) >>");
    return b;
}

// Starts the object layer (document identifiers, temporary files) for each
// test and keeps the byte strings the documents read.
class DocumentTest : public StdLocaleTest {
protected:
    void SetUp() override { ASSERT_FALSE(Corvanta::DOD::COS::Initialize(m_dir.Path(), 1 << 20).Failed()); }
    // The layer stops here rather than in TearDown: the documents a derived
    // fixture holds are gone by now, and a document still alive would keep
    // the layer (and this test's removed temporary folder) for the next test.
    ~DocumentTest() override
    {
        StopLayerFully("object layer", [] { return Corvanta::DOD::COS::IsInitialized(); },
                       [] { return Corvanta::DOD::COS::UnInitialize(); });
    }

    // A read-only stream over a copy of `bytes` that lives as long as the test.
    Corvanta::DOD::IO::Stream::Ptr Bytes(const std::string& bytes)
    {
        m_files.push_back(bytes);
        return std::make_shared<Corvanta::DOD::IO::ConstStringBuffer>(m_files.back());
    }

    Corvanta::DOD::COS::Document::Ptr Open(const std::string& bytes, bool strict = false,
                                           Corvanta::DOD::COS::SecurityHandler::Ptr handler = nullptr,
                                           std::size_t undoSteps = 0, const Corvanta::DOD::COS::Options& options = {})
    {
        return std::make_shared<Corvanta::DOD::COS::Document>(Bytes(bytes), strict, handler, undoSteps, options);
    }

    Corvanta::TestSupport::ScratchDir m_dir;
    std::list<std::string> m_files;
};

using Access = Corvanta::DOD::COS::DocumentTestAccess;

} // namespace CorvantaTest
