// The page content editor's point query against the document access
// layer's own on a page of 5,000 short text runs (Ghostscript, rows of 50
// runs "w" of 6-point Helvetica, one operator each): the application's query wraps the
// layer's one walk per kind and builds the token objects of the hits. Goal:
// at most 1.2 times the layer's time.
//
//   kwb_bench --benchmark_filter=TokenQuery   (needs gs on the PATH)

#include "bench/kwb/ManyRunsFixture.h"

#include <benchmark/benchmark.h>

using namespace Corvanta;
using KWBBench::ManyRunsFixture;

namespace {

void TokenQueryApplication(benchmark::State& state)
{
    ManyRunsFixture& f = KWBBench::ManyRunsPage();
    if (!f.editor) {
        state.SkipWithError("the page does not open (Ghostscript missing?)");
        return;
    }
    for (auto _ : state) {
        QVector<KWB::PdfToken*> hits = f.editor->GetAllTokens(f.x, f.y);
        if (hits.size() != 1) {
            state.SkipWithError("the point does not hit one run");
            return;
        }
        qDeleteAll(hits);
    }
}

void TokenQueryLayer(benchmark::State& state)
{
    ManyRunsFixture& f = KWBBench::ManyRunsPage();
    if (!f.layer) {
        state.SkipWithError("the page does not open (Ghostscript missing?)");
        return;
    }
    std::vector<DOD::DAL::TextToken::Ptr> texts;
    std::vector<DOD::DAL::VectorToken::Ptr> vectors;
    std::vector<DOD::DAL::ImageToken::Ptr> images;
    for (auto _ : state) {
        f.doc->Lock();
        f.layer->GetAllTokens(f.x, -f.y, texts, vectors, images);
        f.doc->Unlock();
        benchmark::DoNotOptimize(texts.data());
    }
}

BENCHMARK(TokenQueryApplication)->Unit(benchmark::kMillisecond);
BENCHMARK(TokenQueryLayer)->Unit(benchmark::kMillisecond);

} // namespace
