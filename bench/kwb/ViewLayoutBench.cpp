// The document view's layout pass alone (no rendering: the document has no
// render thread) while the view scrolls through 100 and through 1,000
// pages of mixed sizes in the continuous mode, one scroll-bar value per
// pass. Goal: a pass over 1,000 pages costs at most ten times one over 100
// and stays well under a frame (16 ms).
//
//   kwb_bench --benchmark_filter=ViewLayout

#include "tests/kwb/Views/ViewFixtures.h"

#include "KWB/Views/AbstractViewMode.h"
#include "KWB/Views/BasicScrollArea.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>

using namespace Corvanta;

namespace {

QApplication& App()
{
    static int argc = 1;
    static char name[] = "kwb_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

class ContinuousView : public KWB::BasicDocView {
public:
    explicit ContinuousView(KWB::IReadOnlyDoc* doc) : BasicDocView(doc, nullptr, KWB::ThumbnailView, nullptr)
    {
        auto* mode = new KWB::ContinuousViewMode(this);
        SetContinuousMode(mode);
        SetCurrentMode(mode);
    }
};

void ViewLayout(benchmark::State& state)
{
    App();
    KWB::InitScaleValues();
    const int pages = int(state.range(0));
    QVector<QSizeF> sizes;
    const QSizeF kinds[] = {{612, 792}, {595, 842}, {842, 595}, {300, 400}};
    for (int i = 0; i < pages; ++i)
        sizes.append(kinds[i % 4]);
    KWBTest::FakeViewDoc doc(sizes);
    ContinuousView view(&doc);
    view.resize(900, 700);
    view.show();
    QApplication::processEvents();
    view.InitLayout();
    QScrollBar* bar = view.GetScrollArea()->GetScrollBar(Qt::Vertical);
    const int step = std::max(1, bar->maximum() / 2000);
    int value = 0;
    for (auto _ : state) {
        value += step;
        if (value > bar->maximum())
            value = 0;
        bar->setValue(value); // one layout pass
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(ViewLayout)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
