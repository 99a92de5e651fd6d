// Showing one page of 500 polylines of 200 vertices each in a document
// view (the models, their page items and one paint of the page at 72 dpi)
// against pdftoppm rendering the same page at the same pixel size. Goal: the
// view at most the time pdftoppm takes.
//
//   kwb_bench --benchmark_filter=OpenShape   (needs gs and pdftoppm)

#include "AnnotationPageBench.h"

#include <QTemporaryDir>

#include <memory>

using namespace Corvanta;

namespace {

struct OpenShapeFixture {
    QTemporaryDir dir;
    QString path;

    OpenShapeFixture()
    {
        KWBBench::StartEngines();
        QByteArray ps = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n";
        for (int i = 0; i < 500; ++i) {
            const double x0 = 10 + (i % 20) * 29.5, y0 = 10 + (i / 20) * 30.0;
            QByteArray vertices;
            for (int k = 0; k < 200; ++k)
                vertices += QByteArray::number(x0 + k * 0.12, 'f', 2) + " " +
                            QByteArray::number(y0 + (k % 2) * 20, 'f', 2) + " ";
            ps += "[ /Rect [" + QByteArray::number(x0 - 2) + " " + QByteArray::number(y0 - 2) + " " +
                  QByteArray::number(x0 + 26) + " " + QByteArray::number(y0 + 22) + "] /Subtype /PolyLine /Vertices [" +
                  vertices + "] /LE [/OpenArrow /ClosedArrow] /IC [0 1 0] /C [1 0 0] /ANN pdfmark\n";
        }
        ps += "showpage\n";
        path = KWBBench::GhostscriptPdf(dir.path(), QStringLiteral("polylines"), ps);
    }
};

OpenShapeFixture& Fixture()
{
    static OpenShapeFixture fixture;
    return fixture;
}

void OpenShapeShowPage(benchmark::State& state)
{
    KWBBench::App();
    KWBBench::ShowAnnotationPage(state, Fixture().path, "polylines");
}
BENCHMARK(OpenShapeShowPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void OpenShapePeerPdftoppm(benchmark::State& state)
{
    OpenShapeFixture& f = Fixture();
    KWBBench::PdftoppmPage(state, f.path, f.dir.path());
}
BENCHMARK(OpenShapePeerPdftoppm)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
