// Opening a large PDF file and reading all of its objects: a classic table,
// a cross-reference stream with every object in compressed object streams,
// and the repair scan of a file whose table is gone.

#include "BenchLayer.h"

#include "DOD/COS/Document.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/ObjectLayer.h"
#include "DOD/IO/ConstStringBuffer.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;

using CorvantaBench::StartLayer;

namespace {

// Annotations only: the catalog and the page tree root come on top, so the last annotation is
// object 100,002 and the classic /Size is 100,003.
constexpr int kObjects = 100000;
constexpr int kPerStream = 200;

std::string Body(int n)
{
    return "<< /Type /Annot /Subtype /Text /Rect [" + std::to_string(n % 600) + " 10 " + std::to_string(n % 600 + 20) +
           " 30] /Contents (Note number " + std::to_string(n) + ") /P 2 0 R /F 4 >>";
}

std::string Header()
{
    return "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
}

// Objects 1 (catalog), 2 (pages), 3 .. kObjects + 2 (annotations), one
// classic table.
const std::string& ClassicFile()
{
    // Built on the first call and kept for the whole run, so the reference handed out stays valid
    // for the documents opened on it.
    static const std::string file = [] {
        std::string data = Header();
        std::vector<std::size_t> offsets(kObjects + 3, 0);
        const auto object = [&](int n, const std::string& body) {
            // Taken before the object is appended, so it points at the object number; object 1
            // starts at 15, right after the header.
            offsets[n] = data.size();
            data += std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
        };
        object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
        for (int n = 3; n < kObjects + 3; ++n)
            object(n, Body(n));
        const std::size_t xref = data.size();
        data += "xref\n0 " + std::to_string(kObjects + 3) + "\n0000000000 65535 f \n";
        char line[32];
        for (int n = 1; n < kObjects + 3; ++n) {
            // A classic entry is exactly 20 bytes with its two-character line end, which lets a
            // reader find an entry by its number; offset 15 gives "0000000015 00000 n ".
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", offsets[n]);
            data += line;
        }
        data += "trailer\n<< /Size " + std::to_string(kObjects + 3) + " /Root 1 0 R /Info 1 0 R >>\nstartxref\n" +
                std::to_string(xref) + "\n%%EOF\n";
        return data;
    }();
    return file;
}

std::string Deflate(const std::string& in)
{
    // compress2 takes the buffer's capacity in size and puts the compressed length there, so the
    // string is cut to it afterwards.
    uLongf size = compressBound(static_cast<uLong>(in.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(in.data()),
              static_cast<uLong>(in.size()), Z_DEFAULT_COMPRESSION);
    out.resize(size);
    return out;
}

// The same objects, the annotations packed kPerStream to a Flate-compressed
// object stream, under one compressed cross-reference stream.
const std::string& ObjectStreamFile()
{
    static const std::string file = [] {
        std::string data = Header();
        // Rounded up so that a partly filled last stream would count too: (100000 + 199) / 200 =
        // 500. That makes first 100,003 and xrefNum 100,503.
        const int streams = (kObjects + kPerStream - 1) / kPerStream;
        const int first = kObjects + 3; // object streams take the numbers after the annotations
        const int xrefNum = first + streams;
        // One cross-reference entry, indexed by object number. Type 1 holds a byte offset and a
        // generation, type 2 the number of the object stream and the index within it; type 0 is a
        // free entry.
        struct Row {
            int type;
            std::uint32_t f2, f3;
        };
        std::vector<Row> rows(static_cast<std::size_t>(xrefNum + 1), Row{0, 0, 0});
        rows[0] = {0, 0, 65535};
        const auto object = [&](int n, const std::string& body) {
            rows[static_cast<std::size_t>(n)] = {1, static_cast<std::uint32_t>(data.size()), 0};
            data += std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
        };
        object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
        for (int s = 0; s < streams; ++s) {
            std::string header, bodies;
            int count = 0;
            // Stream s takes the next kPerStream numbers, s = 1 those from 203 to 402; the second
            // condition ends the last stream at the last annotation.
            for (int n = 3 + s * kPerStream; n < 3 + (s + 1) * kPerStream && n < kObjects + 3; ++n, ++count) {
                // Offsets count from the first body, not from the start of the stream, and are
                // taken before the body is appended.
                header += std::to_string(n) + " " + std::to_string(bodies.size()) + " ";
                bodies += Body(n) + " ";
                rows[static_cast<std::size_t>(n)] = {2, static_cast<std::uint32_t>(first + s),
                                                     static_cast<std::uint32_t>(count)};
            }
            // Header and bodies are compressed as one block, so /First is the header's length in
            // the decompressed data.
            const std::string packed = Deflate(header + bodies);
            object(first + s, "<< /Type /ObjStm /N " + std::to_string(count) + " /First " +
                                  std::to_string(header.size()) + " /Filter /FlateDecode /Length " +
                                  std::to_string(packed.size()) + " >>\nstream\n" + packed + "\nendstream");
        }
        // The cross-reference stream lists itself. Nothing may be appended to data between here
        // and the startxref offset taken below, or the two would disagree.
        rows[static_cast<std::size_t>(xrefNum)] = {1, static_cast<std::uint32_t>(data.size()), 0};
        std::string raw;
        // Seven bytes a row, high byte first, as /W [1 4 2] declares. Object 203 lies first in
        // stream 100,004 and becomes 02 00 01 86 A4 00 00.
        for (const Row& r : rows) {
            raw += static_cast<char>(r.type);
            for (int k = 3; k >= 0; --k)
                raw += static_cast<char>((r.f2 >> (8 * k)) & 0xFF);
            raw += static_cast<char>((r.f3 >> 8) & 0xFF);
            raw += static_cast<char>(r.f3 & 0xFF);
        }
        const std::string packed = Deflate(raw);
        const std::size_t xref = data.size();
        data += std::to_string(xrefNum) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(xrefNum + 1) +
                " /W [1 4 2] /Root 1 0 R /Info 1 0 R /Filter /FlateDecode /Length " + std::to_string(packed.size()) +
                " >>\nstream\n" + packed + "\nendstream\nendobj\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return data;
    }();
    return file;
}

// The classic file without its table: only the repair scan opens it.
const std::string& DamagedFile()
{
    static const std::string file = [] {
        const std::string& classic = ClassicFile();
        return classic.substr(0, classic.rfind("xref\n")) + "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
    }();
    return file;
}

Document::Ptr Open(const std::string& bytes)
{
    return std::make_shared<Document>(std::make_shared<IO::ConstStringBuffer>(bytes), false, nullptr, 0, Options());
}

// Lists the object references once, then reads each by number and generation. The counter is set,
// not added to, so it shows the objects of one pass however many iterations run.
void ReadAll(const Document& doc, benchmark::State& state)
{
    Document::References all;
    doc.GetExistingIndirectObjects(all, 0, 0);
    for (const auto& r : all)
        benchmark::DoNotOptimize(doc.ReadIndirectObject(r.first, r.second));
    state.counters["objects"] = static_cast<double>(all.size());
}

void BM_OpenClassic(benchmark::State& state)
{
    StartLayer();
    const std::string& file = ClassicFile();
    // The document is dropped at the end of the statement, so its destruction is timed with the
    // opening.
    for (auto _ : state)
        benchmark::DoNotOptimize(Open(file));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_OpenClassic)->Unit(benchmark::kMillisecond);

void BM_OpenObjectStreams(benchmark::State& state)
{
    StartLayer();
    const std::string& file = ObjectStreamFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(Open(file));
}
BENCHMARK(BM_OpenObjectStreams)->Unit(benchmark::kMillisecond);

void BM_OpenRepair(benchmark::State& state)
{
    StartLayer();
    const std::string& file = DamagedFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(Open(file));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_OpenRepair)->Unit(benchmark::kMillisecond);

void BM_ReadAllClassic(benchmark::State& state)
{
    StartLayer();
    // One document serves all iterations, so later passes meet whatever it keeps from earlier
    // ones.
    auto doc = Open(ClassicFile());
    for (auto _ : state)
        ReadAll(*doc, state);
}
BENCHMARK(BM_ReadAllClassic)->Unit(benchmark::kMillisecond);

void BM_ReadAllObjectStreams(benchmark::State& state)
{
    StartLayer();
    for (auto _ : state) {
        // A fresh document each time, so the object streams are decoded and
        // kept anew as a first reading does it.
        auto doc = Open(ObjectStreamFile());
        // The opening above is timed along with the reading; BM_OpenObjectStreams shows what the
        // opening costs alone.
        ReadAll(*doc, state);
    }
}
BENCHMARK(BM_ReadAllObjectStreams)->Unit(benchmark::kMillisecond);

} // namespace
