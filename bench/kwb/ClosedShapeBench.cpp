// Showing one page of 300 cloudy polygons of 100 vertices and 300 filled
// circles in a document view (the models, their page items and one paint
// of the page at 72 dpi) against pdftoppm rendering the same page at the
// same pixel size. Goal: the view at most the time pdftoppm takes.
//
//   kwb_bench --benchmark_filter=ClosedShape   (needs gs and pdftoppm)

#include "AnnotationPageBench.h"

#include <QTemporaryDir>

#include <cmath>
#include <memory>

using namespace Corvanta;

namespace {

struct ClosedShapeFixture {
    QTemporaryDir dir;
    QString path;

    ClosedShapeFixture()
    {
        KWBBench::StartEngines();
        QByteArray ps = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n";
        auto n = [](double v) { return QByteArray::number(v, 'f', 2); };
        for (int i = 0; i < 300; ++i) {
            // Polygons in the upper half, circles in the lower, 20 a row.
            const double cx = 20 + (i % 20) * 29.0, cy = 410 + (i / 20) * 25.0;
            QByteArray vertices;
            for (int k = 0; k < 100; ++k) {
                const double a = 2 * M_PI * k / 100;
                vertices += n(cx + 11 * std::cos(a)) + " " + n(cy + 11 * std::sin(a)) + " ";
            }
            ps += "[ /Rect [" + n(cx - 12) + " " + n(cy - 12) + " " + n(cx + 12) + " " + n(cy + 12) +
                  "] /Subtype /Polygon /IT /PolygonCloud /Vertices [" + vertices +
                  "] /IC [0.8 0.9 1] /C [0 0 1] /ANN pdfmark\n";
            const double x = 10 + (i % 20) * 29.0, y = 20 + (i / 20) * 25.0;
            ps += "[ /Rect [" + n(x) + " " + n(y) + " " + n(x + 24) + " " + n(y + 20) +
                  "] /Subtype /Circle /IC [1 0.5 0] /BS << /W 2 /S /S >> /C [1 0 0] /ANN pdfmark\n";
        }
        ps += "showpage\n";
        path = KWBBench::GhostscriptPdf(dir.path(), QStringLiteral("closedshapes"), ps);
    }
};

ClosedShapeFixture& Fixture()
{
    static ClosedShapeFixture fixture;
    return fixture;
}

void ClosedShapeShowPage(benchmark::State& state)
{
    KWBBench::App();
    KWBBench::ShowAnnotationPage(state, Fixture().path, "shapes");
}
BENCHMARK(ClosedShapeShowPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void ClosedShapePeerPdftoppm(benchmark::State& state)
{
    ClosedShapeFixture& f = Fixture();
    KWBBench::PdftoppmPage(state, f.path, f.dir.path());
}
BENCHMARK(ClosedShapePeerPdftoppm)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
