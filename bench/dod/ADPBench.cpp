// The typed document's hot paths: finding an object's cache entry, access
// through a typed reference, loading streams while the swap limit keeps
// evicting the least recently used, and classifying references to large
// compressed streams (a skeleton read each, nothing decoded).

#include "DOD/ADP/CommonProperties.h"
#include "DOD/ADP/Document.h"
#include "DOD/ADP/Memory/SwapablePtr.h"
#include "DOD/ADP/Runtime.h"
#include "DOD/ADP/Stream_File.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/ReaderWriter.h"
#include "DOD/IO/StringBuffer.h"

#include "BenchLayer.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::DOD;

namespace {

// The least typed object that a SwapablePtr can load: it keeps the byte count of the raw value and
// no more, so the timings show the document's own look-up, loading and swapping and not the work
// of a real typed class.
class BenchStream : public ADP::CommonProperties {
public:
    // The object is dereferenced for its size, so it must not be null.
    BenchStream(ADP::Document& document, const COS::ConstObjectPtr& object)
        : CommonProperties(PRIORITY_LARGE, document, object), m_size(object->value.size())
    {
    }
    // Gives a new empty object and none of the loaded value; the benchmarks here read streams and
    // do not change them.
    COS::ObjectPtr SaveSerialize() const override { return std::make_shared<COS::Object>(); }
    std::size_t Size() const { return m_size; }

private:
    std::size_t m_size;
};

// A classic PDF file with a catalog, a page tree and `streams` streams of
// 2 KiB each (or the objects `body` gives), numbered from 3.
std::string MakeFile(int streams, const std::string& body = std::string())
{
    std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>"};
    // The length must stay equal to the /Length 2048 written in the default body below.
    const std::string data(2048, 'd');
    // The two bodies above become objects 1 and 2, so stream i is object 3 + i: 1000 streams take
    // the numbers 3 to 1002. The benchmarks build their references by the same sum.
    for (int i = 0; i < streams; ++i)
        bodies.push_back(body.empty() ? "<< /Length 2048 >>\nstream\n" + data + "\nendstream" : body);
    return CorvantaBench::ClassicFile(bodies);
}

struct Fixture {
    std::string file;
    std::unique_ptr<ADP::Document> doc;

    explicit Fixture(int streams, const std::string& body = std::string()) : file(MakeFile(streams, body))
    {
        // Must succeed before the document is made. A throw here leaves the constructor
        // unfinished, so the destructor does not run and UnInitialize is not called for a layer
        // that did not start.
        if (ADP::Initialize("").Failed())
            throw std::runtime_error("the typed layer does not start");
        doc.reset(new ADP::Document(std::make_shared<IO::StringBuffer>(file), nullptr, nullptr, 0));
    }
    ~Fixture()
    {
        // Reset by hand because members are destroyed after the destructor's body, which would let
        // the document outlive the layer.
        doc.reset();
        ADP::UnInitialize();
    }
};

void BM_CacheEntryLookUp(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Fixture f(n);
    std::vector<COS::ConstObjectPtr> refs;
    for (int i = 0; i < n; ++i)
        refs.push_back(std::make_shared<COS::Object>(static_cast<COS::ObjectNumber>(3 + i), 0));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.doc->GetObjectPtr(refs[i]));
        // Jumps about the references so that look-ups in a row do not fall on neighbours: with
        // 1000 of them the indexes run 0, 1, 920, 481.
        i = (i * 7919 + 1) % refs.size();
    }
}
BENCHMARK(BM_CacheEntryLookUp)->Arg(1000)->Arg(100000);

void BM_AccessLoaded(benchmark::State& state)
{
    Fixture f(1);
    ADP::Memory::SwapablePtr<BenchStream> ref(f.doc->GetObjectPtr(std::make_shared<COS::Object>(3, 0)));
    // Loads the stream before timing starts, so the loop measures access to an object already in
    // memory.
    ref->Size();
    for (auto _ : state)
        benchmark::DoNotOptimize(ref->Size());
}
BENCHMARK(BM_AccessLoaded);

void BM_StreamLoadsWithSwapping(benchmark::State& state)
{
    const int n = 1000;
    Fixture f(n);
    std::vector<ADP::Memory::SwapablePtr<BenchStream>> refs;
    for (int i = 0; i < n; ++i)
        refs.emplace_back(f.doc->GetObjectPtr(std::make_shared<COS::Object>(static_cast<COS::ObjectNumber>(3 + i), 0)));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(refs[i]->Size());
        // Going round in order is the hardest case for least-recently-used eviction: when fewer
        // than n streams may stay loaded, the next one wanted has been out of use longest.
        i = (i + 1) % refs.size();
    }
    state.counters["loaded"] = static_cast<double>(f.doc->GetLoadedLargeCount());
}
BENCHMARK(BM_StreamLoadsWithSwapping);

// Embedded files of 1 MB each, Flate-compressed: a checked Create reads
// each object's dictionary only.
void BM_CheckedCreateOfLargeStreams(benchmark::State& state)
{
    const int n = 1000;
    const std::string plain(1 << 20, 'a');
    // compress() takes the buffer's capacity in `size` and puts the packed length there, hence the
    // resize afterwards.
    uLongf size = compressBound(plain.size());
    std::string packed(size, '\0');
    if (compress(reinterpret_cast<Bytef*>(&packed[0]), &size, reinterpret_cast<const Bytef*>(plain.data()),
                 plain.size()) != Z_OK)
        throw std::runtime_error("zlib failed");
    packed.resize(size);
    const std::string body = "<< /Type /EmbeddedFile /Filter /FlateDecode /Length " + std::to_string(packed.size()) +
                             " /Params << /Size 1048576 >> >>\nstream\n" + packed + "\nendstream";
    Fixture f(n, body);
    std::vector<COS::ConstObjectPtr> refs;
    for (int i = 0; i < n; ++i)
        refs.push_back(std::make_shared<COS::Object>(static_cast<COS::ObjectNumber>(3 + i), 0));
    std::size_t taken = 0;
    // One iteration creates all 1000 streams, so a reported time of 5 ms means 5 microseconds for
    // each.
    for (auto _ : state)
        for (const COS::ConstObjectPtr& ref : refs)
            taken += ADP::Stream_File::Create(*f.doc, ref, true).IsEmpty() ? 0 : 1;
    // Counts over all iterations: 3 iterations must have taken 3000 streams.
    if (taken != static_cast<std::size_t>(n) * state.iterations())
        state.SkipWithError("a stream was not taken");
    state.counters["streams"] = n;
    state.counters["loaded"] = static_cast<double>(f.doc->GetLoadedLargeCount());
}
BENCHMARK(BM_CheckedCreateOfLargeStreams)->Unit(benchmark::kMillisecond);

} // namespace
