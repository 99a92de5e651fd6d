// Loading one page of 1,000 annotations into a document view's annotation
// controller (the models, their page items and the wiring of every item)
// against pdftoppm rendering the same page at 72 dpi. Goal: the load at
// most the time pdftoppm takes.
//
//   kwb_bench --benchmark_filter=AnnotationLoad   (needs gs and pdftoppm)

#include "AnnotationPageBench.h"

#include <QTemporaryDir>

using namespace Corvanta;

namespace {

struct LoadFixture {
    QTemporaryDir dir;
    QString path;

    LoadFixture()
    {
        KWBBench::StartEngines();
        QByteArray ps = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n";
        for (int i = 0; i < 1000; ++i) {
            const int x = 10 + (i % 40) * 15, y = 10 + (i / 40) * 30;
            ps += "[ /Rect [" + QByteArray::number(x) + " " + QByteArray::number(y) + " " +
                  QByteArray::number(x + 12) + " " + QByteArray::number(y + 25) + "] /Subtype /Square /C [1 0 0] " +
                  "/Contents (square " + QByteArray::number(i) + ") /ANN pdfmark\n";
        }
        ps += "showpage\n";
        path = KWBBench::GhostscriptPdf(dir.path(), QStringLiteral("squares"), ps);
    }
};

LoadFixture& Fixture()
{
    static LoadFixture fixture;
    return fixture;
}

void AnnotationLoadPage(benchmark::State& state)
{
    KWBBench::App();
    LoadFixture& f = Fixture();
    if (f.path.isEmpty()) {
        state.SkipWithError("gs missing");
        return;
    }
    std::int64_t items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        KWBBench::AnnotationView opened;
        if (!KWBBench::OpenAnnotationView(state, f.path, opened))
            return;
        state.ResumeTiming();
        opened.controller->LoadAnnotationsForPage(1);
        state.PauseTiming();
        items += opened.controller->GetAnnotationItemList().size();
        KWBBench::CloseAnnotationView(opened);
        state.ResumeTiming();
    }
    state.counters["items"] = benchmark::Counter(double(items), benchmark::Counter::kAvgIterations);
}
BENCHMARK(AnnotationLoadPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void AnnotationLoadPeerPdftoppm(benchmark::State& state)
{
    LoadFixture& f = Fixture();
    KWBBench::PdftoppmAt72(state, f.path, f.dir.path());
}
BENCHMARK(AnnotationLoadPeerPdftoppm)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
