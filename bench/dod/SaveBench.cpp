// Saving with the file engine on a large file of 200,000 objects: one
// changed object saved as an incremental update (classic table, and
// cross-reference stream with object streams), and the throughput of a full
// rewrite that reads every object and writes it into a new file.

#include "DOD/COS/Document.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/ObjectLayer.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/IO/StringBuffer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;

namespace {

// Builds two test files in memory, one per cross-reference form, and runs both benchmarks on them.
// File() makes the pair once and keeps it; its first call also runs Initialize through MakeFile,
// so it comes before a benchmark opens its own Document. The incremental benchmark works on a
// private copy, because its saves go into the buffer, while the rewrite only reads the shared one.
// Argument 0 selects the classic form, 1 the stream form.
const ObjectNumber kObjects = 200000;

// Round tells versions of one object apart: the base file holds 0 and the incremental benchmark
// passes 1 and up.
Object Body(ObjectNumber n, int round)
{
    Object o;
    o.MakeDictionary();
    o.dictionary.Set("Type", std::make_shared<Object>("Annot", true));
    o.dictionary.Set("Index", std::make_shared<Object>(static_cast<long long>(n)));
    o.dictionary.Set("Round", std::make_shared<Object>(round));
    o.dictionary.Set("Contents", std::make_shared<Object>("Note number " + std::to_string(n), false));
    auto rect = std::make_shared<Object>();
    rect->MakeArray();
    for (double v : {10.5, 20.25, 110.5, 220.75})
        rect->array.PushBack(std::make_shared<Object>(v));
    o.dictionary.Set("Rect", rect);
    return o;
}

// A file of kObjects objects plus catalog and information dictionary, made
// with the engine itself.
std::string MakeFile(bool streams)
{
    Initialize("", 0);
    std::string bytes;
    Document doc(std::make_shared<IO::StringBuffer>(bytes), false,
                 PDFFormat{streams ? PDF_VERSION_1_7 : PDF_VERSION_1_4, streams, streams}, nullptr, 0, 0, 0, 0, "", "",
                 0, Options());
    // The returned n and g are dropped: the writes below count on the new numbers running from 3
    // to 200002, behind the catalog at 1 and number 2.
    for (ObjectNumber i = 0; i < kObjects; ++i) {
        ObjectNumber n = 0;
        GenerationNumber g = 0;
        doc.CreateIndirectObject(n, g, false);
    }
    Object catalog;
    catalog.MakeDictionary();
    catalog.dictionary.Set("Type", std::make_shared<Object>("Catalog", true));
    doc.WriteIndirectObject(1, 0, catalog);
    for (ObjectNumber n = 3; n < kObjects + 3; ++n)
        doc.WriteIndirectObject(n, 0, Body(n, 0));
    doc.Finalize();
    return bytes;
}

const std::string& File(bool streams)
{
    // Both forms are built on the first call, whichever is asked for, and outside the timed loops.
    static const std::string classic = MakeFile(false);
    static const std::string withStreams = MakeFile(true);
    return streams ? withStreams : classic;
}

void BM_IncrementalSaveOneObject(benchmark::State& state)
{
    const bool streams = state.range(0) != 0;
    std::string bytes = File(streams);
    Document doc(std::make_shared<IO::StringBuffer>(bytes), false, nullptr, 0, Options());
    int round = 0;
    for (auto _ : state) {
        // 7919 shares no factor with 200000, so the edits jump about the file: round 0 gives
        // object 3, round 1 gives 7922, round 26 gives 205894 % 200000 + 3 = 5897. n is taken
        // before ++round below, so object 3 is first rewritten with Round 1.
        const ObjectNumber n = 3 + static_cast<ObjectNumber>(round * 7919 % kObjects);
        doc.WriteIndirectObject(n, 0, Body(n, ++round));
        benchmark::DoNotOptimize(doc.Finalize());
    }
    state.SetLabel(streams ? "stream form" : "classic");
    // Read after the loop, so it includes what the saves added.
    state.counters["file MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_IncrementalSaveOneObject)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FullRewrite(benchmark::State& state)
{
    const bool streams = state.range(0) != 0;
    const std::string& source = File(streams);
    Document from(std::make_shared<IO::ConstStringBuffer>(source), false, nullptr, 0, Options());
    Document::References existing;
    from.GetExistingIndirectObjects(existing, 0, 0);
    for (auto _ : state) {
        std::string bytes;
        bytes.reserve(source.size());
        Document to(std::make_shared<IO::StringBuffer>(bytes), false, from.GetFormat(), nullptr,
                    from.GetCatalogObjNum(), from.GetCatalogGenNum(), from.GetDocInfoObjNum(), from.GetDocInfoGenNum(),
                    "", "", 0, Options());
        // The catalog and information dictionary got their numbers through the constructor, so
        // only the others are reserved here; the second loop writes all of them, those two
        // included.
        for (auto numbers : existing)
            if (numbers.first != from.GetCatalogObjNum() && numbers.first != from.GetDocInfoObjNum())
                to.CreateIndirectObject(numbers.first, numbers.second, true);
        for (const auto& numbers : existing) {
            // A whole rewrite copies unchanged objects as stored: streams keep
            // their data and filters.
            ObjectPtr object = from.ReadIndirectObject(numbers.first, numbers.second);
            to.WriteIndirectObject(numbers.first, numbers.second, *object);
        }
        to.Finalize();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetLabel(streams ? "stream form" : "classic");
    // Throughput counts source bytes, not bytes written.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(source.size()));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(existing.size()));
}
BENCHMARK(BM_FullRewrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
