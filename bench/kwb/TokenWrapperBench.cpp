// Translating every run of a page of 5,000 short text runs through the text
// token wrapper against the same translations made on the document access
// layer's text tokens, each under one lock of the document: the wrapper adds
// its lock and the conversion of the frame, nothing more. Goal: at most
// 1.2 times the layer's time. Each pass moves the runs by +0.01 and the
// next back, so the page stays where it was; every run has been moved once
// before either is timed.
//
//   kwb_bench --benchmark_filter=TokenWrapper   (needs gs on the PATH)

#include "bench/kwb/ManyRunsFixture.h"

#include "KWB/Token_Editing/Model/TextTokenWrapper.h"

#include <benchmark/benchmark.h>

using namespace Corvanta;

namespace {

// The page's text runs, taken once: the layer's tokens and a wrapper over
// each.
struct Runs {
    std::vector<DOD::DAL::TextToken::Ptr> layer;
    std::vector<std::unique_ptr<KWB::TextTokenWrapper>> wrappers;
};

Runs& PageRuns()
{
    static Runs runs = [] {
        Runs r;
        KWBBench::ManyRunsFixture& f = KWBBench::ManyRunsPage();
        if (!f.layer)
            return r;
        std::vector<DOD::DAL::VectorToken::Ptr> vectors;
        std::vector<DOD::DAL::ImageToken::Ptr> images;
        DOD::DAL::ContentEditor::TokenIndices indices;
        f.doc->Lock();
        f.layer->GetAllTokens(DOD::DAL::Point{0, 0}, DOD::DAL::Point{612, 792}, r.layer, vectors, images, indices);
        f.doc->Unlock();
        for (std::size_t i = 0; i < r.layer.size(); ++i)
            r.wrappers.push_back(std::make_unique<KWB::TextTokenWrapper>(r.layer[i], indices.texts[i], f.doc.get()));
        // The first move of a run backs its operators up for the content's
        // undo and builds its decomposition; both benchmarks measure the
        // moves after that.
        f.doc->Lock();
        for (const auto& token : r.layer) {
            token->Translate(0.01, 0.01);
            token->Translate(-0.01, -0.01);
        }
        f.doc->Unlock();
        return r;
    }();
    return runs;
}

void TokenWrapperTranslate(benchmark::State& state)
{
    Runs& runs = PageRuns();
    if (runs.wrappers.size() != 5000) {
        state.SkipWithError("the page does not give 5,000 runs (Ghostscript missing?)");
        return;
    }
    double d = 0.01;
    for (auto _ : state) {
        for (const auto& wrapper : runs.wrappers)
            wrapper->Translate(d, d);
        d = -d;
    }
}

void TokenWrapperTranslateLayer(benchmark::State& state)
{
    Runs& runs = PageRuns();
    if (runs.layer.size() != 5000) {
        state.SkipWithError("the page does not give 5,000 runs (Ghostscript missing?)");
        return;
    }
    KWB::PdfDocument& doc = *KWBBench::ManyRunsPage().doc;
    double d = 0.01;
    for (auto _ : state) {
        for (const auto& token : runs.layer) {
            doc.Lock();
            token->Translate(d, -d);
            doc.Unlock();
        }
        d = -d;
    }
}

BENCHMARK(TokenWrapperTranslate)->Unit(benchmark::kMillisecond);
BENCHMARK(TokenWrapperTranslateLayer)->Unit(benchmark::kMillisecond);

} // namespace
