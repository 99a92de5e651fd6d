// Building and painting the page items of a page of 2,000 links at 100%
// (the models, the link items with their borders, one paint of the page's
// area at 72 dpi) against pdftoppm rendering the same page at the same
// pixel size. Goal: at most 1.0x.
//
//   kwb_bench --benchmark_filter=LinkItems   (needs gs and pdftoppm)

#include "AnnotationPageBench.h"

#include <QTemporaryDir>

using namespace Corvanta;

namespace {

struct LinkFixture {
    QTemporaryDir dir;
    QString path;

    LinkFixture()
    {
        KWBBench::StartEngines();
        QByteArray ps = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n";
        for (int i = 0; i < 2000; ++i) {
            const int x = 6 + (i % 50) * 12, y = 6 + (i / 50) * 19;
            const char* border = i % 3 == 0 ? "/Border [0 0 1]" : i % 3 == 1 ? "/Border [0 0 2 [3 2]]" : "/Border [0 0 0]";
            ps += "[ /Rect [" + QByteArray::number(x) + " " + QByteArray::number(y) + " " + QByteArray::number(x + 10) +
                  " " + QByteArray::number(y + 16) + "] " + border + " /Color [0 0 1] /URI (https://example.org/" +
                  QByteArray::number(i) + ") /Subtype /Link /ANN pdfmark\n";
        }
        ps += "showpage\n";
        path = KWBBench::GhostscriptPdf(dir.path(), QStringLiteral("links"), ps);
    }
};

LinkFixture& Links()
{
    static LinkFixture fixture;
    return fixture;
}

void LinkItemsBuildAndPaint(benchmark::State& state)
{
    KWBBench::App();
    KWBBench::ShowAnnotationPage(state, Links().path, "items");
}
BENCHMARK(LinkItemsBuildAndPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void LinkItemsPeerPdftoppm(benchmark::State& state)
{
    KWBBench::PdftoppmPage(state, Links().path, Links().dir.path());
}
BENCHMARK(LinkItemsPeerPdftoppm)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
